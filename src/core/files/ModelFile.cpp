#include "files/ModelFile.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "files/ConnectionCheck.h"
#include "files/PostProcessHeader.h"
#include "support/Errors.h"
#include "support/Index.h"
#include "support/Limits.h"
#include "support/NumberFormat.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

/// Key of the label set's name, on line 16 or (older files) on the line after the wells.
constexpr std::string_view LabelNameKey = "Labelname";
/// Fixed flag the writer gives a prescribed head; the reader takes any non-zero value.
constexpr const char* FixedFlag = " 2";
constexpr const char* FreeFlag = " 0";

[[noreturn]] void Refuse(const TTextReader& reader, const std::string& what) {
  throw TFileError(what, reader.FileName(), reader.LineNumber());
}

[[noreturn]] void RefuseAt(const TTextReader& reader, int line, const std::string& what) {
  throw TFileError(what, reader.FileName(), line);
}

std::string Range(int first, int last) { return std::to_string(first) + ".." + std::to_string(last); }

/// text without the blanks and control characters at either end.
std::string_view Trimmed(std::string_view text) {
  const auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

/// The label set's name when text (trimmed) is "Labelname=<name>" (key in any case).
std::optional<std::string> LabelSetName(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals != LabelNameKey.size()) return std::nullopt;
  for (std::size_t i = 0; i < equals; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(LabelNameKey[i])))
      return std::nullopt;
  }
  return std::string(text.substr(equals + 1));
}

/// Identity text of the number on line 19: the number in general format cut to ten characters
/// when it exceeds 100000, otherwise "0" (no identity).
std::string IdentityTextOfNumber(double value) {
  if (!(value > 100000.0)) return "0";
  return FormatGeneral(value, 15).substr(0, 10);
}

/// Where a node's neighbour line stands in the file, for the checks made after all nodes.
struct TNodeLines {
  int NeighbourLine = 0;  ///< 1-based line of the node's neighbour line
  int Label = 0;          ///< label 1 + 1 as read (0 for none)
};

/// Per node (by 1-based number) where its neighbour line stands and the label read there.
class TNodeLineTable {
public:
  explicit TNodeLineTable(int nodeCount) : lines_(static_cast<std::size_t>(nodeCount)) {}
  /// The entry of node number (1 .. node count).
  TNodeLines& operator[](int number) { return lines_[ZeroBased(number)]; }
  const TNodeLines& operator[](int number) const { return lines_[ZeroBased(number)]; }

private:
  std::vector<TNodeLines> lines_;
};

/// Reads the neighbour line (line c) of node: count + 1, node number, neighbours, label.
void ReadNeighbourLine(TModel& model, TTextReader& reader, Tnode& node, TNodeLines& lines) {
  const int nodeCount = model.NodeCount();
  const std::string nodeText = "Node " + std::to_string(node.Number);
  const int countPlusOne = reader.ReadInt();
  lines.NeighbourLine = reader.LineNumber();
  if (countPlusOne < 1)
    Refuse(reader,
           "Invalid neighbour count " + std::to_string(countPlusOne) + " of node " + std::to_string(node.Number));
  if (countPlusOne - 1 > MaxNeighbours) {
    Refuse(reader, nodeText + " has " + std::to_string(countPlusOne - 1) + " neighbours (at most " +
                       std::to_string(MaxNeighbours) + ")");
  }
  reader.ReadInt();  // the node's own number, kept for the reader of the file
  for (int j = 1; j < countPlusOne; ++j) {
    const int m = reader.ReadInt();
    if (m < 1 || m > nodeCount) Refuse(reader, "Neighbour " + std::to_string(m) + " outside " + Range(1, nodeCount));
    if (m == node.Number) Refuse(reader, nodeText + " lists itself as neighbour");
    if (TModel::HasNeighbourNumber(node, m))
      Refuse(reader, nodeText + " lists neighbour " + std::to_string(m) + " twice");
    model.AddConnection(node, *model.Node(m));
  }
  if (!reader.SeekLineEnd()) lines.Label = reader.ReadInt();
  reader.SkipLine();
}

