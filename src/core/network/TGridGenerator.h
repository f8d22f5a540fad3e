#pragma once
/// The base of the network generators: the step-by-step generation cycle, the fixed-node
/// input, the element and renumbering work arrays, the relaxation, the conversion of the
/// finished network into a model with aquifers, and the generator's network file.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "files/NetworkFile.h"
#include "model/TModel.h"
#include "network/ElementGeneration.h"
#include "network/GridTables.h"
#include "network/Renumbering.h"
#include "network/TGenerationProgress.h"
#include "support/Errors.h"

namespace aquarond {

/// Steps of the generation cycle, in the order "Next step" runs them: 0 -> 2 -> 3 -> 4 -> 5 ->
/// 6 -> 1. Step 7 is the blocked state after an open boundary.
namespace GenerationStep {
inline constexpr int FixedNodes = 0;
inline constexpr int Complete = 1;
inline constexpr int NodesOnSegments = 2;
inline constexpr int NodesInRegions = 3;
inline constexpr int Elements = 4;
inline constexpr int RelaxGrid = 5;
inline constexpr int RenumberNodes = 6;
inline constexpr int Blocked = 7;
}  // namespace GenerationStep

/// Fixed nodes a generator accepts.
inline constexpr int MaxFixedNodes = MaxNodes;
/// Line 1 of a generator's text lines and of its network file.
inline constexpr const char* GeneratorHeaderLine = NetworkHeaderStart;
/// The message of a data file a generator cannot open.
inline constexpr const char* IncompatibleDataFileText = "Incompatible Data File ";

/// Bad input in a table: the message, and the 1-based fixed-node row to select (0: none).
class TGeneratorInputError : public TDataError {
public:
  TGeneratorInputError(const std::string& message, int fixedNodeRow) : TDataError(message), row_(fixedNodeRow) {}
  int FixedNodeRow() const { return row_; }

private:
  int row_;
};

/// What "Next step" did, for the window or the batch runner to show.
struct TGenerationReport {
  int Step = 0;          ///< the step that ran
  int Result = 0;        ///< its result code (StepResult); 0 also when an input error stopped it
  std::string Message;   ///< the message to show ("" when nothing is to be shown)
  bool Warning = false;  ///< shown as a warning (interrupt, open boundary) rather than an error
  bool Failed = false;   ///< an error: an input error or a result code from 2 on
  int FixedNodeRow = 0;  ///< fixed-node row to select (1-based; 0 none)
  std::string Status;    ///< status line after the step ("125 nodes", "240 elements")
  /// A warning about input the step passed over although it went on (shown after a success).
  std::string Notice;
};

/// Base of the generators. Owns its working storage (allocated once) and works on the model's
/// node list, which it clears and fills; the model is not owned. Progress (drawing, status,
/// interrupt) goes to a TGenerationProgress, which is not owned either.
class TGridGenerator {
public:
  /// A generator at step 0 with empty input, working on model (not owned). progress may be null
  /// (nothing drawn, never interrupted).
  explicit TGridGenerator(TModel& model, TGenerationProgress* progress = nullptr);
  virtual ~TGridGenerator() = default;
  TGridGenerator(const TGridGenerator&) = delete;
  TGridGenerator& operator=(const TGridGenerator&) = delete;

  // --- the virtual operations, in their slot order ------------------------------------------
  /// Fixed-node count 0, the model cleared, step 0, the work arrays cleared.
  virtual void Reset();
  /// Zeros in the element and renumbering arrays (derived classes also clear their input).
  virtual void ClearWorkArrays();
  /// The message that belongs to a result code.
  virtual std::string ResultMessage(int code) const;
  /// "Nodes in regions": nodes inside the areas; a StepResult code.
  virtual int NodesInAreas() { return StepResult::Success; }
  /// "Nodes on segments": nodes along the input lines; a StepResult code.
  virtual int NodesOnLines() { return StepResult::Success; }
  /// "Elements": the advancing front with this generator's constants.
  virtual int Elements();
  /// "Renumber nodes": computes and applies the new numbering; 0. Throws TDataError when the
  /// network falls apart (the numbering stays the identity).
  virtual int RenumberNodes();
  /// Writes the data file (atomically): in step 0 the fixed nodes are read first. Throws
  /// TGeneratorInputError ("..." + "\nUnable to save data") for bad input, TFileError when the
  /// file cannot be written. Clears the modified flag.
  virtual void SaveDataFile(const std::filesystem::path& file);
  /// Reads a data file into the input tables; throws and leaves everything as it was when the
  /// file is refused. Answers an information text to show ("" for none).
  virtual std::string OpenDataFile(const std::filesystem::path& file) = 0;
  /// Zeros the derived classes' private counters.
  virtual void ResetCounters() {}

