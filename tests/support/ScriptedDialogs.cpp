/*
 * Stands in for the program's dialogs while the object lives. Messages, questions and errors are
 * logged first, then passed to the test's hook; questions and file dialogs then take their reply
 * from the front of a queue.
 */
#include "support/ScriptedDialogs.h"

#include <QDialog>
#include <QWidget>

namespace qv::test {

ScriptedDialogs::ScriptedDialogs() { SetDialogs(this); }
ScriptedDialogs::~ScriptedDialogs() { SetDialogs(nullptr); }

void ScriptedDialogs::ShowMessage(QWidget* parent, const QString& text) {
  messages << text;
  if (onMessage) onMessage(text);
  if (realBoxes) QtDialogs().ShowMessage(parent, text);
}

TAnswer ScriptedDialogs::Confirm(QWidget*, const QString& text) {
  questions << text;
  // Runs before the queue is looked at, so the hook can still push the answer to this very
  // question.
  if (onQuestion) onQuestion(text);
  if (answers.empty()) return TAnswer::Cancel;
  const TAnswer a = answers.front();
  answers.pop_front();
  return a;
}

void ScriptedDialogs::ShowError(QWidget*, const QString& text) {
  errors << text;
  if (onMessage) onMessage(text);
}

QString ScriptedDialogs::GetOpenFileName(QWidget*, const QString& filter, const QString&) {
  filters << filter;
  if (fileNames.empty()) return {};
  QString f = fileNames.front();
  fileNames.pop_front();
  return f;
}

// Open and save dialogs draw on one queue of names and one filter log, so a test queues names in
// the order of the calls.
QString ScriptedDialogs::GetSaveFileName(QWidget* parent, const QString& filter, const QString& ext) {
  return GetOpenFileName(parent, filter, ext);
}

namespace {

// Counts itself in progressOpen from construction to destruction. It reads cancelProgress afresh
// on each call and refers to the ScriptedDialogs, which must outlive it.
class ScriptedCancellable final : public TCancellableMessage {
 public:
  explicit ScriptedCancellable(ScriptedDialogs& d) : d_(d) { ++d_.progressOpen; }
  ~ScriptedCancellable() override { --d_.progressOpen; }
  bool Cancelled() const override { return d_.cancelProgress; }

 private:
  ScriptedDialogs& d_;
};

}  // namespace

std::unique_ptr<TCancellableMessage> ScriptedDialogs::ShowCancellableMessage(QWidget*, const QString& text) {
  progressTexts << text;
  return std::make_unique<ScriptedCancellable>(*this);
}

std::unique_ptr<QWidget> ScriptedDialogs::ShowInfoWindow(QWidget*, const QString& text) {
  infoTexts << text;
  return std::make_unique<QWidget>();
}

// Without a hook the dialog is rejected without being run.
int ScriptedDialogs::ExecModal(QDialog* dialog) { return onModal ? onModal(dialog) : QDialog::Rejected; }

}  // namespace qv::test
