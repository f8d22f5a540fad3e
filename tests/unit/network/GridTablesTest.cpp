// Inserting and deleting rows and entries of the grid generator's tables keeps every entry
// pointing at the row it meant.
#include <gtest/gtest.h>

#include <functional>

#include "network/GridTables.h"

namespace aquarond::test {
namespace {

// Each change edits the tables and must shift, drop or keep every reference and count cell so that
// entries still name the rows they meant; "x" is never renumbered.
TEST(GridTables, RowChangesRenumberTheEntriesThatReferToThem) {
  struct TCase {
    const char* Name;
    std::function<void(std::vector<TCellRow>&, std::vector<bool>&, std::vector<TCellRow>&, std::vector<TCellRow>&)>
        Change;
    std::size_t FixedRows;
    std::vector<TCellRow> Segments;
    std::vector<TCellRow> Regions;
  };
  // Four fixed nodes, two segments, one region; "x" is an entry still being typed.
  const std::vector<TCellRow> segments{{"10", "3", "1", "2", "3"}, {"20", "3", "3", "4", "x"}};
  const std::vector<TCellRow> regions{{"10", "2", "1", "2"}};
  // Inserting fixed node 2 raises every reference of 2 or more by one. Deleting node 3 drops its
  // entries, lowers 4 to 3 and cuts the counts. Rows beyond the table change nothing. Inserted
  // entries are empty cells, and each insert or delete of an entry updates the row's count cell.
  const std::vector<TCase> cases{
      {"insert fixed node 2",
       [](auto& f, auto& c, auto& s, auto&) { InsertFixedNodeRow(f, c, s, 2); },
       5,
       {{"10", "3", "1", "3", "4"}, {"20", "3", "4", "5", "x"}},
       regions},
      {"append a fixed node", [](auto& f, auto& c, auto& s, auto&) { InsertFixedNodeRow(f, c, s, 5); }, 5, segments,
       regions},
      {"delete fixed node 3",
       [](auto& f, auto& c, auto& s, auto&) { DeleteFixedNodeRow(f, c, s, 3); },
       3,
       {{"10", "2", "1", "2"}, {"20", "2", "3", "x"}},
       regions},
      {"delete fixed node 9", [](auto& f, auto& c, auto& s, auto&) { DeleteFixedNodeRow(f, c, s, 9); }, 4, segments,
       regions},
      {"insert segment 1",
       [](auto&, auto&, auto& s, auto& r) { InsertSegmentRow(s, r, 1); },
       4,
       {{}, segments[0], segments[1]},
       {{"10", "2", "2", "3"}}},
      {"delete segment 1",
       [](auto&, auto&, auto& s, auto& r) { DeleteSegmentRow(s, r, 1); },
       4,
       {segments[1]},
       {{"10", "1", "1"}}},
      {"node to segment 2 before entry 2",
       [](auto&, auto&, auto& s, auto&) { InsertEntry(s[1], 2); },
       4,
       {segments[0], {"20", "4", "3", "", "4", "x"}},
       regions},
      {"node from segment 1, entry 3",
       [](auto&, auto&, auto& s, auto&) { DeleteEntry(s[0], 3); },
       4,
       {{"10", "2", "1", "2"}, segments[1]},
       regions},
      {"segment to region 1 at the end",
       [](auto&, auto&, auto&, auto& r) { InsertEntry(r[0], 3); },
       4,
       segments,
       {{"10", "3", "1", "2", ""}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TCellRow> fixed{{"0", "0"}, {"1", "0"}, {"1", "1"}, {"0", "1"}};
    // The duplicate bits start one per fixed row and must stay the same size as the rows.
    std::vector<bool> checked(4, true);
    std::vector<TCellRow> s = segments;
    std::vector<TCellRow> r = regions;
    c.Change(fixed, checked, s, r);
    EXPECT_EQ(fixed.size(), c.FixedRows);
    EXPECT_EQ(checked.size(), c.FixedRows);
    EXPECT_EQ(s, c.Segments);
    EXPECT_EQ(r, c.Regions);
  }
}

// An inserted row gets a cleared bit at its place, and a deleted row takes its bit with it, so the
// bits stay with their rows.
TEST(GridTables, DuplicateCheckBitsFollowTheRows) {
  std::vector<TCellRow> fixed{{"0", "0"}, {"1", "0"}, {"1", "1"}};
  std::vector<bool> checked{true, false, true};
  std::vector<TCellRow> segments;
  InsertFixedNodeRow(fixed, checked, segments, 1);
  EXPECT_EQ(checked, (std::vector<bool>{false, true, false, true}));
  DeleteFixedNodeRow(fixed, checked, segments, 2);
  EXPECT_EQ(checked, (std::vector<bool>{false, false, true}));
  // Old row 3 survives both changes at index 2.
  EXPECT_EQ(fixed[2], (TCellRow{"1", "1"}));
}

}  // namespace
}  // namespace aquarond::test
