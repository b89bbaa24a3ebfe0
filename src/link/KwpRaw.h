#pragma once
// The request engine's raw answer buffer, for white-box tests of the engine alone: the
// program reads answers only through KwpAnswer() (Kwp.h), which shows them only while
// they are fresh.

#include <array>
#include <cstdint>

namespace qv {

// Data bytes of the last response frame that passed the checksum test (service
// identifier first, no header or checksum) and their count. After a call that brought
// no such frame the bytes are an older answer's, and the count stays as it was when no
// byte came; otherwise it is 0 until the frame's length arrived, then that length.
extern std::array<uint8_t, 256> KwpRespData;
extern int32_t KwpRespLen;

}  // namespace qv
