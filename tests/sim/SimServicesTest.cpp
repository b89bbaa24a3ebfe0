// The reset and memory-read rows of the simulated controllers, through the request engine.

#include <gtest/gtest.h>

#include "link/Kwp.h"
#include "sim/SimServices.h"
#include "support/LinkFixture.h"

using namespace qv;
using sim::TBytes;

namespace {

class SimServicesTest : public test::LinkFixture {};

TEST_F(SimServicesTest, AResetIsAnsweredAndTheControllerRestartsAsleep) {
  for (const auto& rule : sim::ResetRules(sim::GenericProfile(), true)) sim.AddRule(rule);
  for (uint8_t mode : {0x01, 0x90}) {
    // Needed in each round, because the reset of the round before left the controller asleep.
    sim.SetAwake();
    // Opens a session first, so that the InSession check below sees the reset close it.
    ASSERT_EQ(SendKwpRequest({0x10, 0x81}, 0, 0), kwpOk);
    ASSERT_EQ(SendKwpRequest({0x11, mode}, 0, 0), kwpOk) << int(mode);
    EXPECT_EQ(Answer(), (TBytes{0x51, mode}));
    EXPECT_FALSE(sim.State().Awake);
    EXPECT_FALSE(sim.State().InSession);
    // CoreRules has a row for 3E at any length, so silence here points to a sleeping controller
    // and not to an unknown request.
    EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpNoResponse);
  }
}

TEST_F(SimServicesTest, WithoutTheClearingResetOnlyThePowerOnResetIsKnown) {
  for (const auto& rule : sim::ResetRules(sim::GenericProfile(), false)) sim.AddRule(rule);
  sim.SetAwake();
  // Without a row for 11 90 the request is refused, and no handler runs that could put the
  // controller to sleep.
  EXPECT_EQ(SendKwpRequest({0x11, 0x90}, 0, 0), kwpNegativeResponse);
  EXPECT_TRUE(sim.State().Awake);
}

TEST_F(SimServicesTest, MemoryReadsGiveTheBytesAtTheAddress) {
  auto memory = std::make_shared<sim::TSimMemory>();
  const TBytes mark{0x01, 0x02, 0x03};
  // The mark covers FE3F to FE41 and so straddles two reads of 40 bytes: 01 ends the first, 02 03
  // begin the second.
  memory->Write(sim::TSimMemory::Bank2 + 0x3F, mark);
  sim.AddRule(sim::MemoryReadRule(memory));
  sim.SetAwake();

  ASSERT_EQ(SendKwpRequest({0x23, 0x00, 0xFE, 0x00, 0x40}, 0, 0), kwpOk);
  const TBytes block = Answer();
  // The service byte 63 and 0x40 data bytes, so data offset n stands at index n + 1.
  ASSERT_EQ(block.size(), 65u);
  EXPECT_EQ(block[0], 0x63);
  EXPECT_EQ(block[1], memory->Read(sim::TSimMemory::Bank2, 1)[0]);
  EXPECT_EQ(block[64], 0x01);  // byte 0x3F of the block
  ASSERT_EQ(SendKwpRequest({0x23, 0x00, 0xFE, 0x40, 0x40}, 0, 0), kwpOk);
  const TBytes next = Answer();
  ASSERT_EQ(next.size(), 65u);
  EXPECT_EQ(TBytes(next.begin() + 1, next.begin() + 3), (TBytes{0x02, 0x03}));
  // The two banks differ, so a read of the wrong one shows.
  EXPECT_NE(memory->Read(sim::TSimMemory::Bank1, 256), memory->Read(sim::TSimMemory::Bank2, 256));

  // FFF0 plus 40 runs past FFFF, and the whole read is refused instead of shortened. The zero
  // count below is refused by the same check.
  EXPECT_EQ(SendKwpRequest({0x23, 0x00, 0xFF, 0xF0, 0x40}, 0, 0), kwpNegativeResponse);
  EXPECT_EQ(Answer(), (TBytes{0x7F, 0x23, 0x31}));
  EXPECT_EQ(SendKwpRequest({0x23, 0x00, 0xFD, 0x00, 0x00}, 0, 0), kwpNegativeResponse);
}

}  // namespace
