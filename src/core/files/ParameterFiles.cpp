/*
 * Reads and writes the per-node parameter files of a model: thickness, anisotropy, storativity,
 * extra registers and label sets. Each writer starts with the identity line and writes one line
 * per node in model.Nodes order; extra and label files add a "Header=<h>" block in between. Each
 * reader goes through CheckParameterHeader, which steps past the identity line and header block
 * and compares the identity; on a mismatch it asks the user unless noQuestion. Readers gather
 * every value into local lists and change the model only after the whole file has been read, so a
 * file refused partway leaves the model's parameters as they were.
 */
#include "files/ParameterFiles.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "files/TBestanden.h"
#include "model/TParamLaag.h"
#include "support/Errors.h"
#include "support/FileErrorText.h"
#include "support/Index.h"
#include "support/Limits.h"
#include "support/NumberFormat.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

/// Marks the identity on the first line; the identity is the text after the line's first "=".
constexpr std::string_view IdentityKey = "ID=";
/// Length of an identity text.
constexpr std::size_t IdentityLength = 10;
/// Marks the header block's count line ("Header=<h>"); the count starts at its eighth character.
constexpr std::string_view HeaderKey = "Header";
constexpr std::size_t HeaderCountStart = 7;
/// The header block starts on line 3, after the identity line and the count line.
constexpr int FirstHeaderLine = 3;
/// A label file's header line names the set from its eleventh character on ("Labelname=").
constexpr std::size_t LabelSetNameStart = 10;
/// Keys of the extra file's header block.
constexpr std::string_view XtraCountKey = "NumberOfXtr";
constexpr std::string_view XtraNameKey = "Labelname";
/// Name of an extra register the file does not name.
constexpr const char* UnnamedRegister = "...";
/// Extension of a thickness file in the older model-file layout, and of the thickness file
/// registered for it.
constexpr std::string_view OlderThicknessExtension = ".fem";
constexpr const char* ThicknessExtension = ".thi";
/// Lines before the first node in the older layout (header, counts, extent, identity), and the
/// line of the counts.
constexpr int OlderLayoutHeadLines = 19;
constexpr int OlderLayoutCountLine = 16;

[[noreturn]] void Refuse(const TTextReader& reader, const std::string& what) {
  throw TFileError(what, reader.FileName(), reader.LineNumber());
}

std::string Range(int first, int last) { return std::to_string(first) + ".." + std::to_string(last); }

// Blanks and tabs are trimmed at both ends before ParseInt, so "Header= 3 " still yields 3.
std::string_view TrimmedBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Compares byte by byte after std::tolower; texts of different length are never equal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

/// Reads numbers of the current line into values[first], values[first + 1], ... until the line
/// ends or values is full; moves to the next line. Answers how many were read.
std::size_t ReadLineInto(TTextReader& reader, std::vector<double>& values, std::size_t first = 0) {
  std::size_t i = first;
  // Entries past the last number keep what the caller put there, so callers fill defaults first;
  // numbers beyond values.size() are left for SkipLine. With three aquifers, a storativity line
  // "0.1 0.2" leaves the third value 0.
  for (; i < values.size() && !reader.SeekLineEnd(); ++i) values[i] = reader.ReadDouble();
  reader.SkipLine();
  return i - first;
}

/// Reads the file's data lines with read(node, reader) for every node, after the header check.
/// Answers the header; nothing is read when it was not accepted.
template <typename ReadNode>
TParameterHeader ReadNodeLines(const TModel& model, TTextReader& reader, const std::string& modelIdentityText,
                               TPrompt& prompt, bool noQuestion, ReadNode&& read) {
  // Data line j is handed to read as node number j, for j = 1 .. NodeCount; a missing line or a
  // surplus line is refused.
  TParameterHeader header = CheckParameterHeader(reader, modelIdentityText, prompt, noQuestion);
  if (!header.Accepted) return header;
  for (int j = 1; j <= model.NodeCount(); ++j) {
    ExpectNodeLine(reader);
    read(j, reader);
  }
  ExpectNoSurplusLines(reader, model.NodeCount());
  return header;
}

// The register name is the path as given and LabelSet is 0; ReadThickness and ReadLabelSet adjust
// these where needed.
TParameterReadResult Result(const TParameterHeader& header, const std::filesystem::path& path) {
  return TParameterReadResult{header.Accepted, header.IdentityMatches, path.string(), 0};
}

