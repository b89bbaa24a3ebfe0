#include "platform/PortNames.h"

#include <QFile>

#include "platform/Settings.h"

namespace qv {

std::string ComPortDevice(int portNo) {
  const QString name = QStringLiteral("COM%1").arg(portNo);
  TRegistry reg;
  if (reg.OpenKey(QStringLiteral("Software\\Velmor-Software\\Quorvel\\Ports"), false) && reg.ValueExists(name)) {
    try {
      const QString path = reg.ReadString(name).trimmed();
      if (!path.isEmpty()) return QFile::encodeName(path).toStdString();
    } catch (const ERegistryError&) {
      // A value that cannot be read as text counts as not set.
    }
  }
  return "/dev/ttyS" + std::to_string(portNo - 1);
}

}  // namespace qv
