// Connection set-up and session end of the diagnostic windows.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <array>

#include "auxiliary/FormBLM.h"
#include "auxiliary/FormErrList.h"
#include "diag/DiagForm.h"
#include "diag/MainForm.h"
#include "link/ComPort.h"
#include "link/Kwp.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/StatusBar.h"

namespace qv {

namespace {

constexpr uint32_t kAttemptPauseMs = 250;
constexpr int kReconnectAttempts = 10;
constexpr uint32_t kBusSilenceMaxMs = 5000;

const QString kConnectingText = QStringLiteral("Установка связи с ЭБУ...");
const QString kConnectFailedText =
    QStringLiteral("Не удалось установить связь с ЭБУ.\nПроверьте правильность подключения адаптера.");

}  // namespace

void TDiagForm::miConnectClick() {
  // A second connect command while a set-up is running cancels that set-up.
  if (setupRunning_) {
    setupAbort_ = true;
    return;
  }
  if (Connected) {
    Disconnect();
    return;
  }
  miResetDataClick();
  Connect();
}

void TDiagForm::SetLinkStatus(int State) {
  LinkImage->clear();
  switch (State) {
    case 0:
      LinkLabel->setText(QStringLiteral("OFF-LINE"));
      LinkImage->setPixmap(il16[1]);
      break;
    case 1:
      LinkLabel->setText(QStringLiteral("ON-LINE"));
      LinkImage->setPixmap(il16[2]);
      break;
    case 2:
      LinkLabel->setText(QStringLiteral("Соединение %1").arg(ConnectAttempt));
      LinkImage->setPixmap(il16[0]);
      break;
  }
  LinkLabel->adjustSize();
  StatusBar->repaint();
}

void TDiagForm::SetSetupLine() {
  SetComTimeouts(0, kSetupReadMultiplier, kReadConstantMs);
  SetComParams(kSetupBaud, 8, 0, 1);
}

bool TDiagForm::Connect() {
  ConnectAttempt = 0;
  PollingOn = false;
  if (!ComPortOpen && OpenComPort(static_cast<uint16_t>(ComPortNumber)) != 0) {
    Dialogs().ShowMessage(this, OpenComPortFailureText());
    return false;
  }
  SetSetupLine();
  if (link_.PurgeAfterLineSetup) PurgeComPort();

  setupRunning_ = true;
  setupAbort_ = false;
  // While the set-up processes messages no file may be opened into the recording.
  miOpenDiagData->setEnabled(false);
  bool up = false;
  {
    const auto message = Dialogs().ShowCancellableMessage(this, kConnectingText);
    for (int i = 1; i <= link_.ConnectAttempts; ++i) {
      QApplication::processEvents();
      if (message->Cancelled() || setupAbort_) break;
      ConnectAttempt = i;
      SetLinkStatus(2);
      QApplication::processEvents();
      if (setupAbort_) break;
      // An attempt that failed after a speed switch left the line at the session's
      // speed: every attempt starts at the set-up's.
      if (i > 1) SetSetupLine();
      if (InitECU() && CompleteSetup()) {
        up = true;
        break;
      }
      Sleep(kAttemptPauseMs);
    }
  }
  setupRunning_ = false;
  if (!up) {
    miOpenDiagData->setEnabled(true);
    SetLinkStatus(0);
    // A window that is being closed says nothing more.
    if (!closeWaiting_) Dialogs().ShowMessage(this, kConnectFailedText);
  }
  CloseIfWaiting();
  return up;
}

void TDiagForm::CloseIfWaiting() {
  if (!closeWaiting_ || setupRunning_ || pollStepRunning_) return;
  closeWaiting_ = false;
  // The close goes on once the caller has unwound.
  QTimer::singleShot(0, this, [this] { done(closeResult_); });
}

bool TDiagForm::CompleteSetup() {
  if (Paused) miPauseClick(nullptr);
  panelCtrl->setEnabled(true);
  AttachCtrlChange();
  // Switching direct control off hands every actuator back to the controller; when that
  // exchange ends the connection, the set-up has failed.
  const uint32_t disconnects = disconnects_;
  cbCtrl->setChecked(false);
  if (disconnects_ != disconnects) return false;
  Connected = true;
  PollingOn = true;
  miParams->setEnabled(true);
  miPause->setEnabled(true);
  miStop->setEnabled(true);
  miOpenDiagData->setEnabled(false);
  SetLinkStatus(1);
  miConnect->setText(QStringLiteral("Прервать"));
  return true;
}

void TDiagForm::WaitForBusSilence() {
  const uint32_t start = GetTickCount();
  for (;;) {
    std::array<uint8_t, 256> buf{};
    ReadComBlock(static_cast<uint32_t>(buf.size()), buf.data());
    uint32_t sum = 0;
    for (uint8_t b : buf) sum += b;
    if (sum == 0 || GetTickCount() - start > kBusSilenceMaxMs) return;
  }
}

bool TDiagForm::InitECU() {
  if (Connected) return false;
  const auto fail = [this] {
    Disconnect();
    return false;
  };
  if (link_.BusSilenceWait) WaitForBusSilence();
  KwpTargetAddr = link_.TargetAddr;

  if (SendKwpRequest({0x81}, 0, 1) != kwpOk || KwpAnswer().Bytes.size() != 3 || KwpAnswer()[1] != link_.KeyBytes[0] ||
      KwpAnswer()[2] != link_.KeyBytes[1])
    return fail();
  Sleep(link_.InitPauseMs);

  const int32_t r = SendKwpRequest(link_.SecondRequest, 0, link_.SecondPreDelayMs);
  const bool accepted = r == kwpOk && (link_.SecondCheck == TSetupCheck::SessionMode81
                                           ? KwpAnswer().Bytes.size() == 2 && KwpAnswer()[1] == 0x81
                                           : KwpAnswer()[0] == 0xC3);
  if (!accepted) return fail();
  if (link_.SessionBaud != kSetupBaud) {
    SetComTimeouts(0, link_.SessionReadMultiplier, kReadConstantMs);
    SetComParams(link_.SessionBaud, 8, 0, 1);
  }
  Sleep(link_.InitPauseMs);

  if (SendKwpRequest({0x3E, 0x01}, 0, 25) != kwpOk) return fail();
  return true;
}

void TDiagForm::CloseChildWindows() {
  // The misfire window stays open.
  if ((Tag & TagErrListOpen) && FormErrList) FormErrList->close();
  if ((Tag & TagBLMOpen) && FormBLM) FormBLM->close();
}

void TDiagForm::Disconnect() {
  ++disconnects_;
  CloseChildWindows();
  miParams->setEnabled(false);
  panelCtrl->setEnabled(false);
  DetachCtrlChange();
  if (!Paused) miPauseClick(nullptr);
  miPause->setEnabled(false);
  miStop->setEnabled(false);
  miOpenDiagData->setEnabled(!setupRunning_);
  PollingOn = false;
  StopSession();
  Connected = false;
  miConnect->setText(QStringLiteral("Уст.связь"));
  SetLinkStatus(0);
}

void TDiagForm::StopSession() {
  if (!Connected) return;
  SendKwpRequest({0x20}, 0, 250);
  SetSetupLine();
  SendKwpRequest({0x82}, 0, 250);
  Connected = false;
}

bool TDiagForm::Reconnect() {
  StopSession();
  PollingOn = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (int i = 0; i < kReconnectAttempts; ++i) {
    SetSetupLine();
    if (InitECU()) {
      QApplication::restoreOverrideCursor();
      if (CompleteSetup()) return true;
      QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    Sleep(kAttemptPauseMs);
    // No input is taken here, but the window repaints and answers the desktop between
    // attempts: a storm of busy answers can make this last half a minute.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  Disconnect();
  QApplication::restoreOverrideCursor();
  return false;
}

}  // namespace qv