/// Thickness lists of the older layout: a model file whose H0 column holds TOP and whose C and
/// T columns hold MC<n> and MT<n>.
std::vector<std::vector<double>> ReadOlderThickness(const TModel& model, TTextReader& reader) {
  const int layerCount = model.LayerCount();
  for (int line = 1; line < OlderLayoutCountLine; ++line) {
    ExpectNodeLine(reader);
    reader.SkipLine();
  }
  // A count line with no number is refused, the message telling end of file from an early end of
  // line.
  if (reader.SeekLineEnd()) Refuse(reader, reader.AtEnd() ? "End of file not expected" : "End of line not expected");
  const int nodeCount = reader.ReadInt();
  if (nodeCount != model.NodeCount()) {
    Refuse(reader,
           "File holds " + std::to_string(nodeCount) + " nodes, the model " + std::to_string(model.NodeCount()));
  }
  for (int line = OlderLayoutCountLine; line <= OlderLayoutHeadLines; ++line) {
    ExpectNodeLine(reader);
    reader.SkipLine();
  }
  std::vector<std::vector<double>> lists(static_cast<std::size_t>(model.NodeCount()));
  for (std::vector<double>& list : lists) {
    list.assign(static_cast<std::size_t>(1 + 2 * layerCount), 0.0);
    for (int skipped = 0; skipped < 3; ++skipped) ReadNumberOnLine(reader);  // boundary flag, x, y
    list[0] = ReadNumberOnLine(reader);
    reader.SkipLine();
    for (std::size_t i = 1; i < list.size(); ++i) list[i] = ReadNumberOnLine(reader);
    reader.SkipLine();
    ExpectNodeLine(reader);
    reader.SkipLine();  // the neighbour line
  }
  return lists;
}

/// True when line is "Labelname=..." (key in any case), the header line of a label file.
bool IsLabelNameLine(std::string_view line) {
  return line.size() >= LabelSetNameStart && EqualsIgnoringCase(line.substr(0, LabelSetNameStart), "Labelname=");
}

/// A label file's header as its writer makes it ("Header=1", then "Labelname=<name>"). Refuses
/// a header line of another form, and a file with an identity line whose "Header=" line is
/// damaged: its "Labelname=" line would otherwise be read as a node's label and every later
/// name moved down. lineOne is the reader on line 1, reader on the first data line.
void CheckLabelHeader(TTextReader lineOne, const TTextReader& reader, const TParameterHeader& header) {
  const std::string fileName = reader.FileName();
  for (std::size_t i = 0; i < header.HeaderLines.size(); ++i) {
    if (!IsLabelNameLine(header.HeaderLines[i])) {
      throw TFileError("Unreadable header line, \"Labelname=\" expected", fileName,
                       FirstHeaderLine + static_cast<int>(i));
    }
  }
  if (!header.HeaderLines.empty() || lineOne.ReadLine().find(IdentityKey) == std::string::npos) return;
  TTextReader data = reader;
  for (int line = 0; line < 2 && !data.AtEnd(); ++line) {
    if (IsLabelNameLine(data.ReadLine()))
      throw TFileError("Unreadable header line, \"Header=1\" expected", fileName, FirstHeaderLine - 1);
  }
}

}  // namespace

std::string ParameterIdentityLine(const std::string& identityText) { return ParameterIdentityStart + identityText; }

TParameterHeader CheckParameterHeader(TTextReader& reader, const std::string& modelIdentityText, TPrompt& prompt,
                                      bool noQuestion) {
  TParameterHeader header;
  const TTextReader lineOne = reader;
  const std::string first = reader.ReadLine();
  if (first.find(IdentityKey) == std::string::npos) {
    reader = lineOne;  // no identity line: the data starts on line 1
  } else {
    header.IdentityMatches = first.substr(first.find('=') + 1, IdentityLength) == modelIdentityText;
    const TTextReader lineTwo = reader;
    const std::string second = reader.AtEnd() ? std::string() : reader.ReadLine();
    if (second.find(HeaderKey) == std::string::npos) {
      reader = lineTwo;
    } else {
      const int countLine = lineTwo.LineNumber();
      int count = 0;
      const std::string_view countText =
          second.size() > HeaderCountStart ? std::string_view(second).substr(HeaderCountStart) : std::string_view();
      if (!ParseInt(TrimmedBlanks(countText), count))
        throw TFileError("Invalid numeric input", reader.FileName(), countLine);
      // A count of 0 is allowed and yields no header lines.
      if (count < 0) throw TFileError("Invalid header count " + std::to_string(count), reader.FileName(), countLine);
      for (int i = 0; i < count; ++i) {
        ExpectNodeLine(reader);
        header.HeaderLines.push_back(reader.ReadLine());
      }
    }
  }
  // With noQuestion a mismatch is accepted without asking; IdentityMatches still tells the caller
  // it did not match.
  header.Accepted = header.IdentityMatches || noQuestion;
  if (!header.Accepted) {
    // The question's line break is MessageBreak ("\n"); the message box shows two lines.
    const std::string question = "File " + reader.FileName() + " may be incompatible." + MessageBreak + "Continue ?";
    header.Accepted = prompt.Ask(question, TButtons::YesNo) == TAnswer::Yes;
  }
  return header;
}

