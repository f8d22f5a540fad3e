/*
 * Implements every kind of model file and the registry that owns them. Each TCustomfile subclass
 * fixes its titles, filter, extension and sort key in its constructor, and sends Load, Save and
 * CloseData to the matching reader, writer or model call; an accepted Load calls back into
 * TBestanden::Register. TBestanden holds one object per possible file and keeps inUse_ sorted by
 * OrderKey. While the project file is in use it is marked modified whenever that list or a
 * registered name changes. Label, drain and river files come in numbered sets; removing one set
 * shifts the registrations of the sets above it down one place.
 */
#include "files/TBestanden.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <ctime>
#include <mutex>
#include <system_error>
#include <utility>

#include "files/ModelFile.h"
#include "files/ModelIdentity.h"
#include "files/ParameterFiles.h"
#include "files/ProjectFile.h"
#include "files/QuantityFiles.h"
#include "files/TEFileInOut.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TCalcOptions.h"
#include "support/Errors.h"
#include "support/Index.h"
#include "support/Limits.h"
#include "support/TextFile.h"

namespace aquarond {

namespace {

// Dialog filters are pairs of "description|pattern" joined by "|".
constexpr const char* AllFilesFilter = "All files (*.*)|*.*";
constexpr const char* ProjectFilter =
    "Project files (*.fpr)|*.fpr|Model files (*.fem)|*.fem|Network files (*.fen)|*.fen|"
    "Aquarond files (*.fpr;*.fem;*.fen)|*.fpr;*.fem;*.fen|Batch-file (*.feb)|*.feb|All files (*.*)|*.*";

/// The one place where a 1-based set number becomes an index into a registry array of files.
std::size_t SetSlot(int number, int filesPerSet, int offset) {
  // For example, river system 2 letter 'c' is SetSlot(2, 3, 1) = 1 * 3 + 1 = 4, matching the
  // layout noted on rivers_.
  return ZeroBased(number) * static_cast<std::size_t>(filesPerSet) + static_cast<std::size_t>(offset);
}

// Expects a lowercase ASCII letter: 'h' becomes "H".
std::string Upper(char letter) { return std::string(1, static_cast<char>(letter - 'a' + 'A')); }

/// Position of a letter among the files of a system ("hci" -> 0, 1, 2).
int LetterOffset(std::string_view letters, char letter) {
  const std::size_t at = letters.find(letter);
  // The letter must be one of letters; every constructor below passes a letter from its own list.
  assert(at != std::string_view::npos);
  return static_cast<int>(at);
}

/// Date-time number (days since 1899-12-30, local time) of a file time; nothing when it cannot
/// be converted.
std::optional<double> DateTimeOfFileTime(std::filesystem::file_time_type time) {
  static std::mutex clockLock;  // std::localtime shares one buffer
  using namespace std::chrono;
  // file_clock has its own epoch, so the time is moved to system_clock before it can become a
  // time_t.
  const system_clock::time_point point = time_point_cast<system_clock::duration>(file_clock::to_sys(time));
  const std::time_t seconds = system_clock::to_time_t(point);
  std::tm local{};
  {
    const std::lock_guard<std::mutex> lock(clockLock);
    const std::tm* parts = std::localtime(&seconds);
    // localtime fails for times it cannot represent; the caller then gets nothing rather than a
    // wrong date.
    if (parts == nullptr) return std::nullopt;
    // The result is copied while the lock is held, before another call can overwrite the shared
    // buffer.
    local = *parts;
  }
  // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
  const year_month_day date{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                            day(static_cast<unsigned>(local.tm_mday))};
  if (!date.ok()) return std::nullopt;
  // Whole seconds only; any fraction of a second in the file time is dropped.
  const milliseconds timeOfDay = hours(local.tm_hour) + minutes(local.tm_min) + std::chrono::seconds(local.tm_sec);
  return DateTimeNumber(date, timeOfDay);
}

}  // namespace

// --- TCustomfile -------------------------------------------------------------------------------

TCustomfile::TCustomfile(TBestanden& registry, int sortKey, TFileKind kind, std::string shortTitle, std::string title,
                         std::string projectKey, bool useDefaultExt, std::string filter, std::string defaultExt)
    : Registry(&registry),
      SortKey(sortKey),
      Kind(kind),
      ShortTitle(std::move(shortTitle)),
      Title(std::move(title)),
      ProjectKey(std::move(projectKey)),
      UseDefaultExt(useDefaultExt),
      Filter(std::move(filter)),
      DefaultExt(std::move(defaultExt)) {}

// Does not touch the registry's list; Remove and CloseAll take the file out of inUse_ themselves.
void TCustomfile::Reset() {
  FileName = UntitledName;
  Modified = false;
  InUse = false;
}

// Goes through the registry so that set kinds shift the sets above instead of just leaving a gap.
void TCustomfile::Unregister() { Registry->Unregister(*this); }

std::string TCustomfile::BareName() const { return std::filesystem::path(FileName).filename().string(); }

std::string TCustomfile::Directory() const {
  if (IsUntitled()) return {};
  return std::filesystem::path(FileName).parent_path().string();
}

void TCustomfile::RequireName() const {
  // An empty name is refused as well as "untitled".
  if (IsUntitled() || FileName.empty()) throw TFileError("Invalid file name", FileName, 0);
}

// --- the file kinds ----------------------------------------------------------------------------

TFprFile::TFprFile(TBestanden& registry)
    : TCustomfile(registry, 0, ProjectKind, "Aquarond", "Project", "Project", true, ProjectFilter, ".fpr") {}

void TFprFile::CloseData(TModel&) {}

bool TFprFile::Load(TEFileInOut& io, const std::string& fileName) { return ReadProjectFile(io, fileName); }

void TFprFile::Save(TEFileInOut& io) {
  RequireName();
  WriteProjectFile(io.Registry(), FileName, io.Prompt());
}

TFemFile::TFemFile(TBestanden& registry)
    : TCustomfile(registry, 100, TFileKind::Model, "Base-model", "Base-model", "Base-model", true,
                  "Model files (*.fem)|*.fem|All files (*.*)|*.*", ".fem") {}

void TFemFile::CloseData(TModel& model) { model.Clear(); }

bool TFemFile::Load(TEFileInOut& io, const std::string& fileName) {
  // Always answers true: a model file that cannot be read shows up as an exception from
  // ReadModelFile.
  ReadModelFile(io.Model(), io.Registry(), fileName);
  return true;
}

void TFemFile::Save(TEFileInOut& io) { WriteModelFile(io.Model(), io.Registry(), io.CalcOptions().ERROR); }

TF3mFile::TF3mFile(TBestanden& registry)
    : TCustomfile(registry, 300, TFileKind::Thickness, "Thickness", "Thickness", "Thickness", false,
                  "Thickness files (*.thi;*.f3m;?3*.fem)|*.thi;*.f3m;?3*.fem|All files (*.*)|*.*", ".thi") {}

void TF3mFile::CloseData(TModel& model) { model.DropThickness(); }

bool TF3mFile::Load(TEFileInOut& io, const std::string& fileName) {
  TBestanden& registry = io.Registry();
  const TParameterReadResult result =
      ReadThickness(io.Model(), fileName, registry.IdentityText(), io.Prompt(), false, registry.ModelFile().FileName);
  // The file is registered under the name the reader reports, which need not be fileName.
  if (result.Accepted) registry.Register(*this, result.RegisterName, result.IdentityMatches);
  return result.Accepted;
}

void TF3mFile::Save(TEFileInOut& io) {
  RequireName();
  WriteThickness(io.Model(), FileName, Registry->IdentityText());
  // Cleared only after the writer returned, so a throwing write leaves Modified set.
  Modified = false;
}

TAniFile::TAniFile(TBestanden& registry)
    : TCustomfile(registry, 400, TFileKind::Anisotropy, "Anisotropy", "Anisotropy", "Anisotropy", false,
                  "Anisotropy files (*.ani)|*.ani|All files (*.*)|*.*", ".ani") {}

void TAniFile::CloseData(TModel& model) { model.DropAnisotropy(); }

bool TAniFile::Load(TEFileInOut& io, const std::string& fileName) {
  TBestanden& registry = io.Registry();
  const TParameterReadResult result = ReadAnisotropy(io.Model(), fileName, registry.IdentityText(), io.Prompt(), false);
  if (result.Accepted) registry.Register(*this, result.RegisterName, result.IdentityMatches);
  return result.Accepted;
}

void TAniFile::Save(TEFileInOut& io) {
  RequireName();
  WriteAnisotropy(io.Model(), FileName, Registry->IdentityText());
  Modified = false;
}

TStoFile::TStoFile(TBestanden& registry)
    : TCustomfile(registry, 500, TFileKind::Storativity, "Storativity", "Storativity", "Storativity", false,
                  "Storativity files (*.sto)|*.sto|All files (*.*)|*.*", ".sto") {}

void TStoFile::CloseData(TModel& model) { model.DropStorativity(); }

bool TStoFile::Load(TEFileInOut& io, const std::string& fileName) {
  TBestanden& registry = io.Registry();
  const TParameterReadResult result =
      ReadStorativity(io.Model(), fileName, registry.IdentityText(), io.Prompt(), false);
  if (result.Accepted) registry.Register(*this, result.RegisterName, result.IdentityMatches);
  return result.Accepted;
}

void TStoFile::Save(TEFileInOut& io) {
  RequireName();
  WriteStorativity(io.Model(), FileName, Registry->IdentityText());
  Modified = false;
}

// The default extension carries the set number: set 3 gets ".lb3".
TLabFile::TLabFile(TBestanden& registry, int k)
    : TCustomfile(registry, 200, TFileKind::Label, "Label " + std::to_string(k), "Label " + std::to_string(k),
                  "Label " + std::to_string(k), false, "Label files (*.lb?)|*.lb?|All files (*.*)|*.*",
                  ".lb" + std::to_string(k)) {
  Number = k;
}

void TLabFile::CloseData(TModel& model) { model.DeleteLabelSet(Number); }

bool TLabFile::Load(TEFileInOut& io, const std::string& fileName) {
  TBestanden& registry = io.Registry();
  const TParameterReadResult result =
      ReadLabelSet(io.Model(), Number, fileName, registry.IdentityText(), io.Prompt(), false);
  // Set 1 is stored in the model file and has no file of its own.
  if (result.Accepted && Number >= 2) registry.Register(*this, result.RegisterName, result.IdentityMatches);
  return result.Accepted;
}

void TLabFile::Save(TEFileInOut& io) {
  RequireName();
  SaveQuantityFile(io.Model(), ParamKind::Label, Number, FileName, Registry->IdentityText(), io.ListSeparator);
  Modified = false;
}

// Only the model changes here; the model's report back makes the registry drop all the system's
// files.
void TTopQuantityFile::CloseData(TModel& model) { model.TopSystem.Remove(QuantityKind, Number); }

bool TTopQuantityFile::Load(TEFileInOut& io, const std::string& fileName) {
  TBestanden& registry = io.Registry();
  const TParameterReadResult result =
      ReadQuantity(io.Model(), QuantityKind, Number, fileName, LayoutOfExtension(fileName), registry.IdentityText(),
                   io.Prompt(), false);
  if (result.Accepted) registry.Register(*this, result.RegisterName, result.IdentityMatches);
  return result.Accepted;
}

void TTopQuantityFile::Save(TEFileInOut& io) {
  RequireName();
  SaveQuantityFile(io.Model(), QuantityKind, Number, FileName, Registry->IdentityText(), io.ListSeparator);
  Modified = false;
}

TPrecipFile::TPrecipFile(TBestanden& registry)
    : TTopQuantityFile(registry, 600, TFileKind::Precipitation, "Precipitation", "Precipitation", "Precipitation",
                       false, "Precipitation files (*.ppn)|*.ppn|All files (*.*)|*.*", ".ppn") {
  // The base constructor does not take the quantity kind, so each top-system file sets it in its
  // body; Number stays 0 here.
  QuantityKind = ParamKind::Precipitation;
}

// Sort keys 701 ('h') and 702 ('c'); OrderKey then adds 10 times the system, so drain 2c sorts at
// 722, after 2h at 721 and before 3h at 731.
TDrainFile::TDrainFile(TBestanden& registry, int s, char letter)
    : TTopQuantityFile(registry, 700 + 1 + LetterOffset("hc", letter), TFileKind::Drain,
                       "Drain system " + std::string(1, letter) + std::to_string(s),
                       "Drain system " + std::string(1, letter), "Drain system " + Upper(letter) + std::to_string(s),
                       false,
                       "Drain " + std::string(1, letter) + std::to_string(s) + " files (*." + ".d" +
                           std::string(1, letter) + std::to_string(s) + ")|*" + ".d" + std::string(1, letter) +
                           std::to_string(s) + "|All drain files (*.dh?;*.dc?)|*.dh?;*.dc?|" + AllFilesFilter,
                       ".d" + std::string(1, letter) + std::to_string(s)) {
  Number = s;
  // 'h' gives DrainLevel and 'c' gives DrainLevel + 1, which is DrainResistance.
  QuantityKind = ParamKind::DrainLevel + LetterOffset("hc", letter);
}

// Sort keys 801 .. 803 for 'h', 'c', 'i'; river 2i sorts at 803 + 20 = 823.
TRiverFile::TRiverFile(TBestanden& registry, int s, char letter)
    : TTopQuantityFile(
          registry, 800 + 1 + LetterOffset("hci", letter), TFileKind::River,
          "River system " + std::string(1, letter) + std::to_string(s), "River system " + std::string(1, letter),
          "River system " + Upper(letter) + std::to_string(s), false,
          "River " + std::string(1, letter) + std::to_string(s) + " files (*." + ".r" + std::string(1, letter) +
              std::to_string(s) + ")|*" + ".r" + std::string(1, letter) + std::to_string(s) +
              "|All river files (*.rh?;*.rc?;*.ri?)|*.rh?;*.rc?;*.ri?|" + AllFilesFilter,
          ".r" + std::string(1, letter) + std::to_string(s)) {
  Number = s;
  QuantityKind = ParamKind::RiverLevel + LetterOffset("hci", letter);
}

// Number stays 0, so OrderKey is just the sort key 901 .. 903.
TEvapoFile::TEvapoFile(TBestanden& registry, char letter)
    : TTopQuantityFile(registry, 900 + 1 + LetterOffset("lhm", letter), TFileKind::Evaporation,
                       "Evaporation system " + std::string(1, letter) + "1",
                       "Evaporation system " + std::string(1, letter) + "1",
                       "Evaporation system " + Upper(letter) + "1", false,
                       "Evaporation " + std::string(1, letter) + "1 files (.e" + std::string(1, letter) + "1)|*.e" +
                           std::string(1, letter) + "1|All evaporation files (*.el?;*.eh?;*.em?)|*.el?;*.eh?;*.em?|" +
                           AllFilesFilter,
                       ".e" + std::string(1, letter) + "1") {
  QuantityKind = ParamKind::EvaporationL + LetterOffset("lhm", letter);
}

TWadifile::TWadifile(TBestanden& registry, char letter)
    : TTopQuantityFile(registry, 1000 + 1 + LetterOffset("lhc", letter), TFileKind::Wadi,
                       "Wadi-recharge system " + std::string(1, letter) + "1",
                       "Wadi-recharge system " + std::string(1, letter) + "1",
                       "Wadi-recharge system " + Upper(letter) + "1", false,
                       "Wadi-recharge " + std::string(1, letter) + "1 files (.w" + std::string(1, letter) + "1)|*.w" +
                           std::string(1, letter) + "1|All Wadi-recharge files (*.wl?;*.wh?;*.wc?)|*.wl?;*.wh?;*.wc?|" +
                           AllFilesFilter,
                       ".w" + std::string(1, letter) + "1") {
  QuantityKind = ParamKind::WadiL + LetterOffset("lhc", letter);
}

// Sort key 1200 places the extra file after the batch file (1100) in the list of files in use.
TXtraFile::TXtraFile(TBestanden& registry)
    : TCustomfile(registry, 1200, TFileKind::Extra, "Xtra", "Xtra", "Xtra", false,
                  "Xtra files (*.xtr)|*.xtr|All files (*.*)|*.*", ".xtr") {}

void TXtraFile::CloseData(TModel& model) { model.TopSystem.Remove(ParamKind::Xtra, 0); }

bool TXtraFile::Load(TEFileInOut& io, const std::string& fileName) {
  TBestanden& registry = io.Registry();
  const TParameterReadResult result = ReadXtra(io.Model(), fileName, registry.IdentityText(), io.Prompt(), false);
  if (result.Accepted) registry.Register(*this, result.RegisterName, result.IdentityMatches);
  return result.Accepted;
}

void TXtraFile::Save(TEFileInOut& io) {
  RequireName();
  WriteXtra(io.Model(), FileName, Registry->IdentityText());
  Modified = false;
}

TFebfile::TFebfile(TBestanden& registry)
    : TCustomfile(registry, 1100, TFileKind::Batch, "Batch", "Batch-file", "Batch-file", false,
                  "Batch-file (*.feb)|*.feb|All files (*.*)|*.*", ".feb") {}

void TFebfile::Reset() {
  TCustomfile::Reset();
  // The options are null until SetCalcOptions was called; then only the file state is reset.
  if (TCalcOptions* options = Registry->CalcOptions()) {
    options->BatchText.clear();
    options->Steady = true;  // nothing left to run but the steady calculation
  }
}

// The batch file holds no model data, so closing it only ends its registration.
void TFebfile::CloseData(TModel&) { Unregister(); }

bool TFebfile::Load(TEFileInOut& io, const std::string& fileName) {
  TTextReader reader{std::filesystem::path(fileName)};
  std::string text;
  while (!reader.AtEnd()) {
    if (!text.empty()) text += '\n';
    // Lines are joined with LF and no LF follows the last one.
    text += reader.ReadLine();
  }
  // A lone CR ends a line too: batch files from old editors end their lines with CR only.
  std::replace(text.begin(), text.end(), '\r', '\n');
  TCalcOptions& options = io.CalcOptions();
  options.BatchText = std::move(text);
  options.Steady = false;  // a loaded batch file makes the calculation a transient run
  // Registered as matching, so the file is not modified unless its name is "untitled"; Register
  // marks the project modified for the batch file in any case.
  io.Registry().Register(*this, fileName, true);
  return true;
}

void TFebfile::Save(TEFileInOut& io) {
  RequireName();
  TTextWriter writer;
  const std::string& text = io.CalcOptions().BatchText;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Each LF-separated piece is written as one line: "a\n\nb" gives "a", "" and "b", a final LF
    // adds no empty line, and an empty text writes no lines.
    writer.WriteLine(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
  writer.SaveAtomic(FileName);
  Modified = false;
}

// --- TBestanden --------------------------------------------------------------------------------

TBestanden::TBestanden()
    : project_(*this),
      model_(*this),
      thickness_(*this),
      anisotropy_(*this),
      storativity_(*this),
      labels_{TLabFile(*this, 1), TLabFile(*this, 2), TLabFile(*this, 3), TLabFile(*this, 4), TLabFile(*this, 5)},
      precipitation_(*this),
      drains_{TDrainFile(*this, 1, 'h'), TDrainFile(*this, 1, 'c'), TDrainFile(*this, 2, 'h'),
              TDrainFile(*this, 2, 'c'), TDrainFile(*this, 3, 'h'), TDrainFile(*this, 3, 'c')},
      rivers_{TRiverFile(*this, 1, 'h'), TRiverFile(*this, 1, 'c'), TRiverFile(*this, 1, 'i'),
              TRiverFile(*this, 2, 'h'), TRiverFile(*this, 2, 'c'), TRiverFile(*this, 2, 'i')},
      evaporation_{TEvapoFile(*this, 'l'), TEvapoFile(*this, 'h'), TEvapoFile(*this, 'm')},
      wadi_{TWadifile(*this, 'l'), TWadifile(*this, 'h'), TWadifile(*this, 'c')},
      batch_(*this),
      xtra_(*this) {}

TLabFile& TBestanden::LabelFile(int k) {
  assert(k >= 1 && k <= MaxLabelSets);
  // Label set k is at index k - 1.
  return labels_[SetSlot(k, 1, 0)];
}

TDrainFile& TBestanden::DrainFile(int s, int kind) {
  assert(s >= 1 && s <= RegistryDrainSystems && (kind == ParamKind::DrainLevel || kind == ParamKind::DrainResistance));
  // For example, system 3 resistance is at 2 * 2 + 1 = 5.
  return drains_[SetSlot(s, 2, kind - ParamKind::DrainLevel)];
}

TRiverFile& TBestanden::RiverFile(int s, int kind) {
  assert(s >= 1 && s <= RegistryRiverSystems && kind >= ParamKind::RiverLevel && kind <= ParamKind::RiverInfiltration);
  return rivers_[SetSlot(s, 3, kind - ParamKind::RiverLevel)];
}

TEvapoFile& TBestanden::EvaporationFile(int kind) {
  assert(kind >= ParamKind::EvaporationL && kind <= ParamKind::EvaporationM);
  // There is only one evaporation system, so the slot is just the letter's offset 0 .. 2.
  return evaporation_[SetSlot(1, 3, kind - ParamKind::EvaporationL)];
}

TWadifile& TBestanden::WadiFile(int kind) {
  assert(kind >= ParamKind::WadiL && kind <= ParamKind::WadiC);
  return wadi_[SetSlot(1, 3, kind - ParamKind::WadiL)];
}

std::vector<TCustomfile*> TBestanden::AllFiles() {
  // The project file is left out; it never enters the list of files in use.
  std::vector<TCustomfile*> files{&model_, &thickness_, &anisotropy_, &storativity_};
  for (TLabFile& file : labels_) files.push_back(&file);
  files.push_back(&precipitation_);
  for (TDrainFile& file : drains_) files.push_back(&file);
  for (TRiverFile& file : rivers_) files.push_back(&file);
  for (TEvapoFile& file : evaporation_) files.push_back(&file);
  for (TWadifile& file : wadi_) files.push_back(&file);
  files.push_back(&batch_);
  files.push_back(&xtra_);
  return files;
}

// Each range is checked before the accessor is called, so a reference the registry does not keep
// answers null instead of failing an assertion.
TCustomfile* TBestanden::FileOf(const TFileRef& ref) {
  const int n = ref.Number;
  const int q = ref.QuantityKind;
  switch (ref.Kind) {
    case TFileKind::Model: return &model_;
    case TFileKind::Label: return n >= 1 && n <= MaxLabelSets ? &LabelFile(n) : nullptr;
    case TFileKind::Thickness: return &thickness_;
    case TFileKind::Anisotropy: return &anisotropy_;
    case TFileKind::Storativity: return &storativity_;
    case TFileKind::Precipitation: return &precipitation_;
    case TFileKind::Drain:
      if (n < 1 || n > RegistryDrainSystems || q < ParamKind::DrainLevel || q > ParamKind::DrainResistance)
        return nullptr;
      return &DrainFile(n, q);
    case TFileKind::River:
      if (n < 1 || n > RegistryRiverSystems || q < ParamKind::RiverLevel || q > ParamKind::RiverInfiltration)
        return nullptr;
      return &RiverFile(n, q);
    case TFileKind::Evaporation:
      return q >= ParamKind::EvaporationL && q <= ParamKind::EvaporationM ? &EvaporationFile(q) : nullptr;
    case TFileKind::Wadi: return q >= ParamKind::WadiL && q <= ParamKind::WadiC ? &WadiFile(q) : nullptr;
    case TFileKind::Extra: return &xtra_;
    case TFileKind::Batch: return &batch_;
    // ProjectKind is not a named TFileKind case, so it is matched here.
    default: return ref.Kind == ProjectKind ? &project_ : nullptr;
  }
}

TCustomfile* TBestanden::FileOfQuantity(int kind, int index) {
  // Calls the free function of the same name, which maps a quantity to the reference of its file,
  // if any.
  const std::optional<TFileRef> ref = aquarond::FileOfQuantity(kind, index);
  return ref ? FileOf(*ref) : nullptr;
}

// A file already in the list keeps its place and the project is not marked.
void TBestanden::AddToInUse(TCustomfile& file) {
  if (file.InUse) return;
  // Entries with an equal key stay in front, so the list remains sorted by OrderKey after every
  // insertion.
  const auto before = std::find_if(inUse_.begin(), inUse_.end(),
                                   [&file](const TCustomfile* other) { return other->OrderKey() > file.OrderKey(); });
  inUse_.insert(before, &file);
  file.InUse = true;
  MarkProjectModified();
}

// A file not in use is left as it is and does not mark the project.
void TBestanden::Remove(TCustomfile& file) {
  if (!file.InUse) return;
  std::erase(inUse_, &file);
  file.Reset();
  MarkProjectModified();
}

void TBestanden::Register(TCustomfile& file, const std::string& fileName, bool matched) {
  // The project file is registered through RegisterProject only.
  assert(&file != &project_);
  // Renaming a file that is in use marks the project; a file entering the list is marked by
  // AddToInUse.
  if (file.InUse && file.FileName != fileName) MarkProjectModified();
  AddToInUse(file);
  file.FileName = fileName;
  file.Modified = fileName == UntitledName || !matched;
  // Marked even when the name and the list are unchanged, since the project file records the batch
  // file.
  if (&file == &batch_) MarkProjectModified();
}

void TBestanden::RegisterProject(const std::string& fileName, bool saved) {
  // The project file is not put into inUse_; only its own state changes.
  project_.InUse = true;
  project_.FileName = fileName;
  project_.Modified = !saved;
  // A bare file name has no parent, so both folders become "".
  const std::string folder = std::filesystem::path(fileName).parent_path().string();
  OpenDir = folder;
  SaveDir = folder;
}

void TBestanden::MarkProjectModified() {
  if (project_.InUse) project_.Modified = true;
}

void TBestanden::Unregister(TCustomfile& file) {
  if (&file == &project_) {
    // The project file has no set and is not in the list, so a reset is enough.
    project_.Reset();
    return;
  }
  switch (file.Kind) {
    case TFileKind::Label: UnregisterLabel(file.Number); break;
    case TFileKind::Drain: UnregisterDrain(file.Number); break;
    case TFileKind::River: UnregisterRiver(file.Number); break;
    // Whichever evaporation or wadi file is given, all three files of the system go.
    case TFileKind::Evaporation: UnregisterEvaporation(); break;
    case TFileKind::Wadi: UnregisterWadi(); break;
    default: Remove(file); break;
  }
}

bool TBestanden::IsDrainInUse(int s) const {
  if (s < 1 || s > RegistryDrainSystems) return false;
  // A system with only one of its two files in use does not count.
  return drains_[SetSlot(s, 2, 0)].InUse && drains_[SetSlot(s, 2, 1)].InUse;
}

bool TBestanden::IsRiverInUse(int s) const {
  if (s < 1 || s > RegistryRiverSystems) return false;
  // Checks slots 3(s-1) up to but not including 3s: system 2 uses 3, 4 and 5.
  return std::all_of(rivers_.begin() + static_cast<std::ptrdiff_t>(SetSlot(s, 3, 0)),
                     rivers_.begin() + static_cast<std::ptrdiff_t>(SetSlot(s, 3, 3)),
                     [](const TRiverFile& file) { return file.InUse; });
}

bool TBestanden::IsEvaporationInUse() const {
  return std::all_of(evaporation_.begin(), evaporation_.end(), [](const TEvapoFile& file) { return file.InUse; });
}

bool TBestanden::IsWadiInUse() const {
  return std::all_of(wadi_.begin(), wadi_.end(), [](const TWadifile& file) { return file.InUse; });
}

std::string TBestanden::ProjectBaseName() const {
  if (project_.IsUntitled()) return "*";
  return std::filesystem::path(project_.FileName).stem().string();
}

std::string TBestanden::ProjectDir() const { return project_.Directory(); }

void TBestanden::UnregisterSet(const std::vector<std::vector<TCustomfile*>>& sets, int k) {
  // A set number outside 1 .. sets.size() is ignored.
  if (k < 1 || k > static_cast<int>(sets.size())) return;
  // A set is in use when any of its files is, not only when all of them are.
  const auto setInUse = [&sets](int number) {
    const auto& files = sets[ZeroBased(number)];
    return std::any_of(files.begin(), files.end(), [](const TCustomfile* file) { return file->InUse; });
  };
  if (!setInUse(k)) return;
  int last = k;
  // Example with label sets 2, 3 and 4 in use and k = 2: set 3's registrations move to 2, set 4's
  // move to 3, set 5 is not in use so the loop ends with last = 4, and set 4 leaves the list. The
  // shift stops at the first set above that is not in use.
  for (; last < static_cast<int>(sets.size()) && setInUse(last + 1); ++last) {
    const auto& lower = sets[ZeroBased(last)];
    // sets is 0-based, so sets[last] is set last + 1, the one just above.
    const auto& upper = sets[static_cast<std::size_t>(last)];
    for (std::size_t i = 0; i < lower.size(); ++i) {
      // Where the file of the set above is not in use, the lower file keeps its own registration.
      if (!upper[i]->InUse) continue;
      lower[i]->FileName = upper[i]->FileName;
      lower[i]->Modified = upper[i]->Modified;
      lower[i]->FilterIndex = upper[i]->FilterIndex;
    }
  }
  // Files of that set that are not in use are skipped by Remove.
  for (TCustomfile* file : sets[ZeroBased(last)]) Remove(*file);
  // Marked even when every Remove skipped its file.
  MarkProjectModified();
}

void TBestanden::UnregisterLabel(int k) {
  std::vector<std::vector<TCustomfile*>> sets;
  // Each label file forms a set of its own.
  for (TLabFile& file : labels_) sets.push_back({&file});
  UnregisterSet(sets, k);
}

void TBestanden::UnregisterDrain(int s) {
  std::vector<std::vector<TCustomfile*>> sets;
  // Consecutive pairs: the level and resistance files of one drain system.
  for (std::size_t i = 0; i < drains_.size(); i += 2) sets.push_back({&drains_[i], &drains_[i + 1]});
  UnregisterSet(sets, s);
}

void TBestanden::UnregisterRiver(int s) {
  std::vector<std::vector<TCustomfile*>> sets;
  // Consecutive triples: the three files of one river system.
  for (std::size_t i = 0; i < rivers_.size(); i += 3) sets.push_back({&rivers_[i], &rivers_[i + 1], &rivers_[i + 2]});
  UnregisterSet(sets, s);
}

void TBestanden::UnregisterEvaporation() {
  // One system only, so there is nothing above to shift down.
  for (TEvapoFile& file : evaporation_) Remove(file);
}

void TBestanden::UnregisterWadi() {
  for (TWadifile& file : wadi_) Remove(file);
}

void TBestanden::UnregisterPrecipitation() { Remove(precipitation_); }

void TBestanden::UnregisterXtra() { Remove(xtra_); }

void TBestanden::CloseAll() {
  // Reset does not mark the project, so closing everything leaves no project change behind.
  for (TCustomfile* file : std::vector<TCustomfile*>(inUse_)) file->Reset();
  inUse_.clear();
  // Also done when the batch file was not in the list, so the batch text is always emptied.
  batch_.Reset();  // also empties the batch text
  project_.Reset();
}

void TBestanden::MarkAllModified() {
  for (TCustomfile* file : inUse_)
    if (static_cast<int>(file->Kind) <= static_cast<int>(TFileKind::Extra)) file->Modified = true;
}

double TBestanden::LastUpdate() const {
  double latest = 0.0;
  for (const TCustomfile* file : inUse_) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file->FileName, error);
    // A single file whose time cannot be read makes the whole answer 0, not just that file.
    if (error) return 0.0;
    const std::optional<double> number = DateTimeOfFileTime(time);
    if (!number) return 0.0;
    // Starts from 0.0, so an empty list answers 0.
    latest = std::max(latest, *number);
  }
  return latest;
}

