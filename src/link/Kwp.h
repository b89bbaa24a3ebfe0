#pragma once
// One KWP2000 exchange with the engine controller over the K-line (ISO 14230-2
// framing): frame the request, wake the controller for StartCommunication, send,
// count the adapter's echo, receive and check one response frame. Reports by its
// result only; never shows a message, raises, or closes the port.

#include <array>
#include <cstdint>

#include "link/KwpRequest.h"

namespace qv {

// Address of the controller written into request headers (0x10 or 0x11).
extern uint8_t KwpTargetAddr;
// The tester's own address, the source of every request header with addresses.
inline constexpr uint8_t KwpTesterAddr = 0xF1;

// Data bytes of the last response frame that passed the checksum test (service
// identifier first, no header or checksum) and their count; valid until the next call.
extern std::array<uint8_t, 256> KwpRespData;
extern int32_t KwpRespLen;

// Results: 0 success, above 0 the controller answered otherwise, below 0 the
// transport failed.
inline constexpr int32_t kwpOk = 0;
inline constexpr int32_t kwpNegativeResponse = 1;    // 7F with a code other than 21, 77, 78
inline constexpr int32_t kwpUnexpectedResponse = 2;  // another service, a lone 7F, or no data
inline constexpr int32_t kwpChecksumError = 3;       // KwpRespLen = announced length, data kept
inline constexpr int32_t kwpTooManyRepeats = 4;      // a negative response after five repeats
inline constexpr int32_t kwpNoResponse = -1;
inline constexpr int32_t kwpBadHeaderFormat = -2;    // nothing sent
inline constexpr int32_t kwpNoEcho = -3;
inline constexpr int32_t kwpAddrHeaderTimeout = -5;  // target, source or length byte missing
inline constexpr int32_t kwpDataTimeout = -6;        // a byte after the header missing
inline constexpr int32_t kwpLengthByteTimeout = -7;  // the length byte after 0x00 missing

// headerFormat: 0 by length (2 below 64 bytes, 4 from 64 on), or 1..4 forced; any
// other, or a request that the forced format cannot carry, gives -2. preDelayMs > 0:
// sleep that long after purging the port, before each sending.
int32_t SendKwpRequest(const TKwpRequest& req, uint8_t headerFormat, int32_t preDelayMs);

}  // namespace qv
