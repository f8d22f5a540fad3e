/*
 * Runs a network generator one step at a time on a model it does not own. The fixed nodes are read
 * from a table into nodes 1 .. n, derived classes add nodes on the input lines and inside the
 * areas, and the shared code builds the elements, relaxes the interior nodes and renumbers.
 * NextStep drives the cycle: it rolls the model back with PrepareStep, runs the step with RunStep,
 * and moves step_ on by the result code, so a step can run again after an interruption. The counts
 * fixedNodeCount_ and segmentNodeCount_ and the frontLinks_ snapshot taken by one step are what
 * PrepareStep and later steps rely on. SaveDataFile and CreateAquifers turn the current state into
 * a network file or into a model with aquifers.
 */
#include "network/TGridGenerator.h"

#include <cmath>
#include <string_view>

#include "model/NeighbourOrder.h"
#include "network/NetworkCheck.h"
#include "support/Index.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

// Strips only spaces and tabs from both ends, as a view into the caller's text: "  12.5\t" gives
// "12.5".
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

/// Sets a flag for the duration of a scope.
class TRunningFlag {
public:
  // The destructor clears the flag even when the guarded code throws, so NextStep cannot leave the
  // generator marked as running.
  explicit TRunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~TRunningFlag() { flag_ = false; }
  TRunningFlag(const TRunningFlag&) = delete;
  TRunningFlag& operator=(const TRunningFlag&) = delete;

private:
  bool& flag_;
};

}  // namespace

TGridGenerator::TGridGenerator(TModel& model, TGenerationProgress* progress)
    : model_(model), progress_(progress != nullptr ? progress : &silent_) {
  TextLines.fill(" ");
  TextLines[0] = GeneratorHeaderLine;
}

// --- virtual operations ----------------------------------------------------------------------

void TGridGenerator::Reset() {
  // Reset ends in a virtual call, so a derived generator's ClearWorkArrays also empties its own
  // arrays.
  fixedNodeCount_ = 0;
  model_.Clear();
  step_ = GenerationStep::FixedNodes;
  ClearWorkArrays();
}

void TGridGenerator::ClearWorkArrays() {
  elements_.Clear();
  numbering_.Reset(0);
  frontLinks_.clear();
}

// Codes not listed give "", which NextStep still stores as the message. The spacing-contrast text
// names failingNode_ from the last Elements run and shows 0, 0 when that node does not exist.
std::string TGridGenerator::ResultMessage(int code) const {
  switch (code) {
    case StepResult::Success: return "The network has now been generated";
    case StepResult::Interrupted: return "Interruption by escape key";
    case StepResult::TooManyElements: return "Sorry, more than " + std::to_string(MaxElements) + " elements !";
    case StepResult::SpacingContrast: {
      const Tnode* node = model_.Node(failingNode_);
      return "Sorry, spacing contrast too high !\nGeneration stopped at node number " + std::to_string(failingNode_) +
             "\nPosition: x= " + FormatFixed(node != nullptr ? node->X : 0.0, 2) +
             "   y= " + FormatFixed(node != nullptr ? node->Y : 0.0, 2);
    }
    case StepResult::IllConditioned: return "ill-conditioned or erroneous data set !";
    case StepResult::TooManyNodes: return "Sorry, more than " + std::to_string(MaxNodes) + " nodes !";
    default: return "";
  }
}

// failingNode_ is copied whatever the result, so ResultMessage can name the node of a
// spacing-contrast failure right after this call.
int TGridGenerator::Elements() {
  TElementStep step{elements_, Progress(), ElementRules()};
  const int result = GenerateElements(model_, step, FrontStartNode(), SearchHalfWidth());
  failingNode_ = step.FailingNode;
  return result;
}

// Always answers success: a failure of the numbering can only leave by exception, before
// ApplyNewNumbering touches the model's order.
int TGridGenerator::RenumberNodes() {
  ComputeNodeNumbering(model_, RenumberCandidates(), numbering_);
  ApplyNewNumbering();
  return StepResult::Success;
}

