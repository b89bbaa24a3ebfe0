/*
 * Builds the main window from fixed coordinates and runs the diagnostic windows from it. The radio
 * buttons write the global ComPortNumber, which the constructor also sets, so a port is chosen
 * before any button can be clicked. Each start button hands its window type's global pointer to
 * RunDiagWindow, which creates, runs and destroys the window inside one guarded call. The main
 * window is placed in the constructor and once more from event, when its frame is known.
 */
#include "diag/MainForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <memory>

#include "diag/DiagM797E2.h"
#include "diag/DiagMP7E2.h"
#include "diag/DiagMP7E3.h"
#include "diag/DiagVKT.h"
#include "platform/Dialogs.h"
#include "platform/WindowGeometry.h"

namespace qv {

int32_t ComPortNumber = 0;
TMForm* MForm = nullptr;

namespace {

QPushButton* MakeButton(QWidget* parent, int top, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setGeometry(264, top, 285, 25);
  return b;
}

}  // namespace

TMForm::TMForm(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Velmor-Software"));
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(90, 126, 220));
  setPalette(pal);
  setAutoFillBackground(true);

  Button1 = MakeButton(this, 96, QStringLiteral("Начать диагностику VKT"));
  Button2 = MakeButton(this, 148, QStringLiteral("Начать диагностику MP7 EURO2"));
  Button3 = MakeButton(this, 204, QStringLiteral("Начать диагностику MP7 EURO-3"));
  Button4 = MakeButton(this, 256, QStringLiteral("Начать диагностику M7.9.7 EURO2"));
  gb1 = new QGroupBox(QStringLiteral("COM-порт"), this);
  gb1->setGeometry(24, 64, 89, 77);
  RadioButton1 = new QRadioButton(QStringLiteral("COM1"), gb1);
  RadioButton1->setGeometry(12, 20, 69, 17);
  // setChecked does not emit clicked, so FormCreate calls RadioButton1Click itself to store port
  // 1.
  RadioButton1->setChecked(true);
  RadioButton2 = new QRadioButton(QStringLiteral("COM2"), gb1);
  RadioButton2->setGeometry(12, 44, 61, 17);

  connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

  PlaceAtCentre();
  FormCreate();
}

void TMForm::PlaceAtCentre() {
  const QSize outer(620, 440);
  SetOuterSize(this, outer, this);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desk = screen->availableGeometry();
    // In a desktop area of 1920 by 1040 at the origin the centre is (959, 519), so the window goes
    // to (649, 299). Without a primary screen only the size is set.
    move(desk.center() - QPoint(outer.width() / 2, outer.height() / 2));
  }
}

// The frame is known only once the window manager has decorated the shown window (it
// moves the window into its frame): then the outer size becomes the designed one. Only
// right after showing, so that a window the user moves never jumps back.
bool TMForm::event(QEvent* e) {
  if (e->type() == QEvent::Show && !shownAt_.isValid()) shownAt_.start();
  // While the margins are still null the test fails and a later Move tries again, until a second
  // has passed since the first Show.
  if (!framedPlaced_ && (e->type() == QEvent::Show || e->type() == QEvent::Move) && isVisible() && shownAt_.isValid() &&
      shownAt_.elapsed() < 1000 && !FrameMargins(this).isNull()) {
    // Set before placing, because the move in PlaceAtCentre can bring another Move event back into
    // this method, which would place the window again.
    framedPlaced_ = true;
    PlaceAtCentre();
  }
  return QWidget::event(e);
}

void TMForm::FormCreate() { RadioButton1Click(); }

void TMForm::RadioButton1Click() {
  if (RadioButton1->isChecked()) ComPortNumber = 1;
  if (RadioButton2->isChecked()) ComPortNumber = 2;
}

template <class TForm>
void RunDiagWindow(QWidget* owner, TForm*& instance) {
  GuardedHandler(owner, [&] {
    // Declared first so that the variable is cleared only after the window is gone.
    auto clear = qScopeGuard([&] { instance = nullptr; });
    // The window has owner as its Qt parent but is deleted here by the unique_ptr; its destructor
    // takes it off the parent's list of children, so owner does not delete it a second time.
    std::unique_ptr<TForm> form(new TForm(owner));
    instance = form.get();
    form->Create();
    Dialogs().ExecModal(form.get());
  });
}

// The header only declares the template and its body is here, so a new window type used from
// another source file needs its own line in this list to link.
template void RunDiagWindow(QWidget*, TFormDiagVKT*&);
template void RunDiagWindow(QWidget*, TFormDiagMP7E2*&);
template void RunDiagWindow(QWidget*, TFormDiagMP7E3*&);
template void RunDiagWindow(QWidget*, TFormDiagM797E2*&);

void TMForm::Button1Click() { RunDiagWindow(this, FormDiagVKT); }
void TMForm::Button2Click() { RunDiagWindow(this, FormDiagMP7E2); }
void TMForm::Button3Click() { RunDiagWindow(this, FormDiagMP7E3); }
void TMForm::Button4Click() { RunDiagWindow(this, FormDiagM797E2); }

}  // namespace qv
