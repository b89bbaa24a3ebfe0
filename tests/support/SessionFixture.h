#pragma once
// A controller session of each kind talking to its simulated controller over a
// pseudo-terminal that COM1 points at, reporting to a window that only records what it
// was told. The test drives the set-up and the poll steps itself.

#include <gtest/gtest.h>

#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/DiagSession.h"
#include "link/ComPort.h"
#include "link/Kwp.h"
#include "sim/KlineSim.h"
#include "sim/SimControllers.h"
#include "support/Controllers.h"
#include "support/SimRequests.h"
#include "support/TempSettings.h"

namespace qv::test {

using sim::TBytes;
using sim::TSimFrame;

// Writes down what the session reports; answers its questions from its fields.
class TRecordingWindow : public TSessionWindow {
 public:
  void ShowLinkStatus(TLinkStatus state) override { statuses.push_back(state); }
  int32_t WindowTag() const override { return tag; }
  void CodesCleared() override { tag &= ~TagClearCodes; }
  bool CloseWaiting() const override { return closeWaiting; }
  void ShowMessage(const QString& text) override {
    messages << text;
    if (onMessage) onMessage();
  }
  int32_t PortNumber() const override { return 1; }
  void OpenSetupMessage() override { ++setupMessages; }
  bool SetupCancelled() const override { return cancelAtAttempt > 0 && session->ConnectAttempt() >= cancelAtAttempt; }
  void CloseSetupMessage() override { --setupMessages; }
  void SetupFailed(const QString& text) override { messages << text; }
  void ProcessPendingMessages() override {
    ++pendingRuns;
    if (onPendingMessages) onPendingMessages();
  }
  void RepaintWithoutInput() override {
    ++repaints;
    repaintTimes.push_back(std::chrono::steady_clock::now());
  }
  void ShowBusy(bool busy) override {
    busyLevel += busy ? 1 : -1;
    busyCalls.push_back(busy);
  }
  void PrepareSessionStart() override {}
  void SessionStarted() override { ++starts; }
  void SessionEnding() override {}
  void SessionEnded() override { ++ends; }
  bool Stopped() const override { return stopped; }
  void ShowErrorCount(uint8_t n) override { errorCounts.push_back(n); }
  void SampleAppended(int) override {}
  void RecordingStopped() override { ++recordingStops; }
  bool DirectControlOn() const override { return false; }
  void RefreshActuator() override {}
  bool ConvertersShown() const override { return converters; }
  void ShowAdcValue(size_t i, double value) override { adcValues.emplace_back(i, value); }
  void ShowTroubleCodes(const TDtcList& list) override { codeLists.push_back(list); }
  void ShowMisfire(const TMisfireRows& rows) override {
    ++misfires;
    lastMisfire = rows;
  }

  TDiagSession* session = nullptr;
  int cancelAtAttempt = 0;  // the person presses Cancel once this attempt runs
  bool stopped = false;
  bool converters = false;
  int32_t tag = 0;            // the window's Tag
  bool closeWaiting = false;  // a close waits for the command to end
  // Runs inside ProcessPendingMessages, as the messages taken in there would.
  std::function<void()> onPendingMessages;
  // Runs while a message is open, as the ticks that arrive under it would.
  std::function<void()> onMessage;
  int pendingRuns = 0;
  std::vector<bool> busyCalls;  // each ShowBusy, in order
  std::vector<TLinkStatus> statuses;
  QStringList messages;
  int setupMessages = 0, repaints = 0, busyLevel = 0, starts = 0, ends = 0, recordingStops = 0, misfires = 0;
  std::vector<uint8_t> errorCounts;
  std::vector<std::chrono::steady_clock::time_point> repaintTimes;
  std::vector<std::pair<size_t, double>> adcValues;
  std::vector<TDtcList> codeLists;
  TMisfireRows lastMisfire;
};

class SessionTest : public ::testing::Test {
 protected:
  void TearDown() override {
    session.reset();
    CloseComPort();
    sim.reset();
  }

  // The session of `kind` and its controller on the line that COM1 is; a deaf one
  // listens to another address and so never answers.
  TDiagSession& Start(TEcuType kind, bool deaf = false) {
    session.reset();
    CloseComPort();
    auto c = sim::MakeController(kind);
    if (deaf) c.Profile.Address = 0x33;
    ecu = c.Ecu;
    memory = c.Memory;
    ident = c.Ident;
    actuators = c.Actuators;
    sim = std::make_unique<sim::TKlineSim>(std::move(c.Profile));
    settings.Set("Ports", "COM1", QString::fromStdString(sim->Path()));
    window = TRecordingWindow{};
    design = DesignOf(kind);
    session = std::make_unique<TDiagSession>(ProfileOf(kind), LinkOf(kind), design, window, recording);
    window.session = session.get();
    EXPECT_TRUE(recording.Allocate(kRecordingBufferSize, ProfileOf(kind).RecordSize));
    return *session;
  }
  // Started and connected, with the line log cleared.
  TDiagSession& Online(TEcuType kind) {
    TDiagSession& s = Start(kind);
    EXPECT_TRUE(s.Connect()) << NameOf(kind);
    sim->ClearLog();
    return s;
  }

  std::vector<TSimFrame> Requests() const { return RequestsOf(*sim); }
  size_t CountOf(const TBytes& data) const { return test::CountOf(*sim, data); }
  // The requests one poll step sent.
  std::vector<TBytes> Tick() {
    return SentDuring(*sim, [&] { session->PollStep(); });
  }
  // The request at `index` (from 0) since the log was cleared came after 150 ms of
  // silence, as the fifth try of a request does.
  void ExpectWaitedBefore(size_t index) const {
    const auto r = Requests();
    ASSERT_GT(r.size(), index);
    EXPECT_GE(r[index].SilenceBefore, std::chrono::milliseconds(148));
  }
  // The controller answers `request` with `answer` from now on.
  void Override(const TBytes& request, const TBytes& answer) { sim->AddRule(sim::Answer(request, answer)); }
  // Whether polling was on while `exchange` talked to the controller, as the engine's
  // hook before its first sending sees it. None: nothing was sent.
  template <class F>
  std::optional<bool> PollingDuring(F&& exchange) {
    std::optional<bool> seen;
    const TKwpLineWait look([&] {
      if (!seen) seen = session->PollingOn();
    });
    exchange();
    return seen;
  }

  TempSettings settings;
  std::unique_ptr<sim::TKlineSim> sim;
  std::shared_ptr<sim::TSimEcu> ecu;
  std::shared_ptr<sim::TSimMemory> memory;
  std::shared_ptr<sim::TSimIdent> ident;
  std::shared_ptr<sim::TSimActuators> actuators;
  TDiagWindowDesign design;
  TRecordingWindow window;
  TRecording recording;
  std::unique_ptr<TDiagSession> session;
};

}  // namespace qv::test
