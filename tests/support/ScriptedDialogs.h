#pragma once
// Answers the program's message boxes, questions and file dialogs from a script,
// and records what was shown, so that no test ever waits on a person.

#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>

#include "platform/Dialogs.h"

namespace qv::test {

class ScriptedDialogs : public TDialogs {
 public:
  ScriptedDialogs();   // puts itself in place
  ~ScriptedDialogs();  // restores Qt's own dialogs

  void ShowMessage(QWidget* parent, const QString& text) override;
  TAnswer Confirm(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
  QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& defaultExt) override;
  QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& defaultExt) override;
  int ExecModal(QDialog* dialog) override;
  std::unique_ptr<TCancellableMessage> ShowCancellableMessage(QWidget* parent, const QString& text) override;
  std::unique_ptr<QWidget> ShowInfoWindow(QWidget* over, const QString& text) override;

  // What to answer next; an empty queue answers Cancel, an empty file name, or
  // rejects the dialog.
  std::deque<TAnswer> answers;
  std::deque<QString> fileNames;
  // Called for a modal dialog instead of running its loop; returns the result code.
  std::function<int(QDialog*)> onModal;
  // Called while a message or error is "shown", as a person would see it.
  std::function<void(const QString&)> onMessage;
  // Messages open as Qt's real boxes, which the test itself must close.
  bool realBoxes = false;
  // Called while a question is open, before it is answered.
  std::function<void(const QString&)> onQuestion;

  QStringList messages;   // texts of ShowMessage, in order
  QStringList errors;     // texts of ShowError
  QStringList questions;  // texts of Confirm
  QStringList filters;    // filters of the file dialogs

  // Cancellable messages: their texts in order, how many are on screen now, and the
  // person's Cancel: set it (from any thread) and every open one reads as cancelled.
  QStringList progressTexts;
  int progressOpen = 0;
  std::atomic<bool> cancelProgress{false};

  // Information windows without buttons: their texts in order; each is a hidden
  // widget that lives as long as the program keeps it.
  QStringList infoTexts;
};

}  // namespace qv::test
