/*
 * Builds this window type by handing TDiagForm its profiles and design.
 */
#include "diag/DiagM797E2.h"

namespace qv {

TFormDiagM797E2* FormDiagM797E2 = nullptr;

TFormDiagM797E2::TFormDiagM797E2(QWidget* parent)
    : TDiagForm(ProfileM797E2(), LinkProfileM797E2(), DesignM797E2(), parent) {}

}  // namespace qv
