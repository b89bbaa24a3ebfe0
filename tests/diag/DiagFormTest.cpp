// Creation, menus, shortcuts, layout and closing of the four diagnostic windows.

#include <QFrame>
#include <QLabel>
#include <QStatusTipEvent>
#include <QTimer>

#include "graph/FrmGraph.h"
#include "platform/StatusBar.h"
#include "support/DiagWindowFixture.h"

namespace qv::test {
namespace {

// Checks the four diagnostic windows without a controller: their state after creation, menus,
// shortcuts, graph layout, hints and closing. The figures that differ between the windows stand in
// one table, which the tests of the initial state and of the parameter names walk through. Layout
// tests set the client height, choose the expanded graphs through set 1 with ExpandGraphs, and
// then read the heights that ApplyCurrentSet gave them. Menu tests filter tables of items by
// controller and compare them with the real actions in order. As there is no link, tests that need
// the items of miParams enable that menu themselves.
struct TWindowFacts {
  TEcuType Kind;
  QString Caption;
  int ClientWidth;
  int RecordSize;
  int Capacity;
  int TimerMs;
  int AdcHeight;
  int ParamCount;
};

// Capacity follows from the record size: each value is the whole number of records that fits into
// 33554432 bytes, for example 33554432 / 60 = 559240. A change of RecordSize therefore changes
// Capacity as well.
const TWindowFacts kFacts[] = {
    {TEcuType::VKT, "Диагностика - Январь-5.1 (инженерная версия Velmor-Software)", 769, 60, 559240, 100, 28, 52},
    {TEcuType::MP7E2, "Диагностика - Bosch MP7.0 EURO-2", 769, 44, 762600, 100, 28, 25},
    {TEcuType::MP7E3, "Диагностика - Bosch MP7.0 EURO-3", 769, 100, 335544, 200, 48, 81},
    {TEcuType::M797E2, "Диагностика - Bosch M7.9.7 EURO-2", 808, 76, 441505, 100, 28, 52},
};

TEST_F(DiagWindowTest, StateAfterCreationAndShowing) {
  for (const TWindowFacts& f : kFacts) {
    SCOPED_TRACE(NameOf(f.Kind));
    TDiagForm* w = Open(f.Kind);
    EXPECT_EQ(w->windowTitle(), f.Caption);
    EXPECT_EQ(w->ClientArea->size(), QSize(f.ClientWidth, 483));
    // Qt's minimumSize leaves the window frame out, so the frame's share, frameGeometry less size,
    // is added before comparing.
    EXPECT_EQ(w->minimumSize() + (w->frameGeometry().size() - w->size()), QSize(620, 450));  // outer size
    EXPECT_EQ(w->ComTimer->interval(), f.TimerMs);
    EXPECT_TRUE(timerActiveAfterCreate);
    EXPECT_EQ(w->Recording().Capacity(), f.Capacity);
    EXPECT_EQ(w->Recording().RecordSize(), f.RecordSize);
    EXPECT_EQ(w->Recording().RecordCount, 0);
    EXPECT_EQ(w->Recording().DataStart(), w->Recording().BufferBase());
    EXPECT_EQ(w->Recording().WritePtr, w->Recording().BufferBase());
    EXPECT_EQ(w->Recording().PointsPerScreen, 40);
    EXPECT_EQ(w->Recording().Mark1Index, -1);
    EXPECT_EQ(w->Recording().Mark2Index, -1);
    EXPECT_EQ(w->StopMode, 1);
    EXPECT_TRUE(w->Session().PollingOn());
    EXPECT_FALSE(w->Session().Connected());
    EXPECT_FALSE(w->Paused);
    EXPECT_EQ(w->Tag, 0);
    EXPECT_EQ(w->CurrentSet, 1);
    EXPECT_EQ(w->SaveDialogDefaultExt, QString(".qvd"));

    EXPECT_EQ(w->LinkLabel->text(), QString("OFF-LINE"));
    // QPixmap has no comparison operator, so both sides are compared as images.
    EXPECT_EQ(w->LinkImage->pixmap().toImage(), w->il16[1].toImage());
    EXPECT_EQ(w->LinkImage->geometry(), QRect(4, 4, 16, 16));
    EXPECT_EQ(w->LinkLabel->pos(), QPoint(24, 5));
    EXPECT_EQ(w->ErrImage->geometry(), QRect(310, 4, 16, 16));
    EXPECT_EQ(w->ErrLabel->pos(), QPoint(330, 5));
    EXPECT_EQ(w->ErrLabel->text(), QString());
    EXPECT_EQ(w->StatusBar->PanelText(1), QString("Набор 1"));
    EXPECT_EQ(w->StatusBar->height(), 21);
    // QRect::bottom() is y + height - 1, so this holds when the bar touches the lower edge of the
    // client area.
    EXPECT_EQ(w->StatusBar->geometry().bottom(), w->ClientArea->height() - 1);
    const int widths[] = {120, 180, 100};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w->StatusBar->PanelWidth(i), widths[i]);

    EXPECT_FALSE(w->panelCtrl->isEnabled());
    EXPECT_EQ(w->panelCtrl->height(), 26);
    EXPECT_FALSE(w->PanelADC->isVisible());
    // Hiding alone is not enough: the panel's height is taken from the graphs, so it has to be 0
    // while the panel is closed.
    EXPECT_EQ(w->PanelADC->height(), 0);

    EXPECT_EQ(w->miConnect->text(), QString("Уст.связь"));
    EXPECT_EQ(w->miPause->text(), QString("Пауза"));
    EXPECT_EQ(w->miStop->text(), QString("Стоп"));
    EXPECT_TRUE(w->miPause->isEnabled());
    EXPECT_TRUE(w->miStop->isEnabled());
    for (QAction* a : {w->miLeft, w->miRight, w->miFrameLeft, w->miFrameRight}) EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(w->miParams->isEnabled());
    // The items are disabled one by one along with their menu, since an enabled action would still
    // answer to its shortcut.
    for (QAction* a : w->smenuParams->actions()) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(w->miOpenDiagData->isEnabled());
    EXPECT_FALSE(w->miCancelSelect->isEnabled());

    // Parameters are numbered from 1. Entry 0 and the entry after the last one stay empty, so the
    // array needs at least ParamCount + 2 elements.
    EXPECT_TRUE(w->ParamNames[0].isEmpty());
    EXPECT_FALSE(w->ParamNames[static_cast<size_t>(f.ParamCount)].isEmpty());
    EXPECT_TRUE(w->ParamNames[static_cast<size_t>(f.ParamCount) + 1].isEmpty());
    // The length is passed along, so the name in the profile need not end in a zero byte.
    EXPECT_EQ(w->ParamNames[1],
              QString::fromUtf8(w->Profile().Param(1)->Name.data(),
                                static_cast<qsizetype>(w->Profile().Param(1)->Name.size())));
    for (int n = 1; n <= 7; ++n) {
      // Graphs are numbered from 1 in names and hints but stored from 0, so Graph1 is Graphs[0].
      TfrmGraph* g = w->Graphs[static_cast<size_t>(n - 1)];
      EXPECT_EQ(g->objectName(), QString("Graph%1").arg(n));
      EXPECT_EQ(g->Panel1->statusTip(), QString("Показать график %1").arg(n));
      EXPECT_EQ(g->window(), w);
    }
  }
}

// Items in menu order: caption, shortcut, and the windows that have the item.
struct TItem {
  QString Caption;
  QKeySequence Key;
  bool VKT, MP7E2, MP7E3, M797E2;
};

// There is no default case, so a compiler can warn when a new controller kind is not handled. The
// return after the switch covers values outside the enumeration.
bool Has(const TItem& i, TEcuType k) {
  switch (k) {
    case TEcuType::VKT: return i.VKT;
    case TEcuType::MP7E2: return i.MP7E2;
    case TEcuType::MP7E3: return i.MP7E3;
    case TEcuType::M797E2: return i.M797E2;
  }
  return false;
}

// An item without a shortcut ends in a space here. The expected lists are built the same way, so
// the two match only while both keep it.
QStringList Captions(const QList<QAction*>& actions) {
  QStringList s;
  for (QAction* a : actions) s << (a->isSeparator() ? QString("-") : a->text() + " " + a->shortcut().toString());
  return s;
}

TEST_F(DiagWindowTest, MenusHoldTheirItemsCaptionsAndShortcuts) {
  const QKeySequence none;
  const auto ks = [](QKeyCombination k) { return QKeySequence(k); };
  // The four flags follow the member order VKT, MP7E2, MP7E3, M797E2. The closing separator
  // belongs to the table; the ten set items are appended per window below.
  const TItem sets[] = {
      {"Сохранить данные в файл", ks(Qt::CTRL | Qt::Key_S), 1, 1, 1, 1},
      {"Открыть файл с данными", ks(Qt::CTRL | Qt::Key_O), 1, 1, 1, 1},
      {"Очистить накопленные данные", ks(Qt::CTRL | Qt::Key_R), 1, 1, 1, 1},
      {"Измерения", ks(Qt::CTRL | Qt::Key_I), 1, 0, 0, 0},
      {"Отменить выделение данных", ks(Qt::CTRL | Qt::Key_U), 1, 1, 1, 1},
      {"-", none, 1, 1, 1, 1},
      {"Изменить наборы данных", ks(Qt::CTRL | Qt::Key_D), 1, 1, 1, 1},
      {"-", none, 1, 1, 1, 1},
  };
  // Ctrl+Shift+C appears twice, but its two items never share a window: one is VKT only, the other
  // is in the three Bosch windows. Two enabled actions with one shortcut would make it ambiguous,
  // and Qt would trigger neither.
  const TItem params[] = {
      {"Ошибки", ks(Qt::CTRL | Qt::SHIFT | Qt::Key_E), 1, 1, 1, 1},
      {"Идентификаторы", ks(Qt::CTRL | Qt::SHIFT | Qt::Key_N), 1, 1, 1, 1},
      {"Комплектация", ks(Qt::CTRL | Qt::SHIFT | Qt::Key_C), 1, 0, 0, 0},
      {"Сброс ЭБУ", ks(Qt::CTRL | Qt::SHIFT | Qt::Key_R), 1, 1, 1, 1},
      {"Инициализация ЭБУ", ks(Qt::CTRL | Qt::SHIFT | Qt::Key_C), 0, 1, 1, 1},
      {"Статус иммобилайзера", ks(Qt::CTRL | Qt::SHIFT | Qt::Key_I), 1, 0, 0, 1},
      {"Каналы АЦП", ks(Qt::CTRL | Qt::SHIFT | Qt::Key_A), 1, 1, 1, 1},
      {"Память обучения, банк 1", ks(Qt::CTRL | Qt::SHIFT | Qt::Key_F1), 1, 0, 0, 0},
      {"Память обучения, банк 2", ks(Qt::CTRL | Qt::SHIFT | Qt::Key_F2), 1, 0, 0, 0},
      {"Пропуски воспламенения", ks(Qt::CTRL | Qt::SHIFT | Qt::Key_M), 1, 0, 0, 0},
  };
  const TItem top[] = {
      {"Данные", none, 1, 1, 1, 1},
      {"Сведения", none, 1, 1, 1, 1},
      {"Уст.связь", none, 1, 1, 1, 1},
      {"Стоп", ks(QKeyCombination(Qt::Key_Pause)), 1, 1, 1, 1},
      {"Пауза", ks(Qt::SHIFT | Qt::Key_Pause), 1, 1, 1, 1},
      {"Шире", ks(Qt::KeypadModifier | Qt::Key_Plus), 1, 1, 1, 1},
      {"Уже", ks(Qt::KeypadModifier | Qt::Key_Minus), 1, 1, 1, 1},
      {"Влево", ks(Qt::CTRL | Qt::Key_Left), 1, 1, 1, 1},
      {"Вправо", ks(Qt::CTRL | Qt::Key_Right), 1, 1, 1, 1},
      {"Кадр влево", ks(Qt::CTRL | Qt::Key_PageUp), 1, 1, 1, 1},
      {"Кадр вправо", ks(Qt::CTRL | Qt::Key_PageDown), 1, 1, 1, 1},
  };
  // Keeps the table's order and drops the items the window lacks, so a misplaced item fails the
  // comparison as a missing one does.
  const auto expected = [](const auto& table, TEcuType k) {
    QStringList s;
    for (const TItem& i : table)
      if (Has(i, k)) s << (i.Caption == "-" ? QString("-") : i.Caption + " " + i.Key.toString());
    return s;
  };
  for (TEcuType k : kAllControllers) {
    SCOPED_TRACE(NameOf(k));
    TDiagForm* w = Create(k);
    QStringList setItems = expected(sets, k);
    // The remainder gives set 10 the key 0, while sets 1 to 9 have their own digit.
    for (int i = 1; i <= 10; ++i) setItems << QString("Набор %1 %2").arg(i).arg(i % 10);
    EXPECT_EQ(Captions(w->smenuSets->actions()), setItems);
    EXPECT_EQ(Captions(w->smenuParams->actions()), expected(params, k));
    EXPECT_EQ(Captions(w->MenuDiag->actions()), expected(top, k));
    EXPECT_EQ(w->miConnect->statusTip(), QString("Установить или разорвать связь с ЭБУ"));
    EXPECT_EQ(w->miStop->statusTip(), QString("Прервать получение данных от ЭБУ"));
    EXPECT_EQ(w->miPause->statusTip(), QString("Приостановить отображение данных"));
    // The pointer is null in the Bosch windows, so code shared by the windows has to check it
    // before use.
    EXPECT_EQ(w->miEval != nullptr, k == TEcuType::VKT);
  }
}

TEST_F(DiagWindowTest, DigitKeysChooseSetsAndShowTheirNames) {
  TDiagForm* w = Open(TEcuType::MP7E3);
  // The set's name and the menu text are stored separately, so the test changes both. The status
  // panel must show the one from Sets.
  w->Sets[9].Name = "Десятый";
  w->SetMenuItems[9]->setText("Десятый");
  // Key 0 stands for set 10, stored in Sets[9]. Going back to 1 shows that the renamed set does
  // not linger in the panel.
  const Qt::Key keys[] = {Qt::Key_3, Qt::Key_9, Qt::Key_0, Qt::Key_1};
  const int sets[] = {3, 9, 10, 1};
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(w, keys[i]);
    EXPECT_EQ(w->CurrentSet, sets[i]);
    EXPECT_EQ(w->StatusBar->PanelText(1), w->Sets[static_cast<size_t>(sets[i] - 1)].Name);
  }
  EXPECT_EQ(w->StatusBar->PanelText(1), QString("Набор 1"));
}

