#pragma once
/// The calculation options window without its widgets: the state of every control, the rules
/// that keep the controls consistent, storing them into the calculation options, the batch
/// editor's word lists and word insertion, and opening and saving the batch file. The window
/// shows this state and hands every user action to it; the tests drive it directly.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options/TWindowPlacement.h"
#include "support/HelpTopics.h"

namespace aquarond {

class TBestanden;
class TCalcOptions;
class TEFileInOut;
class TGlobalOptions;
class TModel;

/// The two pages of the window.
enum class TCalcOptionsPage { Options, BatchEditor };

/// What storing the options did beyond the options themselves.
struct TCalcOptionsStored {
  bool HeadsRestored = false;    ///< the heads from before the last calculation were put back
  bool BatchRegistered = false;  ///< the batch text was registered as an untitled batch file
  bool operator==(const TCalcOptionsStored&) const = default;
};

/// The controls of the calculation options window over the options, model and registry of a
/// TEFileInOut (none owned; all must outlive the form). Open fills the controls; the setters
/// below apply the window's rules as the user acts; Accept stores everything ("&OK", and the
/// second step of "C&alculate"). A form that is dropped without Accept stores nothing
/// ("&Cancel").
class TCalcOptionsForm {
public:
  static constexpr int MinimumIterations = 20;                         ///< lowest value of both iteration fields
  static constexpr int MaximumIterations = 100000;                     ///< highest value of both iteration fields
  static constexpr double MaximumRelax = 10.0;                         ///< highest relaxation factor that may be typed
  static constexpr int OptionsHelpContext = HelpContext::CalcOptions;  ///< help topic of the page "Options"
  static constexpr int BatchHelpContext = HelpContext::BatchEditor;    ///< help topic of the batch editor

  /// A form over options (whose CalcOptions must be io's) and io's model and registry.
  TCalcOptionsForm(TGlobalOptions& options, TEFileInOut& io);

  // --- the controls --------------------------------------------------------------------------
  TCalcOptionsPage Page = TCalcOptionsPage::Options;  ///< the page shown
  bool Steady = true;                                 ///< "&Steady state" selected (else "&Transient")
  bool TransientEnabled = false;                      ///< "&Transient" can be chosen
  bool PhreaticChecked = false;                       ///< "&Phreatic top aquifer" ticked
  bool PhreaticEnabled = false;                       ///< ... and can be changed
  int MinIterations = MinimumIterations;              ///< "M&inimum iterations"
  int MaxIterations = 5000;                           ///< "M&aximum iterations"
  std::string RelaxText;                              ///< "&Relaxation factor"
  std::string ErrorText;                              ///< "&Error of heads", m
  std::string M3ErrorText;                            ///< "&Water balance error", m3/d
  bool UndoEnabled = false;                           ///< "U&ndo enabled" ticked
  bool UndoRequested = false;                         ///< "&Undo last calculation" was pressed
  bool UndoButtonEnabled = false;                     ///< "&Undo last calculation" can be pressed
  bool SaveLog = false;                               ///< "Save &log file" ticked
  bool SaveLogEnabled = false;                        ///< ... and can be changed
  bool LogNameVisible = false;                        ///< the log-file name field and "&Browse..." are shown
  std::string LogFileName;                            ///< the log-file name field
  std::string BatchText;                              ///< the editor's text, lines separated by "\n"
  TWindowPlacement Placement;                         ///< where the window is (stored with the options)

