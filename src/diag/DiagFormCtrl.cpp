// The control panel of the diagnostic windows: direct control of one actuator or
// control value at a time, and the hand-back of every item to the controller.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

#include "diag/DiagForm.h"
#include "platform/Dialogs.h"

namespace qv {

namespace {

// A stopped routine shows this text at once, without a hold.
constexpr std::string_view kStoppedText = "выкл.";

constexpr int kItemHeight = 16;
constexpr int kDropDownCount = 8;
constexpr int kButtonAir = 8;  // room beside a button's caption
constexpr int kThumbLength = 12;

const QString kCtrlHint = QStringLiteral("Прямое управление параметрами");
const QString kComboHint = QStringLiteral("Выбор переменной управления");

// Fixed-height items in the list.
class TFixedHeightDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
  }
};

// A drop-down list that opens when the user types into it.
class TAutoDropDownCombo final : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
      showPopup();
      // The typed key goes on to the list, which moves to the first caption that
      // begins with it; the choice is made there, with Enter or a click.
      view()->keyboardSearch(e->text());
      return;
    }
    QComboBox::keyPressEvent(e);
  }
};

// A track bar whose thumb is 12 pixels long.
class TThumbStyle final : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    return metric == PM_SliderLength ? kThumbLength : QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QPushButton* MakeButton(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  // Inside a dialog a button would otherwise become the default one for Enter.
  b->setAutoDefault(false);
  b->setDefault(false);
  b->hide();
  return b;
}

}  // namespace

void TDiagForm::BuildCtrlPanel() {
  cbCtrl = new QCheckBox(QStringLiteral("Управление"), panelCtrl);
  cbCtrl->setToolTip(kCtrlHint);
  cbCtrl->setStatusTip(kCtrlHint);
  // Also when the window changes it in code, as the set-up does.
  connect(cbCtrl, &QCheckBox::toggled, this, [this] { Run([this] { cbCtrlClick(cbCtrl); }); });

  comboCtrl = new TAutoDropDownCombo(panelCtrl);
  comboCtrl->setStatusTip(kComboHint);
  comboCtrl->setItemDelegate(new TFixedHeightDelegate(comboCtrl));
  // A list of a few rows that scrolls, dropping down below the box, not a menu over
  // the window.
  comboCtrl->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  comboCtrl->setMaxVisibleItems(kDropDownCount);
  for (const TActuatorItem& item : Actuators().Items) comboCtrl->addItem(CtrlText(item.Caption));
  comboCtrl->setCurrentIndex(-1);
  // The list shows whole captions even where the closed box cuts them short.
  comboCtrl->view()->setMinimumWidth(comboCtrl->view()->sizeHintForColumn(0) + 8);
  // The user's choice only, not a selection changed in code.
  connect(comboCtrl, &QComboBox::activated, this, [this] { Run([this] { comboCtrlChange(comboCtrl); }); });

  eCtrl = new QLineEdit(panelCtrl);
  eCtrl->setReadOnly(true);
  QPalette pal = eCtrl->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::Button));
  eCtrl->setPalette(pal);

  tbCtrl = new TCtrlTrackBar(Qt::Horizontal, panelCtrl);
  tbCtrl->setRange(-128, 127);
  tbCtrl->setPageStep(10);
  tbCtrl->setTickPosition(QSlider::TicksBelow);
  tbCtrl->setTickInterval(16);
  tbCtrl->setValue(0);
  auto* thumb = new TThumbStyle;
  thumb->setParent(tbCtrl);
  tbCtrl->setStyle(thumb);

  bOn = MakeButton(QStringLiteral("Включить"), panelCtrl);
  bOff = MakeButton(QStringLiteral("Выключить"), panelCtrl);
  PlaceCtrlControls();
  connect(bOn, &QPushButton::clicked, this, [this] { Run([this] { tbCtrlChange(bOn); }); });
  connect(bOff, &QPushButton::clicked, this, [this] { Run([this] { tbCtrlChange(bOff); }); });

  // Nothing is driven before direct control is switched on, which reads the item
  // first, and switched off, which hands every item back.
  SetItemControlsEnabled(false);
}

// The designed places, left to right. A caption that the font makes wider than its
// control widens the control and moves the ones after it to the right.
void TDiagForm::PlaceCtrlControls() {
  struct TPlace {
    QWidget* control;
    int left, top, width, height;
  };
  const TPlace places[] = {{cbCtrl, 8, 3, 85, 19},
                           {comboCtrl, 96, 2, 137, 22},
                           {eCtrl, 240, 2, 65, 22},
                           {tbCtrl, 312, 1, 161, 24},
                           {bOn, 320, 1, 69, 24},
                           {bOff, 396, 1, 67, 24}};
  const auto needed = [](QWidget* c) {
    if (auto* b = qobject_cast<QPushButton*>(c))
      return b->fontMetrics().horizontalAdvance(b->text()) + kButtonAir +
             2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    return qobject_cast<QCheckBox*>(c) ? c->sizeHint().width() : 0;
  };
  int shift = 0;
  for (const TPlace& p : places) {
    const int width = std::max(p.width, needed(p.control));
    p.control->setGeometry(p.left + shift, p.top, width, p.height);
    shift += width - p.width;
  }
}