// Expands the graphs whose bit is set in `mask` (bit j - 1 for graph j) through set 1.
void ExpandGraphs(TDiagForm* w, unsigned mask) {
  for (int j = 0; j < 7; ++j) w->Sets[0].Opt[static_cast<size_t>(j)] = (mask >> j) & 1;
  // CurrentSet counts from 1 and Sets from 0, so 1 selects the Sets[0] filled above. With another
  // value ApplyCurrentSet would lay out a different set.
  w->CurrentSet = 1;
  w->ApplyCurrentSet();
}

TEST_F(DiagWindowTest, HeightIsSharedAmongTheExpandedGraphs) {
  TDiagForm* w = Open(TEcuType::VKT);
  SetClientHeight(483);
  const auto heights = [w] {
    std::vector<int> h;
    for (TfrmGraph* g : w->Graphs) h.push_back(g->height());
    return h;
  };
  const auto timeLabels = [w] {
    std::vector<bool> t;
    for (TfrmGraph* g : w->Graphs) t.push_back(g->TimeLabelsVisible);
    return t;
  };

  ExpandGraphs(w, 0b0000001);
  // 483 less 47 for the status bar (21) and the control panel (26), less six collapsed graphs of
  // 30, leaves 256.
  EXPECT_EQ(heights(), (std::vector<int>{256, 30, 30, 30, 30, 30, 30}));
  EXPECT_TRUE(w->Graphs[0]->StatsVisible);
  EXPECT_EQ(timeLabels(), (std::vector<bool>{true, false, false, false, false, false, false}));
  // The graphs are stacked from the top.
  EXPECT_EQ(w->Graphs[1]->y(), 256);
  EXPECT_EQ(w->Graphs[6]->y(), 256 + 5 * 30);

  ExpandGraphs(w, 0b1111111);
  // With no collapsed graph the share is (483 - 47) / 7 = 62, rounded down. That is too low for
  // the statistics, and the time labels move to the last expanded graph.
  EXPECT_EQ(heights(), (std::vector<int>(7, 62)));
  for (TfrmGraph* g : w->Graphs) EXPECT_FALSE(g->StatsVisible);
  EXPECT_EQ(timeLabels(), (std::vector<bool>{false, false, false, false, false, false, true}));

  // With nothing expanded there is no graph to divide the height among, and all seven keep the
  // collapsed 30.
  ExpandGraphs(w, 0);
  EXPECT_EQ(heights(), (std::vector<int>(7, 30)));
  EXPECT_EQ(timeLabels(), (std::vector<bool>(7, false)));

  // Two expanded graphs: (437 - 47 - 5 * 30) / 2 = 120 hides the statistics, 121 shows them.
  ExpandGraphs(w, 0b0010010);
  // The mask sets bits 1 and 4, so graphs 2 and 5 are expanded, in Graphs[1] and Graphs[4].
  SetClientHeight(437);
  EXPECT_EQ(w->Graphs[1]->height(), 120);
  EXPECT_FALSE(w->Graphs[1]->StatsVisible);
  EXPECT_TRUE(w->Graphs[4]->TimeLabelsVisible);
  // Two more pixels of client height give each of the two graphs one more: (439 - 47 - 150) / 2 =
  // 121.
  SetClientHeight(439);
  EXPECT_EQ(w->Graphs[4]->height(), 121);
  EXPECT_TRUE(w->Graphs[4]->StatsVisible);

  // The converter panel takes its height from the graphs.
  SetClientHeight(483);
  ExpandGraphs(w, 0b0000001);
  // Without a link the menu and its items are disabled, and a disabled action ignores trigger().
  w->miParams->setEnabled(true);
  w->miADC->trigger();
  EXPECT_TRUE(w->PanelADC->isVisible());
  EXPECT_EQ(w->PanelADC->height(), 28);
  EXPECT_EQ(w->Graphs[0]->height(), 256 - 28);
  // bottom() is the last row inside the panel, so adding 1 tests that the two panels touch without
  // a gap or overlap.
  EXPECT_EQ(w->PanelADC->geometry().bottom() + 1, w->panelCtrl->y());
  w->miADC->trigger();
  EXPECT_EQ(w->Graphs[0]->height(), 256);
}

