#include "files/NetworkFile.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "files/ConnectionCheck.h"
#include "files/PostProcessHeader.h"
#include "model/Triangles.h"
#include "support/Errors.h"
#include "support/Index.h"
#include "support/Limits.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

[[noreturn]] void Refuse(const TTextReader& reader, const std::string& what) {
  throw TFileError(what, reader.FileName(), reader.LineNumber());
}

/// Reads a node or neighbour number and checks it against 1 .. nodeCount.
int ReadNodeNumber(TTextReader& reader, int nodeCount, const char* what) {
  const int number = reader.ReadInt();
  // Node numbers are 1-based; with 5 nodes, 0 and 6 are refused.
  if (number < 1 || number > nodeCount) {
    Refuse(reader, std::string(what) + " " + std::to_string(number) + " outside 1.." + std::to_string(nodeCount));
  }
  return number;
}

// Lines may come in any node order, but there are exactly nodeCount of them and a repeat is
// refused, so every node is read exactly once. neighbourLine holds the line each node was read on;
// it serves the duplicate check and is handed to CheckConnectionsListedBothWays once all lines are
// read, since a neighbour's own line may come later.
void ReadNodes(TModel& model, TTextReader& reader, int nodeCount) {
  int labelled = 0;
  std::vector<int> neighbourLine(static_cast<std::size_t>(nodeCount), 0);  // 0: node not read yet
  for (int i = 1; i <= nodeCount; ++i) {
    const int k = ReadNodeNumber(reader, nodeCount, "Node number");
    Tnode& node = *model.Node(k);
    int& line = neighbourLine[ZeroBased(k)];
    if (line != 0) Refuse(reader, "Node " + std::to_string(k) + " is listed twice");
    line = reader.LineNumber();
    const double x = reader.ReadDouble();
    const double y = reader.ReadDouble();
    node.X = x;
    node.Y = y;
    int count = reader.ReadInt();
    // The sign of the count is the boundary flag: -4 means a boundary node with 4 neighbours, the
    // form WriteNetworkSection writes.
    if (count < 0) {
      node.SetBoundary(true);
      count = -count;
    }
    if (count > MaxNeighbours) {
      Refuse(reader, "Node " + std::to_string(k) + " has " + std::to_string(count) + " neighbours (at most " +
                         std::to_string(MaxNeighbours) + ")");
    }
    for (int j = 0; j < count; ++j) {
      const int m = ReadNodeNumber(reader, nodeCount, "Neighbour");
      if (m == k) Refuse(reader, "Node " + std::to_string(k) + " lists itself as neighbour");
      if (TModel::HasNeighbourNumber(node, m)) {
        Refuse(reader, "Node " + std::to_string(k) + " lists neighbour " + std::to_string(m) + " twice");
      }
      node.Neighbours.Add(model.Node(m));
    }
    model.UpdateExtent(x, y);
    // Anything left on the line must be the "nr" marker and an input-point number, which becomes a
    // label in set 1; "nr 7" gives "fixed node 7".
    if (!reader.SeekLineEnd()) {
      // The generator's input points end their line with "   nr" and the point number.
      const std::string marker = reader.ReadChars(2);
      if (marker != "nr") Refuse(reader, "\"nr\" or the end of the line expected");
      const int point = reader.ReadInt();
      const std::string name = "fixed node " + std::to_string(point);
      model.SetLabelByName(node, 1, name);
      ++labelled;
    }
    reader.SkipLine();
  }
  CheckConnectionsListedBothWays(model, reader.FileName(), neighbourLine);
  // Label set 1 is added before any line is read and kept only when at least one node carried an
  // "nr" marker.
  if (labelled == 0) model.DeleteLabelSet(1);
}

}  // namespace

TNetworkReadResult ReadNetworkFile(TModel& model, TTextReader& reader, int aquiferCount) {
  // Checked before Clear, so an invalid count leaves the model untouched.
  if (aquiferCount < 1 || aquiferCount > MaxAquifers) throw TDataError("Invalid number");
  model.Clear();
  TNetworkReadResult result;
  try {
    model.AddLabelSet();
    for (int i = 0; i < HeaderLineCount; ++i) {
      if (reader.AtEnd()) Refuse(reader, "End of file not expected");
      model.Header[i] = reader.ReadLine();
    }
    TNetworkFileInfo& info = result.Info;
    info.GeneratorType = reader.ReadInt();
    info.Section = reader.ReadInt();
    info.A = reader.ReadInt();
    info.B = reader.ReadInt();
    info.C = reader.ReadInt();
    reader.SkipLine();
    if (info.Section < 3) Refuse(reader, "Incomplete FEN-file");
    if (info.A < 0 || info.B < 0 || info.C < 0) Refuse(reader, "Negative count of the generator section");
    // Summed in long long so large counts cannot overflow int; A = 2, B = 3, C = 4 means 10
    // generator lines.
    const long long generatorLines = static_cast<long long>(info.A) + info.B + info.C + 1;
    for (long long i = 0; i < generatorLines; ++i) {
      if (reader.AtEnd()) Refuse(reader, "End of file not expected");
      info.GeneratorLines.push_back(reader.ReadLine());
    }
    const int nodeCount = reader.ReadInt();
    const int elementCount = reader.ReadInt();
    // Kept because the reader has moved on by the time the counts are checked, and those errors
    // must name the count line.
    const int countLine = reader.LineNumber();
    reader.SkipLine();
    // Maximum before minimum, each pair on its own line; the last SkipLine passes the line that
    // WriteNetworkSection fills with 11111.
    model.XMax = reader.ReadDouble();
    model.XMin = reader.ReadDouble();
    reader.SkipLine();
    model.YMax = reader.ReadDouble();
    model.YMin = reader.ReadDouble();
    reader.SkipLine();
    reader.SkipLine();
    if (nodeCount > MaxNodes) {
      throw TFileError("Model with " + std::to_string(nodeCount) + " nodes is not supported by this version");
    }
    if (nodeCount < 0)
      throw TFileError("Negative node count " + std::to_string(nodeCount), reader.FileName(), countLine);
    if (elementCount < 0)
      throw TFileError("Negative element count " + std::to_string(elementCount), reader.FileName(), countLine);
    model.ElementCount = elementCount;
    model.CreateAquifers(aquiferCount);
    // All nodes exist before any node line is read, so a neighbour can refer to a node whose line
    // comes later.
    for (int i = 1; i <= nodeCount; ++i) model.CreateNode(i);
    ReadNodes(model, reader, nodeCount);
    // Whatever its first line says, the neighbours of a network are put in order (the elements
    // follow from that order) and the model gets no title.
    model.Header[0] = NetworkHeaderStart;
    result.UnorderedNodes = PostProcessHeader(model, reader);
    model.ComputeCenter();
  } catch (...) {
    model.Clear();
    throw;
  }
  return result;
}