  // --- the cycle ---------------------------------------------------------------------------
  /// Runs the current step and moves on as its result says (see GenerationStep). Ignored (an
  /// empty report) in steps 1 and 7 and while a step runs.
  TGenerationReport NextStep();
  /// The current step.
  int Step() const { return step_; }
  /// Caption of "Next step" in a step.
  static const char* StepCaption(int step);
  /// True while a step runs (commands are ignored).
  bool Running() const { return running_; }
  /// True when "Next step" may be pressed: the step's readiness flag is set (never in 1 and 7).
  bool NextStepEnabled() const;
  /// True when "Create aquifers" may be chosen: steps 5, 6 and 1.
  bool CreateAquifersEnabled() const;
  /// The input changed: past "Nodes on segments" (or complete, or blocked) back to step 0.
  void InputChanged();
  /// The fixed-node table changed: from step 2 on back to step 0 (the nodes read are stale).
  void FixedNodesChanged();
  /// New input as a whole (example, hexagon, file): modified, counters reset, step 0.
  void DataReset();
  void SetFixedNodeReady(bool ready) { fixedNodeReady_ = ready; }  ///< readiness of the fixed-node table
  void SetEdgeReady(bool ready) { edgeReady_ = ready; }            ///< readiness of the edge tables
  /// Step 0: the fixed nodes from the first table become nodes 1 .. n of the cleared model,
  /// label set 1 naming them "fixed node <i>". Throws TGeneratorInputError with the row.
  void ReadFixedNodes();
  /// Moves the nodes placed inside areas towards the centroid of their neighbours (at most
  /// three sweeps; a move that would fold one of the node's elements is not made). Answers 0.
  int RelaxGrid();
  /// Applies the numbering of the renumbering arrays to the model.
  void ApplyNewNumbering();
  /// Turns the generated network into a model with layerCount aquifers (1 .. MaxAquifers):
  /// neighbours ordered, the network checked, aquifers created, the header lines set, extent
  /// and centre. Throws TDataError when not allowed in this step, for a bad count ("Invalid
  /// number") or with the checker's first finding; the model is then unchanged but for the
  /// order of its neighbour lists. The node vectors are zeroed: the mesh generator's spacings
  /// held there are no flow vectors of the new model.
  void CreateAquifers(int layerCount);

  // --- data --------------------------------------------------------------------------------
  std::vector<TCellRow> FixedNodeRows;                 ///< the fixed-node table: x, y (and more per generator)
  std::vector<bool> DuplicateChecked;                  ///< per fixed-node row: passed the duplicate check
  std::array<std::string, HeaderLineCount> TextLines;  ///< line 1 the header, 2 .. 15 project information
  std::filesystem::path FileName;                      ///< the network file the data is saved to
  bool Modified = false;                               ///< input or results changed since the last save
  bool FixedNodesInModel = false;                      ///< the fixed nodes came from an XY file

  int FixedNodeCount() const { return fixedNodeCount_; }             ///< fixed nodes read in step 0
  int SegmentNodeCount() const { return segmentNodeCount_; }         ///< nodes after "Nodes on segments"
  int GeneratedNodeCount() const { return generatedCount_; }         ///< running count of nodes
  int FailingNode() const { return failingNode_; }                   ///< node named by result 3
  const TElementArrays& ElementArrays() const { return elements_; }  ///< corners of the elements
  const TRenumberArrays& Numbering() const { return numbering_; }    ///< new and old numbers
  /// The model worked on.
  TModel& Model() const { return model_; }

protected:
  /// Step 2, first half: reads the edge tables (throws TGeneratorInputError).
  virtual void ReadEdgeInput() {}
  /// Generator kind in line 16 of the data file: 3 grid, 4 mesh.
  virtual int GeneratorKind() const = 0;
  /// Number of cells of a fixed-node row (2: x, y).
  virtual int FixedNodeColumns() const { return 2; }
  /// Step 0: reads the generator's own cells of fixed-node row (1-based) into its node, which
  /// holds x and y already; may rewrite the cells. Throws TDataError for a bad cell.
  virtual void ReadFixedNodeColumns(int /*row*/, Tnode& /*node*/) {}
  /// The data file's line of a fixed node ("%11.3f %11.3f" with x and y).
  virtual std::string FixedNodeLine(const Tnode& node) const;
  /// The generator's own input sections of the data file; sets info.A and info.B.
  virtual void WriteInputSections(TNetworkFileInfo& info) const = 0;
  /// Start node of the element front and initial search half-width R0 (m).
  virtual int FrontStartNode() const { return 1; }
  virtual double SearchHalfWidth() const { return 0.0; }
  virtual TElementRules ElementRules() const { return GridElementRules; }
  /// Start candidates of the renumbering.
  virtual std::vector<int> RenumberCandidates() const { return {}; }

  void SetStep(int step) { step_ = step; }
  void SetSegmentNodeCount(int count) { segmentNodeCount_ = count; }
  void SetGeneratedCount(int count) { generatedCount_ = count; }
  /// Appends a new node at (x, y) with link 0 and tells the progress; throws "To many nodes" at
  /// the limit (callers test the limit first).
  Tnode& NewNode(double x, double y);
  /// The progress receiver (a silent one when none was given).
  TGenerationProgress& Progress() const { return *progress_; }
  /// A warning for the report of the step that runs (TGenerationReport::Notice).
  void SetNotice(std::string text) { notice_ = std::move(text); }
  /// "<n> nodes" for the status line.
  static std::string NodeStatus(int count);
  /// Parses a cell as a real number; throws TDataError naming the text.
  static double CellDouble(const std::string& text);
  /// Parses a cell as an integer; throws TDataError naming the text.
  static int CellInt(const std::string& text);

private:
  int RunStep(int step);
  /// Puts the model back to the state the previous step left, so that a step can run again.
  void PrepareStep(int step);
  /// Node holding fixed node i (1-based) now: its new number once renumbered.
  int NodeOfFixed(int i) const;

  TModel& model_;
  TGenerationProgress silent_;
  TGenerationProgress* progress_;
  TElementArrays elements_;
  TRenumberArrays numbering_;
  std::vector<int> frontLinks_;  ///< the front as "Nodes in regions" left it, per node
  std::string notice_;           ///< warning of the running step
  int segmentNodeCount_ = 0;
  int failingNode_ = 0;
  int generatedCount_ = 0;
  bool fixedNodeReady_ = false;
  bool edgeReady_ = false;
  int fixedNodeCount_ = 0;
  int step_ = GenerationStep::FixedNodes;
  bool running_ = false;
};

}  // namespace aquarond
