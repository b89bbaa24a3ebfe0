// The data-set editor over a stand-in for the diagnostic window: its sets, set menu
// items, parameter names and the re-applying of its current set.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest/QTest>
#include <memory>
#include <vector>

#include "auxiliary/SetEditor.h"
#include "support/AuxTestSupport.h"

namespace qv::test {
namespace {

// The editor works on pointers to the sets, items and names held here, so a test sees its changes
// directly in these members. It is declared last and therefore destroyed first, while everything
// it points to still exists.
struct SetEditorTest : ::testing::Test {
  SetEditorTest() {
    for (int i = 1; i <= kDataSetCount; ++i) {
      TDiagDataSet& s = sets[static_cast<size_t>(i - 1)];
      s.Name = QStringLiteral("Набор %1").arg(i);
      for (size_t j = 0; j < kGraphCount; ++j) {
        // The choice numbers are 1-based and run from 1 to 3, so each names one of the three
        // parameters below. Set 1, for example, starts 2, 3, 1.
        s.Idx[j] = static_cast<int32_t>((i + j) % 3 + 1);
        s.Opt[j] = 1;
      }
      items[static_cast<size_t>(i - 1)] = new QAction(s.Name, owner.window.get());
    }
    // Entry 0 stays empty, and so does entry 4, which ends the choice lists after three names.
    for (int k = 1; k <= 3; ++k) names[static_cast<size_t>(k)] = QStringLiteral("Параметр-%1").arg(k);
  }

  // Creates the editor over the stand-in and shows it without a modal run.
  TfrmSetEditor& Open() {
    // A second call replaces the editor, so a reference taken from an earlier call must not be
    // used after it.
    editor = std::make_unique<TfrmSetEditor>(owner.window.get());
    // ApplyCurrentSet merely counts its calls; the tests check the count to learn whether the
    // window would have been refreshed.
    editor->Setup({.Window = owner.window.get(),
                   .Sets = &sets,
                   .SetMenuItems = &items,
                   .ParamNames = &names,
                   .ApplyCurrentSet = [this] { ++applied; }});
    // With show() control returns at once, and the test can work the controls itself; the outcome
    // is read from result() afterwards.
    editor->show();
    return *editor;
  }

