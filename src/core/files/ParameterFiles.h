#pragma once
/// Parameter files: the files that hold what the model file does not (thickness, anisotropy,
/// storativity, the extra registers, label sets 2 .. 5), each tied to its model by the model
/// identity on its first line.
///
/// Every file starts with the identity line "Aqua-Rond parameter file  ID=<identity text>" and
/// may go on with a header block ("Header=<h>" and h lines key=value); then one line per node,
/// nodes in order 1 .. N:
///   thickness (.thi)      a value without meaning, TOP, then MC<n> MT<n> for n = 1 .. L
///   anisotropy (.ani)     per aquifer a blank, AF<n>, a blank, AD<n>
///   storativity (.sto)    per aquifer a blank and S<n>
///   extra registers (.xtr) per register a blank and its value ("%1.10g", short exponent);
///                         header: "NumberOfXtr=<R>", "Labelname<r>=<name of register r>"
///   label set k (.lb<k>)  the node's label name in set k, empty for none; header
///                         "Labelname=<name of the set>"
///
/// The functions here do not register anything: they read into the model and answer what the
/// registry of the model's files must do (TParameterReadResult); the writers produce the bytes
/// and save them atomically, and the caller clears the file's modified flag.
///
/// Readers never trust the file. A refused read (TFileError naming the file and the line) and a
/// declined compatibility question leave the model's data of that kind exactly as it was: the
/// values are read into a scratch copy and committed only when the whole file was read.

#include <filesystem>
#include <string>
#include <vector>

#include "files/TPrompt.h"
#include "model/TModel.h"
#include "support/TextFile.h"

