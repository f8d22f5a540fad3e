#include "charts/TTimeHeadFile.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "support/Errors.h"
#include "support/FileErrorText.h"
#include "support/Index.h"
#include "support/TextFile.h"

namespace aquarond {

namespace {

/// Fields in one line of a header block (and heads in one record line).
constexpr int FieldsPerLine = 250;
/// Records between two progress reports.
constexpr int ProgressEvery = 500;

constexpr const char* IncompleteText = "Incomplete FTH file";

/// Walks the bytes line by line; knows whether the line it gave ended with a line break.
class TLineCursor {
public:
  explicit TLineCursor(std::string_view bytes) : bytes_(bytes) {}

  /// The next line without its line end (CR LF or LF); false at the end of the bytes.
  bool Next(std::string_view& line) {
    if (pos_ >= bytes_.size()) return false;
    const std::size_t end = bytes_.find('\n', pos_);
    ended_ = end != std::string_view::npos;
    const std::size_t stop = ended_ ? end : bytes_.size();
    line = bytes_.substr(pos_, stop - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = ended_ ? end + 1 : bytes_.size();
    ++number_;
    return true;
  }
  /// True when the line last given ended with a line break.
  bool Ended() const { return ended_; }
  /// 1-based number of the line last given.
  int Number() const { return number_; }
  /// Bytes read so far.
  std::size_t Position() const { return pos_; }
  /// Bytes in all.
  std::size_t Size() const { return bytes_.size(); }

private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int number_ = 0;
  bool ended_ = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

/// The next blank-delimited word of text from pos on; empty at the end.
std::string_view NextWord(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < text.size() && !IsBlank(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

/// A finite number in the whole word (a leading "+" allowed).
bool ParseNumber(std::string_view word, double& value) {
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  if (word.empty()) return false;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size() && std::isfinite(value);
}

bool ParseWhole(std::string_view word, int& value) {
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  if (word.empty()) return false;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

/// Reads the header and the records of one file.
class TParser {
public:
  TParser(std::string_view bytes, const std::string& fileName, const TLoadProgress& progress)
      : lines_(bytes), fileName_(fileName), progress_(progress) {}

  TTimeHeadFile Parse() {
    ReadTitle();
    ReadCounts();
    ReadLayerNumbers();
    ReadBlocks();
    recordsStart_ = lines_.Position();
    ReadRecords();
    return std::move(file_);
  }

private:
  [[noreturn]] void Fail(const std::string& what) const { throw TFileError(what, fileName_, lines_.Number()); }

  /// The next header line; the file may not end inside the header.
  std::string_view HeaderLine() {
    std::string_view line;
    if (!lines_.Next(line) || !lines_.Ended()) throw TFileError(IncompleteText, fileName_, lines_.Number());
    return line;
  }

  void ReadTitle() {
    const std::string_view line = HeaderLine();
    file_.Title = Cp1252ToUtf8(line);
    file_.Fluxes = line.find("Fluxes") != std::string_view::npos;
  }

  void ReadCounts() {
    const std::string_view line = HeaderLine();
    std::size_t pos = 0;
    int layers = 0;
    int columns = 0;
    if (!ParseWhole(NextWord(line, pos), layers) || !ParseWhole(NextWord(line, pos), columns) ||
        !ParseWhole(NextWord(line, pos), file_.LayoutCode)) {
      Fail("Expected the number of layers, the number of columns and the layout code");
    }
    if (layers < 1 || columns < 1) Fail("The numbers of layers and columns must be 1 or more");
    // The lists grow as their lines are read: a damaged count must not claim memory up front.
    layerCount_ = layers;
    columnCount_ = columns;
  }

  void ReadLayerNumbers() {
    const std::string_view line = HeaderLine();
    std::size_t pos = 0;
    for (int l = 0; l < layerCount_; ++l) {
      int number = 0;
      if (!ParseWhole(NextWord(line, pos), number)) Fail("Expected " + std::to_string(layerCount_) + " layer numbers");
      file_.LayerNumbers.push_back(number);
    }
  }

  /// One line of a header block: the placeholder, then up to 250 fields of W characters.
  std::string_view BlockLine() {
    const std::string_view line = HeaderLine();
    const std::size_t quotes = line.find("\"\"");
    if (quotes == std::string_view::npos || !Trim(line.substr(0, quotes)).empty()) {
      Fail("Expected the placeholder \"\" at the start of a header line");
    }
    const int width = static_cast<int>(quotes) + 2;
    if (file_.Width == 0) file_.Width = width;
    if (width != file_.Width) Fail("The placeholder is not as wide as in the lines above");
    return line.substr(quotes + 2);
  }

  /// Field i (0-based) of a block line, blanks where the line ends early.
  std::string_view Field(std::string_view fields, int i) const {
    const std::size_t start = static_cast<std::size_t>(i) * static_cast<std::size_t>(file_.Width);
    if (start >= fields.size()) return {};
    return fields.substr(start, static_cast<std::size_t>(file_.Width));
  }

  void ReadBlocks() {
    const int blocks = file_.HasLabels() ? 4 : 3;
    const int count = columnCount_;
    for (int block = 1; block <= blocks; ++block) {
      const int kind = blocks == 4 ? block : (block == 1 ? 1 : block + 1);  // 1 number, 2 label, 3 x, 4 y
      for (int first = 0; first < count; first += FieldsPerLine) {
        const std::string_view fields = BlockLine();
        for (int i = 0; i < FieldsPerLine && first + i < count; ++i) {
          if (kind == 1) file_.Columns.emplace_back();  // the first block
          TCurveColumn& column = file_.Columns[static_cast<std::size_t>(first + i)];
          const std::string_view field = Trim(Field(fields, i));
          double number = 0.0;
          switch (kind) {
            case 1:
              if (!ParseWhole(field, column.Number))
                Fail("Expected a node number in column " + std::to_string(first + i + 1));
              break;
            case 2: column.Label = Cp1252ToUtf8(field); break;
            default:
              if (!ParseNumber(field, number)) Fail("Expected a coordinate in column " + std::to_string(first + i + 1));
              (kind == 3 ? column.X : column.Y) = number;
              break;
          }
        }
      }
    }
  }

  void ReadRecords() {
    const std::size_t perRecord = static_cast<std::size_t>(file_.LayerCount()) * file_.Columns.size();
    std::vector<double> record;  // grows with the values read, up to perRecord
    std::size_t filled = 0;      // values of the record read so far
    double time = 0.0;
    std::string_view line;
    while (lines_.Next(line)) {
      // A line without its line break is still being written, or was cut: its record is not complete.
      if (!lines_.Ended()) break;
      const char* at = line.data();
      const char* const end = at + line.size();
      const auto nextWord = [&]() -> std::string_view {
        while (at < end && IsBlank(*at)) ++at;
        const char* start = at;
        while (at < end && !IsBlank(*at)) ++at;
        return {start, static_cast<std::size_t>(at - start)};
      };
      const std::string_view timeWord = nextWord();
      if (timeWord.empty()) continue;  // an empty line between records
      double lineTime = 0.0;
      if (!ParseNumber(timeWord, lineTime)) Fail("Expected a time");
      if (filled == 0) time = lineTime;
      for (std::string_view word = nextWord(); !word.empty(); word = nextWord()) {
        if (filled == perRecord) Fail("More values than " + std::to_string(perRecord) + " in the record of one time");
        if (filled == record.size()) record.emplace_back();
        if (!ParseNumber(word, record[filled])) Fail("Expected a number, not \"" + Cp1252ToUtf8(word) + "\"");
        ++filled;
      }
      if (filled == perRecord) {
        if (file_.TimeCount() == 0) ReserveFor(perRecord);
        file_.AddRecord(time, record.data());
        filled = 0;
        if (progress_ && file_.TimeCount() % ProgressEvery == 0) progress_(file_.TimeCount());
      }
    }
    if (progress_) progress_(file_.TimeCount());
  }

  /// Room for the records the rest of the file holds, judged by the length of the first.
  void ReserveFor(std::size_t perRecord) {
    const std::size_t recordBytes = std::max<std::size_t>(lines_.Position() - recordsStart_, 1);
    const std::size_t records = lines_.Size() / recordBytes + 2;
    file_.Reserve(records, perRecord);
  }

  TLineCursor lines_;
  std::size_t recordsStart_ = 0;  ///< byte where the records begin
  int layerCount_ = 0;            ///< layers the count line announces
  int columnCount_ = 0;           ///< columns the count line announces
  const std::string& fileName_;
  const TLoadProgress& progress_;
  TTimeHeadFile file_;
};

}  // namespace

int TTimeHeadFile::LayerNumber(int l) const { return LayerNumbers.at(ZeroBased(l)); }

const TCurveColumn& TTimeHeadFile::Column(int c) const { return Columns.at(ZeroBased(c)); }

double TTimeHeadFile::Time(int t) const { return Times.at(ZeroBased(t)); }

double TTimeHeadFile::Value(int l, int c, int t) const {
  assert(l >= 1 && l <= LayerCount() && c >= 1 && c <= ColumnCount() && t >= 1 && t <= TimeCount());
  const std::size_t columns = Columns.size();
  const std::size_t perRecord = LayerNumbers.size() * columns;
  return values_[ZeroBased(t) * perRecord + ZeroBased(l) * columns + ZeroBased(c)];
}

void TTimeHeadFile::Reserve(std::size_t records, std::size_t perRecord) {
  Times.reserve(records);
  values_.reserve(records * perRecord);
}

void TTimeHeadFile::AddRecord(double time, const double* values) {
  Times.push_back(time);
  values_.insert(values_.end(), values, values + LayerNumbers.size() * Columns.size());
}

TTimeHeadFile ParseTimeHeadFile(std::string_view bytes, const std::string& fileName, const TLoadProgress& progress) {
  return TParser(bytes, fileName, progress).Parse();
}

TTimeHeadFile ReadTimeHeadFile(const std::filesystem::path& path, const TLoadProgress& progress) {
  const std::string name = path.string();
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw FileErrorOf(std::error_code(errno != 0 ? errno : EACCES, std::generic_category()), name);
  // One read of the whole file; a file that grew meanwhile (a run still writing it) is read on
  // to its end.
  std::string bytes;
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (!sizeError) {
    bytes.resize(static_cast<std::size_t>(size));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  }
  char chunk[1 << 16];
  for (std::size_t count = 0; (count = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, count);
  const bool failed = std::ferror(file) != 0;
  const int reason = errno;
  std::fclose(file);
  if (failed) throw FileErrorOf(std::error_code(reason != 0 ? reason : EIO, std::generic_category()), name);
  return ParseTimeHeadFile(bytes, name, progress);
}

}  // namespace aquarond