TParameterHeader CheckParameterHeader(const std::filesystem::path& path, const std::string& modelIdentityText,
                                      TPrompt& prompt, bool noQuestion) {
  TTextReader reader(path);
  return CheckParameterHeader(reader, modelIdentityText, prompt, noQuestion);
}

double ReadNumberOnLine(TTextReader& reader) {
  if (reader.SeekLineEnd()) Refuse(reader, reader.AtEnd() ? "End of file not expected" : "End of line not expected");
  return reader.ReadDouble();
}

void ExpectNoSurplusLines(TTextReader& reader, int nodeCount) {
  if (!reader.SeekEnd()) Refuse(reader, "More data lines than the model has nodes (" + std::to_string(nodeCount) + ")");
}

void ExpectNodeLine(const TTextReader& reader) {
  if (reader.AtEnd()) Refuse(reader, "End of file not expected");
}

// --- thickness ----------------------------------------------------------------------------------

std::string ThicknessText(const TModel& model, const std::string& identityText) {
  TTextWriter writer;
  writer.WriteLine(ParameterIdentityLine(identityText));
  std::string line;
  for (const Tnode* node : model.Nodes) {
    line = FormatCompact(node->Layers.empty() ? 0.0 : node->Layers[0].C);
    line += ' ';
    line += FormatCompact(node->GetValue(ParamKind::Top, 0));
    for (int n = 1; n <= model.LayerCount(); ++n) {
      line += ' ';
      line += FormatCompact(node->GetValue(ParamKind::AquitardThickness, n));
      line += ' ';
      line += FormatCompact(node->GetValue(ParamKind::AquiferThickness, n));
    }
    writer.WriteLine(line);
  }
  return writer.Text();
}

void WriteThickness(const TModel& model, const std::filesystem::path& path, const std::string& identityText) {
  SaveBytesAtomic(path, ThicknessText(model, identityText));
}

TParameterReadResult ReadThickness(TModel& model, const std::filesystem::path& path,
                                   const std::string& modelIdentityText, TPrompt& prompt, bool noQuestion,
                                   const std::string& modelFileName) {
  TTextReader reader(path);
  const int layerCount = model.LayerCount();
  std::vector<std::vector<double>> lists;
  TParameterReadResult result;
  // A ".fem" path, in any case, is read as the older model-file layout. No identity line is
  // checked and the file is always accepted. The thickness is registered under the model file's
  // name with ".thi" ("site.fem" gives "site.thi"), or under UntitledName when the model has none.
  if (LowerCase(path.extension().string()) == OlderThicknessExtension) {
    lists = ReadOlderThickness(model, reader);
    const bool named = !modelFileName.empty() && modelFileName != UntitledName;
    result.Accepted = true;
    result.RegisterName =
        named ? std::filesystem::path(modelFileName).replace_extension(ThicknessExtension).string() : UntitledName;
  } else {
    lists.resize(static_cast<std::size_t>(model.NodeCount()));
    const TParameterHeader header =
        ReadNodeLines(model, reader, modelIdentityText, prompt, noQuestion, [&](int j, TTextReader& in) {
          // A value without meaning, TOP, then MC<n> MT<n> while the line goes on.
          std::vector<double>& list = lists[ZeroBased(j)];
          // Values missing on the line stay 0; index 0 holds TOP.
          list.assign(static_cast<std::size_t>(1 + 2 * layerCount), 0.0);
          ReadNumberOnLine(in);
          list[0] = ReadNumberOnLine(in);
          ReadLineInto(in, list, 1);
        });
    result = Result(header, path);
    if (!header.Accepted) return result;
  }
  // Lists are indexed by node number, so node k gets line k whatever the order of model.Nodes.
  model.CreateThickness();
  for (Tnode* node : model.Nodes) node->Thickness.Values = std::move(lists[ZeroBased(node->Number)]);
  return result;
}

