/*
 * Imports scattered points into one model column. A TNearestNode built from the model maps each
 * point to its nearest node, and XyzPointCounts filters the points of boundary nodes by the
 * selection. A per-node TNodeWork accumulates values according to the operation, and these are
 * written to the model only after the whole reader is consumed. Label columns are instead built
 * directly on the nodes and then packed. A backup taken before any change is restored on any
 * exception, and the target is marked modified only when the import completes.
 */
#include "interpolate/XyzImport.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "calc/formula/EvaluateFormula.h"
#include "interpolate/TNearestNode.h"
#include "interpolate/XyzFile.h"
#include "model/NeighbourOrder.h"
#include "model/TModel.h"
#include "model/Tnode.h"
#include "support/Index.h"

namespace aquarond {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
/// A point this close to a boundary node lies on it, m.
constexpr double OnNodeDistance = 0.01;
/// Directions this close count as equal, radians.
constexpr double AngleTolerance = 1e-6;

/// Angle of direction b turned counter-clockwise from direction a, radians in [0, 2 pi).
double TurnFrom(double a, double b) {
  // One correction each way is enough while b - a lies within one turn; e.g. a = 3π/2, b = π/2
  // gives -π, corrected to π.
  double turn = b - a;
  if (turn < 0.0) turn += TwoPi;
  if (turn >= TwoPi) turn -= TwoPi;
  return turn;
}

/// The per-node working state of an import: the value so far and what the operation keeps
/// beside it (the number of points, whether a point came, the smallest distance so far, m).
struct TNodeWork {
  // Running value: a sum for Average and Sum, the extreme so far for Maximum and Minimum, the
  // nearest point's value for NearestPoint.
  double Value = 0.0;
  // The number of points for Average; for Maximum and Minimum only a flag that some point has
  // arrived.
  double Count = 0.0;
  // Infinite start, so the first point always wins under NearestPoint.
  double Nearest = std::numeric_limits<double>::infinity();
};

}  // namespace

bool XyzPointCounts(const TModel& model, const Tnode& node, double x, double y, TXyzSelection selection) {
  // Interior nodes and AllData need no geometry.
  if (!node.IsBoundary() || selection == TXyzSelection::AllData) return true;
  // Neighbours is indexed from 1, so these are the first and last entries; with fewer than two
  // neighbours both stay null.
  const Tnode* first = node.Degree() >= 2 ? node.Neighbours.Get(1) : nullptr;
  const Tnode* last = node.Degree() >= 2 ? node.Neighbours.Get(node.Degree()) : nullptr;
  const double distance = std::hypot(x - node.X, y - node.Y);
  if (selection == TXyzSelection::NearBoundary) {
    if (first == nullptr) return false;
    // E.g. neighbours 10 m and 20 m away give a limit of 15 m; a point exactly at the limit does
    // not count.
    return distance < 0.5 * (model.Distance(node.Number, first->Number) + model.Distance(node.Number, last->Number));
  }
  // Checked before the neighbour test, so a point on the node counts even when the node has no
  // corner.
  if (distance < OnNodeDistance) return true;
  if (first == nullptr) return false;
  const double toFirst = Direction(first->Y - node.Y, first->X - node.X);
  // E.g. first neighbour due east, last due north: a point to the north-east turns π/4 ≤ π/2 and
  // counts; one due south turns 3π/2 and does not.
  double toPoint = TurnFrom(toFirst, Direction(y - node.Y, x - node.X));
  const double toLast = TurnFrom(toFirst, Direction(last->Y - node.Y, last->X - node.X));
  // A point on the edge to the first neighbour may come out a hair below a full turn.
  if (toPoint > TwoPi - AngleTolerance) toPoint = 0.0;
  return toPoint <= toLast + AngleTolerance;
}

