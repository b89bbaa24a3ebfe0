#pragma once
// The design that the four diagnostic windows share.

#include <QDialog>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

#include "diag/DiagConst.h"

class QAction;
class QKeyEvent;

namespace qv {

// What a window's own unit tells the shared design about it.
struct TDiagWindowDesign {
  QString Caption;
  QSize ClientSize;  // as designed
};

class TDiagForm : public QDialog {
 public:
  ~TDiagForm() override;

  // Sets[i - 1] is data set i (1..10).
  std::array<TDiagDataSet, kDataSetCount> Sets{};
  // The ten set entries of the "Данные" menu; SetMenuItems[i - 1] shows Sets[i - 1].Name.
  std::array<QAction*, kDataSetCount> SetMenuItems{};
  // Entry i (1..N) names parameter descriptor i; entry 0 and those after N are empty.
  std::array<QString, 256> ParamNames;
  // Bits shared with the child windows (TagErrListOpen and the others).
  int32_t Tag = 0;

  // Loads the current data set into the seven graphs.
  virtual void ApplyCurrentSet();

  // Builds the window's run-time parts; the creator calls it once, after it has pointed
  // the window's instance variable at the window.
  void Create();

 protected:
  TDiagForm(const TDiagWindowDesign& design, QWidget* parent);

  virtual void FormCreate();
  virtual void FormClose();

  void done(int result) override;
  void keyPressEvent(QKeyEvent* e) override;

  // Settings, read once at creation and written once at closing.
  void ReadSettings();
  void WriteSettings();

  int32_t ColorScheme = 0;
  int32_t GraphLineWidth = 0;

  const TDiagWindowDesign design_;
  bool closing_ = false;  // FormClose has begun: no command or tick may run any more
};

}  // namespace qv
