// Link profile of the Январь-5.1 VKT window.
#include "core/controllers/LinkData.h"

namespace qv {

namespace {
using namespace profile_data;

// The rows are in display order, not in the order of their positions: ДМРВ has 4, while ДД has 2.
// Move a row as a whole.
constexpr TAdcChannel kAdcVKT[] = {
    {"eADCMAF", "ДМРВ", -1, 4, -1, k5V, 256, 4, 3},
    {"eADCTPS", "ДПДЗ", -1, 7, -1, k5V, 256, 4, 3},
    {"eADCDD", "ДД", -1, 2, -1, k5V, 256, 4, 3},
    {"eADCLAM", "ДК/RCO", -1, 6, -1, k5V, 256, 4, 3},
    {"eADCTWAT", "ДТОЖ", -1, 3, -1, k5V, 256, 4, 3},
    {"eADCACC", "АКБ", -1, 5, -1, 0.093L, 1, 4, 2},
};

// Written out in full instead of starting from the shared Bosch settings. Members not named here
// keep their defaults, and designated initialisers must stay in the order of declaration.
// AdcRequest and AdcService describe the same service, 0x21, and have to change together.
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

}  // namespace

const TLinkProfile& LinkProfileVKT() { return kVKT; }

}  // namespace qv
