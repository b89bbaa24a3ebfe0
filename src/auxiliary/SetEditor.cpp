#include "auxiliary/SetEditor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/WindowGeometry.h"

namespace qv {

TfrmSetEditor* frmSetEditor = nullptr;

namespace {

const QSize kClientSize(543, 324);
constexpr int kTabHeight = 283;
constexpr int kPanelHeight = 41;
constexpr int kMaxParams = 255;

// A push button with a glyph, as the dialog's two buttons are.
QPushButton* MakeButton(QWidget* parent, const QString& text, QStyle::StandardPixmap glyph, int left) {
  auto* b = new QPushButton(parent->style()->standardIcon(glyph), text, parent);
  b->setGeometry(left, 4, 91, 33);
  return b;
}

// Tabs with no more room beside their captions than lets all ten fit the dialog's width.
class TCompactTabStyle : public QProxyStyle {
 public:
  explicit TCompactTabStyle(int space) : space_(space) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int m = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_TabBarTabHSpace ? std::min(m, space_) : m;
  }

 private:
  const int space_;
};

void FitTabs(QTabBar* bar, int width) {
  int captions = 0;
  for (int t = 0; t < bar->count(); ++t) captions += bar->fontMetrics().horizontalAdvance(bar->tabText(t));
  // A few pixels per tab go to its frame.
  constexpr int kTabFrame = 4, kMinSpace = 4;
  const int space = std::max(kMinSpace, (width - captions) / std::max(bar->count(), 1) - kTabFrame);
  auto* style = new TCompactTabStyle(space);
  style->setParent(bar);
  bar->setStyle(style);
}

// A list that drops down below its box, a few items high, wide enough for the longest
// name, in place of a style's popup over the box that may fill the screen's height.
void ShowAsDropDown(QComboBox* box) {
  constexpr int kDropDownCount = 8;
  box->setStyleSheet(QStringLiteral("combobox-popup: 0;"));
  box->setMaxVisibleItems(kDropDownCount);
  QAbstractItemView* list = box->view();
  list->setMinimumWidth(list->sizeHintForColumn(0) + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
}

}  // namespace

TfrmSetEditor::TfrmSetEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Редактор наборов данных"));
  // A dialog frame: a caption with a close box, no resizing.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPixelSize(11);
  setFont(f);
  setFixedSize(kClientSize);

  Tab = new QWidget(this);
  Tab->setGeometry(0, 0, kClientSize.width(), kTabHeight);
  TabBar = new QTabBar(Tab);
  TabBar->setDrawBase(false);
  // The page below the tab strip; the rows lie on it and stay the same on every tab.
  page_ = new QFrame(Tab);
  page_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

  eName = new QLineEdit(Tab);
  eName->setGeometry(100, 32, 237, 21);
  eName->setMaxLength(kDataSetNameMax);
  eNameLabel = new QLabel(QStringLiteral("Название"), Tab);
  eNameLabel->adjustSize();
  eNameLabel->move(eName->x() - 30 - eNameLabel->width(), eName->y() + (eName->height() - eNameLabel->height()) / 2);
  eNameLabel->setBuddy(eName);
  Bevel1 = new QFrame(Tab);
  Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  Bevel1->setGeometry(4, 62, kClientSize.width() - 10, 2);

  Panel1 = new QFrame(this);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setGeometry(0, kClientSize.height() - kPanelHeight, kClientSize.width(), kPanelHeight);
  bOK = MakeButton(Panel1, QStringLiteral("Ok"), QStyle::SP_DialogOkButton, 340);
  bCancel = MakeButton(Panel1, QStringLiteral("Отмена"), QStyle::SP_DialogCancelButton, 444);
  // Enter cancels unless another button has the focus.
  bCancel->setDefault(true);

