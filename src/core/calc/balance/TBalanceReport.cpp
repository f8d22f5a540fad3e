/*
 * Builds the balance table from a finished TWaterBalance and renders it as text. MakeBalanceReport
 * picks one decimal count for the whole table from the summed total inflows of the aquifers, then
 * appends the top-system rows followed by a five-row block per aquifer, each cell formatted by
 * FormatBalanceValue. ExportLines and ClipboardText only join the stored captions, names and
 * cells, and SaveExport writes ExportLines through TTextWriter.
 */
#include "calc/balance/TBalanceReport.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "calc/balance/TWaterBalance.h"
#include "support/Index.h"
#include "support/NumberText.h"
#include "support/TextFile.h"

namespace aquarond {
namespace {

/// Flows below this magnitude (m3/d) are shown as empty cells.
constexpr double SmallestShownFlow = 1e-5;
/// Significant digits of the table's numbers.
constexpr int Precision = 8;

constexpr const char* Squared = "\xC2\xB2";  // "²" in UTF-8
constexpr const char* Cubed = "\xC2\xB3";    // "³" in UTF-8

/// A row showing in, out and in - out.
TBalanceReportRow Row(std::string name, double in, double out, double inMinusOut, int decimals) {
  // Hidden is false here; only the separator rows built in MakeBalanceReport set it.
  return {
      std::move(name),
      {FormatBalanceValue(in, decimals), FormatBalanceValue(out, decimals), FormatBalanceValue(inMinusOut, decimals)},
      false};
}

/// A row of a system that only takes water out: its Inflow cell is always empty.
TBalanceReportRow OutOnlyRow(std::string name, double out, int decimals) {
  // The In cell stands for zero, so In - Out is simply -out.
  return {std::move(name), {"", FormatBalanceValue(out, decimals), FormatBalanceValue(-out, decimals)}, false};
}

// The separator goes only between cells: an empty vector gives "" and a single cell comes back
// unchanged.
std::string Join(const std::vector<std::string>& cells, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) text += separator;
    text += cells[i];
  }
  return text;
}

}  // namespace

// The comparisons are strict, so s = 1e6 exactly still gets 1 decimal; s = 5e3 gives 2.
int BalanceDecimals(double s) {
  if (s > 1e6) return 0;
  if (s > 1e4) return 1;
  if (s > 1e2) return 2;
  return 3;
}

