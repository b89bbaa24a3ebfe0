#pragma once
// COM1 pointed at a fresh simulator, opened and set up as a window connects:
// 10400 baud, 8N1, 105 ms per awaited byte, controller address 0x10.

#include <gtest/gtest.h>

#include <chrono>

#include "link/ComPort.h"
#include "link/Kwp.h"
#include "sim/KlineSim.h"
#include "support/TempSettings.h"

namespace qv::test {

class LinkFixture : public ::testing::Test {
 protected:
  using Clock = std::chrono::steady_clock;

  void SetUp() override {
    settings.Set("Ports", "COM1", QString::fromStdString(sim.Path()));
    ASSERT_EQ(OpenComPort(1), 0);
    SetComTimeouts(0, 5, 100);
    ASSERT_EQ(SetComParams(10400, 8, 0, 1), 0);
    KwpTargetAddr = 0x10;
  }
  void TearDown() override { CloseComPort(); }

  static double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
  // The answer of the last exchange; empty when it is not fresh.
  static sim::TBytes Answer() {
    const TKwpAnswer a = KwpAnswer();
    return sim::TBytes(a.Bytes.begin(), a.Bytes.end());
  }

  TempSettings settings;
  sim::TKlineSim sim;
};

}  // namespace qv::test
