#pragma once
// A K-line adapter and an engine controller behind it, on a pseudo-terminal: the
// tester opens Path() as its serial port. The adapter echoes every byte; the
// controller wakes on a StartCommunication frame after at least 300 ms of silence
// (a pseudo-terminal carries no break), listens only at its own speed (read from
// the tester's settings), answers after P2 with correctly framed responses, falls
// asleep after P3max without a request, and can be told to misbehave request by
// request. Runs in its own thread; one instance per test, any number in parallel.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/SimLine.h"
#include "sim/SimProfile.h"

namespace qv::sim {

using TSimClock = std::chrono::steady_clock;

// A misbehaviour for one request frame. Faults are taken in order, one per complete
// frame the controller receives at its speed; a frame it ignores (asleep, bad
// checksum, another address) uses up its fault without effect.
struct TFault {
  enum class TKind {
    NoEcho,         // the adapter does not echo this frame
    Silence,        // no answer
    BadChecksum,    // the answer's checksum byte is off by one
    CutShort,       // only the first Count bytes of the answer frame
    Negative,       // [7F SID Code] in place of the answer
    Pending,        // Count times [7F SID 78], P2 apart, then the answer
    Reply,          // Bytes as the answer's data, framed as usual
    Raw,            // Bytes sent as they are, no framing
    ShortPositive,  // the answer's data cut to its first Count bytes
    ZeroLength,     // a frame announcing no data bytes
  };
  TKind Kind = TKind::Silence;
  int Count = 0;
  uint8_t Code = 0;
  TBytes Bytes;

  static TFault NoEcho() { return Of(TKind::NoEcho); }
  static TFault Silence() { return Of(TKind::Silence); }
  static TFault BadChecksum() { return Of(TKind::BadChecksum); }
  static TFault CutShort(int keepBytes) { return Of(TKind::CutShort, keepBytes); }
  static TFault Negative(uint8_t code) { return Of(TKind::Negative, 0, code); }
  static TFault Pending(int times) { return Of(TKind::Pending, times); }
  static TFault Reply(TBytes data) { return Of(TKind::Reply, 0, 0, std::move(data)); }
  static TFault Raw(TBytes frame) { return Of(TKind::Raw, 0, 0, std::move(frame)); }
  static TFault ShortPositive(int keepData) { return Of(TKind::ShortPositive, keepData); }
  static TFault ZeroLength() { return Of(TKind::ZeroLength); }

 private:
  static TFault Of(TKind kind, int count = 0, uint8_t code = 0, TBytes bytes = {}) {
    TFault f;
    f.Kind = kind;
    f.Count = count;
    f.Code = code;
    f.Bytes = std::move(bytes);
    return f;
  }
};

// One request frame as the controller received it.
struct TSimFrame {
  TBytes Raw;                                  // header and checksum included
  TBytes Data;                                 // service identifier first; empty if not a valid frame
  TSimClock::time_point Start, End;            // arrival of its first and last byte
  std::chrono::microseconds SilenceBefore{0};  // the idle line before its first byte
  uint32_t Baud = 0;                           // the tester's speed
  bool WakeUp = false;                         // taken as the fast initialisation
  bool Answered = false;
};

class TKlineSim {
 public:
  explicit TKlineSim(TSimProfile profile = GenericProfile());
  ~TKlineSim();
  TKlineSim(const TKlineSim&) = delete;
  TKlineSim& operator=(const TKlineSim&) = delete;

  // The tester's end of the line.
  const std::string& Path() const { return pty_.SlavePath; }

  void SetP2(int ms);           // delay before an answer, 25 ms unless set
  void SetP3Max(int ms);        // sleep after this long without a request; 0 = never; 5000 unless set
  void SetPacing(bool on);      // space every byte sent by its time on the line (10 bits)
  void SetEcho(bool on);        // an adapter without echo
  void AddRule(TSimRule rule);  // overrides the profile's rows for what it matches
  void QueueFault(const TFault& fault, int times = 1);
  // Starts the controller awake at its initial speed, as if just woken up.
  void SetAwake();
  // Puts bytes on the line at once (noise, a late answer).
  void SendRaw(const TBytes& bytes);

  TSimState State() const;
  TLineSettings Line() const;
  std::vector<TSimFrame> Frames() const;
  size_t BytesReceived() const;
  // True once `count` frames have been received since the last ClearLog.
  bool WaitForFrames(size_t count, int timeoutMs) const;
  void ClearLog();

 private:
  struct TOut {
    uint8_t Byte;
    TSimClock::time_point NotBefore;
    std::chrono::microseconds GapAfterPrev{0};
  };

  void Run();
  void OnBytes(const uint8_t* bytes, size_t n, TSimClock::time_point t, uint32_t baud);
  void OnFrame(TSimClock::time_point t);
  std::optional<TBytes> Handle(const TBytes& data);
  // Queues the answer as the fault alters it; false when nothing goes out.
  bool Schedule(const TBytes& request, const std::optional<TBytes>& answer, const std::optional<TFault>& fault,
                TSimClock::time_point t);
  TBytes FrameOf(const TBytes& data) const;
  void QueueFrame(const TBytes& frame, TSimClock::time_point notBefore);
  // Writes what is due; the time the next byte falls due, or max() for none.
  TSimClock::time_point Flush(TSimClock::time_point now);
  void ApplyP3(TSimClock::time_point now);  // falls asleep after P3max without a request
  void Wake() const;
  std::chrono::microseconds ByteTime() const;

  TSimProfile profile_;
  TPty pty_;
  int wakeFd_ = -1;

  mutable std::mutex mutex_;
  mutable std::condition_variable framesChanged_;
  bool stop_ = false;
  TSimState state_;
  std::chrono::milliseconds p2_{25}, p3Max_{5000};
  bool pacing_ = false, echo_ = true;
  std::vector<TSimRule> rules_;
  std::deque<TFault> faults_;
  std::vector<TSimFrame> frames_;
  size_t bytesReceived_ = 0;
  uint32_t lineBaud_ = 0;

  // The frame being received.
  TBytes cur_;
  TSimFrame curInfo_;
  bool curNoEcho_ = false;
  TSimClock::time_point lastRx_{}, lastActivity_{}, lastRequest_{};
  bool anyActivity_ = false;

  std::deque<TOut> out_;
  TSimClock::time_point lastTx_{};

  std::thread thread_;
};

}  // namespace qv::sim
