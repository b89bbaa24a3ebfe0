#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget w;
  w.setWindowTitle(QStringLiteral("Velmor-Software"));
  w.resize(620, 440);
  w.show();
  return app.exec();
}
