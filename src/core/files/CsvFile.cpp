/*
 * Writes a model's per-node table as delimited text and reads it back. CsvField and SplitCsvLine
 * are the quoting pair: one wraps a field holding the separator or a quote, the other undoes that
 * while splitting a line. CsvText builds the header and then one row per node from the model's
 * values and label names. ImportCSV takes the separator from the header, counts the aquifer and
 * label columns there, and parses every row into a buffer through TRowFields. Only after all rows
 * and the file's end have been checked does it write coordinates, values and labels into the
 * model.
 */
#include "files/CsvFile.h"

#include <algorithm>

#include "files/ParameterFiles.h"
#include "model/TParamLaag.h"
#include "support/Errors.h"
#include "support/Index.h"
#include "support/NumberFormat.h"
#include "support/NumberText.h"
#include "support/TextFile.h"

namespace aquarond {

namespace {

/// The first header field; the separator is the character right after it.
constexpr std::string_view FirstColumn = "Node";
constexpr char Quote = '"';

/// The quantities of an aquifer, in column order, with their column letters.
constexpr int AquiferKinds[] = {ParamKind::Resistance, ParamKind::Transmissivity, ParamKind::Head,
                                ParamKind::Discharge};
// Same order as AquiferKinds; CsvText appends the aquifer number, giving c1 t1 h1 d1 c2 and so on.
constexpr const char* AquiferColumns[] = {"c", "t", "h", "d"};
constexpr int ColumnsPerAquifer = 4;
/// Node, x, y, h0.
constexpr int LeadingColumns = 4;

// Only spaces and tabs at the two ends go; blanks inside a field stay.
std::string_view TrimmedBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

/// Number of consecutive columns prefix1, prefix2, ... present (lower or upper case prefix).
int CountNumberedColumns(const std::vector<std::string>& header, const std::string& lower, const std::string& upper) {
  // Each header field is compared after trimming blanks, so " h2 " counts as h2.
  const auto present = [&](const std::string& name) {
    return std::any_of(header.begin(), header.end(),
                       [&](const std::string& field) { return TrimmedBlanks(field) == name; });
  };
  int count = 0;
  while (present(lower + std::to_string(count + 1)) || present(upper + std::to_string(count + 1))) ++count;
  return count;
}

/// One node's row as read: coordinates, H0, C T H Q of the aquifers taken, label names.
struct TCsvRow {
  double X = 0.0;
  double Y = 0.0;
  double H0 = 0.0;
  std::vector<TLayerRecord> Layers;  ///< aquifer n at [n - 1]
  std::vector<std::string> Labels;   ///< set k at [k - 1]
};

/// The fields of one row with the file and line for messages.
class TRowFields {
public:
  TRowFields(std::vector<std::string> fields, const std::string& fileName, int line)
      : fields_(std::move(fields)), fileName_(fileName), line_(line) {}

  /// Field i (0-based) as a finite number.
  double Number(std::size_t i) const {
    double value = 0.0;
    // Refuse throws, so the zero is never returned for a bad field.
    if (!ParseDouble(Field(i), value)) Refuse("Invalid numeric input");
    return value;
  }
  /// Field i (0-based) as a whole number.
  int Integer(std::size_t i) const {
    int value = 0;
    if (!ParseInt(Field(i), value)) Refuse("Invalid numeric input");
    return value;
  }
  /// Number of fields of the row.
  std::size_t Count() const { return fields_.size(); }
  /// Field i as it stands, or "" when the row is shorter.
  std::string TextOr(std::size_t i) const { return i < fields_.size() ? fields_[i] : std::string(); }

  [[noreturn]] void Refuse(const std::string& what) const { throw TFileError(what, fileName_, line_); }

private:
  std::string_view Field(std::size_t i) const {
    // Only a missing field is refused here; a field that is present but blank is trimmed and left
    // to the parser.
    if (i >= fields_.size()) Refuse("End of line not expected");
    return TrimmedBlanks(fields_[i]);
  }