void TGridGenerator::ApplyNewNumbering() { model_.ApplyNodeOrder(numbering_.OldOfNew); }

std::string TGridGenerator::FixedNodeLine(const Tnode& node) const {
  return FormatFixedWidth(node.X, 11, 3) + " " + FormatFixedWidth(node.Y, 11, 3);
}

// Maps fixed node i to the node that holds it now. With NewOfOld = {3, 1, 2}, fixed node 1 is node
// 3; a missing or non-positive entry leaves i itself.
int TGridGenerator::NodeOfFixed(int i) const {
  const std::vector<int>& newOfOld = numbering_.NewOfOld;
  return i <= static_cast<int>(newOfOld.size()) && newOfOld[ZeroBased(i)] > 0 ? newOfOld[ZeroBased(i)] : i;
}

// In step 0 the table is read again, so the file matches the current table. A read error keeps its
// fixed-node row and gets the save suffix.
void TGridGenerator::SaveDataFile(const std::filesystem::path& file) {
  try {
    if (step_ == GenerationStep::FixedNodes) ReadFixedNodes();
    // The edge tables are read again until "Nodes on segments" has consumed them.
    if (step_ == GenerationStep::FixedNodes || step_ == GenerationStep::NodesOnSegments) ReadEdgeInput();
  } catch (const TGeneratorInputError& error) {
    throw TGeneratorInputError(std::string(error.what()) + "\nUnable to save data", error.FixedNodeRow());
  }
  TNetworkFileInfo info;
  info.GeneratorType = GeneratorKind();
  // A network section only for a network with elements: an open boundary (step 7) has none.
  const bool network =
      step_ == GenerationStep::RelaxGrid || step_ == GenerationStep::RenumberNodes || step_ == GenerationStep::Complete;
  info.Section = network ? 3 : 2;
  info.C = fixedNodeCount_;
  // Each fixed node is written from the node it lives in now, found through NodeOfFixed, because
  // renumbering may have moved it.
  for (int i = 1; i <= fixedNodeCount_; ++i) info.GeneratorLines.push_back(FixedNodeLine(*model_.Node(NodeOfFixed(i))));
  WriteInputSections(info);

  const int count = model_.NodeCount();
  // Holds, per node, the 1-based fixed-node index the node came from, and 0 for generated nodes.
  // Fixed node 2 renumbered to node 5 sets entry 4 to 2.
  std::vector<int> inputPointOfNode(static_cast<std::size_t>(count), 0);
  for (int i = 1; i <= fixedNodeCount_ && i <= count; ++i) inputPointOfNode[ZeroBased(NodeOfFixed(i))] = i;
  for (int i = 1; i < HeaderLineCount; ++i)
    model_.Header[static_cast<std::size_t>(i)] = TextLines[static_cast<std::size_t>(i)];
  model_.ComputeExtent();
  WriteNetworkFile(file, model_, info, inputPointOfNode);
  FileName = file;
  Modified = false;
}

// --- the cycle -------------------------------------------------------------------------------

const char* TGridGenerator::StepCaption(int step) {
  // Steps 1 and 7 reuse the captions of steps 0 and 3.
  switch (step) {
    case GenerationStep::FixedNodes: return "Fixed nodes";
    case GenerationStep::Complete: return "Fixed nodes";
    case GenerationStep::NodesOnSegments: return "Nodes on segments";
    case GenerationStep::NodesInRegions: return "Nodes in regions";
    case GenerationStep::Elements: return "Elements";
    case GenerationStep::RelaxGrid: return "Relax grid";
    case GenerationStep::RenumberNodes: return "Renumber nodes";
    case GenerationStep::Blocked: return "Nodes in regions";
    default: return "";
  }
}

// Step 0 waits on the fixed-node table alone; every later step that can run waits on the edge
// tables.
bool TGridGenerator::NextStepEnabled() const {
  if (step_ == GenerationStep::Complete || step_ == GenerationStep::Blocked) return false;
  return step_ == GenerationStep::FixedNodes ? fixedNodeReady_ : edgeReady_;
}

