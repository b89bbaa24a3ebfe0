// The decoders of the controller's answers against any answer: identification fields,
// status bits, the trouble-code list with and without the error bitmap, the misfire
// record and a learning-memory bank.

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <span>

#include "core/IdentProfile.h"
#include "core/LearningMemory.h"
#include "core/Misfire.h"
#include "core/PollData.h"

using namespace qv;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

const TIdentProfile& IdentOf(uint8_t pick) {
  switch (pick % 4) {
    case 0: return IdentProfileVKT();
    case 1: return IdentProfileMP7E2();
    case 2: return IdentProfileMP7E3();
    default: return IdentProfileM797E2();
  }
}

void StatusBits(const TBitTexts* texts, uint8_t s) {
  if (texts) ListStatusBits(s, *texts);
}

// A row holds a value exactly when the answer holds its bytes: a word at 2 + 2 k for
// rows 0 to 11, the flags byte 26 for rows 12 to 18, which read "ДА" or "НЕТ".
void CheckMisfire(std::span<const uint8_t> resp) {
  const TMisfireRows rows = DecodeMisfireResponse(resp);
  for (int row = 0; row < 12; ++row) Check(rows[row].isEmpty() == (resp.size() < 4 + 2 * size_t(row)));
  for (int row = 12; row < kMisfireRows; ++row)
    Check(resp.size() > 26 ? rows[row] == YesNoText(true) || rows[row] == YesNoText(false) : rows[row].isEmpty());
}

// The answer's bytes as the start of a bank, the rest zero: 16 lines under the heading,
// each the row-axis value and 16 cells, each field ended by a tab.
void CheckBank(std::span<const uint8_t> resp) {
  TBLMBank bank{};
  std::copy_n(resp.begin(), std::min(resp.size(), bank.size()), bank.begin());
  const TBLMCells cells = DecodeBLMBank(bank);
  for (const QString& cell : cells) Check(!cell.isEmpty());
  const QString text = BLMTableText(cells);
  Check(text.count(QStringLiteral("\r\n")) == 17 && text.endsWith(QStringLiteral("\t\r\n")));
  Check(text.count(u'\t') == 17 * 17);
}

}  // namespace

// The first byte picks the decoder and its options; the rest is the answer, service
// identifier first, as KwpAnswer() gives it (at most 255 bytes).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t pick = data[0];
  const std::span<const uint8_t> resp(data + 1, std::min<size_t>(size - 1, 255));
  switch (pick % 5) {
    case 0:
      for (TIdForm form : {TIdForm::Text, TIdForm::DottedHex, TIdForm::FourHex}) IdValue(form, resp);
      break;
    case 1: {
      const TIdentProfile& id = IdentOf(pick >> 3);
      for (uint8_t s : resp) {
        StatusBits(id.ImmoStatusTexts, s);
        StatusBits(id.ComplectTexts1, s);
        StatusBits(id.ComplectTexts2, s);
      }
      break;
    }
    case 2: {
      const bool withBitmap = pick & 8;
      const uint32_t bitmap = ErrorBitmapOf(resp, (pick >> 4) % 16);
      const TDtcList list = BuildDtcList(resp, withBitmap ? std::optional<uint32_t>(bitmap) : std::nullopt);
      // Ended by the first empty entry, never longer than the answer's triples.
      size_t n = 0;
      while (n < list.size() && list[n].Code != 0) ++n;
      Check(n <= static_cast<size_t>(kMaxDtcTriples) && n <= (resp.size() < 2 ? 0 : (resp.size() - 2) / 3));
      break;
    }
    case 3: CheckMisfire(resp); break;
    default: CheckBank(resp); break;
  }
  return 0;
}
