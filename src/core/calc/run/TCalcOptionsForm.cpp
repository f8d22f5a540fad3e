/*
 * Holds the calculation options window's control state apart from its widgets and keeps it
 * consistent with the options, model and registry reached through a TEFileInOut. Open copies the
 * stored options into the public control fields. The setters and TurnToPage work out the dependent
 * enabled flags again, and each path that changes Steady or SaveLog ends in UpdateLogControls.
 * Check validates the typed fields, and Accept writes them back, registers a batch file when
 * needed and applies or drops the undo snapshot. PrepareCalculation and AfterCalculation come
 * before and after a run, and the batch-file and word-list methods serve the editor page.
 */
#include "calc/run/TCalcOptionsForm.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"
#include "support/Errors.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

/// Significant digits of the criteria as the fields show them.
constexpr int FieldDigits = 7;
/// Blanks before an item word typed into the editor.
constexpr std::string_view ItemIndent = "        ";
/// The relaxation factor is used as typed between these bounds; outside them it adapts.
constexpr double LowestFixedRelax = 0.5;
constexpr double HighestFixedRelax = 2.0;

// Every criterion field is formatted with the same FieldDigits significant digits.
std::string FieldText(double value) { return FormatGeneral(value, FieldDigits); }

/// The number typed into a field, or a message naming the field.
std::optional<std::string> ReadField(const std::string& text, const char* field, double& value) {
  std::string trimmed = text;
  trimmed.erase(0, trimmed.find_first_not_of(' '));
  // When the text is all spaces, the first erase empties it, and npos + 1 wraps to 0 here, so the
  // string stays empty and an empty string reaches ParseDouble.
  trimmed.erase(trimmed.find_last_not_of(' ') + 1);
  // The message quotes the text as typed, surrounding spaces included, e.g. Error of heads: " x "
  // is not a number.
  if (!ParseDouble(trimmed, value)) return std::string(field) + ": \"" + text + "\" is not a number";
  return std::nullopt;
}

// Copies any range of string-convertible words, such as the fixed word tables of TCalcOptions,
// into a vector.
std::vector<std::string> Words(const auto& list) { return std::vector<std::string>(list.begin(), list.end()); }

// Keeps only each quantity code's Code text, in the codes' order.
std::vector<std::string> Codes(const std::vector<TQuantityCode>& codes) {
  std::vector<std::string> words;
  words.reserve(codes.size());
  for (const TQuantityCode& code : codes) words.push_back(code.Code);
  return words;
}

}  // namespace

TCalcOptionsForm::TCalcOptionsForm(TGlobalOptions& options, TEFileInOut& io)
    : options_(options), io_(io), model_(io.Model()), registry_(io.Registry()) {
  // OpenBatchFile loads through io_ and then reads the text back from options_, so both must name
  // one TCalcOptions; the check is compiled out under NDEBUG.
  assert(&io.CalcOptions() == &options.CalcOptions);
}

// --- filling and the rules ------------------------------------------------------------------------

void TCalcOptionsForm::Open(TCalcOptionsPage page) {
  TCalcOptions& calc = options_.CalcOptions;
  // The codes are rebuilt for the current layer count, so the LOAD, SAVE and EVAL word lists match
  // the model.
  calc.BuildQuantityCodes(model_.LayerCount());
  phreaticPossible_ = model_.PhreaticPossible();
  Page = page;
  BatchText = calc.BatchText;
  TransientEnabled = !BatchText.empty();
  // Without batch text there is nothing to run transiently, so Steady is forced regardless of the
  // stored choice; with text the stored choice stands.
  Steady = BatchText.empty() ? true : calc.Steady;
  PhreaticEnabled = phreaticPossible_ && !Steady;
  // The tick is kept even while the box is disabled; Accept stores 1 only when the box is both
  // enabled and ticked.
  PhreaticChecked = calc.Phreatic == 1;
  MinIterations = MinimumIterations;  // the stored minimum is never shown
  // E.g. a stored ITMAX of 10 shows 20, and one of 200000 shows 100000.
  MaxIterations = std::clamp(calc.ITMAX, MinimumIterations, MaximumIterations);
  RelaxText = RelaxShown(calc.RELAX);
  ErrorText = FieldText(calc.ERROR);
  M3ErrorText = FieldText(calc.M3ERROR);
  UndoEnabled = calc.UndoEnabled;
  UndoRequested = false;
  UndoButtonEnabled = UndoEnabled && model_.UndoValid();
  SaveLog = calc.SaveLogFile;
  LogFileName = calc.LogFileName;
  Placement = options_.CalcOptionsWindow;
  UpdateLogControls();
}

const TCalcOptions& TCalcOptionsForm::CalcOptions() const { return options_.CalcOptions; }

void TCalcOptionsForm::ChooseSteady(bool steady) {
  // Transient can't be chosen while disabled, but steady can always be chosen.
  if (!steady && !TransientEnabled) return;
  Steady = steady;
  PhreaticEnabled = phreaticPossible_ && !Steady;
  UpdateLogControls();
}

