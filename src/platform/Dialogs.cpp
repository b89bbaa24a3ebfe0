/*
 * Implements the dialog seam with Qt widgets and lets one pointer redirect it. Dialogs() resolves
 * to whatever SetDialogs put in place, or else to a single Qt object built on first use. That
 * object runs message boxes and file dialogs in nested event loops, while the cancellable message
 * and the information window come back without waiting for an answer and stay until the returned
 * object is destroyed. GuardedHandler reports errors through the same seam, so a replacement sees
 * them too.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <exception>

namespace qv {

namespace {

// Upper limit of the wait, in milliseconds: a window that is never exposed then delays the
// operation but does not hang it.
constexpr int kExposeWaitMs = 2000;

// The click only sets a flag, and Cancelled() only reads it: event processing has to run between
// two looks, or the flag cannot change.
class TQtCancellableMessage final : public TCancellableMessage {
 public:
  TQtCancellableMessage(QWidget* parent, const QString& text)
      : box_(new QMessageBox(QMessageBox::Information, QApplication::applicationDisplayName(), text,
                             QMessageBox::Cancel, parent)) {
    box_->button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box_->setModal(false);
    // The Cancel button and the window's close box both end up here.
    finished_ = QObject::connect(box_, &QDialog::finished, [this] { cancelled_ = true; });
    box_->show();
    // The operation blocks as soon as this returns: the box must be on screen, text and
    // button painted, before. Under a window manager the mapping takes a round trip.
    QElapsedTimer waited;
    waited.start();
    // Each round handles events for at most about 10 ms. Leaving out user input keeps a click
    // queued for later event processing instead of acting on it here.
    while (!box_->windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs)
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    box_->repaint();
  }
  ~TQtCancellableMessage() override {
    // The lambda holds `this`, so the link is cut before the box goes.
    QObject::disconnect(finished_);
    delete box_.data();
  }
  bool Cancelled() const override { return cancelled_; }

 private:
  // Becomes null when the parent deletes the box first; the delete in the destructor then does
  // nothing.
  QPointer<QMessageBox> box_;
  QMetaObject::Connection finished_;
  bool cancelled_ = false;
};

// The information icon and the text, as a message box has them, but no button.
std::unique_ptr<QWidget> MakeInfoWindow(QWidget* over, const QString& text) {
  // No parent, so the returned pointer is the sole owner; the layout and the labels are children
  // and go with the window.
  auto w = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
  w->setWindowTitle(QApplication::applicationDisplayName());
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  auto* row = new QHBoxLayout(w.get());
  row->setContentsMargins(16, 12, 24, 20);
  row->setSpacing(16);
  auto* icon = new QLabel(w.get());
  const int size = w->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, w.get());
  icon->setPixmap(w->style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, w.get()).pixmap(size, size));
  icon->setAlignment(Qt::AlignTop);
  row->addWidget(icon);
  row->addWidget(new QLabel(text, w.get()));
  // The size has to be settled before the centring below reads it.
  w->adjustSize();
  const QRect area = over ? over->frameGeometry() : QApplication::primaryScreen()->availableGeometry();
  QRect r = w->frameGeometry();
  r.moveCenter(area.center());
  w->move(r.topLeft());
  w->show();
  return w;
}

class TQtDialogs final : public TDialogs {
 public:
  void ShowMessage(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, Title(), text, QMessageBox::Ok, parent);
    box.exec();
  }
  TAnswer Confirm(QWidget* parent, const QString& text) override {
    QMessageBox box(
        QMessageBox::Question, Title(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    switch (box.exec()) {
      case QMessageBox::Yes: return TAnswer::Yes;
      case QMessageBox::No: return TAnswer::No;
      // Escape and the close box land here too, as Qt maps them to the Cancel button.
      default: return TAnswer::Cancel;
    }
  }
  void ShowError(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::Critical, Title(), text, QMessageBox::Ok, parent);
    box.exec();
  }
  QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& defaultExt) override {
    return RunFileDialog(parent, filter, defaultExt, QFileDialog::AcceptOpen);
  }
  QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& defaultExt) override {
    return RunFileDialog(parent, filter, defaultExt, QFileDialog::AcceptSave);
  }
  int ExecModal(QDialog* dialog) override { return dialog->exec(); }
  std::unique_ptr<TCancellableMessage> ShowCancellableMessage(QWidget* parent, const QString& text) override {
    return std::make_unique<TQtCancellableMessage>(parent, text);
  }
  std::unique_ptr<QWidget> ShowInfoWindow(QWidget* over, const QString& text) override {
    return MakeInfoWindow(over, text);
  }

 private:
  static QString Title() { return QApplication::applicationDisplayName(); }
  static QString RunFileDialog(QWidget* parent, const QString& filter, const QString& defaultExt,
                               QFileDialog::AcceptMode mode) {
    QFileDialog dlg(parent);
    SetUpFileDialog(dlg, filter, defaultExt, mode == QFileDialog::AcceptSave);
    // Cancelling and an empty selection both give a null string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
  }
};

// Not owned: an object put in place has to stay alive until another one, or nullptr, replaces it.
TDialogs* current = nullptr;

}  // namespace

TDialogs& QtDialogs() {
  static TQtDialogs d;
  return d;
}

void SetUpFileDialog(QFileDialog& dlg, const QString& filter, const QString& defaultExt, bool save) {
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setNameFilter(filter);
  // Added only to a typed name without a suffix: "dump" with "bin" becomes "dump.bin".
  dlg.setDefaultSuffix(defaultExt);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The commands replace an existing file of the chosen name without asking first.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, save);
  // The list of file types names the types as the commands describe them; the
  // patterns in brackets after each description still choose the files.
  dlg.setOption(QFileDialog::HideNameFilterDetails, true);
}

TDialogs& Dialogs() { return current ? *current : QtDialogs(); }

void SetDialogs(TDialogs* d) { current = d; }

void GuardedHandler(QWidget* parent, const std::function<void()>& handler, const std::function<void()>& beforeError) {
  QString error;
  try {
    handler();
    return;
  } catch (const std::exception& e) {
    // Copied out, as the exception may be gone once the catch block ends; its text is read as
    // UTF-8.
    error = QString::fromUtf8(e.what());
  } catch (...) {
    error = QStringLiteral("Внутренняя ошибка");
  }
  // This runs outside the try block, so `beforeError` itself must not throw.
  if (beforeError) beforeError();
  Dialogs().ShowError(parent, error);
}

}  // namespace qv
