// The controller services of the menus: reset, learning memory, immobiliser status and
// equipment configuration, the misfire probe, and identification read and write.

#include <algorithm>

#include "core/DiagConst.h"
#include "core/DiagSession.h"
#include "link/ComPort.h"
#include "link/Kwp.h"

namespace qv {

namespace {

const TKwpRequest kResetAsPowerOn = {0x11, 0x01};
const TKwpRequest kResetClearingLearning = {0x11, 0x90};

// The learning memory: two banks of four 64-byte blocks.
constexpr uint16_t kBank1Base = 0xFD00;
constexpr uint16_t kBank2Base = 0xFE00;
constexpr int kBlockCount = 4;
constexpr uint8_t kBlockSize = 0x40;

const QString kNoMisfire = QStringLiteral("ЭБУ не поддерживает диагностику пропусков воспламенения.");

QString LinkLostText(const char* service) { return ServiceMessage(kLinkLostFormat, service); }

}  // namespace

TOutcome<> TDiagSession::ResetEcu(bool clearLearning) {
  if (!Connected_) return {};
  {
    const TPollPause pause(*this);
    if (!SendWithTries(clearLearning ? kResetClearingLearning : kResetAsPowerOn))
      return {std::nullopt, LinkLostText("ECUReset")};
  }
  // The controller restarts: the old session is gone, and a new one is set up on a
  // port opened afresh.
  Disconnect();
  CloseComPort();
  Pause(design_.ResetPauseMs);
  return {std::monostate{}, {}};
}

TOutcome<TBLMCells> TDiagSession::ReadLearningBank(int bank) {
  if (!Connected_) return {};
  const TPollPause pause(*this);
  const uint16_t base = bank == 1 ? kBank1Base : kBank2Base;
  TBLMBank image{};
  for (int k = 0; k < kBlockCount; ++k) {
    const auto a = static_cast<uint16_t>(base + kBlockSize * k);
    // A block shorter than asked for is a failed read: its missing bytes would show
    // whatever an older response left in the buffer.
    const bool read =
        SendWithTries({0x23, 0x00, static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a & 0xFF), kBlockSize}) &&
        KwpAnswer().Bytes.size() >= 1 + kBlockSize;
    if (!read) return {std::nullopt, LinkLostText("ReadMemoryByAddress")};
    std::copy_n(KwpAnswer().Bytes.begin() + 1, kBlockSize, image.begin() + kBlockSize * k);
  }
  return {DecodeBLMBank(image), {}};
}

bool TDiagSession::ReadStatusRecord(const TKwpRequest& req, int lastByte) {
  const TPollPause pause(*this);
  // A short answer would list bits of whatever an older response left in the buffer.
  return SendWithTries(req) && KwpAnswer().Bytes.size() > static_cast<size_t>(lastByte);
}

TOutcome<QString> TDiagSession::ReadImmoStatus() {
  const TIdentProfile& id = *design_.Ident;
  if (!id.ImmoStatusTexts || !Connected_) return {};
  if (!ReadStatusRecord(kImmoStatusRequest, id.ImmoStatusByte))
    return {std::nullopt, LinkLostText("ReadDataByLocalIdentifier")};
  return {ListStatusBits(KwpAnswer()[id.ImmoStatusByte], *id.ImmoStatusTexts), {}};
}

TOutcome<QString> TDiagSession::ReadComplect() {
  const TIdentProfile& id = *design_.Ident;
  if (!id.ComplectTexts1 || !Connected_) return {};
  if (!ReadStatusRecord(kComplectRequest, kComplectByte2))
    return {std::nullopt, LinkLostText("ReadDataByLocalIdentifier")};
  return {ListStatusBits(KwpAnswer()[kComplectByte1], *id.ComplectTexts1) +
              ListStatusBits(KwpAnswer()[kComplectByte2], *id.ComplectTexts2),
          {}};
}

TOutcome<> TDiagSession::ProbeMisfire() {
  if (!Connected_) return {};
  const TPollPause pause(*this);
  // The probe's answer is not shown: the poll cycle feeds the window in its turns.
  if (!SendWithTries(kReadMisfire)) return {std::nullopt, kNoMisfire};
  return {std::monostate{}, {}};
}

// Identification's exchanges run with polling paused, under the hourglass, after the
// window has taken in its pending messages once.
class TDiagSession::TIdExchange {
 public:
  explicit TIdExchange(TDiagSession& s) : s_(s), pause_(s) {
    s_.window_.ShowBusy(true);
    s_.window_.ProcessPendingMessages();
  }
  ~TIdExchange() { s_.window_.ShowBusy(false); }
  TIdExchange(const TIdExchange&) = delete;
  TIdExchange& operator=(const TIdExchange&) = delete;

 private:
  TDiagSession& s_;
  const TPollPause pause_;
};

TOutcome<std::vector<TIdValue>> TDiagSession::ReadIdValues() {
  if (!Connected_) return {};
  const TIdExchange exchange(*this);
  // A close taken in with the pending messages waits, and a tick may have ended the
  // connection: nothing goes out.
  if (window_.CloseWaiting() || !Connected_) return {};
  std::vector<TIdValue> values;
  for (const TIdField& f : design_.Ident->IdFields) {
    // One service name for every field, whichever request it was.
    if (!SendWithTries(f.IdReadRequest)) return {std::nullopt, LinkLostText("ReadDataByLocalIdentifier")};
    values.push_back(IdValue(f.Form, KwpAnswer().Bytes));
  }
  return {std::move(values), {}};
}

TOutcome<> TDiagSession::WriteIdValues(const std::function<std::optional<std::vector<QByteArray>>()>& collect) {
  const auto fields = design_.Ident->IdFields;
  const bool writable = std::any_of(fields.begin(), fields.end(), [](const TIdField& f) { return f.IdWritable; });
  // Ticks went on under the dialog: a failed poll may have ended the connection, and
  // nothing goes out on a dead link.
  if (!Connected_) return {std::nullopt, writable ? LinkLostText("WriteDataByLocalIdentifier") : QString()};
  const std::optional<std::vector<QByteArray>> bytes = collect();
  if (!bytes) return {};
  const TIdExchange exchange(*this);
  // A window that waits to close says nothing more. A tick under the pending messages
  // may have ended the connection: then nothing is written, and the user hears so.
  if (window_.CloseWaiting()) return {};
  if (!Connected_) return {std::nullopt, LinkLostText("WriteDataByLocalIdentifier")};
  for (size_t i = 0; i < fields.size(); ++i) {
    // Every writable field is written, changed or not.
    if (fields[i].IdWritable && !SendWithTries(IdWriteRequest(fields[i].IdWritePrefix, (*bytes)[i])))
      return {std::nullopt, LinkLostText("WriteDataByLocalIdentifier")};
  }
  return {std::monostate{}, {}};
}

}  // namespace qv