bool IsFillableColumn(const TModel& model, TParamLaag target) {
  switch (target.Kind) {
    case ParamKind::DerivedTp:
    case ParamKind::DerivedVp:
    case ParamKind::VectorPair:
    case ParamKind::FixedHead:
    case ParamKind::CoordX:
    case ParamKind::CoordY:
    case ParamKind::Mark: return false;
    default: return FormulaTargetExists(model, target);
  }
}

TXyzImportResult ImportXyz(TModel& model, TParamLaag target, TXyzReader& reader, TXyzSelection selection,
                           TXyzOperation operation) {
  TXyzImportResult result;
  // Taken before labels are cleared or values written, so Restore gives back the column as it was.
  result.Undo = TFormulaBackup::Take(model, target);
  const bool labels = target.Kind == ParamKind::Label;
  const int set = target.Index;
  try {
    const TNearestNode search(model);
    // Indexed by number - 1 and zero-initialised, so a node that receives no point ends with value
    // 0.
    std::vector<TNodeWork> work(static_cast<std::size_t>(model.NodeCount()));
    if (labels) {
      // Clears the set on every node before any point arrives.
      for (Tnode* node : model.Nodes) node->SetLabelIndex(set, -1);
    }
    TXyzPoint point;
    while (reader.Next(point)) {
      // Counts every point read, including those skipped below.
      ++result.Points;
      const int number = search.Nearest(point.X, point.Y);
      Tnode* node = model.Node(number);
      if (node == nullptr || !XyzPointCounts(model, *node, point.X, point.Y, selection)) continue;
      // A label point without text still counts as assigned.
      ++result.Assigned;
      if (labels) {
        if (point.Text.empty()) continue;
        const std::string before = model.LabelText(*node, set);
        // E.g. texts "a" then "b" at one node give "a b".
        model.SetLabelByName(*node, set, before.empty() ? point.Text : before + " " + point.Text);
        continue;
      }
      TNodeWork& slot = work[ZeroBased(number)];
      const double z = point.Value;
      switch (operation) {
        case TXyzOperation::Average:
          slot.Value += z;
          slot.Count += 1.0;
          break;
        case TXyzOperation::Sum: slot.Value += z; break;
        case TXyzOperation::Maximum:
        case TXyzOperation::Minimum:
          // The first point sets the value, whatever its sign.
          if (slot.Count == 0.0 || (operation == TXyzOperation::Maximum ? z > slot.Value : z < slot.Value))
            slot.Value = z;
          slot.Count = 1.0;
          break;
        case TXyzOperation::NearestPoint: {
          const double distance = std::hypot(point.X - node->X, point.Y - node->Y);
          // Strict comparison keeps the first of equally near points.
          if (distance < slot.Nearest) {
            slot.Nearest = distance;
            slot.Value = z;
          }
          break;
        }
      }
    }
    if (labels) {
      PackLabelSet(model, set);
    } else {
      for (Tnode* node : model.Nodes) {
        const TNodeWork& slot = work[ZeroBased(node->Number)];
        double value = slot.Value;
        // Nodes without points get 0 instead of dividing by zero.
        if (operation == TXyzOperation::Average) value = slot.Count > 0.0 ? slot.Value / slot.Count : 0.0;
        // Every node is written, so the whole column is replaced, not just the nodes that received
        // points.
        model.SetValue(*node, target.Index, value, target.Kind);
      }
    }
  } catch (...) {
    // Any exception, including a read error from reader.Next, puts the column back before it is
    // passed on.
    result.Undo.Restore(model);
    throw;
  }
  // Reached only when no exception was thrown.
  MarkTargetModified(model, target);
  return result;
}

TXyzImportResult ImportXyzFile(TModel& model, TParamLaag target, const std::string& fileName, TXyzSelection selection,
                               TXyzOperation operation) {
  TXyzReader reader(fileName, target.Kind == ParamKind::Label);
  return ImportXyz(model, target, reader, selection, operation);
}

}  // namespace aquarond
