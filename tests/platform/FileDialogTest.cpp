// The file dialogs of the save and open commands, set up but never shown.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>

#include "platform/Dialogs.h"
#include "support/UiTestApp.h"

TEST(FileDialog, SavingReplacesAnExistingFileWithoutAQuestion) {
  qv::test::UiApp();
  QFileDialog save;
  qv::SetUpFileDialog(
      save, QStringLiteral("Файлы Quorvel Data (*.qvd);;Все файлы (*.*)"), QStringLiteral(".qvd"), true);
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
  qv::test::UiApp();
  QFileDialog dlg;
  dlg.setOption(QFileDialog::DontUseNativeDialog);  // Qt's own, as on a desktop without a platform theme
  qv::SetUpFileDialog(dlg,
                      QStringLiteral("Файлы Quorvel Data (*.qvd);;Текстовые файлы (данные, разделенные пробелами) "
                                     "(*.txt);;Все файлы (*.*)"),
                      QStringLiteral(".qvd"),
                      true);
  auto* types = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  auto* files = dlg.findChild<QFileSystemModel*>();
  ASSERT_NE(types, nullptr);
  ASSERT_NE(files, nullptr);
  QStringList shown;
  for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
  EXPECT_EQ(shown,
            QStringList({QStringLiteral("Файлы Quorvel Data"),
                         QStringLiteral("Текстовые файлы (данные, разделенные пробелами)"),
                         QStringLiteral("Все файлы")}));
  EXPECT_EQ(files->nameFilters(), QStringList{QStringLiteral("*.qvd")});
  types->setCurrentIndex(1);  // as the user chooses it
  emit types->activated(1);
  EXPECT_EQ(files->nameFilters(), QStringList{QStringLiteral("*.txt")});
}