  std::vector<std::string> fields_;
  const std::string& fileName_;
  int line_;
};

}  // namespace

std::string CsvField(std::string_view text, char separator) {
  // Only the given separator matters: with ';' a name holding a comma is written bare.
  if (text.find(separator) == std::string_view::npos && text.find(Quote) == std::string_view::npos)
    return std::string(text);
  std::string field(1, Quote);
  for (char c : text) {
    // Each quote is doubled by writing it once more before the character itself.
    if (c == Quote) field += Quote;
    field += c;
  }
  field += Quote;
  return field;
}

// Example with ',': the line a,"b,""c"""x, gives a, then b,"c"x, then an empty field for the
// trailing separator.
bool SplitCsvLine(std::string_view line, char separator, std::vector<std::string>& fields) {
  fields.clear();
  std::size_t i = 0;
  for (;;) {
    std::string field;
    // Only a quote at the very start of a field opens quoting; a quote later in a field is kept as
    // an ordinary character.
    if (i < line.size() && line[i] == Quote) {
      ++i;
      bool closed = false;
      while (i < line.size() && !closed) {
        if (line[i] != Quote) {
          field += line[i++];
        } else if (i + 1 < line.size() && line[i + 1] == Quote) {
          field += Quote;
          i += 2;
        } else {
          ++i;
          closed = true;
        }
      }
      // The partial field is still pushed so that fields holds what was read before the line ran
      // out.
      if (!closed) {
        fields.push_back(std::move(field));
        return false;
      }
    }
    while (i < line.size() && line[i] != separator) field += line[i++];
    fields.push_back(std::move(field));
    // Reaching the end right after a field ends the line, so an empty line gives one empty field.
    if (i >= line.size()) return true;
    ++i;  // the separator
  }
}

// Header and rows run the same loops over layers and label sets, so every row has as many fields
// as the header.
std::string CsvText(const TModel& model, char separator) {
  const int layerCount = model.LayerCount();
  TTextWriter writer;
  std::string line(FirstColumn);
  for (const char* column : {"x", "y", "h0"}) line += separator + std::string(column);
  for (int n = 1; n <= layerCount; ++n)
    for (const char* column : AquiferColumns) line += separator + std::string(column) + std::to_string(n);
  for (int k = 1; k <= model.LabelSetCount(); ++k) line += separator + std::string("lb") + std::to_string(k);
  writer.WriteLine(line);

  for (const Tnode* node : model.Nodes) {
    line = std::to_string(node->Number);
    line += separator;
    line += FormatFixed(node->X, 3);
    line += separator;
    line += FormatFixed(node->Y, 3);
    line += separator;
    // Layer 0 holds the top head h0; the aquifers are layers 1 to layerCount.
    line += FormatCompact(node->GetValue(ParamKind::Head, 0));
    for (int n = 1; n <= layerCount; ++n) {
      for (int kind : AquiferKinds) {
        line += separator;
        line += FormatCompact(node->GetValue(kind, n));
      }
    }
    for (int k = 1; k <= model.LabelSetCount(); ++k) {
      line += separator;
      // Only label names pass through CsvField; the numeric fields are written unquoted.
      line += CsvField(model.LabelText(*node, k), separator);
    }
    writer.WriteLine(line);
  }
  return writer.Text();
}

TFileDialogRequest CsvOpenRequest(const std::string& initialDir) {
  TFileDialogRequest request;
  request.Title = "Open a CSV file";
  request.Filter = "csv-files (*.csv)|*.csv|All files (*.*)|*.*";
  request.DefaultExt = ".csv";
  request.InitialDir = initialDir;
  return request;
}

void ImportCSV(TModel& model, const std::filesystem::path& path) {
  TTextReader reader(path);
  ExpectNodeLine(reader);
  const std::string headerLine = reader.ReadLine();
  if (!headerLine.starts_with(FirstColumn) || headerLine.size() <= FirstColumn.size())
    throw TFileError("Header line does not start with \"Node\" and a separator", reader.FileName(), 1);
  const char separator = headerLine[FirstColumn.size()];
  std::vector<std::string> header;
  if (!SplitCsvLine(headerLine, separator, header)) throw TFileError("Closing quote missing", reader.FileName(), 1);

  const int fileLayers = CountNumberedColumns(header, "h", "H");
  // Aquifers beyond the model's count are read past but not taken: a table with h1 to h3 for a
  // model with two aquifers takes c, t, h, d of aquifers 1 and 2 only.
  const int layers = std::min(fileLayers, model.LayerCount());
  const int labelSets = std::min(CountNumberedColumns(header, "lb", "LB"), model.LabelSetCount());
  // Label columns are located from the table's own aquifer count: with three aquifers in the file
  // they start at field 4 + 4·3 = 16, whatever the model holds.
  const std::size_t firstLabel = static_cast<std::size_t>(LeadingColumns + ColumnsPerAquifer * fileLayers);

  // Rows are collected first and the model is touched only after every row and the file's end
  // pass, so any refusal leaves the model unchanged.
  std::vector<TCsvRow> rows(static_cast<std::size_t>(model.NodeCount()));
  std::vector<std::string> fields;
  int expected = 0;
  for (TCsvRow& row : rows) {
    // expected runs 1, 2, ... in step with the buffered rows, so row j must name node j.
    ++expected;
    ExpectNodeLine(reader);
    const int line = reader.LineNumber();
    const bool complete = SplitCsvLine(reader.ReadLine(), separator, fields);
    const TRowFields at(std::move(fields), reader.FileName(), line);
    if (!complete) at.Refuse("Closing quote missing");
    // A decimal comma in a comma-separated table ("1,5") adds a field and moves every later
    // value one column on; a row of another width is never read.
    if (at.Count() != header.size())
      at.Refuse("Row has " + std::to_string(at.Count()) + (at.Count() == 1 ? " field" : " fields") + ", the header " +
                std::to_string(header.size()));
    const int number = at.Integer(0);
    if (number != expected)
      at.Refuse("Node number " + std::to_string(number) + " where node " + std::to_string(expected) + " was expected");
    row.X = at.Number(1);
    row.Y = at.Number(2);
    row.H0 = at.Number(3);
    row.Layers.resize(static_cast<std::size_t>(layers));
    std::size_t column = LeadingColumns;
    for (TLayerRecord& layer : row.Layers) {
      layer.C = at.Number(column++);
      layer.T = at.Number(column++);
      layer.H = at.Number(column++);
      layer.Q = at.Number(column++);
    }
    // Label names are taken untrimmed, exactly as they stand between the separators.
    for (int k = 0; k < labelSets; ++k) row.Labels.push_back(at.TextOr(firstLabel + static_cast<std::size_t>(k)));
    // The moved-from vector is put back into a known empty state before the next split reuses it.
    fields.clear();
  }
  ExpectNoSurplusLines(reader, model.NodeCount());

  for (Tnode* node : model.Nodes) {
    // Rows are indexed by node number, matching the 1 to NodeCount order in which they were read.
    const TCsvRow& row = rows[ZeroBased(node->Number)];
    node->X = row.X;
    node->Y = row.Y;
    model.SetValue(*node, 0, row.H0, ParamKind::Head);
    for (int n = 1; n <= layers; ++n) {
      const TLayerRecord& layer = row.Layers[ZeroBased(n)];
      model.SetValue(*node, n, layer.C, ParamKind::Resistance);
      model.SetValue(*node, n, layer.T, ParamKind::Transmissivity);
      model.SetValue(*node, n, layer.H, ParamKind::Head);
      model.SetValue(*node, n, layer.Q, ParamKind::Discharge);
    }
  }
  for (int k = 1; k <= labelSets; ++k) {
    model.ClearLabelSet(k);
    for (Tnode* node : model.Nodes) model.SetLabelByName(*node, k, rows[ZeroBased(node->Number)].Labels[ZeroBased(k)]);
    model.MarkModified(ParamKind::Label, k);
  }
  // This one mark for the heads of layer 0 stands for the model file, coordinates and aquifer
  // values included.
  model.MarkModified(ParamKind::Head, 0);
}

}  // namespace aquarond
