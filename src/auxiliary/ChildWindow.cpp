#include "auxiliary/ChildWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "platform/Dialogs.h"

namespace qv {

namespace {

constexpr int kBorder = 3;          // fixed frame of a tool window
constexpr int kCaptionHeight = 16;  // small caption bar
constexpr int kCloseBox = 13;
constexpr int kDragGrip = 24;  // what must stay inside the parent to drag it back

}  // namespace

// The small caption bar: the window's title, its close box, and the place to drag it by.
class TChildWindow::TCaptionBar : public QWidget {
 public:
  explicit TCaptionBar(TChildWindow* window) : QWidget(window), window_(window) {
    close_ = new QToolButton(this);
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setIconSize(QSize(kCloseBox - 4, kCloseBox - 4));
    close_->setFocusPolicy(Qt::NoFocus);
    connect(close_, &QToolButton::clicked, window, &QWidget::close);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    close_->setGeometry(width() - kCloseBox - 2, (height() - kCloseBox) / 2, kCloseBox, kCloseBox);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool active = window_->IsActive();
    p.fillRect(rect(), palette().color(active ? QPalette::Highlight : QPalette::Mid));
    QFont f = window_->font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(palette().color(active ? QPalette::HighlightedText : QPalette::Light));
    const QRect text = rect().adjusted(3, 0, -(kCloseBox + 4), 0);
    p.drawText(text,
               Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(window_->windowTitle(), Qt::ElideRight, text.width()));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    dragOffset_ = e->globalPosition().toPoint() - window_->pos();
    dragging_ = true;
    window_->raise();
    window_->SetActive(true);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!dragging_ || !window_->parentWidget()) return;
    // Keep the caption within reach: it cannot leave the parent's client area.
    const QSize area = window_->parentWidget()->size();
    QPoint to = e->globalPosition().toPoint() - dragOffset_;
    to.setX(std::clamp(to.x(), kDragGrip - window_->width(), std::max(0, area.width() - kDragGrip)));
    to.setY(std::clamp(to.y(), 0, std::max(0, area.height() - kCaptionHeight)));
    window_->move(to);
  }
  void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

 private:
  TChildWindow* window_;
  QToolButton* close_;
  QPoint dragOffset_;
  bool dragging_ = false;
};

TChildWindow::TChildWindow(QWidget* parent, int32_t& parentTag, int32_t openBit, QSize clientSize)
    : QFrame(parent), parentTag_(parentTag), openBit_(openBit) {
  // Pixel sizes of the form, not scaled with the screen's density.
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPixelSize(11);
  setFont(f);
  // The look of a window of its own, whatever colours the parent paints itself in.
  QPalette own = QApplication::palette();
  for (int g = 0; g < QPalette::NColorGroups; ++g)
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
      const auto group = QPalette::ColorGroup(g);
      const auto role = QPalette::ColorRole(r);
      own.setBrush(group, role, own.brush(group, role));
    }
  setPalette(own);
  setAutoFillBackground(true);
  setFrameStyle(QFrame::WinPanel | QFrame::Raised);
  setFixedSize(clientSize.width() + 2 * kBorder, clientSize.height() + 2 * kBorder + kCaptionHeight);
  caption_ = new TCaptionBar(this);
  caption_->setGeometry(kBorder, kBorder, clientSize.width(), kCaptionHeight);
  client_ = new QWidget(this);
  client_->setGeometry(kBorder, kBorder + kCaptionHeight, clientSize.width(), clientSize.height());
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    const bool inside = now && isAncestorOf(now);
    if (inside && !active_) raise();
    SetActive(inside);
  });
}

TChildWindow::~TChildWindow() {
  // Children dying below this destructor move the focus; this part is gone by then.
  disconnect(focusWatch_);
}

QFrame* TChildWindow::AddBottomPanel(int height, QWidget* above) {
  const QSize area = client_->size();
  auto* panel = new QFrame(client_);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(0, area.height() - height, area.width(), height);
  above->setParent(client_);
  above->setGeometry(0, 0, area.width(), area.height() - height);
  return panel;
}

QPushButton* TChildWindow::AddButton(QFrame* panel, const QString& text, QStyle::StandardPixmap glyph, QRect geometry) {
  auto* b = new QPushButton(style()->standardIcon(glyph), text, panel);
  b->setGeometry(geometry);
  b->setAutoDefault(true);
  return b;
}

void TChildWindow::SetDefaultButton(QPushButton* button) {
  defaultButton_ = button;
  button->setDefault(true);
}

void TChildWindow::Guarded(const std::function<void()>& handler) { GuardedHandler(this, handler); }

void TChildWindow::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  caption_->update();
}

void TChildWindow::showEvent(QShowEvent* e) {
  QFrame::showEvent(e);
  parentTag_ |= openBit_;
  // The designed place where the window fits in the parent's client area; else just
  // so much higher that it lies inside (at its top when it is taller than the area).
  if (const QWidget* area = parentWidget()) {
    const int lowest = std::max(0, area->height() - height());
    if (y() > lowest) move(x(), lowest);
  }
  raise();
}

void TChildWindow::closeEvent(QCloseEvent* e) {
  parentTag_ &= ~openBit_;
  e->accept();  // closing hides the window; it is not destroyed
}

void TChildWindow::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowTitleChange) caption_->update();
  QFrame::changeEvent(e);
}

void TChildWindow::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && defaultButton_ && defaultButton_->isEnabled()) {
    defaultButton_->click();
    return;
  }
  QFrame::keyPressEvent(e);
}

}  // namespace qv
