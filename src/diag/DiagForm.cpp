/*
 * Builds the window that the diagnostic windows derive from, lays it out and routes its events.
 * The constructor makes the menu, the panels and an idle timer; Create() then runs FormCreate,
 * which reads the settings, allocates the recording buffer and adds the graphs, and showing the
 * window loads the current data set into them. Menu clicks, graph callbacks and previewed keys
 * reach their handlers through Run, so they all follow the blocking model. An application-wide
 * event filter supplies the key preview and takes over the stepping shortcuts. FormClose takes
 * things down in order: the connection, the port, the window's bounds and settings, and last the
 * buffer.
 */
#include "diag/DiagForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "diag/MainForm.h"
#include "diag/StatusPictures.h"
#include "graph/FrmGraph.h"
#include "link/ComPort.h"
#include "platform/Dialogs.h"
#include "platform/StatusBar.h"
#include "platform/WindowGeometry.h"

namespace qv {

// In the file dialog's own notation: "name (patterns)", entries separated by ";;".
const QString SaveDialogFilter = QStringLiteral(
    "Файлы Quorvel Data (*.qvd);;Текстовые файлы (данные, разделенные пробелами) (*.txt);;Все файлы (*.*)");
const QString OpenDialogFilter = QStringLiteral("Файлы Quorvel Data (*.qvd);;Все файлы (*.*)");

namespace {

constexpr int kCtrlPanelHeight = 26;
// Counts the window's frame in; FormCreate passes it on with FramedReference(), whose frame serves
// for the conversion.
const QSize kMinimumOuterSize(620, 450);

QFrame* MakePanel(QWidget* parent) {
  auto* p = new QFrame(parent);
  p->setFrameShape(QFrame::Panel);
  p->setFrameShadow(QFrame::Raised);
  return p;
}

}  // namespace

// The session gets references to design_, recording_ and this window, so the members' order in the
// class matters: recording_ is declared before session_ and therefore outlives it. Nothing here
// calls a virtual function of the window or starts the timer; both wait for Create().
TDiagForm::TDiagForm(const TControllerProfile& profile, const TLinkProfile& link, const TDiagWindowDesign& design,
                     QWidget* parent)
    : QDialog(parent),
      profile_(profile),
      link_(link),
      design_(design),
      session_(profile, link, design_, *this, recording_) {
  setWindowTitle(design_.Caption);
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  BuildMenu();
  BuildClientArea();
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->setMenuBar(MenuDiag);
  root->addWidget(ClientArea);
  // The designed size is that of the client area, below the menu bar.
  resize(design_.ClientSize.width(), design_.ClientSize.height() + MenuDiag->sizeHint().height());

  ComTimer = new QTimer(this);
  ComTimer->setInterval(profile_.TimerIntervalMs);
  connect(ComTimer, &QTimer::timeout, this, [this] { OnComTimer(); });
}

// Defined here and not in the header because setupMessage_ is a unique_ptr to a type that the
// header only declares, and deleting it needs the complete type.
TDiagForm::~TDiagForm() = default;

QAction* TDiagForm::AddItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                            void (TDiagForm::*handler)()) {
  QAction* a = menu->addAction(caption);
  a->setShortcut(shortcut);
  // The handler is a member pointer called on this, so a virtual handler would still reach the
  // derived window's override. Going through Run keeps the command from starting while the window
  // is closing or waits to close.
  connect(a, &QAction::triggered, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
  return a;
}

// Like AddItem, but the handler is told which item was clicked, so that one handler can serve two
// items: miECUResetClick both the reset and the initialization, miLearn1Click both memory banks.
QAction* TDiagForm::AddSenderItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                                  void (TDiagForm::*handler)(QAction*)) {
  QAction* a = menu->addAction(caption);
  a->setShortcut(shortcut);
  connect(a, &QAction::triggered, this, [this, a, handler] { Run([this, a, handler] { (this->*handler)(a); }); });
  return a;
}

