// Connection set-up and session end, and the recording's append.

#include "core/DiagSession.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "link/ComPort.h"
#include "link/Kwp.h"
#include "platform/Clock.h"

namespace qv {

namespace {

constexpr uint32_t kAttemptPauseMs = 250;
constexpr uint32_t kPauseSliceMs = 50;
constexpr int kReconnectAttempts = 10;
constexpr uint32_t kBusSilenceMaxMs = 5000;

const QString kConnectFailedText =
    QStringLiteral("Не удалось установить связь с ЭБУ.\nПроверьте правильность подключения адаптера.");

void PutU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, sizeof v); }

}  // namespace

QString ServiceMessage(std::string_view format, const char* service) {
  return QString::fromUtf8(format.data(), static_cast<qsizetype>(format.size()))
      .replace(QStringLiteral("%s"), QLatin1StringView(service));
}

TDiagSession::TDiagSession(const TControllerProfile& profile, const TLinkProfile& link, const TDiagWindowDesign& design,
                           TSessionWindow& window, TRecording& recording)
    : profile_(profile),
      link_(link),
      design_(design),
      window_(window),
      recording_(recording),
      lineWait_([this] { window_.RepaintWithoutInput(); }) {}

void TDiagSession::Pause(uint32_t ms) {
  for (uint32_t slept = 0; slept < ms; slept += kPauseSliceMs) {
    Sleep(std::min(kPauseSliceMs, ms - slept));
    window_.RepaintWithoutInput();
  }
}

void TDiagSession::SetSetupLine() {
  SetComTimeouts(0, kSetupReadMultiplier, kReadConstantMs);
  SetComParams(kSetupBaud, 8, 0, 1);
}

bool TDiagSession::Connect() {
  ConnectAttempt_ = 0;
  PollingOn_ = false;
  if (!ComPortOpen && OpenComPort(static_cast<uint16_t>(window_.PortNumber())) != 0) {
    window_.ShowMessage(OpenComPortFailureText());
    return false;
  }
  SetSetupLine();
  if (link_.PurgeAfterLineSetup) PurgeComPort();

  setupRunning_ = true;
  setupAbort_ = false;
  bool up = false;
  window_.OpenSetupMessage();
  for (int i = 1; i <= link_.ConnectAttempts; ++i) {
    window_.ProcessPendingMessages();
    if (window_.SetupCancelled() || AttemptsStopped()) break;
    ConnectAttempt_ = i;
    window_.ShowLinkStatus(TLinkStatus::Connecting);
    window_.ProcessPendingMessages();
    if (AttemptsStopped()) break;
    // An attempt that failed after a speed switch left the line at the session's
    // speed: every attempt starts at the set-up's.
    if (i > 1) SetSetupLine();
    if (InitECU() && CompleteSetup()) {
      up = true;
      break;
    }
    Pause(kAttemptPauseMs);
  }
  window_.CloseSetupMessage();
  setupRunning_ = false;
  if (!up) {
    window_.ShowLinkStatus(TLinkStatus::Offline);
    window_.SetupFailed(kConnectFailedText);
  }
  return up;
}

bool TDiagSession::CompleteSetup() {
  // What the window does first may end the connection again (handing the actuators
  // back is an exchange): then the set-up has failed.
  const uint32_t disconnects = disconnects_;
  window_.PrepareSessionStart();
  if (disconnects_ != disconnects) return false;
  Connected_ = true;
  PollingOn_ = true;
  window_.SessionStarted();
  window_.ShowLinkStatus(TLinkStatus::Online);
  return true;
}

void TDiagSession::WaitForBusSilence() {
  const uint32_t start = GetTickCount();
  for (;;) {
    std::array<uint8_t, 256> buf{};
    ReadComBlock(static_cast<uint32_t>(buf.size()), buf.data());
    uint32_t sum = 0;
    for (uint8_t b : buf) sum += b;
    if (sum == 0 || GetTickCount() - start > kBusSilenceMaxMs) return;
    window_.RepaintWithoutInput();
  }
}

bool TDiagSession::InitECU() {
  if (Connected_) return false;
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
  // A positive answer to AccessTimingParameters needs no further look.
  const bool accepted = r == kwpOk && (link_.SecondCheck != TSetupCheck::SessionMode81 ||
                                       (KwpAnswer().Bytes.size() == 2 && KwpAnswer()[1] == 0x81));
  if (!accepted) return fail();
  if (link_.SessionBaud != kSetupBaud) {
    SetComTimeouts(0, link_.SessionReadMultiplier, kReadConstantMs);
    SetComParams(link_.SessionBaud, 8, 0, 1);
  }
  Sleep(link_.InitPauseMs);

  if (SendKwpRequest({0x3E, 0x01}, 0, 25) != kwpOk) return fail();
  sessionUp_ = true;
  return true;
}

void TDiagSession::Disconnect() {
  ++disconnects_;
  sessionUp_ = false;
  window_.SessionEnding();
  PollingOn_ = false;
  StopSession();
  Connected_ = false;
  window_.SessionEnded();
  window_.ShowLinkStatus(TLinkStatus::Offline);
}

void TDiagSession::StopSession() {
  if (!Connected_) return;
  SendKwpRequest({0x20}, 0, 250);
  SetSetupLine();
  SendKwpRequest({0x82}, 0, 250);
  Connected_ = false;
  sessionUp_ = false;
}

bool TDiagSession::Reconnect() {
  StopSession();
  PollingOn_ = false;
  setupAbort_ = false;
  window_.ShowBusy(true);
  // A close stops the attempts after the current one: the session ends as the window goes.
  for (int i = 0; i < kReconnectAttempts && !AttemptsStopped(); ++i) {
    SetSetupLine();
    if (InitECU()) {
      window_.ShowBusy(false);
      if (CompleteSetup()) return true;
      window_.ShowBusy(true);
    }
    if (!AttemptsStopped()) Pause(kAttemptPauseMs);
  }
  Disconnect();
  window_.ShowBusy(false);
  return false;
}

void TDiagSession::AppendSample(const uint8_t* resp, int len, uint32_t tick) {
  TRecording& r = recording_;
  if (!r.BufferBase()) return;
  if (r.RecordCount >= r.Capacity()) {
    // The connection and the recording stay; only recording stops, with one message.
    if (!r.Full) {
      r.Full = true;
      window_.RecordingStopped();
    }
    return;
  }
  if (r.FirstSampleTick == 0) r.FirstSampleTick = tick;
  r.LastSampleTick = tick;
  PutU32(r.WritePtr + kRecordTimeOffset, tick - r.FirstSampleTick);
  PutU32(r.WritePtr + kRecordMarkOffset, 0);
  // The response's service and local identifiers are not recorded. A short response
  // fills only what it holds; the rest of the record is zero, not an older response.
  const int dataSize = r.RecordSize() - kRecordDataOffset;
  const int have = std::clamp(len - kMainResponseDataStart, 0, dataSize);
  if (have > 0) std::memcpy(r.WritePtr + kRecordDataOffset, resp + kMainResponseDataStart, static_cast<size_t>(have));
  std::memset(r.WritePtr + kRecordDataOffset + have, 0, static_cast<size_t>(dataSize - have));
  window_.SampleAppended(r.RecordCount);
  r.WritePtr += r.RecordSize();
  ++r.RecordCount;
}

}  // namespace qv
