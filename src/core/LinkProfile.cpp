/*
 * Puts the channel number into the fourth byte of a fixed five-byte request.
 */
#include "core/LinkProfile.h"

namespace qv {

TKwpRequest AdcChannelRequest(uint8_t channel) { return {0x23, 0x40, 0x00, channel, 0x01}; }

}  // namespace qv
