#pragma once
/// The file commands of the program: open into, new data, save, save as, close, the
/// save-changes query, save all, save all as and open by extension, with their questions to
/// the user.

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/TBestanden.h"
#include "files/TPrompt.h"

namespace aquarond {

class TCalcOptions;
class TModel;

/// The data units a user can add to a model (the project manager's "Add unit:" choices).
enum class TDataUnit {
  Thickness,
  Anisotropy,
  Storativity,
  Labels,
  Xtra,
  Precipitation,
  Drain,
  River,
  Evaporation,
  Wadi
};

/// The file dialogs of the side formats: exports of plots and drawings, imports of tables,
/// drawings, pictures and flowlines, and the connectivity list.
enum class TSideDialog { HpglExport, DxfExport, CsvImport, DxfImport, ImageImport, FlowlineImport, ConnectivityList };

/// What the windows do after a file command; every hook may be empty.
struct TFileInOutHooks {
  /// A model or network replaced the model: refresh every view, reset the map view and give it
  /// the layer "Node points".
  std::function<void()> ModelReplaced;
  /// Data of the model was read, created or closed: refresh the affected views.
  std::function<void()> DataChanged;
  /// A file was closed: the map drops the drawing layers that show these parameter kinds.
  std::function<void(const std::vector<int>& kinds)> DropLayers;
  /// Top-system files were read by a project: refresh the top-system view.
  std::function<void()> TopSystemChanged;
  /// A batch file was opened by its extension: start the calculation command. The run
  /// controller provides it; without it the batch text is only loaded.
  std::function<void()> StartCalculation;
};

/// Drives the file commands over one model, its registry and the calculation options, asking
/// the user through a TPrompt. Failures of reading and writing are reported to the user here,
/// once per command (common file-error texts for input/output errors, the failure's own message
/// otherwise); the commands answer whether they completed.
class TEFileInOut {
public:
  /// Commands over model, registry and calcOptions (none owned) asking prompt. The registry
  /// is linked to the model and to the calculation options.
  TEFileInOut(TModel& model, TBestanden& registry, TCalcOptions& calcOptions, TPrompt& prompt);

  TModel& Model() { return model_; }                    ///< the model
  TBestanden& Registry() { return registry_; }          ///< the registry of the model's files
  TCalcOptions& CalcOptions() { return calcOptions_; }  ///< batch text and head criterion
  TPrompt& Prompt() { return *prompt_; }                ///< the user's side
  /// Asks prompt from now on (not owned).
  void SetPrompt(TPrompt& prompt) { prompt_ = &prompt; }

  TFileInOutHooks Hooks;     ///< what the windows do after a command
  char ListSeparator = ',';  ///< separator of the list layouts of single-quantity files

  // --- dialogs -----------------------------------------------------------------------------
  /// The open dialog for file: its filter, title "Open a <short title> file", its name without
  /// folder (untitled: the project's base name and the file's extension), folder OpenDir; help
  /// context 2021 for the project file.
  TFileDialogRequest PrepareOpen(const TCustomfile& file) const;
  /// The save dialog for file: as PrepareOpen with "Save a <short title> file", folder SaveDir,
  /// else the file's folder, else the project's; default extension for the project and model
  /// files only; help context 2031 for the project file.
  TFileDialogRequest PrepareSave(const TCustomfile& file) const;
  /// The dialog of a side format: its title, filter and proposed name (the project's base name,
  /// "*" while untitled, where the dialog proposes one), the project's folder for the imports of
  /// drawings and pictures, and its help context.
  TFileDialogRequest PrepareSideDialog(TSideDialog dialog) const;
  /// "Do you want to save changes to <title> ?" line break "(<file name>)".
  static std::string SaveQuestion(const TCustomfile& file);

