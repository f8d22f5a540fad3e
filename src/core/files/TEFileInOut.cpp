/*
 * Connects user prompts, the file registry and the model for every open, new, save and close
 * action on project and data files. The open methods follow one order: check that a model is
 * loaded, confirm any replacement, build a dialog request, read the chosen file, remember its
 * folder, then fire a hook. Saving goes through Save, which hands off to SaveProject, SaveAs or a
 * direct write. SaveAs and Close use SystemFiles, so every in-use file of a drain, river,
 * evaporation or wadi system is handled together. Every caught exception becomes one error message
 * through ReportFailure. The model, registry, options and prompt are bound at construction and
 * shared by all methods.
 */
#include "files/TEFileInOut.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "files/OpenModel.h"
#include "files/ProjectFile.h"
#include "files/QuantityFiles.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TCalcOptions.h"
#include "support/Errors.h"
#include "support/FileErrorText.h"
#include "support/HelpTopics.h"
#include "support/Limits.h"

namespace aquarond {

namespace {

// Help contexts for project dialogs; PrepareOpen and PrepareSave set them only for project files.
constexpr int ProjectOpenHelp = HelpContext::ProjectOpen;
constexpr int ProjectSaveHelp = HelpContext::ProjectSave;
// Upper bound for the register count in NewData; both the dialog range and the clamp use it.
constexpr int MaxNewRegisters = 99;

// Returns the extension with its leading dot in lower case, so "Model.FEN" gives ".fen" and
// matches the same branch as "model.fen"; a name without an extension gives an empty string, which
// matches no branch in OpenByExtension.
std::string LowerExtension(const std::string& fileName) {
  std::string extension = std::filesystem::path(fileName).extension().string();
  // The cast to unsigned char keeps std::tolower defined for bytes above 127.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

/// The files of a top-system unit, in the order they are opened and saved.
std::vector<int> KindsOfUnit(TDataUnit unit) {
  // Units that have their own file (thickness, anisotropy, storativity, labels, xtra) get an empty
  // list; OpenUnit returns before its loop for those.
  switch (unit) {
    case TDataUnit::Precipitation: return {ParamKind::Precipitation};
    case TDataUnit::Drain: return {ParamKind::DrainLevel, ParamKind::DrainResistance};
    case TDataUnit::River: return {ParamKind::RiverLevel, ParamKind::RiverResistance, ParamKind::RiverInfiltration};
    case TDataUnit::Evaporation: return {ParamKind::EvaporationL, ParamKind::EvaporationH, ParamKind::EvaporationM};
    case TDataUnit::Wadi: return {ParamKind::WadiL, ParamKind::WadiH, ParamKind::WadiC};
    default: return {};
  }
}

}  // namespace

// Only references are stored, so the model, registry, options and prompt must outlive this object;
// the constructor also links the model to the registry and the registry to the options.
TEFileInOut::TEFileInOut(TModel& model, TBestanden& registry, TCalcOptions& calcOptions, TPrompt& prompt)
    : model_(model), registry_(registry), calcOptions_(calcOptions), prompt_(&prompt) {
  model_.SetRegistryLink(&registry_);
  registry_.SetCalcOptions(&calcOptions_);
}

// Hooks are optional: an empty std::function is skipped instead of throwing
// std::bad_function_call.
void TEFileInOut::Notify(const std::function<void()>& hook) const {
  if (hook) hook();
}

// --- dialogs -----------------------------------------------------------------------------------

TFileDialogRequest TEFileInOut::PrepareOpen(const TCustomfile& file) const {
  TFileDialogRequest request;
  request.Title = "Open a " + file.ShortTitle + " file";
  request.Filter = file.Filter;
  request.FilterIndex = file.FilterIndex;
  // An untitled file proposes the project base name plus its default extension, e.g. base "polder"
  // and ".fem" give "polder.fem"; otherwise the file's current bare name is proposed.
  request.FileName = file.IsUntitled() ? registry_.ProjectBaseName() + file.DefaultExt : file.BareName();
  request.InitialDir = registry_.OpenDir;
  // Non-project files keep the request's default help context.
  if (file.Kind == ProjectKind) request.HelpContext = ProjectOpenHelp;
  return request;
}

TFileDialogRequest TEFileInOut::PrepareSideDialog(TSideDialog dialog) const {
  // Each side dialog fills only the fields it needs; ImageImport and ConnectivityList propose no
  // file name, and only the two imports that set InitialDir start in the project folder.
  TFileDialogRequest request;
  const std::string base = registry_.ProjectBaseName();
  switch (dialog) {
    case TSideDialog::HpglExport:
      request.Title = "Save a HPGL file";
      request.Filter = "hp-files (*.hp?;*.hg?)|*.hp?;*.hg?|All files (*.*)|*.*";
      request.FileName = base + ".hgl";
      break;
    case TSideDialog::DxfExport:
      request.Title = "Save a DXF file";
      request.Filter = "DXF files (*.dxf)|*.dxf|All files (*.*)|*.*";
      request.FileName = base + ".dxf";
      break;
    case TSideDialog::CsvImport:
      request.Title = "Open a CSV file";
      request.Filter = "csv-files (*.csv)|*.csv|All files (*.*)|*.*";
      request.FileName = base + ".csv";
      break;
    case TSideDialog::DxfImport:
      request.Title = "Open a DXF file";
      request.Filter = "DXF file|*.dxf|All files|*.*";
      request.FileName = "*.dxf";
      request.InitialDir = registry_.ProjectDir();
      request.HelpContext = 2711;
      break;
    case TSideDialog::ImageImport:
      request.Title = "Open a Image file";
      request.Filter = "Images|*.bmp;*.png;*.tif;*.tiff;*.gif;*.jpg;*.jpeg|All files|*.*";
      request.InitialDir = registry_.ProjectDir();
      request.HelpContext = 2751;
      break;
    case TSideDialog::FlowlineImport:
      request.Title = "Open a Flowline file";
      request.Filter = "Flowline files|*.#??|All files (*.*)|*.*";
      request.FileName = base + ".#??";
      request.HelpContext = 2721;
      break;
    case TSideDialog::ConnectivityList:
      request.Title = "Save a connectivity list";
      request.Filter = "Connectivity list (*.fel)|*.fel|All files (*.*)|*.*";
      request.HelpContext = 2851;
      break;
  }
  return request;
}

TFileDialogRequest TEFileInOut::PrepareSave(const TCustomfile& file) const {
  // Starts from the open request for its filter and proposed name, then overrides the title,
  // folder, default extension and help context.
  TFileDialogRequest request = PrepareOpen(file);
  request.Title = "Save a " + file.ShortTitle + " file";
  // Folder precedence is the last save folder, then the file's own folder, then the project
  // folder.
  if (!registry_.SaveDir.empty())
    request.InitialDir = registry_.SaveDir;
  else if (!file.IsUntitled())
    request.InitialDir = file.Directory();
  else
    request.InitialDir = registry_.ProjectDir();
  if (file.UseDefaultExt) request.DefaultExt = file.DefaultExt;
  // Non-project files get help context 0.
  request.HelpContext = file.Kind == ProjectKind ? ProjectSaveHelp : 0;
  return request;
}

std::string TEFileInOut::SaveQuestion(const TCustomfile& file) {
  return "Do you want to save changes to " + file.TitleOf() + " ?" + MessageBreak + "(" + file.FileName + ")";
}

// --- reporting ---------------------------------------------------------------------------------

void TEFileInOut::ReportFailure(const std::exception& failure, const std::string& fileName,
                                const std::string& context) {
  std::string message;
  // Classifies the failure by dynamic type. A TFileError's text is shown as it stands, a
  // filesystem error is turned into text from its error code and the file name, and bad_alloc gets
  // a fixed text. Any other exception shows what() with the context on a new line when one is
  // given.
  if (dynamic_cast<const TFileError*>(&failure) != nullptr) {
    message = failure.what();  // already the common text, naming the file
  } else if (const auto* system = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
    message = FileErrorText(system->code(), fileName);
  } else if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
    message = "Out of memory";
  } else {
    message = failure.what();
    if (!context.empty()) message += MessageBreak + context;
  }
  prompt_->Show(TMessageKind::Error, message);
}

bool TEFileInOut::LoadReporting(TCustomfile& file, const std::string& fileName, bool closeOnFailure) {
  try {
    // Returns Load's own result; only an exception goes through the error report.
    return file.Load(*this, fileName);
  } catch (const std::exception& failure) {
    ReportFailure(failure, fileName, "Reading file " + fileName);
    // With closeOnFailure, whatever was read before the exception is dropped from the model;
    // OpenXtra passes false, so its data stays as read.
    if (closeOnFailure) file.CloseData(model_);
    return false;
  }
}

bool TEFileInOut::WriteReporting(TCustomfile& file) {
  try {
    file.Save(*this);
    return true;
  } catch (const std::exception& failure) {
    ReportFailure(failure, file.FileName);
    return false;
  }
}

bool TEFileInOut::AskToSave(TCustomfile& file) {
  // The result tells the caller whether to go on. Cancel stops, No goes on without saving, and Yes
  // goes on only when Save actually cleared the modified flag, so a cancelled dialog or failed
  // write also stops.
  switch (prompt_->Ask(SaveQuestion(file), TButtons::YesNoCancel)) {
    case TAnswer::Cancel: return false;
    case TAnswer::No: return true;
    case TAnswer::Yes: break;
  }
  Save(file);
  return !file.Modified;
}

// Any answer other than Yes counts as a refusal.
bool TEFileInOut::Replace(const char* question) { return prompt_->Ask(question, TButtons::YesNo) == TAnswer::Yes; }

// For drain, river, evaporation and wadi files, returns the in-use files of every quantity with
// the same system number. For example, a river file of system 2 yields its level, resistance and
// infiltration files if they are in use. Any other kind returns just the file itself; the list can
// be empty when no member is in use.
std::vector<TCustomfile*> TEFileInOut::SystemFiles(TCustomfile& file) {
  std::vector<int> kinds;
  switch (file.Kind) {
    case TFileKind::Drain: kinds = KindsOfUnit(TDataUnit::Drain); break;
    case TFileKind::River: kinds = KindsOfUnit(TDataUnit::River); break;
    case TFileKind::Evaporation: kinds = KindsOfUnit(TDataUnit::Evaporation); break;
    case TFileKind::Wadi: kinds = KindsOfUnit(TDataUnit::Wadi); break;
    default: return {&file};
  }
  std::vector<TCustomfile*> files;
  for (int kind : kinds) {
    TCustomfile* member = registry_.FileOfQuantity(kind, file.Number);
    if (member != nullptr && member->InUse) files.push_back(member);
  }
  return files;
}

// Gives the parameter kinds that belong to a file; Close passes them to the DropLayers hook.
std::vector<int> TEFileInOut::KindsOfFile(const TCustomfile& file) {
  switch (file.Kind) {
    case TFileKind::Model: return {0, 1, 2, 3};
    case TFileKind::Label: return {ParamKind::Label};
    case TFileKind::Thickness: return {ParamKind::AquiferThickness, ParamKind::AquitardThickness};
    case TFileKind::Anisotropy: return {ParamKind::AnisoDirection, ParamKind::AnisoFactor};
    case TFileKind::Storativity: return {ParamKind::Storativity};
    case TFileKind::Precipitation: return KindsOfUnit(TDataUnit::Precipitation);
    case TFileKind::Drain: return KindsOfUnit(TDataUnit::Drain);
    case TFileKind::River: return KindsOfUnit(TDataUnit::River);
    case TFileKind::Evaporation: return KindsOfUnit(TDataUnit::Evaporation);
    case TFileKind::Wadi: return KindsOfUnit(TDataUnit::Wadi);
    case TFileKind::Extra: return {ParamKind::Xtra};
    default: return {};
  }
}

// --- opening -----------------------------------------------------------------------------------

bool TEFileInOut::OpenInto(TCustomfile& file) {
  // The model file is recognised by identity with the registry's model file, not by its kind.
  const bool isModel = &file == &registry_.ModelFile();
  // Data files need a loaded model; the model file itself can be opened without one.
  if (!isModel && !registry_.IsModelInUse()) return false;
  if (file.Modified) {
    // The file is about to be replaced: a Yes saves it through the save dialog.
    switch (prompt_->Ask(SaveQuestion(file), TButtons::YesNoCancel)) {
      case TAnswer::Cancel: return false;
      case TAnswer::No: break;
      case TAnswer::Yes:
        // A SaveAs that succeeds but leaves the file modified also stops the open, so no unsaved
        // changes are lost.
        if (!SaveAs(file) || file.Modified) return false;
        break;
    }
  } else if (file.InUse) {
    if (prompt_->Ask(file.TitleOf() + " will be replaced." + MessageBreak + "Continue ?", TButtons::YesNo) !=
        TAnswer::Yes)
      return false;
  }
  const std::optional<std::string> chosen = prompt_->ChooseOpenFile(PrepareOpen(file));
  if (!chosen) return false;
  // closeOnFailure is true, so a failed read leaves no partly loaded data behind.
  const bool read = LoadReporting(file, *chosen, true);
  if (read) registry_.RememberOpenDir(*chosen);
  // The hook fires even after a failed read, because CloseData may already have changed the model.
  Notify(isModel ? Hooks.ModelReplaced : Hooks.DataChanged);
  return read;
}

bool TEFileInOut::OpenLabelSet() {
  if (!registry_.IsModelInUse()) return false;
  const int k = LabelSetForNewFile(model_);
  TLabFile& file = registry_.LabelFile(k);
  // The confirmation is needed only once the label sets are at their maximum; below that the new
  // file does not replace a loaded one.
  if (model_.LabelSetCount() >= MaxLabelSets) {
    if (file.Modified) {
      if (!AskToSave(file)) return false;
    } else if (!Replace("Label 5 will be replaced.Continue ?")) {
      return false;
    }
  }
  const std::optional<std::string> chosen = prompt_->ChooseOpenFile(PrepareOpen(file));
  if (!chosen) return false;
  const bool read = LoadReporting(file, *chosen, true);
  if (read) registry_.RememberOpenDir(*chosen);
  Notify(Hooks.DataChanged);
  return read;
}

bool TEFileInOut::OpenXtra() {
  if (!registry_.IsModelInUse()) return false;
  // Existing xtra registers are asked about before the dialog, so a refusal never opens it.
  if (model_.TopSystem.XtraCount() > 0 && !Replace("Xtra parameters will be replaced.Continue ?")) return false;
  TXtraFile& file = registry_.XtraFile();
  const std::optional<std::string> chosen = prompt_->ChooseOpenFile(PrepareOpen(file));
  if (!chosen) return false;
  // closeOnFailure is false here, so data read before a failure stays.
  const bool read = LoadReporting(file, *chosen, false);
  if (read) registry_.RememberOpenDir(*chosen);
  Notify(Hooks.DataChanged);
  return read;
}

bool TEFileInOut::OpenTopQuantity(int kind, int system) {
  if (!registry_.IsModelInUse()) return false;
  TCustomfile* file = registry_.FileOfQuantity(kind, system);
  if (file == nullptr) return false;
  const std::optional<std::string> chosen = prompt_->ChooseOpenFile(PrepareOpen(*file));
  if (!chosen) return false;
  bool read = false;
  try {
    // The quantity is read straight into the model; the file is registered only when the import
    // was accepted, with the register name and identity flag the import returns.
    const TParameterReadResult result =
        ImportQuantity(model_, kind, system, *chosen, false, registry_.IdentityText(), *prompt_, false);
    if (result.Accepted) registry_.Register(*file, result.RegisterName, result.IdentityMatches);
    read = result.Accepted;
  } catch (const std::exception& failure) {
    ReportFailure(failure, *chosen, "Reading file " + *chosen);
  }
  // The folder is remembered only for an accepted read.
  if (read) registry_.RememberOpenDir(*chosen);
  Notify(Hooks.DataChanged);
  return read;
}

bool TEFileInOut::OpenUnit(TDataUnit unit) {
  if (!registry_.IsModelInUse()) return false;
  const TTopSystem& top = model_.TopSystem;
  // The system number stays 0 for precipitation, evaporation and wadi; only drains and rivers
  // choose a number.
  int system = 0;
  switch (unit) {
    case TDataUnit::Thickness: return OpenInto(registry_.ThicknessFile());
    case TDataUnit::Anisotropy: return OpenInto(registry_.AnisotropyFile());
    case TDataUnit::Storativity: return OpenInto(registry_.StorativityFile());
    case TDataUnit::Labels: return OpenLabelSet();
    case TDataUnit::Xtra: return OpenXtra();
    // A unit that cannot grow is read over, after the question of NewData.
    case TDataUnit::Precipitation:
      if (top.PrecipitationCount() > 0 && !Replace("Precipitation data will be replaced.Continue ?")) return false;
      break;
    case TDataUnit::Drain:
      if (top.DrainCount() >= RegistryDrainSystems && !Replace("Drain system 3 will be replaced.Continue ?"))
        return false;
      // The next free system number is used. When the count is already at RegistryDrainSystems,
      // min gives that limit itself, so the last system is read over after the question.
      system = std::min(top.DrainCount() + 1, RegistryDrainSystems);
      break;
    case TDataUnit::River:
      if (top.RiverCount() >= RegistryRiverSystems && !Replace("River system 2 will be replaced.Continue ?"))
        return false;
      system = std::min(top.RiverCount() + 1, RegistryRiverSystems);
      break;
    case TDataUnit::Evaporation:
      if (top.EvaporationCount() > 0 && !Replace("Evaporation system will be replaced.Continue ?")) return false;
      break;
    case TDataUnit::Wadi:
      if (top.WadiCount() > 0 && !Replace("Wadi-recharge system will be replaced. Continue ?")) return false;
      break;
  }
  bool any = false;
  // The loop stops at the first quantity not opened (cancelled or failed), so later files of the
  // unit are not asked for. The result is true if at least the first one was read.
  for (int kind : KindsOfUnit(unit)) {
    if (!OpenTopQuantity(kind, system)) break;
    any = true;
  }
  return any;
}

bool TEFileInOut::OpenByExtension(const std::string& fileName, std::optional<int> aquiferCount) {
  const std::string extension = LowerExtension(fileName);
  if (extension == ".fem" || extension == ".fen") {
    // A given aquiferCount is used for both extensions; without one, ".fem" uses 1 and ".fen" asks
    // the user, in the range 1 to MaxAquifers.
    int aquifers = aquiferCount.value_or(1);
    if (extension == ".fen" && !aquiferCount) {
      const std::optional<int> chosen = prompt_->AskInteger("Aquifers", "Number of aquifers", 1, MaxAquifers, 1);
      // Cancelling happens before CloseAll, so the current project stays loaded.
      if (!chosen) return registry_.IsModelInUse();  // cancelled: nothing changes
      aquifers = *chosen;
    }
    // Everything is closed before reading, so the model file is never merged with old data.
    registry_.CloseAll();
    try {
      OpenModelByExtension(model_, registry_, fileName, aquifers);
      // The project name is taken from the model file with ".fpr" instead, e.g. "work/polder.fem"
      // gives "work/polder.fpr".
      registry_.RegisterProject(std::filesystem::path(fileName).replace_extension(".fpr").string(), false);
    } catch (const std::exception& failure) {
      // The model is cleared so that no half-read model remains.
      model_.Clear();
      ReportFailure(failure, fileName);
    }
    Notify(Hooks.ModelReplaced);
  } else if (extension == ".fpr") {
    ReadProjectFile(*this, fileName);
  } else if (extension == ".feb") {
    // A batch file also registers a project named after it; the calculation hook fires only after
    // the batch file was read.
    registry_.RegisterProject(std::filesystem::path(fileName).replace_extension(".fpr").string(), false);
    if (LoadReporting(registry_.BatchFile(), fileName, false)) {
      registry_.RememberOpenDir(fileName);
      Notify(Hooks.StartCalculation);
    }
  } else {
    prompt_->Show(TMessageKind::Error,
                  "Invalid model file : " + fileName + MessageBreak + "Start with .FPR or .FEM file");
  }
  // The result says whether a model is loaded afterwards, not whether this particular file was
  // read.
  return registry_.IsModelInUse();
}

// --- new data ----------------------------------------------------------------------------------

bool TEFileInOut::NewData(TDataUnit unit) {
  if (!registry_.IsModelInUse()) return false;
  TTopSystem& top = model_.TopSystem;
  const int nodes = model_.NodeCount();
  // What undoes a half-made data set after an out-of-memory failure.
  std::function<void()> undo;
  try {
    switch (unit) {
      case TDataUnit::Thickness:
        if (model_.HasThickness() && !Replace("Thickness data will be replaced.Continue ?")) return false;
        model_.DropThickness();  // the new data set is "untitled", not the replaced file
        undo = [this] { model_.DropThickness(); };
        model_.CreateThickness();
        break;
      case TDataUnit::Anisotropy:
        if (model_.HasAnisotropy() && !Replace("Anisotropy data will be replaced.Continue ?")) return false;
        model_.DropAnisotropy();
        undo = [this] { model_.DropAnisotropy(); };
        model_.CreateAnisotropy();
        break;
      case TDataUnit::Storativity:
        if (model_.HasStorativity() && !Replace("Storativity data will be replaced.Continue ?")) return false;
        model_.DropStorativity();
        undo = [this] { model_.DropStorativity(); };
        model_.CreateStorativity();
        break;
      case TDataUnit::Labels: {
        if (model_.LabelSetCount() >= MaxLabelSets && !Replace("Label 5 will be replaced.Continue ?")) return false;
        // Records the count the set list will have without the new set. At the maximum,
        // AddLabelSet leaves the count at MaxLabelSets, which is still above MaxLabelSets - 1, so
        // the undo deletes the last set. With 2 sets below the cap, the undo deletes set 3 only if
        // it was added.
        const int before = std::min(model_.LabelSetCount(), MaxLabelSets - 1);
        undo = [this, before] {
          if (model_.LabelSetCount() > before) model_.DeleteLabelSet(model_.LabelSetCount());
        };
        model_.AddLabelSet();
        break;
      }
      case TDataUnit::Precipitation:
        if (top.PrecipitationCount() > 0) {
          if (!Replace("Precipitation data will be replaced.Continue ?")) return false;
          top.Remove(ParamKind::Precipitation, 0);
        }
        undo = [&top] { top.Remove(ParamKind::Precipitation, 0); };
        top.CreatePrecipitation(nodes);
        break;
      case TDataUnit::Drain:
        if (top.DrainCount() >= RegistryDrainSystems) {
          if (!Replace("Drain system 3 will be replaced.Continue ?")) return false;
          // At the limit, the last system is removed first. The count then drops by one, so the
          // undo captures system = limit, the number the new system receives.
          top.Remove(ParamKind::DrainLevel, RegistryDrainSystems);
        }
        undo = [&top, system = top.DrainCount() + 1] { top.Remove(ParamKind::DrainLevel, system); };
        top.AddDrainSystem(nodes);
        break;
      case TDataUnit::River:
        if (top.RiverCount() >= RegistryRiverSystems) {
          if (!Replace("River system 2 will be replaced.Continue ?")) return false;
          top.Remove(ParamKind::RiverLevel, RegistryRiverSystems);
        }
        // Same scheme as drains: the system number is captured after any removal, so it names the
        // system about to be added.
        undo = [&top, system = top.RiverCount() + 1] { top.Remove(ParamKind::RiverLevel, system); };
        top.AddRiverSystem(nodes);
        break;
      case TDataUnit::Evaporation:
        if (top.EvaporationCount() > 0) {
          if (!Replace("Evaporation system will be replaced.Continue ?")) return false;
          top.Remove(ParamKind::EvaporationL, 1);
        }
        undo = [&top] { top.Remove(ParamKind::EvaporationL, 1); };
        top.CreateEvaporation(nodes);
        break;
      case TDataUnit::Wadi:
        if (top.WadiCount() > 0) {
          if (!Replace("Wadi-recharge system will be replaced. Continue ?")) return false;
          top.Remove(ParamKind::WadiL, 1);
        }
        undo = [&top] { top.Remove(ParamKind::WadiL, 1); };
        top.CreateWadiRecharge(nodes);
        break;
      case TDataUnit::Xtra: {
        if (top.XtraCount() > 0 && !Replace("Xtra parameters will be replaced.Continue ?")) return false;
        const std::optional<int> count =
            prompt_->AskInteger("Registers", "Number of registers", 0, MaxNewRegisters, 2 * model_.LayerCount() + 10);
        if (!count) return false;
        // The old registers are removed only after the user gave a count, so a cancel leaves them
        // in place.
        top.Remove(ParamKind::Xtra, 0);
        undo = [&top] { top.Remove(ParamKind::Xtra, 0); };
        // The clamp keeps the count within 0 to 99 even if the prompt returns a value outside the
        // range it was given.
        top.SetXtraCount(nodes, std::clamp(*count, 0, MaxNewRegisters));
        break;
      }
    }
  } catch (const std::bad_alloc& failure) {
    if (undo) undo();
    ReportFailure(failure, std::string());
    // The hook fires on failure too, because replaced data has already been removed.
    Notify(Hooks.DataChanged);
    return false;
  }
  Notify(Hooks.DataChanged);
  return true;
}

// --- saving ------------------------------------------------------------------------------------

bool TEFileInOut::Save(TCustomfile& file) {
  // Project files have their own writer, and an untitled file needs a name first, so both go
  // through a dialog path.
  if (file.Kind == ProjectKind) return SaveProject();
  if (file.IsUntitled()) return SaveAs(file);
  return WriteReporting(file);
}

bool TEFileInOut::SaveAs(TCustomfile& file) {
  if (file.Kind == ProjectKind) {
    const std::optional<std::string> chosen = prompt_->ChooseSaveFile(PrepareSave(file));
    if (!chosen) return false;
    try {
      WriteProjectFile(registry_, *chosen, *prompt_);
    } catch (const std::exception& failure) {
      ReportFailure(failure, *chosen);
      return false;
    }
    registry_.RememberSaveDir(*chosen);
    return true;
  }
  // Each in-use member of a system gets its own dialog. Cancelling or a failed write midway leaves
  // the earlier members written under their new names.
  for (TCustomfile* member : SystemFiles(file)) {
    const std::optional<std::string> chosen = prompt_->ChooseSaveFile(PrepareSave(*member));
    if (!chosen) return false;
    const std::string oldName = member->FileName;
    member->FileName = *chosen;
    if (!WriteReporting(*member)) {
      member->FileName = oldName;  // the file keeps the name it was last written under
      return false;
    }
    // Only a changed name marks the project modified; rewriting under the same name leaves its
    // state as it was.
    if (oldName != *chosen) registry_.MarkProjectModified();
    registry_.RememberSaveDir(*chosen);
  }
  return true;
}

bool TEFileInOut::SaveProject() {
  TFprFile& project = registry_.ProjectFile();
  // An untitled project is routed to the dialog, so WriteProjectFile always gets a real name.
  if (project.IsUntitled()) return SaveAs(project);
  try {
    WriteProjectFile(registry_, project.FileName, *prompt_);
  } catch (const std::exception& failure) {
    ReportFailure(failure, project.FileName);
    return false;
  }
  return true;
}

bool TEFileInOut::SaveChangesQuery() {
  bool answer = true;
  // A copy of the in-use list is walked, so saving cannot change the sequence being iterated.
  const std::vector<TCustomfile*> files = registry_.InUseList();
  for (TCustomfile* file : files) {
    if (!file->Modified) continue;  // also the second file of a system saved with the first
    switch (prompt_->Ask(SaveQuestion(*file), TButtons::YesNoCancel)) {
      case TAnswer::Cancel: return false;
      case TAnswer::No: break;
      case TAnswer::Yes:
        Save(*file);
        // A Yes that left the file modified turns the result false, but the remaining files are
        // still asked about.
        if (file->Modified) answer = false;
        break;
    }
  }
  TFprFile& project = registry_.ProjectFile();
  // The project is asked about last, because SaveAs for the data files may just have marked it
  // modified.
  if (project.InUse && project.Modified) {
    switch (prompt_->Ask(SaveQuestion(project), TButtons::YesNoCancel)) {
      case TAnswer::Cancel: return false;
      case TAnswer::No: break;
      case TAnswer::Yes:
        if (!SaveProject()) answer = false;
        break;
    }
  }
  return answer;
}

bool TEFileInOut::SaveAll() {
  bool saved = true;
  const std::vector<TCustomfile*> files = registry_.InUseList();
  for (TCustomfile* file : files)
    if (file->Modified && !Save(*file)) saved = false;
  TFprFile& project = registry_.ProjectFile();
  if (project.InUse && project.Modified && !SaveProject()) saved = false;
  return saved;
}

bool TEFileInOut::SaveAllAs() {
  TFileDialogRequest request;
  request.Title = "Save all Aquarond files";
  request.Filter = "All files (*.*)|*.*";
  request.FileName = registry_.ProjectBaseName();
  request.InitialDir = registry_.SaveDir.empty() ? registry_.ProjectDir() : registry_.SaveDir;
  const std::optional<std::string> chosen = prompt_->ChooseSaveFile(request);
  if (!chosen) return false;
  std::filesystem::path base(*chosen);
  // The user names the project without extension; a typed ".fpr" is not part of the base name.
  if (LowerExtension(*chosen) == ".fpr") base.replace_extension();
  const std::string stem = base.string();

  bool written = true;
  const std::vector<TCustomfile*> files = registry_.InUseList();
  for (TCustomfile* file : files) {
    const std::string oldName = file->FileName;
    file->FileName = stem + file->DefaultExt;
    // A file that fails keeps its old name; the others are still written, and so is the project.
    if (!WriteReporting(*file)) {
      file->FileName = oldName;
      written = false;
    }
  }
  try {
    WriteProjectFile(registry_, stem + ".fpr", *prompt_);
  } catch (const std::exception& failure) {
    ReportFailure(failure, stem + ".fpr");
    // A failed project write returns false whatever happened to the data files.
    return false;
  }
  registry_.RememberSaveDir(*chosen);
  return written;
}

// --- closing -----------------------------------------------------------------------------------

bool TEFileInOut::Close(TCustomfile& file) {
  // Closing a file that is not in use does nothing and returns false.
  if (!file.InUse) return false;
  // Closing one file of a system drops the whole system: each modified file of it is asked for.
  for (TCustomfile* member : SystemFiles(file))
    if (member->Modified && !AskToSave(*member)) return false;
  // Both values are taken before CloseData, so they describe the file as it was when the close was
  // asked for.
  const std::vector<int> kinds = KindsOfFile(file);
  const bool isModel = &file == &registry_.ModelFile();
  file.CloseData(model_);
  registry_.MarkProjectModified();
  // DropLayers is optional and receives the parameter kinds of the closed file.
  if (Hooks.DropLayers) Hooks.DropLayers(kinds);
  // A closed model file fires the model hook; any other file fires the data hook.
  Notify(isModel ? Hooks.ModelReplaced : Hooks.DataChanged);
  return true;
}

}  // namespace aquarond
