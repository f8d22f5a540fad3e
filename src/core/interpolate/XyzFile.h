#pragma once
/// Files of scattered data points: one point a line, its x and y and a value, or for a label
/// column the rest of the line as text.

#include <filesystem>
#include <string>

#include "support/TextFile.h"

namespace aquarond {

/// One point of an xyz file.
struct TXyzPoint {
  double X = 0.0;      ///< x coordinate, m
  double Y = 0.0;      ///< y coordinate, m
  double Value = 0.0;  ///< the value (not for labels)
  std::string Text;    ///< for labels: the rest of the line, leading blanks removed (UTF-8)
  int Line = 0;        ///< 1-based line of the file
};

/// Reads the points of an xyz file one by one, to the end of the file. Numbers are separated by
/// blanks or tabs, with "." as the decimal separator. Without labels a line holds x, y and the
/// value (anything after the third number is ignored); with labels x, y and then the text. Blank
/// lines are skipped. A line whose numbers cannot be read throws the TFileError "Invalid numeric
/// input in file <name>, line <n>".
class TXyzReader {
public:
  /// Reads the file at path (throws the file's TFileError when it cannot be read); labels: the
  /// lines carry a text in place of the value.
  TXyzReader(const std::filesystem::path& path, bool labels);
  /// A reader of bytes already in memory (Windows-1252), named displayName in messages.
  TXyzReader(std::string_view bytes, std::string displayName, bool labels);

  /// The next point into point; false at the end of the file.
  bool Next(TXyzPoint& point);
  /// The file's name as used in messages.
  const std::string& FileName() const { return reader_.FileName(); }

private:
  [[noreturn]] void ThrowInvalid(int line) const;

  TTextReader reader_;
  bool labels_ = false;
};

}  // namespace aquarond
