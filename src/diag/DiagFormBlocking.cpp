// How the diagnostic window behaves while it blocks.
//
// Every exchange with the controller runs in the window's thread and blocks it: a
// command (menu item, control-panel control, key) or a timer tick runs to its end,
// however long its requests take. The model, carried out here and nowhere else:
// - Every command and every tick runs inside a block (Run, ComTimerTimer). Blocks nest:
//   a tick may run under the message box of a command. The session keeps the rest: a
//   tick sends nothing while a command has polling paused, nor while a poll step's own
//   message is open.
// - Inside a block messages are processed only where a step asks for it: the set-up
//   between its attempts (ProcessPendingMessages, with input), the identification's
//   exchanges once at their start (the same), and otherwise only without input:
//   - while the line keeps the window waiting (RepaintWithoutInput, which the session
//     calls between the tries of every request, after a pending answer and in its
//     pauses), once the block has gone 200 ms without taking input and every 50 ms
//     after, so that the window repaints and answers the desktop at least twice a
//     second;
//   - before any message or dialog that ends a block (TakeUpBlockedClose);
//   - as a block ends that went that long without taking input.
//   None of these runs a command or a tick, so no box opens in them and no second
//   exchange starts inside the first. Their input is dropped, as a person who clicked
//   into a window that showed itself busy expects: it never acts later on controls
//   whose meaning has changed meanwhile. During the set-up it is kept instead for the
//   set-up's next look, with its Cancel among it.
// - A close asked for inside a block waits (done()): it stops a running set-up or
//   silent reconnection after its attempt and is carried out once the outermost block
//   has ended, after the message that ends it. Until then no further command or tick
//   runs and no further dialog opens.
// - A modal box drops every close asked of the window it blocks, and the desktop's close
//   of a blocked window is still queued when its message would open: so every message
//   and dialog of a block first takes up what the desktop sent meanwhile.

#include <QApplication>
#include <QScopedValueRollback>
#include <QTimer>

#include "diag/DiagForm.h"
#include "platform/Dialogs.h"

namespace qv {

namespace {

// Swallows the input that reaches any widget while it is installed.
class TInputSwallow final : public QObject {
 public:
  TInputSwallow() { QApplication::instance()->installEventFilter(this); }
  ~TInputSwallow() override { QApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd: return e->spontaneous() || e->type() == QEvent::Shortcut;
      default: return false;
    }
  }
};

// A block repaints once it has gone this long without taking input, and then this often.
constexpr qint64 kBusyAfterMs = 200;
constexpr qint64 kRepaintEveryMs = 50;

}  // namespace

TDiagForm::TBlock::TBlock(TDiagForm& form) : form_(form) {
  ++form_.blockDepth_;
  // The block was dispatched by an event loop that took input until now.
  form_.InputTaken();
}

TDiagForm::TBlock::~TBlock() {
  if (form_.sinceInput_.elapsed() >= kBusyAfterMs) form_.TakeUpBlockedClose();
  if (--form_.blockDepth_ == 0) form_.CloseIfWaiting();
}

void TDiagForm::Run(const std::function<void()>& command) {
  if (closing_ || closeWaiting_ || withoutInput_) return;
  const TBlock block(*this);
  Guarded(command);
}

void TDiagForm::Guarded(const std::function<void()>& handler) {
  GuardedHandler(this, handler, [this] { TakeUpBlockedClose(); });
}

void TDiagForm::OnComTimer() {
  // Ticks arrive under message boxes too: none may run before the window is built or
  // once it is closing.
  if (!created_) return;
  Run([this] { ComTimerTimer(); });
}

void TDiagForm::ComTimerTimer() {
  const TBlock block(*this);
  session_.PollStep();
}

// Every way of closing (the frame's close button, a close() call) ends here.
void TDiagForm::done(int result) {
  if (blockDepth_ > 0) {
    // A running set-up or reconnection sees it and stops after its attempt.
    closeWaiting_ = true;
    closeResult_ = result;
    return;
  }
  if (!closing_) {
    closing_ = true;
    GuardedHandler(this, [this] { FormClose(); });
  }
  QDialog::done(result);
}

void TDiagForm::CloseIfWaiting() {
  if (!closeWaiting_ || blockDepth_ > 0) return;
  closeWaiting_ = false;
  // The close goes on once the caller has unwound.
  QTimer::singleShot(0, this, [this] { done(closeResult_); });
}

void TDiagForm::InputTaken() {
  sinceInput_.start();
  sinceEvents_.start();
}

void TDiagForm::RunEventsWithoutInput(TInputKept kept) {
  const QScopedValueRollback<bool> guard(withoutInput_, true);
  if (kept == TInputKept::Dropped) {
    const TInputSwallow swallow;
    QApplication::processEvents();
  } else {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  sinceEvents_.start();
}

void TDiagForm::TakeUpBlockedClose() {
  // A close among it reaches done(), which keeps it for the end of the block.
  RunEventsWithoutInput(TInputKept::Dropped);
  InputTaken();
}

void TDiagForm::RepaintWithoutInput() {
  // Outside a block (the window's own closing) the window is not blocked by a person's
  // command, and nothing may be taken in.
  if (blockDepth_ == 0 || withoutInput_) return;
  if (sinceInput_.elapsed() < kBusyAfterMs || sinceEvents_.elapsed() < kRepaintEveryMs) return;
  RunEventsWithoutInput(session_.SetupRunning() ? TInputKept::ForTheSetup : TInputKept::Dropped);
}

bool TDiagForm::MayOpenDialog() {
  TakeUpBlockedClose();
  return !closeWaiting_;
}

void TDiagForm::ShowMessage(const QString& text) {
  TakeUpBlockedClose();
  Dialogs().ShowMessage(this, text);
  InputTaken();
}

void TDiagForm::ProcessPendingMessages() {
  QApplication::processEvents();
  InputTaken();
}

}  // namespace qv
