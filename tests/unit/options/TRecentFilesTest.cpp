/*
 * Tests TRecentFiles: the list is newest first, at most eight long and without repeats. It
 * round-trips through a settings store under numbered File keys of group RecentFiles.
 */
#include "options/TRecentFiles.h"

#include <gtest/gtest.h>

#include "support/TSettingsStore.h"

namespace aquarond {
namespace {

using Files = std::vector<std::string>;

TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostEight) {
  TRecentFiles recent;
  // Nine adds exceed the limit of eight, so the oldest, 1, drops off the end.
  for (int i = 1; i <= 9; ++i) recent.Add("/m/" + std::to_string(i) + ".fpr");
  EXPECT_EQ(recent.Files().size(), 8u);
  EXPECT_EQ(recent.Files().front(), "/m/9.fpr");
  EXPECT_EQ(recent.Files().back(), "/m/2.fpr");  // 1 fell off

  recent.Add("/m/5.fpr");  // reopened: moves to the front, no second entry
  EXPECT_EQ(recent.Files(),
            (Files{"/m/5.fpr", "/m/9.fpr", "/m/8.fpr", "/m/7.fpr", "/m/6.fpr", "/m/4.fpr", "/m/3.fpr", "/m/2.fpr"}));
  recent.Remove("/m/9.fpr");
  // Adding an empty name is ignored: after removing 9 the list holds 7 entries, and 8 moves up to
  // second place.
  recent.Add("");
  EXPECT_EQ(recent.Files().size(), 7u);
  EXPECT_EQ(recent.Files()[1], "/m/8.fpr");
}

TEST(RecentFiles, RoundTripsThroughTheSettingsAndSkipsGapsAndRepeats) {
  TRecentFiles recent;
  recent.Add("/a/polder.fpr");
  recent.Add("/b/rectangle.fem");
  TMemorySettingsStore store;
  store.WriteString("RecentFiles", "File5", "/old/stale.fem");
  // Save writes every place, emptying those without a file, so the stale File5 does not survive.
  recent.Save(store);
  EXPECT_EQ(store.ReadString("RecentFiles", "File5"), "");  // unused places are emptied

  TRecentFiles loaded;
  loaded.Load(store);
  EXPECT_EQ(loaded.Files(), (Files{"/b/rectangle.fem", "/a/polder.fpr"}));

  TMemorySettingsStore edited;
  edited.WriteString("RecentFiles", "File2", "/x.fem");
  edited.WriteInteger("RecentFiles", "File3", 7);  // wrong type: skipped
  edited.WriteString("RecentFiles", "File4", "/x.fem");
  edited.WriteString("RecentFiles", "File8", "/y.fen");
  // Load replaces the earlier list and reads places in key order. It skips the gaps, the integer
  // at File3 and the repeat of /x.fem at File4.
  loaded.Load(edited);
  EXPECT_EQ(loaded.Files(), (Files{"/x.fem", "/y.fen"}));
}

}  // namespace
}  // namespace aquarond