bool TGridGenerator::CreateAquifersEnabled() const {
  return step_ == GenerationStep::RelaxGrid || step_ == GenerationStep::RenumberNodes ||
         step_ == GenerationStep::Complete;
}

// Steps 0 and 2 read the edge tables themselves when they run, so they are kept. From any later
// step the cycle restarts at step 0.
void TGridGenerator::InputChanged() {
  if (step_ != GenerationStep::FixedNodes && step_ != GenerationStep::NodesOnSegments)
    step_ = GenerationStep::FixedNodes;
  Modified = true;
}

void TGridGenerator::FixedNodesChanged() {
  step_ = GenerationStep::FixedNodes;
  Modified = true;
}

// The virtual ResetCounters lets a derived generator zero its own counters at the same moment.
void TGridGenerator::DataReset() {
  Modified = true;
  ResetCounters();
  step_ = GenerationStep::FixedNodes;
  FixedNodesInModel = false;
}

// Undoes what later steps left, so the given step starts from the state its predecessor produced.
// Rerunning "Nodes on segments" keeps only the fixed nodes and clears their links and boundary
// marks. "Nodes in regions" cuts the list back to the nodes placed on segments. "Elements" removes
// every neighbour link and restores each node's front link from the snapshot, using 0 for a node
// beyond it.
void TGridGenerator::PrepareStep(int step) {
  switch (step) {
    case GenerationStep::NodesOnSegments:
      model_.TruncateNodes(fixedNodeCount_);
      for (Tnode* node : model_.Nodes) {
        node->FrontLink = 0;
        node->SetBoundary(false);
      }
      break;
    case GenerationStep::NodesInRegions: model_.TruncateNodes(segmentNodeCount_); break;
    case GenerationStep::Elements:
      for (Tnode* node : model_.Nodes) {
        while (node->Degree() > 0) node->Neighbours.Delete(node->Degree());
        const std::size_t k = ZeroBased(node->Number);
        node->FrontLink = k < frontLinks_.size() ? frontLinks_[k] : 0;
      }
      model_.ElementCount = 0;
      break;
    default: break;
  }
}

int TGridGenerator::RunStep(int step) {
  switch (step) {
    case GenerationStep::FixedNodes:
      Reset();
      ReadFixedNodes();
      // generatedCount_ restarts from the fixed nodes; NewNode raises it for each node placed
      // later.
      generatedCount_ = fixedNodeCount_;
      model_.ElementCount = 0;
      model_.ComputeExtent();
      return StepResult::Success;
    case GenerationStep::NodesOnSegments: {
      ReadEdgeInput();
      const int result = NodesOnLines();
      // The segment-node count is set here only on success, so a failed run leaves the count that
      // PrepareStep cuts back to.
      if (result == StepResult::Success) segmentNodeCount_ = model_.NodeCount();
      return result;
    }
    case GenerationStep::NodesInRegions: {
      const int result = NodesInAreas();
      if (result == StepResult::Success) {
        // Takes a snapshot of every node's front link in model order; PrepareStep restores it
        // before each run of "Elements".
        frontLinks_.clear();
        for (const Tnode* node : model_.Nodes) frontLinks_.push_back(node->FrontLink);
      }
      return result;
    }
    case GenerationStep::Elements: return Elements();
    case GenerationStep::RelaxGrid: return RelaxGrid();
    case GenerationStep::RenumberNodes: return RenumberNodes();
    default: return StepResult::Success;
  }
}

