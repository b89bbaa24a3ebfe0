#pragma once
// A KWP2000 request: a length-prefixed byte string of at most 255 bytes, service
// identifier first, then its parameters.

#include <array>
#include <cstdint>
#include <initializer_list>

namespace qv {

struct TKwpRequest {
  uint8_t Len = 0;
  std::array<uint8_t, 255> Bytes{};

  constexpr TKwpRequest() = default;
  constexpr TKwpRequest(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) Bytes[Len++] = b;
  }
  constexpr bool operator==(const TKwpRequest& o) const {
    if (Len != o.Len) return false;
    for (int i = 0; i < Len; ++i)
      if (Bytes[i] != o.Bytes[i]) return false;
    return true;
  }
};

}  // namespace qv