/// Reads lines a, b and c of every node.
void ReadNodes(TModel& model, TTextReader& reader, TNodeLineTable& lines) {
  const int layerCount = model.LayerCount();
  for (Tnode* node : model.Nodes) {
    // a: boundary flag, x, y, H0, per aquifer the fixed flag and the head
    const int boundary = reader.ReadInt();
    const double x = reader.ReadDouble();
    const double y = reader.ReadDouble();
    node->SetBoundary(boundary == 1);
    node->X = x;
    node->Y = y;
    node->Layers[0].H = reader.ReadDouble();
    model.UpdateExtent(x, y);
    node->FixedHeads = 0;
    for (int n = 1; n <= layerCount; ++n) {
      const int fixed = reader.ReadInt();
      node->Layers[static_cast<std::size_t>(n)].H = reader.ReadDouble();
      node->SetFixed(n, fixed != 0);
    }
    reader.SkipLine();
    // b: per aquifer C and T
    for (int n = 1; n <= layerCount; ++n) {
      TLayerRecord& layer = node->Layers[static_cast<std::size_t>(n)];
      layer.C = reader.ReadDouble();
      layer.T = reader.ReadDouble();
    }
    reader.SkipLine();
    ReadNeighbourLine(model, reader, *node, lines[node->Number]);
  }
}

/// Every connection must be listed by both of its nodes.
void CheckConnections(const TModel& model, const TTextReader& reader, const TNodeLineTable& lines) {
  std::vector<int> neighbourLine;
  for (const Tnode* node : model.Nodes) neighbourLine.push_back(lines[node->Number].NeighbourLine);
  CheckConnectionsListedBothWays(model, reader.FileName(), neighbourLine);
}

void ReadWells(TModel& model, TTextReader& reader, int wellCount) {
  const int layerCount = model.LayerCount();
  const int nodeCount = model.NodeCount();
  for (int w = 0; w < wellCount; ++w) {
    const int n = reader.ReadInt();
    if (n < 1 || n > layerCount)
      Refuse(reader, "Well aquifer " + std::to_string(n) + " outside " + Range(1, layerCount));
    const int j = reader.ReadInt();
    if (j < 1 || j > nodeCount) Refuse(reader, "Well node " + std::to_string(j) + " outside " + Range(1, nodeCount));
    model.Node(j)->Layers[static_cast<std::size_t>(n)].Q = reader.ReadDouble();
    reader.SkipLine();
  }
}

/// The label names after the wells (and after an older element table): blank lines are skipped;
/// the first line may name the set ("Labelname=..."); every further line is a name.
void ReadLabelNames(TLabelFile& set, TTextReader& reader) {
  bool first = true;
  while (!reader.AtEnd()) {
    std::string line = reader.ReadLine();
    if (first) {
      if (Trimmed(line).empty()) continue;
      first = false;
      if (std::optional<std::string> name = LabelSetName(Trimmed(line))) {  // as on line 16
        set.SetName = std::move(*name);
        continue;
      }
    }
    set.Names.push_back(std::move(line));
  }
}

/// Label 1 of every node now that the names are known: 0 (none) or 1 .. number of names.
void ApplyLabels(TModel& model, const TTextReader& reader, const TNodeLineTable& lines) {
  const int nameCount = static_cast<int>(model.LabelSet(1).Names.size());
  for (Tnode* node : model.Nodes) {
    const TNodeLines& at = lines[node->Number];
    if (at.Label < 0 || at.Label > nameCount) {
      RefuseAt(reader, at.NeighbourLine,
               "Label " + std::to_string(at.Label) + " of node " + std::to_string(node->Number) + " outside " +
                   Range(0, nameCount));
    }
    node->SetLabelIndex(1, at.Label - 1);
  }
}

