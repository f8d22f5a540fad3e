#pragma once
/// The registry of the model's files: one file object per file the model can have, which of
/// them are in use and in what order, their names and modified flags, and the model identity.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/TRegistryLink.h"

namespace aquarond {

class TBestanden;
class TCalcOptions;
class TEFileInOut;
class TModel;

/// Name of a file that has not been saved yet.
inline constexpr const char* UntitledName = "untitled";

/// Drain systems the registry keeps files for (two files each).
inline constexpr int RegistryDrainSystems = 3;
/// River systems the registry keeps files for (three files each).
inline constexpr int RegistryRiverSystems = 2;

/// Kind of the project file. The model's data kinds are 0 .. 10 and 12 (TFileKind); the
/// project file holds no data and takes the free number 11.
inline constexpr TFileKind ProjectKind = static_cast<TFileKind>(11);

/// One file of the model as the registry keeps it: what kind of data it holds, how it is shown
/// and chosen in the dialogs, its name and whether its data changed since it was last read or
/// written. The registry owns every file object for its whole life; only the registration
/// changes. Subclasses fix the kind's titles, extension and filter, and how the file's data is
/// read, written and dropped.
class TCustomfile {
public:
  virtual ~TCustomfile() = default;
  TCustomfile(const TCustomfile&) = delete;
  TCustomfile& operator=(const TCustomfile&) = delete;

  // --- fields, in declared order -----------------------------------------------------------
  TBestanden* Registry;                 ///< the owner, never null
  int SortKey;                          ///< base of the position in the registry's list
  TFileKind Kind;                       ///< the kind of data the file holds
  std::string ShortTitle;               ///< used in dialog titles ("Open a <ShortTitle> file")
  std::string Title;                    ///< shown to the user
  std::string ProjectKey;               ///< key of the file in the project file
  std::string FileName = UntitledName;  ///< full path (UTF-8), or "untitled"
  bool InUse = false;                   ///< the data set exists and the file is in the registry's list
  bool Modified = false;                ///< the data changed since the file was last read or written
  bool UseDefaultExt;                   ///< the save dialog adds DefaultExt
  std::string Filter;                   ///< dialog filter ("Description (*.ext)|*.ext|...")
  int FilterIndex = 1;                  ///< chosen entry of Filter, 1-based
  std::string DefaultExt;               ///< default extension with its dot (".fem")
  int Number = 0;                       ///< label set or system number; 0 for the other kinds
  int QuantityKind = 0;                 ///< parameter kind of the quantity held (top-system files), else 0

  /// Title shown to the user.
  virtual std::string TitleOf() const { return Title; }
  /// Position key in the registry's list of files in use (smaller first).
  virtual int OrderKey() const { return SortKey; }
  /// Back to the state of a file never used: named "untitled", not modified, not in use.
  virtual void Reset();
  /// Drops the file's data from model; the model reports back and the registry unregisters
  /// the file (and shifts the files of higher sets where the kind has sets).
  virtual void CloseData(TModel& model) = 0;
  /// Removes the file from the registry's list of files in use (see TBestanden::Unregister).
  virtual void Unregister();
  /// Reads fileName into the model through io and registers the file under the name read.
  /// Answers false when the user declined to read it (an incompatible parameter file); throws
  /// TFileError (or another TAquarondError) when the file cannot be read.
  virtual bool Load(TEFileInOut& io, const std::string& fileName) = 0;
  /// Writes the file's data under FileName and clears Modified. Throws TFileError naming the
  /// file on failure ("Invalid file name" while the file is untitled); the old file and the
  /// flag are then unchanged.
  virtual void Save(TEFileInOut& io) = 0;

