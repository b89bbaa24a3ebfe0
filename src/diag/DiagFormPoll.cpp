// The poll cycle of the diagnostic windows: the session's step on every timer tick,
// and what the window shows of it.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "auxiliary/FormErrList.h"
#include "auxiliary/FormMSF.h"
#include "diag/DiagForm.h"
#include "graph/NumberFormat.h"
#include "platform/Dialogs.h"
#include "platform/StatusBar.h"

namespace qv {

namespace {

// Converter panel layout.
constexpr int kAdcTextWidth = 46;
constexpr int kAdcGap = 8;
constexpr int kAdcRowHeight = 22;

}  // namespace

void TDiagForm::BuildLinkControls() {
  BuildCtrlPanel();

  // The converter readings, a label and a static text per channel, in one row (two in
  // a panel high enough for them).
  const int count = static_cast<int>(link_.AdcChannels.size());
  const int rows = design_.AdcPanelHeight >= 2 * kAdcRowHeight ? 2 : 1;
  const int perRow = (count + rows - 1) / rows;
  int x = kAdcGap;
  for (int i = 0; i < count; ++i) {
    const TAdcChannel& ch = link_.AdcChannels[static_cast<size_t>(i)];
    if (i % perRow == 0) x = kAdcGap;
    const int y = 4 + (i / perRow) * kAdcRowHeight;
    auto* label = new QLabel(QString::fromUtf8(ch.Label.data(), static_cast<qsizetype>(ch.Label.size())), PanelADC);
    label->setGeometry(x, y, label->sizeHint().width(), 18);
    x += label->width() + 3;
    auto* text = new QLabel(QStringLiteral("1,023"), PanelADC);
    text->setObjectName(QString::fromLatin1(ch.Text.data(), static_cast<qsizetype>(ch.Text.size())));
    text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    text->setGeometry(x, y, kAdcTextWidth, 18);
    x += kAdcTextWidth + kAdcGap;
    adcTexts_.push_back(text);
  }
}

void TDiagForm::ShowErrorCount(uint8_t n) {
  ErrImage->setPixmap(il16[n == 0 ? 3 : 4]);
  SetErrListEnabled(n != 0);
  ErrLabel->setText(QStringLiteral("Ошибок - %1").arg(n));
  ErrLabel->adjustSize();
  StatusBar->repaint();
}

bool TDiagForm::DirectControlOn() const { return cbCtrl->isChecked(); }

void TDiagForm::RefreshActuator() { comboCtrlChange(ComTimer); }

bool TDiagForm::ConvertersShown() const { return miADC->isChecked(); }

void TDiagForm::ShowAdcValue(size_t i, double value) {
  const TAdcChannel& ch = link_.AdcChannels[i];
  adcTexts_[i]->setText(FormatFixed(value, ch.Precision, ch.Decimals));
}

void TDiagForm::ShowTroubleCodes(const TDtcList& list) {
  if (FormErrList) FormErrList->ShowList(list);
}

void TDiagForm::ShowMisfire(const TMisfireRows& rows) {
  if (FormMSF) FormMSF->ShowData(rows);
}

// The item is checkable: it has toggled already when this runs.
void TDiagForm::miADCClick() {
  const bool on = miADC->isChecked();
  PanelADC->setFixedHeight(on ? design_.AdcPanelHeight : 0);
  PanelADC->setVisible(on);
  FormResize();
}

}  // namespace qv
