/*
 * Passes this window type's profiles and design to the shared TDiagForm.
 */
#include "diag/DiagMP7E2.h"

namespace qv {

TFormDiagMP7E2* FormDiagMP7E2 = nullptr;

TFormDiagMP7E2::TFormDiagMP7E2(QWidget* parent)
    : TDiagForm(ProfileMP7E2(), LinkProfileMP7E2(), DesignMP7E2(), parent) {}

}  // namespace qv