void TDiagForm::SetItemControlsEnabled(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{comboCtrl, eCtrl, tbCtrl, bOn, bOff}) w->setEnabled(on);
}

const TActuatorItem* TDiagForm::SelectedItem() const {
  const int i = comboCtrl->currentIndex();
  const auto items = Actuators().Items;
  return i >= 0 && static_cast<size_t>(i) < items.size() ? &items[static_cast<size_t>(i)] : nullptr;
}

bool TDiagForm::ItemSupported(const TActuatorItem&) const { return true; }

bool TDiagForm::CtrlSessionUp() const { return session_.SessionUp(); }

void TDiagForm::AttachCtrlChange() {
  if (ctrlChange_) return;
  ctrlChange_ = connect(tbCtrl, &QSlider::valueChanged, this, [this] { Run([this] { tbCtrlChange(tbCtrl); }); });
}

void TDiagForm::DetachCtrlChange() {
  disconnect(ctrlChange_);
  ctrlChange_ = {};
}

void TDiagForm::cbCtrlClick(QObject* Sender) {
  CtrlTextHold = 0;
  if (cbCtrl->isChecked()) {
    if (!CtrlSessionUp() || !ProbeDirectControl()) return;
    SetItemControlsEnabled(true);
    comboCtrlChange(Sender);
  } else {
    SetItemControlsEnabled(false);
    ReleaseControls();
  }
}

void TDiagForm::ShowItemControls(const TActuatorItem& item) {
  const bool bar = item.Controls == TCtrlControls::TrackBar;
  tbCtrl->setVisible(bar);
  bOn->setVisible(item.Controls == TCtrlControls::Buttons || item.Controls == TCtrlControls::OnButton);
  bOff->setVisible(item.Controls == TCtrlControls::Buttons || item.Controls == TCtrlControls::OffButton);
  // Lower end first: a thumb below a raised lower end moves up to it (detached, so
  // without a request). A widened bar stays wide.
  if (bar) {
    tbCtrl->setMinimum(item.BarMin);
    tbCtrl->setMaximum(item.BarMax);
  }
}

void TDiagForm::comboCtrlChange(QObject* Sender) {
  const TActuatorItem* item = SelectedItem();
  if (!item || !CtrlSessionUp()) return;
  DetachCtrlChange();
  ShowItemControls(*item);

  if (!ItemSupported(*item)) {
    ShowUnsupportedItem();
  } else if (item->State == TCtrlState::Routine) {
    // Never read: the text that a button set stays for its hold.
    if (CtrlTextHold > 0)
      --CtrlTextHold;
    else
      eCtrl->setText(CtrlText(item->Routine.RestText));
  } else {
    const TCtrlReply reply = session_.ReadItem(*item);
    if (reply.Verdict == TCtrlVerdict::LinkLost) {
      ShowMessage(reply.Why);
      return;
    }
    if (reply.Verdict == TCtrlVerdict::Refused) {
      // The texts stay; a state that is not known goes. Only the user's own choice
      // hears why and loses it.
      if (!reply.StateKnown) eCtrl->clear();
      if (Sender != ComTimer) {
        comboCtrl->setCurrentIndex(-1);
        ShowMessage(reply.Why);
      }
      // Polls ran under the message and may have ended the connection.
      if (CtrlSessionUp()) AttachCtrlChange();
      return;
    }
    eCtrl->setText(reply.StateText.value_or(QString()));
    if (reply.Thumb) tbCtrl->setValue(*reply.Thumb);
  }
  AttachCtrlChange();
}

void TDiagForm::tbCtrlChange(QObject* Sender) {
  // Every step the bar takes here is one the user asked for.
  if (Sender == tbCtrl) tbCtrl->StopRepeat();
  const TActuatorItem* item = SelectedItem();
  if (!item || !ItemSupported(*item) || !CtrlSessionUp()) return;
  const bool on = Sender == bOn;
  if (item->Send == TCtrlSend::Routine) {
    // The text and its hold are set before the request and stay whatever its answer.
    const bool stop = StopsRoutine(*item, on);
    eCtrl->setText(CtrlText(stop ? kStoppedText : item->Routine.StartText));
    CtrlTextHold = stop ? 0 : item->Routine.StartHold;
  }
  const TCtrlReply reply = session_.SetItem(*item, on, tbCtrl->value());
  // The new state shows at the next refresh.
  if (reply.Verdict == TCtrlVerdict::LinkLost || reply.Verdict == TCtrlVerdict::Refused) ShowMessage(reply.Why);
}

void TDiagForm::ReleaseControls() {
  if (!CtrlSessionUp()) return;
  DetachCtrlChange();
  const TCtrlReply reply = session_.ReleaseItems([this](const TActuatorItem& item) { return ItemSupported(item); });
  if (reply.Verdict == TCtrlVerdict::LinkLost) {
    ShowMessage(reply.Why);
    return;
  }
  AttachCtrlChange();
}

}  // namespace qv
