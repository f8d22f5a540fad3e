#pragma once
/// Editing a network by hand: swapping the diagonal of two triangles, putting a node on a
/// connection, removing a node and closing its hole, and removing marked nodes. Every operation
/// answers whether it was done or refused (with the text the user is shown), the connections it
/// drew anew and the selection that follows. A refused operation leaves the model as it was; a
/// successful one keeps ElementCount right and marks the network modified.

#include <string>
#include <utility>
#include <vector>

#include "model/TModel.h"

namespace aquarond {

/// How an outcome reaches the user.
enum class TEditNotice {
  None,     ///< nothing to say
  Beep,     ///< a beep only
  Error,    ///< an error box with Message
  Warning,  ///< a warning box with Message
};

/// The outcome of an edit. Node numbers are those after the edit.
struct TEditResult {
  bool Done = false;                             ///< the network (or the layers) changed
  TEditNotice Notice = TEditNotice::None;        ///< how Message reaches the user
  std::string Message;                           ///< text of the notice ("" for None and Beep)
  std::vector<std::pair<int, int>> Connections;  ///< connections made or kept by the edit, to draw anew
  int CurrentNode = 0;                           ///< node to make current afterwards (0: keep)
  int SelectedNode = 0;                          ///< other end of the selected connection afterwards (0: none)
  std::vector<int> Skipped;                      ///< marked nodes an operation could not remove
  bool operator==(const TEditResult&) const = default;
};

/// Texts of the edits.
namespace EditText {
inline constexpr const char* CannotSwap = "Cannot swap selected connection";
inline constexpr const char* CannotRemove = "Cannot remove node";
inline constexpr const char* NoBoundaryNode = "No boundary node selected";
inline constexpr const char* NoMarkedNodes = "No marked nodes";
inline constexpr const char* CannotDeleteAll = "Cannot delete all nodes";
inline constexpr const char* NoMarkedBoundary = "No marked boundary node(s)";
inline constexpr const char* ConfirmAdd = "Add nodes in marked area";
inline constexpr const char* ConfirmRemove = "Remove marked nodes";
inline constexpr const char* ConfirmRemoveBoundary = "Remove marked boundary nodes";
}  // namespace EditText

/// Marked-node commands ask the user to confirm when more nodes than this are marked.
inline constexpr int ConfirmMarkedAbove = 3;

/// The two triangles along connection a - c seen from a: P is a's neighbour directly after c in
/// a's counter-clockwise list, Q the one directly before (0 where the connection has no triangle
/// on that side). Numbers 1-based.
struct TConnectionSides {
  int P = 0;
  int Q = 0;
};
/// The sides of connection a - c; both 0 when a and c are not connected.
TConnectionSides ConnectionSides(const TModel& model, int a, int c);

/// Replaces connection a - c (the diagonal of triangles a, P, c and a, c, Q) by P - Q. Refused
/// ("Cannot swap selected connection") for a boundary connection, when P or Q has 20
/// connections, when P and Q are connected already, or when either new triangle is not larger
/// than 5 % of the two old ones together. Afterwards P is current and P - Q selected.
TEditResult SwapConnection(TModel& model, int a, int c);

/// Puts a new node at the middle of connection a - c, numbered (c + a) div 4 + (P + Q) div 4
/// (the nodes from there on move up), its data averaged from a and c, connected to a, c, P and
/// Q (a boundary node connected to a, P and c on a boundary connection). Refused with a beep
/// when the model holds MaxNodes or P or Q has 20 connections. Afterwards the new node is
/// current and its connection to c selected.
TEditResult AddNode(TModel& model, int a, int c);

/// What removing a node removes.
enum class TRemoveMode {
  Full,              ///< the node goes and its hole is closed with new connections
  BoundaryElements,  ///< a boundary node goes with its elements; its neighbours become boundary nodes
};

/// Polygon corner of a hole, m.
struct THolePoint {
  double X = 0.0;
  double Y = 0.0;
};

/// How a hole closes: the connections added, as pairs of 0-based corner indices.
struct THoleClosing {
  bool Complete = false;                       ///< the hole is cut into counter-clockwise triangles
  std::vector<std::pair<int, int>> Diagonals;  ///< n - 3 connections when complete
};

/// Closes the counter-clockwise polygon (3 .. 21 corners) left by a removed node: starting at
/// the corner of the largest interior angle, a corner b cuts off the triangle next to it whose
/// angle at b lies nearer to 60 degrees (a sharper angle counting double), moving on to the next
/// corner while both lie 100 or more from it, and giving up after as many tries as corners (at
/// once for four). Only a counter-clockwise triangle holding no other corner is cut off, so a
/// complete closing never folds or overlaps.
THoleClosing CloseHole(const std::vector<THolePoint>& polygon);

/// Removes node p. Full removal needs at least 4 nodes; for a boundary node also at least 3
/// neighbours, every inner neighbour seeing the new boundary connection q1 - qn under less than
/// 144 degrees and consecutive neighbours more than 10 degrees apart; and a hole that closes
/// (CloseHole) with no neighbour above 20 connections. Refused with "Cannot remove node".
/// Boundary-element removal needs a boundary node ("No boundary node selected"), at least 4
/// nodes, no boundary connection between consecutive neighbours and no boundary node among
/// q2 .. q(n-1) (refused with a beep). When p was current its first neighbour becomes current.
TEditResult RemoveNode(TModel& model, int p, TRemoveMode mode);

/// Removes the marked nodes (BoundaryElements: the marked boundary nodes) in passes from the
/// highest number down until a pass removes none; nodes the rules keep stay. Refused with "No
/// marked nodes", "Cannot delete all nodes" (full removal with every node marked) or "No marked
/// boundary node(s)". Nodes kept because their hole would not close are listed in Skipped and
/// named in a warning. The extent is recomputed.
TEditResult RemoveMarkedNodes(TModel& model, TRemoveMode mode);

}  // namespace aquarond
