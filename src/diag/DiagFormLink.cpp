// Connection set-up and session end of the diagnostic windows: the session's, with the
// window's part of them.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "auxiliary/FormBLM.h"
#include "auxiliary/FormErrList.h"
#include "diag/DiagForm.h"
#include "diag/MainForm.h"
#include "platform/Dialogs.h"
#include "platform/StatusBar.h"

namespace qv {

namespace {

const QString kConnectingText = QStringLiteral("Установка связи с ЭБУ...");

}  // namespace

void TDiagForm::miConnectClick() {
  // A second connect command while a set-up is running cancels that set-up.
  if (session_.SetupRunning()) {
    session_.AbortSetup();
    return;
  }
  if (session_.Connected()) {
    Disconnect();
    return;
  }
  miResetDataClick();
  Connect();
}

void TDiagForm::SetLinkStatus(TLinkStatus State) {
  LinkImage->clear();
  switch (State) {
    case TLinkStatus::Offline:
      LinkLabel->setText(QStringLiteral("OFF-LINE"));
      LinkImage->setPixmap(il16[1]);
      break;
    case TLinkStatus::Online:
      LinkLabel->setText(QStringLiteral("ON-LINE"));
      LinkImage->setPixmap(il16[2]);
      break;
    case TLinkStatus::Connecting:
      LinkLabel->setText(QStringLiteral("Соединение %1").arg(session_.ConnectAttempt()));
      LinkImage->setPixmap(il16[0]);
      break;
  }
  LinkLabel->adjustSize();
  StatusBar->repaint();
}

bool TDiagForm::Connect() {
  // A window that waits to close sets nothing up any more (a reset reconnects).
  if (closeWaiting_) return false;
  return session_.Connect();
}

void TDiagForm::Disconnect() { session_.Disconnect(); }

bool TDiagForm::Reconnect() { return session_.Reconnect(); }

int32_t TDiagForm::PortNumber() const { return ComPortNumber; }

void TDiagForm::OpenSetupMessage() {
  // While the set-up processes messages no file may be opened into the recording.
  miOpenDiagData->setEnabled(false);
  setupMessage_ = Dialogs().ShowCancellableMessage(this, kConnectingText);
}

bool TDiagForm::SetupCancelled() const { return setupMessage_ && setupMessage_->Cancelled(); }

void TDiagForm::CloseSetupMessage() { setupMessage_.reset(); }

void TDiagForm::SetupFailed(const QString& text) {
  miOpenDiagData->setEnabled(true);
  // A window that is being closed says nothing more.
  if (MayOpenDialog()) ShowMessage(text);
}

void TDiagForm::ShowBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TDiagForm::PrepareSessionStart() {
  if (Paused) miPauseClick(nullptr);
  panelCtrl->setEnabled(true);
  AttachCtrlChange();
  // Switching direct control off hands every actuator back to the controller.
  cbCtrl->setChecked(false);
}

void TDiagForm::SessionStarted() {
  miParams->setEnabled(true);
  miPause->setEnabled(true);
  miStop->setEnabled(true);
  miOpenDiagData->setEnabled(false);
  miConnect->setText(QStringLiteral("Прервать"));
}

void TDiagForm::CloseChildWindows() {
  // The misfire window stays open.
  if ((Tag & TagErrListOpen) && FormErrList) FormErrList->close();
  if ((Tag & TagBLMOpen) && FormBLM) FormBLM->close();
}

void TDiagForm::SessionEnding() {
  CloseChildWindows();
  miParams->setEnabled(false);
  panelCtrl->setEnabled(false);
  DetachCtrlChange();
  if (!Paused) miPauseClick(nullptr);
  miPause->setEnabled(false);
  miStop->setEnabled(false);
  miOpenDiagData->setEnabled(!session_.SetupRunning());
}

void TDiagForm::SessionEnded() { miConnect->setText(QStringLiteral("Уст.связь")); }

}  // namespace qv
