/*
 * Carries out the alter-grid editing of the document's model. The map's signals for the current
 * node and for node drags arrive in CurrentChanged, Dragged, DragEnded and DragCancelled. Each
 * command calls a free editing function that returns a TEditResult. Report turns the result's
 * notice into a beep or a message. Finish runs after every ended or cancelled drag and after each
 * command whose edit was done: it adopts the result's nodes, tells the document and redraws the
 * map. The selection lives in lastCurrent_ and previous_, and SelectedNode checks the pair against
 * the model each time it is asked.
 */
#include "TNetworkEditController.h"

#include <QAction>
#include <QApplication>

#include "TDataPanel.h"
#include "TDocument.h"
#include "TMapWidget.h"
#include "files/TPrompt.h"
#include "modes/TCommandEntry.h"
#include "network/LayerEditing.h"
#include "network/NetworkRefinement.h"
#include "network/TNodeDrag.h"
#include "support/Limits.h"
#include "tables/TDataTables.h"

namespace aquarond {

// Connects the map's node signals and hooks DrawSelection into the map's network drawing, so the
// selected connection is painted whenever the network draws its edit state.
TNetworkEditController::TNetworkEditController(TCommandContext& context, QObject* parent)
    : QObject(parent), context_(context) {
  TMapWidget& map = context_.Map();
  connect(&map, &TMapWidget::currentNodeChanged, this, &TNetworkEditController::CurrentChanged);
  connect(&map, &TMapWidget::nodeDragged, this, &TNetworkEditController::Dragged);
  connect(&map, &TMapWidget::nodeDragEnded, this, &TNetworkEditController::DragEnded);
  connect(&map, &TMapWidget::nodeDragCancelled, this, &TNetworkEditController::DragCancelled);
  map.Netwerk().DrawEditState = [this] { DrawSelection(); };
}

TNetworkEditController::~TNetworkEditController() = default;

// Leaving moResize cancels a running drag before node dragging is switched off, so the node goes
// back to its start. Entering moResize takes the current node as lastCurrent_ with previous_ at 0,
// so nothing is selected until the current node moves to a neighbour.
void TNetworkEditController::ModeChanged(Tmode from, Tmode to) {
  if (from == moResize && to != moResize) {
    if (drag_) DragCancelled();
    context_.Map().SetNodeDragging(false);
    if (QAction* relocate = context_.Command("actionRelocateNode")) relocate->setChecked(false);
    previous_ = 0;
  }
  if (to == moResize && from != moResize) {
    lastCurrent_ = context_.Document().Model().CurrentNode;
    previous_ = 0;
    UpdateCommands();
  }
}

// Gives previous_ only in moResize, when both numbers name existing nodes and those nodes are
// neighbours. Example: current 7 and previous_ 3, with 3 connected to 7, gives 3. If an edit
// leaves 3 unconnected to 7, it gives 0 without previous_ being touched.
int TNetworkEditController::SelectedNode() const {
  const TModel& model = context_.Document().Model();
  const Tnode* current = model.Node(model.CurrentNode);
  const Tnode* previous = model.Node(previous_);
  if (context_.MainStatus().Mode != moResize || !current || !previous || !TModel::IsNeighbour(*current, *previous))
    return 0;
  return previous_;
}

// A repeat of the same number is ignored, so previous_ never becomes the current node itself. The
// selection is taken before the shift, so the map redraws when a highlight appears, moves or
// disappears, and not when neither state had one. Example: lastCurrent_ 5 and a click on neighbour
// 9 gives previous_ 5 and selection 5, so the map redraws.
void TNetworkEditController::CurrentChanged(int number) {
  if (context_.MainStatus().Mode != moResize || number == lastCurrent_) return;
  const int selectedBefore = SelectedNode();
  previous_ = lastCurrent_;
  lastCurrent_ = number;
  UpdateCommands();
  if (selectedBefore != 0 || SelectedNode() != 0) context_.Map().Redraw();
}

// Commands the window does not provide come back null and are skipped.
void TNetworkEditController::UpdateCommands() {
  const bool selected = SelectedNode() != 0;
  for (const char* name : {"actionSwapConnection", "actionAddNode"})
    if (QAction* action = context_.Command(name)) action->setEnabled(selected);
}

// Runs inside the map's drawing. It draws nothing without a selection, or when either end cannot
// be mapped to pixels.
void TNetworkEditController::DrawSelection() {
  const int other = SelectedNode();
  if (other == 0) return;
  TNetwerk& view = context_.Map().Netwerk();
  const TModel& model = context_.Document().Model();
  TPixelPoint a, b;
  const Tnode& current = *model.Node(model.CurrentNode);
  const Tnode& selected = *model.Node(other);
  if (!view.ToScreen(current.X, current.Y, a) || !view.ToScreen(selected.X, selected.Y, b)) return;
  // Three pixels wide: the line and its neighbours across the steeper direction.
  const bool steep = std::abs(b.Y - a.Y) > std::abs(b.X - a.X);
  // With exclusive-or off, the three segments are painted in the marker colour and do not combine
  // with the picture below them.
  view.SetXorMode(false);
  view.SetPenColor(view.MarkerColor());
  for (int offset = -1; offset <= 1; ++offset) {
    // The offset goes across the line. Example: a (0,0) and b (2,10) is steep, so segments are
    // drawn at x-1, x and x+1.
    const int dx = steep ? offset : 0, dy = steep ? 0 : offset;
    view.Segment(a.X + dx, a.Y + dy, b.X + dx, b.Y + dy);
  }
}

// The result's Done is returned whatever the notice, so a done edit can still carry a warning.
bool TNetworkEditController::Report(const TEditResult& result) {
  switch (result.Notice) {
    case TEditNotice::None: break;
    case TEditNotice::Beep: QApplication::beep(); break;
    case TEditNotice::Error: context_.Prompt().Show(TMessageKind::Error, result.Message); break;
    case TEditNotice::Warning: context_.Prompt().Show(TMessageKind::Warning, result.Message); break;
  }
  return result.Done;
}

// Extent and centre are recomputed only when the network changed. A result with CurrentNode 0
// keeps the model's current node.
void TNetworkEditController::Finish(const TEditResult& result) {
  TModel& model = context_.Document().Model();
  if (result.Done) {
    model.ComputeExtent();
    model.ComputeCenter();
  }
  // The selection the edit names; the current node as the edit left it (numbers may have moved).
  if (result.CurrentNode > 0) model.CurrentNode = result.CurrentNode;
  // lastCurrent_ is set before the map is told of the current node. A currentNodeChanged carrying
  // that number is then ignored by CurrentChanged and leaves previous_ as the result set it.
  lastCurrent_ = model.CurrentNode;
  previous_ = result.SelectedNode;
  UpdateCommands();
  if (result.Done) context_.Document().NetworkEdited();  // tables, status line and map follow
  context_.Map().SetCurrentNode(model.CurrentNode);
  context_.Map().Redraw();
  context_.RefreshCurrentNode();
}

// Counts up to ConfirmMarkedAbove go ahead without a question. Larger counts need Yes.
bool TNetworkEditController::Confirm(int count, const char* question) {
  return count <= ConfirmMarkedAbove || context_.Prompt().Ask(question, TButtons::YesNo) == TAnswer::Yes;
}

// Releasing the command with a drag running ends the drag and keeps the node's new place. Leaving
// the mode instead cancels the drag.
void TNetworkEditController::Relocate(bool on) {
  if (!on && drag_) DragEnded();
  context_.Map().SetNodeDragging(on);
}

// The first move of a drag creates the TNodeDrag on the current node with the map's snap settings.
// Without a current node the move is ignored. Later moves go to the same drag.
void TNetworkEditController::Dragged(double x, double y, bool ctrl, bool inside) {
  TModel& model = context_.Document().Model();
  if (!drag_) {
    if (!model.Node(model.CurrentNode)) return;
    const TNetwerk& view = context_.Map().Netwerk();
    drag_ = std::make_unique<TNodeDrag>(model, model.CurrentNode, TSnapGrid{view.Snap, view.SnapX, view.SnapY});
  }
  drag_->MoveTo(x, y, ctrl, inside);
  context_.Map().Redraw();
  context_.RefreshCurrentNode();
}

void TNetworkEditController::DragEnded() {
  if (!drag_) return;
  // The edit counts as done only when a coordinate changed. A press and release in place still
  // passes through Finish for the redraw, but the document is not told of an edit.
  const bool moved = drag_->Node().X != drag_->StartX() || drag_->Node().Y != drag_->StartY();
  drag_.reset();
  TEditResult result;
  result.Done = moved;
  Finish(result);
}

void TNetworkEditController::DragCancelled() {
  if (!drag_) return;
  // Cancel puts the node back at its start. The default result then refreshes the map without
  // announcing an edit.
  drag_->Cancel();
  drag_.reset();
  Finish({});
}

// The current node and the selected neighbour name the connection. A refusal is reported and
// leaves the model and selection untouched.
void TNetworkEditController::Swap() {
  TModel& model = context_.Document().Model();
  const TEditResult result = SwapConnection(model, model.CurrentNode, SelectedNode());
  Report(result);
  if (result.Done) Finish(result);
}

void TNetworkEditController::AddNode() {
  TModel& model = context_.Document().Model();
  // Uses the same pair of nodes as Swap. Only a done edit reaches Finish.
  const TEditResult result = aquarond::AddNode(model, model.CurrentNode, SelectedNode());
  Report(result);
  if (result.Done) Finish(result);
}

void TNetworkEditController::RemoveNode() {
  TModel& model = context_.Document().Model();
  // Full removal of the current node. RemoveBoundary below passes BoundaryElements instead.
  const TEditResult result = aquarond::RemoveNode(model, model.CurrentNode, TRemoveMode::Full);
  Report(result);
  if (result.Done) Finish(result);
}

void TNetworkEditController::RemoveBoundary() {
  TModel& model = context_.Document().Model();
  const TEditResult result = aquarond::RemoveNode(model, model.CurrentNode, TRemoveMode::BoundaryElements);
  Report(result);
  if (result.Done) Finish(result);
}

void TNetworkEditController::AddMarked() {
  TModel& model = context_.Document().Model();
  // The question is asked only when nodes are marked. With none marked, RefineMarkedArea runs
  // without one.
  if (model.CountMarked() > 0 && !Confirm(model.CountMarked(), EditText::ConfirmAdd)) return;
  const TEditResult result = RefineMarkedArea(model);
  Report(result);
  if (result.Done) {
    Finish(result);
  } else if (result.CurrentNode > 0) {
    context_.Map().SetCurrentNode(result.CurrentNode);  // the node with too many neighbours
  }
}

void TNetworkEditController::RemoveMarked() {
  TModel& model = context_.Document().Model();
  const int marked = model.CountMarked();
  // No question when nothing, or every node, is marked.
  if (marked > 0 && marked < model.NodeCount() && !Confirm(marked, EditText::ConfirmRemove)) return;
  const TEditResult result = RemoveMarkedNodes(model, TRemoveMode::Full);
  Report(result);
  if (result.Done) Finish(result);
}

void TNetworkEditController::RemoveMarkedBoundary() {
  TModel& model = context_.Document().Model();
  // Counts only marked boundary nodes, so the question concerns the nodes this command touches.
  const int marked = model.CountMarkedBoundary();
  if (marked > 0 && !Confirm(marked, EditText::ConfirmRemoveBoundary)) return;
  const TEditResult result = RemoveMarkedNodes(model, TRemoveMode::BoundaryElements);
  Report(result);
  if (result.Done) Finish(result);
}

void TNetworkEditController::MarkNodes() {
  // The dialog opens with the last choice. The choice is kept before marking, so the next dialog
  // starts from it even when the marking is refused.
  const std::optional<TGridMarkChoice> choice = TfrmMarkGridNodes::Ask(markChoice_, context_.Window());
  if (!choice) return;
  markChoice_ = *choice;
  TModel& model = context_.Document().Model();
  const TEditResult result =
      choice->ByAngle ? MarkNodesByAngle(model, choice->Value) : MarkNodesByCount(model, choice->Value);
  Report(result);
  if (result.CurrentNode > 0) context_.Map().SetCurrentNode(result.CurrentNode);  // the grid error
  // Marking changes only the marks, so the document hears MarksEdited rather than NetworkEdited.
  if (result.Done) context_.Document().MarksEdited();
}

void TNetworkEditController::InsertLayer() { ChangeLayer(true); }
void TNetworkEditController::RemoveLayer() { ChangeLayer(false); }

void TNetworkEditController::ChangeLayer(bool insert) {
  TModel& model = context_.Document().Model();
  // The data panel's active tab decides whether xtra layers or network layers change.
  const bool xtra = context_.DataPanel().Tables().ActiveTab() == TTableTab::Xtra;
  const int count = xtra ? model.TopSystem.XtraCount() : model.LayerCount();
  // The refusals that need no number come before the question.
  TEditResult refused;
  // At MaxAquifers, InsertNetworkLayer itself produces the refusal, so its own notice and message
  // are shown.
  if (insert && !xtra && count >= MaxAquifers) refused = InsertNetworkLayer(model, 1);
  if (insert && xtra && count >= MaxXtraRegisters) refused.Notice = TEditNotice::Beep;
  // Removing the only network layer, or with no xtra layers, beeps.
  if (!insert && count <= (xtra ? 0 : 1)) refused.Notice = TEditNotice::Beep;
  if (refused.Notice != TEditNotice::None) {
    Report(refused);
    return;
  }
  const std::string title = std::string(insert ? "Insert " : "Remove ") + (xtra ? "xtra layer" : "network layer");
  // Inserting asks 1 to count+1 with count+1 (append) offered. Removing asks 1 to count with the
  // last offered. Example: 3 layers, insert asks 1 to 4 and offers 4.
  const std::optional<int> n = context_.Prompt().AskInteger(title, "Number of  layer : ", 1, insert ? count + 1 : count,
                                                            insert ? count + 1 : count);
  if (!n) return;
  TEditResult result;
  if (xtra) {
    result = insert ? InsertXtraLayer(model, *n) : RemoveXtraLayer(model, *n);
  } else {
    result = insert ? InsertNetworkLayer(model, *n) : RemoveNetworkLayer(model, *n);
    // The heads a profile shows follow their aquifers. The aquifer range of a section is limited
    // to the model's aquifers where it is drawn.
    TGlobalOptions& options = context_.Document().Options();
    // Only a done network-layer change shifts the profile's aquifer numbering.
    if (result.Done) {
      if (insert)
        options.Profile.InsertAquifer(*n);
      else
        options.Profile.DeleteAquifer(*n);
    }
  }
  // Both kinds of layer change announce the network edit only when Report says the edit was done.
  if (Report(result)) context_.Document().NetworkEdited();
}

}  // namespace aquarond
