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
//   between its attempts (ProcessPendingMessages, with input), the silent reconnection
//   between its tries (RepaintWithoutInput, without input), the identification's
//   exchanges once at their start, and before any message or dialog that ends a block
//   (TakeUpBlockedClose, without input).
// - A close asked for inside a block waits (done()): it stops a running set-up after its
//   attempt and is carried out once the outermost block has ended, after the message
//   that ends it. Until then no further command or tick runs and no further dialog opens.
// - A modal box drops every close asked of the window it blocks, and the desktop's close
//   of a blocked window is still queued when its message would open: so every message
//   and dialog of a block first takes up what the desktop sent meanwhile, without the
//   clicks and keys of the blocked time.

#include <QApplication>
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

}  // namespace

TDiagForm::TBlock::TBlock(TDiagForm& form) : form_(form) { ++form_.blockDepth_; }

TDiagForm::TBlock::~TBlock() {
  if (--form_.blockDepth_ == 0) form_.CloseIfWaiting();
}

void TDiagForm::Run(const std::function<void()>& command) {
  if (closing_ || closeWaiting_) return;
  const TBlock block(*this);
  GuardedHandler(this, command);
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
    if (session_.SetupRunning()) session_.AbortSetup();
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

void TDiagForm::TakeUpBlockedClose() {
  // A close among it reaches done(), which keeps it for the end of the block.
  const TInputSwallow swallow;
  QApplication::processEvents();
}

bool TDiagForm::MayOpenDialog() {
  TakeUpBlockedClose();
  return !closeWaiting_;
}

void TDiagForm::ShowMessage(const QString& text) {
  TakeUpBlockedClose();
  Dialogs().ShowMessage(this, text);
}

void TDiagForm::ProcessPendingMessages() { QApplication::processEvents(); }

void TDiagForm::RepaintWithoutInput() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace qv
