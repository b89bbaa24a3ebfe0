// The controller services and child windows of the "Данные" and "Сведения" menus.

#include <QAction>
#include <algorithm>

#include "auxiliary/FormBLM.h"
#include "auxiliary/FormErrList.h"
#include "auxiliary/FormMSF.h"
#include "core/IdentProfile.h"
#include "diag/DiagForm.h"
#include "link/ComPort.h"
#include "link/Kwp.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace qv {

namespace {

const TKwpRequest kResetAsPowerOn = {0x11, 0x01};
const TKwpRequest kResetClearingLearning = {0x11, 0x90};
const TKwpRequest kReadMisfire = {0x21, 0x04};

// The learning memory: two banks of four 64-byte blocks.
constexpr uint16_t kBank1Base = 0xFD00;
constexpr uint16_t kBank2Base = 0xFE00;
constexpr int kBlockCount = 4;
constexpr uint8_t kBlockSize = 0x40;

const QString kInitQuestion = QStringLiteral("Вы уверены, что хотите произвести сброс ЭБУ с очисткой памяти обучения?");
const QString kResetDone = QStringLiteral("Произведен сброс ЭБУ");
const QString kNoMisfire = QStringLiteral("ЭБУ не поддерживает диагностику пропусков воспламенения.");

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

bool TDiagForm::ServiceRequest(const TKwpRequest& req) {
  PollingOn = false;
  return session_.SendWithTries(req);
}

QString TDiagForm::LinkLost(const char* service) { return ServiceMessage(kLinkLostFormat, service); }

void TDiagForm::ResumePolling() {
  // With polling on, an off-line window's next tick would set up a connection.
  PollingOn = Connected;
}

void TDiagForm::miErrListClick() {
  if (Tag & TagErrListOpen) return;
  // The poll cycle fills it on its next turn for the codes.
  OpenChild(FormErrList, ClientArea, Tag);
}

void TDiagForm::miECUResetClick(QAction* Sender) {
  const bool init = (design_.OwnMenuItems & OwnECUInit) && Sender != miECUReset;
  if (Dialogs().Confirm(this, init ? kInitQuestion : design_.ResetQuestion) != TAnswer::Yes) return;
  // Ticks went on under the question: a failed poll may have ended the connection.
  if (!Connected) return;
  if (!ServiceRequest(init ? kResetClearingLearning : kResetAsPowerOn)) {
    ResumePolling();
    ShowMessage(LinkLost("ECUReset"));
    return;
  }
  // The controller restarts: the old session is gone, and a new one is set up on a
  // port opened afresh. The recording stays.
  Disconnect();
  CloseComPort();
  if (design_.ResetPauseMs > 0) Sleep(design_.ResetPauseMs);
  ShowMessage(kResetDone);
  Connect();
}

void TDiagForm::miLearn1Click(QAction* Sender) {
  if (!Connected) return;
  const bool bank1 = Sender == miLearn1;
  const uint16_t base = bank1 ? kBank1Base : kBank2Base;
  TBLMBank bank{};
  for (int k = 0; k < kBlockCount; ++k) {
    const auto a = static_cast<uint16_t>(base + kBlockSize * k);
    // A block shorter than asked for is a failed read: its missing bytes would show
    // whatever an older response left in the buffer.
    const bool read =
        ServiceRequest({0x23, 0x00, static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a & 0xFF), kBlockSize}) &&
        KwpAnswer().Bytes.size() >= 1 + kBlockSize;
    if (!read) {
      ResumePolling();
      ShowMessage(LinkLost("ReadMemoryByAddress"));
      return;
    }
    std::copy_n(KwpAnswer().Bytes.begin() + 1, kBlockSize, bank.begin() + kBlockSize * k);
  }
  ResumePolling();
  if (!(Tag & TagBLMOpen) || !FormBLM) OpenChild(FormBLM, ClientArea, Tag);
  FormBLM->ShowBank(bank1 ? 1 : 2, DecodeBLMBank(bank));
}

void TDiagForm::miMisfireClick() {
  if ((Tag & TagMSFOpen) || !Connected) return;
  const bool supported = ServiceRequest(kReadMisfire);
  ResumePolling();
  if (!supported) {
    ShowMessage(kNoMisfire);
    return;
  }
  // The probe's answer is not shown: the poll cycle feeds the window in its turns.
  OpenChild(FormMSF, ClientArea, Tag);
}

bool TDiagForm::ReadStatusRecord(const TKwpRequest& req, int lastByte) {
  // A short answer would list bits of whatever an older response left in the buffer.
  const bool read = ServiceRequest(req) && KwpAnswer().Bytes.size() > static_cast<size_t>(lastByte);
  ResumePolling();
  if (!read) ShowMessage(LinkLost("ReadDataByLocalIdentifier"));
  return read;
}

void TDiagForm::miImmoStatusClick() {
  const TIdentProfile& id = *design_.Ident;
  if (!id.ImmoStatusTexts || !Connected) return;
  if (!ReadStatusRecord(kImmoStatusRequest, id.ImmoStatusByte)) return;
  const uint8_t status = KwpAnswer()[id.ImmoStatusByte];
  ShowMessage(QStringLiteral("Статус иммобилайзера:\n\n") + ListStatusBits(status, *id.ImmoStatusTexts));
}

void TDiagForm::miComplectClick() {
  const TIdentProfile& id = *design_.Ident;
  if (!id.ComplectTexts1 || !Connected) return;
  if (!ReadStatusRecord(kComplectRequest, kComplectByte2)) return;
  // No heading; with no flag set the box is empty.
  ShowMessage(ListStatusBits(KwpAnswer()[kComplectByte1], *id.ComplectTexts1) +
              ListStatusBits(KwpAnswer()[kComplectByte2], *id.ComplectTexts2));
}

}  // namespace qv
