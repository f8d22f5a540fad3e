#pragma once
/// The result files of a transient run: 128 slots, each writing the heads ("File of Times &
/// Heads") or the water balance ("File of Times & Fluxes") of one labelled node group, time by
/// time.

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "calc/results/FluxColumns.h"
#include "support/Index.h"
#include "support/Limits.h"

namespace aquarond {

class TModel;
class TLogSink;

/// What a result slot writes; the numbers are those of the slot record.
enum class TResultKind {
  Fluxes = 0,  ///< "File of Times & Fluxes": the water balance of the group
  Heads = 1,   ///< "File of Times & Heads": the heads of the group's nodes
};

/// The state of one result slot, as the batch commands and the writers see it.
struct TResultSlot {
  bool Open = false;           ///< the file is open for writing
  bool HeaderWritten = false;  ///< the header has been written
  TResultKind Kind = TResultKind::Heads;
  std::string GroupName;     ///< the label text that selected the nodes, at most 14 characters
  std::string FileName;      ///< the file as given to Open (full path)
  int FirstHeadAquifer = 1;  ///< first aquifer written to a heads file (1-based)
  int LastHeadAquifer = 1;   ///< last aquifer written to a heads file
  int FirstFluxAquifer = 1;  ///< first aquifer written to a flux file
  int LastFluxAquifer = 1;   ///< last aquifer written to a flux file
  bool ManyValues = false;   ///< one time's values exceed 250: a line per aquifer
  int NodeCount = 0;         ///< nodes in the group when the header was written
  std::vector<int> Columns;  ///< flux columns fixed by the header (1 .. 37, ascending)
};

/// How an opening (OPEN-H, OPEN, OPEN-Q item LABELTEXT=file) ended. The log line is written.
enum class TOpenStatus {
  Opened,         ///< the file was created for the group
  NoFreeSlot,     ///< all 128 slots are open: beep, and the command ends
  LabelNotFound,  ///< no node carries the label: beep
  CreateFailed,   ///< the file could not be created: the run pauses
};

/// Result of TResultFiles::Open.
struct TOpenResult {
  TOpenStatus Status = TOpenStatus::Opened;
  int Slot = 0;       ///< slot used (1 .. 128); 0 when none was taken
  int NodeCount = 0;  ///< nodes in the group
  /// True when the user hears a beep (no free slot, label not found).
  bool Beep() const { return Status == TOpenStatus::NoFreeSlot || Status == TOpenStatus::LabelNotFound; }
  /// True when the run pauses (creation failure).
  bool Pause() const { return Status == TOpenStatus::CreateFailed; }
  /// True when the remaining items of the command are dropped.
  bool EndsCommand() const { return Status == TOpenStatus::NoFreeSlot; }
};

/// How an UPPER or LOWER item ended. The log line (if any) is written.
enum class TRangeStatus {
  Set,        ///< the value was taken
  Corrected,  ///< the value was out of range and replaced by the default: beep
  NoSlot,     ///< no slot is being set up
};

/// How a CLOSE item ended. The log line is written.
enum class TCloseStatus {
  Closed,    ///< one or more slots with that file were closed
  NotOpen,   ///< a slot names the file but is not open
  NotFound,  ///< no slot names the file
};

/// The 128 result slots of a transient batch run, owned by the thread that runs the batch.
///
/// The batch interpreter calls Open for every LABELTEXT=file item of OPEN-H, OPEN (kind
/// Heads) and OPEN-Q (kind Fluxes), SetUpper / SetLower for the UPPER / LOWER items, Close for
/// every CLOSE item, CloseAll at the end of the run and on CLEAR. The calculation calls
/// PeriodStarted at the start of every stress period and WriteStep after every step that is to
/// be written (TResultStepWriter does both as a step observer). Log lines go to the sink.
///
/// A slot's group is the set of nodes whose result-file bit (Tnode::OutputFiles) is set,
/// always visited in node order. File names are used as given (the interpreter resolves them);
/// they keep the user's case. Files are Windows-1252 with CR LF, flushed after every record; a
/// failed write throws TFileError naming the file. A record holding a value that is not finite
/// is not written at all; the log says so instead.
///
/// The column width W of a run is fixed by the first header written after construction or
/// after the last StartRun, so every file of a run has the same columns (also the files opened
/// after CLEAR, which closes them all).
///
/// Threads: from the first Open until CloseAll every call must come from the thread that made
/// it: the thread that writes the files also closes them (a debug build asserts this). The
/// model and the sink are referred to, not owned, and must outlive this object; the destructor
/// closes every open file silently and takes the nodes out of their groups.
class TResultFiles {
public:
  /// Slots for model, logging to log (may be null).
  TResultFiles(TModel& model, TLogSink* log);
  ~TResultFiles();
  TResultFiles(const TResultFiles&) = delete;
  TResultFiles& operator=(const TResultFiles&) = delete;