void TDiagForm::BuildMenu() {
  // A bit that is not set here leaves its item uncreated and its pointer null, so code that uses
  // miEval, miComplect, miECUInit, miImmoStatus, miLearn1, miLearn2 or miMisfire has to test it
  // first.
  const uint32_t own = design_.OwnMenuItems;
  const auto ctrl = [](Qt::Key k) { return QKeySequence(Qt::CTRL | k); };
  const auto ctrlShift = [](Qt::Key k) { return QKeySequence(Qt::CTRL | Qt::SHIFT | k); };
  MenuDiag = new QMenuBar(this);

  smenuSets = MenuDiag->addMenu(QStringLiteral("Данные"));
  // Runs just before the menu opens, so what smenuSetsClick changes in the items shows at once.
  connect(smenuSets, &QMenu::aboutToShow, this, [this] { Run([this] { smenuSetsClick(); }); });
  miSaveDiagData =
      AddItem(smenuSets, QStringLiteral("Сохранить данные в файл"), ctrl(Qt::Key_S), &TDiagForm::miSaveDiagDataClick);
  miOpenDiagData =
      AddItem(smenuSets, QStringLiteral("Открыть файл с данными"), ctrl(Qt::Key_O), &TDiagForm::miOpenDiagDataClick);
  miResetData =
      AddItem(smenuSets, QStringLiteral("Очистить накопленные данные"), ctrl(Qt::Key_R), &TDiagForm::miResetDataClick);
  if (own & OwnEval) miEval = AddItem(smenuSets, QStringLiteral("Измерения"), ctrl(Qt::Key_I), &TDiagForm::miEvalClick);
  miCancelSelect =
      AddItem(smenuSets, QStringLiteral("Отменить выделение данных"), ctrl(Qt::Key_U), &TDiagForm::miCancelSelectClick);
  N1 = smenuSets->addSeparator();
  miChangeSet =
      AddItem(smenuSets, QStringLiteral("Изменить наборы данных"), ctrl(Qt::Key_D), &TDiagForm::miChangeSetClick);
  N2 = smenuSets->addSeparator();

  smenuParams = MenuDiag->addMenu(QStringLiteral("Сведения"));
  miParams = smenuParams->menuAction();
  miErrList = AddItem(smenuParams, QStringLiteral("Ошибки"), ctrlShift(Qt::Key_E), &TDiagForm::miErrListClick);
  miID = AddItem(smenuParams, QStringLiteral("Идентификаторы"), ctrlShift(Qt::Key_N), &TDiagForm::miIDClick);
  if (own & OwnComplect)
    miComplect =
        AddItem(smenuParams, QStringLiteral("Комплектация"), ctrlShift(Qt::Key_C), &TDiagForm::miComplectClick);
  miECUReset =
      AddSenderItem(smenuParams, QStringLiteral("Сброс ЭБУ"), ctrlShift(Qt::Key_R), &TDiagForm::miECUResetClick);
  // Shares Ctrl+Shift+C with miComplect. A design may therefore set only one of OwnComplect and
  // OwnECUInit: Qt treats a shortcut held by two enabled actions as ambiguous and triggers
  // neither.
  if (own & OwnECUInit)
    miECUInit = AddSenderItem(
        smenuParams, QStringLiteral("Инициализация ЭБУ"), ctrlShift(Qt::Key_C), &TDiagForm::miECUResetClick);
  if (own & OwnImmoStatus)
    miImmoStatus = AddItem(
        smenuParams, QStringLiteral("Статус иммобилайзера"), ctrlShift(Qt::Key_I), &TDiagForm::miImmoStatusClick);
  miADC = AddItem(smenuParams, QStringLiteral("Каналы АЦП"), ctrlShift(Qt::Key_A), &TDiagForm::miADCClick);
  miADC->setCheckable(true);
  if (own & OwnLearn) {
    miLearn1 = AddSenderItem(
        smenuParams, QStringLiteral("Память обучения, банк 1"), ctrlShift(Qt::Key_F1), &TDiagForm::miLearn1Click);
    miLearn2 = AddSenderItem(
        smenuParams, QStringLiteral("Память обучения, банк 2"), ctrlShift(Qt::Key_F2), &TDiagForm::miLearn1Click);
  }
  if (own & OwnMisfire)
    miMisfire = AddItem(
        smenuParams, QStringLiteral("Пропуски воспламенения"), ctrlShift(Qt::Key_M), &TDiagForm::miMisfireClick);
  // A shortcut acts even when its menu is disabled, so the items follow their menu.
  connect(miParams, &QAction::enabledChanged, this, [this] { UpdateParamsItems(); });

  const auto top = [this](const QString& caption, void (TDiagForm::*handler)()) {
    QAction* a = MenuDiag->addAction(caption);
    connect(a, &QAction::triggered, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
    return a;
  };
  miConnect = top(QStringLiteral("Уст.связь"), &TDiagForm::miConnectClick);
  miConnect->setStatusTip(QStringLiteral("Установить или разорвать связь с ЭБУ"));
  miStop = MenuDiag->addAction(QStringLiteral("Стоп"));
  miStop->setStatusTip(QStringLiteral("Прервать получение данных от ЭБУ"));
  // Stop and pause share miPauseClick, which tells them apart by the action it is given.
  connect(miStop, &QAction::triggered, this, [this] { Run([this] { miPauseClick(miStop); }); });
  miPause = MenuDiag->addAction(QStringLiteral("Пауза"));
  miPause->setStatusTip(QStringLiteral("Приостановить отображение данных"));
  connect(miPause, &QAction::triggered, this, [this] { Run([this] { miPauseClick(miPause); }); });
  miWide = top(QStringLiteral("Шире"), &TDiagForm::miWideClick);
  miNarrow = top(QStringLiteral("Уже"), &TDiagForm::miNarrowClick);
  miLeft = top(QStringLiteral("Влево"), &TDiagForm::miLeftClick);
  miRight = top(QStringLiteral("Вправо"), &TDiagForm::miRightClick);
  miFrameLeft = top(QStringLiteral("Кадр влево"), &TDiagForm::miFrameLeftClick);
  miFrameRight = top(QStringLiteral("Кадр вправо"), &TDiagForm::miFrameRightClick);
  // Their shortcuts take another way than their clicks (eventFilter).
  for (QAction* a : {miLeft, miRight, miFrameLeft, miFrameRight}) a->installEventFilter(this);
}

void TDiagForm::BuildClientArea() {
  ClientArea = new QWidget(this);
  ClientArea->installEventFilter(this);
  StatusBar = new TStatusBar(ClientArea, {120, 180, 100, 50});
  panelCtrl = MakePanel(ClientArea);
  panelCtrl->setFixedHeight(kCtrlPanelHeight);
  panelCtrl->setEnabled(false);
  PanelADC = MakePanel(ClientArea);
  BuildLinkControls();
  il16 = StatusPictures();
}

// A separate step from the constructor because FormCreate is virtual: called during construction,
// it would run this class's version and skip a derived window's override.
void TDiagForm::Create() { FormCreate(); }

void TDiagForm::FormCreate() {
  StopMode = StopRequests;
  // Hints reach status panel 3 through event(); keys are previewed through eventFilter().
  qApp->installEventFilter(this);
  ComTimer->start();
  session_.ArmFirstConnect();
  Tag = 0;
  SaveDialogDefaultExt = QStringLiteral(".qvd");
  if (MForm) move(MForm->pos() + QPoint(100, 100));
  SetOuterMinimumSize(this, kMinimumOuterSize, FramedReference());
  ColorScheme = 0;
  PanelADC->setFixedHeight(0);
  PanelADC->hide();
  miConnect->setText(QStringLiteral("Уст.связь"));
  ParamNames = qv::ParamNames(profile_);
  // Has to come before the set items and the graphs are made, since those take the names in Sets,
  // ColorScheme and GraphLineWidth as they stand at that moment. The default ColorScheme is set
  // above for the same reason: set later, it would overwrite what was read.
  ReadSettings();

  LinkImage = new QLabel(StatusBar);
  LinkImage->setGeometry(4, 4, 16, 16);
  LinkLabel = new QLabel(StatusBar);
  LinkLabel->move(24, 5);
  ErrImage = new QLabel(StatusBar);
  // Sits at the start of the third panel, past the first two: with widths of 120 and 180 the
  // picture is at x = 120 + 180 + 10 = 310, and its label at 310 + 16 + 4 = 330.
  ErrImage->setGeometry(StatusBar->PanelWidth(0) + StatusBar->PanelWidth(1) + 10, 4, 16, 16);
  ErrLabel = new QLabel(StatusBar);
  ErrLabel->move(ErrImage->x() + ErrImage->width() + 4, 5);
  for (QLabel* l : {LinkImage, LinkLabel, ErrImage, ErrLabel}) l->show();

  for (int i = 1; i <= kDataSetCount; ++i) {
    QAction* a = new QAction(Sets[i - 1].Name, smenuSets);
    // The set's number, counted from 1, travels with the action; miSetClick reads it back as
    // CurrentSet.
    a->setData(i);
    // Sets 1 to 9 take the digit of their number and set 10 takes 0. Without the special case,
    // Key_0 + 10 would be the colon key.
    a->setShortcut(QKeySequence(i == 10 ? Qt::Key_0 : Qt::Key(Qt::Key_0 + i)));
    connect(a, &QAction::triggered, this, [this, a] { Run([this, a] { miSetClick(a); }); });
    SetMenuItems[i - 1] = a;
  }
  for (QAction* a : SetMenuItems) smenuSets->addAction(a);

  // Holds FormResize back while the graphs are being made. It tests only Graphs[0] for null, so a
  // layout request from the first graph would otherwise run into the six pointers that are still
  // null.
  resizeAttached_ = false;
  Paused = false;
  SetErrListEnabled(false);
  miParams->setEnabled(false);
  UpdateParamsItems();
  miOpenDiagData->setEnabled(true);
  miWide->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
  miNarrow->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
  miPause->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Pause));
  miStop->setShortcut(QKeySequence(Qt::Key_Pause));
  miLeft->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left));
  miRight->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
  miFrameLeft->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  miFrameRight->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));

  // A failure leaves by exception before any graph exists and with created_ still false.
  // FormResize and ReleaseBuffer allow for null graphs, so they can still be called on a window
  // left in this state.
  if (!recording_.Allocate(kRecordingBufferSize, profile_.RecordSize))
    throw std::runtime_error("Не удалось выделить память для записи данных (32 МБ).");
  CreateGraphs();
  CurrentSet = 1;
  UpdateSelectionItems();
  resizeAttached_ = true;
  FormResize();
  SetLinkStatus(TLinkStatus::Offline);
  created_ = true;
}

