/*
 * Redirects QSettings to a temporary folder through both the environment variable and
 * QSettings::setPath, and writes test values there. The destructor puts the variable back.
 */
#include "support/TempSettings.h"

#include <QSettings>
#include <cstdlib>

namespace qv::test {

TempSettings::TempSettings() : oldXdg_(qgetenv("XDG_CONFIG_HOME")) {
  qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
  // QSettings reads the folder once per process; point it here explicitly too.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
}

TempSettings::~TempSettings() {
  // qgetenv gives an empty array for an unset variable too, so either case ends as unset.
  if (oldXdg_.isEmpty())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", oldXdg_);
}

QString TempSettings::QuorvelFile() const { return dir_.path() + QStringLiteral("/Velmor-Software/Quorvel.conf"); }

void TempSettings::Set(const QString& group, const QString& name, const QString& value) {
  QSettings s(
      QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmor-Software"), QStringLiteral("Quorvel"));
  s.beginGroup(group);
  s.setValue(name, value);
  // Writes the value to the file now, so that code opening the settings next finds it.
  s.sync();
}

}  // namespace qv::test
