/*
 * Builds the text of flowline and short files, writes it through a ".part" file that is renamed
 * over the target, and reads a flowline file back into a flow path. FlowlineHeaderLines and the
 * record functions only format text, and the header numbers go through ExactHeaderNumber so that
 * they read back unchanged. TFlowlineFileWriter converts each text to Windows-1252 and checks the
 * stream after every write. Finish renames the part file into place, and a writer dropped before
 * that deletes it. ReadFlowlineFile loads the whole file, checks the three-line header and settles
 * the 2- or 3-dimensional kind. It then hands every line from the fourth on to
 * TFlowlineBodyReader, which tracks line starts, marks and the current aquifer.
 */
#include "flow/FlowlineFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <vector>

#include "flow/TStroomBaan.h"
#include "support/Errors.h"
#include "support/FileErrorText.h"
#include "support/NumberText.h"
#include "support/TextFile.h"

namespace aquarond {
namespace {

/// Pads text on the left with blanks to width characters.
std::string PadLeft(std::string text, int width) {
  // Text longer than width is kept whole, never cut; e.g. "1.5" at width 5 becomes "  1.5".
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

/// The TFileError of a failed operation on fileName.
TFileError SystemError(const std::error_code& error, const std::filesystem::path& fileName) {
  // An error code that FileErrorCodeOf cannot map falls back to the no-access text.
  const std::optional<int> code = FileErrorCodeOf(error);
  const std::string name = fileName.string();
  return TFileError::Composed(FileErrorText(code.value_or(FileErrorCode::NoAccess), name), name);
}

}  // namespace

std::string ExactHeaderNumber(double x, int width, int decimals) {
  const std::string fixed = FormatFixed(x, decimals);
  double back = 0.0;
  // The fixed text is kept only if it parses back to the same double: 0.1 at 3 decimals gives
  // "0.100", which is kept, while 0.12345 gives "0.123", which is not.
  if (ParseDouble(fixed, back) && back == x) return PadLeft(fixed, width);
  char buffer[64];
  // to_chars with no format gives the shortest text that reads back exactly, e.g. "0.12345"; 64
  // characters hold any double.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return PadLeft(std::string(buffer, result.ptr), width);
}

std::array<std::string, 3> FlowlineHeaderLines(const TFlowlineHeader& header) {
  std::array<std::string, 3> lines;
  lines[0] = FlowlineFileTitle;
  lines[1] = "Node No.: " + std::to_string(header.CurrentNode) + " Aquifer " + std::to_string(header.Aquifer) +
             (header.Backward ? " Upstream " : " Downstream ") + FormatInt(header.LinesPerWell, 1) + " line(s) " +
             ExactHeaderNumber(header.MaxTimeYears, 5, 3);
  // The time step has width 1 and no decimals, so -10 gives "-10"; a step of 2.5 cannot read back
  // from 0 decimals and is written "2.5".
  lines[2] = "Timestep " + ExactHeaderNumber(header.TimeStepYears, 1, 0) +
             (header.ThreeD ? " Level(s) " + ExactHeaderNumber(header.Levels, 4, 2)
                            : " Thickness " + ExactHeaderNumber(header.Thickness, 4, 2)) +
             " Porosity " + ExactHeaderNumber(header.Porosity, 1, 2) + (header.StopMarks ? " StopMarks" : "");
  return lines;
}

std::string Record2D(const char* code, double x, double y) {
  return std::string(code) + " " + FormatFixedWidth(x, 9, 2) + " " + FormatFixedWidth(y, 9, 2);
}

std::string MarkRecord2D(double x, double y) { return Record2D("pm", x, y) + "  12"; }

std::string Record3D(const char* code, double x, double y, double z, double timeYears) {
  return Record2D(code, x, y) + " " + FormatFixedWidth(z, 9, 2) + " " + FormatFixedWidth(timeYears, 9, 3);
}

std::string MarkRecord3D(double x, double y, double z, double timeYears) {
  return Record2D("pm", x, y) + " " + FormatFixedWidth(z, 9, 2) + " " + FormatFixedWidth(timeYears, 6, 0);
}

// Aquifer 0, the top system, is written as 1.
std::string AquiferRecord(int aquifer) { return "sp " + FormatInt(aquifer == 0 ? 1 : aquifer, 2); }

std::string NodeLineText(int node, int lines) {
  return "Node No.: " + std::to_string(node) + "   " + FormatInt(lines, 1) + " line(s)";
}

std::string ShortSummaryLine(double discharge, int lines, int node, const std::string& labelText) {
  return FormatFixedWidth(discharge, 10, 0) + " " + FormatInt(lines, 7) + " " + FormatInt(node, 7) + "  " + labelText;
}

std::string ShortResultLine(double timeYears, int endNode, double aquiferDepth, bool nearNode, bool intoWell) {
  // The signs carry the flags: end node 12 that was not reached near the node is written as -12.
  return FormatFixedWidth(timeYears, 11, 3) + FormatInt(nearNode ? endNode : -endNode, 7) +
         FormatFixedWidth(nearNode || intoWell ? aquiferDepth : -aquiferDepth, 8, 2);
}

// --- writer ---------------------------------------------------------------------------------------

TFlowlineFileWriter::TFlowlineFileWriter(const std::filesystem::path& target, const TFlowlineHeader& header)
    : TFlowlineFileWriter(target) {
  // Each header line goes through Line, so it ends in CR LF and is checked like the body.
  for (const std::string& line : FlowlineHeaderLines(header)) Line(line);
}

TFlowlineFileWriter::TFlowlineFileWriter(const std::filesystem::path& target) : target_(target), part_(target) {
  part_ += ".part";
  // trunc overwrites any part file left from an earlier run.
  out_.open(part_, std::ios::binary | std::ios::trunc);
  if (!out_) {
    // Find the system's reason by trying the target's folder.
    std::error_code error;
    // The stream gives no reason for a failed open, so the reason is taken from the folder: a
    // missing folder reports no such file, anything else reports permission denied.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, error))
      throw SystemError(std::make_error_code(std::errc::no_such_file_or_directory), target);
    throw SystemError(std::make_error_code(std::errc::permission_denied), target);
  }
}

TFlowlineFileWriter::~TFlowlineFileWriter() {
  // After Finish there is nothing to undo; otherwise the partial file is deleted and an existing
  // target stays as it was.
  if (finished_) return;
  out_.close();
  std::error_code ignored;
  std::filesystem::remove(part_, ignored);
}

void TFlowlineFileWriter::Check() {
  // Any failed write is reported as a full device.
  if (!out_) throw SystemError(std::make_error_code(std::errc::no_space_on_device), target_);
}

void TFlowlineFileWriter::LineEnd() {
  // The stream is binary, so CR LF is written as is on every platform.
  out_ << "\r\n";
  Check();
}

void TFlowlineFileWriter::Text(const std::string& text) {
  out_ << Utf8ToCp1252(text);
  Check();
}

void TFlowlineFileWriter::Line(const std::string& text) {
  Text(text);
  LineEnd();
}

void TFlowlineFileWriter::Finish() {
  if (finished_) return;
  out_.close();
  // Closing flushes the buffer, so a failure here means text was lost.
  if (!out_) throw SystemError(std::make_error_code(std::errc::no_space_on_device), target_);
  std::error_code error;
  std::filesystem::rename(part_, target_, error);
  if (error) {
    // The part file is removed so that nothing is left beside the target.
    std::filesystem::remove(part_, error);
    throw SystemError(error, target_);
  }
  // This is set only after a successful rename, so a writer destroyed after a throw still deletes
  // its part file.
  finished_ = true;
}

// --- reader ---------------------------------------------------------------------------------------

namespace {

/// The numbers after the two-letter code of a record; throws naming the file and line when one
/// does not read.
std::vector<double> RecordNumbers(const std::string& line, const std::string& fileName, int lineNumber) {
  std::vector<double> numbers;
  // Numbers start after the two-letter code; a line of two characters or fewer gives no numbers.
  std::size_t pos = 2;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size()) break;
    std::size_t end = pos;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    double value = 0.0;
    // Tokens split on blanks and tabs: "da    12.00    20.00" gives {12, 20}.
    if (!ParseDouble(std::string_view(line).substr(pos, end - pos), value))
      throw TFileError("Invalid numeric input", fileName, lineNumber);
    numbers.push_back(value);
    pos = end;
  }
  return numbers;
}

}  // namespace