namespace aquarond {

/// Start of the identity line of every parameter file (two blanks before "ID"); the model
/// identity text follows.
inline constexpr const char* ParameterIdentityStart = "Aqua-Rond parameter file  ID=";

/// Most extra registers a file may declare; a larger count is taken for a damaged file.
inline constexpr int MaxFileXtraRegisters = 1000;

/// What CheckParameterHeader found.
struct TParameterHeader {
  bool Accepted = false;                 ///< the file may be read (identity matched, no question, or Yes)
  bool IdentityMatches = false;          ///< the file's identity equals the model's identity text
  std::vector<std::string> HeaderLines;  ///< the lines of the header block (key=value), in order
  bool operator==(const TParameterHeader&) const = default;
};

/// What a parameter-file reader did, and what the registry has to do about it.
///
/// When Accepted is true the model holds the file's data and the registry registers the file
/// of that kind under RegisterName, matched = IdentityMatches (so a file of another model, or
/// one without an identity, counts as modified). When Accepted is false the user declined the
/// compatibility question: nothing was read, nothing changed, nothing is to be registered.
struct TParameterReadResult {
  bool Accepted = false;         ///< the data was read into the model
  bool IdentityMatches = false;  ///< register as not modified (true) or modified (false)
  std::string RegisterName;      ///< name to register the file under (UTF-8 path)
  int LabelSet = 0;              ///< the label set read (label readers only), else 0
  bool operator==(const TParameterReadResult&) const = default;
};

/// The identity line of a parameter file for the model identity text ("0" or ten characters).
std::string ParameterIdentityLine(const std::string& identityText);

/// Reads the identity line and the header block of a parameter file and leaves reader on its
/// first data line:
///  - line 1 holding "ID=": the file's identity is the (up to) ten characters after the first
///    "=", matching when equal to modelIdentityText. Then, when line 2 holds "Header", its count
///    h (the number after "Header=") is read and the next h lines are the header lines;
///    otherwise the reader goes back to line 2.
///  - line 1 without "ID=": the file does not match and its data starts on line 1.
/// A matching file, or any file with noQuestion, is accepted. Otherwise prompt is asked
/// "File <name> may be incompatible." line break "Continue ?" (Yes/No; the line break is "\n",
/// MessageBreak) and the file is accepted on Yes.
/// Throws TFileError naming the file and line for a count that is not a whole number ("Invalid
/// numeric input"), a negative count ("Invalid header count <h>") and a file ending inside the
/// header block ("End of file not expected").
TParameterHeader CheckParameterHeader(TTextReader& reader, const std::string& modelIdentityText, TPrompt& prompt,
                                      bool noQuestion);

/// CheckParameterHeader of the file at path, for a caller that only wants to know (the file is
/// read and closed again). Throws TFileError "File not found" etc. as TTextReader does.
TParameterHeader CheckParameterHeader(const std::filesystem::path& path, const std::string& modelIdentityText,
                                      TPrompt& prompt, bool noQuestion);

/// The next number of the current line of reader. Throws TFileError naming the file and the
/// line: "End of line not expected" when the line has no more numbers, "End of file not
/// expected" at the end of the file, "Invalid numeric input" for a word that is not a finite
/// number. Used by every line-bound reader of node data.
double ReadNumberOnLine(TTextReader& reader);

/// After the last node's line: refuses a file that holds more data lines than the model has
/// nodes, with TFileError "More data lines than the model has nodes (<N>)" naming the file and
/// the first surplus line. Blank lines at the end are no data. A duplicated or an extra line
/// moves every later value to the wrong node, so such a file is never taken as sound.
void ExpectNoSurplusLines(TTextReader& reader, int nodeCount);

/// Makes sure reader has a line left for the next node; throws TFileError "End of file not
/// expected" naming the file and its last line otherwise.
void ExpectNodeLine(const TTextReader& reader);

// --- thickness ------------------------------------------------------------------------------

/// The bytes of the thickness file of model (Windows-1252, CR LF). Per node: the C slot of
/// layer record 0 (a scratch value, normally 0; the reader skips it), TOP, then MC<n> and MT<n>
/// for every aquifer, FormatCompact, separated by one blank.
std::string ThicknessText(const TModel& model, const std::string& identityText);

/// Saves ThicknessText atomically at path. On success the caller clears the thickness file's
/// modified flag; on failure (TFileError naming path) the old file is unchanged.
void WriteThickness(const TModel& model, const std::filesystem::path& path, const std::string& identityText);

/// Reads a thickness file into model, replacing its thickness data (created when absent).
///
/// A name whose extension is ".fem" (any case) is read in the older layout: a model file whose
/// fourth number of each node's first line is TOP and whose second line holds the pairs
/// MC<n> MT<n> for every aquifer; no identity check. RegisterName is then modelFileName with
/// the extension ".thi" (or "untitled" while modelFileName is empty or "untitled") and
/// IdentityMatches false (the thickness file is new and modified). The registry calls this only
/// while the model file is registered.
///
/// Any other name: CheckParameterHeader; per node one value skipped, TOP, then pairs MC<n>,
/// MT<n> for n = 1, 2, ... until the line ends or n = L (values not on the line are 0; values
/// for more aquifers than the model has are ignored). RegisterName is path.
///
/// Throws TFileError naming file and line for a damaged file; the model's thickness data is
/// then unchanged.
TParameterReadResult ReadThickness(TModel& model, const std::filesystem::path& path,
                                   const std::string& modelIdentityText, TPrompt& prompt, bool noQuestion,
                                   const std::string& modelFileName);

// --- anisotropy -----------------------------------------------------------------------------

/// The bytes of the anisotropy file: per node, for every aquifer a blank, AF<n> (factor, %),
/// a blank, AD<n> (direction, degrees), FormatCompact.
std::string AnisotropyText(const TModel& model, const std::string& identityText);

/// Saves AnisotropyText atomically at path (see WriteThickness).
void WriteAnisotropy(const TModel& model, const std::filesystem::path& path, const std::string& identityText);

/// Reads an anisotropy file into model, replacing its anisotropy data (created when absent):
/// CheckParameterHeader, then per node pairs AF<n>, AD<n> until the line ends or n = L (missing
/// aquifers keep the defaults direction 0, factor 100). RegisterName is path. Refusals as
/// ReadThickness.
TParameterReadResult ReadAnisotropy(TModel& model, const std::filesystem::path& path,
                                    const std::string& modelIdentityText, TPrompt& prompt, bool noQuestion);

// --- storativity ----------------------------------------------------------------------------

/// The bytes of the storativity file: per node, for every aquifer a blank and S<n>.
std::string StorativityText(const TModel& model, const std::string& identityText);

/// Saves StorativityText atomically at path (see WriteThickness).
void WriteStorativity(const TModel& model, const std::filesystem::path& path, const std::string& identityText);

/// Reads a storativity file into model, replacing its storativity data (created when absent):
/// CheckParameterHeader, then per node S<n> until the line ends or n = L (missing values 0).
/// RegisterName is path. Refusals as ReadThickness.
TParameterReadResult ReadStorativity(TModel& model, const std::filesystem::path& path,
                                     const std::string& modelIdentityText, TPrompt& prompt, bool noQuestion);

// --- extra registers ------------------------------------------------------------------------

/// Text of an extra-register value: "%1.10g" with the exponent's "+" and leading zeros removed
/// (1e20 -> "1e20", 1.5e-5 -> "1.5e-05" -> "1.5e-5"), "." as decimal separator.
std::string FormatXtraValue(double value);

/// The bytes of the extra file: header "Header=<R + 1>", "NumberOfXtr=<R>", "Labelname<r>=<name>"
/// for r = 1 .. R, then per node for every register a blank and FormatXtraValue.
std::string XtraText(const TModel& model, const std::string& identityText);

/// Saves XtraText atomically at path (see WriteThickness).
void WriteXtra(const TModel& model, const std::filesystem::path& path, const std::string& identityText);

/// Reads an extra file into model, replacing all extra registers: CheckParameterHeader; with a
/// header block R is the value of "NumberOfXtr" (0 when missing) and register r is named by
/// "Labelname<r>" where present ("..." otherwise; keys in any case); without one, R is the
/// number of numbers on the first data line and every register is named "...". Then per node
/// the values of registers 1, 2, ... until the line ends or R values (missing values 0).
/// RegisterName is path. Refuses an R outside 0 .. MaxFileXtraRegisters with "Number of
/// registers <R> outside 0..<max>", and damaged data as ReadThickness; the registers are then
/// unchanged.
TParameterReadResult ReadXtra(TModel& model, const std::filesystem::path& path, const std::string& modelIdentityText,
                              TPrompt& prompt, bool noQuestion);

// --- label sets -----------------------------------------------------------------------------

/// The bytes of the label file of set k (1 .. LabelSetCount): header "Header=1",
/// "Labelname=<name of the set>", then per node its label name in set k (empty for none).
/// Throws TDataError for a set that does not exist.
std::string LabelSetText(const TModel& model, int k, const std::string& identityText);

/// Saves LabelSetText atomically at path (see WriteThickness).
void WriteLabelSet(const TModel& model, int k, const std::filesystem::path& path, const std::string& identityText);

/// The set a label file opened by the user is read into: LabelSetCount + 1, or MaxLabelSets
/// when that many sets exist already (that set is then read over; the caller asks first).
int LabelSetForNewFile(const TModel& model);

/// Reads a label file into set k. k is an existing set (1 .. LabelSetCount; its names and
/// labels are replaced) or LabelSetCount + 1 (at most MaxLabelSets; the set is created only
/// when the read succeeds, and registers its file "untitled" through the model's registry
/// link). CheckParameterHeader; every header line names the set (from its eleventh character
/// on, after "Labelname="); per node the rest of the line is the label name (after x, y and
/// one character when the extension starts with "&"); an empty name is no label. RegisterName
/// is path; LabelSet is k. Throws TDataError for any other k; a damaged file (TFileError
/// naming file and line) leaves every set as it was and creates none.
TParameterReadResult ReadLabelSet(TModel& model, int k, const std::filesystem::path& path,
                                  const std::string& modelIdentityText, TPrompt& prompt, bool noQuestion);

}  // namespace aquarond
