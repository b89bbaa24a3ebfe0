#pragma once
// Points the settings store at a fresh temporary folder for one test.

#include <QString>
#include <QTemporaryDir>

namespace qv::test {

class TempSettings {
 public:
  TempSettings();
  ~TempSettings();
  QString Dir() const { return dir_.path(); }
  // The file that holds "Software\Velmor-Software\Quorvel".
  QString QuorvelFile() const;
  // Writes `value` under `group` (e.g. "Ports") of the Quorvel settings.
  void Set(const QString& group, const QString& name, const QString& value);

 private:
  QTemporaryDir dir_;
  QByteArray oldXdg_;
};

}  // namespace qv::test