  /// True while the file has no name yet.
  bool IsUntitled() const { return FileName == UntitledName; }
  /// The reference the model uses for this file.
  TFileRef Ref() const { return TFileRef{Kind, Number, QuantityKind}; }
  /// The name without its folder ("polder.fem").
  std::string BareName() const;
  /// The folder of the file, "" while it is untitled or has none.
  std::string Directory() const;

protected:
  /// A file of the given kind owned by registry; all names and texts as the kind fixes them.
  TCustomfile(TBestanden& registry, int sortKey, TFileKind kind, std::string shortTitle, std::string title,
              std::string projectKey, bool useDefaultExt, std::string filter, std::string defaultExt);
  /// Throws TFileError "Invalid file name" while the file is untitled.
  void RequireName() const;
};

/// The project file (".fpr"): the list of the model's files. Never in the list of files in use.
class TFprFile : public TCustomfile {
public:
  /// The project file of registry.
  explicit TFprFile(TBestanden& registry);
  /// Nothing: the project holds no data of the model.
  void CloseData(TModel& model) override;
  /// Reads the project (ReadProjectFile); answers whether a model file is in use afterwards.
  bool Load(TEFileInOut& io, const std::string& fileName) override;
  /// Writes the project file (WriteProjectFile); throws the write failure.
  void Save(TEFileInOut& io) override;
};

/// The model file (".fem"): the network, the parameters of every aquifer, the wells and label
/// set 1.
class TFemFile : public TCustomfile {
public:
  /// The model file of registry.
  explicit TFemFile(TBestanden& registry);
  /// Clears the model.
  void CloseData(TModel& model) override;
  /// ReadModelFile: the model is replaced; a failure leaves it empty.
  bool Load(TEFileInOut& io, const std::string& fileName) override;
  /// WriteModelFile with the calculation's head criterion.
  void Save(TEFileInOut& io) override;
};

/// The thickness file (".thi"): TOP, MC<n>, MT<n>.
class TF3mFile : public TCustomfile {
public:
  /// The thickness file of registry.
  explicit TF3mFile(TBestanden& registry);
  void CloseData(TModel& model) override;                            ///< drops the thickness data
  bool Load(TEFileInOut& io, const std::string& fileName) override;  ///< ReadThickness
  void Save(TEFileInOut& io) override;                               ///< WriteThickness
};

/// The anisotropy file (".ani"): AF<n>, AD<n>.
class TAniFile : public TCustomfile {
public:
  /// The anisotropy file of registry.
  explicit TAniFile(TBestanden& registry);
  void CloseData(TModel& model) override;                            ///< drops the anisotropy data
  bool Load(TEFileInOut& io, const std::string& fileName) override;  ///< ReadAnisotropy
  void Save(TEFileInOut& io) override;                               ///< WriteAnisotropy
};

/// The storativity file (".sto"): S<n>.
class TStoFile : public TCustomfile {
public:
  /// The storativity file of registry.
  explicit TStoFile(TBestanden& registry);
  void CloseData(TModel& model) override;                            ///< drops the storativity data
  bool Load(TEFileInOut& io, const std::string& fileName) override;  ///< ReadStorativity
  void Save(TEFileInOut& io) override;                               ///< WriteStorativity
};

/// The label file of label set k (".lb<k>"). Set 1 lives in the model file: its file object
/// exists but is never registered.
class TLabFile : public TCustomfile {
public:
  /// The label file of set k (1 .. 5) of registry.
  TLabFile(TBestanden& registry, int k);
  /// SortKey + the set number.
  int OrderKey() const override { return SortKey + Number; }
  void CloseData(TModel& model) override;  ///< deletes label set Number (the sets above move down)
  /// Reads the file into label set Number (an existing set, or the next one).
  bool Load(TEFileInOut& io, const std::string& fileName) override;
  /// Writes label set Number in the layout its extension selects.
  void Save(TEFileInOut& io) override;
};

/// The file of a single top-system quantity: precipitation, one quantity of a drain, river,
/// evaporation or wadi-recharge system. Read and written in the layout its extension selects.
class TTopQuantityFile : public TCustomfile {
public:
  /// Removes the quantity's system from the model (the registry drops all its files).
  void CloseData(TModel& model) override;
  /// Reads the file into (QuantityKind, Number), creating the system when it is missing.
  bool Load(TEFileInOut& io, const std::string& fileName) override;
  /// SaveQuantityFile of (QuantityKind, Number).
  void Save(TEFileInOut& io) override;

protected:
  using TCustomfile::TCustomfile;
};

/// The precipitation file (".ppn").
class TPrecipFile : public TTopQuantityFile {
public:
  /// The precipitation file of registry.
  explicit TPrecipFile(TBestanden& registry);
};

/// One file of drain system s: letter 'h' the level (".dh<s>"), 'c' the resistance (".dc<s>").
class TDrainFile : public TTopQuantityFile {
public:
  /// The file of drain system s (1 .. 3) holding the quantity of letter ('h' or 'c').
  TDrainFile(TBestanden& registry, int s, char letter);
  /// The title followed by the system number ("Drain system h1").
  std::string TitleOf() const override { return Title + std::to_string(Number); }
  /// SortKey + 10 times the system number.
  int OrderKey() const override { return SortKey + 10 * Number; }
};

/// One file of river system s: letter 'h' the level (".rh<s>"), 'c' the drainage resistance
/// (".rc<s>"), 'i' the infiltration resistance (".ri<s>").
class TRiverFile : public TTopQuantityFile {
public:
  /// The file of river system s (1 .. 2) holding the quantity of letter ('h', 'c' or 'i').
  TRiverFile(TBestanden& registry, int s, char letter);
  /// The title followed by the system number ("River system c2").
  std::string TitleOf() const override { return Title + std::to_string(Number); }
  /// SortKey + 10 times the system number.
  int OrderKey() const override { return SortKey + 10 * Number; }
};

/// One file of the evaporation system: letter 'l' (".el1"), 'h' (".eh1") or 'm' (".em1").
class TEvapoFile : public TTopQuantityFile {
public:
  /// The evaporation file of letter ('l', 'h' or 'm').
  TEvapoFile(TBestanden& registry, char letter);
};

/// One file of the wadi-recharge system: letter 'l' (".wl1"), 'h' (".wh1") or 'c' (".wc1").
class TWadifile : public TTopQuantityFile {
public:
  /// The wadi-recharge file of letter ('l', 'h' or 'c').
  TWadifile(TBestanden& registry, char letter);
};

/// The file of the extra registers (".xtr").
class TXtraFile : public TCustomfile {
public:
  /// The extra file of registry.
  explicit TXtraFile(TBestanden& registry);
  void CloseData(TModel& model) override;                            ///< removes every register
  bool Load(TEFileInOut& io, const std::string& fileName) override;  ///< ReadXtra
  void Save(TEFileInOut& io) override;                               ///< WriteXtra
};

/// The batch file (".feb"): the text of a transient calculation, kept in the calculation
/// options while the file is registered.
class TFebfile : public TCustomfile {
public:
  /// The batch file of registry.
  explicit TFebfile(TBestanden& registry);
  /// Also empties the batch text of the calculation options (when the registry has them).
  void Reset() override;
  /// Unregisters the file.
  void CloseData(TModel& model) override;
  /// Loads the text into the calculation options and registers the file; a transient run.
  /// CR LF, LF and a lone CR (files of old editors) end a line; the text keeps LF only.
  bool Load(TEFileInOut& io, const std::string& fileName) override;
  /// Writes the batch text.
  void Save(TEFileInOut& io) override;
};

/// The registry of the model's files. The model reports its data-set changes through the
/// TRegistryLink interface. Owns its file objects; the list of files in use only refers to
/// them.
///
/// The project file follows the list: while it is in use, every file entering or leaving the
/// list and every new name of a file in use marks it modified.
class TBestanden : public TRegistryLink {
public:
  /// A registry with every file untitled and nothing in use, identity 0.
  TBestanden();
  TBestanden(const TBestanden&) = delete;
  TBestanden& operator=(const TBestanden&) = delete;

