#include "link/Kwp.h"

#include <algorithm>

#include "link/BusyDelay.h"
#include "link/ComPort.h"
#include "link/KwpRaw.h"
#include "platform/Clock.h"

namespace qv {

uint8_t KwpTargetAddr = 0;
std::array<uint8_t, 256> KwpRespData{};
int32_t KwpRespLen = 0;

namespace {

// Large enough for the longest frame either way: a length byte of 255 after a
// format byte with addresses, plus four header bytes and the checksum.
constexpr int kMaxFrame = 255 + 5;

uint8_t KwpTxBuf[kMaxFrame];
int KwpTxLen = 0;
uint8_t KwpRxBuf[kMaxFrame];
int KwpRxLen = 0;
// The last call ended on a frame whose data now stand in KwpRespData.
bool AnswerFresh = false;
TKwpLineWait* NewestLineWait = nullptr;

constexpr uint8_t kStartCommunication = 0x81;
constexpr uint8_t kNegativeResponse = 0x7F;
constexpr uint8_t kBusyRepeatRequest = 0x21;
constexpr uint8_t kBlockTransferChecksumError = 0x77;
constexpr uint8_t kResponsePending = 0x78;
constexpr int kMaxRepeats = 5;

uint8_t Checksum(const uint8_t* bytes, int count) {
  unsigned sum = 0;
  for (int i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<uint8_t>(sum);
}

// Builds the request frame; false when the format is unknown or cannot carry the
// request (six length bits in formats 1 and 2, and no empty request).
bool BuildFrame(const TKwpRequest& req, uint8_t headerFormat) {
  const int n = req.Len;
  const int format = headerFormat == 0 ? (n < 64 ? 2 : 4) : headerFormat;
  if (format < 1 || format > 4 || n == 0 || (format <= 2 && n > 63)) return false;
  int i = 0;
  switch (format) {
    case 1: KwpTxBuf[i++] = static_cast<uint8_t>(n); break;
    case 2:
      KwpTxBuf[i++] = static_cast<uint8_t>(0x80 + n);
      KwpTxBuf[i++] = KwpTargetAddr;
      KwpTxBuf[i++] = KwpTesterAddr;
      break;
    case 3:
      KwpTxBuf[i++] = 0x00;
      KwpTxBuf[i++] = static_cast<uint8_t>(n);
      break;
    case 4:
      KwpTxBuf[i++] = 0x80;
      KwpTxBuf[i++] = KwpTargetAddr;
      KwpTxBuf[i++] = KwpTesterAddr;
      KwpTxBuf[i++] = static_cast<uint8_t>(n);
      break;
  }
  std::copy_n(req.Bytes.begin(), n, KwpTxBuf + i);
  i += n;
  KwpTxBuf[i] = Checksum(KwpTxBuf, i);
  KwpTxLen = i + 1;
  return true;
}

// Fast initialisation: the line idle for 350 ms, then 25 ms low and 25 ms high.
void WakeUp() {
  BusyDelay(8750);
  SetComBreak(true);
  BusyDelay(625);
  SetComBreak(false);
  BusyDelay(625);
  PurgeComPort();  // what the break left in the input queue
}

bool ReadRxByte() {
  const int32_t b = ReadComByte();
  if (b < 0) return false;
  KwpRxBuf[KwpRxLen++] = static_cast<uint8_t>(b);
  return true;
}

// Receives one response frame into KwpRxBuf and its data into KwpRespData.
TKwpResult ReceiveFrame() {
  AnswerFresh = false;
  KwpRxLen = 0;
  if (!ReadRxByte()) return kwpNoResponse;
  KwpRespLen = 0;
  const uint8_t f = KwpRxBuf[0];
  int dataLen = 0, dataStart = 0;
  if (f == 0x00) {
    if (!ReadRxByte()) return kwpLengthByteTimeout;
    dataLen = KwpRxBuf[1];
    dataStart = 2;
  } else if (f <= 0x3F) {
    dataLen = f;
    dataStart = 1;
  } else if ((f & 0x3F) == 0) {
    for (int i = 0; i < 3; ++i)
      if (!ReadRxByte()) return kwpAddrHeaderTimeout;
    dataLen = KwpRxBuf[3];
    dataStart = 4;
  } else {
    dataLen = f & 0x3F;
    dataStart = 3;
  }
  KwpRespLen = dataLen;
  const int total = dataStart + dataLen + 1;
  while (KwpRxLen < total)
    if (!ReadRxByte()) return kwpDataTimeout;
  if (Checksum(KwpRxBuf, total - 1) != KwpRxBuf[total - 1]) return kwpChecksumError;
  std::copy_n(KwpRxBuf + dataStart, dataLen, KwpRespData.begin());
  AnswerFresh = dataLen > 0;
  return kwpOk;
}

}  // namespace

TKwpLineWait::TKwpLineWait(std::function<void()> waiting) : waiting_(std::move(waiting)), older_(NewestLineWait) {
  NewestLineWait = this;
}

TKwpLineWait::~TKwpLineWait() {
  TKwpLineWait** link = &NewestLineWait;
  while (*link && *link != this) link = &(*link)->older_;
  if (*link) *link = older_;
}

void TKwpLineWait::RunNewest() {
  if (NewestLineWait && NewestLineWait->waiting_) NewestLineWait->waiting_();
}

TKwpAnswer KwpAnswer() {
  if (!AnswerFresh) return {};
  return {std::span<const uint8_t>(KwpRespData).first(static_cast<size_t>(KwpRespLen))};
}

TKwpResult SendKwpRequest(const TKwpRequest& request, uint8_t headerFormat, int32_t preDelayMs) {
  const TKwpRequest req = request;
  const uint8_t sid = req.Bytes[0];
  const bool init = req.Len == 1 && sid == kStartCommunication;
  int repeats = 0;
  bool send = true;
  for (;;) {
    if (send) {
      TKwpLineWait::RunNewest();
      AnswerFresh = false;  // until a frame comes back for this sending
      PurgeComPort();
      if (preDelayMs > 0) Sleep(static_cast<uint32_t>(preDelayMs));
      if (!BuildFrame(req, headerFormat)) return kwpBadHeaderFormat;
      TComTimeouts saved;
      if (init) {
        GetComTimeouts(saved);
        WakeUp();
      }
      for (int i = 0; i < KwpTxLen; ++i) WriteComByte(KwpTxBuf[i]);
      for (int i = 0; i < KwpTxLen; ++i)
        if (ReadComByte() < 0) return kwpNoEcho;
      if (init) {
        // Whatever follows the echo within 1 ms is not the answer yet.
        SetComTimeouts(0, 0, 1);
        ReadComBlock(256, KwpRxBuf);
        SetComTimeouts(saved.ReadInterval, saved.ReadMultiplier, saved.ReadConstant);
      }
    }
    const TKwpResult received = ReceiveFrame();
    if (received != kwpOk) return received;

    // A frame without data says nothing about this request; it must not be judged
    // by what an older response left in KwpRespData.
    if (KwpRespLen == 0) return kwpUnexpectedResponse;
    if (KwpRespData[0] == kNegativeResponse) {
      if (KwpRespLen < 2) return kwpUnexpectedResponse;
      // Normally [7F SID code]; a short [7F code] carries the code in byte 1.
      const uint8_t code = KwpRespLen >= 3 && KwpRespData[1] == sid ? KwpRespData[2] : KwpRespData[1];
      if (repeats >= kMaxRepeats) return kwpTooManyRepeats;
      if (code == kBusyRepeatRequest || code == kBlockTransferChecksumError) {
        ++repeats;
        send = true;
        continue;
      }
      if (code == kResponsePending) {
        ++repeats;
        send = false;  // the answer is still to come: wait again, send nothing
        TKwpLineWait::RunNewest();
        continue;
      }
      return kwpNegativeResponse;
    }
    return KwpRespData[0] == (sid ^ 0x40) ? kwpOk : kwpUnexpectedResponse;
  }
}

}  // namespace qv
