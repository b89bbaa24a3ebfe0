#pragma once
// The measurement over the marked stretch of a recording: the times of the two marks
// and between them, the air mass the engine took in meanwhile (the mass air flow
// integrated by the trapezoid rule) and the ranges of coolant temperature and
// ignition advance.

#include <QString>
#include <cstdint>
#include <optional>

#include "graph/Recording.h"

namespace qv {

// Where a window's records hold the measured values (offsets from the record start).
struct TMeasurementLayout {
  int32_t CoolantOffset;  // unsigned byte: °C + 40
  int32_t AdvanceOffset;  // signed byte: half degrees of crankshaft rotation
  int32_t AirFlowOffset;  // unsigned 16-bit little-endian: tenths of kg/h
};

struct TMeasurement {
  uint32_t StartMs = 0;  // time of the earlier marked record
  uint32_t EndMs = 0;    // time of the later one
  uint32_t SpanMs = 0;   // between them
  double AirGrams = 0;
  int32_t TempMin = 0, TempMax = 0;        // °C
  int32_t AdvanceMin = 0, AdvanceMax = 0;  // raw, half degrees
};

// Measures from the record under one mark to the record under the other, in either
// order; both marks on one record measure the step to the next one. Temperature and
// advance come from every record of the stretch but the last, the air flow from all.
// Only recorded samples take part: a stretch reaching beyond the newest one ends
// there, and a stretch of that one record alone measures no time and no air. Nothing
// (nullopt) without both marks or without a recorded sample.
std::optional<TMeasurement> MeasureMarkedStretch(const TRecording& recording, const TMeasurementLayout& layout);

// The message that shows a measurement, numbers with the decimal separator `sep`.
QString MeasurementText(const TMeasurement& m, const QString& sep);

}  // namespace qv
