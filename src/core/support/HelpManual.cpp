/*
 * Reads a folder of Markdown manual pages and indexes them for the help system. Each page is split
 * at ATX headings into sections with unique anchors, and its links to other pages are collected.
 * ReadManual parses every .md file of a folder and sorts the pages by name. UnreachablePages
 * follows the links from a start page to find pages that no link leads to. SearchManual ranks
 * sections by how often the query's words occur. Code fences are ignored for headings and links,
 * but their inner lines still go into the section text.
 */
#include "HelpManual.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace aquarond {

namespace {

// Only ASCII letters are lowered; other bytes, including UTF-8 sequences, pass unchanged whatever
// the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerText(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  return lower;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  // A trailing '\r' is stripped too, so files with CRLF line endings parse like LF files.
  return text;
}

// The level and text of an ATX heading line ("## Text ##"), level 0 when the line is none.
std::pair<int, std::string_view> HeadingOf(std::string_view line) {
  std::size_t level = 0;
  while (level < line.size() && line[level] == '#') ++level;
  // More than six '#' characters, or a '#' run followed directly by text such as "#tag", is not a
  // heading; a lone "#" is a level-1 heading with empty text.
  if (level == 0 || level > 6 || (level < line.size() && line[level] != ' ' && line[level] != '\t')) return {0, {}};
  std::string_view text = Trim(line.substr(level));
  while (!text.empty() && text.back() == '#') text.remove_suffix(1);
  // The closing '#' run is removed after one trim and the rest is trimmed again: "## Text ##"
  // gives "Text".
  return {static_cast<int>(level), Trim(text)};
}

// Adds the links of one line: "[text](target)", not pictures "![text](target)" and not web addresses.
void AddLinks(std::string_view line, int lineNumber, std::vector<TManualLink>& links) {
  for (std::size_t open = line.find("]("); open != std::string_view::npos; open = line.find("](", open + 2)) {
    const std::size_t close = line.find(')', open + 2);
    // A missing ')' after this "](" means there is none after any later "](" either, so the line
    // is done.
    if (close == std::string_view::npos) return;
    const std::size_t bracket = line.rfind('[', open);
    // The nearest '[' before "](" opens the link text; a '!' just before it marks a picture, which
    // is skipped.
    if (bracket == std::string_view::npos || (bracket > 0 && line[bracket - 1] == '!')) continue;
    const std::string_view target = Trim(line.substr(open + 2, close - open - 2));
    // "page.md#part" splits into Page "page.md" and Anchor "part"; "#part" alone gives an empty
    // Page, a link within the same page.
    if (target.empty() || target.find("://") != std::string_view::npos || target.starts_with("mailto:")) continue;
    const std::size_t hash = target.find('#');
    TManualLink link;
    link.Page = std::string(target.substr(0, hash));
    if (hash != std::string_view::npos) link.Anchor = std::string(target.substr(hash + 1));
    link.Line = lineNumber;
    links.push_back(std::move(link));
  }
}

}  // namespace

// ASCII letters are lowered, digits, '-', '_' and non-ASCII bytes are kept, spaces become '-' and
// anything else is dropped: "Flow lines (2D)" becomes "flow-lines-2d".
std::string HeadingAnchor(std::string_view heading) {
  std::string anchor;
  for (const char c : Trim(heading)) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || byte >= 0x80) {
      anchor += c;
    } else if (c >= 'A' && c <= 'Z') {
      anchor += Lower(c);
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

bool TManualPage::HasAnchor(std::string_view anchor) const {
  // An empty anchor stands for the page itself and always matches.
  return anchor.empty() ||
         std::any_of(Headings.begin(), Headings.end(), [&](const TManualHeading& h) { return h.Anchor == anchor; });
}

TManualPage ParseManualPage(std::string name, std::string_view text) {
  TManualPage page;
  page.Name = std::move(name);
  // Section 0 collects the text before the first heading and has no heading or anchor.
  page.Sections.push_back({});
  std::map<std::string, int> seen;  // anchor -> how often it came before
  bool inFence = false;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    // A line that starts with ``` after trimming opens or closes a fence and is added to no
    // section.
    if (Trim(line).starts_with("```")) {
      inFence = !inFence;
      continue;
    }
    const auto [level, headingText] = inFence ? std::pair<int, std::string_view>{0, {}} : HeadingOf(line);
    if (level > 0) {
      TManualHeading heading{level, std::string(headingText), HeadingAnchor(headingText), lineNumber};
      // A repeated anchor gets a suffix counting its earlier uses: three headings "Notes" give
      // "notes", "notes-1" and "notes-2".
      const int count = seen[heading.Anchor]++;
      if (count > 0) heading.Anchor += "-" + std::to_string(count);
      page.Sections.push_back({heading.Text, heading.Anchor, {}});
      page.Headings.push_back(std::move(heading));
      continue;
    }
    if (!inFence) AddLinks(line, lineNumber, page.Links);
    page.Sections.back().Text.append(line).append("\n");
  }
  // A page without headings is titled by its file name.
  page.Title = page.Headings.empty() ? page.Name : page.Headings.front().Text;
  return page;
}

