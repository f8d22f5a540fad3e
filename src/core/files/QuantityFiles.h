#pragma once
/// Files of a single quantity (precipitation, the files of the drain, river, evaporation and
/// wadi-recharge systems, and the export and import of any quantity) in the layout variants the
/// file extension selects. The registry of the model's files calls these functions and does the
/// registering itself (see TParameterReadResult).
///
/// Layout variants, per node in node order (c = the aquifer-count character: the digit L for
/// L <= 9, otherwise chr(L + 55), "A" for 10):
///   0  any other extension  identity line, then the value (label name for labels)
///   1  ".&" + anything      x and y ("%4.3f"), each followed by a blank, then value or name
///   2  (export dialog)      as 1, marked nodes only
///   3  ".&&" + c            x y H0, per aquifer C T H Q, label 1's name and a blank; blanks
///   4  ".@" + anything      node number "," value or name
///   5  ".@@" + c            node number, H0, per aquifer C T H Q, label 1's name and a blank;
///                           separated by the list separator
///   6  ".@@@"               node number "," x "," y; then the line "END"
///   7  ".csv"               the CSV table (CsvFile.h)
/// Values are written with FormatCompact. Variants 1 .. 7 have no identity line.

#include <filesystem>
#include <string>

#include "files/ParameterFiles.h"
#include "files/TPrompt.h"
#include "model/TModel.h"

namespace aquarond {

/// Layout variants of single-quantity files.
namespace QuantityLayout {
inline constexpr int Plain = 0;        ///< identity line and one value per line
inline constexpr int XY = 1;           ///< x, y, value
inline constexpr int XYMarked = 2;     ///< x, y, value of the marked nodes
inline constexpr int XYAll = 3;        ///< x, y, H0, C T H Q per aquifer, label 1
inline constexpr int Numbered = 4;     ///< node number, value
inline constexpr int NumberedAll = 5;  ///< node number, H0, C T H Q per aquifer, label 1
inline constexpr int Coordinates = 6;  ///< node number, x, y; "END"
inline constexpr int Csv = 7;          ///< CSV table of every quantity and label set
}  // namespace QuantityLayout

/// The aquifer-count character of L aquifers: '1' .. '9', then chr(L + 55) ('A' for 10).
char AquiferCountChar(int layerCount);

/// The layout variant that the extension of path selects (the characters after the last
/// point): "&&" + an aquifer-count character 3; "&" + anything else 1; "@@@" 6; "@@" + an
/// aquifer-count character 5; "@" + anything else 4; "csv" (any case) 7; anything else 0.
int LayoutOfExtension(const std::filesystem::path& path);

/// The aquifer count named by a variant-3 or variant-5 extension (".&&2" -> 2), or 0.
int AquiferCountOfExtension(const std::filesystem::path& path);

/// The extension (with its point) proposed when exporting (kind, index) in variant for a model
/// of layerCount aquifers: 0 "." file code index (".ppn1", ".h0"); 1 and 2 ".&" code index;
/// 3 ".&&" c; 4 ".@" code index; 5 ".@@" c; 6 ".@@@"; 7 ".csv".
std::string ProposedExtension(int variant, int kind, int index, int layerCount);

/// The bytes of a single-quantity file of (kind, index) in variant 0 .. 7 (kind 4: the names of
/// label set index in place of values). identityText goes on the identity line of variant 0;
/// listSeparator separates the fields of variants 5 and 7 ("," or ";", chosen by the caller
/// from the user's locale). Throws TDataError for a variant outside 0 .. 7.
std::string QuantityText(const TModel& model, int kind, int index, int variant, const std::string& identityText,
                         char listSeparator);

/// Saves QuantityText atomically at path. On failure (TFileError naming path) the old file is
/// unchanged.
void WriteQuantity(const TModel& model, int kind, int index, const std::filesystem::path& path, int variant,
                   const std::string& identityText, char listSeparator);

/// Saves a registered single-quantity file: the variant comes from LayoutOfExtension(path); a
/// label set (kind 4) with a variant-0 name is written as a label file (WriteLabelSet). The
/// caller clears the file's modified flag on success.
void SaveQuantityFile(const TModel& model, int kind, int index, const std::filesystem::path& path,
                      const std::string& identityText, char listSeparator);

/// Reads a single-quantity file into (kind, index) in variant 0 (through CheckParameterHeader:
/// may ask the compatibility question), 1 or 3 (no identity, read from line 1), 7 (ImportCSV).
/// Every node needs its line: variant 0 one value (labels: the line is the name), variant 1 x,
/// y and the value (labels: x, y, one character, then the rest of the line is the name), variant 3 x, y, H0 and C, T,
/// H, Q of min(L, the aquifers of the extension) aquifers (the rest of the line is ignored). The data set of (kind,
/// index) is created when missing (TModel::EnsureDataSet) once the file has been read. RegisterName is path;
/// IdentityMatches is false for the variants without identity. Throws TFileError naming file and line for a damaged
/// file, and "Files of this layout cannot be read" for the variants 2, 4, 5 and 6; the model is then unchanged.
TParameterReadResult ReadQuantity(TModel& model, int kind, int index, const std::filesystem::path& path, int variant,
                                  const std::string& modelIdentityText, TPrompt& prompt, bool noQuestion);

/// Imports a file into (kind, index), the variant chosen by the extension. First the current
/// values go into the model's working copy (TModel::CopyToWorkingValues), so the main window
/// can undo the import. A label file of variant 0 is read as label set index (ReadLabelSet; on
/// success the caller registers it as label file index); its failure restores the working copy
/// and then, with strict (the batch language), is passed on; without strict its message is
/// shown once through prompt (error box) and the answer is not Accepted. A failure of any other
/// read is passed on (the model is unchanged). After a successful read the file that stores
/// the quantity is marked modified (for variant 3 and 7 the model file). The answer says what
/// to register (see TParameterReadResult).
TParameterReadResult ImportQuantity(TModel& model, int kind, int index, const std::filesystem::path& path, bool strict,
                                    const std::string& modelIdentityText, TPrompt& prompt, bool noQuestion);

}  // namespace aquarond