TFlowlineBodyReader::TFlowlineBodyReader(TStroomBaan* path, bool threeD, std::string fileName)
    : path_(path), threeD_(threeD), fileName_(std::move(fileName)), aquifer_(threeD ? 1 : 0) {}

void TFlowlineBodyReader::Take(const std::string& text, int lineNumber) {
  const auto begins = [&](const char* prefix) { return text.rfind(prefix, 0) == 0; };
  if (text.empty()) {
    // An empty line ends the flowline, so the next coordinate record starts a new line in the
    // path.
    newLine_ = true;
    afterMark_ = false;
    hasPoint_ = false;
    return;
  }
  // Node lines are skipped wherever they stand.
  if (begins("No")) return;
  const std::string code = text.substr(0, 2);
  const std::vector<double> numbers = RecordNumbers(text, fileName_, lineNumber);
  if (code == "sp") {
    // The range first: a number beyond an int has no int to compare with.
    if (numbers.size() != 1 || !(numbers[0] >= 0.0 && numbers[0] <= std::numeric_limits<int>::max()) ||
        numbers[0] != std::floor(numbers[0]))
      throw TFileError("Invalid numeric input", fileName_, lineNumber);
    aquifer_ = static_cast<int>(numbers[0]);
    return;
  }
  if (code != "ma" && code != "da" && code != "pm") throw TFileError("Unknown flowline record", fileName_, lineNumber);
  // Every 3-dimensional record carries x, y, z and a time, marks included; a 2-dimensional "pm"
  // has its trailing 12 as a third number.
  const std::size_t needed = threeD_ ? 4 : (code == "pm" ? 3 : 2);
  if (numbers.size() != needed) throw TFileError("Invalid numeric input", fileName_, lineNumber);
  // Marks update the last point too; in 2 dimensions z and time are 0.
  last_ = {numbers[0], numbers[1], threeD_ ? numbers[2] : 0.0, threeD_ ? numbers[3] : 0.0};
  hasPoint_ = true;
  const TStroomPunt point{numbers[0], numbers[1], threeD_ ? numbers[2] : 0.0, aquifer_};
  if (code == "pm") {
    if (path_) path_->AddMark(point);
    afterMark_ = true;
    return;
  }
  if (afterMark_ && code == "ma") {  // repeats the mark's point
    afterMark_ = false;
    return;
  }
  afterMark_ = false;
  if (path_) {
    // The first coordinate record after an empty line starts a path line, and later ones extend
    // it.
    if (newLine_)
      path_->StartLine(point);
    else
      path_->AddPoint(point);
  }
  newLine_ = false;
}

