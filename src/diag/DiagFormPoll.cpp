// The poll cycle of the diagnostic windows: one step per timer tick.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTimer>

#include "auxiliary/FormErrList.h"
#include "auxiliary/FormMSF.h"
#include "diag/DiagForm.h"
#include "core/PollData.h"
#include "graph/NumberFormat.h"
#include "link/Kwp.h"
#include "link/KwpTexts.h"
#include "platform/Dialogs.h"
#include "platform/StatusBar.h"

namespace qv {

namespace {

constexpr int kTries = 5;
constexpr int32_t kLastTryDelayMs = 150;
constexpr int32_t kClearDelayMs = 150;
constexpr int kActuatorRefreshTicks = 5;

// Converter panel layout.
constexpr int kAdcTextWidth = 46;
constexpr int kAdcGap = 8;
constexpr int kAdcRowHeight = 22;

const TKwpRequest kClearCodes = {0x14, 0x00, 0x00};
const TKwpRequest kReadCodes = {0x18, 0x00, 0x00, 0x00};
const TKwpRequest kReadMisfire = {0x21, 0x04};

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

bool TDiagForm::SendWithTries(const TKwpRequest& req) {
  for (int t = 1; t <= kTries; ++t)
    if (SendKwpRequest(req, 0, t == kTries ? kLastTryDelayMs : 0) == kwpOk) return true;
  return false;
}

void TDiagForm::ShowPollMessage(const QString& text) {
  // Ticks go on under the box; none may run a step (and maybe show another box) then.
  pollMessageOpen_ = true;
  TakeUpBlockedClose();
  Dialogs().ShowMessage(this, text);
  pollMessageOpen_ = false;
}

namespace {

// Swallows the input that reaches any widget while it is installed.
class TInputSwallow final : public QObject {
 public:
  TInputSwallow() { QApplication::instance()->installEventFilter(this); }
  ~TInputSwallow() override { QApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        return e->spontaneous() || e->type() == QEvent::Shortcut;
      default: return false;
    }
  }
};

}  // namespace

void TDiagForm::TakeUpBlockedClose() {
  // A close among it reaches done(), which keeps it for the end of the step; the clicks
  // and keys of the blocked time are dropped, as the modal box would drop them.
  TInputSwallow swallow;
  QApplication::processEvents();
}

void TDiagForm::PollFailed(const char* service, bool keepAlive) {
  if (!link_.Reconnects) {
    Disconnect();
    ShowPollMessage(LinkLost(service));
    return;
  }
  if (!Reconnect()) ShowPollMessage(ServiceMessage(keepAlive ? kLinkLostFormat : link_.ReadFailureFormat, service));
}

void TDiagForm::ComTimerTimer() {
  if (!PollingOn || pollMessageOpen_) return;
  {
    const QScopedValueRollback<bool> running(pollStepRunning_, true);
    PollStep();
  }
  CloseIfWaiting();
}

void TDiagForm::PollStep() {
  ++TimerTicks;
  if (link_.AdcRead == TAdcRead::OneChannel && ++AdcChannel > kLastAdcChannel) AdcChannel = 0;

  if (!Connected) {
    PollingOn = false;
    if (!Connect()) Disconnect();
    return;
  }
  if (Paused && StopMode == 1) {
    if (!SendWithTries(link_.KeepAlive)) PollFailed("TesterPresent", true);
    return;
  }
  if (Tag & TagClearCodes) {
    ClearCodes();
    return;
  }
  if (link_.ReadChoice == TReadChoice::OddTickCodes) {
    if ((Tag & TagErrListOpen) && TimerTicks % 2 == 1)
      ReadTroubleCodes();
    else
      ReadMainRecord();
    return;
  }
  switch (NextTurn()) {
    case 0: ReadMainRecord(); break;
    case 1: ReadTroubleCodes(); break;
    case 2: ReadMisfire(); break;
    default: break;  // an idle turn sends nothing
  }
}

uint32_t TDiagForm::NextTurn() {
  if (++PollTurn > 2) PollTurn = 0;
  const bool codes = Tag & TagErrListOpen;
  const bool misfire = Tag & TagMSFOpen;
  if (!codes && !misfire) PollTurn = 0;
  if (!codes && PollTurn == 1) PollTurn = 2;
  if (!misfire && PollTurn == 2) PollTurn = 3;
  return PollTurn;
}

void TDiagForm::ClearCodes() {
  int32_t r = kwpOk;
  for (int t = 1; t <= kTries; ++t)
    if ((r = SendKwpRequest(kClearCodes, 0, kClearDelayMs)) == kwpOk) break;
  if (r == kwpOk) {
    Tag &= ~TagClearCodes;
    return;
  }
  // Only a negative answer carries a response code worth naming.
  if (r == kwpNegativeResponse || r == kwpTooManyRepeats) {
    const TKwpAnswer answer = KwpAnswer();
    ShowPollMessage(KwpResponseCodeToText(answer.Bytes.size() >= 3 ? answer[2] : answer[1]));
  } else {
    ShowPollMessage(ServiceMessage(kKwpErrorFormat, "ClearDiagnosticInformation"));
  }
}

void TDiagForm::ShowErrorCount(uint8_t n) {
  ErrImage->setPixmap(il16[n == 0 ? 3 : 4]);
  SetErrListEnabled(n != 0);
  ErrLabel->setText(QStringLiteral("Ошибок - %1").arg(n));
  ErrLabel->adjustSize();
  StatusBar->repaint();
}

void TDiagForm::ReadMainRecord() {
  if (!SendWithTries(profile_.MainRecordRequest)) {
    PollFailed("ReadDataByLocalIdentifier", false);
    return;
  }
  const TKwpAnswer answer = KwpAnswer();
  if (profile_.HasErrorBitmap()) ErrorBitmap = ErrorBitmapOf(answer.Bytes, profile_.ErrorBitmapResponseByte());
  ShowErrorCount(answer[profile_.ErrorCountResponseByte()]);
  AppendSample(answer.Bytes.data(), static_cast<int>(answer.Bytes.size()));

  if (cbCtrl->isChecked() && TimerTicks % kActuatorRefreshTicks == 0) {
    const uint32_t disconnects = disconnects_;
    comboCtrlChange(ComTimer);
    // The refresh ended the connection: nothing more is read on this tick.
    if (disconnects_ != disconnects || !Connected) return;
  }
  if (miADC->isChecked()) ReadConverters();
}

void TDiagForm::ReadConverters() {
  if (link_.AdcRead == TAdcRead::Block) {
    if (!SendWithTries(link_.AdcRequest)) {
      PollFailed(link_.AdcService.data(), false);
      return;
    }
    for (size_t i = 0; i < link_.AdcChannels.size(); ++i) ShowAdcValue(i);
  } else if (link_.AdcRead == TAdcRead::OneChannel) {
    if (!SendWithTries(AdcChannelRequest(static_cast<uint8_t>(AdcChannel)))) {
      PollFailed(link_.AdcService.data(), false);
      return;
    }
    for (size_t i = 0; i < link_.AdcChannels.size(); ++i)
      if (link_.AdcChannels[i].Channel == static_cast<int>(AdcChannel)) ShowAdcValue(i);
  }
}

void TDiagForm::ShowAdcValue(size_t i) {
  const TAdcChannel& ch = link_.AdcChannels[i];
  adcTexts_[i]->setText(FormatFixed(static_cast<double>(AdcValue(ch, KwpAnswer().Bytes)), ch.Precision, ch.Decimals));
}

void TDiagForm::ReadTroubleCodes() {
  if (!SendWithTries(kReadCodes)) {
    PollFailed("ReadDTCByStatus", false);
    return;
  }
  const TDtcList list =
      BuildDtcList(KwpAnswer().Bytes, profile_.HasErrorBitmap() ? std::optional<uint32_t>(ErrorBitmap) : std::nullopt);
  if (FormErrList) FormErrList->ShowList(list);
}

void TDiagForm::ReadMisfire() {
  if (!SendWithTries(kReadMisfire)) {
    PollFailed("ReadDataByLocalIdentifier", false);
    return;
  }
  if (FormMSF) FormMSF->ShowData(KwpAnswer().Bytes);
}

// The item is checkable: it has toggled already when this runs.
void TDiagForm::miADCClick() {
  const bool on = miADC->isChecked();
  PanelADC->setFixedHeight(on ? design_.AdcPanelHeight : 0);
  PanelADC->setVisible(on);
  FormResize();
}

}  // namespace qv