TGenerationReport TGridGenerator::NextStep() {
  TGenerationReport report;
  report.Step = step_;
  // While a step runs, and in steps 1 and 7, the report holds only the step.
  if (running_ || step_ == GenerationStep::Complete || step_ == GenerationStep::Blocked) return report;
  const int step = step_;
  const bool readsInput = step == GenerationStep::FixedNodes || step == GenerationStep::NodesOnSegments;
  int result = StepResult::Success;
  // Cleared first, so report.Notice carries only what this step set through SetNotice.
  notice_.clear();
  {
    TRunningFlag running(running_);
    try {
      PrepareStep(step);
      result = RunStep(step);
    } catch (const TAquarondError& error) {
      report.Message = error.what();
      report.Failed = true;
      if (const auto* input = dynamic_cast<const TGeneratorInputError*>(&error))
        report.FixedNodeRow = input->FixedNodeRow();
      // Bad input keeps the step for the user to mend it; a failure later starts again.
      step_ = readsInput ? step : GenerationStep::FixedNodes;
    }
  }
  // After an exception, and for any step other than "Elements", the status line shows the node
  // count.
  report.Status = step == GenerationStep::Elements && !report.Failed ? std::to_string(model_.ElementCount) + " elements"
                                                                     : NodeStatus(model_.NodeCount());
  Progress().Status(report.Status);
  // An exception leaves Result at 0 and skips the step transition below.
  if (report.Failed) return report;

  report.Result = result;
  if (result == StepResult::Success) {
    Modified = true;
    report.Notice = notice_;
    switch (step) {
      case GenerationStep::FixedNodes: step_ = GenerationStep::NodesOnSegments; break;
      case GenerationStep::NodesOnSegments: step_ = GenerationStep::NodesInRegions; break;
      case GenerationStep::NodesInRegions: step_ = GenerationStep::Elements; break;
      case GenerationStep::Elements: step_ = GenerationStep::RelaxGrid; break;
      case GenerationStep::RelaxGrid: step_ = GenerationStep::RenumberNodes; break;
      case GenerationStep::RenumberNodes:
        step_ = GenerationStep::Complete;
        report.Message = ResultMessage(StepResult::Success);
        break;
      default: break;
    }
  } else if (result == StepResult::Interrupted) {
    // step_ stays where it was, so the next call reruns the interrupted step after PrepareStep
    // rolls it back. Any partial numbering is dropped.
    numbering_.Reset(0);
    report.Message = ResultMessage(result);
    report.Warning = true;
  } else if (result == StepResult::OpenBoundary && step == GenerationStep::NodesOnSegments) {
    // Blocked until the input changes: the open chain gives no front to fill.
    step_ = GenerationStep::Blocked;
    report.Message = ResultMessage(result);
    report.Warning = true;
  } else {
    // Any other code, including an open boundary from a step other than "Nodes on segments",
    // restarts the cycle at step 0 as a failure.
    step_ = GenerationStep::FixedNodes;
    report.Message = ResultMessage(result);
    report.Failed = true;
  }
  return report;
}

// --- fixed nodes -----------------------------------------------------------------------------

double TGridGenerator::CellDouble(const std::string& text) {
  double value = 0.0;
  // The text is trimmed before parsing, but the message quotes it as given.
  if (!ParseDouble(Trimmed(text), value)) throw TDataError("\"" + text + "\" is not a valid number");
  return value;
}

int TGridGenerator::CellInt(const std::string& text) {
  int value = 0;
  if (!ParseInt(Trimmed(text), value)) throw TDataError("\"" + text + "\" is not a valid whole number");
  return value;
}

std::string TGridGenerator::NodeStatus(int count) { return std::to_string(count) + " nodes"; }

// Unlike ReadFixedNodes, this raises generatedCount_, so that count includes every node placed
// after step 0.
Tnode& TGridGenerator::NewNode(double x, double y) {
  Tnode& node = model_.AppendNode();
  node.X = x;
  node.Y = y;
  node.FrontLink = 0;
  ++generatedCount_;
  Progress().NodeMade(node);
  return node;
}