TEST_F(DiagWindowTest, EveryParameterNameFitsTheTitleOfAnExpandedGraph) {
  for (const TWindowFacts& f : kFacts) {
    TDiagForm* w = Create(f.Kind);
    TfrmGraph* g = w->Graphs[0];
    // The title is checked in an expanded graph, so the test would prove nothing about it if graph
    // 1 started collapsed.
    ASSERT_TRUE(g->Expanded);
    for (int i = 1; i <= f.ParamCount; ++i) {
      g->SetTitle(w->ParamNames[static_cast<size_t>(i)]);
      // heightForWidth gives the height the text needs once wrapped to the label's width; more
      // than the label's own height would cut the name off.
      const QLabel* t = g->lblTitle;
      EXPECT_LE(t->heightForWidth(t->width()), t->height())
          << NameOf(f.Kind) << " " << i << " " << t->text().toStdString();
    }
  }
}

TEST_F(DiagWindowTest, ConverterPanelOfTheEuro3WindowIsTaller) {
  TDiagForm* w = Open(TEcuType::MP7E3);
  SetClientHeight(483);
  ExpandGraphs(w, 0b0000001);
  w->miParams->setEnabled(true);
  w->miADC->trigger();
  EXPECT_EQ(w->PanelADC->height(), 48);
  // Every pixel of the panel comes out of the one expanded graph: 256 - 48 = 208.
  EXPECT_EQ(w->Graphs[0]->height(), 256 - 48);
}