std::string TBestanden::QuantityExtension(int kind, int index) {
  // For example, index 3 gives "." followed by the kind's file code and "3".
  return "." + QuantityFileCode(kind) + std::to_string(index);
}

void TBestanden::RememberOpenDir(const std::filesystem::path& fileName) { OpenDir = fileName.parent_path().string(); }

void TBestanden::RememberSaveDir(const std::filesystem::path& fileName) { SaveDir = fileName.parent_path().string(); }

void TBestanden::NewIdentity() { ModelIdentity = CurrentIdentity(); }

std::string TBestanden::IdentityText() const { return IdentityTextOf(ModelIdentity); }

void TBestanden::SetIdentityText(std::string_view text) { ModelIdentity = IdentityOfText(text); }

void TBestanden::MarkFileModified(const TFileRef& file) {
  // References the registry does not keep, and files not in use, are ignored.
  if (TCustomfile* target = FileOf(file); target != nullptr && target->InUse) target->Modified = true;
}

void TBestanden::RegisterUntitled(const TFileRef& file) {
  TCustomfile* target = FileOf(file);
  if (target == nullptr || target->InUse || target == &project_) return;
  // Without this, label set 1 would appear in the list even though it has no file.
  if (target->Kind == TFileKind::Label && target->Number == 1) return;  // set 1 lives in the model file
  // The name "untitled" makes Register mark the file modified even though it is passed as
  // matching.
  Register(*target, UntitledName, true);
}

void TBestanden::UnregisterDataSet(TFileKind kind, int number) {
  switch (kind) {
    case TFileKind::Label: UnregisterLabel(number); break;
    case TFileKind::Drain: UnregisterDrain(number); break;
    case TFileKind::River: UnregisterRiver(number); break;
    case TFileKind::Evaporation: UnregisterEvaporation(); break;
    case TFileKind::Wadi: UnregisterWadi(); break;
    case TFileKind::Precipitation: UnregisterPrecipitation(); break;
    case TFileKind::Extra: UnregisterXtra(); break;
    default:
      // The other kinds have no quantity, so the reference is built with QuantityKind 0.
      if (TCustomfile* target = FileOf(TFileRef{kind, number, 0})) Remove(*target);
      break;
  }
}

void TBestanden::CloseModelFiles() {
  // Removed one by one without shifting sets, since every label set goes.
  Remove(model_);
  Remove(thickness_);
  Remove(anisotropy_);
  Remove(storativity_);
  // Label file 1 is never in the list, so its Remove does nothing.
  for (TLabFile& file : labels_) Remove(file);
}

}  // namespace aquarond