/// Reads the whole file into the (cleared) model; answers the identity text of line 19.
std::string ReadInto(TModel& model, TTextReader& reader) {
  model.AddLabelSet();
  for (std::string& line : model.Header) {
    if (reader.AtEnd()) Refuse(reader, "End of file not expected");
    line = reader.ReadLine();
  }

  const int nodeCount = reader.ReadInt();
  const int elementCount = reader.ReadInt();
  const int layerCount = reader.ReadInt();
  const int wellCount = reader.ReadInt();
  const int countLine = reader.LineNumber();
  if (const std::optional<std::string> name = LabelSetName(Trimmed(reader.ReadLine())))
    model.LabelSet(1).SetName = *name;
  if (nodeCount > MaxNodes || layerCount > MaxAquifers) {
    throw TFileError("Model with " + std::to_string(nodeCount) + " nodes and " + std::to_string(layerCount) +
                     " layers is not supported by this version");
  }
  if (layerCount < 1)
    RefuseAt(reader, countLine,
             "Number of aquifers " + std::to_string(layerCount) + " outside " + Range(1, MaxAquifers));
  if (nodeCount < 0) RefuseAt(reader, countLine, "Negative node count " + std::to_string(nodeCount));
  if (elementCount < 0) RefuseAt(reader, countLine, "Negative element count " + std::to_string(elementCount));
  if (wellCount < 0) RefuseAt(reader, countLine, "Negative well count " + std::to_string(wellCount));
  model.ElementCount = elementCount;

  model.XMax = reader.ReadDouble();
  model.XMin = reader.ReadDouble();
  reader.SkipLine();
  model.YMax = reader.ReadDouble();
  model.YMin = reader.ReadDouble();
  reader.SkipLine();
  const std::string identityText = IdentityTextOfNumber(reader.ReadDouble());
  reader.SkipLine();

  model.CreateAquifers(layerCount);
  for (int i = 1; i <= nodeCount; ++i) model.CreateNode(i);
  TNodeLineTable lines(nodeCount);
  ReadNodes(model, reader, lines);
  CheckConnections(model, reader, lines);
  ReadWells(model, reader, wellCount);
  PostProcessHeader(model, reader);
  ReadLabelNames(model.LabelSet(1), reader);
  ApplyLabels(model, reader, lines);
  return identityText;
}

/// The bytes of the file as they are built: Windows-1252 lines, each ended by CR LF. The number
/// lines are plain ASCII and go in as they are; text lines (header, names) are converted.
class TFileBytes {
public:
  /// Room for about expectedSize bytes, so the text is not moved while it grows.
  explicit TFileBytes(std::size_t expectedSize) { bytes_.reserve(expectedSize); }
  /// Appends a line of ASCII characters (numbers and blanks).
  void WriteLine(std::string_view asciiLine) {
    bytes_ += asciiLine;
    bytes_ += "\r\n";
  }
  /// Appends a line of text (UTF-8) in Windows-1252.
  void WriteTextLine(std::string_view text) {
    bytes_ += Utf8ToCp1252(text);
    bytes_ += "\r\n";
  }
  /// The bytes built; the object is empty afterwards.
  std::string Take() { return std::move(bytes_); }

private:
  std::string bytes_;
};

/// Header lines, counts, extent and identity (lines 1 .. 19).
void WriteHead(TFileBytes& writer, const TModel& model, const std::string& identityText, int wellCount) {
  for (const std::string& line : model.Header) writer.WriteTextLine(line);

  std::string counts = std::to_string(model.NodeCount()) + " " + std::to_string(model.ElementCount) + " " +
                       std::to_string(model.LayerCount()) + " " + std::to_string(wellCount);
  if (model.LabelSetCount() >= 1 && !model.LabelSet(1).Names.empty()) {
    counts += " ";
    counts += LabelNameKey;
    counts += "=" + model.LabelSet(1).SetName;
  }
  writer.WriteTextLine(counts);

  // The extent of the nodes as ComputeExtent finds it.
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
  if (const Tnode* first = model.Node(1)) {
    xMin = xMax = first->X;
    yMin = yMax = first->Y;
    for (const Tnode* node : model.Nodes) {
      xMin = std::min(xMin, node->X);
      xMax = std::max(xMax, node->X);
      yMin = std::min(yMin, node->Y);
      yMax = std::max(yMax, node->Y);
    }
  }
  writer.WriteLine(FormatFixed(xMax, 3) + " " + FormatFixed(xMin, 3));
  writer.WriteLine(FormatFixed(yMax, 3) + " " + FormatFixed(yMin, 3));
  writer.WriteTextLine(identityText + " " + identityText);
}

