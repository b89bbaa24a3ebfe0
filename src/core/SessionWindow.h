#pragma once
// What the controller session needs of the window it runs for: it shows the link
// state, the values read and the messages, and takes its own part of a session's start
// and end. The session itself holds no widget.

#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/DtcList.h"
#include "core/Misfire.h"

namespace qv {

// The link state that the window shows.
enum class TLinkStatus { Offline, Online, Connecting };

class TSessionWindow {
 public:
  virtual ~TSessionWindow() = default;

  // ---- Link state and messages ----
  // Connecting shows the session's ConnectAttempt.
  virtual void ShowLinkStatus(TLinkStatus state) = 0;
  // A modal message; the session goes on once it is closed.
  virtual void ShowMessage(const QString& text) = 0;

  // The window's Tag, the bits that it shares with its child windows (TagErrListOpen
  // and the others); the session clears TagClearCodes once the controller accepted it.
  virtual int32_t WindowTag() const = 0;
  virtual void CodesCleared() = 0;
  // The window waits to close: a command sends nothing more.
  virtual bool CloseWaiting() const = 0;

  // ---- Connection set-up ----
  // The number n of the port COMn that a connection opens.
  virtual int32_t PortNumber() const = 0;
  // The set-up begins: its message with the Cancel button is on screen on return.
  virtual void OpenSetupMessage() = 0;
  virtual bool SetupCancelled() const = 0;
  virtual void CloseSetupMessage() = 0;
  // All attempts failed or were cancelled: `text` is the failure's message.
  virtual void SetupFailed(const QString& text) = 0;
  // Between set-up attempts (and once as identification begins) the window stays
  // responsive.
  virtual void ProcessPendingMessages() = 0;
  // The line keeps the window waiting (a request's tries, a pending answer, a pause,
  // a long run of requests): the window may repaint and answer the desktop, taking no
  // input. Called often; the window does its work only every so often.
  virtual void RepaintWithoutInput() = 0;
  // The hourglass, for the silent reconnection and identification.
  virtual void ShowBusy(bool busy) = 0;
  // The window's part of a session's start: before it counts as up (what runs there
  // may end the connection again), and once it is up.
  virtual void PrepareSessionStart() = 0;
  virtual void SessionStarted() = 0;
  // The window's part of a session's end: before the session-ending requests, after.
  virtual void SessionEnding() = 0;
  virtual void SessionEnded() = 0;

  // ---- Poll step ----
  // The display is stopped: only the keep-alive goes out.
  virtual bool Stopped() const = 0;
  virtual void ShowErrorCount(uint8_t n) = 0;
  // Record `index` has been written; it counts once this returns.
  virtual void SampleAppended(int index) = 0;
  // The recording buffer has just become full: recording stops.
  virtual void RecordingStopped() = 0;
  // Direct control of the actuators is on: the poll refreshes the item's state.
  virtual bool DirectControlOn() const = 0;
  virtual void RefreshActuator() = 0;
  virtual bool ConvertersShown() const = 0;
  // The value of channel `i` of the link data's converter table.
  virtual void ShowAdcValue(size_t i, double value) = 0;
  virtual void ShowTroubleCodes(const TDtcList& list) = 0;
  virtual void ShowMisfire(const TMisfireRows& rows) = 0;
};

}  // namespace qv
