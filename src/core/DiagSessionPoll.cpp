// The poll step: one per timer tick.

#include <QScopedValueRollback>

#include "core/DiagConst.h"
#include "core/DiagSession.h"
#include "core/Misfire.h"
#include "core/PollData.h"
#include "link/Kwp.h"
#include "link/KwpTexts.h"
#include "platform/Clock.h"

namespace qv {

namespace {

constexpr int kTries = 5;
constexpr int32_t kLastTryDelayMs = 150;
constexpr int32_t kClearDelayMs = 150;
constexpr int kActuatorRefreshTicks = 5;

const TKwpRequest kClearCodes = {0x14, 0x00, 0x00};
const TKwpRequest kReadCodes = {0x18, 0x00, 0x00, 0x00};

}  // namespace

// A negative answer uses up a try just as a silent line does, so a controller that keeps refusing
// a request fails here too. On true, the answer is the one KwpAnswer() gives until the next
// exchange.
bool TDiagSession::SendWithTries(const TKwpRequest& req) {
  for (int t = 1; t <= kTries; ++t)
    if (SendKwpRequest(req, 0, t == kTries ? kLastTryDelayMs : 0) == kwpOk) return true;
  return false;
}

void TDiagSession::ShowPollMessage(const QString& text) {
  // Ticks go on under the box; none may run a step (and maybe show another box) then.
  const QScopedValueRollback<bool> open(pollMessageOpen_, true);
  window_.ShowMessage(text);
}

// With Reconnects set, a successful reconnection shows nothing and the failed request is not
// repeated: polling goes on with the next tick.
void TDiagSession::PollFailed(const char* service, bool keepAlive) {
  if (!link_.Reconnects) {
    // The session is ended before the box opens, so polling is already off while the user reads
    // it.
    Disconnect();
    ShowPollMessage(ServiceMessage(kLinkLostFormat, service));
    return;
  }
  // A reconnection that a close cut short ends without a word, as the window goes.
  if (!Reconnect() && !window_.CloseWaiting())
    ShowPollMessage(ServiceMessage(keepAlive ? kLinkLostFormat : link_.ReadFailureFormat, service));
}

void TDiagSession::PollStep() {
  // PollingOn_ alone is not enough: a failed ClearCodes shows its box with polling still on.
  if (!PollingOn_ || pollMessageOpen_) return;
  RunPollStep();
}

void TDiagSession::RunPollStep() {
  ++TimerTicks_;
  if (link_.AdcRead == TAdcRead::OneChannel && ++AdcChannel_ > kLastAdcChannel) AdcChannel_ = 0;

  if (!Connected_) {
    // Only a completed set-up turns polling on again. After a failed one it stays off, so the
    // following ticks do not repeat the attempt.
    PollingOn_ = false;
    if (!Connect()) Disconnect();
    return;
  }
  // Checked before the tag, so while the window is stopped a requested clearing of codes waits and
  // only the keep-alive goes out.
  if (window_.Stopped()) {
    if (!SendWithTries(link_.KeepAlive)) PollFailed("TesterPresent", true);
    return;
  }
  const int32_t tag = window_.WindowTag();
  if (tag & TagClearCodes) {
    ClearCodes();
    return;
  }
  if (link_.ReadChoice == TReadChoice::OddTickCodes) {
    // With the list open, tick 7 reads the codes and tick 8 the main record; with it closed, every
    // tick reads the main record.
    if ((tag & TagErrListOpen) && TimerTicks_ % 2 == 1)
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

// The turns run 0, 1, 2 with both lists open, 0, 1, 3 with only the codes, 0, 2 with only misfire,
// and stay at 0 with neither. From 3 the increment gives 4, which wraps to 0.
uint32_t TDiagSession::NextTurn() {
  if (++PollTurn_ > 2) PollTurn_ = 0;
  const bool codes = window_.WindowTag() & TagErrListOpen;
  const bool misfire = window_.WindowTag() & TagMSFOpen;
  if (!codes && !misfire) PollTurn_ = 0;
  if (!codes && PollTurn_ == 1) PollTurn_ = 2;
  if (!misfire && PollTurn_ == 2) PollTurn_ = 3;
  return PollTurn_;
}

// Unlike a failed read, a failed clearing ends neither the session nor polling. The last result is
// kept because it selects the message.
void TDiagSession::ClearCodes() {
  int32_t r = kwpOk;
  for (int t = 1; t <= kTries; ++t)
    if ((r = SendKwpRequest(kClearCodes, 0, kClearDelayMs)) == kwpOk) break;
  if (r == kwpOk) {
    window_.CodesCleared();
    return;
  }
  // Only a negative answer carries a response code worth naming.
  if (r == kwpNegativeResponse || r == kwpTooManyRepeats) {
    const TKwpAnswer answer = KwpAnswer();
    // A full negative response is 7F, the service, then the code: 7F 14 12 names code 12.
    ShowPollMessage(KwpResponseCodeToText(answer.Bytes.size() >= 3 ? answer[2] : answer[1]));
  } else {
    ShowPollMessage(ServiceMessage(kKwpErrorFormat, "ClearDiagnosticInformation"));
  }
}

void TDiagSession::ReadMainRecord() {
  if (!SendWithTries(profile_.MainRecordRequest)) {
    PollFailed("ReadDataByLocalIdentifier", false);
    return;
  }
  const TKwpAnswer answer = KwpAnswer();
  // Kept for ReadTroubleCodes, which runs on another tick and passes it on with the codes.
  if (profile_.HasErrorBitmap()) ErrorBitmap_ = ErrorBitmapOf(answer.Bytes, profile_.ErrorBitmapResponseByte());
  window_.ShowErrorCount(answer[profile_.ErrorCountResponseByte()]);
  AppendSample(answer.Bytes.data(), static_cast<int>(answer.Bytes.size()), GetTickCount());

  // Only ticks that read the main record get here, so the refresh can be rarer than every fifth
  // tick: every 15th with both lists open in the turn cycle, every 10th when odd ticks read codes.
  if (window_.DirectControlOn() && TimerTicks_ % kActuatorRefreshTicks == 0) {
    // The count also reveals a session that ended and came up again inside the call, when
    // Connected_ would be true.
    const uint32_t disconnects = disconnects_;
    window_.RefreshActuator();
    // The refresh ended the connection: nothing more is read on this tick.
    if (disconnects_ != disconnects || !Connected_) return;
  }
  if (window_.ConvertersShown()) ReadConverters();
}

void TDiagSession::ReadConverters() {
  if (link_.AdcRead == TAdcRead::Block) {
    if (!SendWithTries(link_.AdcRequest)) {
      PollFailed(link_.AdcService.data(), false);
      return;
    }
    const TKwpAnswer answer = KwpAnswer();
    for (size_t i = 0; i < link_.AdcChannels.size(); ++i)
      window_.ShowAdcValue(i, static_cast<double>(AdcValue(link_.AdcChannels[i], answer.Bytes)));
  } else if (link_.AdcRead == TAdcRead::OneChannel) {
    if (!SendWithTries(AdcChannelRequest(static_cast<uint8_t>(AdcChannel_)))) {
      PollFailed(link_.AdcService.data(), false);
      return;
    }
    const TKwpAnswer answer = KwpAnswer();
    // No stop at the first match: each entry with this channel shows the value.
    for (size_t i = 0; i < link_.AdcChannels.size(); ++i)
      if (link_.AdcChannels[i].Channel == static_cast<int>(AdcChannel_))
        window_.ShowAdcValue(i, static_cast<double>(AdcValue(link_.AdcChannels[i], answer.Bytes)));
  }
}

void TDiagSession::ReadTroubleCodes() {
  if (!SendWithTries(kReadCodes)) {
    PollFailed("ReadDTCByStatus", false);
    return;
  }
  window_.ShowTroubleCodes(BuildDtcList(
      KwpAnswer().Bytes, profile_.HasErrorBitmap() ? std::optional<uint32_t>(ErrorBitmap_) : std::nullopt));
}

void TDiagSession::ReadMisfire() {
  if (!SendWithTries(kReadMisfire)) {
    PollFailed("ReadDataByLocalIdentifier", false);
    return;
  }
  window_.ShowMisfire(DecodeMisfireResponse(KwpAnswer().Bytes));
}

}  // namespace qv
