// The help table and the manual: every help context leads to an existing heading, every link of
// the manual leads somewhere, every page can be reached; and the reading and search of pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/HelpManual.h"
#include "support/HelpTopics.h"

namespace aquarond {
namespace {

// The folder comes from the AQUAROND_MANUAL_DIR macro, which the build has to define.
const std::filesystem::path ManualDir{AQUAROND_MANUAL_DIR};

// Punctuation is dropped rather than turned into a dash, for example "Network file (.fen)" gives
// "network-file-fen"; underscores and bytes above ASCII are kept, so "m³/d" loses only its slash.
TEST(HeadingAnchorTest, KeepsLettersDigitsAndDashesAndTurnsBlanksIntoDashes) {
  const struct {
    const char* Heading;
    const char* Anchor;
  } rows[] = {
      {"Add to project", "add-to-project"},
      {"Network file (.fen)", "network-file-fen"},
      {"F1, the keys", "f1-the-keys"},
      {"OPEN-H and OPEN-Q", "open-h-and-open-q"},
      {"1. Start a network", "1-start-a-network"},
      {"  Trimmed  ", "trimmed"},
      {"Snake_case stays", "snake_case-stays"},
      {"Flowline files (.#nn, short files .Ann)", "flowline-files-nn-short-files-ann"},
      {"m\xC2\xB3/d",
       "m\xC2\xB3"
       "d"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Heading);
    EXPECT_EQ(HeadingAnchor(row.Heading), row.Anchor);
  }
}

// The trailing hashes of "## Usage ##" are dropped, "#not" without a blank is plain text, and
// nothing between the ``` fences counts as a heading or a link.
TEST(ManualPageTest, ReadsHeadingsLinksAndSectionsButNothingInsideCodeBlocks) {
  const TManualPage page = ParseManualPage("page.md",
                                           "Intro with a [link](other.md).\n"
                                           "# Title\n"
                                           "Text of the title, see [below](#usage) and ![a picture](p.png).\n"
                                           "## Usage ##\n"
                                           "```\n"
                                           "# not a heading [nor](a-link.md)\n"
                                           "```\n"
                                           "#not a heading either\n"
                                           "## Usage\n"
                                           "Web [site](https://example.org) and [ref](../ref.md#part-two).\n");
  EXPECT_EQ(page.Title, "Title");
  ASSERT_EQ(page.Headings.size(), 3u);
  EXPECT_EQ(page.Headings[0].Anchor, "title");
  EXPECT_EQ(page.Headings[1].Text, "Usage");
  EXPECT_EQ(page.Headings[1].Anchor, "usage");
  // A repeated heading gets its anchor with "-1" appended, so two "Usage" headings do not share
  // one.
  EXPECT_EQ(page.Headings[2].Anchor, "usage-1");
  EXPECT_EQ(page.Headings[2].Level, 2);
  // Lines count from 1: "## Usage" is the ninth line of the text.
  EXPECT_EQ(page.Headings[2].Line, 9);
  // The picture and the web link are not counted, which leaves other.md, #usage and
  // ../ref.md#part-two.
  ASSERT_EQ(page.Links.size(), 3u);
  EXPECT_EQ(page.Links[0].Page, "other.md");
  // A link with only an anchor has an empty Page and points into its own page.
  EXPECT_EQ(page.Links[1].Page, "");
  EXPECT_EQ(page.Links[1].Anchor, "usage");
  EXPECT_EQ(page.Links[2].Page, "../ref.md");
  EXPECT_EQ(page.Links[2].Anchor, "part-two");
  EXPECT_EQ(page.Links[2].Line, 10);
  // The empty anchor stands for the page itself and always matches.
  EXPECT_TRUE(page.HasAnchor(""));
  EXPECT_TRUE(page.HasAnchor("usage-1"));
  EXPECT_FALSE(page.HasAnchor("usage-2"));
  // The text before the first heading makes a section of its own, so three headings give four
  // sections, and the fenced block stays in the text of the first Usage section.
  ASSERT_EQ(page.Sections.size(), 4u);
  EXPECT_NE(page.Sections[2].Text.find("# not a heading"), std::string::npos);
}

// A section counts only if it holds every word of the query, whatever the case and the blanks
// around the words; "well nowhere" finds nothing, and a blank query finds nothing at all.
TEST(ManualPageTest, SearchFindsSectionsWithEveryWordBestFirst) {
  const std::vector<TManualPage> pages{
      ParseManualPage("a.md", "# Wells\nA well pumps water.\n## Marks\nNothing about pumping here.\n"),
      ParseManualPage("b.md", "# Balance\nThe balance of a WELL and its water.\n"),
  };
  const std::vector<TManualHit> hits = SearchManual(pages, "  Well  water ");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].Page, "a.md");  // "well" in the heading weighs more
  EXPECT_EQ(hits[0].Anchor, "wells");
  EXPECT_EQ(hits[1].Page, "b.md");
  EXPECT_EQ(hits[1].PageTitle, "Balance");
  EXPECT_TRUE(SearchManual(pages, "well nowhere").empty());
  EXPECT_TRUE(SearchManual(pages, "   ").empty());
}

// b.md is reached through a link that carries an anchor, and a link to the page's own anchor does
// no harm; lost.md links out, but nothing leads to it.
TEST(ManualPageTest, PagesWithoutAChainOfLinksFromTheStartAreUnreachable) {
  const std::vector<TManualPage> pages{
      ParseManualPage("index.md", "[a](a.md)\n"),
      ParseManualPage("a.md", "[b](b.md#x) [back](index.md) [self](#top)\n"),
      ParseManualPage("b.md", "no links\n"),
      ParseManualPage("lost.md", "[a](a.md)\n"),
  };
  EXPECT_EQ(UnreachablePages(pages, "index.md"), std::vector<std::string>{"lost.md"});
}

