/*
 * Tests the window that shows a bank of 256 values as a 16 x 16 table under two axes and saves it
 * as a tab-separated text file. The fixture opens the form on a fake owner, and the tests fill it
 * through ShowBank, then read the grid back or press the save button. File names for the save
 * dialog are queued in `dialogs` beforehand, and the error messages are collected there. The
 * checks cover the layout, the drawn text width, the exact bytes of the file and what a failed
 * save leaves on disk.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>

#include "auxiliary/FormBLM.h"
#include "auxiliary/StringGrid.h"
#include "core/DiagConst.h"
#include "support/AuxTestSupport.h"
#include "support/ScriptedDialogs.h"

namespace qv::test {
namespace {

TBLMCells Filled(const char* text) {
  TBLMCells cells;
  cells.fill(QString::fromLatin1(text));
  return cells;
}

// The marker text keeps a file that cannot be opened apart from an empty one in a failed
// comparison.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The members are initialised in the order they are declared: `form` needs `owner`, and `grid`
// refers into `form`, so they must not be reordered.
struct BLMTest : ::testing::Test {
  TFakeOwner owner;
  ScriptedDialogs dialogs;
  QTemporaryDir dir;
  TFormBLM* form = new TFormBLM(owner.window.get(), owner.Tag);
  TStringGrid& grid = *form->BLMGrid;

  QString Save(const QString& name) {
    const QString path = dir.filePath(name);
    // The name has to be queued before the click, since click() runs the save handler before it
    // returns.
    dialogs.fileNames.push_back(path);
    form->bSave->click();
    return path;
  }
};

// The width of the ink of cell (col, row) of the body as the grid draws it.
int InkWidth(TStringGrid& g, int col, int row) {
  // `col` and `row` count the heading column and row as Cell does, while item() takes the row
  // first and numbers the body from 0: cell (3, 3) is item(2, 2).
  const QRect cell = g.visualItemRect(g.item(row - g.FixedRows(), col - g.FixedCols()));
  const QImage img = g.viewport()->grab(cell).toImage();
  // Starts with an empty span that the first dark pixel replaces. A cell without ink gives a
  // result of 0 or less, never a width.
  int left = img.width(), right = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return right - left + 1;
}

// Measures the same cell twice, first in a table whose values all fit and then beside one wider
// value, to show that the scale belongs to the table and not to the single cell.
TEST_F(BLMTest, EveryValueIsDrawnByTheSameMeasure) {
  form->show();
  form->ShowBank(1, Filled("0.130"));  // fits as it is
  EXPECT_EQ(grid.TextScale(), 1);
  const int alone = InkWidth(grid, 3, 3);
  TBLMCells mixed = Filled("0.130");
  // Index 17 is 1 * 16 + 1, the second value of the second row, which lies at (2, 2) once the
  // headings are counted.
  mixed[17] = QStringLiteral("-0.500");  // the widest value, at (2, 2); (1, 1) is the current cell
  form->ShowBank(1, mixed);
  const double room = grid.ColWidth(1) - 3;
  const double widest = QFontMetricsF(grid.font()).horizontalAdvance(QStringLiteral("-0.500"));
  // The expected scale is the usable width over the widest text, capped at 1: a room of 30 and a
  // text 40 wide would give 0.75.
  EXPECT_NEAR(grid.TextScale(), std::min(1.0, room / widest), 1e-9);
  // A value that fits its cell is narrowed with the table, not left wider than the rest.
  EXPECT_NEAR(InkWidth(grid, 3, 3), alone * grid.TextScale(), 1.0);
  // With a font narrow enough for "-0.500" to fit, the scale stays 1 and both widths are equal, so
  // the strict comparison would fail.
  if (grid.TextScale() < 1) {
    EXPECT_LT(InkWidth(grid, 3, 3), alone);
  }
  EXPECT_LE(InkWidth(grid, 2, 2), room + 1);
}

// No bank is shown here: the axes must come from the constructor, and the body cells stay empty.
TEST_F(BLMTest, FreshWindowShowsTheAxes) {
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Память обучения"));
  EXPECT_EQ(form->pos(), QPoint(15, 30));
  EXPECT_EQ(form->Client()->size(), QSize(592, 416));
  EXPECT_EQ(grid.ColCount(), 17);
  EXPECT_EQ(grid.RowCount(), 17);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.ColWidth(16), 33);
  EXPECT_EQ(grid.RowHeight(), 20);
  EXPECT_EQ(grid.Cell(1, 0), QStringLiteral("600"));
  EXPECT_EQ(grid.Cell(16, 0), QStringLiteral("7500"));
  EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("30"));
  EXPECT_EQ(grid.Cell(0, 16), QStringLiteral("450"));
  EXPECT_EQ(grid.Cell(5, 5), QString());
  EXPECT_EQ(form->Panel1->geometry(), QRect(0, 373, 592, 43));
  EXPECT_EQ(form->bSave->text(), QStringLiteral("Сохранить"));
  EXPECT_EQ(form->bSave->geometry(), QRect(384, 8, 95, 29));
  EXPECT_EQ(form->bClose->text(), QStringLiteral("Закрыть"));
  EXPECT_EQ(form->bClose->geometry(), QRect(488, 8, 95, 29));
  EXPECT_FALSE(form->bSave->isDefault());
  EXPECT_FALSE(form->bClose->isDefault());
  form->show();
  // Showing the window sets its bit in the owner's Tag and closing it clears the bit, so the Tag
  // ends at 0.
  EXPECT_EQ(owner.Tag, TagBLMOpen);
  form->bClose->click();
  EXPECT_EQ(owner.Tag, 0);
}

// Cell n under column axis n mod 16 and row axis n div 16.
TEST_F(BLMTest, CellsLandUnderTheirAxes) {
  TBLMCells cells;
  // A different text in each cell exposes swapped axes or a shift. For example, n = 37 belongs in
  // column 37 % 16 + 1 = 6 and row 37 / 16 + 1 = 3.
  for (int n = 0; n < 256; ++n) cells[n] = QStringLiteral("c%1").arg(n);
  form->ShowBank(1, cells);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Память обучения, банк 1"));
  for (int n = 0; n < 256; ++n) ASSERT_EQ(grid.Cell(n % 16 + 1, n / 16 + 1), QStringLiteral("c%1").arg(n)) << n;
  EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("c0"));      // 600 and 30
  EXPECT_EQ(grid.Cell(16, 1), QStringLiteral("c15"));    // 7500 and 30
  EXPECT_EQ(grid.Cell(1, 2), QStringLiteral("c16"));     // 600 and 58
  EXPECT_EQ(grid.Cell(16, 16), QStringLiteral("c255"));  // 7500 and 450
  EXPECT_EQ(grid.item(15, 15)->text(), QStringLiteral("c255"));
  EXPECT_EQ(grid.horizontalHeaderItem(15)->text(), QStringLiteral("7500"));
  EXPECT_EQ(grid.verticalHeaderItem(15)->text(), QStringLiteral("450"));

  form->show();
  // Moved away from its starting place, so that the check below notices if showing another bank
  // puts the window back there.
  form->move(100, 120);
  form->ShowBank(2, Filled("0.000"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Память обучения, банк 2"));
  EXPECT_EQ(form->pos(), QPoint(100, 120));
  for (int n = 0; n < 256; ++n) ASSERT_EQ(grid.Cell(n % 16 + 1, n / 16 + 1), QStringLiteral("0.000"));
}

TEST_F(BLMTest, SavesTheTableByteForByte) {
  TBLMBank bank;
  // 0x80 is saved as 0.000, so the three bytes that differ stand out. Index 1 is the second value
  // of the first row and index 16 the first of the second row, which tells a transposed table from
  // a right one.
  bank.fill(0x80);
  bank[1] = 0xFF;
  bank[16] = 0x00;
  bank[255] = 0xC8;
  form->ShowBank(1, DecodeBLMBank(bank));
  const QString path = Save(QStringLiteral("blm.txt"));
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
  ASSERT_EQ(dialogs.filters.size(), 1);
  EXPECT_EQ(dialogs.filters[0], QStringLiteral("Текстовый файл с символом-разделителем (*.txt);;Все файлы (*.*)"));

  QByteArray expected =
      "###\t600\t720\t840\t990\t1170\t1380\t1650\t1950\t2310\t2730\t3210\t3840\t4530\t5370\t6360\t7500\t\r\n";
  for (int i = 0; i < 16; ++i) {
    // The row axis runs in steps of 28 from 30 to 30 + 28 * 15 = 450. A tab follows the last value
    // of a line too.
    expected += QByteArray::number(30 + 28 * i) + '\t';
    for (int j = 0; j < 16; ++j) {
      const int n = i * 16 + j;
      expected += n == 1 ? "0.500" : n == 16 ? "-0.500" : n == 255 ? "0.280" : "0.000";
      expected += '\t';
    }
    expected += "\r\n";
  }
  EXPECT_EQ(ReadAll(path), expected);

  // Code page 1251, one byte a character, no byte-order mark.
  TBLMCells cyrillic;
  // This letter is the single byte E4 in code page 1251 but two bytes in UTF-8, so the check below
  // tells the two encodings apart.
  cyrillic.fill(QStringLiteral("д"));
  form->ShowBank(1, cyrillic);
  const QByteArray file = ReadAll(Save(QStringLiteral("cyrillic.txt")));
  EXPECT_TRUE(file.startsWith("###\t600\t"));
  EXPECT_TRUE(file.contains("\r\n30\t\xE4\t\xE4\t"));
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(BLMTest, ReplacesAnExistingFileAndCancelWritesNothing) {
  const QString path = dir.filePath(QStringLiteral("old.txt"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Longer than the new table, which takes 1711 bytes, so a file overwritten without being
    // shortened would still end in x and fail the endsWith check.
    f.write(QByteArray(5000, 'x'));
  }
  form->ShowBank(2, Filled("0.000"));
  form->bSave->click();  // no file name: the dialog was cancelled
  EXPECT_EQ(ReadAll(path), QByteArray(5000, 'x'));
  Save(QStringLiteral("old.txt"));
  const QByteArray file = ReadAll(path);
  EXPECT_TRUE(file.startsWith("###\t600\t"));
  EXPECT_TRUE(file.endsWith("0.000\t\r\n"));
  // The folder must hold this one file afterwards, with no temporary file left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")});
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(BLMTest, AFileThatCannotBeCreatedIsReported) {
  const QString path = dir.filePath(QStringLiteral("no/such/folder/blm.txt"));
  dialogs.fileNames.push_back(path);
  form->bSave->click();
  // The second line of the message is the phrase that SystemErrorText has for ENOENT, with a
  // capital first letter.
  EXPECT_EQ(dialogs.errors,
            QStringList{QStringLiteral("Ошибка при создании файла %1\nНет такого файла или папки").arg(path)});
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(BLMTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  const QString path = dir.filePath(QStringLiteral("kept.txt"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old table");
  }
  form->ShowBank(1, Filled("0.000"));
  // A file size limit lets the new file start but not finish (the disk running full).
  std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG; by default the signal would end
  // the test process.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // The table needs far more than 200 bytes, so the write breaks off partway. The hard limit stays
  // as it was, which is what allows the soft one to be raised again.
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  dialogs.fileNames.push_back(path);
  form->bSave->click();
  // Restored before the checks, because the limit holds for the whole process and its later
  // writes.
  setrlimit(RLIMIT_FSIZE, &old);
  // The system's own words for a file grown past its limit.
  EXPECT_EQ(dialogs.errors,
            QStringList{QStringLiteral("Ошибка при создании файла %1\n").arg(path) +
                        QString::fromLocal8Bit(std::strerror(EFBIG))});
  EXPECT_EQ(ReadAll(path), QByteArray("old table"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.txt")});
}

}  // namespace
}  // namespace qv::test