// Stacks the graphs at their own heights for the moment; FormResize gives them their real geometry
// at the end of FormCreate. The callbacks capture this, and the graphs are children of ClientArea,
// so they go with the window.
void TDiagForm::CreateGraphs() {
  int top = 0;
  for (int n = 1; n <= kGraphCount; ++n) {
    auto* g = new TfrmGraph(ClientArea, recording_);
    Graphs[n - 1] = g;
    g->setObjectName(QStringLiteral("Graph%1").arg(n));
    g->move(0, top);
    top += g->height();
    g->SetPanelHint(QStringLiteral("Показать график %1").arg(n));
    g->SetColorScheme(ColorScheme);
    g->OnCursorMove = [this](TfrmGraph* s) { Run([this, s] { GraphCursorMove(s); }); };
    g->OnMarksChanged = [this](TfrmGraph* s) { Run([this, s] { GraphMarksChanged(s); }); };
    g->SetLineWidth(GraphLineWidth);
    connect(g, &TfrmGraph::LayoutRequested, this, [this] {
      if (resizeAttached_) FormResize();
    });
    g->show();
  }
}

void TDiagForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A spontaneous show comes from the window system, as when a minimised window is restored. It
  // must not run FormShow, which would reload the data set and drop the user's pause.
  if (!e->spontaneous()) Run([this] { FormShow(); });
}

