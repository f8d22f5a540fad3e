#pragma once
/// Assigning scattered xyz points to their nearest nodes: the selection of points near the
/// boundary, the ways several points at one node are combined, and the import of a whole file
/// into one data column.

#include <array>
#include <string>

#include "calc/formula/TFormulaBackup.h"
#include "model/TParamLaag.h"

namespace aquarond {

class TModel;
class Tnode;
class TXyzReader;

/// Which points count when their nearest node lies on the boundary (points nearest to an
/// interior node always count).
enum class TXyzSelection {
  AllData = 0,         ///< every point
  NearBoundary = 1,    ///< points closer than half the node's two boundary connections
  WithinBoundary = 2,  ///< points inside the model's corner at the node, or on the node
};

/// How the points of one node make its value.
enum class TXyzOperation {
  Average = 0,       ///< the mean of its points
  Maximum = 1,       ///< the largest of its points
  Minimum = 2,       ///< the smallest of its points
  NearestPoint = 3,  ///< the point closest to the node (the first of equals)
  Sum = 4,           ///< the sum of its points
};

/// Captions of the selections, in the order of TXyzSelection.
inline constexpr std::array<const char*, 3> XyzSelectionCaptions{"All data", "Within model and near boundary",
                                                                 "Only within model boundary"};
/// Captions of the operations, in the order of TXyzOperation.
inline constexpr std::array<const char*, 5> XyzOperationCaptions{
    "Average at a node", "Maximum at a node", "Minimum at a node", "Nearest point", "Sum at a node "};

/// Whether the point (x, y), m, whose nearest node is node, counts under selection. An interior
/// node takes every point. For a boundary node, NearBoundary takes a point closer to it than
/// half the sum of its distances to its first and last neighbour (its boundary neighbours);
/// WithinBoundary takes a point within 0.01 m of it, or one whose direction from it, turned
/// counter-clockwise from the direction to its first neighbour, does not pass (within 1e-6
/// radians) the direction to its last neighbour: the point lies inside the model's corner there.
/// A boundary node with fewer than two neighbours has no corner: only AllData takes its points.
bool XyzPointCounts(const TModel& model, const Tnode& node, double x, double y, TXyzSelection selection);

/// True when the xyz import and the interpolation may fill quantity target of model: an existing
/// value column that holds plain data (not a fixed-head state, a mark, a derived value, the
/// vector pair or a coordinate).
bool IsFillableColumn(const TModel& model, TParamLaag target);

/// What an import did.
struct TXyzImportResult {
  TFormulaBackup Undo;  ///< the column before the import: Undo.Restore(model) takes it back
  int Points = 0;       ///< points read
  int Assigned = 0;     ///< points that counted under the selection
};

/// Imports the points of reader into column target of model (IsFillableColumn): the column is
/// cleared first (values 0; for a label column every node's label removed), then every point
/// goes to its nearest node when it counts under selection, where operation combines it with the
/// node's earlier points. A label column takes the point's text, or appends it after a blank to
/// the node's text of earlier points (a point without text changes nothing); the set keeps only
/// the names still used. After the last point the file of the column is marked modified.
///
/// On any failure (a line that cannot be read, no memory) the column is put back exactly as it
/// was and the exception is passed on; the file is then not marked modified.
TXyzImportResult ImportXyz(TModel& model, TParamLaag target, TXyzReader& reader, TXyzSelection selection,
                           TXyzOperation operation);

/// ImportXyz from the file fileName; labels are read for a label column.
TXyzImportResult ImportXyzFile(TModel& model, TParamLaag target, const std::string& fileName, TXyzSelection selection,
                               TXyzOperation operation);

}  // namespace aquarond