// The row limit is checked before the model is cleared, so an oversized table leaves the model
// untouched.
void TGridGenerator::ReadFixedNodes() {
  const int rows = static_cast<int>(FixedNodeRows.size());
  if (rows > MaxFixedNodes)
    throw TGeneratorInputError("Sorry, more than " + std::to_string(MaxFixedNodes) + " nodes!", 0);
  model_.Clear();
  model_.AddLabelSet();
  model_.Nodes.SetCapacity(rows);
  fixedNodeCount_ = 0;
  // resize keeps the flags of rows already checked, so only rows whose flag is unset are compared
  // again; each such check runs against all earlier rows.
  DuplicateChecked.resize(static_cast<std::size_t>(rows), false);
  Progress().Status("checking for duplicated nodes");
  TLabelFile& labels = model_.LabelSet(1);
  bool interrupted = false;
  for (int i = 1; i <= rows; ++i) {
    const TCellRow& row = FixedNodeRows[ZeroBased(i)];
    try {
      const double x = CellDouble(row.size() > 0 ? row[0] : std::string());
      const double y = CellDouble(row.size() > 1 ? row[1] : std::string());
      // After an interrupt, the remaining unchecked rows are read without the duplicate test and
      // keep their flag unset, so the next read checks them.
      if (!interrupted && !DuplicateChecked[ZeroBased(i)]) {
        for (int j = 1; j < i; ++j) {
          const Tnode& other = *model_.Node(j);
          // Only exact coordinate equality counts as a duplicate. Nodes 1 .. i-1 are rows 1 ..
          // i-1, because the model was cleared and every earlier row was appended.
          if (other.X == x && other.Y == y) {
            throw TDataError("Duplicated nodes " + std::to_string(j) + " and " + std::to_string(i));
          }
        }
        DuplicateChecked[ZeroBased(i)] = true;
      }
      Tnode& node = model_.AppendNode();
      node.X = x;
      node.Y = y;
      node.FrontLink = 0;
      ReadFixedNodeColumns(i, node);
      node.SetLabelIndex(1, i - 1);
      labels.Names.push_back("fixed node " + std::to_string(i));
      ++fixedNodeCount_;
      Progress().NodeMade(node);
    } catch (const TDataError& error) {
      // Any cell error is rethrown with the 1-based row, which the report uses to select that row.
      throw TGeneratorInputError("Error reading fixed node " + std::to_string(i) + "\n" + error.what(), i);
    }
    // Every 100 rows the status is updated and the receiver may interrupt. The interrupt only
    // stops the duplicate checks, not the reading.
    if (i % 100 == 0) {
      Progress().Status(NodeStatus(i));
      if (Progress().Yield()) interrupted = true;
    }
  }
}

// --- relaxation ------------------------------------------------------------------------------

