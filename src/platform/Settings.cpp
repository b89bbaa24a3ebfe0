/*
 * Maps registry-style paths onto QSettings, with at most one key open at a time. SplitKey turns a
 * path into organisation, application and group, and both OpenKey and KeyExists go by its result.
 * While a key is open, settings_ holds it and names are relative to its group. With no key open,
 * reads throw, writes do nothing and ValueExists is false.
 */
#include "platform/Settings.h"

#include <QSettings>
#include <QStringList>

namespace qv {

namespace {

struct KeyPath {
  QString organisation, application, group;
  bool valid = false;
};

// "Software\A\B\C\D" gives organisation A, application B and group "C/D". Empty parts are skipped,
// so a doubled or trailing backslash changes nothing; fewer than three parts leave `valid` false.
KeyPath SplitKey(const QString& path) {
  QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  KeyPath k;
  if (parts.size() < 3 || parts[0].compare(QLatin1String("Software"), Qt::CaseInsensitive) != 0) return k;
  k.organisation = parts[1];
  k.application = parts[2];
  k.group = parts.mid(3).join(QLatin1Char('/'));
  k.valid = true;
  return k;
}

}  // namespace

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

bool TRegistry::OpenKey(const QString& path, bool canCreate) {
  // Comes before the checks, so a failed open still closes the key that was open before.
  CloseKey();
  const KeyPath k = SplitKey(path);
  if (!k.valid || (!canCreate && !KeyExists(path))) return false;
  settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, k.organisation, k.application);
  group_ = k.group;
  if (!group_.isEmpty()) settings_->beginGroup(group_);
  return true;
}

void TRegistry::CloseKey() {
  if (settings_) settings_->sync();
  settings_.reset();
  group_.clear();
}

bool TRegistry::KeyExists(const QString& path) const {
  const KeyPath k = SplitKey(path);
  if (!k.valid) return false;
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, k.organisation, k.application);
  if (k.group.isEmpty()) return !s.allKeys().isEmpty();
  s.beginGroup(k.group);
  // allKeys also descends into subgroups, so a key whose values all lie in its subkeys exists too.
  return !s.allKeys().isEmpty();
}

bool TRegistry::ValueExists(const QString& name) const { return settings_ && settings_->contains(name); }

int32_t TRegistry::ReadInteger(const QString& name) const {
  if (!ValueExists(name)) throw ERegistryError("Invalid data type for '" + name.toStdString() + "'");
  bool ok = false;
  const qlonglong v = settings_->value(name).toString().trimmed().toLongLong(&ok);
  // Accepts signed and unsigned 32-bit notation alike: 4294967295 comes back as -1, while
  // 4294967296 throws.
  if (!ok || v < INT32_MIN || v > UINT32_MAX)
    throw ERegistryError("Invalid data type for '" + name.toStdString() + "'");
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

QString TRegistry::ReadString(const QString& name) const {
  if (!ValueExists(name)) throw ERegistryError("Invalid data type for '" + name.toStdString() + "'");
  const QVariant v = settings_->value(name);
  // QSettings takes an unquoted comma in an INI file for a list separator, so a,b arrives as a
  // list and is joined again.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
  return v.toString();
}

void TRegistry::Flush() {
  if (!settings_) return;
  settings_->sync();
  if (settings_->status() != QSettings::NoError)
    throw ERegistryError("Failed to set data in '" + settings_->fileName().toStdString() + "'");
}

void TRegistry::WriteInteger(const QString& name, int32_t value) {
  if (settings_) settings_->setValue(name, value);
}

void TRegistry::WriteString(const QString& name, const QString& value) {
  if (settings_) settings_->setValue(name, value);
}

}  // namespace qv
