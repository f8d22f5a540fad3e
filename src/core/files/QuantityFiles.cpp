/*
 * Writes and reads node files of one quantity, in the layout variant chosen by the path's
 * extension. LayoutOfExtension turns the extension into a variant. SaveQuantityFile and
 * WriteQuantity build the whole text with QuantityText and store it in one atomic save.
 * ImportQuantity first copies the current values to the working copy, then reads through
 * ReadLabelSet or ReadQuantity and marks the changed file modified. For the line-based variants,
 * ReadQuantity collects every node's line in a buffer before it writes anything into the model, so
 * a damaged file throws while the model is still untouched. A label set under a variant-0 name
 * always goes to the label-file functions.
 */
#include "files/QuantityFiles.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <vector>

#include "files/CsvFile.h"
#include "model/TParamLaag.h"
#include "support/Errors.h"
#include "support/Index.h"
#include "support/NumberFormat.h"
#include "support/NumberText.h"
#include "support/TextFile.h"

namespace aquarond {

namespace {

/// Line that closes the coordinate list of variant 6.
constexpr const char* CoordinatesEnd = "END";

/// The characters after the last point of the file name ("" without extension).
std::string ExtensionOf(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  // The guard is needed: substr(1) on an empty string would throw std::out_of_range. Otherwise the
  // leading point is dropped, so ".&&2" gives "&&2".
  return extension.empty() ? extension : extension.substr(1);
}

bool IsAquiferCountChar(char c) { return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// The inverse of AquiferCountChar: 'A' (65) - 55 = 10 and 'Z' gives 35. It is only reached for
// characters that IsAquiferCountChar has accepted.
int AquiferCountOfChar(char c) { return c <= '9' ? c - '0' : c - 55; }

/// Coordinates as "%4.3f" writes them, m.
std::string Coordinate(double value) { return FormatFixed(value, 3); }

/// The quantities of variants 3 and 5 after the first field: H0, then C T H Q of every aquifer,
/// then label 1's name and a blank, separated by separator.
std::string AllQuantities(const TModel& model, const Tnode& node, char separator) {
  // Aquifer 0's head is H0. The per-aquifer fields follow in the fixed order C T H Q.
  std::string line = FormatCompact(node.GetValue(ParamKind::Head, 0));
  for (int n = 1; n <= model.LayerCount(); ++n) {
    for (int kind : {ParamKind::Resistance, ParamKind::Transmissivity, ParamKind::Head, ParamKind::Discharge}) {
      line += separator;
      line += FormatCompact(node.GetValue(kind, n));
    }
  }
  line += separator;
  line += model.LabelText(node, 1);
  line += ' ';
  return line;
}

/// Values of one node of variant 3: H0, then C T H Q of each aquifer read.
struct TAllValues {
  double H0 = 0.0;
  std::vector<TLayerRecord> Layers;  ///< aquifer n at [n - 1]
};

}  // namespace

char AquiferCountChar(int layerCount) {
  // 9 gives '9', 10 gives 'A' (10 + 55 = 65) and 35 gives 'Z'.
  return layerCount <= 9 ? static_cast<char>('0' + layerCount) : static_cast<char>(layerCount + 55);
}

int LayoutOfExtension(const std::filesystem::path& path) {
  const std::string extension = ExtensionOf(path);
  // Order matters here: "&&" + count must be tested before the plain "&" prefix. An extension like
  // "&&x", whose third character is not a count character, falls through to variant 1.
  if (extension.size() == 3 && extension.starts_with("&&") && IsAquiferCountChar(extension[2]))
    return QuantityLayout::XYAll;
  if (extension.starts_with("&")) return QuantityLayout::XY;
  // This must come before the "@@" test. "@@@" fails that test anyway, since '@' is not a count
  // character, and would otherwise end as variant 4.
  if (extension == "@@@") return QuantityLayout::Coordinates;
  if (extension.size() == 3 && extension.starts_with("@@") && IsAquiferCountChar(extension[2]))
    return QuantityLayout::NumberedAll;
  if (extension.starts_with("@")) return QuantityLayout::Numbered;
  std::string lower = extension;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "csv") return QuantityLayout::Csv;
  return QuantityLayout::Plain;
}

int AquiferCountOfExtension(const std::filesystem::path& path) {
  const int variant = LayoutOfExtension(path);
  if (variant != QuantityLayout::XYAll && variant != QuantityLayout::NumberedAll) return 0;
  // Variants 3 and 5 guarantee a three-character extension, so index 2 exists.
  return AquiferCountOfChar(ExtensionOf(path)[2]);
}

std::string ProposedExtension(int variant, int kind, int index, int layerCount) {
  // Only variants 0, 1, 2 and 4 use the quantity code. The others name the aquifer count or a
  // fixed extension.
  const std::string quantity = QuantityFileCode(kind) + std::to_string(index);
  switch (variant) {
    case QuantityLayout::XY:
    case QuantityLayout::XYMarked: return ".&" + quantity;
    case QuantityLayout::XYAll: return std::string(".&&") + AquiferCountChar(layerCount);
    case QuantityLayout::Numbered: return ".@" + quantity;
    case QuantityLayout::NumberedAll: return std::string(".@@") + AquiferCountChar(layerCount);
    case QuantityLayout::Coordinates: return ".@@@";
    case QuantityLayout::Csv: return ".csv";
    default: return "." + quantity;
  }
}

std::string QuantityText(const TModel& model, int kind, int index, int variant, const std::string& identityText,
                         char listSeparator) {
  // The CSV table is tested before the range check. It covers every quantity, so kind and index
  // play no part.
  if (variant == QuantityLayout::Csv) return CsvText(model, listSeparator);
  if (variant < QuantityLayout::Plain || variant > QuantityLayout::Csv)
    throw TDataError("Layout variant " + std::to_string(variant) + " outside 0..7");

  const auto valueText = [&](const Tnode& node) {
    return kind == ParamKind::Label ? model.LabelText(node, index) : FormatCompact(model.GetValue(node, index, kind));
  };
  TTextWriter writer;
  // Only variant 0 carries an identity line. Every other variant starts with the first node.
  if (variant == QuantityLayout::Plain) writer.WriteLine(ParameterIdentityLine(identityText));
  for (const Tnode* node : model.Nodes) {
    const std::string number = std::to_string(node->Number);
    switch (variant) {
      case QuantityLayout::Plain: writer.WriteLine(valueText(*node)); break;
      case QuantityLayout::XYMarked:
        // Unmarked nodes are skipped. Marked ones fall through to the variant-1 line format.
        if (!node->IsMarked()) break;
        [[fallthrough]];
      case QuantityLayout::XY:
        writer.WriteLine(Coordinate(node->X) + " " + Coordinate(node->Y) + " " + valueText(*node));
        break;
      case QuantityLayout::XYAll:
        writer.WriteLine(Coordinate(node->X) + " " + Coordinate(node->Y) + " " + AllQuantities(model, *node, ' '));
        break;
      // Variant 4 always uses a literal comma, while variant 5 uses listSeparator.
      case QuantityLayout::Numbered: writer.WriteLine(number + "," + valueText(*node)); break;
      case QuantityLayout::NumberedAll:
        writer.WriteLine(number + listSeparator + AllQuantities(model, *node, listSeparator));
        break;
      case QuantityLayout::Coordinates:
        writer.WriteLine(number + "," + Coordinate(node->X) + "," + Coordinate(node->Y));
        break;
    }
  }
  // Variant 6 ends its coordinate list with the closing line.
  if (variant == QuantityLayout::Coordinates) writer.WriteLine(CoordinatesEnd);
  return writer.Text();
}

void WriteQuantity(const TModel& model, int kind, int index, const std::filesystem::path& path, int variant,
                   const std::string& identityText, char listSeparator) {
  SaveBytesAtomic(path, QuantityText(model, kind, index, variant, identityText, listSeparator));
}

void SaveQuantityFile(const TModel& model, int kind, int index, const std::filesystem::path& path,
                      const std::string& identityText, char listSeparator) {
  const int variant = LayoutOfExtension(path);
  // A label set in variant 0 has its own file format, so it goes to WriteLabelSet instead of
  // QuantityText.
  if (kind == ParamKind::Label && variant == QuantityLayout::Plain)
    WriteLabelSet(model, index, path, identityText);
  else
    WriteQuantity(model, kind, index, path, variant, identityText, listSeparator);
}

TParameterReadResult ReadQuantity(TModel& model, int kind, int index, const std::filesystem::path& path, int variant,
                                  const std::string& modelIdentityText, TPrompt& prompt, bool noQuestion) {
  // By default the read is accepted with no identity match, and path is the name to register.
  // Variant 0 replaces the first two fields from its header check.
  TParameterReadResult result{true, false, path.string(), 0};
  if (variant == QuantityLayout::Csv) {
    // The CSV import does its own parsing and returns without any header check.
    ImportCSV(model, path);
    return result;
  }
  if (variant != QuantityLayout::Plain && variant != QuantityLayout::XY && variant != QuantityLayout::XYAll)
    throw TFileError("Files of this layout cannot be read", path.string(), 0);

  TTextReader reader(path);
  if (variant == QuantityLayout::Plain) {
    const TParameterHeader header = CheckParameterHeader(reader, modelIdentityText, prompt, noQuestion);
    result.Accepted = header.Accepted;
    result.IdentityMatches = header.IdentityMatches;
    // A declined header returns before any data line is read, so the model keeps its values.
    if (!header.Accepted) return result;
  }
  const int nodeCount = model.NodeCount();

  if (variant == QuantityLayout::XYAll) {
    // x y H0, then C T H Q of the aquifers the file and the model share; the rest of the line
    // (further aquifers, label 1) is not needed.
    const int fileLayers = AquiferCountOfExtension(path);
    // The file's count is capped at the model's. Example: ".&&2" on a three-aquifer model reads
    // aquifers 1 and 2 and leaves aquifer 3 as it was. Without a count in the extension, all model
    // aquifers are read.
    const int layers = fileLayers > 0 ? std::min(fileLayers, model.LayerCount()) : model.LayerCount();
    std::vector<TAllValues> rows(static_cast<std::size_t>(nodeCount));
    for (TAllValues& row : rows) {
      ReadNumberOnLine(reader);
      ReadNumberOnLine(reader);
      row.H0 = ReadNumberOnLine(reader);
      row.Layers.resize(static_cast<std::size_t>(layers));
      for (TLayerRecord& layer : row.Layers) {
        layer.C = ReadNumberOnLine(reader);
        layer.T = ReadNumberOnLine(reader);
        layer.H = ReadNumberOnLine(reader);
        layer.Q = ReadNumberOnLine(reader);
      }
      // The rest of the line is discarded: further aquifers and label 1's name.
      reader.SkipLine();
    }
    // Nothing has been set yet, so a failure at this point leaves the model unchanged.
    ExpectNoSurplusLines(reader, nodeCount);
    for (Tnode* node : model.Nodes) {
      // Rows are looked up by node number, so the k-th line of the file belongs to node number k,
      // whatever the order of model.Nodes.
      const TAllValues& row = rows[ZeroBased(node->Number)];
      model.SetValue(*node, 0, row.H0, ParamKind::Head);
      for (int n = 1; n <= layers; ++n) {
        const TLayerRecord& layer = row.Layers[ZeroBased(n)];
        model.SetValue(*node, n, layer.C, ParamKind::Resistance);
        model.SetValue(*node, n, layer.T, ParamKind::Transmissivity);
        model.SetValue(*node, n, layer.H, ParamKind::Head);
        model.SetValue(*node, n, layer.Q, ParamKind::Discharge);
      }
    }
    return result;
  }

  const bool xy = variant == QuantityLayout::XY;
  if (kind == ParamKind::Label) {
    // Label names: the whole line, or what follows x, y and one character.
    std::vector<std::string> names(static_cast<std::size_t>(nodeCount));
    for (std::string& name : names) {
      ExpectNodeLine(reader);
      if (xy) {
        ReadNumberOnLine(reader);
        ReadNumberOnLine(reader);
        // This skips the single blank that QuantityText writes after y. The name is then the rest
        // of the line.
        reader.ReadChars(1);
      }
      name = reader.ReadLine();
    }
    ExpectNoSurplusLines(reader, nodeCount);
    // The data set is only created after every line has been read. A failing read therefore never
    // adds an empty set.
    model.EnsureDataSet(kind, index);
    for (Tnode* node : model.Nodes) model.SetLabelByName(*node, index, names[ZeroBased(node->Number)]);
    return result;
  }

  std::vector<double> values(static_cast<std::size_t>(nodeCount));
  for (double& value : values) {
    if (xy) {
      ReadNumberOnLine(reader);
      ReadNumberOnLine(reader);
    }
    value = ReadNumberOnLine(reader);
    // Anything after the value on the line is ignored.
    reader.SkipLine();
  }
  ExpectNoSurplusLines(reader, nodeCount);
  model.EnsureDataSet(kind, index);
  for (Tnode* node : model.Nodes) model.SetValue(*node, index, values[ZeroBased(node->Number)], kind);
  return result;
}

TParameterReadResult ImportQuantity(TModel& model, int kind, int index, const std::filesystem::path& path, bool strict,
                                    const std::string& modelIdentityText, TPrompt& prompt, bool noQuestion) {
  // The snapshot is taken before any read, so the main window can undo, and the label path below
  // can restore it on failure.
  model.CopyToWorkingValues(index, kind);
  const int variant = LayoutOfExtension(path);
  if (kind == ParamKind::Label && variant == QuantityLayout::Plain) {
    try {
      TParameterReadResult result = ReadLabelSet(model, index, path, modelIdentityText, prompt, noQuestion);
      if (result.Accepted) model.MarkModified(kind, index);
      return result;
    } catch (const std::exception& error) {
      // Only the label path needs this. ReadQuantity buffers its lines and throws before it
      // changes the model.
      model.RestoreWorkingValues();
      if (strict) throw;
      prompt.Show(TMessageKind::Error, error.what());
      // A default-constructed result is not Accepted, so the caller registers nothing.
      return TParameterReadResult{};
    }
  }
  TParameterReadResult result = ReadQuantity(model, kind, index, path, variant, modelIdentityText, prompt, noQuestion);
  // A declined identity question leaves the model and its modified flags unchanged.
  if (!result.Accepted) return result;
  // Variant 3 changes the model file's quantities; the CSV import marks its files itself.
  if (variant == QuantityLayout::XYAll)
    model.MarkModified(ParamKind::Head, 0);
  else if (variant != QuantityLayout::Csv)
    model.MarkModified(kind, index);
  return result;
}

}  // namespace aquarond
