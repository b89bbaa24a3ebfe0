// The request engine's receiver against any bytes the controller's side may send:
// broken headers, lengths past the buffers, wrong checksums, endless pending answers.

#include <cstdint>
#include <cstdlib>

#include "StandInLine.h"
#include "link/Kwp.h"
#include "link/KwpRaw.h"

using namespace qv;

namespace {

// The requests whose answers the engine judges differently: the wake-up with its drain,
// a short request, and one long enough for the format with a length byte.
TKwpRequest RequestOf(uint8_t pick) {
  switch (pick % 4) {
    case 0: return {0x81};
    case 1: return {0x3E, 0x01};
    case 2: return {0x21, 0x0F};
    default: {
      TKwpRequest r;
      r.Len = 70;
      r.Bytes.fill(0x3B);
      return r;
    }
  }
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TKwpRequest req = RequestOf(data[0]);
  KwpTargetAddr = 0x10;
  fuzz::FeedLine(data + 1, size - 1);
  // One exchange after another until the line has nothing more to say.
  for (int exchange = 0; exchange < 64; ++exchange) {
    const size_t before = fuzz::LineLeft();
    const int32_t r = SendKwpRequest(req, 0, 0);
    Check(r >= kwpLengthByteTimeout && r <= kwpTooManyRepeats && r != -4);
    // Whatever the line said, the count stays within the buffer that the answer views.
    Check(KwpRespLen >= 0 && KwpRespLen <= 255);
    const TKwpAnswer answer = KwpAnswer();
    if (r == kwpOk) Check(answer.Fresh() && answer[0] == (req.Bytes[0] ^ 0x40));
    if (r == kwpNegativeResponse || r == kwpTooManyRepeats) Check(answer.Fresh() && answer[0] == 0x7F);
    if (fuzz::LineLeft() == 0 || fuzz::LineLeft() == before) break;
  }
  return 0;
}
