/*
 * Tests how TPersistentProfile and TPersistentSection repair hand-set axis scales. It also checks
 * the profile's per-aquifer head flags as aquifers are inserted and deleted, and how the section's
 * aquifer range is clamped to the model's aquifer count.
 */
#include "options/TPersistentProfile.h"
#include "options/TPersistentSection.h"

#include <gtest/gtest.h>

namespace aquarond {
namespace {

TEST(PersistentProf, CheckScalesRepairsHandSetAxes) {
  struct Row {
    const char* what;
    bool automatic;
    double minimum, maximum, interval;
    bool expectedAutomatic;
    double expectedInterval;
  };
  // An interval of 0 on -5..5 becomes (5 - (-5)) / 50 = 0.2. An interval of 0.001 on 0..1e6 would
  // give 1e9 ticks, above 1000, so it becomes 1e6 / 50 = 2e4, while 0.01 on 0..10 gives exactly
  // 1000 ticks and is kept. A negative interval or an empty or reversed range switches the axis
  // back to automatic. With max below min and interval 0, the interval still becomes (0 - 10) / 50
  // = -0.2.
  const Row rows[] = {
      {"automatic axis is left alone", true, 0.0, 0.0, 0.0, true, 0.0},
      {"usable hand-set axis", false, 0.0, 10.0, 2.0, false, 2.0},
      {"interval 0 becomes a fiftieth of the range", false, -5.0, 5.0, 0.0, false, 0.2},
      {"an interval of more than 1000 ticks is capped", false, 0.0, 1e6, 0.001, false, 2e4},
      {"1000 ticks are kept", false, 0.0, 10.0, 0.01, false, 0.01},
      {"negative interval", false, 0.0, 10.0, -1.0, true, -1.0},
      {"max equal to min", false, 5.0, 5.0, 1.0, true, 1.0},
      {"max below min, interval 0", false, 10.0, 0.0, 0.0, true, -0.2},
  };
  // The profile is tried on its horizontal axis and the section on its vertical one, each with its
  // other axis automatic, so the same rules apply to both classes.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TPersistentProfile profile;
    profile.AutoHorizontal = row.automatic;
    profile.HorizontalMin = row.minimum;
    profile.HorizontalMax = row.maximum;
    profile.HorizontalInterval = row.interval;
    TPersistentSection section;
    section.AutoVertical = row.automatic;
    section.VerticalMin = row.minimum;
    section.VerticalMax = row.maximum;
    section.VerticalInterval = row.interval;

    profile.CheckScales();
    section.CheckScales();

    EXPECT_EQ(profile.AutoHorizontal, row.expectedAutomatic);
    EXPECT_DOUBLE_EQ(profile.HorizontalInterval, row.expectedInterval);
    EXPECT_TRUE(profile.AutoVertical) << "the other axis is untouched";
    EXPECT_EQ(section.AutoVertical, row.expectedAutomatic);
    EXPECT_DOUBLE_EQ(section.VerticalInterval, row.expectedInterval);
    EXPECT_TRUE(section.AutoHorizontal);
  }
}

TEST(PersistentProfile, HeadFlagsFollowInsertedAndDeletedAquifers) {
  TPersistentProfile profile;
  // Flags exist for indices 0 to 31 and all start shown.
  EXPECT_TRUE(profile.IsHeadShown(0));
  EXPECT_TRUE(profile.IsHeadShown(31));

  profile.SetHeadShown(1, false);  // head of aquifer 1 hidden, H0 and aquifer 2 shown
  profile.InsertAquifer(1);        // a new aquifer 1 on top: the old aquifer 1 becomes 2
  EXPECT_TRUE(profile.IsHeadShown(0));
  EXPECT_TRUE(profile.IsHeadShown(1));
  EXPECT_FALSE(profile.IsHeadShown(2));
  EXPECT_TRUE(profile.IsHeadShown(3));

  profile.DeleteAquifer(1);  // and away again
  EXPECT_TRUE(profile.IsHeadShown(0));
  EXPECT_FALSE(profile.IsHeadShown(1));
  EXPECT_TRUE(profile.IsHeadShown(2));
  // Deleting shifts the flags above down by one, and index 31 is filled with shown.
  EXPECT_TRUE(profile.IsHeadShown(31));

  profile.InsertAquifer(2);  // below the hidden aquifer 1: its flag stays where it is
  EXPECT_FALSE(profile.IsHeadShown(1));
  EXPECT_TRUE(profile.IsHeadShown(2));
}

TEST(PersistentSection, AquiferRangeStaysInsideTheModel) {
  struct Row {
    int upper, lower, aquiferCount;
    int expectedUpper, expectedLower;
  };
  const Row rows[] = {
      {1, 2, 2, 1, 2}, {1, 2, 1, 1, 1}, {2, 2, 1, 1, 1}, {2, 1, 2, 2, 2}, {1, 2, 0, 1, 1}, {0, 2, 2, 1, 2},
  };
  // Both ends are clamped to 1..max(count, 1), and the lower end is raised to the upper. So {2, 1}
  // of 2 gives {2, 2}, {2, 2} of 1 gives {1, 1}, and with 0 aquifers the range is still {1, 1}.
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "upper " << row.upper << " lower " << row.lower << " of " << row.aquiferCount);
    TPersistentSection section;
    section.UpperAquifer = row.upper;
    section.LowerAquifer = row.lower;
    section.KeepInRange(row.aquiferCount);
    EXPECT_EQ(section.UpperAquifer, row.expectedUpper);
    EXPECT_EQ(section.LowerAquifer, row.expectedLower);
  }
}

}  // namespace
}  // namespace aquarond