  /// Calculation options whose batch text goes with the batch file's registration; not owned,
  /// may be null.
  void SetCalcOptions(TCalcOptions* options) { calcOptions_ = options; }
  /// The calculation options, or null.
  TCalcOptions* CalcOptions() const { return calcOptions_; }

  // --- fields ------------------------------------------------------------------------------
  double ModelIdentity = 0.0;  ///< date-time number (days since 1899-12-30) of the model; 0 none
  std::string OpenDir;         ///< folder of the file opened last
  std::string SaveDir;         ///< folder of the file saved last

  /// The files in use, in the order of their OrderKey (refers, the registry owns them).
  const std::vector<TCustomfile*>& InUseList() const { return inUse_; }

  // --- files -------------------------------------------------------------------------------
  TFprFile& ProjectFile() { return project_; }              ///< the project file
  const TFprFile& ProjectFile() const { return project_; }  ///< the project file
  TFemFile& ModelFile() { return model_; }                  ///< the model file
  const TFemFile& ModelFile() const { return model_; }      ///< the model file
  TF3mFile& ThicknessFile() { return thickness_; }          ///< the thickness file
  TAniFile& AnisotropyFile() { return anisotropy_; }        ///< the anisotropy file
  TStoFile& StorativityFile() { return storativity_; }      ///< the storativity file
  /// Label file of set k (1 .. 5).
  TLabFile& LabelFile(int k);
  TPrecipFile& PrecipitationFile() { return precipitation_; }  ///< the precipitation file
  /// File of drain system s (1 .. 3) holding kind 19 (level) or 20 (resistance).
  TDrainFile& DrainFile(int s, int kind);
  /// File of river system s (1 .. 2) holding kind 21 (level), 22 or 23 (resistances).
  TRiverFile& RiverFile(int s, int kind);
  /// Evaporation file of kind 24 (L), 25 (H) or 26 (M).
  TEvapoFile& EvaporationFile(int kind);
  /// Wadi-recharge file of kind 27 (L), 28 (H) or 29 (C).
  TWadifile& WadiFile(int kind);
  TFebfile& BatchFile() { return batch_; }  ///< the batch file
  TXtraFile& XtraFile() { return xtra_; }   ///< the extra file
  /// Every file object except the project file, in declared order: model, thickness,
  /// anisotropy, storativity, labels 1 .. 5, precipitation, drains (1h 1c 2h 2c 3h 3c), rivers
  /// (1h 1c 1i 2h 2c 2i), evaporation (l h m), wadi recharge (l h c), batch, extra.
  std::vector<TCustomfile*> AllFiles();
  /// The file object of a reference, or null for a file this registry does not keep.
  TCustomfile* FileOf(const TFileRef& ref);
  /// The file that stores the quantity (kind, index) (see FileOfQuantity), or null.
  TCustomfile* FileOfQuantity(int kind, int index);

