// Recording files and the text export.

#include "diag/DiagForm.h"

namespace qv {

void TDiagForm::miSaveDiagDataClick() {}

void TDiagForm::miOpenDiagDataClick() {}

}  // namespace qv
