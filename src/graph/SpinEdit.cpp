#include "graph/SpinEdit.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace qv {

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setAccelerated(true);
  SetValue(0);
  // Enter ends the editing without a change of focus.
  connect(this, &QAbstractSpinBox::editingFinished, this, &TSpinEdit::CorrectText);
}

double TSpinEdit::Clamp(double v) const {
  // Equal limits mean no limits.
  if (max_ != min_) v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return v;
}

void TSpinEdit::SetValue(double v) { lineEdit()->setText(QString::number(std::round(Clamp(v)), 'f', 0)); }

void TSpinEdit::SetText(const QString& text) { lineEdit()->setText(text); }

void TSpinEdit::CorrectText() {
  const QString shown = QString::number(Value(), 'f', 0);
  if (text() != shown) lineEdit()->setText(shown);
}

void TSpinEdit::focusOutEvent(QFocusEvent* e) {
  CorrectText();
  QAbstractSpinBox::focusOutEvent(e);
}

double TSpinEdit::Value() const {
  bool ok = false;
  const qlonglong n = text().trimmed().toLongLong(&ok);
  if (!ok) return std::round(min_);
  return std::round(Clamp(static_cast<double>(n)));
}

void TSpinEdit::stepBy(int steps) {
  const double v = Value();
  double next = std::round(Clamp(v + steps * increment_));
  // A step below half a unit would round back to where it was: move one whole unit.
  if (next == v && steps != 0) next = std::round(Clamp(v + (steps > 0 ? 1 : -1)));
  SetValue(next);
}

QValidator::State TSpinEdit::validate(QString& input, int&) const {
  const QString t = input.trimmed();
  if (t.isEmpty() || t == QLatin1String("-")) return QValidator::Intermediate;
  bool ok = false;
  t.toLongLong(&ok);
  return ok ? QValidator::Acceptable : QValidator::Invalid;
}

}  // namespace qv
