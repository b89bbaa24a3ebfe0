// The program's start: the link's start-up work, then the main window and the message
// loop until the main window closes.

#include <QApplication>
#include <QIcon>

#include "diag/MainForm.h"

int main(int argc, char** argv) {
  // LINK START-UP: the busy-wait calibration (CalibrateDelay, which also marks the port
  // closed) is called here, before the application object exists, once the link lands.
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvel.xpm")));
  qv::MForm = new qv::TMForm;
  qv::MForm->show();
  const int rc = QApplication::exec();
  delete qv::MForm;
  qv::MForm = nullptr;
  return rc;
}
