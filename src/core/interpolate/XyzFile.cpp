/*
 * Reads xyz points one line at a time from a TTextReader, splitting each line into blank- or
 * tab-delimited words with NextWord. Next skips blank lines, reads x and y, and then either a
 * third number or, with labels, the rest of the line. Any number that cannot be read throws
 * through ThrowInvalid, tagged with the number of the line being parsed.
 */
#include "interpolate/XyzFile.h"

#include "support/Errors.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

/// The next blank-delimited word of line from position at; empty at the end of the line.
std::string_view NextWord(std::string_view line, std::size_t& at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  // at is left just past the word, so successive calls walk along the line; a line with only
  // blanks left gives an empty view.
  const std::size_t begin = at;
  while (at < line.size() && !IsBlank(line[at])) ++at;
  return line.substr(begin, at - begin);
}

}  // namespace

TXyzReader::TXyzReader(const std::filesystem::path& path, bool labels) : reader_(path), labels_(labels) {}

TXyzReader::TXyzReader(std::string_view bytes, std::string displayName, bool labels)
    : reader_(TTextReader::FromBytes(bytes, std::move(displayName))), labels_(labels) {}

void TXyzReader::ThrowInvalid(int line) const { throw TFileError("Invalid numeric input", FileName(), line); }

bool TXyzReader::Next(TXyzPoint& point) {
  while (!reader_.AtEnd()) {
    // Taken before the line is read, so that point.Line and any error name the line being parsed.
    const int line = reader_.LineNumber();
    const std::string text = reader_.ReadLine();
    std::size_t at = 0;
    const std::string_view first = NextWord(text, at);
    if (first.empty()) continue;  // a blank line
    point.Line = line;
    // Words after the third number are never looked at.
    if (!ParseDouble(first, point.X) || !ParseDouble(NextWord(text, at), point.Y)) ThrowInvalid(line);
    if (labels_) {
      while (at < text.size() && IsBlank(text[at])) ++at;
      // With only two numbers on the line the text is empty; trailing blanks are kept.
      point.Text = text.substr(at);
    } else if (!ParseDouble(NextWord(text, at), point.Value)) {
      ThrowInvalid(line);
    }
    return true;
  }
  return false;
}

}  // namespace aquarond