  // --- registration ------------------------------------------------------------------------
  /// Registers file under fileName: when it is not in use it is put into the list before the
  /// first entry with a larger OrderKey; it takes the name and counts as modified when the
  /// name is "untitled" or the file did not match the model (matched false). Registering the
  /// batch file always marks the project modified.
  void Register(TCustomfile& file, const std::string& fileName, bool matched);
  /// Register of the model file.
  void RegisterModel(const std::string& fileName, bool matched) { Register(model_, fileName, matched); }
  /// The project file is in use under fileName, modified unless saved; both file dialogs are
  /// pointed to its folder.
  void RegisterProject(const std::string& fileName, bool saved);
  /// Removes file from the list: not in use, not modified, named "untitled". Label, drain,
  /// river, evaporation and wadi files go through the unregistering of their set.
  void Unregister(TCustomfile& file);

  /// True while the model file is in use.
  bool IsModelInUse() const { return model_.InUse; }
  /// Drain system s is in use when both its files are.
  bool IsDrainInUse(int s) const;
  /// River system s is in use when all three of its files are.
  bool IsRiverInUse(int s) const;
  /// The evaporation system is in use when all three of its files are.
  bool IsEvaporationInUse() const;
  /// The wadi-recharge system is in use when all three of its files are.
  bool IsWadiInUse() const;

