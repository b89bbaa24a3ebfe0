#pragma once
// The modal dialog in which the user edits the ten data sets of a diagnostic window:
// per set its name and, per graph, the parameter shown and whether the graph is shown
// expanded. The edits live in a copy until "Ok" writes all ten sets back.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

#include "core/DiagConst.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace qv {

// What the editor reaches of the diagnostic window whose sets it edits; not owned.
struct TSetEditorWindow {
  QWidget* Window = nullptr;  // the current set is applied again only while it is visible
  std::array<TDiagDataSet, kDataSetCount>* Sets = nullptr;
  const std::array<QAction*, kDataSetCount>* SetMenuItems = nullptr;  // captions follow the names
  const std::array<QString, 256>* ParamNames = nullptr;               // from entry 1 up to the first empty one
  std::function<void()> ApplyCurrentSet;
};

class TfrmSetEditor : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSetEditor(QWidget* parent = nullptr);

  // Called once before the dialog is shown: takes a copy of the window's sets, builds
  // the tabs and rows, and shows set 1.
  void Setup(const TSetEditorWindow& window);

  // Stores the controls into the set of the tab that they show.
  void TabChanging();
  // Shows the set of the selected tab in the controls.
  void TabChange();
  void bOKClick();
  void bCancelClick();

  // ---- Components ----
  QWidget* Tab = nullptr;  // the tab control: its strip on top, the rows on its page
  QTabBar* TabBar = nullptr;
  QLineEdit* eName = nullptr;
  QLabel* eNameLabel = nullptr;  // "Название"
  QFrame* Bevel1 = nullptr;
  QFrame* Panel1 = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* bCancel = nullptr;

  // ---- Fields ----
  // Index j - 1 is the row of graph j.
  std::array<QComboBox*, kGraphCount> Combos{};
  std::array<QLabel*, kGraphCount> Labels{};
  std::array<QCheckBox*, kGraphCount> Checks{};
  std::array<TDiagDataSet, kDataSetCount> SetsCopy{};
  TSetEditorWindow DiagForm;

 private:
  void PlaceAtCentre();
  QFrame* page_ = nullptr;  // the tab control's page below its strip
  int shownTab_ = -1;       // the tab whose set the controls hold
};

// The editor while its modal run lasts, else nullptr.
extern TfrmSetEditor* frmSetEditor;

}  // namespace qv
