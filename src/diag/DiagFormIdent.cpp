// The identification dialog of the "Сведения" menu: the controller's identification
// fields read one after another, shown, and in the windows that allow it written back.

#include <QApplication>
#include <algorithm>

#include "core/IdentProfile.h"
#include "diag/DiagForm.h"
#include "diag/IdentDialog.h"
#include "link/Kwp.h"
#include "platform/Dialogs.h"

namespace qv {

void TDiagForm::BeginIdExchange() {
  PollingOn = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
}

void TDiagForm::EndIdExchange() {
  QApplication::restoreOverrideCursor();
  ResumePolling();
}

void TDiagForm::miIDClick() {
  if (!Connected) return;
  std::vector<TIdValue> values;
  if (!ReadIdValues(values) || !MayOpenDialog()) return;
  // Freed with its labels and edit boxes whichever way it closes.
  TIdentDialog dialog(this, *design_.Ident, std::move(values));
  if (Dialogs().ExecModal(&dialog) != QDialog::Accepted) return;
  WriteIdValues(dialog);
}

bool TDiagForm::ReadIdValues(std::vector<TIdValue>& values) {
  BeginIdExchange();
  for (const TIdField& f : design_.Ident->IdFields) {
    // A close taken in with the pending messages waits: nothing more goes out.
    if (closeWaiting_ || !Connected) {
      EndIdExchange();
      return false;
    }
    if (!ServiceRequest(f.IdReadRequest)) {
      EndIdExchange();
      // One service name for every field, whichever request it was.
      ShowMessage(LinkLost("ReadDataByLocalIdentifier"));
      return false;
    }
    values.push_back(IdValue(f.Form, KwpAnswer().Bytes));
  }
  EndIdExchange();
  return true;
}

void TDiagForm::WriteIdValues(TIdentDialog& dialog) {
  const auto fields = design_.Ident->IdFields;
  const bool writable = std::any_of(fields.begin(), fields.end(), [](const TIdField& f) { return f.IdWritable; });
  // Ticks went on under the dialog: a failed poll may have ended the connection, and
  // nothing goes out on a dead link.
  if (!Connected) {
    if (writable) ShowMessage(LinkLost("WriteDataByLocalIdentifier"));
    return;
  }
  if (!dialog.CheckWritable()) return;
  BeginIdExchange();
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!fields[i].IdWritable) continue;
    if (closeWaiting_ || !Connected) break;
    // Every writable field is written, changed or not.
    if (!ServiceRequest(IdWriteRequest(fields[i].IdWritePrefix, dialog.WriteBytes(i)))) {
      EndIdExchange();
      ShowMessage(LinkLost("WriteDataByLocalIdentifier"));
      return;
    }
  }
  EndIdExchange();
}

}  // namespace qv