// --- anisotropy ---------------------------------------------------------------------------------

std::string AnisotropyText(const TModel& model, const std::string& identityText) {
  TTextWriter writer;
  writer.WriteLine(ParameterIdentityLine(identityText));
  std::string line;
  for (const Tnode* node : model.Nodes) {
    line.clear();
    for (int n = 1; n <= model.LayerCount(); ++n) {
      // Each value is preceded by a blank, so every line starts with one.
      line += ' ';
      line += FormatCompact(node->GetValue(ParamKind::AnisoFactor, n));
      line += ' ';
      line += FormatCompact(node->GetValue(ParamKind::AnisoDirection, n));
    }
    writer.WriteLine(line);
  }
  return writer.Text();
}

void WriteAnisotropy(const TModel& model, const std::filesystem::path& path, const std::string& identityText) {
  SaveBytesAtomic(path, AnisotropyText(model, identityText));
}

TParameterReadResult ReadAnisotropy(TModel& model, const std::filesystem::path& path,
                                    const std::string& modelIdentityText, TPrompt& prompt, bool noQuestion) {
  TTextReader reader(path);
  const int layerCount = model.LayerCount();
  std::vector<std::vector<double>> lists(static_cast<std::size_t>(model.NodeCount()));
  std::vector<double> pairs(static_cast<std::size_t>(2 * layerCount));
  const TParameterHeader header =
      ReadNodeLines(model, reader, modelIdentityText, prompt, noQuestion, [&](int j, TTextReader& in) {
        // The file holds factor then direction per aquifer; the node's list direction then factor.
        const std::size_t count = ReadLineInto(in, pairs);
        std::vector<double>& list = lists[ZeroBased(j)];
        list.clear();
        for (int n = 1; n <= layerCount; ++n) {
          list.push_back(0.0);    // AD<n>, degrees
          list.push_back(100.0);  // AF<n>, percent
        }
        for (std::size_t i = 0; i < count; ++i) list[i % 2 == 0 ? i + 1 : i - 1] = pairs[i];
      });
  // A declined file changes nothing; only an accepted one replaces the anisotropy through
  // CreateAnisotropy.
  if (!header.Accepted) return Result(header, path);
  model.CreateAnisotropy();
  for (Tnode* node : model.Nodes) node->Anisotropy.Values = std::move(lists[ZeroBased(node->Number)]);
  return Result(header, path);
}

// --- storativity --------------------------------------------------------------------------------

std::string StorativityText(const TModel& model, const std::string& identityText) {
  TTextWriter writer;
  writer.WriteLine(ParameterIdentityLine(identityText));
  std::string line;
  for (const Tnode* node : model.Nodes) {
    line.clear();
    for (int n = 1; n <= model.LayerCount(); ++n) {
      line += ' ';
      line += FormatCompact(node->GetValue(ParamKind::Storativity, n));
    }
    writer.WriteLine(line);
  }
  return writer.Text();
}

void WriteStorativity(const TModel& model, const std::filesystem::path& path, const std::string& identityText) {
  SaveBytesAtomic(path, StorativityText(model, identityText));
}

TParameterReadResult ReadStorativity(TModel& model, const std::filesystem::path& path,
                                     const std::string& modelIdentityText, TPrompt& prompt, bool noQuestion) {
  TTextReader reader(path);
  const auto layerCount = static_cast<std::size_t>(model.LayerCount());
  std::vector<std::vector<double>> lists(static_cast<std::size_t>(model.NodeCount()));
  const TParameterHeader header =
      ReadNodeLines(model, reader, modelIdentityText, prompt, noQuestion, [&](int j, TTextReader& in) {
        std::vector<double>& list = lists[ZeroBased(j)];
        list.assign(layerCount, 0.0);
        // Values missing on a line stay 0 and surplus ones are dropped, so one value per aquifer
        // is kept.
        ReadLineInto(in, list);
      });
  if (!header.Accepted) return Result(header, path);
  model.CreateStorativity();
  for (Tnode* node : model.Nodes) node->Storativity.Values = std::move(lists[ZeroBased(node->Number)]);
  return Result(header, path);
}

// --- extra registers ----------------------------------------------------------------------------

