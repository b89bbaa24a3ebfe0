#pragma once
// The recording of a diagnostic window, one object for all that touch it: the window
// owns it, maps its buffer when it is created and releases it when it closes; its
// session appends the samples; its graphs draw from it and keep their shared view in
// it; the window's files save from it and load into it.

#include <cstddef>
#include <cstdint>

#include "graph/RecordingView.h"
#include "platform/MappedMemory.h"

namespace qv {

// The size of a diagnostic window's recording buffer: 32 MiB.
constexpr size_t kRecordingBufferSize = 33554432;

// Records lie back to back from the buffer's first byte, record k at DataStart +
// k * RecordSize. Records 0 .. RecordCount - 1 are the recording; the bytes after them
// hold whatever an earlier recording or file left there.
//
// A selection mark lives in two places that move together: its index names the
// record, and the mark's bit is set in that record's MarkFlags.
class TRecording {
 public:
  TRecording() = default;
  // The session and the graphs hold it by reference: it stays where it was made.
  TRecording(const TRecording&) = delete;
  TRecording& operator=(const TRecording&) = delete;

  // ---- The buffer ----
  // Maps `bytes` of zeros for records of `recordSize` bytes and starts a new, empty
  // recording there: no sample yet, no marks. False when the system refuses.
  bool Allocate(size_t bytes, int32_t recordSize);
  // Unmaps the buffer and empties the recording; nothing reads its bytes afterwards.
  void Release();
  uint8_t* BufferBase() const { return memory_.Data(); }
  size_t BufferSize() const { return memory_.Size(); }
  // Record 0: always the buffer's first byte.
  uint8_t* DataStart() const { return memory_.Data(); }
  int32_t RecordSize() const { return recordSize_; }
  // Whole records that fit into the buffer.
  int32_t Capacity() const { return capacity_; }

  // ---- The records ----
  // Empties the recording: the next sample goes to record 0. The marks go with it, so
  // that none points beyond it; the buffer's bytes stay.
  void Clear();
  // `count` records were read into the buffer from its first byte: they are the
  // recording now. The next sample goes to the buffer's first byte (a connection from
  // the menu clears the recording before its first sample).
  void Loaded(int32_t count);
  // Record k, or nullptr when k lies outside the buffer (the whole record must fit).
  uint8_t* Record(int64_t k) const;
  // The number of the record at `record`, or -1 for none or an address outside the buffer.
  int64_t RecordNumber(const uint8_t* record) const;

  uint8_t* WritePtr = nullptr;  // where the next sample goes
  int32_t RecordCount = 0;      // records in the buffer
  // System ticks (ms) of the first sample recorded here (0: none yet) and of the
  // latest. Clearing and loading keep them: TimeMs counts from the first sample.
  uint32_t FirstSampleTick = 0;
  uint32_t LastSampleTick = 0;
  bool Full = false;  // recording stopped because the buffer is full

  // ---- The graphs' shared view ----
  int32_t PointsPerScreen = 0;               // 4..200 once a graph exists
  const uint8_t* LastDrawnRecord = nullptr;  // the record at a graph's right edge
  int32_t Mark1Pos = 0, Mark2Pos = 0;        // point number of a mark in view; -1 none
  int32_t Mark1Index = 0, Mark2Index = 0;    // record number of a mark; -1 not set

  // StartRec = record Mark1Index, EndRec = record Mark2Index, in the order of the
  // marks; both nullptr unless both marks are set.
  void GetMarkedRange(uint8_t*& StartRec, uint8_t*& EndRec) const;
  // Clears both marks' bits in their records, then every mark variable becomes -1.
  void ClearMarks();
  // Moves mark 1 or 2 to record `index`: its bit leaves the record that held it.
  void SetMark(int mark, int32_t index);
  // All four mark variables -1 without touching any record (a new graph).
  void ResetMarks() { Mark1Pos = Mark2Pos = Mark1Index = Mark2Index = -1; }

 private:
  TMappedMemory memory_;
  int32_t recordSize_ = 0;
  int32_t capacity_ = 0;
};

}  // namespace qv
