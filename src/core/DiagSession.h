#pragma once
// The session with a window's engine controller, apart from the window: every exchange
// with the controller goes through it. The connection set-up, the silent reconnection
// and the session end, the poll step with its turns and tries and the append of each
// main record to the recording buffer; the services of the menus, identification and
// the control panel's requests, each returning what it came to. Everything runs in the
// caller's thread and reports to the window through TSessionWindow.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "core/ActuatorProfile.h"
#include "core/IdentProfile.h"
#include "core/LearningMemory.h"
#include "core/LinkProfile.h"
#include "core/Profile.h"
#include "core/SessionWindow.h"
#include "core/WindowDesign.h"
#include "graph/Recording.h"
#include "link/Kwp.h"
#include "link/KwpRequest.h"

namespace qv {

// A message format with one %s filled with the service's name.
QString ServiceMessage(std::string_view format, const char* service);

// The VKT controller's misfire data: probed by the menu, read by the poll's turns.
inline constexpr TKwpRequest kReadMisfire = {0x21, 0x04};

// What a command's exchange with the controller came to: what it brought, or the
// message that says why not. No value and no message: nothing was sent.
template <class T = std::monostate>
struct TOutcome {
  std::optional<T> Value;
  QString Failure;
  explicit operator bool() const { return Value.has_value(); }
};

// How the controller took a request of the control panel.
enum class TCtrlVerdict {
  Accepted,
  Refused,   // its own refusal or a broken answer: Why says which
  LinkLost,  // the transport failed: the session has ended, Why is the message
  NotSent,   // nothing went out: no session is up, or the thumb stands for no value
};

struct TCtrlReply {
  TCtrlVerdict Verdict = TCtrlVerdict::NotSent;
  QString Why;
  // A read of an item's state that was accepted: its text and where it puts the thumb;
  // StateKnown is false after a broken answer, when the shown state must go.
  std::optional<QString> StateText;
  std::optional<int> Thumb;
  bool StateKnown = true;
};

// A probe of an item that leaves polling and the connection as they are.
enum class TCtrlProbe {
  LinkLost,
  NotSupported,  // the controller's own refusal with subFunctionNotSupported
  Otherwise,
};

class TDiagSession {
 public:
  TDiagSession(const TControllerProfile& profile, const TLinkProfile& link, const TDiagWindowDesign& design,
               TSessionWindow& window, TRecording& recording);

  // ---- State ----
  bool PollingOn() const { return PollingOn_; }  // the poll step may run
  bool Connected() const { return Connected_; }  // the session counts as up
  // The controller's KWP2000 session is up: from the set-up's last request until the
  // session ends, including the window's part of a session's start.
  bool SessionUp() const { return sessionUp_; }
  int32_t ConnectAttempt() const { return ConnectAttempt_; }
  uint32_t TimerTicks() const { return TimerTicks_; }
  uint32_t PollTurn() const { return PollTurn_; }      // 0 main record, 1 codes, 2 misfire, 3 idle
  uint32_t AdcChannel() const { return AdcChannel_; }  // the converter channel read on this tick

  // ---- Connection ----
  // The window is created: polling on and off-line, so that the first tick connects.
  void ArmFirstConnect() {
    TimerTicks_ = 0;
    PollingOn_ = true;
    Connected_ = false;
  }
  // Opens the window's port when needed and sets the connection up behind the window's
  // cancellable message.
  bool Connect();
  // One set-up attempt's requests, from the wake-up on; false (disconnected) when one
  // fails, and at once while connected.
  bool InitECU();
  void Disconnect();
  // The silent re-establishment after a failed poll request (links whose data says
  // so); false when it failed and the session has disconnected. A close that waits
  // stops it after the current attempt.
  bool Reconnect();
  // A running set-up stops after its current attempt (as it and the silent
  // reconnection do once the window waits to close).
  void AbortSetup() { setupAbort_ = true; }
  bool SetupRunning() const { return setupRunning_; }

  // ---- Poll step and recording ----
  void PollStep();
  // Records a main record's response (`resp`, `len` bytes, service identifier first)
  // as a new sample taken at the system tick count `tick` (ms).
  void AppendSample(const uint8_t* resp, int len, uint32_t tick);

