#pragma once
// How a diagnostic window sets up, keeps and ends its connection and what its poll
// cycle reads besides the main record: the values in which the four windows differ,
// as plain data. The behaviour itself is written once, in the session (TDiagSession).

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/ActuatorProfile.h"
#include "link/KwpRequest.h"

namespace qv {

// The messages that name a failed service, UTF-8 with one %s.
constexpr std::string_view kLinkLostFormat = "Связь прервана: %s";
constexpr std::string_view kKwpErrorFormat = "Ошибка KWP - %s";

// How the answer to the set-up's second request is accepted.
enum class TSetupCheck : uint8_t {
  SessionMode81,  // StartDiagnosticSession: two bytes, the second 0x81
  TimingC3,       // AccessTimingParameters: a positive answer, its length unchecked
};

// What a tick that is neither a keep-alive nor a clearing reads.
enum class TReadChoice : uint8_t {
  TurnRotation,  // main record, trouble codes, misfire data in turn (VKT)
  OddTickCodes,  // trouble codes on odd ticks while their window is open, else main record
};

// How the converter channels are read.
enum class TAdcRead : uint8_t {
  None,
  Block,       // one request, every shown channel from its answer
  OneChannel,  // [23 40 00 ch 01], one channel per main-record tick, ch running 0..20
};

// One shown converter channel: value = raw × Mul / Div, raw = the response byte
// LowByte (+ 256 × HighByte when HighByte >= 0).
struct TAdcChannel {
  std::string_view Text;   // name of its static text, e.g. "eADCMAF"
  std::string_view Label;  // UTF-8
  int Channel;             // OneChannel: the channel number; Block: -1
  int LowByte;
  int HighByte;
  long double Mul;
  long double Div;
  int Precision;
  int Decimals;
};

struct TLinkProfile {
  // ---- Set-up ----
  int ConnectAttempts;
  bool PurgeAfterLineSetup;
  bool BusSilenceWait;  // wait for a silent line before StartCommunication
  uint8_t TargetAddr;
  std::array<uint8_t, 2> KeyBytes;  // expected after C1 in the answer to [81]
  uint32_t InitPauseMs;             // after [81] and again before [3E 01]
  TKwpRequest SecondRequest;
  int32_t SecondPreDelayMs;
  TSetupCheck SecondCheck;
  uint32_t SessionBaud;            // the line's speed once the second request is accepted
  uint32_t SessionReadMultiplier;  // read timeout per byte at that speed
  bool Reconnects;                 // a failed poll request reconnects silently first

  // ---- Poll cycle ----
  TKwpRequest KeepAlive;
  TReadChoice ReadChoice;
  // Format of the message after a failed main-record, trouble-code or converter read
  // (the keep-alive and the misfire read always say "Связь прервана: %s").
  std::string_view ReadFailureFormat;  // UTF-8, one %s

  TAdcRead AdcRead;
  TKwpRequest AdcRequest;                    // Block only
  std::string_view AdcService;               // its name in messages
  std::span<const TAdcChannel> AdcChannels;  // in panel order

  // ---- Control panel ----
  const TActuatorTable* Actuators;
};

// The set-up's line: 10400 baud, 105 ms per awaited byte.
inline constexpr uint32_t kSetupBaud = 10400;
inline constexpr uint32_t kSetupReadMultiplier = 5;
inline constexpr uint32_t kReadConstantMs = 100;
// The highest channel number that the one-channel converter read asks for.
inline constexpr uint32_t kLastAdcChannel = 20;

const TLinkProfile& LinkProfileVKT();
const TLinkProfile& LinkProfileMP7E2();
const TLinkProfile& LinkProfileMP7E3();
const TLinkProfile& LinkProfileM797E2();

// The converter request of one channel: [23 40 00 ch 01].
TKwpRequest AdcChannelRequest(uint8_t channel);

}  // namespace qv
