/*
 * Fills zero-valued nodes of one model column by inverse distance weighting.
 * TakeInterpolationColumn copies each node's coordinates, value and role and counts data and zero
 * nodes; InterpolateColumn reads only that copy; ApplyInterpolation writes back the nodes to fill
 * and marks the target modified.
 */
#include "interpolate/Interpolation.h"

#include <cmath>

#include "calc/TRunControl.h"
#include "calc/formula/EvaluateFormula.h"
#include "model/TModel.h"
#include "model/Tnode.h"
#include "support/Index.h"

namespace aquarond {

namespace {

/// The role of a node by the values of its column, marks left aside.
TInterpolationRole RoleOf(const TModel& model, const Tnode& node, TParamLaag target) {
  // Marks are not consulted here; a zero value makes the node one to fill whatever its neighbours
  // hold, and a non-zero node is data only when some neighbour is zero.
  if (model.GetValue(node, target.Index, target.Kind) == 0.0) return TInterpolationRole::ToFill;
  for (const Tnode* neighbour : node.Neighbours)
    if (model.GetValue(*neighbour, target.Index, target.Kind) == 0.0) return TInterpolationRole::Data;
  return TInterpolationRole::Neither;
}

}  // namespace

TInterpolationColumn TakeInterpolationColumn(const TModel& model, TParamLaag target, bool nonMarkedOnly) {
  TInterpolationColumn column;
  column.Target = target;
  const auto count = static_cast<std::size_t>(model.NodeCount());
  column.X.reserve(count);
  column.Y.reserve(count);
  column.Values.reserve(count);
  column.Roles.reserve(count);
  TInterpolationCounts& counts = column.Counts;
  for (const Tnode* node : model.Nodes) {
    const TInterpolationRole role = RoleOf(model, *node, target);
    const bool marked = node->IsMarked();
    // Counts follow the role before marks are masked, so they are the same for either
    // nonMarkedOnly setting, which lets CountInterpolationNodes pass false.
    if (role == TInterpolationRole::ToFill) {
      ++counts.ZeroNodes;
      if (!marked) ++counts.ZeroNodesNotMarked;
    } else if (role == TInterpolationRole::Data) {
      ++counts.DataNodes;
      if (!marked) ++counts.DataNodesNotMarked;
    }
    column.X.push_back(node->X);
    column.Y.push_back(node->Y);
    column.Values.push_back(model.GetValue(*node, target.Index, target.Kind));
    // With nonMarkedOnly a marked node becomes Neither, so it is neither filled nor used as data.
    column.Roles.push_back(nonMarkedOnly && marked ? TInterpolationRole::Neither : role);
  }
  return column;
}

TInterpolationCounts CountInterpolationNodes(const TModel& model, TParamLaag target) {
  return TakeInterpolationColumn(model, target, false).Counts;
}

TInterpolationResult InterpolateColumn(const TInterpolationColumn& column, const TInterpolateOptions& options,
                                       const TRunControl& control) {
  TInterpolationResult result;
  // Starts from the old values, so a node to fill that no data node reaches keeps its 0.
  result.Values = column.Values;
  std::vector<std::size_t> data;
  for (std::size_t i = 0; i < column.Roles.size(); ++i)
    if (column.Roles[i] == TInterpolationRole::Data) data.push_back(i);

  const double power = options.Power;
  const double halfPower = power / 2.0;
  const double maxRadius2 = options.MaxRadius * options.MaxRadius;  // m2
  for (std::size_t i = 0; i < column.Roles.size(); ++i) {
    if (column.Roles[i] != TInterpolationRole::ToFill) continue;
    // A false poll returns the partial values with Stopped set; nodes already done keep their new
    // values.
    if (!control.Poll()) {
      result.Stopped = true;
      return result;
    }
    double weightedSum = 0.0;  // Σ w·v
    double weightSum = 0.0;    // Σ w
    double coincidentSum = 0.0;
    int coincident = 0;  // data nodes at distance 0
    for (const std::size_t j : data) {
      const double dx = column.X[j] - column.X[i];
      const double dy = column.Y[j] - column.Y[i];
      const double d2 = dx * dx + dy * dy;  // squared distance, m2
      if (options.UseMaxRadius && d2 > maxRadius2) continue;
      const double value = column.Values[j];
      double weight = 1.0;  // a power of 0 or less: the plain mean
      if (power > 0.0) {
        if (d2 == 0.0) {
          // The limit of the weighted mean as the node comes onto the data nodes.
          coincidentSum += value;
          ++coincident;
          continue;
        }
        // d^(-p) = exp(-ln(d²)·p/2); from a power of 2 on, 1/d².
        weight = power >= 2.0 ? 1.0 / d2 : std::exp(-std::log(d2) * halfPower);
      }
      weightedSum += weight * value;
      weightSum += weight;
    }
    // Example with power 2: values 10 at d = 1 and 20 at d = 2 give weights 1 and 0.25, so (10 +
    // 5) / 1.25 = 12.
    if (coincident > 0) {
      result.Values[i] = coincidentSum / coincident;
      ++result.Filled;
    } else if (weightSum > 0.0) {
      result.Values[i] = weightedSum / weightSum;
      ++result.Filled;
    }
  }
  return result;
}

void ApplyInterpolation(TModel& model, const TInterpolationColumn& column, const TInterpolationResult& result) {
  const TParamLaag target = column.Target;
  for (Tnode* node : model.Nodes) {
    const std::size_t i = ZeroBased(node->Number);
    // The loop stops at the first node whose index falls outside the column or result.
    if (i >= column.Roles.size() || i >= result.Values.size()) break;
    if (column.Roles[i] == TInterpolationRole::ToFill)
      model.SetValue(*node, target.Index, result.Values[i], target.Kind);
  }
  MarkTargetModified(model, target);
}

}  // namespace aquarond
