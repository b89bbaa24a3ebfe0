#pragma once
// What a controller's window shows differently from the shared design of the four
// diagnostic windows, besides its profile: plain data, kept with the controller.

#include <QSize>
#include <QString>
#include <cstdint>

namespace qv {

struct TIdentProfile;

// Menu items that only some windows have.
enum TOwnMenuItem : uint32_t {
  OwnEval = 1,        // "Измерения"
  OwnComplect = 2,    // "Комплектация"
  OwnImmoStatus = 4,  // "Статус иммобилайзера"
  OwnLearn = 8,       // "Память обучения, банк 1" and "банк 2"
  OwnMisfire = 16,    // "Пропуски воспламенения"
  OwnECUInit = 32,    // "Инициализация ЭБУ"
};

// What a window's own unit tells the shared design about it, besides its profile.
struct TDiagWindowDesign {
  QString Caption;
  QSize ClientSize;        // as designed
  int AdcPanelHeight = 0;  // PanelADC while shown
  uint32_t OwnMenuItems = 0;
  // The question of "Сброс ЭБУ", and the pause between closing the port after a reset
  // and its message, in which the controller restarts.
  QString ResetQuestion;
  uint32_t ResetPauseMs = 0;
  // What identification, immobiliser status and configuration read and write.
  const TIdentProfile* Ident = nullptr;
};

TDiagWindowDesign DesignVKT();
TDiagWindowDesign DesignMP7E2();
TDiagWindowDesign DesignMP7E3();
TDiagWindowDesign DesignM797E2();

}  // namespace qv
