// The decoders of the controller's answers against any answer: identification fields,
// status bits, the trouble-code list with and without the error bitmap, the misfire
// record and a learning-memory bank.

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <span>

#include "auxiliary/FormBLM.h"
#include "auxiliary/FormMSF.h"
#include "core/IdentProfile.h"
#include "core/PollData.h"

using namespace qv;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

struct TWindows {
  QWidget owner;
  int32_t tag = 0;
  TFormMSF* msf = new TFormMSF(&owner, tag);
  TFormBLM* blm = new TFormBLM(&owner, tag);
};
TWindows* windows = nullptr;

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(*argc, *argv);
  windows = new TWindows;  // lives until the process ends
  return 0;
}

// The first byte picks the decoder and its options; the rest is the answer, service
// identifier first, as KwpRespData holds it (at most 255 bytes).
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
    case 3: windows->msf->ShowData(DecodeMisfireResponse(resp)); break;
    default: {
      TBLMBank bank{};
      std::copy(resp.begin(), resp.end(), bank.begin());
      windows->blm->ShowBank(1 + (pick >> 3) % 2, DecodeBLMBank(bank));
      break;
    }
  }
  return 0;
}
