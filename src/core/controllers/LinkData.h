#pragma once
// Building blocks of the link profiles: what the three Bosch controllers share, and the
// converter channels of the MP7.0 one-channel read.

#include "core/LinkProfile.h"

namespace qv::profile_data {

// Converter voltages of a 5 V range from an 8-bit reading.
inline constexpr long double k5V = 5.0L;

// The one byte read from a channel is response byte 1.
constexpr TAdcChannel Mp7(std::string_view text, std::string_view label, int channel, long double factor) {
  return {text, label, channel, 1, -1, factor, 1, 6, 3};
}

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

// The timing parameters of both MP7.0 controllers.
inline constexpr TKwpRequest kTimingMP7 = {0x83, 0x03, 0x00, 0x50, 0x01, 0x14, 0x00};

constexpr TLinkProfile WithAdc(TLinkProfile p, TAdcRead read, TKwpRequest request, std::string_view service,
                               std::span<const TAdcChannel> channels) {
  p.AdcRead = read;
  p.AdcRequest = request;
  p.AdcService = service;
  p.AdcChannels = channels;
  return p;
}

}  // namespace qv::profile_data