  connect(bOK, &QPushButton::clicked, this, [this] { GuardedHandler(this, [this] { bOKClick(); }); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
  connect(TabBar, &QTabBar::currentChanged, this, [this] {
    TabChanging();
    TabChange();
  });
}

void TfrmSetEditor::Setup(const TSetEditorWindow& window) {
  DiagForm = window;
  SetsCopy = *window.Sets;
  // The outer size is the client area's and the window manager's frame.
  Bevel1->resize(width() - 10, Bevel1->height());
  {
    const QSignalBlocker quiet(TabBar);
    for (int t = 1; t <= kDataSetCount; ++t) TabBar->addTab(QStringLiteral("Набор %1").arg(t));
  }
  FitTabs(TabBar, Tab->width());
  TabBar->setGeometry(0, 0, Tab->width(), TabBar->sizeHint().height());
  // The page joins the strip's lower edge.
  page_->setGeometry(0, TabBar->height() - 1, Tab->width(), Tab->height() - TabBar->height() + 1);
  page_->lower();

  QStringList names;
  for (int k = 1; k <= kMaxParams && !(*window.ParamNames)[static_cast<size_t>(k)].isEmpty(); ++k)
    names << (*window.ParamNames)[static_cast<size_t>(k)];
  for (int i = 1; i <= kGraphCount; ++i) {
    const int y = 55 + 25 * i;
    const auto n = static_cast<size_t>(i - 1);
    Labels[n] = new QLabel(QStringLiteral("Параметр %1").arg(i), Tab);
    Labels[n]->adjustSize();
    Labels[n]->move(20, y + 3);
    Combos[n] = new QComboBox(Tab);  // a list to choose from, no typing
    Combos[n]->addItems(names);
    Combos[n]->setGeometry(100, y, 240, 21);
    ShowAsDropDown(Combos[n]);
    Checks[n] = new QCheckBox(QStringLiteral("показывать развернутым"), Tab);
    // Wide enough for its caption in the font at hand.
    Checks[n]->setGeometry(360, y + 2, std::max(150, Checks[n]->sizeHint().width()), 17);
  }
  // The Tab key goes down the rows before it reaches the buttons.
  QWidget* previous = eName;
  for (size_t j = 0; j < kGraphCount; ++j) {
    for (QWidget* w : {static_cast<QWidget*>(Combos[j]), static_cast<QWidget*>(Checks[j])}) {
      setTabOrder(previous, w);
      previous = w;
    }
  }
  setTabOrder(previous, bOK);
  setTabOrder(bOK, bCancel);
  TabChange();
  PlaceAtCentre();
}

void TfrmSetEditor::PlaceAtCentre() {
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QSize outer = size().grownBy(FrameMargins(owner));
  move(screen->geometry().center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void TfrmSetEditor::TabChange() {
  const int t = TabBar->currentIndex();
  if (t < 0) return;
  const TDiagDataSet& s = SetsCopy[static_cast<size_t>(t)];
  eName->setText(s.Name);
  for (size_t j = 0; j < kGraphCount; ++j) {
    const int32_t idx = s.Idx[j];
    // A number that names no parameter leaves the box without a choice.
    Combos[j]->setCurrentIndex(idx >= 1 && idx <= Combos[j]->count() ? idx - 1 : -1);
    Checks[j]->setChecked((s.Opt[j] & 1) != 0);
  }
  shownTab_ = t;
}

void TfrmSetEditor::TabChanging() {
  if (shownTab_ < 0) return;
  TDiagDataSet& s = SetsCopy[static_cast<size_t>(shownTab_)];
  s.Name = eName->text().left(kDataSetNameMax);
  for (size_t j = 0; j < kGraphCount; ++j) {
    s.Idx[j] = Combos[j]->currentIndex() + 1;  // 0 when nothing is chosen
    s.Opt[j] = (s.Opt[j] & ~1) | (Checks[j]->isChecked() ? 1 : 0);
  }
}

void TfrmSetEditor::bOKClick() {
  TabChanging();
  *DiagForm.Sets = SetsCopy;
  accept();
  for (size_t j = 0; j < kDataSetCount; ++j)
    if (QAction* item = (*DiagForm.SetMenuItems)[j]) item->setText((*DiagForm.Sets)[j].Name);
  // Edits of the set on show reach the graphs now, those of the others when chosen.
  if (DiagForm.Window && DiagForm.Window->isVisible() && DiagForm.ApplyCurrentSet) DiagForm.ApplyCurrentSet();
}

void TfrmSetEditor::bCancelClick() { reject(); }

}  // namespace qv
