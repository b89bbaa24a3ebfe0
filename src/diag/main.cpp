// The program's start: the link's start-up work, then the main window and the message
// loop until the main window closes.

#include <QApplication>
#include <QIcon>

#include "diag/MainForm.h"
#include "link/BusyDelay.h"

int main(int argc, char** argv) {
  // The link's start-up work: the port is marked closed and the busy-wait calibrated.
  qv::CalibrateDelay();
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvel.xpm")));
  qv::MForm = new qv::TMForm;
  qv::MForm->show();
  const int rc = QApplication::exec();
  delete qv::MForm;
  qv::MForm = nullptr;
  return rc;
}
