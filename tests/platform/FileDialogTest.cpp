// The file dialogs of the save and open commands, set up but never shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>

#include "platform/Dialogs.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char arg0[] = "dialog-test";
  static char* argv[] = {arg0, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace

TEST(FileDialog, SavingReplacesAnExistingFileWithoutAQuestion) {
  App();
  QFileDialog save;
  qv::SetUpFileDialog(save, QStringLiteral("Файлы Quorvel Data (*.qvd);;Все файлы (*.*)"), QStringLiteral(".qvd"), true);
  EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(save.defaultSuffix(), QStringLiteral("qvd"));
  EXPECT_EQ(save.nameFilters().size(), 2);

  QFileDialog open;
  qv::SetUpFileDialog(open, QStringLiteral("Все файлы (*.*)"), QString(), false);
  EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
}
