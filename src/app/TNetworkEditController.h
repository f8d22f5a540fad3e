#pragma once
/// The network editing of alter-grid mode in the window: the selected connection and its
/// highlight, the node drag, and the commands that swap, add, remove, refine, mark and change the
/// layers, each reported to the user and announced to the document.

#include <QObject>
#include <memory>

#include "TfrmMarkGridNodes.h"
#include "model/Tmode.h"
#include "network/NetworkEditing.h"

namespace aquarond {

class TCommandContext;
class TNodeDrag;

/// Owned by the main window (Qt parent); works on the window's document and map through the
/// command context, which outlives it.
///
/// Selection: the current node and the node current before it, when the two are connected, form
/// the selected connection; it is drawn thick in the marker colour at the end of every redraw and
/// enables "Swap connection" and "Add node" (actionSwapConnection, actionAddNode).
///
/// Relocation: while "Relocate node" is down the map drags nodes: a press on a node starts the
/// drag, the node follows the pointer as long as the editing rules accept the place (a refused
/// place leaves the node at the last accepted one; the pointer is not moved), the release ends
/// it and Esc puts the node back where it was.
class TNetworkEditController : public QObject {
  Q_OBJECT
public:
  TNetworkEditController(TCommandContext& context, QObject* parent);
  ~TNetworkEditController() override;

  /// The window changed its working mode: entering alter-grid mode starts without a selection,
  /// leaving it ends a drag (the node goes back), "Relocate node" and the selection.
  void ModeChanged(Tmode from, Tmode to);
  /// The other end of the selected connection (the current node is the first), 0 for none.
  int SelectedNode() const;

  void Relocate(bool on);       ///< "Relocate node" (Ins) pressed or released
  void Swap();                  ///< "Swap connection" (F2)
  void AddNode();               ///< "Add node" (F3)
  void RemoveNode();            ///< "Remove node" (F4)
  void AddMarked();             ///< "Add marked nodes" (F5)
  void RemoveMarked();          ///< "Remove marked nodes" (F6)
  void RemoveBoundary();        ///< "Remove boundary node elements" (F7)
  void RemoveMarkedBoundary();  ///< "Remove marked boundary node elements" (F8)
  void MarkNodes();             ///< "Mark nodes with >" (F9)
  void InsertLayer();           ///< "Insert layer" (F11)
  void RemoveLayer();           ///< "Remove layer" (F12)

private:
  void CurrentChanged(int number);
  void Dragged(double x, double y, bool ctrl, bool inside);
  void DragEnded();
  void DragCancelled();
  /// Tells the user what the result says; false when it was refused.
  bool Report(const TEditResult& result);
  /// After an edit: the selection the result names, the document told, the map redrawn.
  void Finish(const TEditResult& result);
  /// Asks Yes/No when more than ConfirmMarkedAbove nodes count.
  bool Confirm(int count, const char* question);
  void UpdateCommands();
  void DrawSelection();
  void ChangeLayer(bool insert);

  TCommandContext& context_;
  int lastCurrent_ = 0;  ///< current node as last seen
  int previous_ = 0;     ///< the node current before it
  std::unique_ptr<TNodeDrag> drag_;
  TGridMarkChoice markChoice_{true, 180};  ///< the last choice of "Mark nodes"
};

}  // namespace aquarond
