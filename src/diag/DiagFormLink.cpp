// Connection set-up, session end and the poll cycle.

#include <QFrame>
#include <QLabel>

#include "diag/DiagForm.h"
#include "platform/StatusBar.h"

namespace qv {

void TDiagForm::miConnectClick() {}

bool TDiagForm::Connect() { return false; }

void TDiagForm::Disconnect() {}

void TDiagForm::ComTimerTimer() {}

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

void TDiagForm::miADCClick() {
  const bool on = miADC->isChecked();
  PanelADC->setFixedHeight(on ? Design().AdcPanelHeight : 0);
  PanelADC->setVisible(on);
  FormResize();
}

}  // namespace qv