std::string FormatBalanceValue(double v, int decimals) {
  // Written negated so that NaN also yields an empty cell, since every comparison with NaN is
  // false.
  if (!(std::fabs(v) >= SmallestShownFlow)) return "";
  // Round to 8 significant digits first; the scientific text gives both the rounded value and
  // its exponent.
  char buffer[64];
  // One leading digit plus Precision - 1 digits after the point make 8 significant digits;
  // 123.456789 becomes "1.2345679E+02", which parses back to 123.45679.
  std::snprintf(buffer, sizeof buffer, "%.*E", Precision - 1, v);
  double rounded = 0.0;
  // When the text cannot be parsed back, the scientific form is shown as it is.
  if (!ParseDouble(buffer, rounded)) return buffer;
  if (std::fabs(rounded) >= 1e8) return buffer;  // more digits before the point than the precision
  std::string text = FormatFixed(rounded, decimals);
  // Drops the sign of a negative value that shows only zeros, e.g. -0.0004 with 3 decimals gives
  // "-0.000", shown as "0.000".
  if (text.front() == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
  return text;
}

TBalanceReport MakeBalanceReport(const TWaterBalance& balance, const std::string& lengthUnit) {
  TBalanceReport report;
  report.AreaLabel = "Total Area : " + FormatFixed(balance.TotalArea(), 2) + " " + lengthUnit + Squared;
  report.FlowUnitLabel = "Flow units  : " + lengthUnit + Cubed + "/day";

  const int layers = balance.LayerCount();
  double size = 0.0;  // S: the sum of |total in| over the aquifers, m3/d
  // Only the aquifers' total inflow counts toward the size; the top-system rows do not add to it
  // separately.
  for (int n = 1; n <= layers; ++n) size += std::fabs(balance.CompleteIn(n));
  const int d = BalanceDecimals(size);
  report.Decimals = d;

  if (balance.HasTopSystems()) {
    const TTopSystemBalance& t = balance.TopSystems();
    if (balance.HasPrecipitation())
      report.Rows.push_back(Row("Precipitation", t.Precipitation.In, t.Precipitation.Out, -t.Precipitation.Net, d));
    for (int k = 1; k <= balance.DrainCount(); ++k)
      report.Rows.push_back(OutOnlyRow("Drain system " + std::to_string(k), t.Drain[ZeroBased(k)], d));
    if (balance.RiverCount() >= 1)
      report.Rows.push_back(Row("River system 1", t.River1.In, t.River1.Out, -t.River1.Net, d));
    if (balance.RiverCount() >= 2) {
      if (balance.River2OnAquifer2())
        report.Rows.push_back(
            Row("River system V", t.River2OnAquifer2.In, t.River2OnAquifer2.Out, -t.River2OnAquifer2.Net, d));
      else
        report.Rows.push_back(Row("River system 2", t.River2.In, t.River2.Out, -t.River2.Net, d));
    }
    if (balance.HasEvaporation()) report.Rows.push_back(OutOnlyRow("Evapo system", t.Evaporation, d));
    if (balance.HasWadi()) report.Rows.push_back(Row("Wadi system", t.Wadi.In, t.Wadi.Out, -t.Wadi.Net, d));
    // The sum of every system, river 2 on aquifer 2 included.
    const TBalanceTerm& v = t.River2OnAquifer2;
    report.Rows.push_back(Row("Sum topsystems", t.Total.In + v.In, t.Total.Out + v.Out, -(t.Total.Net + v.Net), d));
  }

  for (int n = 1; n <= layers; ++n) {
    const TAquiferBalance& a = balance.Aquifer(n);
    // A separator stands only between blocks, so with no top systems the first aquifer block
    // starts the table without one.
    if (!report.Rows.empty()) report.Rows.push_back({"", {"", "", ""}, true});
    // Numbers below 10 are padded to three characters like " 3 " so the names line up with
    // two-digit numbers such as "12".
    const std::string number = n < 10 ? " " + std::to_string(n) + " " : std::to_string(n);
    report.Rows.push_back(Row("      Leakage", a.Leakage.In, a.Leakage.Out, -a.Leakage.Net, d));
    report.Rows.push_back(Row(number + "  Lateral flow", a.Lateral.In, a.Lateral.Out, -a.Lateral.Net, d));
    report.Rows.push_back(Row("      Boundary flow", a.Boundary.In, a.Boundary.Out, -a.Boundary.Net, d));
    report.Rows.push_back(Row("      Well flow", a.Well.In, a.Well.Out, -a.Well.Net, d));
    // The In - Out cell of this row is the negated balance error of the aquifer.
    report.Rows.push_back(
        Row("      Total (error)", balance.CompleteIn(n), balance.CompleteOut(n), -balance.CompleteError(n), d));
  }
  return report;
}

std::vector<std::string> TBalanceReport::ExportLines() const {
  std::vector<std::string> lines;
  std::vector<std::string> captions;
  // Every caption is quoted, including the empty first one, which becomes "".
  for (const char* caption : Captions) captions.push_back('"' + std::string(caption) + '"');
  lines.push_back(Join(captions, ","));
  for (const TBalanceReportRow& row : Rows)
    lines.push_back('"' + row.Name + "\"," + Join({row.Cells.begin(), row.Cells.end()}, ","));
  return lines;
}

void TBalanceReport::SaveExport(const std::filesystem::path& path) const {
  TTextWriter writer;
  for (const std::string& line : ExportLines()) writer.WriteLine(line);
  writer.SaveAtomic(path);
}

std::string TBalanceReport::ClipboardText() const {
  // Three header lines precede the table, each ending in "\n".
  std::string text = std::string(BalanceClipboardTitle) + "\n" + AreaLabel + "\n" + FlowUnitLabel + "\n";
  std::vector<std::string> rows;
  // The first caption is empty, so the caption row starts with a tab.
  rows.push_back(Join({Captions.begin(), Captions.end()}, "\t"));
  for (const TBalanceReportRow& row : Rows)
    rows.push_back(row.Name + "\t" + Join({row.Cells.begin(), row.Cells.end()}, "\t"));
  return text + Join(rows, "\n");
}

}  // namespace aquarond
