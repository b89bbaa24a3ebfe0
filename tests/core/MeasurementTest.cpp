// The measurement over a marked stretch, on hand-made records of the VKT layout.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/Measurement.h"
#include "core/Profile.h"

namespace qv::test {
namespace {

constexpr int kSize = 60;

// One hand-made sample: its time, coolant byte, advance byte and air flow.
struct TSample {
  uint32_t ms;
  // Degrees plus 40: 130 is 90 degrees.
  uint8_t coolant;
  // Half degrees, signed: -10 is -5.0 degrees.
  int8_t advance;
  // 36 units are 1 g/s, so 360 is 10 g/s.
  uint16_t flow;
};

class MeasurementTest : public ::testing::Test {
 protected:
  // A buffer with room for `room` records, the samples in its first ones.
  void Record(const std::vector<TSample>& samples, int room = 16) {
    // The samples must not outnumber `room`, as they are written without a further check. A failed
    // assertion leaves Record alone, not the calling test.
    ASSERT_TRUE(recording.Allocate(static_cast<size_t>(room * kSize), kSize));
    // This count ends the recording; a test may lower it afterwards and leave old records in the
    // buffer behind it.
    recording.RecordCount = static_cast<int32_t>(samples.size());
    for (size_t k = 0; k < samples.size(); ++k) {
      uint8_t* r = recording.Record(static_cast<int64_t>(k));
      std::memcpy(r, &samples[k].ms, 4);
      r[16] = samples[k].coolant;
      r[28] = static_cast<uint8_t>(samples[k].advance);
      // The flow is stored low byte first: 360 is 0x0168, so 0x68 goes to byte 53 and 0x01 to byte
      // 54.
      r[53] = static_cast<uint8_t>(samples[k].flow & 0xFF);
      r[54] = static_cast<uint8_t>(samples[k].flow >> 8);
    }
  }
  // Sets both marks anew on every call, so it can't serve for a test with a single mark. The
  // result is empty when there is nothing to measure.
  std::optional<TMeasurement> Measure(int32_t mark1, int32_t mark2) {
    recording.SetMark(1, mark1);
    recording.SetMark(2, mark2);
    return MeasureMarkedStretch(recording, *ProfileVKT().Measurement);
  }

