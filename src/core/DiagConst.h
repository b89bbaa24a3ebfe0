#pragma once
// What the four diagnostic windows and the windows they open share: the data set,
// the bits of the window's Tag, the settings names and the time text.

#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "graph/TimeText.h"  // FormatMsTime

namespace qv {

// One data set: which parameter each of the seven graphs shows, and how.
// Idx[j] / Opt[j] belong to graph j + 1. Idx 0 = nothing chosen; valid 1..N.
struct TDiagDataSet {
  QString Name;  // at most 50 characters
  std::array<int32_t, 7> Idx{};
  std::array<int32_t, 7> Opt{};  // bit 0: show the graph expanded
};
constexpr int kDataSetCount = 10;
constexpr int kGraphCount = 7;
constexpr int kDataSetNameMax = 50;

// Bits of a diagnostic window's Tag shared with its child windows.
constexpr int32_t TagErrListOpen = 1;
constexpr int32_t TagClearCodes = 2;
constexpr int32_t TagBLMOpen = 4;
constexpr int32_t TagMSFOpen = 8;

// Settings names.
inline const QString RegKeyBase = QStringLiteral("Software\\Velmor-Software\\Quorvel");
inline const QString RegDiagWindowWidth = QStringLiteral("DiagWindowWidth");
inline const QString RegDiagWindowHeight = QStringLiteral("DiagWindowHeight");
inline const QString RegDiagWindowLeft = QStringLiteral("DiagWindowLeft");
inline const QString RegDiagWindowTop = QStringLiteral("DiagWindowTop");
inline const QString RegDiagColorScheme = QStringLiteral("DiagColorScheme");
inline const QString RegDiagLineWidth = QStringLiteral("DiagLineWidth");
QString RegDiagSetName(int set);            // "DiagSetName%d"
QString RegDiagSetIdx(int set, int graph);  // "DiagSetIdx%d-%d"
QString RegDiagSetOpt(int set, int graph);  // "DiagSetOpt%d-%d"

}  // namespace qv