std::vector<TManualPage> ReadManual(const std::filesystem::path& folder) {
  std::vector<TManualPage> pages;
  std::error_code error;
  // The error_code form does not throw when the folder cannot be opened; the loop then runs zero
  // times and the manual is empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".md") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    pages.push_back(ParseManualPage(entry.path().filename().string(), text.str()));
  }
  // Sorting by file name makes the page order independent of the directory listing.
  std::sort(pages.begin(), pages.end(), [](const TManualPage& a, const TManualPage& b) { return a.Name < b.Name; });
  return pages;
}

std::vector<std::string> UnreachablePages(const std::vector<TManualPage>& pages, std::string_view startPage) {
  std::map<std::string, const TManualPage*, std::less<>> byName;
  for (const TManualPage& page : pages) byName[page.Name] = &page;
  std::set<std::string, std::less<>> reached;
  // Depth-first walk with an explicit stack. A name that is not a page, or a page already reached,
  // is dropped when popped, so link cycles end. A start page that does not exist leaves every page
  // unreachable.
  std::vector<std::string> toVisit{std::string(startPage)};
  while (!toVisit.empty()) {
    const std::string name = toVisit.back();
    toVisit.pop_back();
    const auto found = byName.find(name);
    if (found == byName.end() || !reached.insert(name).second) continue;
    // Same-page links have an empty Page and are not followed.
    for (const TManualLink& link : found->second->Links)
      if (!link.Page.empty()) toVisit.push_back(link.Page);
  }
  std::vector<std::string> unreachable;
  for (const TManualPage& page : pages)
    if (!reached.contains(page.Name)) unreachable.push_back(page.Name);
  return unreachable;
}

std::vector<TManualHit> SearchManual(const std::vector<TManualPage>& pages, std::string_view query) {
  std::vector<std::string> words;
  // Query words are split on whitespace and lowered as the text is, so matching ignores ASCII case
  // and works by substring: "flow" also counts inside "flowline".
  std::istringstream split{LowerText(query)};
  for (std::string word; split >> word;) words.push_back(word);
  std::vector<TManualHit> hits;
  if (words.empty()) return hits;
  const auto count = [](const std::string& text, const std::string& word) {
    int n = 0;
    // Occurrences are counted without overlap: "aa" occurs once in "aaa".
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
  };
  for (const TManualPage& page : pages) {
    for (const TManualSection& section : page.Sections) {
      const std::string heading = LowerText(section.Heading);
      const std::string body = LowerText(section.Text);
      int score = 0;
      bool all = true;
      for (const std::string& word : words) {
        const int inHeading = count(heading, word);
        const int inBody = count(body, word);
        if (inHeading + inBody == 0) all = false;
        // A hit in the heading weighs four in the body. For the words "head" and "layer", a
        // heading holding "head" once and a body holding "layer" twice score 4 + 2 = 6.
        score += 4 * inHeading + inBody;
      }
      if (!all) continue;
      // Text before the first heading is listed under the page title.
      hits.push_back(
          {page.Name, page.Title, section.Heading.empty() ? page.Title : section.Heading, section.Anchor, score});
    }
  }
  // The stable sort keeps page-name and section order among equal scores.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const TManualHit& a, const TManualHit& b) { return a.Score > b.Score; });
  return hits;
}

}  // namespace aquarond
