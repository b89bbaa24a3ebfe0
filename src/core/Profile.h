#pragma once
// A controller window's profile: everything that makes one of the four diagnostic
// windows that controller's window and is plain data — its parameters, default data
// sets, export columns, main record request and the layout of that record.

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/DiagConst.h"
#include "graph/RecordingView.h"
#include "link/KwpRequest.h"

namespace qv {

struct TMeasurementLayout;

// The main record's response lands in a sample from its third byte on: response byte k
// sits at record offset k + 6.
constexpr int kMainResponseDataStart = 2;

// One default data set: its name and, per graph, the descriptor number and option word.
struct TDefaultSet {
  std::string_view Name;  // UTF-8
  std::array<int32_t, kGraphCount> Idx;
  std::array<int32_t, kGraphCount> Opt;
};

constexpr int kMaxParamCount = 255;  // ParamNames holds entries 1..255

struct TControllerProfile {
  // Descriptor k (1..N) is ParamDescriptors[k - 1]; reach them through Param().
  std::span<const TParamDescriptor> ParamDescriptors;
  std::span<const TDefaultSet, kDataSetCount> DefaultSets;
  std::span<const TExportColumn> ExportColumns;

  int32_t RecordSize;             // bytes per sample record, header included
  TKwpRequest MainRecordRequest;  // the poll step's read of the main record
  uint8_t FileTypeByte;           // last byte of a recording file's signature
  const QString* DataSetsRegKey;  // key of the ten data sets in the settings store
  int32_t TimerIntervalMs;        // poll timer

  // Record layout. Offsets count from the start of the sample record.
  int32_t ErrorCountOffset;                  // byte with the number of present errors
  int32_t ErrorBitmapOffset;                 // first of four bytes of the error bitmap, high byte first; -1: none
  std::span<const int32_t> BitFieldOffsets;  // bytes whose bits are shown by flag descriptors
  // The bytes that the measurement over a marked stretch reads; none in windows without it.
  const TMeasurementLayout* Measurement = nullptr;

  constexpr int ParamCount() const { return static_cast<int>(ParamDescriptors.size()); }
  // Descriptor `idx`, or nullptr for anything outside 1..N (0 = nothing chosen, or a
  // number from edited settings): the graph then shows nothing.
  constexpr const TParamDescriptor* Param(int32_t idx) const {
    if (idx < 1 || idx > ParamCount()) return nullptr;
    return &ParamDescriptors[static_cast<size_t>(idx - 1)];
  }
  // The response bytes of the error count and the bitmap, as the poll step reads them.
  constexpr int ErrorCountResponseByte() const { return ErrorCountOffset - kRecordDataOffset + kMainResponseDataStart; }
  constexpr bool HasErrorBitmap() const { return ErrorBitmapOffset >= 0; }
  constexpr int ErrorBitmapResponseByte() const {
    return ErrorBitmapOffset - kRecordDataOffset + kMainResponseDataStart;
  }
};

const TControllerProfile& ProfileVKT();
const TControllerProfile& ProfileMP7E2();
const TControllerProfile& ProfileMP7E3();
const TControllerProfile& ProfileM797E2();

// The settings key under which each window keeps its data sets.
extern const QString RegKeyVKT;
extern const QString RegKeyMP7E2;
extern const QString RegKeyMP7E3;
extern const QString RegKeyM797E2;

// Default set `set` (1..10) as a data set; an out-of-range number gives an empty set.
TDiagDataSet DefaultDataSet(const TControllerProfile& p, int set);

// The window's parameter name list: entry i (1..N) is descriptor i's name, entry 0 and
// entries N+1..255 are empty, so a list read from entry 1 ends after N.
std::array<QString, 256> ParamNames(const TControllerProfile& p);

}  // namespace qv
