// The control panel's requests: an item's state read, its change, the hand-back of
// every item to the controller and the probe of an item, each with its judgement.

#include "core/DiagSession.h"
#include "link/Kwp.h"
#include "link/KwpRequests.h"
#include "link/KwpTexts.h"

namespace qv {

namespace {

constexpr uint8_t kStartRoutineOk = 0x71;
constexpr uint8_t kStopRoutineOk = 0x72;
constexpr uint8_t kNotSupported = 0x12;  // subFunctionNotSupported-InvalidFormat
constexpr const char* kCtrlService = "InputOutputControlByLocalIdentifier";

// A refusal names its code. A broken answer carries none: its bytes are an older
// answer's and are never read.
QString RefusalText(const TKwpAnswer& answer) {
  return answer.Fresh() ? KwpResponseCodeToText(answer[2]) : ServiceMessage(kKwpErrorFormat, kCtrlService);
}

TCtrlReply Reply(TCtrlVerdict verdict, QString why = {}) {
  TCtrlReply r;
  r.Verdict = verdict;
  r.Why = std::move(why);
  return r;
}

}  // namespace

QString TDiagSession::CtrlLinkLostText() { return ServiceMessage(kLinkLostFormat, kCtrlService); }

TCtrlReply TDiagSession::LinkLost() {
  Disconnect();
  return Reply(TCtrlVerdict::LinkLost, CtrlLinkLostText());
}

TCtrlReply TDiagSession::ReadItem(const TActuatorItem& item) {
  if (!sessionUp_) return {};
  const TPollPause pause(*this);
  if (IoControlReportState(item.Id) < 0) return LinkLost();
  const TKwpAnswer answer = KwpAnswer();
  if (!answer.Fresh() || answer[1] != item.Id) {
    // After a broken answer the state is not known.
    TCtrlReply refused = Reply(TCtrlVerdict::Refused, RefusalText(answer));
    refused.StateKnown = answer.Fresh();
    return refused;
  }
  // An answer without its state byte shows no state rather than an older one.
  TCtrlReply accepted = Reply(TCtrlVerdict::Accepted);
  accepted.StateText = CtrlStateText(item, answer.Bytes);
  accepted.Thumb = CtrlThumb(item, answer.Bytes);
  return accepted;
}

TCtrlReply TDiagSession::SetItem(const TActuatorItem& item, bool on, int thumb) {
  if (!sessionUp_) return {};
  const TPollPause pause(*this);
  TKwpResult r = kwpOk;
  // The answer that accepts the change: this byte with this value.
  int okByte = 1;
  uint8_t okValue = item.Id;
  if (item.Send == TCtrlSend::Routine) {
    const TCtrlRoutine& rt = item.Routine;
    okByte = 0;
    if (StopsRoutine(item, on)) {
      r = StopRoutine10();
      okValue = kStopRoutineOk;
    } else {
      r = StartRoutine10(item.Id, rt.Param1, rt.Param2);
      okValue = kStartRoutineOk;
    }
  } else {
    const std::optional<uint8_t> value =
        item.ValueFromThumb ? CtrlThumbValue(item, thumb) : (on ? item.OnValue : item.OffValue);
    // A thumb outside the item's own range stands for no value of it.
    if (!value) return {};
    switch (item.Send) {
      case TCtrlSend::LongTermAdjust: r = IoControlLongTermAdjust(item.Id, *value); break;
      case TCtrlSend::ExecuteOption: r = IoControlExecuteOption(item.Id, *value); break;
      default: r = IoControlShortTermAdjust(item.Id, *value); break;
    }
  }
  if (r < 0) return LinkLost();
  const TKwpAnswer answer = KwpAnswer();
  if (answer.Fresh() && answer[okByte] == okValue) return Reply(TCtrlVerdict::Accepted);
  return Reply(TCtrlVerdict::Refused, RefusalText(answer));
}

TCtrlReply TDiagSession::ReleaseItems(const std::function<bool(const TActuatorItem&)>& supported) {
  if (!sessionUp_) return {};
  const TPollPause pause(*this);
  // Refusals go on to the next item without a message.
  for (const TActuatorItem& item : link_.Actuators->Items) {
    if (item.Send == TCtrlSend::Routine || !supported(item)) continue;
    if (IoControlReturnToEcu(item.Id) < 0) return LinkLost();
  }
  if (link_.Actuators->ReleaseStopsRoutine && StopRoutine10() < 0) return LinkLost();
  return Reply(TCtrlVerdict::Accepted);
}

TCtrlProbe TDiagSession::ProbeItem(uint8_t id) {
  if (!sessionUp_) return TCtrlProbe::Otherwise;
  if (IoControlReportState(id) < 0) return TCtrlProbe::LinkLost;
  // Only the controller's own refusal tells; a broken answer tells nothing.
  const TKwpAnswer answer = KwpAnswer();
  return answer.Fresh() && answer[1] != id && answer[2] == kNotSupported ? TCtrlProbe::NotSupported
                                                                         : TCtrlProbe::Otherwise;
}

}  // namespace qv
