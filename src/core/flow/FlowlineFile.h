#pragma once
/// Flowline files: the three-line header shared by flowline files and short files, the records
/// of 2- and 3-dimensional flowlines, the node lines and the short file's lines; the writer that
/// builds a file beside its target and puts it in place when the run ends; and the reader that
/// fills a flow path.
///
/// Layout (every line ends in CR LF, Windows-1252):
///   Aqua-Rond Flowline File
///   Node No.: 12 Aquifer 1 Downstream 8 line(s) 0.000
///   Timestep -10 Thickness 50.00 Porosity 0.30            (3-dimensional: " Level(s) " levels)
///   <empty>
///   ma    10.00    20.00                                  (3-dimensional lines begin "sp  1")
///   da    12.00    20.00
///   pm    13.00    20.00  12                              (after a "da" of the step's end)
///   ma    13.00    20.00
///   <empty>
///   Node No.: 5   8 line(s)                               (group of another start node)
///   ma ...

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace aquarond {

class TStroomBaan;

/// The literal first line of every flowline and short file.
inline constexpr const char* FlowlineFileTitle = "Aqua-Rond Flowline File";

/// What the header says about a run.
struct TFlowlineHeader {
  int CurrentNode = 0;         ///< the node the run started from (1-based)
  int Aquifer = 1;             ///< the current aquifer (0 = top system)
  bool Backward = false;       ///< upstream tracing
  int LinesPerWell = 8;        ///< lines around a node with a discharge
  double MaxTimeYears = 0.0;   ///< maximum travel time, years (0: none)
  double TimeStepYears = -10;  ///< mark interval, years; negative for logarithmic marks
  bool ThreeD = false;         ///< 3-dimensional tracing (line 3 names levels, not thickness)
  double Levels = 0.5;         ///< levels setting (3-dimensional)
  double Thickness = 50.0;     ///< saturated thickness, m (2-dimensional)
  double Porosity = 0.3;       ///< effective porosity (-)
  bool StopMarks = false;      ///< stop in the marked area
};

/// The three header lines.
std::array<std::string, 3> FlowlineHeaderLines(const TFlowlineHeader& header);

/// A header number in w:d: FormatFixedWidth(x, width, decimals) when that text reads back as x
/// exactly, otherwise the shortest text that does, padded on the left to width.
std::string ExactHeaderNumber(double x, int width, int decimals);

/// "ma"/"da" record of a 2-dimensional line: code, x (9:2), y (9:2).
std::string Record2D(const char* code, double x, double y);
/// "pm" record of a 2-dimensional line: x (9:2), y (9:2) and "  12".
std::string MarkRecord2D(double x, double y);
/// "ma"/"da" record of a 3-dimensional line: x, y, z (9:2) and time in years (9:3).
std::string Record3D(const char* code, double x, double y, double z, double timeYears);
/// "pm" record of a 3-dimensional line: x, y, z (9:2) and time in years (6:0).
std::string MarkRecord3D(double x, double y, double z, double timeYears);
/// "sp" record: the aquifer (width 2); 0 is written as 1.
std::string AquiferRecord(int aquifer);
/// Text of a node line: "Node No.: " node, three blanks, lines (width 1), " line(s)".
std::string NodeLineText(int node, int lines);
/// Summary line of a short file: discharge (10:0), lines (7), node (7), two blanks, label text.
std::string ShortSummaryLine(double discharge, int lines, int node, const std::string& labelText);
/// Result line of a short file: end time in years (11:3), end node (7) positive only when
/// nearNode, aquifer plus relative depth (8:2) positive when nearNode or intoWell.
std::string ShortResultLine(double timeYears, int endNode, double aquiferDepth, bool nearNode, bool intoWell);

/// Writes a flowline or short file. The text goes to a file beside the target (its name plus
/// ".part"), which replaces the target when Finish is called; a writer destroyed without Finish
/// removes it and leaves an existing target as it was. Throws TFileError naming the file when
/// it cannot be written.
class TFlowlineFileWriter {
public:
  /// Creates the file beside target and writes the header.
  TFlowlineFileWriter(const std::filesystem::path& target, const TFlowlineHeader& header);
  /// Creates the file beside target, empty: the caller writes every line.
  explicit TFlowlineFileWriter(const std::filesystem::path& target);
  ~TFlowlineFileWriter();
  TFlowlineFileWriter(const TFlowlineFileWriter&) = delete;
  TFlowlineFileWriter& operator=(const TFlowlineFileWriter&) = delete;

  /// A line end on its own.
  void LineEnd();
  /// Text without a line end.
  void Text(const std::string& text);
  /// Text followed by a line end.
  void Line(const std::string& text);
  /// Closes the file and puts it at the target's name in one rename, which replaces an
  /// existing target (also the file the text was read from).
  void Finish();
  /// The target's name.
  const std::filesystem::path& Target() const { return target_; }

private:
  void Check();
  std::filesystem::path target_;
  std::filesystem::path part_;
  std::ofstream out_;
  bool finished_ = false;
};

/// Reads the body of a flowline file (from line 4 on) line by line into a flow path, by the
/// rules of ReadFlowlineFile, and keeps the last coordinate record of the flowline in hand.
class TFlowlineBodyReader {
public:
  /// Fills path (not owned; may be null) from a file of that kind named fileName (for messages).
  TFlowlineBodyReader(TStroomBaan* path, bool threeD, std::string fileName);
  /// Takes one line (lineNumber 1-based). An empty line ends the flowline in hand. Throws
  /// TFileError naming the file and line for a record that cannot be read.
  void Take(const std::string& text, int lineNumber);
  /// True once the flowline in hand has a coordinate record ("ma", "da" or "pm").
  bool HasPoint() const { return hasPoint_; }
  /// The last coordinate record of the flowline in hand: x, y (m), z (m) and time (years) of a
  /// 3-dimensional record.
  const std::array<double, 4>& Last() const { return last_; }
  /// The aquifer of the last "sp" record.
  int Aquifer() const { return aquifer_; }

private:
  TStroomBaan* path_;
  bool threeD_;
  std::string fileName_;
  int aquifer_;
  bool newLine_ = true;     ///< the next coordinate record starts a line
  bool afterMark_ = false;  ///< the record before was a mark
  bool hasPoint_ = false;
  std::array<double, 4> last_{};
};

/// Kind of a flowline file.
enum class TFlowlineKind { TwoD, ThreeD };

/// Reads a flowline file into path (appending lines and marks) and answers its kind. Throws
/// TFileError: "Invalid Aquarond flowline file" (wrong header), "Unable to import a Aquarond
/// short flowline file" (a short file), a record that cannot be read with the file and line, or
/// the system's message when the file cannot be read. Node lines are skipped wherever they
/// stand. 2-dimensional points get z 0; 3-dimensional ones the aquifer of the last "sp".
TFlowlineKind ReadFlowlineFile(const std::filesystem::path& fileName, TStroomBaan& path);

}  // namespace aquarond
