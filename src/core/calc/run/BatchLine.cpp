/*
 * Turns a raw batch line into words and KEY=value items, and splits DOS command lines into
 * arguments. PrepareBatchLine runs first: afterwards blanks are the only separators and blanks
 * inside double quotes are hidden as tabs, so a quoted value stays one word. SplitFirstWord then
 * takes the command, TBatchItems walks the rest, and ItemText turns hidden tabs back into blanks.
 */
#include "calc/run/BatchLine.h"

namespace aquarond {

namespace {

bool IsBlank(char c) { return c == ' '; }

}  // namespace

std::string PrepareBatchLine(std::string_view raw) {
  std::string line(raw);
  for (char& c : line) {
    // Tabs become blanks here, so after preparation every tab stands for a blank protected by
    // quotes.
    if (c == '\t') c = ' ';
  }

  // Blanks around every "=" go, so "H1 = a.hds" and "H1=a.hds" are the same item.
  std::string joined;
  joined.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '=') {
      while (!joined.empty() && IsBlank(joined.back())) joined.pop_back();
      joined += '=';
      while (i + 1 < line.size() && IsBlank(line[i + 1])) ++i;
    } else {
      joined += line[i];
    }
  }

  // Blanks inside double quotes are protected as tabs until a value is taken.
  bool quoted = false;
  // Quote marks stay in the text; an unmatched quote protects every blank to the end of the line.
  for (char& c : joined) {
    if (c == '"')
      quoted = !quoted;
    else if (quoted && c == ' ')
      c = '\t';
  }

  std::size_t start = 0;
  while (start < joined.size() && IsBlank(joined[start])) ++start;
  // Only leading blanks are cut; trailing ones stay, and the readers below skip them.
  return joined.substr(start);
}

TFirstWord SplitFirstWord(std::string_view prepared) {
  std::size_t start = 0;
  while (start < prepared.size() && IsBlank(prepared[start])) ++start;
  std::size_t end = start;
  while (end < prepared.size() && !IsBlank(prepared[end])) ++end;
  std::size_t rest = end;
  while (rest < prepared.size() && IsBlank(prepared[rest])) ++rest;
  return TFirstWord{std::string(prepared.substr(start, end - start)), std::string(prepared.substr(rest))};
}

std::string ItemText(std::string_view prepared) {
  std::string text(prepared);
  for (char& c : text) {
    if (c == '\t') c = ' ';
  }
  return text;
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string TrimBlanks(std::string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return std::string(text.substr(start, end - start));
}

TBatchItems::TBatchItems(std::string text) : text_(std::move(text)) {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
}

bool TBatchItems::AtEnd() const {
  std::size_t p = pos_;
  while (p < text_.size() && IsBlank(text_[p])) ++p;
  return p >= text_.size();
}

std::string TBatchItems::Rest() const {
  std::size_t p = pos_;
  while (p < text_.size() && IsBlank(text_[p])) ++p;
  return ItemText(std::string_view(text_).substr(p));
}

std::optional<TBatchItem> TBatchItems::Next() {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  std::size_t end = pos_;
  while (end < text_.size() && !IsBlank(text_[end])) ++end;
  const std::string_view word = std::string_view(text_).substr(pos_, end - pos_);
  const std::size_t equals = word.find('=');
  // A word without "=" ends the items: it and everything after it become the remark, and pos_
  // moves to the end, so AtEnd turns true.
  if (equals == std::string_view::npos) {
    remark_ = ItemText(std::string_view(text_).substr(pos_));
    pos_ = text_.size();
    return std::nullopt;
  }
  pos_ = end;
  TBatchItem item;
  item.RawKey = ItemText(word.substr(0, equals));
  item.Key = UpperAscii(item.RawKey);
  std::string value;
  // Every quote is dropped wherever it stands: FILE="my a.hds", prepared as FILE="my<tab>a.hds",
  // yields the value "my a.hds".
  for (char c : word.substr(equals + 1)) {
    if (c != '"') value += c;
  }
  item.Value = TrimBlanks(ItemText(value));
  return item;
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> arguments;
  std::string current;
  bool inWord = false;
  bool quoted = false;
  for (char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;  // "" stands for an empty argument
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) arguments.push_back(current);
      current.clear();
      inWord = false;
    } else {
      current += c;
      inWord = true;
    }
  }
  if (inWord) arguments.push_back(current);
  return arguments;
}

}  // namespace aquarond
