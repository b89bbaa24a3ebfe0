/*
 * Plays the adapter and the controller from one worker thread that sleeps in ppoll on the
 * pseudo-terminal and an eventfd. Received bytes are echoed into the output queue and collected
 * until the header shows that a frame is complete. The frame is then checked, answered through the
 * rules, altered by a fault if one waits, and queued with due times for Flush to write. Setters
 * and log queries share this state with the thread under one mutex; SendRaw and the destructor
 * also wake it.
 */
#include "sim/KlineSim.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <numeric>

namespace qv::sim {

using namespace std::chrono_literals;

namespace {

constexpr auto kWakeUpSilence = 300ms;
// A tester writes a frame back to back; a longer gap ends a frame that is still
// incomplete, as a controller's inter-byte timer would.
constexpr auto kFrameGap = 100ms;
constexpr size_t kUnknown = SIZE_MAX;

// Total length of a frame from its first bytes, or kUnknown while the header is
// still incomplete.
size_t FrameLength(const TBytes& f) {
  // Needs at least one byte. The low six bits hold the data length; when they are 0 a separate
  // length byte follows the header. 0x82 gives 2 + 4 = 6: format, two addresses, two data bytes,
  // checksum.
  const uint8_t fmt = f[0];
  if (fmt == 0x00) return f.size() >= 2 ? f[1] + 3u : kUnknown;
  if (fmt <= 0x3F) return fmt + 2u;
  if ((fmt & 0x3F) == 0) return f.size() >= 4 ? f[3] + 5u : kUnknown;
  return (fmt & 0x3Fu) + 4u;
}

uint8_t Sum(TBytes::const_iterator begin, TBytes::const_iterator end) {
  return static_cast<uint8_t>(std::accumulate(begin, end, 0u));
}

// The data bytes of a complete frame with a correct checksum addressed to
// `address` (or without addresses); empty otherwise.
TBytes DataOf(const TBytes& f, uint8_t address) {
  // The checksum is the sum of the bytes before it, modulo 256. A valid frame that announces no
  // data also ends up empty here, so the caller ignores it like a broken one.
  if (Sum(f.begin(), f.end() - 1) != f.back()) return {};
  const uint8_t fmt = f[0];
  if ((fmt & 0xC0) != 0 && f[1] != address) return {};
  const size_t start = fmt == 0x00 ? 2 : fmt <= 0x3F ? 1 : (fmt & 0x3F) == 0 ? 4 : 3;
  return TBytes(f.begin() + static_cast<long>(start), f.end() - 1);
}

}  // namespace

TKlineSim::TKlineSim(TSimProfile profile) : profile_(std::move(profile)), pty_(OpenPty()) {
  // The eventfd, state and rules must be ready before the thread starts, because Run uses them at
  // once.
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  state_.Baud = profile_.InitBaud;
  rules_ = profile_.Rules;
  thread_ = std::thread(&TKlineSim::Run, this);
}

TKlineSim::~TKlineSim() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // The thread may be in ppoll without a timeout and would not notice stop_ by itself. The
  // descriptors are closed only after the join, since Run still uses them until then.
  Wake();
  thread_.join();
  ClosePty(pty_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void TKlineSim::Wake() const {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void TKlineSim::SetP2(int ms) {
  std::lock_guard lock(mutex_);
  p2_ = std::chrono::milliseconds(ms);
}

void TKlineSim::SetP3Max(int ms) {
  std::lock_guard lock(mutex_);
  p3Max_ = std::chrono::milliseconds(ms);
}

void TKlineSim::SetPacing(bool on) {
  std::lock_guard lock(mutex_);
  pacing_ = on;
}

void TKlineSim::SetEcho(bool on) {
  std::lock_guard lock(mutex_);
  echo_ = on;
}

void TKlineSim::AddRule(TSimRule rule) {
  std::lock_guard lock(mutex_);
  // Handle searches from the back, so a rule added later wins.
  rules_.push_back(std::move(rule));
}

void TKlineSim::QueueFault(const TFault& fault, int times) {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < times; ++i) faults_.push_back(fault);
}

void TKlineSim::SetAwake() {
  std::lock_guard lock(mutex_);
  state_ = TSimState{};
  state_.Awake = true;
  state_.Baud = profile_.InitBaud;
  // Restarts the P3max period; with an old time here the next frame would find the controller
  // asleep again.
  lastRequest_ = TSimClock::now();
}

void TKlineSim::SendRaw(const TBytes& bytes) {
  {
    std::lock_guard lock(mutex_);
    const auto now = TSimClock::now();
    // The bytes join the end of the queue, so an answer still waiting for P2 goes out before them.
    for (uint8_t b : bytes) out_.push_back({b, now});
  }
  Wake();
}

TSimState TKlineSim::State() const {
  std::lock_guard lock(mutex_);
  // Sleep is worked out on a copy: state_ itself falls asleep only when the next complete frame
  // arrives, and a caller must not see it awake until then.
  TSimState s = state_;
  if (s.Awake && p3Max_.count() > 0 && TSimClock::now() - lastRequest_ > p3Max_) {
    s = TSimState{};
    s.Baud = profile_.InitBaud;
  }
  return s;
}

TLineSettings TKlineSim::Line() const { return ReadLine(pty_.Master); }

std::vector<TSimFrame> TKlineSim::Frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

size_t TKlineSim::BytesReceived() const {
  std::lock_guard lock(mutex_);
  return bytesReceived_;
}

bool TKlineSim::WaitForFrames(size_t count, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  // Frames logged before the call count too, as do complete frames the controller ignored. False
  // means the time ran out.
  return framesChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return frames_.size() >= count; });
}