TFlowlineKind ReadFlowlineFile(const std::filesystem::path& fileName, TStroomBaan& path) {
  const std::string name = fileName.string();
  TTextReader reader(fileName);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  const auto line = [&](std::size_t i) -> const std::string& {
    // Missing lines read as empty, so a truncated file fails the header checks instead of indexing
    // past the end.
    static const std::string none;
    return i < lines.size() ? lines[i] : none;
  };
  const auto begins = [](const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; };

  if (line(0) != FlowlineFileTitle || !begins(line(1), "Node No.:") || !begins(line(2), "Timestep"))
    throw TFileError("Invalid Aquarond flowline file", name, 0);
  // In a flowline file the fourth line is empty; a short file has its summary line there.
  if (!line(3).empty()) throw TFileError("Unable to import a Aquarond short flowline file", name, 0);

  // The kind: line 5 begins with "sp" (3-dimensional) or "ma" (2-dimensional); a node line there
  // leaves it to line 3, which names the levels of a 3-dimensional run and the thickness of a
  // 2-dimensional one.
  TFlowlineKind kind = line(2).find(" Level(s) ") != std::string::npos ? TFlowlineKind::ThreeD : TFlowlineKind::TwoD;
  if (begins(line(4), "sp"))
    kind = TFlowlineKind::ThreeD;
  else if (begins(line(4), "ma"))
    kind = TFlowlineKind::TwoD;
  const bool threeD = kind == TFlowlineKind::ThreeD;
  // The path learns its kind before any point is added.
  path.ThreeD = threeD;

  TFlowlineBodyReader body(&path, threeD, name);
  // The body starts at the empty fourth line, index 3, and line numbers are passed 1-based for
  // messages.
  for (std::size_t i = 3; i < lines.size(); ++i) body.Take(lines[i], static_cast<int>(i) + 1);
  return kind;
}

}  // namespace aquarond
