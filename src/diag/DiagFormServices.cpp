// The controller services and child windows of the "Данные" and "Сведения" menus.

#include "diag/DiagForm.h"

namespace qv {

void TDiagForm::miChangeSetClick() {}
void TDiagForm::miErrListClick() {}
void TDiagForm::miIDClick() {}
void TDiagForm::miECUResetClick(QAction*) {}
void TDiagForm::miLearn1Click(QAction*) {}
void TDiagForm::miMisfireClick() {}
void TDiagForm::miComplectClick() {}
void TDiagForm::miImmoStatusClick() {}
void TDiagForm::miEvalClick() {}

}  // namespace qv
