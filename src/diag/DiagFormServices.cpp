// The controller services and child windows of the "Данные" and "Сведения" menus.

#include <QAction>
#include <algorithm>

#include "auxiliary/FormBLM.h"
#include "auxiliary/FormErrList.h"
#include "auxiliary/FormMSF.h"
#include "diag/DiagForm.h"
#include "platform/Dialogs.h"

namespace qv {

namespace {

const QString kInitQuestion = QStringLiteral("Вы уверены, что хотите произвести сброс ЭБУ с очисткой памяти обучения?");
const QString kResetDone = QStringLiteral("Произведен сброс ЭБУ");

// A new instance of a child window in the diagnostic window's client area, shown in
// front of the graphs; it becomes the owner's newest one.
template <class TChild>
TChild* OpenChild(QPointer<TChild>& instance, QWidget* clientArea, int32_t& tag) {
  instance = new TChild(clientArea, tag);
  instance->show();
  instance->raise();
  return instance;
}

}  // namespace

void TDiagForm::miErrListClick() {
  if (Tag & TagErrListOpen) return;
  // The poll cycle fills it on its next turn for the codes.
  OpenChild(FormErrList, ClientArea, Tag);
}

void TDiagForm::miECUResetClick(QAction* Sender) {
  const bool init = (design_.OwnMenuItems & OwnECUInit) && Sender != miECUReset;
  if (Dialogs().Confirm(this, init ? kInitQuestion : design_.ResetQuestion) != TAnswer::Yes) return;
  // Ticks went on under the question: a failed poll may have ended the connection, and
  // then nothing is sent.
  if (!Succeeded(session_.ResetEcu(init))) return;
  // The recording stays.
  ShowMessage(kResetDone);
  Connect();
}

void TDiagForm::miLearn1Click(QAction* Sender) {
  const bool bank1 = Sender == miLearn1;
  const auto bank = session_.ReadLearningBank(bank1 ? 1 : 2);
  if (!Succeeded(bank)) return;
  if (!(Tag & TagBLMOpen) || !FormBLM) OpenChild(FormBLM, ClientArea, Tag);
  FormBLM->ShowBank(bank1 ? 1 : 2, *bank.Value);
}

void TDiagForm::miMisfireClick() {
  if (Tag & TagMSFOpen) return;
  if (!Succeeded(session_.ProbeMisfire())) return;
  OpenChild(FormMSF, ClientArea, Tag);
}

void TDiagForm::miImmoStatusClick() {
  const TOutcome<QString> status = session_.ReadImmoStatus();
  if (Succeeded(status)) ShowMessage(QStringLiteral("Статус иммобилайзера:\n\n") + *status.Value);
}

void TDiagForm::miComplectClick() {
  // No heading; with no flag set the box is empty.
  const TOutcome<QString> complect = session_.ReadComplect();
  if (Succeeded(complect)) ShowMessage(*complect.Value);
}

}  // namespace qv