  TFakeOwner owner;
  std::array<TDiagDataSet, kDataSetCount> sets{};
  std::array<QAction*, kDataSetCount> items{};
  std::array<QString, 256> names;
  int applied = 0;
  std::unique_ptr<TfrmSetEditor> editor;
};

// Compares field by field, so that a failure tells which part of the set differs.
void ExpectSame(const TDiagDataSet& a, const TDiagDataSet& b) {
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.Idx, b.Idx);
  EXPECT_EQ(a.Opt, b.Opt);
}

TEST_F(SetEditorTest, FormAsDesigned) {
  TfrmSetEditor& e = Open();
  EXPECT_EQ(e.windowTitle(), QStringLiteral("Редактор наборов данных"));
  EXPECT_EQ(e.size(), QSize(543, 324));
  // Equal limits mean that the user can't resize the dialog, which the fixed coordinates below
  // rely on.
  EXPECT_EQ(e.minimumSize(), e.maximumSize());
  // The tab area and the button panel stack to the full height: 283 + 41 = 324.
  EXPECT_EQ(e.Tab->geometry(), QRect(0, 0, 543, 283));
  EXPECT_EQ(e.Panel1->geometry(), QRect(0, 283, 543, 41));
  EXPECT_EQ(e.bOK->text(), QStringLiteral("Ok"));
  EXPECT_EQ(e.bOK->geometry(), QRect(340, 4, 91, 33));
  EXPECT_EQ(e.bCancel->text(), QStringLiteral("Отмена"));
  EXPECT_EQ(e.bCancel->geometry(), QRect(444, 4, 91, 33));
  // Cancel is the default button, so Enter pressed in a field discards the edits; the cancel test
  // below depends on this.
  EXPECT_TRUE(e.bCancel->isDefault());
  EXPECT_FALSE(e.bOK->isDefault());
  EXPECT_EQ(e.eName->geometry(), QRect(100, 32, 237, 21));
  EXPECT_EQ(e.eName->maxLength(), 50);
  EXPECT_EQ(e.eNameLabel->text(), QStringLiteral("Название"));
  // QRect::right() is the last column inside the rectangle, hence the + 1. The label ends at 70,
  // 30 pixels before the name field.
  EXPECT_EQ(e.eNameLabel->geometry().right() + 1, 100 - 30);
  EXPECT_EQ(e.Bevel1->geometry().topLeft(), QPoint(4, 62));
  EXPECT_EQ(e.Bevel1->width(), 533);

  ASSERT_EQ(e.TabBar->count(), 10);
  for (int t = 0; t < 10; ++t) EXPECT_EQ(e.TabBar->tabText(t), QStringLiteral("Набор %1").arg(t + 1));
  // All ten tabs fit the dialog's width.
  EXPECT_LE(e.TabBar->sizeHint().width(), e.Tab->width());
  EXPECT_EQ(e.TabBar->currentIndex(), 0);

  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    const auto n = static_cast<size_t>(i - 1);
    // Rows are 25 pixels apart: the first starts at 80 and the seventh at 230, so its box ends at
    // 251, inside the 283 of the tab area.
    const int y = 55 + 25 * i;
    EXPECT_EQ(e.Labels[n]->text(), QStringLiteral("Параметр %1").arg(i));
    EXPECT_EQ(e.Labels[n]->pos(), QPoint(20, y + 3));
    EXPECT_EQ(e.Combos[n]->geometry(), QRect(100, y, 240, 21));
    EXPECT_FALSE(e.Combos[n]->isEditable());
    EXPECT_EQ(e.Checks[n]->text(), QStringLiteral("показывать развернутым"));
    EXPECT_EQ(e.Checks[n]->pos(), QPoint(360, y + 2));
    EXPECT_GE(e.Checks[n]->width(), 150);
    // Positions are relative to the parent, so the coordinates above hold only while the controls
    // are children of Tab.
    EXPECT_EQ(e.Labels[n]->parentWidget(), e.Tab);
    EXPECT_EQ(e.Combos[n]->parentWidget(), e.Tab);
    EXPECT_EQ(e.Checks[n]->parentWidget(), e.Tab);
  }
}

TEST_F(SetEditorTest, TheTabKeyGoesDownTheRowsBeforeTheButtons) {
  TfrmSetEditor& e = Open();
  e.activateWindow();
  // Without an active window there is no focus widget to send keys to, so the test stops here if
  // activation fails.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
  e.eName->setFocus();
  std::vector<QWidget*> expected;
  // The expected path is box then check for each of the seven rows, then the two buttons: 16 stops
  // in all.
  for (size_t j = 0; j < kGraphCount; ++j) expected.insert(expected.end(), {e.Combos[j], e.Checks[j]});
  expected.insert(expected.end(), {e.bOK, e.bCancel});
  for (QWidget* w : expected) {
    // Each key goes to the widget that has the focus now, so every step starts where the one
    // before it ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w);
  }
}

TEST_F(SetEditorTest, ChoiceListsHoldTheNamesUpToTheFirstEmptyOne) {
  struct Case {
    int filled;  // entries 1..filled named
    int gapAt;   // an entry left empty (0: none)
    int expected;
  };
  // With 81 names and a gap at 40, the list ends at 39 although 41 to 81 are named. With 255 names
  // no empty entry follows the last one, so the end of the array must stop the list. With none,
  // the boxes are empty.
  for (const Case c : {Case{3, 0, 3}, Case{52, 0, 52}, Case{81, 40, 39}, Case{255, 0, 255}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.filled);
    // Clears the names of the fixture or of the previous case, which would otherwise lengthen a
    // shorter list.
    names.fill(QString());
    for (int k = 1; k <= c.filled; ++k) names[static_cast<size_t>(k)] = QStringLiteral("p%1").arg(k);
    if (c.gapAt) names[static_cast<size_t>(c.gapAt)].clear();
    // Entry 0 gets a text so that its absence from the boxes can't be put down to its being empty.
    names[0] = QStringLiteral("entry 0 is never offered");
    TfrmSetEditor& e = Open();
    for (QComboBox* box : e.Combos) {
      ASSERT_EQ(box->count(), c.expected);
      if (c.expected > 0) {
        EXPECT_EQ(box->itemText(0), QStringLiteral("p1"));
        EXPECT_EQ(box->itemText(c.expected - 1), QStringLiteral("p%1").arg(c.expected));
      }
    }
  }
}

