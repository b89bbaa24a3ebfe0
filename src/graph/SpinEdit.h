#pragma once
// A whole-number spin edit over doubles: ranges up to 4294967295 and beyond, and an
// increment that may be fractional. It shows and gives back whole numbers, holds its
// value between its minimum and maximum, and reads a text that is not a whole number
// as the minimum (rounded).

#include <QAbstractSpinBox>

namespace qv {

class TSpinEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  void SetMinValue(double v) { min_ = v; }
  void SetMaxValue(double v) { max_ = v; }
  void SetIncrement(double v) { increment_ = v; }
  double MaxValue() const { return max_; }
  double Increment() const { return increment_; }
  void SetValue(double v);
  double Value() const;               // read from the text
  void SetText(const QString& text);  // as if typed
  // Shows the value that Value() gives, so that the text on screen is the value taken:
  // when the field loses focus or its editing ends, and before the value is read.
  void CorrectText();

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  void focusOutEvent(QFocusEvent* e) override;

 private:
  double Clamp(double v) const;
  double min_ = 0, max_ = 0, increment_ = 1;
};

}  // namespace qv
