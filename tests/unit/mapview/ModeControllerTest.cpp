/*
 * Tests which toolbars TModeController shows: with only one shown, ShowToolbar replaces it; after
 * AddToolbar the shown modes accumulate, kept sorted and without duplicates, each 30 pixels high
 * and stacked by offset.
 */
#include "mapview/TModeController.h"

#include <gtest/gtest.h>

namespace aquarond {
namespace {

using Modes = std::vector<Tmode>;

TEST(ModeController, ASingleToolbarIsReplacedSeveralAreKeptSortedWithTheirOffsets) {
  TModeController bar;
  EXPECT_EQ(bar.Shown(), Modes{moWalk});
  EXPECT_EQ(bar.BarHeight(), 30);

  bar.ShowToolbar(moDraw);  // one shown: replaced
  EXPECT_EQ(bar.Shown(), Modes{moDraw});
  bar.ShowToolbar(moGrid);  // generation modes have no toolbar
  EXPECT_EQ(bar.Shown(), Modes{moDraw});

  bar.AddToolbar(moWalk);  // ticked in View > Toolbars
  bar.ShowToolbar(moResize);
  bar.ShowToolbar(moResize);
  EXPECT_EQ(bar.Shown(), (Modes{moWalk, moDraw, moResize}));
  EXPECT_EQ(bar.BarHeight(), 90);
  EXPECT_EQ(bar.Offset(moWalk), 0);
  EXPECT_EQ(bar.Offset(moDraw), 30);
  EXPECT_EQ(bar.Offset(moResize), 60);
  EXPECT_EQ(bar.Offset(moEnter), -1);
}

// Hiding fails for a mode that is not shown and for the only remaining toolbar; once moWalk is
// hidden, moEnter moves up to offset 0.
TEST(ModeController, HidingIsRefusedForTheLastToolbarAndForOneNotShown) {
  TModeController bar;
  EXPECT_FALSE(bar.HideToolbar(moWalk));
  bar.AddToolbar(moEnter);
  EXPECT_FALSE(bar.HideToolbar(moDraw));
  EXPECT_TRUE(bar.HideToolbar(moWalk));
  EXPECT_EQ(bar.Shown(), Modes{moEnter});
  EXPECT_EQ(bar.Offset(moEnter), 0);
  EXPECT_FALSE(bar.HideToolbar(moEnter));
}

}  // namespace
}  // namespace aquarond
