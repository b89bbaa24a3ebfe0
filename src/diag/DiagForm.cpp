#include "diag/DiagForm.h"

#include <QApplication>
#include <QKeyEvent>

#include "diag/MainForm.h"

namespace qv {

TDiagForm::TDiagForm(const TDiagWindowDesign& design, QWidget* parent) : QDialog(parent), design_(design) {
  setWindowTitle(design_.Caption);
  resize(design_.ClientSize);
}

TDiagForm::~TDiagForm() = default;

void TDiagForm::Create() { FormCreate(); }

void TDiagForm::ApplyCurrentSet() {}

void TDiagForm::FormCreate() {
  Tag = 0;
  if (MForm) move(MForm->pos() + QPoint(100, 100));
  ColorScheme = 0;
  GraphLineWidth = 1;
  ReadSettings();
}

void TDiagForm::FormClose() {
  // A maximised or minimised window goes back to its normal bounds before they are stored.
  showNormal();
  QApplication::processEvents();
  WriteSettings();
}

// Every way of closing (the frame's close button, a close() call) ends here.
void TDiagForm::done(int result) {
  if (!closing_) {
    closing_ = true;
    FormClose();
  }
  QDialog::done(result);
}

// The window is not a dialog to the user: Escape and Enter do not close it.
void TDiagForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->ignore();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace qv
