// The control panel's items: how a state answer becomes the state text and the thumb,
// and which byte a thumb position sends.

#include <gtest/gtest.h>

#include <vector>

#include "core/ActuatorProfile.h"
#include "graph/NumberFormat.h"

namespace qv {
namespace {

const QString kSep = UserDecimalSeparator();

const TActuatorItem& Item(const TActuatorTable& t, size_t i) { return t.Items[i]; }

struct TCase {
  const char* name;
  const TActuatorItem& item;
  std::vector<uint8_t> answer;  // service identifier first
  QString text;
  std::optional<int> thumb;
  int position;  // a thumb position and the byte it sends
  std::optional<uint8_t> sends;
};

// The text and thumb of a state answer, and the byte of a new position; the two are
// inverse where a read places the thumb.
TEST(ActuatorData, StateTextThumbAndValue) {
  const std::vector<TCase> cases = {
      {"VKT advance", Item(kActuatorsVKT, 0), {0x70, 0x4A, 0x01, 0xF6}, "-5", -10, -9, 0xF7},
      {"VKT phase", Item(kActuatorsVKT, 2), {0x70, 0x4C, 0x01, 0x28}, "240", 40, -1, 0xFF},
      {"VKT mixture", Item(kActuatorsVKT, 3), {0x70, 0x49, 0x01, 0x80}, "14" + kSep + "70", 0, 1, 0x81},
      {"VKT injection time", Item(kActuatorsVKT, 4), {0x70, 0x4D, 0x01, 0x40}, "0" + kSep + "750", -64, -128, 0x00},
      {"VKT idle valve", Item(kActuatorsVKT, 5), {0x70, 0x41, 0x01, 0xFF}, "255", 127, 127, 0xFF},
      {"VKT idle speed, byte 6",
       Item(kActuatorsVKT, 6),
       {0x70, 0x42, 0x01, 0x11, 0x22, 0x33, 0x50},
       "800",
       -48,
       -47,
       0x51},
      {"VKT RCO", Item(kActuatorsVKT, 7), {0x70, 0x61, 0x01, 0xC0}, "-0" + kSep + "250", -64, 65, 0x41},
      {"VKT coolant", Item(kActuatorsVKT, 8), {0x70, 0x4E, 0x01, 0x00}, "-40", -128, -127, 0x01},
      {"VKT injector off", Item(kActuatorsVKT, 9), {0x70, 0x01, 0x01, 0x00}, "выкл.", std::nullopt, 0, std::nullopt},
      {"VKT injector on", Item(kActuatorsVKT, 9), {0x70, 0x01, 0x01, 0x02}, "вкл.", std::nullopt, 0, std::nullopt},
      {"MP7.0 idle valve", Item(kActuatorsMP7E2, 0), {0x70, 0x31, 0x01, 0xC8}, "200", std::nullopt, 200, 0xC8},
      {"MP7.0 idle speed", Item(kActuatorsMP7E2, 1), {0x70, 0x70, 0x01, 0x50}, "80", 80, 81, 0x51},
      {"MP7.0 idle speed above 127", Item(kActuatorsMP7E3, 1), {0x70, 0x70, 0x01, 0xC8}, "200", 200, 255, 0xFF},
      {"M7.9.7 idle speed", Item(kActuatorsM797E2, 1), {0x70, 0x42, 0x01, 80}, "800", 80, 81, 0x51},
      {"M7.9.7 starter relay",
       Item(kActuatorsM797E2, 15),
       {0x70, 0x0E, 0x01, 0xFF},
       "вкл.",
       std::nullopt,
       0,
       std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CtrlStateText(c.item, c.answer), std::optional<QString>(c.text));
    EXPECT_EQ(CtrlThumb(c.item, c.answer), c.thumb);
    if (c.item.ValueFromThumb) {
      EXPECT_EQ(CtrlThumbValue(c.item, c.position), c.sends);
      if (c.thumb) {
        EXPECT_EQ(CtrlThumbValue(c.item, *c.thumb), c.answer[static_cast<size_t>(c.item.StateByte)]);
      }
    }
  }
}

// An answer that ends before the state byte gives neither text nor thumb; a position
// outside a byte bar stands for no value.
TEST(ActuatorData, MissingStateAndPositionsOutsideTheBar) {
  EXPECT_EQ(CtrlStateText(Item(kActuatorsVKT, 0), std::vector<uint8_t>{0x70, 0x4A, 0x01}), std::nullopt);
  EXPECT_EQ(CtrlThumb(Item(kActuatorsVKT, 6), std::vector<uint8_t>{0x70, 0x42, 0x01, 0x50}), std::nullopt);
  EXPECT_EQ(CtrlThumbValue(Item(kActuatorsM797E2, 0), -1), std::nullopt);
  // The MP7.0 idle valve takes whatever the bar holds, before it spans a byte too.
  EXPECT_EQ(CtrlThumbValue(Item(kActuatorsMP7E2, 0), -10), std::optional<uint8_t>(0xF6));
  EXPECT_EQ(CtrlThumbValue(Item(kActuatorsVKT, 0), 128), std::nullopt);
  // Routine items are never read.
  EXPECT_EQ(CtrlStateText(Item(kActuatorsMP7E2, 2), std::vector<uint8_t>{0x70, 0x17, 0x01, 0x01}), std::nullopt);
}

}  // namespace
}  // namespace qv