void TDiagForm::FormShow() {
  ApplyCurrentSet();
  Paused = false;
  miPause->setText(QStringLiteral("Пауза"));
  miPause->setEnabled(true);
  miStop->setText(QStringLiteral("Стоп"));
  miStop->setEnabled(true);
  for (QAction* a : {miLeft, miRight, miFrameLeft, miFrameRight}) a->setEnabled(false);
}

// The clamp keeps the index inside Sets without correcting CurrentSet itself: 0 shows set 1 and 12
// shows set 10.
void TDiagForm::ApplyCurrentSet() {
  const TDiagDataSet& s = Sets[static_cast<size_t>(std::clamp(CurrentSet, 1, kDataSetCount) - 1)];
  StatusBar->SetPanelText(1, s.Name);
  for (int j = 1; j <= kGraphCount; ++j) {
    // A number outside the table (nothing chosen, or edited settings) shows an empty graph.
    const TParamDescriptor* d = profile_.Param(s.Idx[static_cast<size_t>(j - 1)]);
    // A copy, because the set's own Opt replaces the descriptor's below, and the profile's table
    // must stay as it is for the other graphs and sets.
    TParamDescriptor& cur = CurrentDescriptors[static_cast<size_t>(j - 1)];
    cur = d ? *d : EmptyDescriptor();
    cur.Opt = s.Opt[static_cast<size_t>(j - 1)];
    Graphs[static_cast<size_t>(j - 1)]->LoadParam(cur, cur.Opt);
  }
  // The layout is settled before the redraw, so the graphs are drawn at their final sizes.
  FormResize();
  for (TfrmGraph* g : Graphs) g->RedrawGraph();
}