  // --- opening -----------------------------------------------------------------------------
  /// Opens a model, thickness, anisotropy or storativity file chosen by the user in place of
  /// the present one: first the save question for a modified file (Cancel, or a save that
  /// did not succeed, stops) or "<title> will be replaced.\nContinue ?" for a file in use; then
  /// the open dialog. A failed read is reported and the file's data closed. True when a file
  /// was read. Data files need a model file in use.
  bool OpenInto(TCustomfile& file);
  /// Reads a label file chosen by the user into a new label set (set 5 is read over when five
  /// sets exist, after the question "Label 5 will be replaced.Continue ?").
  bool OpenLabelSet();
  /// Reads an extra file chosen by the user ("Xtra parameters will be replaced.Continue ?"
  /// first when registers exist).
  bool OpenXtra();
  /// Imports a file chosen by the user into the top-system quantity (kind 18 .. 29, system
  /// number) and registers it; a failure is reported, the values read until then stay.
  bool OpenTopQuantity(int kind, int system);
  /// Opens the files of a new top-system unit one after the other (precipitation one file; a
  /// drain system h, c; a river system h, c, i; evaporation l, h, m; wadi recharge l, h, c),
  /// stopping at the first cancelled dialog. A unit of a kind that cannot grow is replaced
  /// after the question NewData asks. Other units: OpenInto, OpenLabelSet or OpenXtra.
  bool OpenUnit(TDataUnit unit);
  /// Opens a file by its extension (any case): ".fem" and ".fen" close all files and read the
  /// model or the network (with aquiferCount aquifers, asked through the prompt's "Aquifers"
  /// question when not given; cancelling changes nothing), register the project under the same
  /// name with ".fpr" as modified and, after a network, make a new identity; a failure clears
  /// the model. ".fpr" reads the project. ".feb" registers the project under the same name with
  /// ".fpr", loads the batch file and starts the calculation (Hooks.StartCalculation). Any
  /// other extension shows "Invalid model file : <name>\nStart with .FPR or .FEM file". Answers
  /// whether a model file is in use afterwards.
  bool OpenByExtension(const std::string& fileName, std::optional<int> aquiferCount = std::nullopt);

  // --- new data ----------------------------------------------------------------------------
  /// Creates empty data of unit, registered "untitled", after the unit's replace question
  /// where data would be replaced. Extra registers ask their number (dialog "Registers",
  /// "Number of registers", 0 .. 99, proposed 2L + 10). Needs a model file in use. True when
  /// data was created.
  bool NewData(TDataUnit unit);

  // --- saving ------------------------------------------------------------------------------
  /// Writes file under its name (an untitled file through SaveAs). True when it is no longer
  /// modified.
  bool Save(TCustomfile& file);
  /// Save dialog; on OK the file gets the chosen name and is written, the folder is
  /// remembered. The files of a drain, river, evaporation or wadi-recharge system are saved one
  /// after the other, each with its own dialog. True when written.
  bool SaveAs(TCustomfile& file);
  /// Writes the project file under its name, through the save dialog while it is untitled.
  bool SaveProject();
  /// Asks the save question for every modified file in use, in order, then for the project
  /// file; Yes saves (untitled files through SaveAs), No goes on, Cancel answers false at once.
  /// True when the caller may go on: no Cancel and every file the user chose to save saved.
  bool SaveChangesQuery();
  /// Saves every modified file in use (untitled ones through SaveAs), then the project file
  /// when modified. True when nothing is left modified.
  bool SaveAll();
  /// Save dialog "Save all Aquarond files"; every file in use is written under the chosen
  /// folder and base name with its own default extension, then the project file with ".fpr".
  /// A file that cannot be written keeps its old name. True when all were written.
  bool SaveAllAs();

  // --- closing -----------------------------------------------------------------------------
  /// Closes file: the save question when it is modified (Cancel, or a save that did not
  /// succeed, stops), then its data is dropped from the model, the project becomes modified
  /// and the map drops the layers of the file's quantities. True when closed.
  bool Close(TCustomfile& file);

  /// Shows the failure of an operation on fileName: a TFileError with its own text (the common
  /// file-error texts), a filesystem failure with FileErrorText, anything else with its
  /// message and, when context is given, a line break and context.
  void ReportFailure(const std::exception& failure, const std::string& fileName, const std::string& context = {});
  /// The parameter kinds shown by the drawing layers of file's data.
  static std::vector<int> KindsOfFile(const TCustomfile& file);

private:
  /// The save question answered: Yes saves; false for Cancel or a save that did not succeed.
  bool AskToSave(TCustomfile& file);
  /// Loads fileName into file; reports a failure (and then closes the file's data when
  /// closeOnFailure). True when read.
  bool LoadReporting(TCustomfile& file, const std::string& fileName, bool closeOnFailure);
  /// Writes file under its name; reports a failure. True when written.
  bool WriteReporting(TCustomfile& file);
  /// The files of file's system (itself for other kinds).
  std::vector<TCustomfile*> SystemFiles(TCustomfile& file);
  bool Replace(const char* question);
  void Notify(const std::function<void()>& hook) const;

  TModel& model_;
  TBestanden& registry_;
  TCalcOptions& calcOptions_;
  TPrompt* prompt_;
};

}  // namespace aquarond
