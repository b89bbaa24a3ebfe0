#pragma once
// Every message box, question, file dialog and modal showing of the program goes
// through this seam, so that tests can answer them without a person.

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class QDialog;
class QFileDialog;

namespace qv {

enum class TAnswer { Yes, No, Cancel };

// A message window with a single Cancel button, shown without making it modal while a
// long operation goes on; the operation looks at Cancelled() between its steps (which
// process pending messages). Closing the window counts as Cancel; destroying the object
// takes the window away.
class TCancellableMessage {
 public:
  virtual ~TCancellableMessage() = default;
  virtual bool Cancelled() const = 0;
};

class TDialogs {
 public:
  virtual ~TDialogs() = default;
  // A plain message box with an OK button.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // The platform's confirmation with Yes, No and Cancel.
  virtual TAnswer Confirm(QWidget* parent, const QString& text) = 0;
  // The application's standard error display.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // File dialogs; an empty result means the user cancelled.
  virtual QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& defaultExt) = 0;
  virtual QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& defaultExt) = 0;
  // Shows a dialog modally and returns its result code (QDialog::Accepted / Rejected).
  virtual int ExecModal(QDialog* dialog) = 0;
  // Shows an information message with a Cancel button without making it modal.
  virtual std::unique_ptr<TCancellableMessage> ShowCancellableMessage(QWidget* parent, const QString& text) = 0;
  // Shows an information message without buttons and without waiting, on top of the
  // other windows and centred over `over` (or the screen); it does not take the focus.
  // Destroying the widget takes the message away.
  virtual std::unique_ptr<QWidget> ShowInfoWindow(QWidget* over, const QString& text) = 0;
};

// The dialogs in use: Qt's own unless a test has put others in place.
TDialogs& Dialogs();
// Qt's own, whatever is in place.
TDialogs& QtDialogs();
// Puts `d` in place (nullptr restores Qt's own); the caller keeps ownership.
void SetDialogs(TDialogs* d);

// Sets up a file dialog as the program's commands run it: `filter` in the dialog's
// notation, the default extension, an existing file to open, and for saving an
// existing file replaced without a question.
void SetUpFileDialog(QFileDialog& dlg, const QString& filter, const QString& defaultExt, bool save);

// Runs a UI handler so that no exception escapes into Qt's event dispatch:
// an error goes to the standard error display, after `beforeError` where given.
void GuardedHandler(QWidget* parent, const std::function<void()>& handler,
                    const std::function<void()>& beforeError = {});

}  // namespace qv