const TParamDescriptor& TDiagForm::EmptyDescriptor() {
  // No name, and a value that is always 0: a flag with no bit to test.
  static constexpr TParamDescriptor empty{.Name = {},
                                          .Offset = kRecordDataOffset,
                                          .ValueType = 6,
                                          .Decimals = 0,
                                          .Mask = 0,
                                          .Opt = 0,
                                          .Min = 0,
                                          .Max = 1,
                                          .Div = 1,
                                          .Sub = 0,
                                          .Recip = 0,
                                          .Mul = 1,
                                          .RawOff = 0,
                                          .Spare = 0};
  return empty;
}

// Outer sizes convert with the frame of the main window, which the window manager
// already decorates; without one shown, with this window's own frame as far as the
// window system tells it before the window is shown.
const QWidget* TDiagForm::FramedReference() {
  if (MForm && MForm->isVisible()) return MForm;
  // Asking for the id makes Qt create the native window if there is none yet; before that there is
  // no frame to ask the window system about.
  winId();
  return this;
}

// Stacks the panels upwards from the bottom edge: the status bar, the control panel, then the
// converter panel. In an area 600 high with a status bar of 25, the status bar starts at 575 and
// the control panel, 26 high, at 549. A hidden converter panel takes no height.
void TDiagForm::LayoutBottomPanels() {
  const int w = ClientArea->width();
  int bottom = ClientArea->height();
  StatusBar->setGeometry(0, bottom - StatusBar->height(), w, StatusBar->height());
  bottom -= StatusBar->height();
  panelCtrl->setGeometry(0, bottom - panelCtrl->height(), w, panelCtrl->height());
  bottom -= panelCtrl->height();
  const int adc = PanelADC->isVisible() ? PanelADC->height() : 0;
  PanelADC->setGeometry(0, bottom - adc, w, adc);
}

// Shares what the panels and the collapsed graphs leave equally among the expanded ones. The
// division drops the remainder: 404 pixels for seven expanded graphs give 57 each, and 5 stay
// unused at the bottom. With every graph collapsed there is nothing to divide by, and h stays 0.
void TDiagForm::FormResize() {
  LayoutBottomPanels();
  if (!Graphs[0]) return;
  const int n = static_cast<int>(std::count_if(Graphs.begin(), Graphs.end(), [](TfrmGraph* g) { return g->Expanded; }));
  int h = 0;
  if (n > 0) {
    const int adc = PanelADC->isVisible() ? PanelADC->height() : 0;
    h = (ClientArea->height() - panelCtrl->height() - adc - StatusBar->height() -
         (kGraphCount - n) * kCollapsedGraphHeight) /
        n;
  }
  int last = 0;
  int top = 0;
  for (int j = 1; j <= kGraphCount; ++j) {
    TfrmGraph* g = Graphs[static_cast<size_t>(j - 1)];
    g->SetTimeLabelsVisible(false);
    // In a very small window the panels and collapsed graphs can need more than there is, which
    // makes h negative; such graphs get height 0.
    const int height = g->Expanded ? std::max(h, 0) : kCollapsedGraphHeight;
    g->setGeometry(0, top, ClientArea->width(), height);
    top += height;
    if (g->Expanded) {
      g->SetStatsVisible(h > 120);
      last = j;
    }
  }
  // The graphs share one time axis display: the labels were hidden on each graph in the loop and
  // now return on the lowest expanded one only.
  if (last > 0) Graphs[static_cast<size_t>(last - 1)]->SetTimeLabelsVisible(true);
}

void TDiagForm::miSetClick(QAction* Sender) {
  CurrentSet = Sender->data().toInt();
  ApplyCurrentSet();
}

void TDiagForm::AppHint(const QString& hint) {
  if (StatusBar) StatusBar->SetPanelText(3, hint);
}

void TDiagForm::SetErrListEnabled(bool enabled) {
  // The wish is kept apart from the item's state because the menu may be disabled now. Errors
  // reported meanwhile enable the item as soon as miParams is enabled and UpdateParamsItems runs
  // again.
  errListWanted_ = enabled;
  UpdateParamsItems();
}

void TDiagForm::UpdateParamsItems() {
  const bool on = miParams->isEnabled();
  // Sets every item from the menu's own state, so an item that has to stay disabled for another
  // reason needs an exception here, as miErrList has; otherwise the next change of miParams
  // enables it.
  for (QAction* a : smenuParams->actions()) a->setEnabled(on && (a != miErrList || errListWanted_));
}

