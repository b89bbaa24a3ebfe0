/*
 * Extracts trouble codes, the error bitmap and converter values from raw answers. Answer bytes are
 * fetched through ByteAt, which yields 0 outside the answer, so a short answer gives zeros rather
 * than a read past its end.
 */
#include "core/PollData.h"

#include <algorithm>

namespace qv {

const std::array<uint16_t, 32> ErrorBitmapCodes = {
    0x0325, 0x1600, 0x3999, 0x0134, 0x0172, 0x0171, 0x0501, 0x0505,  // bits 0..7
    0x0563, 0x1172, 0x0113, 0x0118, 0x0132, 0x0123, 0x0103, 0x0328,  // bits 8..15
    0x0562, 0x1171, 0x0112, 0x0117, 0x0131, 0x0122, 0x1102, 0x0327,  // bits 16..23
    0x0335, 0x1610, 0x1603, 0x0135, 0x0340, 0x1612, 0x0603, 0x0601,  // bits 24..31
};

namespace {

uint8_t ByteAt(std::span<const uint8_t> resp, int i) {
  return i >= 0 && static_cast<size_t>(i) < resp.size() ? resp[static_cast<size_t>(i)] : 0;
}

}  // namespace

TDtcList BuildDtcList(std::span<const uint8_t> resp, std::optional<uint32_t> bitmap) {
  TDtcList list{};
  const int held = resp.size() > 2 ? static_cast<int>((resp.size() - 2) / 3) : 0;
  // The smallest of three limits wins: a count byte of 5 in a 9-byte answer gives (9 - 2) / 3 = 2
  // entries. The cap of 84 also keeps zero entries behind the codes to end the list.
  const int n = std::min({static_cast<int>(ByteAt(resp, 1)), held, kMaxDtcTriples});
  for (int k = 0; k < n; ++k) {
    list[static_cast<size_t>(k)].Code = static_cast<uint16_t>(ByteAt(resp, 2 + 3 * k) << 8 | ByteAt(resp, 3 + 3 * k));
    list[static_cast<size_t>(k)].Saved = 1;
  }
  if (bitmap) {
    for (int bit = 0; bit < 32; ++bit) {
      if (!(*bitmap >> bit & 1u)) continue;
      // The search covers just the n entries filled above, not the zero entries behind them.
      const auto end = list.begin() + n;
      const auto it = std::find_if(list.begin(), end, [&](const TDtcListEntry& e) {
        return e.Code == ErrorBitmapCodes[static_cast<size_t>(bit)];
      });
      if (it != end) it->Current = 1;
    }
  }
  return list;
}

uint32_t ErrorBitmapOf(std::span<const uint8_t> resp, int first) {
  return static_cast<uint32_t>(ByteAt(resp, first)) << 24 | static_cast<uint32_t>(ByteAt(resp, first + 1)) << 16 |
         static_cast<uint32_t>(ByteAt(resp, first + 2)) << 8 | ByteAt(resp, first + 3);
}

long double AdcValue(const TAdcChannel& ch, std::span<const uint8_t> resp) {
  long double raw = ByteAt(resp, ch.LowByte);
  // Low byte 0x10 and high byte 0x02 give 16 + 512 = 528 before scaling.
  if (ch.HighByte >= 0) raw += 256.0L * ByteAt(resp, ch.HighByte);
  return raw * ch.Mul / ch.Div;
}

}  // namespace qv
