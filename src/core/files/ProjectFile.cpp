#include "files/ProjectFile.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>
#include <vector>

#include "files/ModelFile.h"
#include "files/TEFileInOut.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "support/Errors.h"
#include "support/FileErrorText.h"
#include "support/Limits.h"
#include "support/TextFile.h"

namespace fs = std::filesystem;

namespace aquarond {

namespace {

/// Folder of a file as an absolute, normal path, for comparing folders.
fs::path AbsoluteFolder(const fs::path& file) {
  std::error_code error;
  fs::path absolute = fs::absolute(file, error);
  if (error) absolute = file;
  return absolute.lexically_normal().parent_path();
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool StartsWith(const std::string& text, std::string_view start) { return text.rfind(start, 0) == 0; }

/// The upper-case letter at 0-based position at of key, or a blank when the key is shorter.
char LetterAt(const std::string& key, std::size_t at) {
  return at < key.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[at]))) : ' ';
}

/// The number that ends a key ("Drain system C2" -> 2); 0 when it has none.
int NumberOfKey(const std::string& key) {
  std::size_t start = key.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(key[start - 1])) != 0) --start;
  if (start == key.size() || key.size() - start > 3) return 0;
  return std::stoi(key.substr(start));
}

/// The drain, river, evaporation and wadi-recharge systems the lines of one project created:
/// per kind of system, the key number of the level line to the system it was read into (0 when
/// the file was declined or could not be read, so the lines that follow it are skipped quietly).
struct TSystemsOfProject {
  std::map<int, int> Drains, Rivers, Evaporation, Wadi;
  bool TopSystemRead = false;
};

/// Reads one project line into the model; reports its own failures.
class TProjectLineReader {
public:
  TProjectLineReader(TEFileInOut& io, const std::string& projectName) : io_(io), projectName_(projectName) {}

  /// Acts on one line; false when the read of the whole project ends (a failing model file).
  bool Read(const std::string& line, int lineNumber) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return true;  // names no file
    const std::string key = line.substr(0, equals);
    std::string text = line.substr(equals + 1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    const fs::path listed = ListedPath(text, fs::path(projectName_).parent_path());
    const std::optional<fs::path> found = FindListedFile(listed);
    if (!found) {
      io_.Prompt().Show(TMessageKind::Error, "File \"" + listed.generic_string() + "\" not found");
      return true;
    }
    path_ = found->string();
    lineNumber_ = lineNumber;
    key_ = key;
    return Dispatch();
  }

  const TSystemsOfProject& Systems() const { return systems_; }

private:
  bool Dispatch() {
    TBestanden& registry = io_.Registry();
    TModel& model = io_.Model();
    if (key_ == "Base-model") return ReadModel();
    if (!registry.IsModelInUse()) return true;  // data files need the model they belong to
    if (key_ == "Thickness") {
      Load(registry.ThicknessFile());
    } else if (key_ == "Anisotropy") {
      Load(registry.AnisotropyFile());
    } else if (key_ == "Storativity") {
      Load(registry.StorativityFile());
    } else if (StartsWith(key_, "Label")) {
      if (model.LabelSetCount() < MaxLabelSets) Load(registry.LabelFile(model.LabelSetCount() + 1));
    } else if (StartsWith(key_, "Xtra")) {
      Load(registry.XtraFile());
    } else if (key_ == "Batch-file") {
      Load(registry.BatchFile());
    } else {
      ReadTopSystemLine();  // other keys (of a later program) are ignored there
    }
    return true;
  }

