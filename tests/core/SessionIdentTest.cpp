// Identification, immobiliser status and equipment configuration in the controller
// session against the simulated controllers.

#include <functional>

#include "core/IdentProfile.h"
#include "sim/SimServices.h"
#include "support/SessionFixture.h"

namespace qv::test {
namespace {

using Sent = std::vector<TBytes>;
using TBytesList = std::optional<std::vector<QByteArray>>;

const QString kReadFailed = QStringLiteral("Связь прервана: ReadDataByLocalIdentifier");
const QString kWriteFailed = QStringLiteral("Связь прервана: WriteDataByLocalIdentifier");
const TBytes kImmo{0x21, 0xA0};
const TBytes kComplect{0x21, 0x01};

TBytes BytesOf(const TKwpRequest& r) { return TBytes(r.Bytes.begin(), r.Bytes.begin() + r.Len); }

class SessionIdentTest : public SessionTest {
 protected:
  // What the window saw when the session let it take in its pending messages.
  struct TPending {
    int busyLevel = 0;
    bool pollingOn = true;
    size_t requestsBefore = 0;
  };
  // Records each run of the pending messages; `then` runs inside it, as a message
  // taken in there would.
  void WatchPendingMessages(const std::function<void()>& then = {}) {
    window.pendingRuns = 0;
    window.busyCalls.clear();
    window.onPendingMessages = [this, then] {
      pending = {window.busyLevel, session->PollingOn(), Requests().size()};
      if (then) then();
    };
  }
  void ExpectOnePendingRunUnderTheHourglass() const {
    EXPECT_EQ(window.pendingRuns, 1);
    EXPECT_EQ(pending.busyLevel, 1);
    EXPECT_FALSE(pending.pollingOn);
    EXPECT_EQ(pending.requestsBefore, 0u);
    EXPECT_EQ(window.busyCalls, (std::vector<bool>{true, false}));
  }
  Sent ReadRequests() const {
    Sent out;
    for (const TIdField& f : design.Ident->IdFields) out.push_back(BytesOf(f.IdReadRequest));
    return out;
  }

