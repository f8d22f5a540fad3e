#include "files/DxfFile.h"

#include <array>
#include <optional>
#include <string>

#include "support/Errors.h"
#include "support/NumberText.h"
#include "support/TextFile.h"

namespace aquarond {

namespace {

/// The text without blanks, tabs and carriage returns around it.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

/// A model point, m.
struct TXY {
  double X = 0.0;
  double Y = 0.0;
};

/// One group pair as read: its code and its value line (parsed only where a value is used).
/// A point code 10 .. 19 carries the y of the pair with code + 10 when that pair followed.
struct TPair {
  int Code = 0;
  std::string_view Value;
  int Line = 0;  ///< 1-based line of the value
  std::string_view YValue;
  int YLine = 0;  ///< line of the y value; 0 when the point had no y pair
};

/// Reads the group pairs of the file's bytes, one pair of lines at a time, with one pair of
/// look-ahead that can be put back.
class TPairReader {
public:
  TPairReader(std::string_view bytes, const std::string& fileName) : bytes_(bytes), fileName_(fileName) {}

  /// The next pair, the y of a point pair included; false at the end of the file.
  bool Next(TPair& pair) {
    if (pushedBack_) {
      pair = *pushedBack_;  // combined already
      pushedBack_.reset();
      return true;
    }
    if (!NextRaw(pair)) return false;
    if (pair.Code >= 10 && pair.Code <= 19) {
      TPair y;
      if (NextRaw(y)) {
        if (y.Code == pair.Code + 10) {
          pair.YValue = y.Value;
          pair.YLine = y.Line;
        } else {
          pending_ = y;  // not the y of this point: it is the next pair read
        }
      }
    }
    return true;
  }

  /// Gives pair back: the next call of Next answers it again.
  void PutBack(const TPair& pair) { pushedBack_ = pair; }

  /// A real value of the pair; "Invalid numeric input" with its line otherwise.
  double Real(std::string_view value, int line) const {
    double result = 0.0;
    if (!ParseDouble(Trimmed(value), result)) throw TFileError("Invalid numeric input", fileName_, line);
    return result;
  }
  /// The point of a pair with code 10 .. 19 (y 0 when it had no y pair).
  TXY Point(const TPair& pair) const {
    return {Real(pair.Value, pair.Line), pair.YLine > 0 ? Real(pair.YValue, pair.YLine) : 0.0};
  }
  /// The integer value of the pair.
  int Integer(const TPair& pair) const {
    int result = 0;
    if (!ParseInt(Trimmed(pair.Value), result)) throw TFileError("Invalid numeric input", fileName_, pair.Line);
    return result;
  }

  std::size_t Position() const { return pos_; }
  std::size_t Size() const { return bytes_.size(); }

private:
  /// The next line without its line end; false at the end of the bytes.
  bool NextLine(std::string_view& line) {
    if (pos_ >= bytes_.size()) return false;
    const std::size_t end = bytes_.find('\n', pos_);
    const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    line = bytes_.substr(pos_, stop - pos_);
    pos_ = end == std::string_view::npos ? bytes_.size() : end + 1;
    ++line_;
    return true;
  }

  /// The next pair of lines, without combining points.
  bool NextRaw(TPair& pair) {
    if (pending_) {
      pair = *pending_;
      pending_.reset();
      return true;
    }
    std::string_view codeText;
    if (!NextLine(codeText)) return false;
    const int codeLine = line_;
    // Blank lines at the very end of a file are no pair.
    if (Trimmed(codeText).empty() && Trimmed(bytes_.substr(pos_)).empty()) return false;
    if (!ParseInt(Trimmed(codeText), pair.Code)) throw TFileError("Invalid numeric input", fileName_, codeLine);
    if (!NextLine(pair.Value)) return false;  // a code without its value ends the file
    pair.Line = line_;
    pair.YValue = {};
    pair.YLine = 0;
    return true;
  }

  std::string_view bytes_;
  const std::string& fileName_;
  std::size_t pos_ = 0;
  int line_ = 0;
  std::optional<TPair> pending_;     ///< a pair read as the y of a point that was not its y
  std::optional<TPair> pushedBack_;  ///< a pair given back by the caller
};

/// Converts the entities of a file into records.
class TDxfConverter {
public:
  TDxfConverter(TPairReader& reader, TDxfStream& stream) : reader_(reader), stream_(stream) {}

  /// Converts the entity named name whose code-0 pair was just read; false for an entity that is
  /// passed over.
  bool Convert(std::string_view name) {
    if (name == "LINE")
      Line();
    else if (name == "SOLID")
      Face(true);
    else if (name == "3DFACE")
      Face(false);
    else if (name == "POLYLINE")
      Polyline();
    else if (name == "LWPOLYLINE")
      LightPolyline();
    else if (name == "POINT")
      Point();
    else if (name == "CIRCLE")
      Circle();
    else
      return false;
    return true;
  }

private:
  /// The next pair of the entity; false (the code-0 pair that follows put back) at its end.
  bool NextInEntity(TPair& pair) {
    if (!reader_.Next(pair)) return false;
    if (pair.Code == 0) {
      reader_.PutBack(pair);
      return false;
    }
    return true;
  }
  void Segment(TXY a, TXY b) { stream_.push_back({TDxfType::Line, a.X, a.Y, b.X, b.Y}); }

