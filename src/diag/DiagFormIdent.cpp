// The identification dialog of the "Сведения" menu: the controller's identification
// fields read one after another, shown, and in the windows that allow it written back.

#include "core/IdentProfile.h"
#include "diag/DiagForm.h"
#include "diag/IdentDialog.h"
#include "platform/Dialogs.h"

namespace qv {

void TDiagForm::miIDClick() {
  auto values = session_.ReadIdValues();
  if (!Succeeded(values) || !MayOpenDialog()) return;
  // Freed with its labels and edit boxes whichever way it closes.
  TIdentDialog dialog(this, *design_.Ident, std::move(*values.Value));
  if (Dialogs().ExecModal(&dialog) != QDialog::Accepted) return;
  Succeeded(session_.WriteIdValues([&]() -> std::optional<std::vector<QByteArray>> {
    if (!dialog.CheckWritable()) return std::nullopt;
    const auto fields = design_.Ident->IdFields;
    std::vector<QByteArray> bytes(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].IdWritable) bytes[i] = dialog.WriteBytes(i);
    return bytes;
  }));
}

}  // namespace qv