TEST_F(SetEditorTest, OkStoresEveryTabsEditsRenamesTheItemsAndAppliesTheCurrentSet) {
  // Values beyond 0 and 1 show that a check stands for bit 0 alone: 5 and 7 are checked, 2 is not.
  sets[4].Opt = {5, 2, 1, 0, 1, 1, 7};
  const auto before = sets;
  TfrmSetEditor& e = Open();
  EXPECT_EQ(e.eName->text(), QStringLiteral("Набор 1"));

  e.TabBar->setCurrentIndex(1);
  EXPECT_EQ(e.eName->text(), QStringLiteral("Набор 2"));
  e.eName->setText(QStringLiteral("Холостой ход"));
  e.Combos[2]->setCurrentIndex(0);
  // Leaving tab 2 must keep its new name and third choice, since OK will be pressed from another
  // tab.
  e.TabBar->setCurrentIndex(4);
  // The set's own choices and options are shown on its tab.
  EXPECT_EQ(e.eName->text(), QStringLiteral("Набор 5"));
  for (size_t j = 0; j < kGraphCount; ++j) {
    // A set stores a 1-based parameter number and a box has a 0-based index, so number 3 is shown
    // as index 2.
    EXPECT_EQ(e.Combos[j]->currentIndex(), sets[4].Idx[j] - 1);
    EXPECT_EQ(e.Checks[j]->isChecked(), (sets[4].Opt[j] & 1) != 0);
  }
  e.Checks[0]->setChecked(false);  // 5 becomes 4: only bit 0 changes
  e.Checks[1]->setChecked(true);   // 2 becomes 3
  e.Combos[6]->setCurrentIndex(2);
  // Not yet written back: the edits live in the copy.
  ExpectSame(sets[1], before[1]);

  e.bOK->click();  // on tab 5: its edits count as well
  EXPECT_EQ(e.result(), QDialog::Accepted);
  EXPECT_FALSE(e.isVisible());
  EXPECT_EQ(sets[1].Name, QStringLiteral("Холостой ход"));
  EXPECT_EQ(sets[1].Idx[2], 1);
  // The options that weren't touched come back whole: 7 stays 7 and isn't cut down to the 1 its
  // check shows.
  EXPECT_EQ(sets[4].Opt, (std::array<int32_t, 7>{4, 3, 1, 0, 1, 1, 7}));
  EXPECT_EQ(sets[4].Idx[6], 3);
  // All sets except the second and the fifth, the two that were edited.
  for (size_t i : {0u, 2u, 3u, 5u, 6u, 7u, 8u, 9u}) ExpectSame(sets[i], before[i]);
  EXPECT_EQ(items[1]->text(), QStringLiteral("Холостой ход"));
  for (size_t i = 0; i < kDataSetCount; ++i) EXPECT_EQ(items[i]->text(), sets[i].Name);
  // One call for the whole OK, however many sets were edited.
  EXPECT_EQ(applied, 1);
}

// Guards the round trip from set to controls and back, where a slip between 1-based and 0-based
// numbers would shift every choice. The current set is applied even though nothing changed.
TEST_F(SetEditorTest, OkWithoutChangesWritesTheSameSetsBack) {
  const auto before = sets;
  Open().bOK->click();
  for (size_t i = 0; i < kDataSetCount; ++i) ExpectSame(sets[i], before[i]);
  EXPECT_EQ(applied, 1);
}

// The sets and the menu texts are stored all the same; just the call that applies the current set
// is left out.
TEST_F(SetEditorTest, AHiddenWindowIsNotAppliedAgain) {
  owner.window->hide();
  TfrmSetEditor& e = Open();
  e.eName->setText(QStringLiteral("Новый"));
  e.bOK->click();
  EXPECT_EQ(sets[0].Name, QStringLiteral("Новый"));
  EXPECT_EQ(items[0]->text(), QStringLiteral("Новый"));
  EXPECT_EQ(applied, 0);
}

