#pragma once
// The session with a window's engine controller, apart from the window: the connection
// set-up, the silent reconnection and the session end, the poll step with its turns and
// tries, and the append of each main record to the recording buffer. Everything runs in
// the caller's thread and reports to the window through TSessionWindow.

#include <QString>
#include <cstdint>
#include <string_view>

#include "core/LinkProfile.h"
#include "core/Profile.h"
#include "core/SessionWindow.h"
#include "graph/Recording.h"
#include "link/KwpRequest.h"

namespace qv {

// A message format with one %s filled with the service's name.
QString ServiceMessage(std::string_view format, const char* service);

class TDiagSession {
 public:
  TDiagSession(const TControllerProfile& profile, const TLinkProfile& link, TSessionWindow& window,
               TRecording& recording);

  // ---- State ----
  bool PollingOn = false;  // the poll step may run
  bool Connected = false;  // a KWP2000 session is up
  int32_t ConnectAttempt = 0;
  uint32_t TimerTicks = 0;
  uint32_t PollTurn = 0;     // rotation of the reads: 0 main record, 1 codes, 2 misfire, 3 idle
  uint32_t AdcChannel = 0;   // the converter channel read on this tick (one-channel reads)
  uint32_t ErrorBitmap = 0;  // the error bitmap of the latest main record, where there is one
  // Bits shared with the child windows (TagErrListOpen and the others).
  int32_t Tag = 0;

  // ---- Connection ----
  // Opens the window's port when needed and sets the connection up behind the window's
  // cancellable message.
  bool Connect();
  bool InitECU();
  void Disconnect();
  void StopSession();
  // The silent re-establishment after a failed poll request (links whose data says
  // so); false when it failed and the session has disconnected.
  bool Reconnect();
  // A running set-up stops after its current attempt.
  void AbortSetup() { setupAbort_ = true; }
  bool SetupRunning() const { return setupRunning_; }
  // Counts Disconnect calls, so that a caller sees one happen in what it called.
  uint32_t Disconnects() const { return disconnects_; }

  // ---- Poll step and recording ----
  void PollStep();
  // Sends `req` by the poll's rule: up to five tries, the fifth after 150 ms; true on a
  // positive answer.
  bool SendWithTries(const TKwpRequest& req);
  // Records a main record's response (`resp`, `len` bytes, service identifier first)
  // as a new sample taken at the system tick count `tick` (ms).
  void AppendSample(const uint8_t* resp, int len, uint32_t tick);

 private:
  void SetSetupLine();
  void WaitForBusSilence();
  bool CompleteSetup();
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
  TSessionWindow& window_;
  TRecording& recording_;
  bool setupRunning_ = false;
  bool setupAbort_ = false;       // the connect item or a close asked the set-up to stop
  bool pollMessageOpen_ = false;  // a message of the poll step is on screen
  uint32_t disconnects_ = 0;
};

}  // namespace qv