  /// The lines of precipitation and of the drain, river, evaporation and wadi-recharge systems.
  void ReadTopSystemLine() {
    TBestanden& registry = io_.Registry();
    TTopSystem& top = io_.Model().TopSystem;
    if (key_ == "Precipitation") {
      systems_.TopSystemRead = Load(registry.PrecipitationFile()) || systems_.TopSystemRead;
      return;
    }
    if (StartsWith(key_, "Drain system")) {
      // Character 14 "H" opens a new system with its level file; the resistance follows it.
      if (LetterAt(key_, 13) == 'H') {
        OpenSystem(systems_.Drains, top.DrainCount(), RegistryDrainSystems, "drain",
                   [&](int s) -> TCustomfile& { return registry.DrainFile(s, ParamKind::DrainLevel); });
      } else {
        ReadIntoSystem(systems_.Drains, "drain",
                       [&](int s) -> TCustomfile& { return registry.DrainFile(s, ParamKind::DrainResistance); });
      }
      return;
    }
    if (StartsWith(key_, "River system")) {
      const char letter = LetterAt(key_, 13);
      if (letter == 'H') {
        OpenSystem(systems_.Rivers, top.RiverCount(), RegistryRiverSystems, "river",
                   [&](int s) -> TCustomfile& { return registry.RiverFile(s, ParamKind::RiverLevel); });
      } else {
        const int kind = letter == 'C' ? ParamKind::RiverResistance : ParamKind::RiverInfiltration;
        ReadIntoSystem(systems_.Rivers, "river", [&](int s) -> TCustomfile& { return registry.RiverFile(s, kind); });
      }
      return;
    }
    if (StartsWith(key_, "Evaporation system")) {
      const char letter = LetterAt(key_, 19);
      if (letter == 'L') {
        OpenSystem(systems_.Evaporation, top.EvaporationCount(), 1, "evaporation",
                   [&](int) -> TCustomfile& { return registry.EvaporationFile(ParamKind::EvaporationL); });
      } else {
        const int kind = letter == 'H' ? ParamKind::EvaporationH : ParamKind::EvaporationM;
        ReadIntoSystem(systems_.Evaporation, "evaporation",
                       [&](int) -> TCustomfile& { return registry.EvaporationFile(kind); });
      }
      return;
    }
    if (StartsWith(key_, "Wadi-recharge system")) {
      const char letter = LetterAt(key_, 21);
      if (letter == 'L') {
        OpenSystem(systems_.Wadi, top.WadiCount(), 1, "wadi-recharge",
                   [&](int) -> TCustomfile& { return registry.WadiFile(ParamKind::WadiL); });
      } else {
        const int kind = letter == 'H' ? ParamKind::WadiH : ParamKind::WadiC;
        ReadIntoSystem(systems_.Wadi, "wadi-recharge", [&](int) -> TCustomfile& { return registry.WadiFile(kind); });
      }
    }
  }

  /// "Base-model": every file is closed and the model read; a failure ends the project.
  bool ReadModel() {
    TBestanden& registry = io_.Registry();
    registry.CloseAll();
    systems_ = {};
    try {
      ReadModelFile(io_.Model(), registry, path_);
    } catch (const std::exception& failure) {
      io_.Model().Clear();
      io_.ReportFailure(failure, path_, "Reading file " + path_);
      if (io_.Hooks.ModelReplaced) io_.Hooks.ModelReplaced();
      return false;
    }
    if (io_.Hooks.ModelReplaced) io_.Hooks.ModelReplaced();
    return true;
  }

  /// Reads the file of this line into file; a failure is reported and the read goes on.
  bool Load(TCustomfile& file) {
    try {
      return file.Load(io_, path_);
    } catch (const std::exception& failure) {
      io_.ReportFailure(failure, path_, "Reading file " + path_);
      return false;
    }
  }

  /// A level line: the next system (count + 1) is created by reading its level file.
  template <typename FileOfSystem>
  void OpenSystem(std::map<int, int>& systems, int count, int most, const char* name, FileOfSystem fileOf) {
    const int keyNumber = NumberOfKey(key_);
    if (count >= most && most > 1) {
      ReportSkipped(std::string("no room for another ") + name + " system");
      return;
    }
    const int system = std::min(count + 1, most);
    const bool read = Load(fileOf(system));
    systems[keyNumber] = read ? system : 0;
    systems_.TopSystemRead = systems_.TopSystemRead || read;
  }

  /// Any other line of a system: read into the system its level line created.
  template <typename FileOfSystem>
  void ReadIntoSystem(const std::map<int, int>& systems, const char* name, FileOfSystem fileOf) {
    const auto created = systems.find(NumberOfKey(key_));
    if (created == systems.end()) {
      ReportSkipped(std::string("no ") + name + " system was read before it");
      return;
    }
    if (created->second == 0) return;  // its level file was declined or reported already
    systems_.TopSystemRead = Load(fileOf(created->second)) || systems_.TopSystemRead;
  }

