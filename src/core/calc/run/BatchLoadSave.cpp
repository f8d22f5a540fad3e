// The batch commands that read and write the model's files: LOAD, SAVE and CLEAR.

#include <algorithm>
#include <vector>

#include "calc/TLogSink.h"
#include "calc/formula/EvaluateFormula.h"
#include "calc/results/TResultFiles.h"
#include "calc/run/BatchPaths.h"
#include "calc/run/TBatchInterpreter.h"
#include "calc/run/TBatchServices.h"
#include "files/ModelFile.h"
#include "files/ParameterFiles.h"
#include "files/ProjectFile.h"
#include "files/QuantityFiles.h"
#include "files/QuantityLoad.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "files/TPrompt.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TCalcOptions.h"
#include "support/Errors.h"
#include "support/Limits.h"
#include "support/TextFile.h"

namespace aquarond {

namespace fs = std::filesystem;

namespace {

/// The user is never asked during a batch run: questions are answered Yes (a parameter file of
/// another model is read and reported in the log instead), dialogs are cancelled and messages
/// are dropped (the batch commands log their own texts).
class TBatchPrompt final : public TPrompt {
public:
  TAnswer Ask(const std::string&, TButtons) override { return TAnswer::Yes; }
  void Show(TMessageKind, const std::string&) override {}
  std::optional<std::string> ChooseOpenFile(const TFileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const TFileDialogRequest&) override { return std::nullopt; }
  // The proposed value is returned as given; the other integer arguments are not checked against
  // it.
  std::optional<int> AskInteger(const std::string&, const std::string&, int, int, int proposed) override {
    return proposed;
  }
};

/// The quantity code of the load and save names that equals key (any case), or null.
const TQuantityCode* FindCode(const std::vector<TQuantityCode>& codes, const std::string& key) {
  // key must already be upper case, as TBatchItem::Key is, since only the code side is
  // upper-cased; the first matching code wins.
  for (const TQuantityCode& code : codes) {
    if (UpperAscii(code.Code) == key) return &code;
  }
  return nullptr;
}

// rfind starting at position 0 can match only at the start, so this is a prefix test.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

/// The load name of a project key ("Drain system H1" -> "DH1", "River system C2" -> "RC2",
/// "Evaporation system L1" -> "EL1", "Wadi-recharge system C1" -> "WC1", "Precipitation" ->
/// "PPN"); empty for any other key.
std::string ProjectKeyCode(const std::string& key) {
  if (key == "Precipitation") return "PPN";
  struct TSystem {
    const char* Words;
    char Letter;
  };
  for (const TSystem& system : {TSystem{"Drain system ", 'D'}, TSystem{"River system ", 'R'},
                                TSystem{"Evaporation system ", 'E'}, TSystem{"Wadi-recharge system ", 'W'}}) {
    // Accepts the prefix plus exactly two characters: "Drain system " is 13 characters, so "Drain
    // system H1" (15) matches and "Drain system H12" gives empty.
    if (StartsWith(key, system.Words) && key.size() == std::string(system.Words).size() + 2) {
      // The two trailing characters are upper-cased: "River system c2" gives "RC2".
      return std::string(1, system.Letter) + UpperAscii(key.substr(key.size() - 2));
    }
  }
  return {};
}

/// While a thickness file is present, the nodes whose aquifer-1 thickness is negative are
/// written with MT1 = 0 and their top raised by -MT1 (to the unchanged bottom of aquifer 1);
/// the values in memory come back when the object goes.
class TNegativeThicknessScope {
public:
  explicit TNegativeThicknessScope(TModel& model) : model_(model) {
    // Without a thickness file nothing is changed, and the destructor has nothing to restore.
    if (!model_.HasThickness()) return;
    for (int number = 1; number <= model_.NodeCount(); ++number) {
      Tnode& node = *model_.Node(number);
      // Layer index 1 holds the aquifer-1 thickness and index 0 the top. For top 10 and MT1 -2,
      // the node is written with top 12 and MT1 0.
      const double thickness = model_.GetValue(node, 1, ParamKind::AquiferThickness);
      if (thickness >= 0.0) continue;
      const double top = model_.GetValue(node, 0, ParamKind::Top);
      // The original values are saved before they are changed, so the destructor restores them
      // exactly.
      saved_.push_back(TSaved{number, top, thickness});
      model_.SetValue(node, 0, top - thickness, ParamKind::Top);
      model_.SetValue(node, 1, 0.0, ParamKind::AquiferThickness);
    }
  }
  ~TNegativeThicknessScope() {
    for (const TSaved& saved : saved_) {
      Tnode* node = model_.Node(saved.Node);
      // A node number that no longer gives a node is skipped.
      if (node == nullptr) continue;
      model_.SetValue(*node, 0, saved.Top, ParamKind::Top);
      model_.SetValue(*node, 1, saved.Thickness, ParamKind::AquiferThickness);
    }
  }
  // Not copyable, so the saved values are restored only once.
  TNegativeThicknessScope(const TNegativeThicknessScope&) = delete;
  TNegativeThicknessScope& operator=(const TNegativeThicknessScope&) = delete;

private:
  struct TSaved {
    int Node;
    double Top;
    double Thickness;
  };
  TModel& model_;
  std::vector<TSaved> saved_;
};

}  // namespace

// --- file names ----------------------------------------------------------------------------------

fs::path TBatchInterpreter::FileToLoad(const std::string& value) const {
  // Three forms: a value without "." is an extension for ReadName in ReadDir ("hds" with ReadName
  // "a" gives ReadDir/a.hds); a name with a folder part is taken from CurrentDir; any other name
  // lies in ReadDir.
  fs::path file;
  if (value.find('.') == std::string::npos)
    file = state_.ReadDir / (state_.ReadName + "." + value);
  else if (HasFolderPart(value))
    file = BatchPath(value, state_.CurrentDir);
  else
    file = state_.ReadDir / value;
  // Falls back to a case-insensitive match, or keeps the name so the reader reports it as missing.
  return ExistingFileOr(file);
}

fs::path TBatchInterpreter::FileToSave(const std::string& value) const {
  // Same three forms as FileToLoad with the write folder and name; no existence lookup, since the
  // file may not exist yet.
  if (value.find('.') == std::string::npos) return state_.WriteDir / (state_.WriteName + "." + value);
  if (HasFolderPart(value)) return OutputFile(BatchPath(value, state_.CurrentDir));
  return state_.WriteDir / value;
}

fs::path TBatchInterpreter::FileToSaveAs(const std::string& value, const std::string& extension) const {
  // The value is always a file name whose extension is forced: "run1" and "run1.txt" both give
  // WriteDir/run1 with the given extension.
  fs::path file = HasFolderPart(value) ? OutputFile(BatchPath(value, state_.CurrentDir)) : state_.WriteDir / value;
  file.replace_extension(extension);
  return file;
}

void TBatchInterpreter::SetReadDir(const fs::path& folder) {
  // Logged only when the folder really changes.
  if (folder == state_.ReadDir) return;
  state_.ReadDir = folder;
  Log("\tReading from " + FolderText(folder));
}

void TBatchInterpreter::SetWriteDir(const fs::path& folder) {
  if (folder == state_.WriteDir) return;
  state_.WriteDir = folder;
  Log("\tWriting to " + FolderText(folder));
}

void TBatchInterpreter::FollowFile(const fs::path& file) {
  SetReadDir(file.parent_path());
  SetWriteDir(file.parent_path());
  // Loading "m/x.fem" sets both ReadName and WriteName to "x", so later extension-only items read
  // and write x.* in m.
  state_.ReadName = file.stem().string();
  state_.WriteName = file.stem().string();
}

// --- LOAD ----------------------------------------------------------------------------------------

void TBatchInterpreter::Load(TBatchItems& items) {
  // Every item returns true, so a failed item never stops the following ones; the run pause it
  // causes is handled elsewhere.
  ForEachItem(items, [this](const TBatchItem& item) {
    LoadItem(item);
    return true;
  });
}

void TBatchInterpreter::LoadItem(const TBatchItem& item) {
  TModel& model = services_.Model();
  TCalcOptions& options = services_.CalcOptions();
  // Rebuilt for each item because a FEM item earlier on the same line can change the layer count.
  options.BuildQuantityCodes(model.LayerCount());
  // LB is an alias for the first label set.
  const std::string key = item.Key == "LB" ? std::string("LB1") : item.Key;
  const TQuantityCode* code = FindCode(options.QuantityCodes, key);

  // Codes without a quantity kind name whole files or settings; any such code not handled by name
  // is loaded as a parameter file.
  if (code != nullptr && code->Quantity.Kind == NoQuantityKind) {
    if (key == "DIR") {
      LoadDirectory(item.Value);
    } else if (key == "NAME") {
      // NAME keeps only the stem: "sub\run.fem" gives "run".
      state_.ReadName = fs::path(BatchPath(item.Value, {})).stem().string();
      Log("\tReading name changed to " + state_.ReadName);
    } else if (key == "FPR") {
      LoadProject(item.Value);
    } else if (key == "FEM") {
      if (RefuseWhenModelExists()) return;
      std::string value = item.Value;
      // Here the value is a file name, so a missing extension becomes ".fem", unlike FileToLoad
      // where a dot-less value is the extension.
      if (value.find('.') == std::string::npos) value += ".fem";
      const fs::path file =
          ExistingFileOr(HasFolderPart(value) ? BatchPath(value, state_.CurrentDir) : state_.ReadDir / value);
      // On success the read and write folders and names follow the model file; on failure the
      // model is already cleared and the run pauses.
      if (LoadModel(file))
        FollowFile(file);
      else
        services_.PauseRun();
    } else {
      const fs::path file = FileToLoad(item.Value);
      LoadDataFile(key, file, "\t" + PathText(file) + " is loaded into " + key, {});
    }
    return;
  }

  std::optional<TParamLaag> quantity;
  if (code != nullptr) {
    quantity = TParamLaag{static_cast<std::uint8_t>(code->Quantity.Kind), code->Quantity.Index};
  } else if (StartsWith(key, "TOP") || StartsWith(key, "MC") || StartsWith(key, "MT") || StartsWith(key, "X")) {
    quantity = ParseQuantityCode(key, nullptr);
    if (quantity && quantity->Kind != ParamKind::Top && quantity->Kind != ParamKind::AquitardThickness &&
        quantity->Kind != ParamKind::AquiferThickness && quantity->Kind != ParamKind::Xtra) {
      quantity.reset();
    }
  }
  if (quantity) {
    const fs::path file = FileToLoad(item.Value);
    LoadQuantity(key, quantity->Kind, quantity->Index, file, "\t" + PathText(file) + " is loaded into " + key, {});
    return;
  }
  if (key == "HP") {
    LoadPhreaticThickness(item.Value);
    return;
  }
  // Unknown keys pause the run; ANISO also beeps.
  Log("\tUnknown load command : " + key);
  if (key == "ANISO") services_.Beep();
  services_.PauseRun();
}

void TBatchInterpreter::LoadDirectory(const std::string& value) {
  const std::optional<fs::path> folder = FindFolder(BatchPath(value, state_.CurrentDir));
  if (!folder) {
    Log("\tCannot change to directory " + value);
    services_.PauseRun();
    return;
  }
  // A folder equal to ReadDir changes nothing, not even CurrentDir.
  if (*folder == state_.ReadDir) return;
  // CurrentDir moves too, so later relative names are taken from here; WriteDir stays.
  state_.CurrentDir = *folder;
  state_.ReadDir = *folder;
  Log("\tReading from " + FolderText(*folder));
}

bool TBatchInterpreter::RefuseWhenModelExists() {
  // Only a model with nodes blocks FEM and FPR.
  if (services_.Model().NodeCount() == 0) return false;
  const std::string line = "\tModel already exists";
  Log(line);
  services_.StopDialog(TStopDialogVariant::StopOnly, line);
  return true;
}

void TBatchInterpreter::LoadFailed(const std::exception& failure, const std::string& key, const fs::path& file) {
  // File errors carry their own message; other failures get a generic line naming the key and
  // file.
  if (dynamic_cast<const TFileError*>(&failure) != nullptr)
    Log("\t" + OneLine(failure.what()));
  else
    Log("\tCannot load " + key + " into " + PathText(file));
  services_.PauseRun();
}

bool TBatchInterpreter::LoadModel(const fs::path& file) {
  TModel& model = services_.Model();
  std::string failure;
  try {
    services_.ReadModel(file);
  } catch (const std::exception& error) {
    // The message is kept so the model can be cleared and the log written outside the handler.
    failure = error.what();
  }
  if (failure.empty()) {
    Log("\tFem=" + PathText(file));
    services_.Results().ResetLayerRanges();
  } else {
    Log("\t" + OneLine(failure));
    // A failed read clears the model.
    Clear();
  }
  // Done on success and failure alike, so the code list, the view and the change flag match
  // whatever model is now present.
  services_.CalcOptions().BuildQuantityCodes(model.LayerCount());
  services_.Refresh(TViewRefresh::ModelLoaded);
  services_.UnmarkChanged(ChangeBit::Model);
  return failure.empty();
}

void TBatchInterpreter::LoadDataFile(const std::string& key, const fs::path& file, const std::string& logLine,
                                     const std::string& projectFile) {
  TModel& model = services_.Model();
  TBestanden& registry = services_.Registry();
  TBatchPrompt prompt;
  const std::string identity = registry.IdentityText();
  try {
    TParameterReadResult result;
    TCustomfile* registered = nullptr;
    unsigned changed = 0;
    const std::string name = UpperAscii(key);
    if (name == "THICKNESS") {
      // Only the thickness reader also receives the name of the model file.
      result = ReadThickness(model, file, identity, prompt, true, registry.ModelFile().FileName);
      registered = &registry.ThicknessFile();
      changed = ChangeBit::Thickness;
    } else if (name == "ANISOTROPY") {
      result = ReadAnisotropy(model, file, identity, prompt, true);
      registered = &registry.AnisotropyFile();
      changed = ChangeBit::Anisotropy;
    } else if (name == "STORATIVITY") {
      result = ReadStorativity(model, file, identity, prompt, true);
      registered = &registry.StorativityFile();
      changed = ChangeBit::Storativity;
    } else {
      // Any other name, for example XTRA, is read as the Xtra file.
      result = ReadXtra(model, file, identity, prompt, true);
      registered = &registry.XtraFile();
      changed = ChangeBit::Xtra;
    }
    // A read the reader did not accept leaves no log line and no change mark.
    if (!result.Accepted) return;
    registry.Register(*registered, result.RegisterName, result.IdentityMatches);
    services_.MarkChanged(changed);
    // A file of another model is still registered and kept; only a warning is logged.
    if (!result.IdentityMatches) {
      Log("Warning : File " + PathText(file) + (projectFile.empty() ? "" : " in the project file " + projectFile) +
          " may be incompatible.");
    }
    Log(logLine);
  } catch (const std::exception& failure) {
    LoadFailed(failure, key, file);
  }
}

void TBatchInterpreter::LoadQuantity(const std::string& key, int kind, int index, const fs::path& file,
                                     const std::string& logLine, const std::string& projectFile) {
  TModel& model = services_.Model();
  TBestanden& registry = services_.Registry();
  TBatchPrompt prompt;
  bool created = false;  // a data set created for the quantity stays, even when the read fails
  try {
    const TParameterReadResult result =
        LoadQuantityFile(model, registry, kind, index, file, true, prompt, true, created);
    // A data set created by the read is marked as changed, even when the read is not accepted.
    if (created) services_.MarkChanged(ChangeBit::OfKind(kind));
    if (!result.Accepted) return;
    services_.MarkChanged(ChangeBit::OfKind(kind));
    // The identity warning is logged only for the plain quantity layout.
    if (!result.IdentityMatches && LayoutOfExtension(file) == QuantityLayout::Plain) {
      Log("Warning : File " + PathText(file) + (projectFile.empty() ? "" : " in the project file " + projectFile) +
          " may be incompatible.");
    }
    Log(logLine);
  } catch (const std::exception& failure) {
    if (created) services_.MarkChanged(ChangeBit::OfKind(kind));
    LoadFailed(failure, key, file);
  }
}

void TBatchInterpreter::LoadPhreaticThickness(const std::string& value) {
  TModel& model = services_.Model();
  // HP needs a thickness file; without one it logs this and does not pause the run.
  if (!model.HasThickness()) {
    Log("\tThickness system is not loaded");
    return;
  }
  const fs::path file = FileToLoad(value);
  TBatchPrompt prompt;
  try {
    const TParameterReadResult result = ImportQuantity(model, ParamKind::AquiferThickness, 1, file, true,
                                                       services_.Registry().IdentityText(), prompt, true);
    if (!result.Accepted) return;
  } catch (const std::exception& failure) {
    LoadFailed(failure, "HP", file);
    return;
  }
  Log("\tPhreatic thickness is loaded");
  // Phreatic mode is switched on only after a successful read.
  services_.Phreatic().SwitchOn(model);
  services_.MarkChanged(ChangeBit::Thickness);
}

void TBatchInterpreter::LoadProject(const std::string& value) {
  if (RefuseWhenModelExists()) return;
  std::string name = value;
  // A name without a dot gets ".fpr".
  if (name.find('.') == std::string::npos) name += ".fpr";
  const fs::path project =
      ExistingFileOr(HasFolderPart(name) ? BatchPath(name, state_.CurrentDir) : state_.ReadDir / name);
  std::error_code error;
  if (!fs::is_regular_file(project, error)) {
    Log("\tProject file not found.");
    services_.PauseRun();
    return;
  }
  std::vector<std::string> lines;
  try {
    // All lines are read first, so a read error stops before any part of the project is loaded.
    TTextReader reader(project);
    while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  } catch (const std::exception& failure) {
    LoadFailed(failure, "FPR", project);
    return;
  }

  const fs::path projectDir = project.parent_path();
  const std::string projectText = PathText(project);
  bool modelLoaded = false;
  for (const std::string& line : lines) {
    if (Stopping()) return;
    const std::size_t equals = line.find('=');
    // Blank lines and lines without "=" are skipped.
    if (TrimBlanks(line).empty() || equals == std::string::npos) continue;
    const std::string key = TrimBlanks(line.substr(0, equals));
    // Names in the project file are taken from the project's own folder, not from CurrentDir.
    const fs::path listed = BatchPath(TrimBlanks(line.substr(equals + 1)), projectDir);
    const fs::path file = ExistingFileOr(listed);
    if (!fs::is_regular_file(file, error)) {
      // A missing part is logged and skipped without pausing the run.
      Log("\tPart of the project file is not found. (" + PathText(listed) + ")");
      continue;
    }
    const std::string fileText = PathText(file);
    if (key == "Base-model") {
      // Only the first Base-model line counts; a failed model read pauses the run and ends the
      // project load without FollowFile.
      if (modelLoaded) continue;
      modelLoaded = LoadModel(file);
      if (!modelLoaded) {
        services_.PauseRun();
        return;
      }
      continue;
    }
    if (!modelLoaded) continue;  // parameter files belong to the model read before them
    if (key == "Thickness" || key == "Anisotropy" || key == "Storativity" || key == "Xtra") {
      const std::string tag = key == "Thickness"     ? "THI"
                              : key == "Anisotropy"  ? "ANI"
                              : key == "Storativity" ? "STO"
                                                     : "XTR";
      LoadDataFile(key, file, "\t" + tag + "=" + fileText, projectText);
      continue;
    }
    // A label file beyond MaxLabelSets falls through to ProjectKeyCode, which gives empty, so it
    // is logged as not supported.
    if (StartsWith(key, "Label") && services_.Model().LabelSetCount() < MaxLabelSets) {
      // As when the window opens a project: every label file becomes the next label set.
      const int set = services_.Model().LabelSetCount() + 1;
      // With two label sets loaded, the file becomes set 3 under the name "lb3".
      const std::string code = "lb" + std::to_string(set);
      LoadQuantity(code, ParamKind::Label, set, file, "\t" + code + "=" + fileText, projectText);
      continue;
    }
    const std::string code = ProjectKeyCode(key);
    const std::optional<TParamLaag> quantity = code.empty() ? std::nullopt : ParseQuantityCode(code, nullptr);
    if (!quantity) {
      Log("\tPart of the project file is not supported in batch mode.");
      continue;
    }
    LoadQuantity(code, quantity->Kind, quantity->Index, file, "\t" + code + "=" + fileText, projectText);
  }
  // Also reached when no Base-model line was found.
  FollowFile(project);
}

// --- SAVE ----------------------------------------------------------------------------------------

void TBatchInterpreter::Save(TBatchItems& items) {
  // Lives for the whole SAVE command, so every item writes the adjusted values and memory is
  // restored after the last one.
  TNegativeThicknessScope thickness(services_.Model());
  ForEachItem(items, [this](const TBatchItem& item) {
    SaveItem(item);
    return true;
  });
}

void TBatchInterpreter::SaveItem(const TBatchItem& item) {
  TModel& model = services_.Model();
  TBestanden& registry = services_.Registry();
  TCalcOptions& options = services_.CalcOptions();
  options.BuildQuantityCodes(model.LayerCount());
  const std::string& key = item.Key;
  const TQuantityCode* code = FindCode(options.QuantityCodes, key);

  // Unlike LOAD DIR, this always logs and sets CurrentDir, even when the folder is unchanged.
  if (key == "DIR") {
    const std::optional<fs::path> folder = FindFolder(BatchPath(item.Value, state_.CurrentDir));
    if (!folder) {
      Log("\tCannot find directory " + item.Value);
      services_.PauseRun();
      return;
    }
    state_.CurrentDir = *folder;
    state_.WriteDir = *folder;
    Log("\tWriting to " + FolderText(*folder));
    return;
  }
  if (key == "NAME") {
    state_.WriteName = fs::path(BatchPath(item.Value, {})).stem().string();
    Log("\tWriting name changed to " + state_.WriteName);
    return;
  }
  if (key == "FPR") {
    SaveProject(item.Value);
    return;
  }

  // Declared outside the try so the handler can name the file; it stays empty when the failure
  // comes before a name is formed.
  fs::path file;
  try {
    if (key == "FEM") {
      file = FileToSaveAs(item.Value, ".fem");
      Log("\tSaving " + PathText(file));
      WriteModelFile(model, registry, file, options.ERROR);
      // After a FEM save, later extension-only items are written beside it under its stem.
      SetWriteDir(file.parent_path());
      state_.WriteName = file.stem().string();
      return;
    }
    if (code != nullptr && code->Quantity.Kind == NoQuantityKind) {
      file = FileToSave(item.Value);
      const std::string identity = registry.IdentityText();
      if (key == "THICKNESS" && model.HasThickness())
        WriteThickness(model, file, identity);
      else if (key == "ANISOTROPY" && model.HasAnisotropy())
        WriteAnisotropy(model, file, identity);
      else if (key == "STORATIVITY" && model.HasStorativity())
        WriteStorativity(model, file, identity);
      else if (key == "XTRA" && model.TopSystem.XtraCount() > 0)
        WriteXtra(model, file, identity);
      else
        throw TDataError("no data");
      Log("\t" + key + " is saved as " + PathText(file));
      return;
    }
    std::optional<TParamLaag> quantity;
    if (code != nullptr) {
      quantity = TParamLaag{static_cast<std::uint8_t>(code->Quantity.Kind), code->Quantity.Index};
    } else if (StartsWith(key, "TOP") || StartsWith(key, "MC") || StartsWith(key, "MT") || StartsWith(key, "X")) {
      quantity = ParseQuantityCode(key, nullptr);
    } else if (key == "TP") {
      // TP names the aquifer-1 thickness.
      quantity = TParamLaag{ParamKind::AquiferThickness, 1};
    }
    if (!quantity) {
      Log("\tUnknown save command : " + key);
      services_.PauseRun();
      return;
    }
    file = FileToSave(item.Value);
    SaveQuantity(key, quantity->Kind, quantity->Index, file);
  } catch (const std::exception& failure) {
    if (dynamic_cast<const TFileError*>(&failure) != nullptr)
      Log("\t" + OneLine(failure.what()));
    else
      Log("\tCannot save " + key + " as " + PathText(file));
    services_.PauseRun();
  }
}

void TBatchInterpreter::SaveQuantity(const std::string& key, int kind, int index, const fs::path& file) {
  TModel& model = services_.Model();
  const TParamLaag quantity{static_cast<std::uint8_t>(kind), index};
  // A model without nodes, or a quantity it does not hold, fails and reaches SaveItem's handler.
  if (model.NodeCount() == 0 || !FormulaTargetExists(model, quantity)) throw TDataError("no such quantity");
  SaveQuantityFile(model, kind, index, file, services_.Registry().IdentityText(), ',');
  if (key == "TP")
    Log("\tPhreatic thickness is saved as " + PathText(file));
  else
    Log("\t" + key + " is saved as " + PathText(file));
}

void TBatchInterpreter::SaveProject(const std::string& value) {
  TModel& model = services_.Model();
  TBestanden& registry = services_.Registry();
  const fs::path project = FileToSaveAs(value, ".fpr");
  Log("\tSaving " + PathText(project));
  // Set before the parts are saved, so each part is written as WriteDir/WriteName followed by its
  // default extension.
  SetWriteDir(project.parent_path());
  state_.WriteName = project.stem().string();

  TBatchPrompt prompt;
  TEFileInOut io(model, registry, services_.CalcOptions(), prompt);
  const std::vector<TCustomfile*> files = registry.InUseList();
  for (TCustomfile* file : files) {
    if (file->Kind == TFileKind::Batch) continue;  // the running batch file is not rewritten
    const fs::path name = state_.WriteDir / (state_.WriteName + file->DefaultExt);
    const std::string oldName = file->FileName;
    try {
      // The new name is set before Save so the file writes under it, and it is put back if the
      // save fails.
      file->FileName = PathText(name);
      file->Save(io);
    } catch (const std::exception& failure) {
      file->FileName = oldName;
      if (dynamic_cast<const TFileError*>(&failure) != nullptr)
        Log("\t" + OneLine(failure.what()));
      else
        Log("\tCannot save " + file->Title + " as " + PathText(name));
      services_.PauseRun();
      // A failed part ends the loop only on a stop request; otherwise the next file is tried.
      if (Stopping()) return;
    }
  }
  try {
    // The project file is written even when some parts failed.
    WriteProjectFile(registry, PathText(project), prompt);
  } catch (const std::exception& failure) {
    if (dynamic_cast<const TFileError*>(&failure) != nullptr)
      Log("\t" + OneLine(failure.what()));
    else
      Log("\tCannot save FPR as " + PathText(project));
    services_.PauseRun();
  }
}

// --- CLEAR ---------------------------------------------------------------------------------------

void TBatchInterpreter::Clear() {
  TModel& model = services_.Model();
  // Result files are closed and phreatic mode is disabled together with the model, then the code
  // list is rebuilt for the empty model and every part is marked changed.
  services_.Results().CloseAll();
  services_.ClearModel();
  services_.Phreatic().Disable(model, nullptr);
  services_.CalcOptions().BuildQuantityCodes(model.LayerCount());
  services_.MarkChanged(ChangeBit::All);
}

}  // namespace aquarond
