/*
 * Keeps fixed-size records in one mapped buffer and converts record numbers to addresses and back.
 * The mark functions reach memory through Record, whose bounds check yields nullptr once Release
 * has set the capacity to 0. Mark bits are found by index, so they must be cleared before the
 * index changes.
 */
#include "graph/Recording.h"

#include <algorithm>
#include <climits>

namespace qv {

bool TRecording::Allocate(size_t bytes, int32_t recordSize) {
  Release();
  recordSize_ = recordSize;
  FirstSampleTick = LastSampleTick = 0;
  Full = false;
  ResetMarks();
  if (recordSize <= 0 || !memory_.Map(bytes)) return false;
  // Division drops a partial record at the end: 100 bytes at 24 each hold 4. The cap keeps record
  // numbers within int32_t.
  capacity_ = static_cast<int32_t>(std::min<size_t>(bytes / static_cast<size_t>(recordSize), INT32_MAX));
  WritePtr = BufferBase();
  return true;
}

void TRecording::Release() {
  memory_.Release();
  capacity_ = 0;
  WritePtr = nullptr;
  RecordCount = 0;
  LastDrawnRecord = nullptr;
}

void TRecording::Clear() {
  ClearMarks();
  WritePtr = BufferBase();
  RecordCount = 0;
  Full = false;
}

void TRecording::Loaded(int32_t count) {
  WritePtr = BufferBase();
  RecordCount = count;
}

uint8_t* TRecording::Record(int64_t k) const {
  // The limit is the capacity, not RecordCount, so records beyond the recording are reachable too.
  if (k < 0 || k >= capacity_) return nullptr;
  return DataStart() + k * recordSize_;
}

int64_t TRecording::RecordNumber(const uint8_t* record) const {
  if (!record || !DataStart() || recordSize_ <= 0) return -1;
  const auto at = reinterpret_cast<uintptr_t>(record), start = reinterpret_cast<uintptr_t>(DataStart());
  if (at < start || at > start + BufferSize()) return -1;
  // Rounds down, so an address inside a record counts: with 24-byte records, offset 50 gives 2.
  return static_cast<int64_t>((at - start) / static_cast<uintptr_t>(recordSize_));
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
  // Clearing first also lets a mark be set again on the same record.
  ClearBit(*this, held, bit);
  held = index;
  if (uint8_t* r = Record(index)) SetMarkFlags(r, MarkFlagsOf(r) | bit);
}

}  // namespace qv