  void ReportSkipped(const std::string& why) {
    io_.Prompt().Show(TMessageKind::Warning, "Line " + std::to_string(lineNumber_) + " of " + projectName_ +
                                                 " skipped (" + key_ + "): " + why);
  }

  TEFileInOut& io_;
  const std::string& projectName_;
  TSystemsOfProject systems_;
  std::string key_;
  std::string path_;
  int lineNumber_ = 0;
};

}  // namespace

std::string ProjectPathText(const std::string& fileName, const fs::path& projectDir) {
  const fs::path file(fileName);
  if (AbsoluteFolder(file) == projectDir) return file.filename().generic_string();
  std::error_code error;
  fs::path absolute = fs::absolute(file, error);
  if (error) absolute = file;
  return absolute.lexically_normal().generic_string();
}

std::string ProjectFileText(const TBestanden& registry, const std::string& projectFileName, int& untitledCount) {
  const fs::path projectDir = AbsoluteFolder(projectFileName);
  TTextWriter writer;
  untitledCount = 0;
  for (const TCustomfile* file : registry.InUseList()) {
    if (file->IsUntitled()) {
      ++untitledCount;
      continue;
    }
    writer.WriteLine(file->ProjectKey + "=" + ProjectPathText(file->FileName, projectDir));
  }
  return writer.Text();
}

void WriteProjectFile(TBestanden& registry, const std::string& fileName, TPrompt& prompt) {
  int untitled = 0;
  const std::string bytes = ProjectFileText(registry, fileName, untitled);
  SaveBytesAtomic(fileName, bytes);
  registry.RegisterProject(fileName, true);
  if (untitled > 0) {
    prompt.Show(TMessageKind::Warning, std::to_string(untitled) +
                                           (untitled == 1 ? " untitled file is" : " untitled files were") +
                                           " not saved into the project file" + MessageBreak +
                                           "Use \"Save All\" to save and rename all files");
  }
}

bool ReadProjectFile(TEFileInOut& io, const std::string& fileName) {
  TBestanden& registry = io.Registry();
  std::vector<std::string> lines;
  try {
    TTextReader reader{fs::path(fileName)};
    while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  } catch (const std::exception& failure) {
    io.ReportFailure(failure, fileName, "Reading file " + fileName);
    return registry.IsModelInUse();
  }
  TProjectLineReader lineReader(io, fileName);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find_first_not_of(" \t") == std::string::npos) continue;  // blank lines name nothing
    if (!lineReader.Read(lines[i], static_cast<int>(i) + 1)) return false;
    if (!registry.IsModelInUse()) break;
  }
  if (!registry.IsModelInUse()) return false;
  registry.RegisterProject(fileName, true);
  if (lineReader.Systems().TopSystemRead && io.Hooks.TopSystemChanged) io.Hooks.TopSystemChanged();
  return true;
}

fs::path ListedPath(std::string_view text, const fs::path& baseDir) {
  std::string generic(text);
  std::replace(generic.begin(), generic.end(), '\\', '/');
  const bool driveLetter =
      generic.size() >= 2 && std::isalpha(static_cast<unsigned char>(generic[0])) != 0 && generic[1] == ':';
  fs::path path(generic);
  if (path.is_relative() && !driveLetter) path = baseDir / path;
  return path;
}

std::optional<fs::path> FindListedFile(const fs::path& path) {
  std::error_code error;
  const auto isFile = [&error](const fs::path& candidate) {
    return fs::exists(candidate, error) && !fs::is_directory(candidate, error);
  };
  if (isFile(path)) return path;
  // Walk the path part by part; a part missing with its exact case is looked up in its folder.
  fs::path found = path.has_root_path() ? path.root_path() : fs::path();
  for (const fs::path& part : path.relative_path()) {
    const fs::path exact = found / part;
    if (fs::exists(exact, error)) {
      found = exact;
      continue;
    }
    const std::string wanted = part.string();
    std::vector<std::string> matches;
    for (fs::directory_iterator entry(found.empty() ? fs::path(".") : found, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string name = entry->path().filename().string();
      if (EqualIgnoringCase(name, wanted)) matches.push_back(name);
    }
    if (matches.empty()) return std::nullopt;
    std::sort(matches.begin(), matches.end());
    found /= matches.front();
  }
  if (!isFile(found)) return std::nullopt;
  return found;
}

}  // namespace aquarond