TEST_F(DiagWindowTest, CollapsingAGraphLaysTheOthersOutAgain) {
  TDiagForm* w = Open(TEcuType::MP7E2);
  SetClientHeight(483);
  ExpandGraphs(w, 0b0000011);
  // Two expanded graphs get 286 / 2 = 143 each.
  EXPECT_EQ(w->Graphs[0]->height(), (483 - 47 - 5 * 30) / 2);
  w->Graphs[1]->miHideClick();
  // The layout runs again within the click: the remaining graph takes the whole 256 and, being the
  // last expanded one now, the time labels too.
  EXPECT_EQ(w->Graphs[0]->height(), 256);
  EXPECT_EQ(w->Graphs[1]->height(), 30);
  EXPECT_TRUE(w->Graphs[0]->TimeLabelsVisible);
}

TEST_F(DiagWindowTest, ParameterOutsideTheTableShowsAnEmptyGraph) {
  TDiagForm* w = Open(TEcuType::MP7E2);
  // The MP7E2 table runs from 1 to 25. The first four values miss it just below, by sign, just
  // above and by far, and 25 is the last valid one.
  w->Sets[0].Idx = {0, -1, 26, 1000000, 25, 1, 2};
  w->ApplyCurrentSet();
  for (int j : {0, 1, 2, 3}) EXPECT_TRUE(w->Graphs[static_cast<size_t>(j)]->Title.isEmpty()) << j;
  EXPECT_FALSE(w->Graphs[4]->Title.isEmpty());
  // The descriptor takes its name from the profile and its flag from the set, so both sources are
  // checked.
  EXPECT_EQ(w->CurrentDescriptors[4].Name, w->Profile().Param(25)->Name);
  EXPECT_EQ(w->CurrentDescriptors[4].Opt, w->Sets[0].Opt[4]);
}

