// The program's start: the link's start-up work, then the main window and the message
// loop until the main window closes.

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "diag/MainForm.h"
#include "link/BusyDelay.h"
#include "platform/Fonts.h"

int main(int argc, char** argv) {
  // The link's start-up work: the port is marked closed and the busy-wait calibrated.
  qv::CalibrateDelay();
  QApplication app(argc, argv);
  // The title of the message boxes (not the executable's name); the settings name their
  // own location, which this does not move.
  QApplication::setApplicationName(QStringLiteral("Quorvel"));
  qv::InstallFontFallbacks();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvel.xpm")));
  // The standard dialogs (files, buttons) speak the user's language, as the system's own do.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale::system(),
                   QStringLiteral("qtbase"),
                   QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  qv::MForm = new qv::TMForm;
  qv::MForm->show();
  const int rc = QApplication::exec();
  delete qv::MForm;
  qv::MForm = nullptr;
  return rc;
}
