#include "graph/Recording.h"

namespace qv {

uint8_t* TRecording::Record(int64_t k) const {
  if (!DataStart || RecordSize <= 0 || k < 0) return nullptr;
  const int64_t capacity = (DataEnd - DataStart) / RecordSize;
  return k < capacity ? DataStart + k * RecordSize : nullptr;
}

void TRecording::GetMarkedRange(uint8_t*& StartRec, uint8_t*& EndRec) const {
  StartRec = EndRec = nullptr;
  if (Mark1Index < 0 || Mark2Index < 0) return;
  StartRec = Record(Mark1Index);
  EndRec = Record(Mark2Index);
  if (!StartRec || !EndRec) StartRec = EndRec = nullptr;
}

namespace {
void ClearBit(const TRecording& r, int32_t index, uint32_t bit) {
  if (uint8_t* rec = index >= 0 ? r.Record(index) : nullptr) SetMarkFlags(rec, MarkFlagsOf(rec) & ~bit);
}
}  // namespace

void TRecording::ClearMarks() {
  ClearBit(*this, Mark1Index, kMark1Bit);
  ClearBit(*this, Mark2Index, kMark2Bit);
  ResetMarks();
}

void TRecording::SetMark(int mark, int32_t index) {
  int32_t& held = mark == 1 ? Mark1Index : Mark2Index;
  const uint32_t bit = mark == 1 ? kMark1Bit : kMark2Bit;
  ClearBit(*this, held, bit);
  held = index;
  if (uint8_t* r = Record(index)) SetMarkFlags(r, MarkFlagsOf(r) | bit);
}

}  // namespace qv
