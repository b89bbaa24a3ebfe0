#pragma once
// A small captioned window with a close box that lives inside its parent's client
// area, as the diagnostic window's trouble-code, learning-memory and misfire windows
// do: it can be dragged by its caption within the parent, comes to the front when
// used, is not resizable, and closing only hides it. Shown, it moves up as far as it
// must to lie inside the parent.
//
// While shown it sets its bit in the owner's Tag, and clears it when closed. The Tag
// must outlive the window's use; the window never touches it while being destroyed,
// so it may die together with its owner in any order. The owner keeps its newest
// instance in a QPointer: closed instances stay hidden children until the owner dies.

#include <QFrame>
#include <QMetaObject>
#include <QRect>
#include <QStyle>
#include <cstdint>
#include <functional>

class QPushButton;

namespace qv {

class TChildWindow : public QFrame {
  Q_OBJECT

 public:
  // `parent` is the widget whose client area holds the window (for a main window its
  // central widget); `clientSize` is the size of the area below the caption.
  TChildWindow(QWidget* parent, int32_t& parentTag, int32_t openBit, QSize clientSize);
  ~TChildWindow() override;

  // The area below the caption that the window's controls fill.
  QWidget* Client() const { return client_; }
  // Whether the focus is inside the window (its caption is drawn active then).
  bool IsActive() const { return active_; }

 protected:
  int32_t& ParentTag() { return parentTag_; }
  // The panel along the bottom of the client area that holds the buttons, `height`
  // high; `above` fills the rest of the client area.
  QFrame* AddBottomPanel(int height, QWidget* above);
  // A push button with a glyph at `geometry` of `panel`. Enter presses the focused one.
  QPushButton* AddButton(QFrame* panel, const QString& text, QStyle::StandardPixmap glyph, QRect geometry);
  // The button that Enter presses while the focus is elsewhere in the window.
  void SetDefaultButton(QPushButton* button);
  // Runs a button handler so that an error reaches the standard error display.
  void Guarded(const std::function<void()>& handler);

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  class TCaptionBar;
  void SetActive(bool active);

  int32_t& parentTag_;
  const int32_t openBit_;
  TCaptionBar* caption_ = nullptr;
  QWidget* client_ = nullptr;
  QPushButton* defaultButton_ = nullptr;
  bool active_ = false;
  QMetaObject::Connection focusWatch_;
};

}  // namespace qv