  // ---- Services (DiagSessionServices.cpp) ----
  // Each pauses the poll while it talks to the controller and resumes it before it
  // returns, unless the connection has ended; off-line it sends nothing.
  // The reset; once accepted the old session is gone and the port closed, and the
  // controller has had its pause to restart.
  TOutcome<> ResetEcu(bool clearLearning);
  // Learning-memory bank 1 or 2, read in four blocks, as its table's cells.
  TOutcome<TBLMCells> ReadLearningBank(int bank);
  // The set bits of the immobiliser status, and of the two configuration bytes, listed.
  TOutcome<QString> ReadImmoStatus();
  TOutcome<QString> ReadComplect();
  // Whether the controller answers the misfire read.
  TOutcome<> ProbeMisfire();
  // The identification fields' values, one after another, under the hourglass.
  TOutcome<std::vector<TIdValue>> ReadIdValues();
  // Writes every writable field with the bytes that `collect` gives, indexed by field
  // (nothing when it gives none: it has said why); asked only while on-line.
  TOutcome<> WriteIdValues(const std::function<std::optional<std::vector<QByteArray>>()>& collect);

  // ---- Control panel (DiagSessionCtrl.cpp) ----
  // Polling is paused for each and on again before it returns, unless the link was lost.
  // Without a session up none sends anything (NotSent).
  TCtrlReply ReadItem(const TActuatorItem& item);
  // Sets `item`: to what the thumb at `thumb` stands for, or by its button (`on`).
  TCtrlReply SetItem(const TActuatorItem& item, bool on, int thumb);
  // Hands back every item that `supported` lets through; refusals go on to the next.
  TCtrlReply ReleaseItems(const std::function<bool(const TActuatorItem&)>& supported);
  // Reads the state of `id` and leaves polling and the connection as they are.
  TCtrlProbe ProbeItem(uint8_t id);
  // The message of a control-panel request that failed in transport.
  static QString CtrlLinkLostText();

 private:
  class TIdExchange;
  // Polling off for an exchange, and on again once it ends unless the connection has.
  class TPollPause {
   public:
    explicit TPollPause(TDiagSession& s) : s_(s) { s_.PollingOn_ = false; }
    ~TPollPause() { s_.PollingOn_ = s_.Connected_; }
    TPollPause(const TPollPause&) = delete;
    TPollPause& operator=(const TPollPause&) = delete;

   private:
    TDiagSession& s_;
  };

  void StopSession();
  // The attempts of a set-up or reconnection go no further.
  bool AttemptsStopped() const { return setupAbort_ || window_.CloseWaiting(); }
  // Sleeps `ms`, letting the window repaint every few tens of milliseconds.
  void Pause(uint32_t ms);
  void SetSetupLine();
  void WaitForBusSilence();
  bool CompleteSetup();
  // Sends `req` by the poll's rule: up to five tries, the fifth after 150 ms; true on a
  // positive answer.
  bool SendWithTries(const TKwpRequest& req);
  // Reads a record of status bytes that reaches byte `lastByte`.
  bool ReadStatusRecord(const TKwpRequest& req, int lastByte);
  // Ends the session after a control-panel request failed in transport.
  TCtrlReply LinkLost();
  void ShowPollMessage(const QString& text);
  void PollFailed(const char* service, bool keepAlive);
  void RunPollStep();
  uint32_t NextTurn();
  void ClearCodes();
  void ReadMainRecord();
  void ReadConverters();
  void ReadTroubleCodes();
  void ReadMisfire();

  const TControllerProfile& profile_;
  const TLinkProfile& link_;
  const TDiagWindowDesign& design_;
  TSessionWindow& window_;
  TRecording& recording_;
  bool PollingOn_ = false;
  bool Connected_ = false;
  bool sessionUp_ = false;
  int32_t ConnectAttempt_ = 0;
  uint32_t TimerTicks_ = 0;
  uint32_t PollTurn_ = 0;
  uint32_t AdcChannel_ = 0;
  uint32_t ErrorBitmap_ = 0;
  bool setupRunning_ = false;
  bool setupAbort_ = false;       // the connect item asked the set-up to stop
  bool pollMessageOpen_ = false;  // a message of the poll step is on screen
  uint32_t disconnects_ = 0;      // so that a caller sees a Disconnect happen in what it called
  // The window repaints while the line keeps it waiting, whichever exchange it is.
  const TKwpLineWait lineWait_;
};

}  // namespace qv