void TCalcOptionsForm::SetSaveLog(bool on) {
  SaveLog = on;
  UpdateLogControls();
}

void TCalcOptionsForm::LeaveIterationField() {
  MinIterations = std::clamp(MinIterations, MinimumIterations, MaximumIterations);
  MaxIterations = std::clamp(MaxIterations, MinimumIterations, MaximumIterations);
  // Both fields are clamped first, so a minimum of 5 becomes 20; then a maximum of 30 under a
  // minimum of 50 becomes 50.
  if (MaxIterations < MinIterations) MaxIterations = MinIterations;
}

void TCalcOptionsForm::TurnToPage(TCalcOptionsPage page) {
  Page = page;
  // Turning to the editor changes only Page; the editor text decides the radio buttons when the
  // Options page is shown again, replacing any earlier choice.
  if (page != TCalcOptionsPage::Options) return;
  TransientEnabled = !BatchText.empty();
  Steady = !TransientEnabled;
  PhreaticEnabled = phreaticPossible_ && !Steady;
  UpdateLogControls();
}

void TCalcOptionsForm::SetUndoEnabled(bool on) {
  UndoEnabled = on;
  // Once an undo is requested, ticking the box again keeps the button off, so one calculation
  // can't be undone twice.
  UndoButtonEnabled = UndoEnabled && !UndoRequested && model_.UndoValid();
}

void TCalcOptionsForm::RequestUndo() {
  // A disabled button means undo is off or no valid snapshot exists, so no request is recorded.
  if (!UndoButtonEnabled) return;
  UndoRequested = true;
  UndoButtonEnabled = false;
}

void TCalcOptionsForm::UpdateLogControls() {
  // Log files belong to transient runs only; a steady choice disables the box but leaves SaveLog
  // itself as it was.
  SaveLogEnabled = !Steady;
  LogNameVisible = SaveLog;
  // A name the user chose stays; only an empty field gets the project's name.
  if (SaveLog && LogFileName.empty()) LogFileName = ProposedLogName();
}

std::string TCalcOptionsForm::ProposedLogName() const {
  const TFprFile& project = registry_.ProjectFile();
  if (!project.InUse || project.IsUntitled()) return {};
  // E.g. a project "a/model.fpr" proposes "a/model.log".
  return std::filesystem::path(project.FileName).replace_extension(".log").string();
}

std::string TCalcOptionsForm::RelaxShown(double relax) {
  // The lower bound is included and the upper excluded: 1.2 shows "1.2", while 0.3, 2.0 and 5 show
  // "0".
  return relax >= LowestFixedRelax && relax < HighestFixedRelax ? FieldText(relax) : "0";
}

// --- storing ---------------------------------------------------------------------------------------

std::optional<std::string> TCalcOptionsForm::Check() const {
  const auto iterations = [](int value) { return value >= MinimumIterations && value <= MaximumIterations; };
  if (!iterations(MinIterations)) return "Minimum iterations must lie between 20 and 100000";
  if (!iterations(MaxIterations)) return "Maximum iterations must lie between 20 and 100000";
  double value = 0.0;
  // One value variable serves every field. The fields are checked in window order and the first
  // failure's message is returned.
  if (auto wrong = ReadField(RelaxText, "Relaxation factor", value)) return wrong;
  if (value < 0.0 || value > MaximumRelax) return "Relaxation factor must lie between 0 and 10";
  if (auto wrong = ReadField(ErrorText, "Error of heads", value)) return wrong;
  if (value <= 0.0) return "Error of heads must be greater than 0";
  if (auto wrong = ReadField(M3ErrorText, "Water balance error", value)) return wrong;
  if (value < 0.0) return "Water balance error must not be negative";
  return std::nullopt;
}

TCalcOptionsStored TCalcOptionsForm::Accept() {
  // Check runs again here, so the throw comes before any option is changed.
  if (const std::optional<std::string> wrong = Check()) throw TDataError(*wrong);
  TCalcOptions& calc = options_.CalcOptions;
  TCalcOptionsStored stored;

  options_.CalcOptionsWindow = Placement;
  // Only a changed text makes the registered batch file modified, not every key pressed.
  TFebfile& batch = registry_.BatchFile();
  // The comparison must come before the next line overwrites the stored text.
  if (batch.InUse && BatchText != calc.BatchText) batch.Modified = true;
  calc.BatchText = BatchText;
  calc.Steady = Steady;
  calc.UndoEnabled = UndoEnabled;
  calc.UndoRequested = UndoRequested;
  calc.Phreatic = PhreaticEnabled && PhreaticChecked ? 1 : 0;
  // The results are ignored because Check has already parsed these three texts.
  ReadField(M3ErrorText, "", calc.M3ERROR);
  ReadField(ErrorText, "", calc.ERROR);
  ReadField(RelaxText, "", calc.RELAX);
  calc.ITMAX = MaxIterations;
  calc.ITMIN = MinIterations;
  calc.SaveLogFile = SaveLog;
  calc.LogFileName = LogFileName;

  // Tested after the new text is stored, so text typed in this session gets an untitled batch
  // file, reported through BatchRegistered.
  if (!batch.InUse && !calc.BatchText.empty()) {
    registry_.Register(batch, UntitledName, true);
    stored.BatchRegistered = true;
  }
  // The heads come back before a switched-off undo drops the snapshot; the request is spent.
  if (calc.UndoRequested && model_.UndoValid()) {
    // The restore must come before DropUndo below; otherwise the snapshot would already be gone.
    model_.RestoreUndo();
    stored.HeadsRestored = true;
  }
  if (!calc.UndoEnabled) model_.DropUndo();
  calc.UndoRequested = false;
  UndoRequested = false;
  // Worked out again after the restore or drop: with undo off the snapshot is dropped and the
  // button stays disabled.
  UndoButtonEnabled = UndoEnabled && model_.UndoValid();
  return stored;
}

