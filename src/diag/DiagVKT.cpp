#include "diag/DiagVKT.h"

#include <QTimer>
#include <algorithm>

#include "core/controllers/vkt/TablesVKT.h"
#include "diag/MainForm.h"
#include "platform/Dialogs.h"

namespace qv {

TFormDiagVKT* FormDiagVKT = nullptr;

namespace {

const QString kNoCoControl = QStringLiteral("Регулировка СО не поддерживается в этом ПО.");

}  // namespace

TFormDiagVKT::TFormDiagVKT(QWidget* parent) : TDiagForm(ProfileVKT(), LinkProfileVKT(), DesignVKT(), parent) {}

TFormDiagVKT::~TFormDiagVKT() = default;

void TFormDiagVKT::FormCreate() {
  CoSupported = true;
  TDiagForm::FormCreate();
}

void TFormDiagVKT::FormShow() {
  TDiagForm::FormShow();
  TimedMsgTime = 2000;
}

void TFormDiagVKT::FormClose() {
  // The message would outlive the window, with no timer left to close it.
  ReleaseTimedMessage();
  TDiagForm::FormClose();
}

// Unlike every other request of the panel, the probe leaves polling and the connection
// as they are, even when it fails.
bool TFormDiagVKT::ProbeDirectControl() {
  switch (ProbeItem(profile_data::kVKTCoId)) {
    case TCtrlProbe::LinkLost: ShowMessage(TDiagSession::CtrlLinkLostText()); return false;
    case TCtrlProbe::NotSupported: CoSupported = false; break;
    case TCtrlProbe::Otherwise: break;
  }
  return true;
}

bool TFormDiagVKT::ItemSupported(const TActuatorItem& item) const { return !item.NeedsProbe || CoSupported; }

void TFormDiagVKT::ShowUnsupportedItem() { ShowTimedMessage(kNoCoControl, TimedMsgTime); }

void TFormDiagVKT::ShowTimedMessage(const QString& Msg, int32_t TimeMs) {
  const QString text = QStringLiteral("\n\n") + Msg;
  // Shown again, the same message stays where it is instead of flickering; it closes
  // TimeMs after its last showing.
  if (!TimedMsgShown || text != timedMsgText_) {
    ReleaseTimedMessage();
    TimedMsgForm = Dialogs().ShowInfoWindow(MForm, text);
    timedMsgText_ = text;
  } else if (TimedMsgTimer) {
    TimedMsgTimer->stop();
    TimedMsgTimer->deleteLater();
  }
  TimedMsgShown = true;
  TimedMsgTimer = new QTimer(this);
  TimedMsgTimer->setSingleShot(true);
  connect(TimedMsgTimer, &QTimer::timeout, this, [this] { TimedMessageTimer(); });
  TimedMsgTimer->start(std::max(TimeMs, 0));
}

void TFormDiagVKT::TimedMessageTimer() { ReleaseTimedMessage(); }

void TFormDiagVKT::ReleaseTimedMessage() {
  TimedMsgForm.reset();
  // This may run inside the timer's own event: it goes once that has returned.
  if (TimedMsgTimer) {
    TimedMsgTimer->stop();
    TimedMsgTimer->deleteLater();
    TimedMsgTimer = nullptr;
  }
  timedMsgText_.clear();
  TimedMsgShown = false;
}

}  // namespace qv