void TKlineSim::ClearLog() {
  std::lock_guard lock(mutex_);
  frames_.clear();
  bytesReceived_ = 0;
}

std::chrono::microseconds TKlineSim::ByteTime() const {
  const uint32_t baud = lineBaud_ ? lineBaud_ : profile_.InitBaud;
  // Ten bits in microseconds, rounded down: 961 at 10400 baud. Until the tester has sent
  // something, the initial speed stands in.
  return std::chrono::microseconds(10'000'000 / baud);  // start, 8 data and stop bit
}

void TKlineSim::Run() {
  uint8_t buf[512];
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // The mutex is held at the top of each round and released while waiting, so that other threads
    // can queue bytes or faults. Each path below takes it again before stop_ is tested.
    const TSimClock::time_point next = Flush(TSimClock::now());
    lock.unlock();

    pollfd fds[2] = {{pty_.Master, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    timespec ts{};
    timespec* timeout = nullptr;
    if (next != TSimClock::time_point::max()) {
      const auto ns =
          std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(next - TSimClock::now()).count());
      ts = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
      timeout = &ts;
    }
    ::ppoll(fds, 2, timeout, nullptr);
    if (fds[1].revents & POLLIN) {
      uint64_t v;
      // Resets the eventfd's counter; otherwise it would stay readable and the loop would spin.
      [[maybe_unused]] ssize_t n = ::read(wakeFd_, &v, sizeof v);
    }
    if (fds[0].revents & POLLIN) {
      // Read after poll said bytes are waiting, so the tester set this speed
      // before it wrote them.
      const uint32_t baud = ReadLine(pty_.Master).Baud;
      const ssize_t n = ::read(pty_.Master, buf, sizeof buf);
      const TSimClock::time_point t = TSimClock::now();
      lock.lock();
      if (n > 0) OnBytes(buf, static_cast<size_t>(n), t, baud);
      continue;
    }
    // A hang-up makes ppoll return at once for as long as it lasts; the pause keeps the loop from
    // using a whole core.
    if (fds[0].revents & (POLLHUP | POLLERR)) std::this_thread::sleep_for(1ms);
    lock.lock();
  }
}