// --- "C&alculate" -------------------------------------------------------------------------------------

void TCalcOptionsForm::PrepareCalculation() {
  if (BatchText.empty()) {
    Steady = true;
  } else if (Page == TCalcOptionsPage::BatchEditor) {
    TransientEnabled = true;
    Steady = false;
  }
  PhreaticEnabled = phreaticPossible_ && !Steady;
  UpdateLogControls();
}

bool TCalcOptionsForm::AfterCalculation() {
  // A run that leaves no nodes returns true and changes no field.
  if (model_.NodeCount() == 0) return true;
  const TCalcOptions& calc = options_.CalcOptions;
  // Shown from RELAX as the run left it, e.g. 1.5 shows "1.5" and 3 shows "0".
  RelaxText = calc.RELAX >= LowestFixedRelax && calc.RELAX <= HighestFixedRelax ? FieldText(calc.RELAX) : "0";
  UndoButtonEnabled = UndoEnabled && model_.UndoValid();
  // The run may have changed the model, so the phreatic possibility is read again; PhreaticEnabled
  // follows on the next rule call.
  phreaticPossible_ = model_.PhreaticPossible();
  return false;
}

// --- batch files -------------------------------------------------------------------------------------

bool TCalcOptionsForm::OpenBatchFile() {
  TFebfile& batch = registry_.BatchFile();
  const std::optional<std::string> chosen = io_.Prompt().ChooseOpenFile(io_.PrepareOpen(batch));
  if (!chosen) return false;
  try {
    batch.Load(io_, *chosen);  // the text becomes the batch text; the file is registered
  } catch (const std::exception& failure) {
    // After a read failure the editor keeps its old text.
    io_.ReportFailure(failure, *chosen, "Reading file " + *chosen);
    return false;
  }
  if (!registry_.ProjectFile().InUse)
    registry_.RegisterProject(std::filesystem::path(*chosen).replace_extension(".fpr").string(), false);
  registry_.RememberOpenDir(*chosen);
  // The loaded text is read from the options and not from the file again.
  BatchText = options_.CalcOptions.BatchText;
  return true;
}

bool TCalcOptionsForm::SaveBatchFile() {
  TFebfile& batch = registry_.BatchFile();
  const std::optional<std::string> chosen = io_.Prompt().ChooseSaveFile(io_.PrepareSave(batch));
  if (!chosen) return false;
  // The file and the batch text in memory stay one, whatever becomes of the window.
  options_.CalcOptions.BatchText = BatchText;
  registry_.Register(batch, *chosen, true);
  try {
    batch.Save(io_);
  } catch (const std::exception& failure) {
    // A failed write leaves the batch file marked modified and SaveDir unchanged.
    batch.Modified = true;
    io_.ReportFailure(failure, *chosen);
    return false;
  }
  registry_.RememberSaveDir(*chosen);
  return true;
}

// --- word lists --------------------------------------------------------------------------------------

std::vector<std::string> TCalcOptionsForm::ItemWords(std::string_view command, const TCalcOptions& options) {
  // Command names match exactly and are case-sensitive, so "load" gets no words.
  if (command == "LOAD" || command == "SAVE") return Codes(options.QuantityCodes);
  if (command == "TIME") return Words(TCalcOptions::TimeWords);
  if (command == "OPEN-H" || command == "OPEN-Q") return Words(TCalcOptions::LayerWords);
  if (command == "DRAW") return {"OFF"};
  if (command == "RUN") return Words(TCalcOptions::IterationWords);
  if (command == "EVAL") return Codes(options.NodeQuantityCodes);
  return {};
}

std::string TCalcOptionsForm::WordInsertion(bool editorEmpty, std::string_view word, std::string_view command) {
  // E.g. word "OFF" for command "DRAW" in a non-empty editor gives "\n" + eight blanks + "OFF",
  // while a command word "LOAD" in an empty editor gives "LOAD".
  std::string text = editorEmpty ? std::string() : std::string("\n");
  if (!command.empty()) text += ItemIndent;
  text += word;
  if (!command.empty() && command != "DRAW") text += '=';
  return text;
}

}  // namespace aquarond
