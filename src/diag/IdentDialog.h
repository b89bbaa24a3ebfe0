#pragma once
// The identification dialog: an information message with OK and Cancel whose empty
// message gives it its height, and a labelled edit box per field of the window's
// table, editable where the field can be written back.

#include <QByteArray>
#include <QDialog>
#include <vector>

#include "core/IdentProfile.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class TIdentDialog final : public QDialog {
 public:
  // `values` holds one value per field of `profile`, in its order.
  TIdentDialog(QWidget* parent, const TIdentProfile& profile, std::vector<TIdValue> values);

  // Field i is Labels[i] and Edits[i], in table order.
  std::vector<QLabel*> Labels;
  std::vector<QLineEdit*> Edits;
  QLabel* Icon = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // Whether every writable field can go to the controller as it stands; if one
  // cannot, says why and puts the focus on it.
  bool CheckWritable();
  // The bytes that writing field i sends: those read while its text is unchanged (so
  // that padding after a NUL goes back as it came), else its text in code page 1251.
  // Only for a field that CheckWritable passed.
  QByteArray WriteBytes(size_t i) const;

  // OK closes the dialog only when every writable field can be written.
  void accept() override;

 private:
  const TIdentProfile& profile_;
  const std::vector<TIdValue> values_;
};

}  // namespace qv
