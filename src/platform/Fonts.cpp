#include "platform/Fonts.h"

#include <QFont>

namespace qv {

void InstallFontFallbacks() {
  // The system's usual fallback for "MS Sans Serif" is much wider; fonts with Arial's
  // widths come close to it (Debian: fonts-liberation2).
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

}  // namespace qv
