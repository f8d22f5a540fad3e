#pragma once
/// The batch-file language: reads the batch text line by line and executes its commands (LOAD,
/// TIME, RUN, OPEN-H, SAVE, EVAL, DOS, ...), logging what it does.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "calc/TCalcEngine.h"
#include "calc/run/BatchLine.h"

namespace aquarond {

class TBatchServices;

/// Command indices of the batch language (positions in TCalcOptions::CommandWords).
enum class TBatchCommand {
  Help = 0,
  Load = 1,
  Time = 2,
  OpenH = 3,
  Draw = 4,
  Run = 5,
  Path = 6,
  Save = 7,
  HelpWord = 8,
  Close = 9,
  Clear = 10,
  Dos = 11,
  End = 12,
  Veluwe = 13,
  Exit = 14,
  OpenQ = 15,
  Open = 16,
  Eval = 17,
};

/// The state of a batch run.
struct TBatchState {
  std::filesystem::path ReadDir;   ///< folder of files to load
  std::filesystem::path WriteDir;  ///< folder of files to save
  std::string ReadName;            ///< base name of files to load (no folder, no extension)
  std::string WriteName;           ///< base name of files to save
  /// The run's current folder: relative folders and DOS programs start here. The project's
  /// folder at the start of a run; LOAD DIR and SAVE DIR change it.
  std::filesystem::path CurrentDir;
  TBatchCommand Command = TBatchCommand::Load;  ///< the command continuation lines belong to
  bool PendingRun = false;                      ///< a RUN was read and its stress period not yet calculated
  double Days = 0.0;                            ///< length T of the next stress period, d (DAYS, YEARS, MINUTES)
  int Steps = 1;                                ///< number of time steps n
  double Factor = 1.0;                          ///< growth factor f of the steps
  double Omega = 1.0;                           ///< time weight theta
  bool Draw = false;                            ///< refresh the views after every time step
  bool Ended = false;                           ///< END, EXIT or a stop ended the reading
};

/// Interprets a batch text with the services of one calculation (TBatchServices): its log,
/// model, result files, request flags and the program around the run. One object serves every
/// run of its calculation; the stress-period counter runs on over the runs.
class TBatchInterpreter {
public:
  /// The interpreter of a calculation's services (not owned).
  explicit TBatchInterpreter(TBatchServices& services);

  /// A transient run: sets the state for the start of a run (folders and names of the project,
  /// logged as "\tReading from " and "\tWriting to "), reads every line (ended by CR LF, LF or
  /// a lone CR), calculates a pending stress period, closes the result files and logs the total
  /// running time.
  void RunBatch(const std::string& batchText);

  /// Executes one raw line of a batch text (tests drive single lines; RunBatch uses it).
  void ExecuteLine(const std::string& rawLine);
  /// Calculates the pending stress period (the end of the text or the next command word).
  void RunPendingStressPeriod();

  /// The state of the run.
  const TBatchState& State() const { return state_; }
  /// The state, for setting up a run in tests.
  TBatchState& MutableState() { return state_; }
  /// Stress periods calculated by this calculation.
  int StressPeriodCount() const { return stressPeriods_; }
  /// Stress periods of the last run that stopped on an unstable calculation.
  int UnstableStressPeriods() const { return unstablePeriods_; }
  /// Stress periods of the last run that were skipped (a skip choice, or not calculated for
  /// want of storativities or a length) while the run went on.
  int SkippedStressPeriods() const { return skippedPeriods_; }

private:
  // --- commands ------------------------------------------------------------------------------
  void Execute(TBatchCommand command, const std::string& text, bool commandLine);
  void Help(const std::string& text, bool commandLine);
  void Time(TBatchItems& items);
  void RunItems(TBatchItems& items);
  void Draw(const std::string& text);
  void Veluwe(const std::string& text);
  void Load(TBatchItems& items);
  void Save(TBatchItems& items);
  void Clear();
  void Dos(const std::string& text);
  void Eval(TBatchItems& items);
  void Open(TBatchCommand command, TBatchItems& items);
  void Close(TBatchItems& items);
  void Path(TBatchItems& items, bool commandLine);

  // --- LOAD and SAVE -------------------------------------------------------------------------
  void LoadItem(const TBatchItem& item);
  void LoadDirectory(const std::string& value);
  void LoadProject(const std::string& value);
  /// Reads a model file; false when it failed (logged, model cleared).
  bool LoadModel(const std::filesystem::path& file);
  /// Reads a parameter file into the quantity (kind, index) and logs logLine; a file of another
  /// model is reported (naming projectFile when the project file listed it).
  void LoadQuantity(const std::string& key, int kind, int index, const std::filesystem::path& file,
                    const std::string& logLine, const std::string& projectFile);
  /// Reads the thickness, anisotropy, storativity or extra file.
  void LoadDataFile(const std::string& key, const std::filesystem::path& file, const std::string& logLine,
                    const std::string& projectFile);
  void LoadPhreaticThickness(const std::string& value);
  /// Reports a failed read: "\t" + message for input/output errors, else "\tCannot load KEY
  /// into file"; then pauses.
  void LoadFailed(const std::exception& failure, const std::string& key, const std::filesystem::path& file);
  /// A model already exists: log and ask to stop; true when loading may go on (never).
  bool RefuseWhenModelExists();
  /// Folders and names follow a loaded project or model file.
  void FollowFile(const std::filesystem::path& file);
  void SaveItem(const TBatchItem& item);
  void SaveQuantity(const std::string& key, int kind, int index, const std::filesystem::path& file);
  void SaveProject(const std::string& value);
  void SetReadDir(const std::filesystem::path& folder);
  void SetWriteDir(const std::filesystem::path& folder);

  // --- helpers -------------------------------------------------------------------------------
  /// Runs body on each item of a command's items, in order, until the items end, the batch
  /// process stops or body answers false (the rest of the line is left). A malformed item ends
  /// the command: beforeRemark runs (when given), then the item's remark is logged.
  void ForEachItem(TBatchItems& items, const std::function<bool(const TBatchItem&)>& body,
                   const std::function<void()>& beforeRemark = {});
  void Log(const std::string& line);
  /// The file a VALUE names for loading (case-insensitive fallback) or saving.
  std::filesystem::path FileToLoad(const std::string& value) const;
  std::filesystem::path FileToSave(const std::string& value) const;
  /// VALUE with its extension replaced by (or given) extension, resolved for saving.
  std::filesystem::path FileToSaveAs(const std::string& value, const std::string& extension) const;
  bool Stopping() const;
  void ResetForRun();

  TBatchServices& services_;
  TBatchState state_;
  int stressPeriods_ = 0;
  int unstablePeriods_ = 0;  ///< of the last run
  int skippedPeriods_ = 0;   ///< of the last run
};

}  // namespace aquarond