std::string FormatXtraValue(double value) {
  std::string text = FormatGeneral(value, 10);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::size_t digits = e + 1;
  if (digits < text.size() && text[digits] == '+')
    text.erase(digits, 1);
  else if (digits < text.size() && text[digits] == '-')
    ++digits;
  while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  return text;
}

// The header count is registers + 1: the count line plus one name line per register. Two registers
// give "Header=3", "NumberOfXtr=2", "Labelname1=<name>" and "Labelname2=<name>", which ReadXtra
// reads back.
std::string XtraText(const TModel& model, const std::string& identityText) {
  const TTopSystem& top = model.TopSystem;
  const int registers = top.XtraCount();
  TTextWriter writer;
  writer.WriteLine(ParameterIdentityLine(identityText));
  writer.WriteLine(std::string(HeaderKey) + "=" + std::to_string(registers + 1));
  writer.WriteLine(std::string(XtraCountKey) + "=" + std::to_string(registers));
  for (int r = 1; r <= registers; ++r)
    writer.WriteLine(std::string(XtraNameKey) + std::to_string(r) + "=" + top.XtraName(r));
  std::string line;
  for (const Tnode* node : model.Nodes) {
    line.clear();
    for (int r = 1; r <= registers; ++r) {
      line += ' ';
      line += FormatXtraValue(top.GetTop(node->Number, r, ParamKind::Xtra));
    }
    writer.WriteLine(line);
  }
  return writer.Text();
}

void WriteXtra(const TModel& model, const std::filesystem::path& path, const std::string& identityText) {
  SaveBytesAtomic(path, XtraText(model, identityText));
}

TParameterReadResult ReadXtra(TModel& model, const std::filesystem::path& path, const std::string& modelIdentityText,
                              TPrompt& prompt, bool noQuestion) {
  TTextReader reader(path);
  const TParameterHeader header = CheckParameterHeader(reader, modelIdentityText, prompt, noQuestion);
  if (!header.Accepted) return Result(header, path);

  // Applied both to the count from the header and to the count taken from the first data line.
  const auto refuseCount = [&](int count, int line) {
    if (count < 0 || count > MaxFileXtraRegisters) {
      throw TFileError("Number of registers " + std::to_string(count) + " outside " + Range(0, MaxFileXtraRegisters),
                       reader.FileName(), line);
    }
  };
  int registers = 0;
  std::vector<std::string> names;
  if (!header.HeaderLines.empty()) {
    // key=value lines: the count first, then the names of registers 1 .. count.
    for (std::size_t i = 0; i < header.HeaderLines.size(); ++i) {
      const std::string& line = header.HeaderLines[i];
      const std::size_t equals = line.find('=');
      if (equals == std::string::npos || !EqualsIgnoringCase(std::string_view(line).substr(0, equals), XtraCountKey))
        continue;
      const int lineNumber = FirstHeaderLine + static_cast<int>(i);
      if (!ParseInt(TrimmedBlanks(std::string_view(line).substr(equals + 1)), registers))
        throw TFileError("Invalid numeric input", reader.FileName(), lineNumber);
      refuseCount(registers, lineNumber);
    }
    names.assign(static_cast<std::size_t>(registers), UnnamedRegister);
    for (const std::string& line : header.HeaderLines) {
      const std::size_t equals = line.find('=');
      // A name line needs at least one character between "Labelname" and "=", so "Labelname="
      // itself is skipped; "labelname2=Wells" names register 2 "Wells". Numbers outside 1 ..
      // registers are ignored, and such registers keep "...".
      if (equals == std::string::npos || equals <= XtraNameKey.size() ||
          !EqualsIgnoringCase(std::string_view(line).substr(0, XtraNameKey.size()), XtraNameKey))
        continue;
      int r = 0;
      if (ParseInt(std::string_view(line).substr(XtraNameKey.size(), equals - XtraNameKey.size()), r) && r >= 1 &&
          r <= registers)
        names[ZeroBased(r)] = line.substr(equals + 1);
    }
  } else {
    // Without a header the first data line tells the number of registers.
    TTextReader firstLine = reader;
    while (!firstLine.SeekLineEnd()) {
      firstLine.ReadDouble();
      ++registers;
    }
    refuseCount(registers, firstLine.LineNumber());
    names.assign(static_cast<std::size_t>(registers), UnnamedRegister);
  }

  const int nodeCount = model.NodeCount();
  std::vector<std::vector<double>> values(static_cast<std::size_t>(nodeCount));
  // Each data line gives one node's registers in order; missing values stay 0.
  for (std::vector<double>& row : values) {
    ExpectNodeLine(reader);
    row.assign(static_cast<std::size_t>(registers), 0.0);
    ReadLineInto(reader, row);
  }
  ExpectNoSurplusLines(reader, nodeCount);

  TTopSystem& top = model.TopSystem;
  // The model's extra registers are replaced only here, after every line was read and checked.
  top.SetXtraCount(nodeCount, registers);
  for (int r = 1; r <= registers; ++r) {
    top.SetXtraName(r, names[ZeroBased(r)]);
    for (int j = 1; j <= nodeCount; ++j) top.SetTop(j, r, values[ZeroBased(j)][ZeroBased(r)], ParamKind::Xtra);
  }
  return Result(header, path);
}