TSimClock::time_point TKlineSim::Flush(TSimClock::time_point now) {
  while (!out_.empty()) {
    const auto pace = pacing_ ? ByteTime() : 0us;
    // A byte waits for its own earliest time and for its gap after the last byte written,
    // whichever is later. Paced at 10400 baud, bytes within a frame leave at least 961 µs apart.
    const auto dueOf = [&](const TOut& o) { return std::max(o.NotBefore, lastTx_ + o.GapAfterPrev + pace); };
    const auto due = dueOf(out_.front());
    if (due > now) return due;
    // Without pacing, everything already due goes out in one write.
    size_t count = 1;
    uint8_t batch[512];
    batch[0] = out_.front().Byte;
    // The batch ends before a byte that has a gap or is not due yet, so the next frame keeps its
    // P2 delay.
    while (!pacing_ && count < out_.size() && count < sizeof batch && out_[count].GapAfterPrev == 0us &&
           out_[count].NotBefore <= now)
      batch[count] = out_[count].Byte, ++count;
    const ssize_t n = ::write(pty_.Master, batch, count);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) return now + 1ms;  // the tester is not reading yet
      out_.clear();
      break;
    }
    // A write may take only part of the batch; the rest stays queued for the next turn.
    out_.erase(out_.begin(), out_.begin() + n);
    lastTx_ = lastActivity_ = now;
    anyActivity_ = true;
  }
  return TSimClock::time_point::max();
}

void TKlineSim::OnBytes(const uint8_t* bytes, size_t n, TSimClock::time_point t, uint32_t baud) {
  lineBaud_ = baud;
  for (size_t i = 0; i < n; ++i) {
    ++bytesReceived_;
    // Drops the incomplete frame and starts a new one with this byte. Bytes from one read share
    // the same time, so a gap shows only between reads.
    if (!cur_.empty() && (t - lastRx_ > kFrameGap || baud != curInfo_.Baud)) cur_.clear();
    if (cur_.empty()) {
      curInfo_ = TSimFrame{};
      curInfo_.Start = t;
      // Without earlier traffic the silence counts as an hour, which lets the first frame be a
      // wake-up.
      curInfo_.SilenceBefore =
          anyActivity_ ? std::chrono::duration_cast<std::chrono::microseconds>(t - lastActivity_) : 1h;
      curInfo_.Baud = baud;
      // Decided on the first byte because echoing starts before the frame is complete. The fault
      // is only looked at here; OnFrame removes it.
      curNoEcho_ = !echo_ || (!faults_.empty() && faults_.front().Kind == TFault::TKind::NoEcho);
    }
    lastRx_ = lastActivity_ = t;
    anyActivity_ = true;
    if (!curNoEcho_) out_.push_back({bytes[i], t});
    cur_.push_back(bytes[i]);
    // kUnknown equals no real size, so an incomplete header simply waits for more bytes.
    if (cur_.size() == FrameLength(cur_)) OnFrame(t);
  }
}

void TKlineSim::ApplyP3(TSimClock::time_point now) {
  if (state_.Awake && p3Max_.count() > 0 && now - lastRequest_ > p3Max_) {
    state_ = TSimState{};
    state_.Baud = profile_.InitBaud;
  }
}

void TKlineSim::OnFrame(TSimClock::time_point t) {
  TSimFrame fr = curInfo_;
  fr.Raw = std::move(cur_);
  cur_.clear();
  fr.End = t;
  std::optional<TFault> fault;
  if (!faults_.empty()) {
    fault = faults_.front();
    faults_.pop_front();
  }
  // Judged by the frame's first byte: a request that starts within P3max still counts if its last
  // byte comes later.
  ApplyP3(fr.Start);
  fr.Data = DataOf(fr.Raw, profile_.Address);

  const bool startComm = fr.Data == TBytes{0x81};
  const TBytes startAnswer{0xC1, profile_.KeyBytes[0], profile_.KeyBytes[1]};
  fr.WakeUp = startComm && fr.SilenceBefore >= kWakeUpSilence && fr.Baud == profile_.InitBaud;
  bool accepted = false;
  std::optional<TBytes> answer;
  if (fr.WakeUp) {
    // A wake-up also resets a controller that is already awake, including a speed changed since.
    state_ = TSimState{};
    state_.Awake = true;
    state_.Baud = profile_.InitBaud;
    accepted = true;
    answer = startAnswer;
  } else if (!fr.Data.empty() && state_.Awake && fr.Baud == state_.Baud) {
    accepted = true;
    // The handler runs before the fault is applied, so its changes to state_ stay even if the
    // answer is then suppressed or damaged.
    answer = startComm ? std::optional<TBytes>(startAnswer) : Handle(fr.Data);
  }
  if (accepted) {
    // Ignored frames do not extend the time until sleep.
    lastRequest_ = t;
    fr.Answered = Schedule(fr.Data, answer, fault, t);
  }
  frames_.push_back(std::move(fr));
  framesChanged_.notify_all();
}

