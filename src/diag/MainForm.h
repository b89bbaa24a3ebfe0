#pragma once
// The main window: the choice of the serial port and the four buttons that open
// one diagnostic window each, modally.

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace qv {

class TDiagForm;

// The COM port chosen in the main window (1 or 2); 0 until the main window exists.
extern int32_t ComPortNumber;

class TMForm : public QWidget {
 public:
  explicit TMForm(QWidget* parent = nullptr);

  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  QGroupBox* gb1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;

  void FormCreate();
  void RadioButton1Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

 protected:
  bool event(QEvent* e) override;

 private:
  // Gives the window its designed outer size in the centre of the desktop.
  void PlaceAtCentre();
  bool framedPlaced_ = false;
  QElapsedTimer shownAt_;
};

// The main window, created at the program's start.
extern TMForm* MForm;

// Creates a diagnostic window into `instance` (set before its FormCreate runs), shows it
// modally and destroys it on every way out, an error included.
template <class TForm>
void RunDiagWindow(QWidget* owner, TForm*& instance);

}  // namespace qv