// --- label sets ---------------------------------------------------------------------------------

std::string LabelSetText(const TModel& model, int k, const std::string& identityText) {
  // Throws TDataError for k outside 1 .. LabelSetCount; the header written, "Header=1" and one
  // "Labelname=" line, is the form CheckLabelHeader accepts.
  if (k < 1 || k > model.LabelSetCount())
    throw TDataError("Label set " + std::to_string(k) + " outside " + Range(1, model.LabelSetCount()));
  TTextWriter writer;
  writer.WriteLine(ParameterIdentityLine(identityText));
  writer.WriteLine(std::string(HeaderKey) + "=1");
  writer.WriteLine("Labelname=" + model.LabelSet(k).SetName);
  for (const Tnode* node : model.Nodes) writer.WriteLine(model.LabelText(*node, k));
  return writer.Text();
}

void WriteLabelSet(const TModel& model, int k, const std::filesystem::path& path, const std::string& identityText) {
  SaveBytesAtomic(path, LabelSetText(model, k, identityText));
}

// One past the current count, but MaxLabelSets once the model holds that many, so a full model
// offers its last set.
int LabelSetForNewFile(const TModel& model) { return std::min(model.LabelSetCount() + 1, MaxLabelSets); }

TParameterReadResult ReadLabelSet(TModel& model, int k, const std::filesystem::path& path,
                                  const std::string& modelIdentityText, TPrompt& prompt, bool noQuestion) {
  // k may be one past the current count, which adds a set; with LabelSetCount equal to
  // MaxLabelSets only existing sets are allowed.
  const int lastAllowed = std::min(model.LabelSetCount() + 1, MaxLabelSets);
  if (k < 1 || k > lastAllowed)
    throw TDataError("Label set " + std::to_string(k) + " outside " + Range(1, lastAllowed));
  TTextReader reader(path);
  // Files exported with x and y in front of the name (".&..." extensions).
  const bool withCoordinates = path.extension().string().starts_with(".&");
  std::vector<std::string> names(static_cast<std::size_t>(model.NodeCount()));
  const TTextReader lineOne = reader;
  const TParameterHeader header = CheckParameterHeader(reader, modelIdentityText, prompt, noQuestion);
  if (header.Accepted) {
    // Run before any name is read, so a damaged header is refused instead of shifting every name
    // by a line.
    CheckLabelHeader(lineOne, reader, header);
    for (std::string& name : names) {
      ExpectNodeLine(reader);
      // For such files x and y are read as numbers and one character after them is skipped, so the
      // name is the rest of the line.
      if (withCoordinates) {
        ReadNumberOnLine(reader);
        ReadNumberOnLine(reader);
        reader.ReadChars(1);
      }
      name = reader.ReadLine();
    }
    ExpectNoSurplusLines(reader, model.NodeCount());
  }
  TParameterReadResult result = Result(header, path);
  if (!header.Accepted) return result;

  // The set is added and cleared only after every name was read, so a refused file leaves the sets
  // as they were.
  if (k > model.LabelSetCount()) model.AddLabelSet();
  model.ClearLabelSet(k);
  // Each header line names the set from its eleventh character on; with several lines the last
  // wins, and "Labelname=" alone gives an empty name.
  for (const std::string& line : header.HeaderLines)
    model.LabelSet(k).SetName = line.size() > LabelSetNameStart ? line.substr(LabelSetNameStart) : std::string();
  // Names are matched by node number, data line j to node j.
  for (Tnode* node : model.Nodes) model.SetLabelByName(*node, k, names[ZeroBased(node->Number)]);
  result.LabelSet = k;
  return result;
}

}  // namespace aquarond
