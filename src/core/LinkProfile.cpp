#include "core/LinkProfile.h"

namespace qv {

namespace {


// Converter voltages of a 5 V range from an 8-bit reading.
constexpr long double k5V = 5.0L;

constexpr TAdcChannel kAdcVKT[] = {
    {"eADCMAF", "ДМРВ", -1, 4, -1, k5V, 256, 4, 3},
    {"eADCTPS", "ДПДЗ", -1, 7, -1, k5V, 256, 4, 3},
    {"eADCDD", "ДД", -1, 2, -1, k5V, 256, 4, 3},
    {"eADCLAM", "ДК/RCO", -1, 6, -1, k5V, 256, 4, 3},
    {"eADCTWAT", "ДТОЖ", -1, 3, -1, k5V, 256, 4, 3},
    {"eADCACC", "АКБ", -1, 5, -1, 0.093L, 1, 4, 2},
};

// The one byte read from a channel is response byte 1.
constexpr TAdcChannel Mp7(std::string_view text, std::string_view label, int channel, long double factor) {
  return {text, label, channel, 1, -1, factor, 1, 6, 3};
}

constexpr TAdcChannel kAdcMP7E2[] = {
    Mp7("eADCACC", "АКБ", 0, 0.0943L),    Mp7("eADCTWAT", "ДТОЖ", 2, 0.01953L), Mp7("eADCMAF", "ДМРВ", 3, 0.01953L),
    Mp7("eADCTPS", "ДПДЗ", 4, 0.01953L),  Mp7("eADCLAM", "ДК1", 5, 0.00443L),   Mp7("eADCDD", "ДД", 7, 0.01953L),
    Mp7("eADCH2", "НДК2", 8, 0.01953L),   Mp7("eADCH1", "НДК1", 9, 0.01953L),   Mp7("eADCLAM2", "ДК2", 18, 0.00443L),
};

constexpr TAdcChannel kAdcMP7E3[] = {
    Mp7("eADCACC", "АКБ", 0, 0.0943L),   Mp7("eADCTAIR", "ДТВ", 1, 0.01953L), Mp7("eADCTWAT", "ДТОЖ", 2, 0.01953L),
    Mp7("eADCMAF", "ДМРВ", 3, 0.01953L), Mp7("eADCTPS", "ДПДЗ", 4, 0.01953L), Mp7("eADCLAM", "ДК1", 5, 0.00443L),
    Mp7("eADCDD", "ДД", 7, 0.01953L),    Mp7("eADCH2", "НДК2", 8, 0.01953L),  Mp7("eADCH1", "НДК1", 9, 0.01953L),
    Mp7("eADCRRS", "ДНД", 13, 0.01953L), Mp7("eADCLAM2", "ДК2", 18, 0.00443L),
};

constexpr TAdcChannel kAdcM797E2[] = {
    {"eADCACC", "АКБ", -1, 1, 2, 0.0176L, 1, 6, 3},   {"eADCTWAT", "ДТОЖ", -1, 3, -1, k5V, 256, 6, 3},
    {"eADCMAF", "ДМРВ", -1, 4, 5, k5V, 1024, 6, 3},   {"eADCTPS", "ДПДЗ", -1, 6, 7, k5V, 65536, 6, 3},
    {"eADCLAM", "ДК1", -1, 8, 9, k5V, 1024, 6, 3},    {"eADCTAIR", "ДТВ", -1, 10, -1, k5V, 256, 6, 3},
    {"eADCH1", "НДК1", -1, 13, 14, 2, 1, 6, 1},
};

// What the three Bosch windows share.
constexpr TLinkProfile Bosch(uint8_t address, TKwpRequest timing, const TActuatorTable* actuators) {
  return {
      .ConnectAttempts = 10,
      .PurgeAfterLineSetup = true,
      .BusSilenceWait = false,
      .TargetAddr = address,
      .KeyBytes = {0xEF, 0x8F},
      .InitPauseMs = 100,
      .SecondRequest = timing,
      .SecondPreDelayMs = 1,
      .SecondCheck = TSetupCheck::TimingC3,
      .SessionBaud = kSetupBaud,
      .SessionReadMultiplier = kSetupReadMultiplier,
      .Reconnects = true,
      .KeepAlive = {0x3E},
      .ReadChoice = TReadChoice::OddTickCodes,
      .ReadFailureFormat = kKwpErrorFormat,
      .AdcRead = TAdcRead::None,
      .AdcRequest = {},
      .AdcService = {},
      .AdcChannels = {},
      .Actuators = actuators,
  };
}

constexpr TKwpRequest kTimingMP7 = {0x83, 0x03, 0x00, 0x50, 0x01, 0x14, 0x00};
constexpr TKwpRequest kTimingM797 = {0x83, 0x03, 0x00, 0x20, 0x02, 0x14, 0x00};

constexpr TLinkProfile kVKT{
    .ConnectAttempts = 5,
    .PurgeAfterLineSetup = false,
    .BusSilenceWait = true,
    .TargetAddr = 0x10,
    .KeyBytes = {0x6B, 0x8F},
    .InitPauseMs = 200,
    .SecondRequest = {0x10, 0x81, 0x39},
    .SecondPreDelayMs = 25,
    .SecondCheck = TSetupCheck::SessionMode81,
    .SessionBaud = 57600,
    .SessionReadMultiplier = 3,
    .Reconnects = false,
    .KeepAlive = {0x3E, 0x01},
    .ReadChoice = TReadChoice::TurnRotation,
    .ReadFailureFormat = kLinkLostFormat,
    .AdcRead = TAdcRead::Block,
    .AdcRequest = {0x21, 0x03},
    .AdcService = "ReadDataByLocalIdentifier",
    .AdcChannels = kAdcVKT,
    .Actuators = &kActuatorsVKT,
};

constexpr TLinkProfile WithAdc(TLinkProfile p, TAdcRead read, TKwpRequest request, std::string_view service,
                               std::span<const TAdcChannel> channels) {
  p.AdcRead = read;
  p.AdcRequest = request;
  p.AdcService = service;
  p.AdcChannels = channels;
  return p;
}

constexpr TLinkProfile kMP7E2 = WithAdc(Bosch(0x11, kTimingMP7, &kActuatorsMP7E2), TAdcRead::OneChannel, {},
                                        "ReadMemoryByAddress, type 0x40", kAdcMP7E2);
constexpr TLinkProfile kMP7E3 = WithAdc(Bosch(0x11, kTimingMP7, &kActuatorsMP7E3), TAdcRead::OneChannel, {},
                                        "ReadMemoryByAddress, type 0x40", kAdcMP7E3);
constexpr TLinkProfile kM797E2 = WithAdc(Bosch(0x10, kTimingM797, &kActuatorsM797E2), TAdcRead::Block, {0x21, 0x03},
                                         "ReadDataByLocalIdentifier, func. 0x03", kAdcM797E2);

}  // namespace

const TLinkProfile& LinkProfileVKT() { return kVKT; }
const TLinkProfile& LinkProfileMP7E2() { return kMP7E2; }
const TLinkProfile& LinkProfileMP7E3() { return kMP7E3; }
const TLinkProfile& LinkProfileM797E2() { return kM797E2; }

TKwpRequest AdcChannelRequest(uint8_t channel) { return {0x23, 0x40, 0x00, channel, 0x01}; }

}  // namespace qv
