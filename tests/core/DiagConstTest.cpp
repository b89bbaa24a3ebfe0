/*
 * Checks that registry value names join their numbers as plain decimals without padding.
 */
#include <gtest/gtest.h>

#include "core/DiagConst.h"

TEST(RegistryNames, DecimalWithoutLeadingZeros) {
  EXPECT_EQ(qv::RegDiagSetIdx(10, 7), QString("DiagSetIdx10-7"));
  EXPECT_EQ(qv::RegDiagSetOpt(1, 2), QString("DiagSetOpt1-2"));
  EXPECT_EQ(qv::RegDiagSetName(3), QString("DiagSetName3"));
}
