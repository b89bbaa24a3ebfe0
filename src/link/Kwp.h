#pragma once
// One KWP2000 exchange with the engine controller over the K-line (ISO 14230-2
// framing): frame the request, wake the controller for StartCommunication, send,
// count the adapter's echo, receive and check one response frame. Reports by its
// result only; never shows a message, raises, or closes the port.

#include <cstdint>
#include <functional>
#include <span>

#include "link/KwpRequest.h"

namespace qv {

// Address of the controller written into request headers (0x10 or 0x11).
extern uint8_t KwpTargetAddr;
// The tester's own address, the source of every request header with addresses.
inline constexpr uint8_t KwpTesterAddr = 0xF1;

// Results: 0 success, above 0 the controller answered otherwise, below 0 the
// transport failed.
enum TKwpResult : int32_t {
  kwpOk = 0,
  kwpNegativeResponse = 1,    // 7F with a code other than 21, 77, 78
  kwpUnexpectedResponse = 2,  // another service, a lone 7F, or no data
  kwpChecksumError = 3,       // no answer of its own: KwpAnswer() is not fresh
  kwpTooManyRepeats = 4,      // a negative response after five repeats
  kwpNoResponse = -1,
  kwpBadHeaderFormat = -2,  // nothing sent
  kwpNoEcho = -3,
  kwpAddrHeaderTimeout = -5,  // target, source or length byte missing
  kwpDataTimeout = -6,        // a byte after the header missing
  kwpLengthByteTimeout = -7,  // the length byte after 0x00 missing
};

// The answer that the last call received: the data bytes of its response frame (service
// identifier first, no header or checksum), a view valid until the next call. It is
// fresh when that call ended on a frame with data that passed the checksum test (always
// after 0, 1 and 4; after 2 unless the frame held no data); otherwise it has no bytes,
// whatever an older answer left in the engine's buffer.
struct TKwpAnswer {
  std::span<const uint8_t> Bytes;  // service identifier first

  bool Fresh() const { return !Bytes.empty(); }
  // Byte i; 0 outside the answer (and for one that is not fresh).
  uint8_t operator[](int i) const {
    return i >= 0 && static_cast<size_t>(i) < Bytes.size() ? Bytes[static_cast<size_t>(i)] : 0;
  }
};
TKwpAnswer KwpAnswer();

// headerFormat: 0 by length (2 below 64 bytes, 4 from 64 on), or 1..4 forced; any
// other, or a request that the forced format cannot carry, gives -2. preDelayMs > 0:
// sleep that long after purging the port, before each sending.
TKwpResult SendKwpRequest(const TKwpRequest& req, uint8_t headerFormat, int32_t preDelayMs);

// While one lives, `waiting` runs whenever the engine is about to wait on the line anew:
// before each sending of a request (the first and every repeat the controller asks for)
// and after each answer that says the response is still pending, so that a caller can
// do its own work while a long exchange blocks it. The newest one runs; the ones before
// it come back as newer ones go, in whatever order.
class TKwpLineWait {
 public:
  explicit TKwpLineWait(std::function<void()> waiting);
  ~TKwpLineWait();
  TKwpLineWait(const TKwpLineWait&) = delete;
  TKwpLineWait& operator=(const TKwpLineWait&) = delete;

 private:
  friend TKwpResult SendKwpRequest(const TKwpRequest&, uint8_t, int32_t);
  static void RunNewest();
  std::function<void()> waiting_;
  TKwpLineWait* older_ = nullptr;
};

}  // namespace qv