TEST_F(DiagWindowTest, HintsAppearInStatusPanel3) {
  TDiagForm* w = Open(TEcuType::VKT);
  w->miConnect->showStatusText(w->MenuDiag);
  EXPECT_EQ(w->StatusBar->PanelText(3), QString("Установить или разорвать связь с ЭБУ"));
  // Qt passes a status tip event from the widget up through its parents to the window, which is
  // how a graph's hint reaches the bar.
  QStatusTipEvent tip(w->Graphs[2]->Panel1->statusTip());
  QApplication::sendEvent(w->Graphs[2]->Panel1, &tip);
  EXPECT_EQ(w->StatusBar->PanelText(3), QString("Показать график 3"));
  // An empty tip is what clears the panel; without it the last hint would stay.
  QStatusTipEvent clear{QString()};
  QApplication::sendEvent(w->Graphs[2]->Panel1, &clear);
  EXPECT_EQ(w->StatusBar->PanelText(3), QString());
}

// A hint of the menu bar stays only while its item is under the mouse, also after the
// item was clicked.
TEST_F(DiagWindowTest, MenuBarHintGoesWhenTheMouseLeavesAClickedItem) {
  TDiagForm* w = Open(TEcuType::MP7E2);
  const QPoint item = w->MenuDiag->actionGeometry(w->miPause).center();
  QTest::mouseMove(w->MenuDiag, item);
  QTest::mouseClick(w->MenuDiag, Qt::LeftButton, {}, item);
  // Proves that the click reached the item; otherwise the hint checks below would say nothing
  // about a clicked item.
  ASSERT_TRUE(w->Paused);
  EXPECT_EQ(w->StatusBar->PanelText(3), QString("Приостановить отображение данных"));
  QTest::mouseMove(w->Graphs[3], w->Graphs[3]->rect().center());
  EXPECT_EQ(w->StatusBar->PanelText(3), QString());
}

