/*
 * Copies a profile's constant UTF-8 tables into Qt values for a window: a default data set or the
 * list of parameter names. Sets and parameters both count from 1.
 */
#include "core/Profile.h"

#include <algorithm>

namespace qv {

TDiagDataSet DefaultDataSet(const TControllerProfile& p, int set) {
  TDiagDataSet s;
  if (set < 1 || set > kDataSetCount) return s;
  const TDefaultSet& d = p.DefaultSets[static_cast<size_t>(set - 1)];
  s.Name = QString::fromUtf8(d.Name.data(), static_cast<qsizetype>(d.Name.size()));
  s.Idx = d.Idx;
  s.Opt = d.Opt;
  return s;
}

std::array<QString, 256> ParamNames(const TControllerProfile& p) {
  std::array<QString, 256> names;
  const int n = std::min(p.ParamCount(), kMaxParamCount);
  for (int i = 1; i <= n; ++i) {
    // Param gives no nullptr here, as i stays within 1..ParamCount().
    const std::string_view name = p.Param(i)->Name;
    names[static_cast<size_t>(i)] = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  }
  return names;
}

}  // namespace qv