TEST_F(SetEditorTest, CancelEnterAndEscapeDiscardTheEdits) {
  // Taken once for all four rounds, because none of them may change a set.
  const auto before = sets;
  enum class How { Cancel, EnterInName, EnterOnCheck, Escape };
  for (How how : {How::Cancel, How::EnterInName, How::EnterOnCheck, How::Escape}) {
    SCOPED_TRACE(static_cast<int>(how));
    TfrmSetEditor& e = Open();
    e.eName->setText(QStringLiteral("Другое"));
    // Changing tabs moves the name edit out of the visible controls, so discarding has to cover
    // edits made on other tabs too.
    e.TabBar->setCurrentIndex(3);
    e.Combos[0]->setCurrentIndex(-1);
    e.Checks[0]->setChecked(false);
    switch (how) {
      case How::Cancel: e.bCancel->click(); break;
      // Neither the name field nor the check acts on Enter itself; the dialog passes it to its
      // default button, Cancel.
      case How::EnterInName: QTest::keyClick(e.eName, Qt::Key_Return); break;
      case How::EnterOnCheck: QTest::keyClick(e.Checks[0], Qt::Key_Return); break;
      case How::Escape: QTest::keyClick(e.eName, Qt::Key_Escape); break;
    }
    EXPECT_EQ(e.result(), QDialog::Rejected);
    EXPECT_FALSE(e.isVisible());
    for (size_t i = 0; i < kDataSetCount; ++i) {
      ExpectSame(sets[i], before[i]);
      EXPECT_EQ(items[i]->text(), before[i].Name);
    }
    EXPECT_EQ(applied, 0);
  }
}

// A focused push button in a dialog takes Enter in place of the default one, so OK can be reached
// by keyboard although Cancel is the default.
TEST_F(SetEditorTest, EnterOnTheFocusedOkButtonStores) {
  TfrmSetEditor& e = Open();
  e.eName->setText(QStringLiteral("Другое"));
  e.bOK->setFocus();
  QTest::keyClick(e.bOK, Qt::Key_Return);
  EXPECT_EQ(e.result(), QDialog::Accepted);
  EXPECT_EQ(sets[0].Name, QStringLiteral("Другое"));
}

TEST_F(SetEditorTest, ANumberNamingNoParameterShowsNoChoiceAndStoresZero) {
  sets[0].Idx = {0, 4, -1, 3, 1000, 2, 1};  // three names: 4 and above name none
  TfrmSetEditor& e = Open();
  // Index -1 means no choice. The numbers 0, 4, -1 and 1000 lie outside 1 to 3 and give it; 3, 2
  // and 1 become indexes 2, 1 and 0.
  const int shown[] = {-1, -1, -1, 2, -1, 1, 0};
  for (size_t j = 0; j < kGraphCount; ++j) EXPECT_EQ(e.Combos[j]->currentIndex(), shown[j]) << j;
  e.Combos[1]->setCurrentIndex(2);
  e.bOK->click();
  // Storing writes index + 1, so an empty box gives 0 and the old -1 and 1000 are not kept. The
  // second box was set to index 2 and gives 3.
  EXPECT_EQ(sets[0].Idx, (std::array<int32_t, 7>{0, 3, 0, 3, 0, 2, 1}));
}

TEST_F(SetEditorTest, TheNameTakesNoMoreThanFiftyCharacters) {
  TfrmSetEditor& e = Open();
  e.eName->clear();
  e.eName->setFocus();
  // Typed key by key, as a user would, so the field's own limit drops the last ten.
  QTest::keyClicks(e.eName, QString(60, QLatin1Char('x')));
  EXPECT_EQ(e.eName->text(), QString(50, QLatin1Char('x')));
  // Going to another tab and back sends the name through the editor's copy, which must hold all
  // fifty characters.
  e.TabBar->setCurrentIndex(1);
  e.TabBar->setCurrentIndex(0);
  EXPECT_EQ(e.eName->text(), QString(50, QLatin1Char('x')));
  e.bOK->click();
  EXPECT_EQ(sets[0].Name, QString(50, QLatin1Char('x')));
}

}  // namespace
}  // namespace qv::test