// The items of "Сведения" follow their menu, so that their shortcuts act only while it
// is enabled; "Ошибки" also needs errors in the latest record.
TEST_F(DiagWindowTest, ParamsItemsAndShortcutsFollowTheirMenu) {
  TDiagForm* w = Open(TEcuType::M797E2);
  // The shortcut is pressed while the menu is still disabled and must do nothing.
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(w->PanelADC->isVisible());

  w->miParams->setEnabled(true);
  EXPECT_TRUE(w->miID->isEnabled());
  EXPECT_TRUE(w->miImmoStatus->isEnabled());
  // Enabling the menu is not enough for this item while no errors have been reported.
  EXPECT_FALSE(w->miErrList->isEnabled());
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(w->PanelADC->isVisible());

  w->SetErrListEnabled(true);
  EXPECT_TRUE(w->miErrList->isEnabled());
  w->miParams->setEnabled(false);
  // The item needs both conditions, but the error state is remembered on its own and not lost when
  // the menu is disabled.
  EXPECT_FALSE(w->miErrList->isEnabled());
  EXPECT_FALSE(w->miADC->isEnabled());
  w->miParams->setEnabled(true);
  EXPECT_TRUE(w->miErrList->isEnabled());  // the latest record still reports errors
}

// Timer ticks keep coming while the settings error is on screen during creation: none
// may run the poll step of a window that is not built yet.
TEST_F(DiagWindowTest, NoTickRunsWhileTheWindowIsBeingBuilt) {
  // A value that is not accepted here makes Create show a message, which gives the test its place
  // in the middle of construction.
  settings.Set("", "DiagColorScheme", "dark");
  bool shown = false;
  dialogs.onMessage = [&](const QString&) {
    shown = true;
    // qWait runs the event loop for 350 ms, more than three periods of the VKT window's 100 ms
    // timer, so ticks would be delivered if they were let through.
    QTest::qWait(350);
  };
  TDiagForm* w = Create(TEcuType::VKT);
  EXPECT_TRUE(shown);
  // Read straight after Create, before events are processed again, so that a regular tick cannot
  // be counted.
  EXPECT_EQ(w->Session().TimerTicks(), 0u);
  // Polling must still be on: the ticks were held back, not switched off for good.
  EXPECT_TRUE(w->Session().PollingOn());
  EXPECT_FALSE(w->Session().Connected());
}

TEST_F(DiagWindowTest, ClosingReleasesTheBufferAndIgnoresLateCommands) {
  TDiagForm* w = Open(TEcuType::VKT);
  const uint8_t resp[60] = {0x61, 0x0F, 1, 2, 3};
  w->AppendSample(resp, sizeof resp, 1000);
  // The window object outlives close(), so the checks and late calls below still have a valid `w`.
  w->close();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->Recording().BufferBase(), nullptr);
  EXPECT_EQ(w->Recording().DataStart(), nullptr);
  EXPECT_EQ(w->Recording().RecordCount, 0);
  // A command or sample that still arrives touches nothing.
  w->miResetData->trigger();
  w->miWide->trigger();
  // With the buffer gone there is nowhere to store the sample; it must be dropped before anything
  // is written or counted.
  w->AppendSample(resp, sizeof resp, 2000);
  EXPECT_EQ(w->Recording().RecordCount, 0);
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

}  // namespace
}  // namespace qv::test