  TRecording recording;
};

TEST_F(MeasurementTest, TheVktWindowMeasuresItsCoolantAdvanceAndAirFlowBytes) {
  ASSERT_NE(ProfileVKT().Measurement, nullptr);
  EXPECT_EQ(ProfileVKT().Measurement->CoolantOffset, 16);
  EXPECT_EQ(ProfileVKT().Measurement->AdvanceOffset, 28);
  EXPECT_EQ(ProfileVKT().Measurement->AirFlowOffset, 53);
  // The other profiles have no measurement layout, so the pointer must be checked before use.
  for (const TControllerProfile* p : {&ProfileMP7E2(), &ProfileMP7E3(), &ProfileM797E2()})
    EXPECT_EQ(p->Measurement, nullptr);
}

TEST_F(MeasurementTest, TenGramsPerSecondForATenthOfASecondIsOneGram) {
  Record({{1000, 130, 20, 360}, {1100, 130, 20, 360}});
  const auto m = Measure(0, 1);
  ASSERT_TRUE(m);
  EXPECT_NEAR(m->AirGrams, 1.0, 1e-12);
  EXPECT_EQ(m->StartMs, 1000u);
  EXPECT_EQ(m->EndMs, 1100u);
  EXPECT_EQ(m->SpanMs, 100u);
  // The decimal separator is passed in, so the text doesn't depend on the locale. Air is shown in
  // kilograms, 1 g as 0,0010; coolant 130 gives 90 and advance 20 gives 10,0.
  EXPECT_EQ(MeasurementText(*m, QStringLiteral(",")),
            QStringLiteral("Измерение в интервале 0:00:01.00 - 0:00:01.10 :\n\n\n"
                           "  - время между метками - 0:00:00.10\n\n"
                           "  - интегральный расход воздуха 0,0010 кг\n\n"
                           "  - минимальная температура двигателя 90 град.С\n\n"
                           "  - максимальная температура двигателя 90 град. С\n\n"
                           "  - минимальный УОЗ 10,0 град.п.к.в.\n\n"
                           "  - максимальный УОЗ 10,0 град.п.к.в.\n"));
}

TEST_F(MeasurementTest, TrapezoidsOverEveryStepAndExtremesWithoutTheEndRecord) {
  // Flows 36, 72, 0, 180 (1, 2, 0, 5 g/s) over steps of 1000, 500 and 2000 ms:
  // 1.5 + 0.5 + 5 = 7 g. The end record's coolant and advance are out of range on purpose.
  Record({{0, 100, -10, 36}, {1000, 140, 0x1E, 72}, {1500, 90, -4, 0}, {3500, 250, 100, 180}});
  // The marks may be set in either order; both must give the same start, end and sums.
  for (const auto& [a, b] : {std::pair{0, 3}, std::pair{3, 0}}) {
    SCOPED_TRACE(testing::Message() << "marks " << a << ", " << b);
    const auto m = Measure(a, b);
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->AirGrams, 7.0, 1e-9);
    EXPECT_EQ(m->SpanMs, 3500u);
    // The coolant bytes 100, 140 and 90 give 60, 100 and 50 degrees. Had the end record counted,
    // its 250 would have made the maximum 210.
    EXPECT_EQ(m->TempMin, 50);
    EXPECT_EQ(m->TempMax, 100);
    // The advance extremes stay in half degrees here and are halved in the text: -10 is printed as
    // -5.0.
    EXPECT_EQ(m->AdvanceMin, -10);
    EXPECT_EQ(m->AdvanceMax, 30);
    const QString text = MeasurementText(*m, QStringLiteral("."));
    EXPECT_TRUE(text.contains(QStringLiteral("расход воздуха 0.0070 кг"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("минимальный УОЗ -5.0 град")));
    EXPECT_TRUE(text.contains(QStringLiteral("максимальный УОЗ 15.0 град")));
  }
}

TEST_F(MeasurementTest, BothMarksOnOneRecordMeasureTheStepToTheNext) {
  Record({{0, 100, 4, 0}, {200, 60, 8, 36}, {700, 200, -60, 36}, {900, 40, 0, 0}});
  const auto m = Measure(1, 1);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->StartMs, 200u);
  EXPECT_EQ(m->EndMs, 700u);
  // 1 g/s held for the 500 ms between records 1 and 2.
  EXPECT_NEAR(m->AirGrams, 0.5, 1e-12);
  // The extremes come from record 1 alone, 60 - 40 = 20; record 2, with 200 and -60, just ends the
  // step.
  EXPECT_EQ(m->TempMin, 20);
  EXPECT_EQ(m->TempMax, 20);
  EXPECT_EQ(m->AdvanceMin, 8);
  EXPECT_EQ(m->AdvanceMax, 8);
}

TEST_F(MeasurementTest, NothingWithoutBothMarks) {
  Record({{0, 100, 4, 0}, {200, 60, 8, 36}});
  // Calls the measurement directly, since Measure would set the other mark too.
  recording.SetMark(1, 1);
  EXPECT_FALSE(MeasureMarkedStretch(recording, *ProfileVKT().Measurement));
  // Without the reset, mark 1 would still be there and mark 2 would complete the pair. Mark 2 then
  // goes on record 0, so 0 is a real position and not a sign for "unset".
  recording.ResetMarks();
  recording.SetMark(2, 0);
  EXPECT_FALSE(MeasureMarkedStretch(recording, *ProfileVKT().Measurement));
}

TEST_F(MeasurementTest, TheStretchEndsAtTheNewestSample) {
  // Bytes beyond the recording, as an earlier, longer recording leaves them.
  Record({{0, 100, 4, 36}, {100, 60, 8, 36}, {50000, 255, 127, 65535}, {60000, 255, 127, 65535}});
  // The two late records remain in the buffer with extreme values, so reading past the count would
  // show in every result.
  recording.RecordCount = 2;

  // Both marks on the newest sample: a stretch of that sample alone, no time, no air.
  auto m = Measure(1, 1);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->StartMs, 100u);
  EXPECT_EQ(m->EndMs, 100u);
  EXPECT_EQ(m->SpanMs, 0u);
  EXPECT_EQ(m->AirGrams, 0.0);
  // Here the end record does count, being the only one in the stretch: 60 - 40 = 20.
  EXPECT_EQ(m->TempMin, 20);
  EXPECT_EQ(m->TempMax, 20);
  EXPECT_EQ(m->AdvanceMin, 8);
  EXPECT_EQ(m->AdvanceMax, 8);
  const QString text = MeasurementText(*m, QStringLiteral("."));
  EXPECT_TRUE(text.contains(QStringLiteral("расход воздуха 0.0000 кг")));
  EXPECT_TRUE(text.contains(QStringLiteral("минимальный УОЗ 4.0 град")));

  // A mark beyond the recording: measured up to the newest sample.
  m = Measure(0, 3);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->EndMs, 100u);
  // The stretch is cut to records 0 and 1: 1 g/s for 100 ms is 0.1 g.
  EXPECT_NEAR(m->AirGrams, 0.1, 1e-12);
  EXPECT_EQ(m->TempMax, 60);

  // An empty recording gives no result even though both marks are set.
  recording.RecordCount = 0;
  EXPECT_FALSE(Measure(0, 1));
}

}  // namespace
}  // namespace qv::test