int TGridGenerator::RelaxGrid() {
  // FrontLink serves here as a pin: it is 1 for nodes up to the segment-node count and 0 for nodes
  // placed inside the areas, and only the nodes with 0 may move.
  const int count = model_.NodeCount();
  const auto link = [&](int n) -> int& { return model_.Node(n)->FrontLink; };
  for (int i = 1; i <= count; ++i) link(i) = i > segmentNodeCount_ ? 0 : 1;
  // An input node with at most one fixed neighbour holds its neighbours in place as well.
  std::vector<int> holders;
  // Counts each segment node's neighbours that are also segment nodes; a node with at most one
  // such neighbour is a holder.
  for (int i = 1; i <= segmentNodeCount_ && i <= count; ++i) {
    int fixedNeighbours = 0;
    for (const Tnode* neighbour : model_.Node(i)->Neighbours) fixedNeighbours += neighbour->Number <= segmentNodeCount_;
    if (fixedNeighbours <= 1) holders.push_back(i);
  }
  for (int i : holders) {
    for (Tnode* neighbour : model_.Node(i)->Neighbours) neighbour->FrontLink = 1;
  }
  // The elements around each node, for the fold test.
  std::vector<std::vector<int>> elementsOf(static_cast<std::size_t>(count));
  // Each element index is filed under its three corners; a corner outside 1 .. count is skipped.
  for (int k = 0; k < model_.ElementCount; ++k) {
    for (const std::vector<int>* corner : {&elements_.First, &elements_.Second, &elements_.Third}) {
      const int n = (*corner)[static_cast<std::size_t>(k)];
      if (n >= 1 && n <= count) elementsOf[ZeroBased(n)].push_back(k);
    }
  }
  // True only when every element around n still has positive twice-area, that is,
  // counter-clockwise orientation; a degenerate element counts as folded.
  const auto unfolded = [&](int n) {
    for (int k : elementsOf[ZeroBased(n)]) {
      const std::size_t e = static_cast<std::size_t>(k);
      const Tnode& a = *model_.Node(elements_.First[e]);
      const Tnode& b = *model_.Node(elements_.Second[e]);
      const Tnode& c = *model_.Node(elements_.Third[e]);
      if (!((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X) > 0.0)) return false;
    }
    return true;
  };

  // The sweeps stop once the summed displacement, scaled to screen pixels, falls below sqrt(10 *
  // nodes). For 1000 nodes that limit is 100 pixels.
  const double stopSum = std::sqrt(10.0 * count);
  for (int sweep = 1; sweep <= 3; ++sweep) {
    double sum = 0.0;  // m
    for (int i = 1; i <= count; ++i) {
      Tnode& node = *model_.Node(i);
      // Pinned nodes and nodes without neighbours are skipped.
      if (node.FrontLink != 0 || node.Degree() == 0) continue;
      double mx = 0.0, my = 0.0;
      for (const Tnode* neighbour : node.Neighbours) {
        mx += neighbour->X;
        my += neighbour->Y;
      }
      // The displacement points to the neighbours' centroid. With neighbours at (2, 0), (0, 2),
      // (-1, 0) and (0, -1), a node at the origin gets 0.25, 0.25 and moves by 1.2 times that, to
      // 0.3, 0.3.
      const double dx = mx / node.Degree() - node.X;
      const double dy = my / node.Degree() - node.Y;
      const double oldX = node.X, oldY = node.Y;
      node.X += 1.2 * dx;
      node.Y += 1.2 * dy;
      if (unfolded(i)) {
        Progress().NodeMoved(node);
      } else {
        node.X = oldX;  // over-relaxation would fold an element: keep the node where it was
        node.Y = oldY;
      }
      // The computed displacement counts towards the stop test even when the move was undone.
      sum += std::abs(dx) + std::abs(dy);
    }
    if (Progress().Yield() || sum * Progress().PixelsPerUnit() < stopSum) break;
  }
  // Every link becomes -1 once the sweeps end.
  for (Tnode* node : model_.Nodes) node->FrontLink = -1;
  model_.ComputeExtent();
  return StepResult::Success;
}

// --- the model ---------------------------------------------------------------------------------

void TGridGenerator::CreateAquifers(int layerCount) {
  // Both checks come first, so a refused call changes nothing.
  if (!CreateAquifersEnabled()) throw TDataError("Aquifers can be created once the elements are generated");
  if (layerCount < 1 || layerCount > MaxAquifers) throw TDataError("Invalid number");
  for (int i = 1; i <= model_.NodeCount(); ++i) {
    OrderNeighbours(*model_.Node(i));
    if (i % 10 == 0) Progress().Status("sorting node " + std::to_string(i));
  }
  // Only the first finding is reported.
  const std::vector<TNetworkFinding> findings = CheckNetwork(model_);
  if (!findings.empty()) throw TDataError("The generated network is not consistent:\n" + findings.front().Text);
  model_.CreateAquifers(layerCount);
  for (Tnode* node : model_.Nodes) {
    node->VX = 0.0;
    node->VY = 0.0;
  }
  model_.Header[0] = ModelHeaderStart;
  for (int i = 1; i < HeaderLineCount; ++i)
    model_.Header[static_cast<std::size_t>(i)] = TextLines[static_cast<std::size_t>(i)];
  model_.ComputeExtent();
  model_.ComputeCenter();
  Modified = false;
}

}  // namespace aquarond
