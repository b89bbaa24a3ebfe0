/*
 * Builds the settings names of the data sets, such as "DiagSetIdx3-5" for set 3, graph 5.
 */
#include "core/DiagConst.h"

namespace qv {

QString RegDiagSetName(int set) { return QStringLiteral("DiagSetName%1").arg(set); }
QString RegDiagSetIdx(int set, int graph) { return QStringLiteral("DiagSetIdx%1-%2").arg(set).arg(graph); }
QString RegDiagSetOpt(int set, int graph) { return QStringLiteral("DiagSetOpt%1-%2").arg(set).arg(graph); }

}  // namespace qv
