/*
 * Checks that integers and text written through one TRegistry come back through another, and that
 * a missing key, a missing value or text read as a number is reported instead of replaced by a
 * default.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/Settings.h"
#include "support/TempSettings.h"

using qv::ERegistryError;
using qv::TRegistry;

TEST(Settings, RoundTripInKeyAndSubkey) {
  qv::test::TempSettings tmp;
  {
    // The writer is gone before the reader below opens the key, so the values have to come from
    // what was stored.
    TRegistry r;
    ASSERT_TRUE(r.OpenKey("Software\\Velmor-Software\\Quorvel", true));
    r.WriteInteger("DiagWindowWidth", 800);
    r.WriteInteger("Negative", -3);
    ASSERT_TRUE(r.OpenKey("Software\\Velmor-Software\\Quorvel\\J5VKT", true));
    r.WriteString("DiagSetName1", "Набор 1");
  }
  TRegistry r;
  ASSERT_TRUE(r.OpenKey("Software\\Velmor-Software\\Quorvel", false));
  EXPECT_EQ(r.ReadInteger("DiagWindowWidth"), 800);
  EXPECT_EQ(r.ReadInteger("Negative"), -3);
  // DiagSetName1 was written under the subkey; the parent key does not show it.
  EXPECT_FALSE(r.ValueExists("DiagSetName1"));
  ASSERT_TRUE(r.OpenKey("Software\\Velmor-Software\\Quorvel\\J5VKT", false));
  EXPECT_EQ(r.ReadString("DiagSetName1"), QString("Набор 1"));
  EXPECT_TRUE(QFile::exists(tmp.QuorvelFile()));
}

TEST(Settings, MissingAndWrongTypedValuesAreErrors) {
  qv::test::TempSettings tmp;
  tmp.Set("J5VKT", "DiagSetIdx1-1", "abc");
  TRegistry r;
  EXPECT_FALSE(r.OpenKey("Software\\Velmor-Software\\Quorvel\\Bosch_MP7_E2", false));
  ASSERT_TRUE(r.OpenKey("Software\\Velmor-Software\\Quorvel\\J5VKT", false));
  EXPECT_THROW(r.ReadInteger("DiagSetIdx1-1"), ERegistryError);
  EXPECT_THROW(r.ReadInteger("DiagSetIdx1-2"), ERegistryError);
  EXPECT_THROW(r.ReadString("DiagSetName1"), ERegistryError);
  // Asking for creation does not help a path outside Software.
  EXPECT_FALSE(r.OpenKey("NotSoftware\\X\\Y", true));
}
