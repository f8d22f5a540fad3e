/*
 * Checks the text helpers of a batch run: line preparation, the first-word split, item reading,
 * command-line splitting and path lookup that ignores case. PrepareBatchLine feeds SplitFirstWord,
 * whose Rest feeds TBatchItems, so each case shows the three steps together. The path cases build
 * a real folder tree, because the lookups compare names against what is on disk.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "calc/run/BatchLine.h"
#include "calc/run/BatchPaths.h"

using namespace aquarond;

TEST(BatchLine, PreparesTabsEqualsQuotesAndLeadingBlanks) {
  struct Case {
    std::string raw;
    std::string word;
    std::string rest;
  };
  // Tabs and blanks around '=' are removed outside quotes, and blanks inside quotes become tabs so
  // a quoted value stays one word. A line that starts with an item has that item as its word.
  const std::vector<Case> cases{
      {"LOAD FEM=a.fem", "LOAD", "FEM=a.fem"},
      {"\tLOAD\tFEM = a.fem  H1 =b.hds", "LOAD", "FEM=a.fem  H1=b.hds"},
      {"   H1 = a.hds", "H1=a.hds", ""},
      {"EVAL H1=\"H1 + 1\"", "EVAL", "H1=\"H1\t+\t1\""},
      {"DOS \"my prog\" a = b", "DOS", "\"my\tprog\" a=b"},
      {"   ", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    const TFirstWord first = SplitFirstWord(PrepareBatchLine(c.raw));
    EXPECT_EQ(first.Word, c.word);
    EXPECT_EQ(first.Rest, c.rest);
  }
}

TEST(BatchLine, TakesItemsUntilAWordWithoutEquals) {
  // Each item holds the upper-case name, the name as written and the value without quotes, with
  // blanks back in place. Items end at "a", the first word without '=', and the rest becomes the
  // remark.
  TBatchItems items(SplitFirstWord(PrepareBatchLine("EVAL h1 = \"H1 * 2\"  label=\"well a\" a remark B=2")).Rest);
  std::optional<TBatchItem> first = items.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, (TBatchItem{"H1", "h1", "H1 * 2"}));
  std::optional<TBatchItem> second = items.Next();
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, (TBatchItem{"LABEL", "label", "well a"}));
  EXPECT_FALSE(items.Next());
  EXPECT_EQ(items.Remark(), "a remark B=2");
  EXPECT_TRUE(items.AtEnd());

  TBatchItems empty("");
  EXPECT_TRUE(empty.AtEnd());
  TBatchItems valueOnly("X=");
  EXPECT_EQ(*valueOnly.Next(), (TBatchItem{"X", "X", ""}));
}

TEST(BatchLine, SplitsACommandLineWithoutAShell) {
  struct Case {
    std::string line;
    std::vector<std::string> arguments;
  };
  const std::vector<Case> cases{
      {"prog a b", {"prog", "a", "b"}},
      {"  prog   \"two words\"  c ", {"prog", "two words", "c"}},
      {"prog \"\" x", {"prog", "", "x"}},
      {"echo a;rm -rf $HOME | cat > out", {"echo", "a;rm", "-rf", "$HOME", "|", "cat", ">", "out"}},
      {"prog a\"b c\"d", {"prog", "ab cd"}},
      {" \t ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitCommandLine(c.line), c.arguments);
  }
}

TEST(BatchPaths, FindsFilesAndFoldersWhateverTheirCase) {
  test::TTempDir dir;
  std::filesystem::create_directories(dir / "Data" / "Run1");
  test::WriteBytes(dir / "Data" / "Run1" / "Model.FEM", "x");

  // BatchPath turns backslashes into folders and keeps the case. ExistingFileOr gives the name on
  // disk, or its input when no file matches.
  EXPECT_EQ(BatchPath("data\\run1\\model.fem", dir.Path()), dir / "data" / "run1" / "model.fem");
  EXPECT_EQ(ExistingFileOr(BatchPath("data\\run1\\model.fem", dir.Path())), dir / "Data" / "Run1" / "Model.FEM");
  EXPECT_EQ(ExistingFileOr(dir / "data" / "missing.fem"), dir / "data" / "missing.fem");
  EXPECT_EQ(FindFolder(dir / "DATA" / "run1"), dir / "Data" / "Run1");
  EXPECT_FALSE(FindFolder(dir / "Data" / "Run1" / "Model.FEM"));
  EXPECT_FALSE(FindFolder(dir / "nowhere"));
  // Only folders are matched to their case on disk; the new file name stays as given, even in a
  // folder that does not exist.
  EXPECT_EQ(OutputFile(dir / "data" / "run1" / "New.HDS"), dir / "Data" / "Run1" / "New.HDS");
  EXPECT_EQ(OutputFile(dir / "none" / "New.HDS"), dir / "none" / "New.HDS");
  EXPECT_EQ(FolderText(dir / "Data"), (dir / "Data").generic_string() + "/");
  EXPECT_TRUE(HasFolderPart("a\\b"));
  EXPECT_FALSE(HasFolderPart("a.b"));
}