// --- the program's manual -----------------------------------------------------------------------

/// The pages of the manual, and the files beside it that its links name, read once.
class ProgramManualTest : public ::testing::Test {
protected:
  // Pages are keyed by their weakly canonical path, so "a.md" and "sub/../a.md" meet at the same
  // entry; pages_ is never changed afterwards, which keeps the stored pointers valid.
  static void SetUpTestSuite() {
    pages_ = ReadManual(ManualDir);
    for (const TManualPage& page : pages_) byPath_[std::filesystem::weakly_canonical(ManualDir / page.Name)] = &page;
  }

  /// The page a link of from leads to (read on demand when it lies outside the folder), or null.
  static const TManualPage* Target(const TManualPage& from, const TManualLink& link) {
    // An empty Page means the link points into the page it stands on.
    const std::filesystem::path path =
        std::filesystem::weakly_canonical(ManualDir / (link.Page.empty() ? from.Name : link.Page));
    if (const auto found = byPath_.find(path); found != byPath_.end()) return found->second;
    // The file lies outside the folder or has not been read yet: it is parsed once, kept in
    // outside_ and cached under its path.
    std::ifstream file(path, std::ios::binary);
    // A missing file gives null, and the calling test fails on it.
    if (!file) return nullptr;
    std::ostringstream text;
    text << file.rdbuf();
    // The pages sit behind unique_ptr, so their addresses stay the same while outside_ grows.
    outside_.push_back(std::make_unique<TManualPage>(ParseManualPage(path.filename().string(), text.str())));
    return byPath_[path] = outside_.back().get();
  }

  static const TManualPage* Page(std::string_view name) {
    const auto found = std::find_if(pages_.begin(), pages_.end(), [&](const TManualPage& p) { return p.Name == name; });
    return found == pages_.end() ? nullptr : &*found;
  }

  static inline std::vector<TManualPage> pages_;
  static inline std::map<std::filesystem::path, const TManualPage*> byPath_;
  static inline std::vector<std::unique_ptr<TManualPage>> outside_;
};

// FindHelpTopic must return the address of the same table entry, not a copy of it.
TEST_F(ProgramManualTest, EveryHelpContextLeadsToAHeadingOfAPage) {
  ASSERT_FALSE(pages_.empty()) << ManualDir;
  const std::span<const THelpTopic> topics = HelpTopics();
  for (const THelpTopic& topic : topics) {
    SCOPED_TRACE(topic.Context);
    const TManualPage* page = Page(topic.Page);
    ASSERT_NE(page, nullptr) << topic.Page;
    EXPECT_TRUE(page->HasAnchor(topic.Anchor)) << topic.Page << "#" << topic.Anchor;
    EXPECT_EQ(FindHelpTopic(topic.Context), &topic);
  }
  // adjacent_find with >= stops at the first pair that is not strictly ascending, so a repeated
  // context fails this test too.
  EXPECT_EQ(std::adjacent_find(topics.begin(), topics.end(),
                               [](const THelpTopic& a, const THelpTopic& b) { return a.Context >= b.Context; }),
            topics.end())
      << "the table must be in strictly ascending context order";
  // Contexts 0 and 2999 have no entry in the table and must give null.
  EXPECT_EQ(FindHelpTopic(0), nullptr);
  EXPECT_EQ(FindHelpTopic(2999), nullptr);
}

TEST_F(ProgramManualTest, EveryLinkLeadsToAnExistingPageAndHeading) {
  for (const TManualPage& page : pages_) {
    for (const TManualLink& link : page.Links) {
      SCOPED_TRACE(page.Name + ":" + std::to_string(link.Line) + " -> " + link.Page + "#" + link.Anchor);
      const TManualPage* target = Target(page, link);
      ASSERT_NE(target, nullptr);
      EXPECT_TRUE(target->HasAnchor(link.Anchor));
    }
  }
}

TEST_F(ProgramManualTest, EveryPageCanBeReachedFromTheContents) {
  ASSERT_NE(Page("index.md"), nullptr);
  EXPECT_EQ(UnreachablePages(pages_, "index.md"), std::vector<std::string>{});
}

// Links does not list pictures, so the raw text of each page is scanned again for "](" with a "!"
// before its "[".
TEST_F(ProgramManualTest, EveryPictureOfThePagesExists) {
  for (const TManualPage& page : pages_) {
    std::ifstream file(ManualDir / page.Name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string body = text.str();
    for (std::size_t at = body.find("]("); at != std::string::npos; at = body.find("](", at + 2)) {
      const std::size_t bracket = body.rfind('[', at);
      // A "[" at position 0 cannot have a "!" before it, and this check also keeps bracket - 1
      // from reading before the start.
      if (bracket == std::string::npos || bracket == 0 || body[bracket - 1] != '!') continue;
      // The picture name runs from just after "](" up to the next ")", relative to the manual
      // folder.
      const std::string picture = body.substr(at + 2, body.find(')', at) - at - 2);
      SCOPED_TRACE(page.Name + " -> " + picture);
      EXPECT_TRUE(std::filesystem::is_regular_file(ManualDir / picture));
    }
  }
}

}  // namespace
}  // namespace aquarond
