/*
 * Builds a fixed-size dialog with two spin edits that share limits and step, and normalises their
 * texts on closing. OK and Cancel both end in done(), so the correction runs for either.
 */
#include "graph/ScaleDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "graph/SpinEdit.h"

namespace qv {

TScaleDialog::TScaleDialog(QWidget* parent, double fullLo, double fullHi, double step, double lo, double hi)
    : QDialog(parent) {
  // No caption. Qt would give an empty one the application's name, so a blank one.
  setWindowTitle(QStringLiteral(" "));
  auto* text = new QLabel(QStringLiteral("Новый масштаб по оси Y"), this);
  text->move(10, 10);
  auto makeEdit = [&](int top, double value) {
    auto* e = new TSpinEdit(this);
    e->SetMinValue(fullLo);
    e->SetMaxValue(fullHi);
    e->SetIncrement(step);
    // Has to follow the limits: SetValue clamps to those in force at the call, and setting a limit
    // later does not touch the text.
    e->SetValue(value);
    e->setGeometry(10, top, 160, 24);
    return e;
  };
  Upper = makeEdit(35, hi);
  Lower = makeEdit(70, lo);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  buttons->setGeometry(10, 110, 220, 30);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  setFixedSize(240, 150);
}

void TScaleDialog::done(int result) {
  // A text typed but not yet corrected, such as a lone minus, becomes the number that Value()
  // gives.
  Upper->CorrectText();
  Lower->CorrectText();
  QDialog::done(result);
}

}  // namespace qv