void WriteNodes(TFileBytes& writer, const TModel& model, double headError) {
  const int layerCount = model.LayerCount();
  const bool hasLabels = model.LabelSetCount() >= 1;
  std::string line;
  for (const Tnode* node : model.Nodes) {
    line = node->IsBoundary() ? "1 " : "0 ";
    line += FormatFixed(node->X, 3);
    line += ' ';
    line += FormatFixed(node->Y, 3);
    line += ' ';
    line += FormatCompact(node->Layers[0].H);
    for (int n = 1; n <= layerCount; ++n) {
      line += node->IsFixed(n) ? FixedFlag : FreeFlag;
      line += ' ';
      line += FormatHead(node->Layers[static_cast<std::size_t>(n)].H, headError);
    }
    writer.WriteLine(line);

    line.clear();
    for (int n = 1; n <= layerCount; ++n) {
      const TLayerRecord& layer = node->Layers[static_cast<std::size_t>(n)];
      line += FormatCompact(layer.C);
      line += ' ';
      line += FormatCompact(layer.T);
      line += ' ';
    }
    writer.WriteLine(line);

    line = std::to_string(node->Degree() + 1);
    line += ' ';
    line += std::to_string(node->Number);
    for (const Tnode* neighbour : node->Neighbours) {
      line += ' ';
      line += std::to_string(neighbour->Number);
    }
    if (hasLabels && node->LabelIndex(1) != -1) {
      line += ' ';
      line += std::to_string(node->LabelIndex(1) + 1);
    }
    writer.WriteLine(line);
  }
}

int CountWells(const TModel& model) {
  int wells = 0;
  for (const Tnode* node : model.Nodes)
    for (int n = 1; n <= model.LayerCount(); ++n)
      if (node->Layers[static_cast<std::size_t>(n)].Q != 0.0) ++wells;
  return wells;
}

}  // namespace

std::string ModelFileText(const TModel& model, const std::string& identityText, double headError) {
  const int wellCount = CountWells(model);
  // About 40 bytes per node and aquifer and 60 more per node: one reservation is enough.
  const std::size_t perNode = 60 + 40 * static_cast<std::size_t>(model.LayerCount());
  TFileBytes writer(2048 + perNode * static_cast<std::size_t>(model.NodeCount()));
  WriteHead(writer, model, identityText, wellCount);
  WriteNodes(writer, model, headError);
  for (int n = 1; n <= model.LayerCount(); ++n) {
    for (const Tnode* node : model.Nodes) {
      const double q = node->Layers[static_cast<std::size_t>(n)].Q;
      if (q != 0.0) writer.WriteLine(std::to_string(n) + " " + std::to_string(node->Number) + " " + FormatCompact(q));
    }
  }
  if (model.LabelSetCount() >= 1)
    for (const std::string& name : model.LabelSet(1).Names) writer.WriteTextLine(name);
  return writer.Take();
}

void ReadModelFile(TModel& model, TBestanden& registry, TTextReader& reader) {
  model.Clear();
  registry.CloseModelFiles();
  try {
    const std::string identityText = ReadInto(model, reader);
    registry.SetIdentityText(identityText);
    registry.RegisterModel(reader.FileName(), true);
    model.ComputeCenter();
  } catch (...) {
    model.Clear();
    registry.CloseModelFiles();
    throw;
  }
}

void ReadModelFile(TModel& model, TBestanden& registry, const std::filesystem::path& file) {
  model.Clear();
  registry.CloseModelFiles();
  TTextReader reader(file);
  ReadModelFile(model, registry, reader);
}

void WriteModelFile(TModel& model, TBestanden& registry, const std::filesystem::path& file, double headError) {
  model.ComputeExtent();
  SaveBytesAtomic(file, ModelFileText(model, registry.IdentityText(), headError));
  registry.RegisterModel(file.string(), true);
}

void WriteModelFile(TModel& model, TBestanden& registry, double headError) {
  const TFemFile& modelFile = registry.ModelFile();
  if (modelFile.IsUntitled() || modelFile.FileName.empty())
    throw TFileError("Invalid file name", modelFile.FileName, 0);
  WriteModelFile(model, registry, std::filesystem::path(modelFile.FileName), headError);
}

}  // namespace aquarond