  /// The project file's name without folder and extension, or "*" while it is untitled.
  std::string ProjectBaseName() const;
  /// The project file's folder ("" while untitled).
  std::string ProjectDir() const;

  /// Label file k leaves the list: when it is in use, the registrations of the label files
  /// above it (name, modified flag, filter index; in-use files only) move down one place and
  /// the last one leaves the list. The project becomes modified.
  void UnregisterLabel(int k);
  /// As UnregisterLabel for the two files of drain system s.
  void UnregisterDrain(int s);
  /// As UnregisterLabel for the three files of river system s.
  void UnregisterRiver(int s);
  void UnregisterEvaporation();    ///< removes the three evaporation files
  void UnregisterWadi();           ///< removes the three wadi-recharge files
  void UnregisterPrecipitation();  ///< removes the precipitation file
  void UnregisterXtra();           ///< removes the extra file

  /// Resets every file in use and the project file and empties the list (the batch text goes
  /// with the batch file).
  void CloseAll();
  /// Every file in use that holds model data (kinds 0 .. 10) becomes modified.
  void MarkAllModified();
  /// The latest modification time among the files in use, as a date-time number (days since
  /// 1899-12-30, local time); 0 when no file is in use or a time cannot be read.
  double LastUpdate() const;
  /// Default extension of a file holding one quantity: "." + file code + index (".h1").
  static std::string QuantityExtension(int kind, int index);

  /// Remembers the folder of a file just opened (OpenDir).
  void RememberOpenDir(const std::filesystem::path& fileName);
  /// Remembers the folder of a file just saved (SaveDir).
  void RememberSaveDir(const std::filesystem::path& fileName);
  /// Marks the project modified while it is in use.
  void MarkProjectModified();

  // --- model identity ----------------------------------------------------------------------
  /// A new identity for the model from the current date and time (see CurrentIdentity).
  void NewIdentity();
  /// Text of the identity: "0" or ten characters (see IdentityTextOf).
  std::string IdentityText() const;
  /// Sets the identity from its text (see IdentityOfText).
  void SetIdentityText(std::string_view text);

  // --- TRegistryLink -----------------------------------------------------------------------
  /// Flags the file as modified when it is in use.
  void MarkFileModified(const TFileRef& file) override;
  /// Registers the file as "untitled" and modified unless it is in use already.
  void RegisterUntitled(const TFileRef& file) override;
  /// Removes the data set's files (UnregisterLabel, UnregisterDrain, ... by kind).
  void UnregisterDataSet(TFileKind kind, int number) override;
  /// Unregisters the model, thickness, anisotropy, storativity and all label files.
  void CloseModelFiles() override;

private:
  /// Inserts file into the list before the first entry with a larger OrderKey, unless it is
  /// there already.
  void AddToInUse(TCustomfile& file);
  /// Takes file out of the list and resets it (no set shifting).
  void Remove(TCustomfile& file);
  /// The registrations of sets above set k (1-based; a set is a group of files) move down one
  /// place, and the files of the highest set in use leave the list. Nothing when set k is not
  /// in use.
  void UnregisterSet(const std::vector<std::vector<TCustomfile*>>& sets, int k);

  std::vector<TCustomfile*> inUse_;      ///< refers to the owned file objects below
  TCalcOptions* calcOptions_ = nullptr;  ///< not owned
  TFprFile project_;
  TFemFile model_;
  TF3mFile thickness_;
  TAniFile anisotropy_;
  TStoFile storativity_;
  std::array<TLabFile, 5> labels_;
  TPrecipFile precipitation_;
  std::array<TDrainFile, 6> drains_;  ///< system s letter h at [2(s-1)], c at [2(s-1)+1]
  std::array<TRiverFile, 6> rivers_;  ///< system s letters h, c, i at [3(s-1)] ..
  std::array<TEvapoFile, 3> evaporation_;
  std::array<TWadifile, 3> wadi_;
  TFebfile batch_;
  TXtraFile xtra_;
};

}  // namespace aquarond
