#pragma once
/// The CSV table of a model: one row per node with its number, coordinates, top head, the
/// C, T, H, Q of every aquifer and the label names of every label set.
///
///   Node<s>x<s>y<s>h0<s>c1<s>t1<s>h1<s>d1 ... <s>lb1 ...     (s = the list separator)
///   1<s>0.000<s>0.000<s>1.5<s>100<s>250<s>1.25<s>0 ...<s>north
///
/// A field that holds the separator or a double quote is written between double quotes, a
/// quote inside doubled ("a;b" -> "\"a;b\"", say "hi" -> "\"say \"\"hi\"\"\""); every other
/// field is written as it is, so a table without such names has no quotes at all.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/TPrompt.h"
#include "model/TModel.h"

namespace aquarond {

/// text as a CSV field: unchanged unless it holds separator or '"'; then between quotes with
/// every quote doubled.
std::string CsvField(std::string_view text, char separator);

/// The fields of one CSV line split at separator. A field that starts with '"' is quoted: it
/// runs to the matching closing quote, "" inside stands for one quote, and text between the
/// closing quote and the next separator is appended as it is. Answers false for a line whose
/// quote is not closed (fields then holds what was read).
bool SplitCsvLine(std::string_view line, char separator, std::vector<std::string>& fields);

/// The bytes of the CSV table of model (Windows-1252, CR LF) with separator between fields:
/// the header row, then one row per node (x, y "%4.3f", values FormatCompact).
std::string CsvText(const TModel& model, char separator);

/// The request of the open dialog of a CSV import: title "Open a CSV file", filter
/// "csv-files (*.csv)|*.csv|All files (*.*)|*.*", default extension ".csv", folder initialDir.
TFileDialogRequest CsvOpenRequest(const std::string& initialDir);

/// Reads a CSV table into model. The separator is the character right after "Node" in the
/// header row. The table's aquifers are "h1", "h2", ... (or "H1", ...) up to the first one
/// missing; of those min(count, L) are taken, the columns of further aquifers skipped. Its label
/// columns are "lb1", "lb2", ... (or "LB1", ...) up to the first missing, limited to the
/// model's label sets; the names of those sets are cleared first. Row j must hold node number j,
/// x, y, H0, C T H Q per aquifer of the table and the label names, as many fields as the
/// header. The coordinates replace the nodes' coordinates. Afterwards the model file and
/// the files of the label sets read are marked modified; the caller redraws the map.
/// Throws TFileError naming file and line for a header that does not start with "Node" and a
/// separator, a row with another number of fields than the header ("Row has <f> fields, the
/// header <h>"), a row with another node number ("Node number <m> where node <j> was
/// expected"),
/// a missing field ("End of line not expected"), a field that is not a finite number ("Invalid
/// numeric input"), a quote not closed ("Closing quote missing"), a file ending before the
/// last node or rows after it (ExpectNoSurplusLines); the model is then unchanged.
void ImportCSV(TModel& model, const std::filesystem::path& path);

}  // namespace aquarond
