#include "diag/DiagVKT.h"

#include "diag/IdentProfile.h"

namespace qv {

TFormDiagVKT* FormDiagVKT = nullptr;

namespace {

TDiagWindowDesign DesignVKT() {
  TDiagWindowDesign d;
  d.Caption = QStringLiteral("Диагностика - Январь-5.1 (инженерная версия Velmor-Software)");
  d.ClientSize = QSize(769, 483);
  d.AdcPanelHeight = 28;
  d.OwnMenuItems = OwnEval | OwnComplect | OwnImmoStatus | OwnLearn | OwnMisfire;
  d.ResetQuestion = QStringLiteral("Вы уверены, что хотите произвести сброс ЭБУ?");
  d.Ident = &IdentProfileVKT();
  return d;
}

}  // namespace

TFormDiagVKT::TFormDiagVKT(QWidget* parent) : TDiagForm(ProfileVKT(), LinkProfileVKT(), DesignVKT(), parent) {}

void TFormDiagVKT::FormCreate() {
  CoSupported = true;
  TDiagForm::FormCreate();
}

void TFormDiagVKT::FormShow() {
  TDiagForm::FormShow();
  TimedMsgTime = 2000;
}

}  // namespace qv