  void Line() {
    std::array<TXY, 2> ends{};
    int count = 0;
    TPair pair;
    while (NextInEntity(pair))
      if ((pair.Code == 10 || pair.Code == 11) && count < 2) ends[count++] = reader_.Point(pair);
    if (count == 2) Segment(ends[0], ends[1]);
  }

  void Face(bool solid) {
    std::array<TXY, 4> corners{};
    std::array<bool, 4> given{};
    TPair pair;
    while (NextInEntity(pair)) {
      if (pair.Code >= 10 && pair.Code <= 13) {
        corners[pair.Code - 10] = reader_.Point(pair);
        given[pair.Code - 10] = true;
      }
    }
    if (!given[0] || !given[1] || !given[2]) return;
    if (!given[3]) corners[3] = corners[2];  // a triangle
    // A solid keeps its third and fourth corner crosswise: 1-2-4-3 goes round the outline.
    const std::array<int, 4> order = solid ? std::array<int, 4>{0, 1, 3, 2} : std::array<int, 4>{0, 1, 2, 3};
    for (int k = 0; k < 4; ++k) Segment(corners[order[k]], corners[order[(k + 1) % 4]]);
  }

  /// Adds the segment from the previous vertex to p (none for the first vertex).
  void Vertex(TXY p, int& count, TXY& first, TXY& last) {
    if (count == 0)
      first = p;
    else
      Segment(last, p);
    last = p;
    ++count;
  }
  /// Bit 1 of a polyline's flags closes it.
  void Close(int flags, int count, TXY first, TXY last) {
    if ((flags & 1) != 0 && count >= 2) Segment(last, first);
  }

  void Polyline() {
    int flags = 0;
    TPair pair;
    while (NextInEntity(pair))
      if (pair.Code == 70) flags = reader_.Integer(pair);
    int count = 0;
    TXY first, last;
    while (reader_.Next(pair)) {
      const std::string_view name = Trimmed(pair.Value);
      if (pair.Code != 0 || (name != "VERTEX" && name != "SEQEND")) {
        reader_.PutBack(pair);  // a polyline without its SEQEND ends here
        break;
      }
      std::optional<TXY> point;
      while (NextInEntity(pair))
        if (pair.Code == 10 && !point) point = reader_.Point(pair);
      if (name == "SEQEND") break;
      if (point) Vertex(*point, count, first, last);
    }
    Close(flags, count, first, last);
  }

  void LightPolyline() {
    int flags = 0;
    bool vertices = false;  // the count (code 90) was read: points follow
    int count = 0;
    TXY first, last;
    TPair pair;
    while (NextInEntity(pair)) {
      if (pair.Code == 90)
        vertices = true;
      else if (pair.Code == 70)
        flags = reader_.Integer(pair);
      else if (pair.Code == 10 && vertices)
        Vertex(reader_.Point(pair), count, first, last);
    }
    Close(flags, count, first, last);
  }

  void Point() {
    std::optional<TXY> point;
    TPair pair;
    while (NextInEntity(pair))
      if (pair.Code == 10 && !point) point = reader_.Point(pair);
    if (point) stream_.push_back({TDxfType::Point, point->X, point->Y, 0.0, 0.0});
  }

  void Circle() {
    std::optional<TXY> centre;
    double radius = 0.0;
    TPair pair;
    while (NextInEntity(pair)) {
      if (pair.Code == 10 && !centre)
        centre = reader_.Point(pair);
      else if (pair.Code == 40)
        radius = reader_.Real(pair.Value, pair.Line);
    }
    if (centre)
      stream_.push_back(
          {TDxfType::Ellipse, centre->X - radius, centre->Y - radius, centre->X + radius, centre->Y + radius});
  }

  TPairReader& reader_;
  TDxfStream& stream_;
};

}  // namespace

TDxfResult ReadDXFBytes(std::string_view bytes, const std::string& displayName, TDxfStream& stream,
                        const TDxfProgress& progress) {
  stream.clear();
  TPairReader reader(bytes, displayName);
  TDxfConverter converter(reader, stream);
  TPair pair;
  while (reader.Next(pair)) {
    if (pair.Code != 0) continue;
    if (!converter.Convert(Trimmed(pair.Value))) continue;
    if (progress && !progress(reader.Position(), reader.Size())) return TDxfResult::Cancelled;
  }
  return TDxfResult::Complete;
}

TDxfResult ReadDXF(const std::filesystem::path& path, TDxfStream& stream, const TDxfProgress& progress) {
  stream.clear();
  const std::string bytes = ReadFileBytes(path);
  return ReadDXFBytes(bytes, path.string(), stream, progress);
}

}  // namespace aquarond