// The model is cleared before the file is opened, so a file that cannot be opened also leaves it
// empty; the reader overload repeats both steps.
TNetworkReadResult ReadNetworkFile(TModel& model, const std::filesystem::path& file, int aquiferCount) {
  if (aquiferCount < 1 || aquiferCount > MaxAquifers) throw TDataError("Invalid number");
  model.Clear();
  TTextReader reader(file);
  return ReadNetworkFile(model, reader, aquiferCount);
}

// Mirrors what ReadNetworkFile reads: counts, XMax XMin, YMax YMin, a filler line, then one line
// per node with the neighbour count negated for boundary nodes.
void WriteNetworkSection(TTextWriter& writer, const TModel& model, const std::vector<int>& inputPointOfNode) {
  writer.WriteLine(std::to_string(model.NodeCount()) + " " + std::to_string(model.ElementCount));
  writer.WriteLine(FormatFixedWidth(model.XMax, 19, 3) + " " + FormatFixedWidth(model.XMin, 19, 3));
  writer.WriteLine(FormatFixedWidth(model.YMax, 19, 3) + " " + FormatFixedWidth(model.YMin, 19, 3));
  writer.WriteLine(FormatInt(11111, 13) + FormatInt(11111, 11));
  std::string line;
  for (int i = 1; i <= model.NodeCount(); ++i) {
    const Tnode& node = *model.Node(i);
    const int count = node.Neighbours.Count();
    line = FormatInt(node.Number, 4);
    line += ' ';
    line += FormatFixedWidth(node.X, 14, 3);
    line += ' ';
    line += FormatFixedWidth(node.Y, 14, 3);
    line += ' ';
    line += FormatInt(node.IsBoundary() ? -count : count, 6);
    for (int j = 1; j <= count; ++j) {
      line += ' ';
      line += FormatInt(node.NeighbourNumber(j), 4);
    }
    const std::size_t slot = ZeroBased(i);
    // A short vector or a 0 entry writes no marker; a positive entry writes "   nr <p>", which
    // ReadNodes reads back as label "fixed node <p>".
    if (slot < inputPointOfNode.size() && inputPointOfNode[slot] > 0) {
      line += "   nr ";
      line += FormatInt(inputPointOfNode[slot], 4);
    }
    writer.WriteLine(line);
  }
}

std::string NetworkFileText(const TModel& model, const TNetworkFileInfo& info,
                            const std::vector<int>& inputPointOfNode) {
  TTextWriter writer;
  writer.WriteLine(NetworkHeaderStart);
  for (int i = 1; i < HeaderLineCount; ++i) writer.WriteLine(model.Header[i].empty() ? " " : model.Header[i]);
  writer.WriteLine(std::to_string(info.GeneratorType) + " " + std::to_string(info.Section) + " " +
                   std::to_string(info.A) + " " + std::to_string(info.B) + " " + std::to_string(info.C));
  for (const std::string& line : info.GeneratorLines) writer.WriteLine(line);
  if (info.Section >= 3) WriteNetworkSection(writer, model, inputPointOfNode);  // as the reader expects
  return writer.Text();
}

void WriteNetworkFile(const std::filesystem::path& file, const TModel& model, const TNetworkFileInfo& info,
                      const std::vector<int>& inputPointOfNode) {
  SaveBytesAtomic(file, NetworkFileText(model, info, inputPointOfNode));
}

std::optional<int> CheckNetworkFile(const std::filesystem::path& file, int requestedMode) {
  try {
    TTextReader reader(file);
    if (reader.ReadLine() != NetworkHeaderStart) return std::nullopt;  // "Invalid element file"
    for (int i = 2; i <= HeaderLineCount; ++i) reader.SkipLine();
    const int type = reader.ReadInt();
    // Generator type 4 asks for mode 5, any other type for mode 4.
    if (requestedMode == 3) return type == 4 ? 5 : 4;
    return requestedMode;
  } catch (const TAquarondError&) {
    return std::nullopt;
  }
}

}  // namespace aquarond
