#pragma once
// The dialog for the two ends of a graph's vertical range: the upper end above, the
// lower end below, each a whole-number spin edit.

#include <QDialog>

namespace qv {

class TSpinEdit;

class TScaleDialog : public QDialog {
  Q_OBJECT
 public:
  // Both edits hold values between `fullLo` and `fullHi` and step by `step`.
  TScaleDialog(QWidget* parent, double fullLo, double fullHi, double step, double lo, double hi);
  TSpinEdit* Upper = nullptr;
  TSpinEdit* Lower = nullptr;

  // However it closes, both edits show the values that are then taken.
  void done(int result) override;
};

}  // namespace qv
