// The file dialogs of the save and open commands, set up but never shown.
#include <gtest/gtest.h>

#include <QFileDialog>

#include "platform/Dialogs.h"
#include "support/UiTestApp.h"

TEST(FileDialog, SavingReplacesAnExistingFileWithoutAQuestion) {
  qv::test::UiApp();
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
