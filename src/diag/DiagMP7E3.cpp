/*
 * Supplies TDiagForm with the profiles and design of this window type.
 */
#include "diag/DiagMP7E3.h"

namespace qv {

TFormDiagMP7E3* FormDiagMP7E3 = nullptr;

TFormDiagMP7E3::TFormDiagMP7E3(QWidget* parent)
    : TDiagForm(ProfileMP7E3(), LinkProfileMP7E3(), DesignMP7E3(), parent) {}

}  // namespace qv
