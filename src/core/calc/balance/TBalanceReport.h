#pragma once
/// The water-balance table as the balance window shows it, and its two text forms: the
/// comma-separated export file and the tab-separated clipboard text.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace aquarond {

class TWaterBalance;

/// Caption of the balance window (with its trailing blank).
inline constexpr const char* BalanceWindowCaption = "Water Balance ";
/// First line of the clipboard text.
inline constexpr const char* BalanceClipboardTitle = "Aquarond Water balance";
/// Title, filter and default extension of the dialog of "Save data".
inline constexpr const char* BalanceSaveTitle = "Save waterbalance data";
inline constexpr const char* BalanceSaveFilter = "text files|*.prn;*.txt|All files|*.*";
inline constexpr const char* BalanceSaveExtension = "txt";

/// One row of the table: a name and three cells under "        Inflow", "       Outflow" and
/// "       In - Out", each the number text or "" (an empty cell).
struct TBalanceReportRow {
  std::string Name;
  std::array<std::string, 3> Cells;
  bool Hidden = false;  ///< the separator row in front of an aquifer block (all cells empty)
  bool operator==(const TBalanceReportRow&) const = default;
};

/// The balance table of a finished TWaterBalance, in the program's texts.
///
/// Rows: with top systems, one per system ("Precipitation", "Drain system <k>", "River system
/// <k>" or "River system V" for river 2 on aquifer 2, "Evapo system", "Wadi system") and "Sum
/// topsystems"; then per aquifer a hidden separator (when rows stand above it) and the rows
/// "      Leakage", " <n>   Lateral flow", "      Boundary flow", "      Well flow" and
/// "      Total (error)". Every row shows its In part, its Out part and In - Out (= -net), in
/// m3/d (or ft3/d).
class TBalanceReport {
public:
  /// Caption of the name column (none) and of the three value columns.
  static constexpr std::array<const char*, 4> Captions{"", "        Inflow", "       Outflow", "       In - Out"};

  std::string AreaLabel;                ///< "Total Area : " + area (2 decimals) + " " + area unit
  std::string FlowUnitLabel;            ///< "Flow units  : " + volume unit + "/day"
  int Decimals = 3;                     ///< decimals of every number of the table
  std::vector<TBalanceReportRow> Rows;  ///< the rows below the captions

  /// The export file's lines (UTF-8, without line ends): the caption row with every cell in
  /// double quotes separated by commas, then per row the name in double quotes followed by a
  /// comma and the three cell texts separated by commas.
  std::vector<std::string> ExportLines() const;
  /// Writes ExportLines to path as Windows-1252 with CR LF, atomically (throws TFileError).
  void SaveExport(const std::filesystem::path& path) const;
  /// The clipboard text: BalanceClipboardTitle, AreaLabel and FlowUnitLabel, each followed by a
  /// line break ("\n"), then the caption row and the rows with cells separated by tabs and rows
  /// by line breaks (none after the last row).
  std::string ClipboardText() const;
};

/// The table of a finished balance for the length unit lengthUnit ("m" or "ft"; the area unit
/// appends "²", the volume unit "³"). Only meaningful after TWaterBalance::Finish.
TBalanceReport MakeBalanceReport(const TWaterBalance& balance, const std::string& lengthUnit);

/// Decimals of the table for flows of size s (m3/d): the sum over the aquifers of |total in|,
/// top systems included: 0 when s > 1e6, 1 when s > 1e4, 2 when s > 1e2, else 3.
int BalanceDecimals(double s);

/// Cell text of a flow v (m3/d): "" when |v| < 1e-5; otherwise v rounded to 8 significant
/// digits in fixed notation with the given decimals (no "-" when every digit shown is 0), or in
/// scientific notation ("1.2345679E+08") when it has more than 8 digits before the point.
std::string FormatBalanceValue(double v, int decimals);

}  // namespace aquarond
