#pragma once
/// The manual as the help window reads it: Markdown pages in one folder, their headings with the
/// anchors links use, their links to other pages, and a search over their sections.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace aquarond {

/// The anchor of a heading, as links name it: lower case, letters, digits, "-" and "_" kept,
/// blanks turned into "-", every other character dropped ("Add to project" -> "add-to-project",
/// "F1, the keys" -> "f1-the-keys").
std::string HeadingAnchor(std::string_view heading);

/// One heading of a page. A second heading with the same anchor gets "-1", the third "-2".
struct TManualHeading {
  int Level = 1;       ///< 1 for "#", 2 for "##", ...
  std::string Text;    ///< the heading without its "#" marks
  std::string Anchor;  ///< unique on its page
  int Line = 0;        ///< 1-based line of the page
};

/// A link of a page to a page of the manual (or to a file beside it): "page.md#anchor",
/// "#anchor" (Page empty: the same page), "../file.md". Web addresses and pictures are not links.
struct TManualLink {
  std::string Page;
  std::string Anchor;
  int Line = 0;  ///< 1-based line of the page
};

/// A heading with the text under it up to the next heading (the page's first lines before any
/// heading count to an untitled section).
struct TManualSection {
  std::string Heading;
  std::string Anchor;
  std::string Text;
};

/// One page of the manual.
struct TManualPage {
  std::string Name;   ///< file name, "tutorial.md"
  std::string Title;  ///< its first heading, or the name when it has none
  std::vector<TManualHeading> Headings;
  std::vector<TManualLink> Links;
  std::vector<TManualSection> Sections;
  /// Whether the page has a heading with this anchor; an empty anchor is the page's top.
  bool HasAnchor(std::string_view anchor) const;
};

/// Reads a page from its Markdown text. Lines inside fenced code blocks ("```") are neither
/// headings nor links.
TManualPage ParseManualPage(std::string name, std::string_view text);

/// Reads every "*.md" page of a folder, sorted by name; an unreadable folder gives none.
std::vector<TManualPage> ReadManual(const std::filesystem::path& folder);

/// The pages of the manual that no chain of links from the start page reaches.
std::vector<std::string> UnreachablePages(const std::vector<TManualPage>& pages, std::string_view startPage);

/// A section that matches a search.
struct TManualHit {
  std::string Page;
  std::string PageTitle;
  std::string Heading;
  std::string Anchor;
  int Score = 0;  ///< higher is better: every occurrence of a word counts, in the heading four times
};

/// The sections holding every word of the query (ignoring case), best first; an empty query
/// finds nothing.
std::vector<TManualHit> SearchManual(const std::vector<TManualPage>& pages, std::string_view query);

}  // namespace aquarond
