#pragma once
// A registry-like settings store of the user's, kept by QSettings. A key
// "Software\<Organisation>\<Application>[\Sub\Key]" maps to QSettings(organisation,
// application) with each further subkey a group: on Linux the file
// <XDG config>/<Organisation>/<Application>.conf.

#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>

class QSettings;

namespace qv {

// A value that is missing or cannot be read as the asked type.
class ERegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TRegistry {
 public:
  TRegistry();
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // Opens a key of the user's store, e.g. "Software\\Velmor-Software\\Quorvel\\J5VKT".
  // Without `canCreate`, a key that holds no value yet counts as missing.
  bool OpenKey(const QString& path, bool canCreate);
  void CloseKey();

  bool KeyExists(const QString& path) const;
  bool ValueExists(const QString& name) const;
  // Throw ERegistryError when the value is missing or of another type.
  int32_t ReadInteger(const QString& name) const;
  QString ReadString(const QString& name) const;
  void WriteInteger(const QString& name, int32_t value);
  void WriteString(const QString& name, const QString& value);
  // Stores what was written to the open key; throws ERegistryError when it cannot be
  // stored (closing a key stores too, but silently).
  void Flush();

 private:
  std::unique_ptr<QSettings> settings_;
  QString group_;
};

}  // namespace qv