  TPending pending;
};

class SessionIdentEachKindTest : public SessionIdentTest, public ::testing::WithParamInterface<TEcuType> {};
INSTANTIATE_TEST_SUITE_P(AllKinds, SessionIdentEachKindTest, ::testing::ValuesIn(kAllControllers), kControllerName);

// The hourglass goes on, the pending messages are taken in once with polling off, then
// each field is read with its own request in table order and its value is that of its
// own answer; the hourglass goes and polling is on again.
TEST_P(SessionIdentEachKindTest, ReadsEveryFieldUnderTheHourglass) {
  TDiagSession& s = Online(GetParam());
  WatchPendingMessages();
  TOutcome<std::vector<TIdValue>> values;
  EXPECT_EQ(SentDuring(*sim, [&] { values = s.ReadIdValues(); }), ReadRequests());
  ExpectOnePendingRunUnderTheHourglass();
  ASSERT_TRUE(values);
  EXPECT_TRUE(values.Failure.isEmpty());
  const auto fields = design.Ident->IdFields;
  ASSERT_EQ(values.Value->size(), fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const std::optional<TBytes> answer = ident->Answer(BytesOf(fields[i].IdReadRequest));
    ASSERT_TRUE(answer);
    const TIdValue own = IdValue(fields[i].Form, *answer);
    EXPECT_EQ((*values.Value)[i].Bytes, own.Bytes);
    EXPECT_EQ((*values.Value)[i].Text, own.Text);
  }
  EXPECT_TRUE(s.PollingOn());
}

// A field the controller refuses: the fields before it are read, it is tried five
// times, the fifth after 150 ms, and the reading ends with the message and no values.
TEST_P(SessionIdentEachKindTest, RefusedFieldEndsTheReading) {
  TDiagSession& s = Online(GetParam());
  const Sent reads = ReadRequests();
  // The system name: the eighth field of the VKT controller, the fifth of the others.
  const auto refused = static_cast<size_t>(std::find(reads.begin(), reads.end(), TBytes{0x1A, 0x97}) - reads.begin());
  ASSERT_LT(refused, reads.size());
  Override(reads[refused], {0x7F, reads[refused][0], 0x31});
  WatchPendingMessages();
  TOutcome<std::vector<TIdValue>> values;
  Sent expected(reads.begin(), reads.begin() + static_cast<long>(refused));
  expected.insert(expected.end(), 5, reads[refused]);
  EXPECT_EQ(SentDuring(*sim, [&] { values = s.ReadIdValues(); }), expected);
  ExpectWaitedBefore(refused + 4);
  EXPECT_FALSE(values);
  EXPECT_EQ(values.Failure, kReadFailed);
  EXPECT_EQ(window.busyCalls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(s.Connected());
  EXPECT_TRUE(s.PollingOn());
}

// A close taken in with the pending messages, or a connection that ended there: the
// reading and the writing send nothing and say nothing; the hourglass goes, and
// polling is on again only while the session is up.
TEST_F(SessionIdentTest, CloseOrLostConnectionInThePendingMessagesSendsNothing) {
  struct TCase {
    const char* name;
    std::function<void()> then;
    bool connected;
  };
  const TCase cases[] = {
      {"close waits", [this] { window.closeWaiting = true; }, true},
      {"connection ended", [this] { session->Disconnect(); }, false},
  };
  for (const TCase& c : cases) {
    for (const bool write : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (write ? ", write" : ", read"));
      TDiagSession& s = Online(TEcuType::VKT);
      WatchPendingMessages([&] {
        c.then();
        sim->ClearLog();
      });
      if (write) {
        const TOutcome<> written =
            s.WriteIdValues([&]() -> TBytesList { return std::vector<QByteArray>(design.Ident->IdFields.size()); });
        // A write that the lost connection kept from the controller says so.
        EXPECT_FALSE(written);
        EXPECT_EQ(written.Failure,
                  c.connected ? QString() : QStringLiteral("Связь прервана: WriteDataByLocalIdentifier"));
      } else {
        const auto values = s.ReadIdValues();
        EXPECT_FALSE(values);
        EXPECT_TRUE(values.Failure.isEmpty());
      }
      EXPECT_TRUE(Requests().empty());
      EXPECT_EQ(window.pendingRuns, 1);
      EXPECT_EQ(window.busyCalls, (std::vector<bool>{true, false}));
      EXPECT_EQ(s.Connected(), c.connected);
      EXPECT_EQ(s.PollingOn(), c.connected);
    }
  }
}

// The VKT controller's writable fields are written in table order, each with the bytes
// the caller gives for it, changed or not, after the pending messages were taken in once
// under the hourglass; the bytes are asked for once, before.
TEST_F(SessionIdentTest, VktWriteSendsEveryWritableFieldInTableOrder) {
  TDiagSession& s = Online(TEcuType::VKT);
  std::vector<QByteArray> bytes;
  for (size_t i = 0; i < design.Ident->IdFields.size(); ++i) bytes.push_back("field " + QByteArray::number(i));
  int asked = 0;
  WatchPendingMessages([&] { EXPECT_EQ(asked, 1); });
  TOutcome<> written;
  const Sent sent = SentDuring(*sim, [&] {
    written = s.WriteIdValues([&]() -> TBytesList {
      ++asked;
      return bytes;
    });
  });
  const auto write = [&](uint8_t id, size_t field) {
    TBytes b{0x3B, id};
    b.insert(b.end(), bytes[field].begin(), bytes[field].end());
    return b;
  };
  EXPECT_EQ(sent, (Sent{write(0xA1, 0), write(0xA2, 1), write(0xA3, 2), write(0x90, 3), write(0x98, 8)}));
  ExpectOnePendingRunUnderTheHourglass();
  EXPECT_TRUE(written);
  EXPECT_TRUE(written.Failure.isEmpty());
  EXPECT_TRUE(s.PollingOn());
}

// Bytes the caller does not give (it has said why) send nothing, show no hourglass and
// leave polling on; controllers without writable fields write nothing.
TEST_F(SessionIdentTest, NothingIsWrittenWithoutBytesOrWritableFields) {
  for (TEcuType kind : kAllControllers) {
    SCOPED_TRACE(NameOf(kind));
    TDiagSession& s = Online(kind);
    WatchPendingMessages();
    TOutcome<> written;
    EXPECT_TRUE(
        SentDuring(*sim, [&] { written = s.WriteIdValues([]() -> TBytesList { return std::nullopt; }); }).empty());
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.Failure.isEmpty());
    EXPECT_TRUE(window.busyCalls.empty());
    EXPECT_TRUE(s.PollingOn());
    if (kind == sim::TEcuType::VKT) continue;
    EXPECT_TRUE(SentDuring(*sim, [&] {
                  written = s.WriteIdValues(
                      [&]() -> TBytesList { return std::vector<QByteArray>(design.Ident->IdFields.size(), "x"); });
                }).empty());
    EXPECT_TRUE(written);
    EXPECT_TRUE(s.PollingOn());
  }
}

// A write the controller refuses: the fields before it stay written, it is tried five
// times, the fifth after 150 ms, and those after it are not sent.
TEST_F(SessionIdentTest, VktRefusedWriteStopsThere) {
  TDiagSession& s = Online(TEcuType::VKT);
  sim->AddRule({{0x3B, 0xA3}, -1, [](const TBytes&, sim::TSimState&) -> std::optional<TBytes> {
                  return TBytes{0x7F, 0x3B, 0x22};
                }});
  WatchPendingMessages();
  TOutcome<> written;
  const Sent sent = SentDuring(*sim, [&] {
    written =
        s.WriteIdValues([&]() -> TBytesList { return std::vector<QByteArray>(design.Ident->IdFields.size(), "x"); });
  });
  Sent heads;
  for (const TBytes& b : sent) heads.push_back({b[0], b[1]});
  EXPECT_EQ(heads,
            (Sent{{0x3B, 0xA1}, {0x3B, 0xA2}, {0x3B, 0xA3}, {0x3B, 0xA3}, {0x3B, 0xA3}, {0x3B, 0xA3}, {0x3B, 0xA3}}));
  ExpectWaitedBefore(6);
  EXPECT_FALSE(written);
  EXPECT_EQ(written.Failure, kWriteFailed);
  EXPECT_EQ(window.busyCalls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(s.Connected());
  EXPECT_TRUE(s.PollingOn());
}

// ---- Immobiliser status and equipment configuration ----

struct TStatusCase {
  const char* name;
  TEcuType kind;
  TBytes request;
  TBytes answer;  // empty: the controller's own
  QString text;
};

void PrintTo(const TStatusCase& c, std::ostream* os) { *os << c.name; }

class SessionStatusTest : public SessionTest, public ::testing::WithParamInterface<TStatusCase> {
 protected:
  TOutcome<QString> Read(const TBytes& request) {
    return request == kComplect ? session->ReadComplect() : session->ReadImmoStatus();
  }
};

// The set bits of the status bytes, each on its line, from one read with polling paused.
TEST_P(SessionStatusTest, ListsTheSetBits) {
  const TStatusCase& c = GetParam();
  TDiagSession& s = Online(c.kind);
  if (!c.answer.empty()) Override(c.request, c.answer);
  TOutcome<QString> status;
  EXPECT_EQ(SentDuring(*sim, [&] { status = Read(c.request); }), Sent{c.request});
  ASSERT_TRUE(status);
  EXPECT_EQ(*status.Value, c.text);
  EXPECT_TRUE(status.Failure.isEmpty());
  EXPECT_EQ(PollingDuring([&] { Read(c.request); }), false);
  EXPECT_TRUE(s.PollingOn());
}

const TStatusCase kStatusCases[] = {
    {"VktImmoOwn", TEcuType::VKT, kImmo, {}, QStringLiteral("* разрешение запуска\r\n")},
    {"VktImmo30",
     TEcuType::VKT,
     kImmo,
     {0x61, 0xA0, 0xFF, 0x30},
     QStringLiteral("* ошибка связи с иммобилизатором\r\n* разрешение запуска\r\n")},
    {"VktImmoNone", TEcuType::VKT, kImmo, {0x61, 0xA0, 0xFF, 0x00, 0xFF}, QString()},
    {"M797Immo41", TEcuType::M797E2, kImmo, {0x61, 0xA0, 0x00, 0xFF, 0x41}, QStringLiteral("* ЭБУ необучен\r\n* \r\n")},
    {"M797ImmoOwn", TEcuType::M797E2, kImmo, {}, QStringLiteral("* ЭБУ разблокирован\r\n* быстрый старт разрешен\r\n")},
    {"VktComplect0180",
     TEcuType::VKT,
     kComplect,
     {0x61, 0x01, 0x01, 0x80},
     QStringLiteral("* флаг комплектации датчиком кислорода\r\n* резерв\r\n")},
    {"VktComplectNone", TEcuType::VKT, kComplect, {0x61, 0x01, 0x00, 0x00}, QString()},
};
INSTANTIATE_TEST_SUITE_P(Controllers, SessionStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused read (five tries, the fifth after 150 ms), and an answer too short to hold
// the listed bytes, give the message and no list: nothing of an older answer is listed.
TEST_F(SessionIdentTest, StatusReadFailuresGiveTheMessage) {
  struct TCase {
    TEcuType kind;
    TBytes request;
    TBytes answer;
    size_t tries;
  };
  const TCase cases[] = {
      {TEcuType::VKT, kImmo, {0x7F, 0x21, 0x31}, 5},
      {TEcuType::VKT, kImmo, {0x61, 0xA0, 0x30}, 1},
      {TEcuType::VKT, kComplect, {0x61, 0x01, 0xFF}, 1},
      {TEcuType::VKT, kComplect, {0x7F, 0x21, 0x12}, 5},
      {TEcuType::M797E2, kImmo, {0x61, 0xA0, 0x00, 0x41}, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.answer));
    TDiagSession& s = Online(c.kind);
    Override(c.request, c.answer);
    TOutcome<QString> status;
    EXPECT_EQ(SentDuring(*sim, [&] { status = c.request == kComplect ? s.ReadComplect() : s.ReadImmoStatus(); }),
              Sent(c.tries, c.request));
    if (c.tries == 5) ExpectWaitedBefore(4);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.Failure, kReadFailed);
    EXPECT_TRUE(s.Connected());
    EXPECT_TRUE(s.PollingOn());
  }
}

}  // namespace
}  // namespace qv::test
