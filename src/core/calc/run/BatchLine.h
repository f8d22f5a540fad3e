#pragma once
/// Reading the lines of a batch file: preparing a line, splitting off its first word, taking
/// its KEY=VALUE items one by one, and splitting a program's command line into arguments.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aquarond {

/// Prepares one line of a batch text:
///  1. every tab becomes a blank;
///  2. blanks directly before and after every "=" are removed ("H1 = a.hds" -> "H1=a.hds");
///  3. blanks inside double quotes are protected: they become tabs (ItemText turns them back);
///  4. leading blanks are removed.
/// The quotes themselves stay until a value is taken.
std::string PrepareBatchLine(std::string_view raw);

/// A prepared line split at its first blank: the first word and the rest (without the blanks
/// that separated them). Both are empty for a line without a word.
struct TFirstWord {
  std::string Word;  ///< the first word, as written
  std::string Rest;  ///< the rest of the line after the blanks that follow the word
};

/// Splits a prepared line (PrepareBatchLine) into its first word and the rest.
TFirstWord SplitFirstWord(std::string_view prepared);

/// Text of a prepared line or of a part of it as the user wrote it: protected blanks (tabs)
/// become blanks again. Quotes are kept.
std::string ItemText(std::string_view prepared);

/// One KEY=VALUE item of a batch line.
struct TBatchItem {
  std::string Key;     ///< the part before the first "=", upper case
  std::string RawKey;  ///< the same part as written (for output names that keep their case)
  std::string Value;   ///< the part after the first "=", blanks trimmed, quotes removed
  bool operator==(const TBatchItem&) const = default;
};

/// The items of the rest of a prepared batch line, taken one at a time.
///
///   TBatchItems items(rest);
///   while (!items.AtEnd()) {
///     std::optional<TBatchItem> item = items.Next();
///     if (!item) { log("\t" + items.Remark()); break; }   // a word without "=": the rest is dropped
///     ...
///   }
class TBatchItems {
public:
  /// The items of text (a prepared line or the rest after a command word).
  explicit TBatchItems(std::string text);
  /// True when no word is left.
  bool AtEnd() const;
  /// The next item. When the next word holds no "=", answers nothing, keeps that word and the
  /// rest of the line as Remark and drops them (AtEnd is then true).
  std::optional<TBatchItem> Next();
  /// The word without "=" and the rest of the line that Next dropped, as written.
  const std::string& Remark() const { return remark_; }
  /// The words not yet taken, as written (protected blanks back to blanks).
  std::string Rest() const;
  /// Drops every word not yet taken.
  void DropRest() { pos_ = text_.size(); }

private:
  std::string text_;
  std::size_t pos_ = 0;
  std::string remark_;
};

/// The upper-case form of ASCII letters in text (other bytes unchanged).
std::string UpperAscii(std::string_view text);

/// Text without the blanks and tabs at both ends.
std::string TrimBlanks(std::string_view text);

/// Splits a command line into the program and its arguments: words are separated by blanks
/// and tabs; double quotes group words into one argument and are removed ("a b" c -> [a b],
/// [c]); "" gives an empty argument. No other character is special. Empty for a blank line.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace aquarond