std::optional<TBytes> TKlineSim::Handle(const TBytes& data) {
  // An empty optional from a handler means no answer, unlike finding no rule, which gets the
  // refusal below.
  for (auto it = rules_.rbegin(); it != rules_.rend(); ++it)
    if (it->Matches(data)) return it->Handler(data, state_);
  return TBytes{0x7F, data[0], 0x11};  // serviceNotSupported
}

TBytes TKlineSim::FrameOf(const TBytes& data) const {
  // Up to 63 data bytes fit the format byte: three bytes give 0x83 or, without addresses, 0x03.
  // Zero or 64 to 255 need the separate length byte, and anything beyond 255 is cut off.
  const size_t len = std::min<size_t>(data.size(), 255);
  TBytes f;
  if (profile_.Header == TSimHeader::Addressed) {
    f = len > 0 && len <= 63 ? TBytes{static_cast<uint8_t>(0x80 | len), 0xF1, profile_.Address}
                             : TBytes{0x80, 0xF1, profile_.Address, static_cast<uint8_t>(len)};
  } else {
    f = len > 0 && len <= 63 ? TBytes{static_cast<uint8_t>(len)} : TBytes{0x00, static_cast<uint8_t>(len)};
  }
  f.insert(f.end(), data.begin(), data.begin() + static_cast<long>(len));
  f.push_back(Sum(f.begin(), f.end()));
  return f;
}

void TKlineSim::QueueFrame(const TBytes& frame, TSimClock::time_point notBefore) {
  // Only the first byte carries the delay. Its gap counts from the previous byte sent, so frames
  // queued with the same start time still go out P2 apart: with 25 ms, at roughly 25, 50 and 75
  // ms.
  for (size_t i = 0; i < frame.size(); ++i)
    out_.push_back({frame[i], i == 0 ? notBefore : TSimClock::time_point{}, i == 0 ? p2_ : 0us});
}

bool TKlineSim::Schedule(const TBytes& request, const std::optional<TBytes>& answer, const std::optional<TFault>& fault,
                         TSimClock::time_point t) {
  using K = TFault::TKind;
  const TSimClock::time_point first = t + p2_;
  const uint8_t sid = request[0];
  const size_t before = out_.size();
  // No fault is handled like NoEcho, which affects the echo alone and leaves the answer as it is.
  const K kind = fault ? fault->Kind : K::NoEcho;
  switch (kind) {
    case K::NoEcho:
      if (answer) QueueFrame(FrameOf(*answer), first);
      break;
    case K::Silence: break;
    case K::BadChecksum:
      if (answer) {
        TBytes f = FrameOf(*answer);
        ++f.back();
        QueueFrame(f, first);
      }
      break;
    case K::CutShort:
      if (answer) {
        TBytes f = FrameOf(*answer);
        // Cutting never lengthens the frame, and a negative Count keeps nothing.
        f.resize(std::min<size_t>(f.size(), static_cast<size_t>(std::max(0, fault->Count))));
        QueueFrame(f, first);
      }
      break;
    // Sent even when the handler gave no answer, as are Reply, Raw and ZeroLength.
    case K::Negative: QueueFrame(FrameOf({0x7F, sid, fault->Code}), first); break;
    case K::Pending:
      for (int i = 0; i < fault->Count; ++i) QueueFrame(FrameOf({0x7F, sid, 0x78}), first);
      if (answer) QueueFrame(FrameOf(*answer), first);
      break;
    case K::Reply: QueueFrame(FrameOf(fault->Bytes), first); break;
    case K::Raw: QueueFrame(fault->Bytes, first); break;
    case K::ShortPositive:
      if (answer) {
        TBytes a = *answer;
        a.resize(std::min<size_t>(a.size(), static_cast<size_t>(std::max(0, fault->Count))));
        QueueFrame(FrameOf(a), first);
      }
      break;
    case K::ZeroLength: QueueFrame(FrameOf({}), first); break;
  }
  // The echo was queued before the count was taken, so growth means answer bytes.
  return out_.size() > before;
}

}  // namespace qv::sim
