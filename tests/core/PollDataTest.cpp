// What the poll cycle makes of the controller's answers, without a window.

#include <gtest/gtest.h>

#include <vector>

#include "core/PollData.h"
#include "graph/NumberFormat.h"

namespace qv {
namespace {

std::vector<uint8_t> CodesAnswer(int count, const std::vector<uint16_t>& codes) {
  std::vector<uint8_t> r{0x58, static_cast<uint8_t>(count)};
  for (uint16_t c : codes) r.insert(r.end(), {static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 0xE0});
  return r;
}

TEST(DtcListTest, VktBitmapMarksTheReadCodesThatArePresent) {
  // P0325 is bit 0, P0171 bit 5; P0601 (bit 31) is present but was not read.
  const auto resp = CodesAnswer(3, {0x0325, 0x0171, 0x0420});
  const TDtcList list = BuildDtcList(resp, (1u << 0) | (1u << 5) | (1u << 31));
  ASSERT_EQ(list[0].Code, 0x0325);
  EXPECT_EQ(list[0].Current, 1);
  EXPECT_EQ(list[1].Code, 0x0171);
  EXPECT_EQ(list[1].Current, 1);
  EXPECT_EQ(list[2].Code, 0x0420);
  EXPECT_EQ(list[2].Current, 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(list[k].Saved, 1);
  EXPECT_EQ(list[3].Code, 0);  // the end of the list; the bitmap adds nothing
  EXPECT_EQ(list[3].Saved, 0);
}

// The VKT bitmap's code of each bit, 0 to 31: a present fault whose bit names
// another code would show as stored only.
TEST(DtcListTest, EachBitmapBitMarksItsOwnCode) {
  const uint16_t kBitCodes[32] = {
      0x0325, 0x1600, 0x3999, 0x0134, 0x0172, 0x0171, 0x0501, 0x0505,  // bits 0..7
      0x0563, 0x1172, 0x0113, 0x0118, 0x0132, 0x0123, 0x0103, 0x0328,  // bits 8..15
      0x0562, 0x1171, 0x0112, 0x0117, 0x0131, 0x0122, 0x1102, 0x0327,  // bits 16..23
      0x0335, 0x1610, 0x1603, 0x0135, 0x0340, 0x1612, 0x0603, 0x0601,  // bits 24..31
  };
  // All 32 codes read, in reverse order, so that no bit finds its code by position.
  const std::vector<uint16_t> read(std::rbegin(kBitCodes), std::rend(kBitCodes));
  const auto resp = CodesAnswer(32, read);
  for (int bit = 0; bit < 32; ++bit) {
    SCOPED_TRACE(bit);
    const TDtcList list = BuildDtcList(resp, 1u << bit);
    for (size_t k = 0; k < 32; ++k)
      EXPECT_EQ(list[k].Current, list[k].Code == kBitCodes[bit] ? 1 : 0) << std::hex << list[k].Code;
  }
}

TEST(DtcListTest, BitmapMarksOnlyTheFirstOfRepeatedCodes) {
  const auto resp = CodesAnswer(2, {0x0134, 0x0134});
  const TDtcList list = BuildDtcList(resp, 1u << 3);
  EXPECT_EQ(list[0].Current, 1);
  EXPECT_EQ(list[1].Current, 0);
}

TEST(DtcListTest, WithoutBitmapNothingIsCurrent) {
  const TDtcList list = BuildDtcList(CodesAnswer(2, {0x0325, 0x0171}), std::nullopt);
  EXPECT_EQ(list[0].Current, 0);
  EXPECT_EQ(list[1].Current, 0);
  EXPECT_EQ(list[1].Saved, 1);
}

TEST(DtcListTest, CountBeyondTheAnswerTakesOnlyItsWholeTriples) {
  struct Case {
    int count;
    std::vector<uint8_t> resp;
    int expected;
  };
  auto partial = CodesAnswer(9, {0x0101, 0x0102});
  partial.push_back(0x01);  // a broken third triple
  std::vector<uint16_t> many(84, 0x0300);
  for (int k = 0; k < 84; ++k) many[static_cast<size_t>(k)] = static_cast<uint16_t>(0x0300 + k + 1);
  const Case cases[] = {
      {9, CodesAnswer(9, {0x0101, 0x0102}), 2},
      {9, partial, 2},
      {255, CodesAnswer(255, many), 84},
      {1, CodesAnswer(1, {0x0101, 0x0102}), 1},  // the count bounds it too
      {3, {0x58}, 0},
      {0, {}, 0},
  };
  for (const Case& c : cases) {
    const TDtcList list = BuildDtcList(c.resp, 0xFFFFFFFFu);
    int n = 0;
    while (list[static_cast<size_t>(n)].Code != 0) ++n;
    EXPECT_EQ(n, c.expected) << "count " << c.count << ", " << c.resp.size() << " bytes";
  }
}

TEST(ErrorBitmapTest, HighByteFirstAndMissingBytesReadAsZero) {
  const std::vector<uint8_t> resp{0x61, 0x0F, 0, 0, 2, 0x80, 0x00, 0x00, 0x21};
  const uint32_t bits = ErrorBitmapOf(resp, 5);
  EXPECT_EQ(bits, 0x80000021u);
  // Bit i lies in byte 8 - i div 8: bits 0 and 5 in byte 8, bit 31 in byte 5.
  EXPECT_EQ(ErrorBitmapOf(std::vector<uint8_t>{0x61, 0x0F, 0, 0, 0, 0x12}, 5), 0x12000000u);
}

const TAdcChannel* Find(const TLinkProfile& p, std::string_view text) {
  for (const TAdcChannel& c : p.AdcChannels)
    if (c.Text == text) return &c;
  return nullptr;
}

TEST(AdcValueTest, ChannelFormulasWithTheirPrecision) {
  struct Case {
    const TLinkProfile* profile;
    std::string_view text;
    std::vector<uint8_t> resp;
    const char* shown;
  };
  const Case cases[] = {
      // VKT: r[i] × 5 / 256 at 4 digits and 3 decimals, the battery × 0.093 at 2.
      {&LinkProfileVKT(), "eADCMAF", {0x61, 0x03, 0, 0, 128, 0, 0, 0}, "2.500"},
      {&LinkProfileVKT(), "eADCTPS", {0x61, 0x03, 0, 0, 0, 0, 0, 255}, "4.980"},
      {&LinkProfileVKT(), "eADCDD", {0x61, 0x03, 26, 0, 0, 0, 0, 0}, "0.508"},
      {&LinkProfileVKT(), "eADCACC", {0x61, 0x03, 0, 0, 0, 150, 0, 0}, "13.95"},
      {&LinkProfileVKT(), "eADCACC", {0x61, 0x03, 0, 0, 0, 5, 0, 0}, "0.47"},
      // MP7.0: the byte read × its factor, 6 digits, 3 decimals.
      {&LinkProfileMP7E2(), "eADCACC", {0x63, 148}, "13.956"},
      {&LinkProfileMP7E3(), "eADCLAM2", {0x63, 100}, "0.443"},
      // M7.9.7: 16-bit values low byte first; the battery's low byte is byte 1.
      {&LinkProfileM797E2(), "eADCACC", {0x61, 0x03, 0x03}, "13.570"},
      {&LinkProfileM797E2(), "eADCTPS", {0x61, 0x03, 0, 0, 0, 0, 0xFF, 0xFF}, "5.000"},
      {&LinkProfileM797E2(), "eADCMAF", {0x61, 0x03, 0, 0, 0x00, 0x02}, "2.500"},
      {&LinkProfileM797E2(), "eADCH1", {0x61, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2C, 0x01}, "600.0"},
      // A raw byte beyond the answer counts as 0.
      {&LinkProfileM797E2(), "eADCH1", {0x61, 0x03}, "0.0"},
  };
  for (const Case& c : cases) {
    const TAdcChannel* ch = Find(*c.profile, c.text);
    ASSERT_NE(ch, nullptr) << c.text;
    const double v = static_cast<double>(AdcValue(*ch, c.resp));
    EXPECT_EQ(FormatFixed(v, ch->Precision, ch->Decimals, QStringLiteral(".")), QString(c.shown)) << c.text;
  }
}

TEST(AdcValueTest, ShownChannelsOfEachWindow) {
  EXPECT_EQ(LinkProfileVKT().AdcChannels.size(), 6u);
  EXPECT_EQ(LinkProfileMP7E2().AdcChannels.size(), 9u);
  EXPECT_EQ(LinkProfileMP7E3().AdcChannels.size(), 11u);
  EXPECT_EQ(LinkProfileM797E2().AdcChannels.size(), 7u);
  // Channels 6, 10 to 12, 14 to 17, 19 and 20 are read and not shown.
  for (const TAdcChannel& c : LinkProfileMP7E3().AdcChannels)
    for (int hidden : {6, 10, 11, 12, 14, 15, 16, 17, 19, 20}) EXPECT_NE(c.Channel, hidden);
  EXPECT_EQ(AdcChannelRequest(13), (TKwpRequest{0x23, 0x40, 0x00, 13, 0x01}));
}

}  // namespace
}  // namespace qv