  /// The balance source for flux files; not owned, may be null (flux records are then all 0).
  void SetFluxSource(TFluxSource* source) { fluxSource_ = source; }
  /// The balance source of flux files, or null.
  TFluxSource* FluxSource() const { return fluxSource_; }

  /// Opens a result file of the given kind for the nodes whose label (any label set) equals
  /// labelText, compared in upper case, or, when none does, contains it. Takes the lowest free
  /// slot, stores the first 14 characters of labelText as the group name, sets the aquifer
  /// range to 1 .. number of aquifers, closes any other slot with the same file and creates
  /// the file. Logs "\t<file> opened for <n> node[s]" (heads) or "\t<file> is a flux file for
  /// <n> node[s]" (fluxes), "\tMaximum number of files is open!", "\tLabel <text> not found !"
  /// or "\t<message>" of a creation failure. A failure leaves no slot taken and no bit set.
  TOpenResult Open(TResultKind kind, const std::string& labelText, const std::string& fileName);

  /// UPPER=value for the most recently opened slot: the first aquifer written (rounded). Out of
  /// range (below 1 or above the slot's last aquifer) it becomes 1 with "\tupper = 1 !"
  /// ("\tqupper = 1 !" for a flux slot). Without an open slot whose header is still to come:
  /// "\tNo file specified ! ".
  TRangeStatus SetUpper(double value);
  /// LOWER=value: the last aquifer written (rounded). Out of range (above the number of
  /// aquifers or below the slot's first aquifer) it becomes the number of aquifers L with
  /// "\tlower = L !" ("\tqlower = L !"). Without a slot: as SetUpper.
  TRangeStatus SetLower(double value);

  /// CLOSE item for fileName: closes every open slot with that file ("\t<file> is closed";
  /// throws TFileError when its last records cannot be written out); a slot of that name that
  /// is not open logs "\t<file> NOT open !", no slot "\t<file> not found !". Names are
  /// compared as paths (also two names of one existing file), or without regard to case when
  /// no slot matches so.
  TCloseStatus Close(const std::string& fileName);
  /// Closes every open slot, each with "\t<file> is closed" (end of the run, CLEAR, and after a
  /// failure). Never throws: a file whose last records cannot be written out logs the message
  /// ("\t" + message) instead, and a file that failed before is closed silently. The column
  /// width stays.
  void CloseAll();
  /// Start of a batch run: CloseAll, and the next header sets the column width anew.
  void StartRun();
  /// Aquifer ranges of every slot whose header is not yet written back to 1 .. number of
  /// aquifers (after a model was loaded).
  void ResetLayerRanges();

  /// Start of a stress period at model time `time` (d): the first header of the run fixes the
  /// column width from the head criterion errorCriterion (m); every open slot without a header
  /// writes it and the record of this time (flux records without storage).
  void PeriodStarted(double time, double errorCriterion);
  /// After a time step of timeStep days ending at `time` (d): every open slot writes its
  /// record, with the heads on the nodes (flux records: the balance over the step). A slot
  /// without a header writes it first. "\tValues not finite, nothing written to <file> at time
  /// <t>" replaces a record with a value that is not finite.
  void WriteStep(double time, double timeStep);

  /// Slot k (1 .. MaxResultSlots).
  const TResultSlot& Slot(int k) const;
  /// Number of open slots.
  int OpenCount() const;
  /// The slot set up by the most recent Open (1 .. 128), or 0.
  int CurrentSlot() const { return current_; }
  /// Column width W of the run, 0 until the first header is written.
  int ColumnWidth() const { return width_; }

private:
  void Log(const std::string& line) const;
  void CheckThread();
  int SelectGroup(int k, const std::string& labelText);
  void ClearGroup(int k);
  std::string CloseSlot(int k, bool logIt);
  void WriteHeader(int k, double errorCriterion);
  void WriteRecord(int k, double time, double timeStep);
  void WriteBytes(int k, const std::string& bytes);
  std::vector<int> GroupNodes(int k) const;

  TModel& model_;
  TLogSink* log_ = nullptr;
  TFluxSource* fluxSource_ = nullptr;
  std::array<TResultSlot, MaxResultSlots> slots_{};
  std::array<std::unique_ptr<std::ofstream>, MaxResultSlots> streams_{};
  int current_ = 0;               ///< slot of the most recent Open, 0 when none
  int width_ = 0;                 ///< W of the run, 0 before the first header
  double errorCriterion_ = 1e-4;  ///< head criterion of the latest period start, m
  std::thread::id owner_{};
  bool ownerSet_ = false;
};

}  // namespace aquarond