  // --- filling and the rules -----------------------------------------------------------------
  /// Fills every control from the options, the model and the registry and shows page:
  /// "&Transient" only with a batch text, "M&inimum iterations" always 20, the relaxation factor
  /// only when 0.5 <= RELAX < 2 (else 0), the placement of CalcOptionsWindow.
  void Open(TCalcOptionsPage page);
  /// "&Steady state" (true) or "&Transient" (false) chosen: the phreatic box follows, then the
  /// log controls.
  void ChooseSteady(bool steady);
  /// "Save &log file" ticked or cleared; then the log controls.
  void SetSaveLog(bool on);
  /// The log-file name chosen with "&Browse..." (or typed).
  void SetLogFileName(std::string name) { LogFileName = std::move(name); }
  /// Leaving either iteration field: a maximum below the minimum takes the minimum's value.
  void LeaveIterationField();
  /// Another page shown. Turning to "Options" selects "&Transient" when the editor holds text,
  /// else "&Steady state" with "&Transient" disabled; then the log controls.
  void TurnToPage(TCalcOptionsPage page);
  /// "U&ndo enabled" ticked or cleared.
  void SetUndoEnabled(bool on);
  /// "&Undo last calculation": the button disables itself; the heads come back when the window
  /// is left with "&OK" or "C&alculate".
  void RequestUndo();
  /// The calculation options the form stores into (the word lists come from them).
  const TCalcOptions& CalcOptions() const;
  /// The help topic of the page shown.
  int HelpContext() const { return Page == TCalcOptionsPage::Options ? OptionsHelpContext : BatchHelpContext; }

  // --- storing -------------------------------------------------------------------------------
  /// Nothing when every field can be stored; otherwise a message naming the field and what is
  /// wrong with it.
  std::optional<std::string> Check() const;
  /// "&OK": writes the placement and every control into the options (Check must have passed;
  /// throws TDataError otherwise). The batch file becomes modified when it is registered and its
  /// text changed; a batch text without a registered batch file is registered as "untitled".
  /// With the undo request the heads from before the last calculation are put back; then, with
  /// undo switched off, the snapshot is dropped; then the request is cleared.
  TCalcOptionsStored Accept();

  // --- "C&alculate" ----------------------------------------------------------------------------
  /// Its first step: an empty batch text selects "&Steady state"; otherwise, on the batch
  /// editor, "&Transient".
  void PrepareCalculation();
  /// Its last step, after the run: true when the run left no nodes (the window closes as
  /// cancelled); otherwise the relaxation field shows 0 for a stored RELAX outside 0.5 .. 2
  /// (else that value) and "&Undo last calculation" follows the snapshot.
  bool AfterCalculation();

  // --- batch files ---------------------------------------------------------------------------
  /// "Open a batch file": the open dialog for the batch file. On OK an unregistered project
  /// is registered under the file's name with ".fpr" (modified); the file's text replaces the
  /// editor's; the batch file is registered under that name; OpenDir becomes its folder. A read
  /// failure is reported through io's prompt. True when a file was read.
  bool OpenBatchFile();
  /// "Save a batch file ": the save dialog for the batch file. On OK the batch file is
  /// registered under the chosen name and the editor's text, which becomes the batch text, is
  /// written to it; SaveDir becomes its folder. A failure is reported. True when written.
  bool SaveBatchFile();

  // --- word lists ------------------------------------------------------------------------------
  /// The words offered for a command of the editor's first list: load names for LOAD and SAVE,
  /// time words for TIME, "UPPER" and "LOWER" for OPEN-H and OPEN-Q, "OFF" for DRAW, iteration
  /// words for RUN, the per-node quantity names for EVAL, none for any other.
  static std::vector<std::string> ItemWords(std::string_view command, const TCalcOptions& options);
  /// What double-clicking word types at the caret: a line break when the editor is not empty;
  /// for a word of command's second list (command not empty) eight blanks, the word and "="
  /// (no "=" after a DRAW word); a command word (command empty) as it is.
  static std::string WordInsertion(bool editorEmpty, std::string_view word, std::string_view command);

private:
  /// "Save &log file" enabled only while "&Transient" is selected; while it is ticked the name
  /// field is shown, and an empty field gets the project's log name.
  void UpdateLogControls();
  /// The project's folder and base name with ".log"; empty while the project is untitled.
  std::string ProposedLogName() const;
  /// The value shown in the relaxation field for a stored RELAX.
  static std::string RelaxShown(double relax);

  TGlobalOptions& options_;
  TEFileInOut& io_;
  TModel& model_;
  TBestanden& registry_;
  bool phreaticPossible_ = false;
};

}  // namespace aquarond
