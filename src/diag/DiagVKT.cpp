#include "diag/DiagVKT.h"

namespace qv {

TFormDiagVKT* FormDiagVKT = nullptr;

namespace {

TDiagWindowDesign Design() {
  TDiagWindowDesign d;
  d.Caption = QStringLiteral("Диагностика - Январь-5.1 (инженерная версия Velmor-Software)");
  d.ClientSize = QSize(769, 483);
  return d;
}

}  // namespace

TFormDiagVKT::TFormDiagVKT(QWidget* parent) : TDiagForm(Design(), parent) {}

}  // namespace qv