// The order matters: the session ends while the port is still open, the settings are written once
// the bounds are known, and the buffer goes last, when nothing records into it any more.
void TDiagForm::FormClose() {
  Disconnect();
  CloseComPort();
  // A maximised or minimised window goes back to its normal bounds before they are
  // stored. What is pending runs now; the closing flag keeps commands and ticks out.
  // The window manager restores in its own time, and until it has, the window still
  // reports the zoomed bounds: the normal ones are taken before, and the frame after.
  // (Restoring the state shows no window that is not shown.)
  const Qt::WindowStates zoomStates = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
  // Taken before the state is cleared below, since afterwards nothing tells whether there is a
  // restore to wait for.
  const bool zoomed = (windowState() & zoomStates) != 0;
  closeBounds_ = normalGeometry();
  setWindowState(windowState() & ~zoomStates);
  QApplication::processEvents();
  if (zoomed) {
    QElapsedTimer waited;
    waited.start();
    // Looks every 10 ms and gives up after half a second, because a window manager may settle on
    // other bounds than those asked for. closeBounds_ keeps the normal bounds either way.
    while (geometry() != closeBounds_ && waited.elapsed() < 500) {
      QThread::msleep(10);
      QApplication::processEvents();
    }
  }
  WriteSettings();
  ReleaseBuffer();
}

void TDiagForm::ReleaseBuffer() {
  // The graphs lose their last index before the buffer is released, so that none keeps an index
  // into records that are gone. A graph is null here if creation failed before CreateGraphs.
  for (TfrmGraph* g : Graphs)
    if (g) g->LastIndex = -1;
  recording_.Release();
}

bool TDiagForm::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    AppHint(static_cast<QStatusTipEvent*>(e)->tip());
    // Handled here, the hint goes no further up to a parent window. An empty tip clears the panel.
    return true;
  }
  return QDialog::event(e);
}

// Installed on the application, it sees the events of every object, those of other windows
// included, so each branch first checks whose event it has. Except for the stepping shortcuts it
// returns false, and the event goes on to its receiver as usual.
bool TDiagForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ClientArea && e->type() == QEvent::Resize) {
    if (resizeAttached_)
      FormResize();
    else
      LayoutBottomPanels();
    return false;
  }
  // A shortcut's own event does not tell a held key's repeat from a press; the override
  // that the key asks for just before it does.
  if (e->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this)
    keyAutoRepeat_ = static_cast<QKeyEvent*>(e)->isAutoRepeat();
  if (e->type() == QEvent::Shortcut) {
    if (const TGraphStep step = NavigationStep(watched)) {
      // Taking the event here keeps the action from emitting triggered, whose handler would make
      // the same step a second time and without the throttling of a held key. Other actions give a
      // null step and go their normal way.
      Run([this, step] { Navigate(step, true); });
      return true;
    }
  }
  // The menu bar takes the hint of an item back when the mouse leaves it, except after
  // the item was clicked.
  if (watched == MenuDiag && e->type() == QEvent::Leave) AppHint(QString());
  // Key preview: the window sees every key typed in it once, where it first arrives.
  if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    // A key that a widget ignores is offered to its parents in turn, and the filter sees it each
    // time. Counting only the focus widget's turn gives one preview per key: a key ignored by
    // eCtrl passes here again for the panel and the window, but is not counted again. Without a
    // focus widget the window itself is the first receiver.
    QWidget* first = focusWidget() ? focusWidget() : this;
    if (w == first && w->window() == this) {
      auto* k = static_cast<QKeyEvent*>(e);
      // Keys that produce no text, such as the arrows or Shift alone, have no character to hand
      // on.
      if (e->type() == QEvent::KeyPress && !k->text().isEmpty()) {
        const QChar c = k->text().at(0);
        Run([this, c] { FormKeyPress(c); });
      } else if (e->type() == QEvent::KeyRelease && !k->isAutoRepeat()) {
        // X11 auto-repeat sends a release before every repeated press: only a real
        // release counts.
        Run([this] { FormKeyUp(); });
      }
    }
  }
  return false;
}

// The window is not a dialog to the user: Escape and Enter do not close it.
void TDiagForm::keyPressEvent(QKeyEvent* e) {
  // QDialog would reject the dialog on Escape and click a default button on Enter, so these keys
  // must not reach its handler.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->ignore();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace qv
