#pragma once
/// Filling the zero-valued nodes of a data column by inverse distance weighting from the nodes
/// that border them. The work runs on a copy of the column (TInterpolationColumn), so that a
/// worker thread never touches the model: its results go into a buffer that the model takes
/// when the work is done (ApplyInterpolation).
///
///   TInterpolationColumn column = TakeInterpolationColumn(model, target, options.NonMarkedOnly);
///   TInterpolationResult result = InterpolateColumn(column, options, control);   // any thread
///   if (!result.Stopped) ApplyInterpolation(model, column, result);              // the model's thread

#include <cstdint>
#include <vector>

#include "model/TParamLaag.h"
#include "options/TInterpolateOptions.h"

namespace aquarond {

class TModel;
class TRunControl;

/// The part a node plays in an interpolation.
enum class TInterpolationRole : std::uint8_t {
  Neither,  ///< neither used nor changed
  ToFill,   ///< value 0: gets the weighted mean of the data nodes
  Data,     ///< non-zero value with at least one neighbour of value 0: gives its value
};

/// The numbers of data nodes and zero-valued nodes of a column, in all and without the marked
/// nodes (what the options dialog shows).
struct TInterpolationCounts {
  int DataNodes = 0;           ///< non-zero nodes with a zero-valued neighbour
  int DataNodesNotMarked = 0;  ///< of those, the nodes that are not marked
  int ZeroNodes = 0;           ///< nodes of value 0
  int ZeroNodesNotMarked = 0;  ///< of those, the nodes that are not marked
  bool operator==(const TInterpolationCounts&) const = default;
};

/// A copy of what the interpolation of one column reads: per node (index number - 1) the
/// coordinates, the value and its role.
struct TInterpolationColumn {
  TParamLaag Target;                      ///< the column
  std::vector<double> X, Y;               ///< coordinates, m
  std::vector<double> Values;             ///< the column's values
  std::vector<TInterpolationRole> Roles;  ///< the role of every node
  TInterpolationCounts Counts;            ///< the counts of the column (independent of the marks setting)
};

/// The roles and counts of column target of model. With nonMarkedOnly a marked node plays no
/// role (it is neither used nor changed); its neighbours' roles do not depend on it.
TInterpolationColumn TakeInterpolationColumn(const TModel& model, TParamLaag target, bool nonMarkedOnly);

/// The counts of column target of model.
TInterpolationCounts CountInterpolationNodes(const TModel& model, TParamLaag target);

/// What an interpolation came to.
struct TInterpolationResult {
  std::vector<double> Values;  ///< per node (index number - 1): the new value of every node to fill, else the old one
  int Filled = 0;              ///< nodes to fill that received a value from at least one data node
  bool Stopped = false;        ///< a stop was asked before every node was done: Values is incomplete
};

/// Fills the nodes of column in node order. The weight of a data node at distance d is 1/d² for
/// a power of 2 or more, d^(-p) for a power p between 0 and 2, and 1 for a power of 0 or less;
/// with options.UseMaxRadius a data node further away than options.MaxRadius (m) is skipped. A
/// node keeps 0 when no data node counts; one at distance 0 from data nodes takes their mean.
/// Values filled before are not used as data. control is polled before every node to fill (a
/// pause holds the work there); a termination request stops it (Stopped).
TInterpolationResult InterpolateColumn(const TInterpolationColumn& column, const TInterpolateOptions& options,
                                       const TRunControl& control);

/// Writes the filled values of result into column.Target of model (the nodes to fill only) and
/// marks the column's file modified. The model must have the nodes the column was taken from.
void ApplyInterpolation(TModel& model, const TInterpolationColumn& column, const TInterpolationResult& result);

}  // namespace aquarond
