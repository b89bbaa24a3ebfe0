// The file dialogs of the save and open commands, set up but never shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>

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

TEST(FileDialog, TheTypeListShowsTheDescriptionsAloneAndThePatternsStillApply) {
  App();
  QFileDialog dlg;
  dlg.setOption(QFileDialog::DontUseNativeDialog);  // Qt's own, as on a desktop without a platform theme
  qv::SetUpFileDialog(dlg,
                      QStringLiteral("Файлы Quorvel Data (*.qvd);;Текстовые файлы (данные, разделенные пробелами) "
                                     "(*.txt);;Все файлы (*.*)"),
                      QStringLiteral(".qvd"), true);
  auto* types = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  auto* files = dlg.findChild<QFileSystemModel*>();
  ASSERT_NE(types, nullptr);
  ASSERT_NE(files, nullptr);
  QStringList shown;
  for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
  EXPECT_EQ(shown, QStringList({QStringLiteral("Файлы Quorvel Data"),
                                QStringLiteral("Текстовые файлы (данные, разделенные пробелами)"),
                                QStringLiteral("Все файлы")}));
  EXPECT_EQ(files->nameFilters(), QStringList{QStringLiteral("*.qvd")});
  types->setCurrentIndex(1);  // as the user chooses it
  emit types->activated(1);
  EXPECT_EQ(files->nameFilters(), QStringList{QStringLiteral("*.txt")});
}
