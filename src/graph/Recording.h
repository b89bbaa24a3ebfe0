#pragma once
// The recording of a diagnostic window, as the window and its seven graphs share it.

#include <cstddef>
#include <cstdint>

#include "graph/RecordingView.h"

namespace qv {

// The window owns one and hands it to every graph; the window sets the buffer and the
// record count, the graphs keep the two selection marks and the record drawn last.
//
// A selection mark lives in two places that move together: its index names the
// record, and the mark's bit is set in that record's MarkFlags.
struct TRecording {
  uint8_t* DataStart = nullptr;  // record 0
  uint8_t* DataEnd = nullptr;    // end of the buffer: no record is read at or beyond it
  int32_t RecordSize = 0;
  int32_t RecordCount = 0;
  int32_t PointsPerScreen = 0;               // 4..200 once a graph exists
  const uint8_t* LastDrawnRecord = nullptr;  // the record at a graph's right edge
  int32_t Mark1Pos = 0, Mark2Pos = 0;        // point number of a mark in view; -1 none
  int32_t Mark1Index = 0, Mark2Index = 0;    // record number of a mark; -1 not set

  // The buffer the records lie in, from its first byte, `size` bytes long.
  void SetBuffer(uint8_t* start, size_t size) {
    DataStart = start;
    DataEnd = start ? start + size : nullptr;
  }
  // Record k, or nullptr when k lies outside the buffer (the whole record must fit).
  uint8_t* Record(int64_t k) const;

  // StartRec = record Mark1Index, EndRec = record Mark2Index, in the order of the
  // marks; both nullptr unless both marks are set.
  void GetMarkedRange(uint8_t*& StartRec, uint8_t*& EndRec) const;
  // Clears both marks' bits in their records, then every mark variable becomes -1.
  void ClearMarks();
  // Moves mark 1 or 2 to record `index`: its bit leaves the record that held it.
  void SetMark(int mark, int32_t index);
  // All four mark variables -1 without touching any record (a new graph).
  void ResetMarks() { Mark1Pos = Mark2Pos = Mark1Index = Mark2Index = -1; }
};

}  // namespace qv
