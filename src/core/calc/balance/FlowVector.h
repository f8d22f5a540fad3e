#pragma once
/// Flow quantities derived node by node from the heads: the horizontal flow vector of a node
/// and the vertical specific discharges through the top and bottom of an aquifer.

namespace aquarond {

class TModel;
class Tnode;

/// Sets node.VX, node.VY to the flow vector of aquifer (1 .. L) at the node: transmissivity
/// times head gradient (m2/d), averaged over the triangles around the node. The vector points
/// up the gradient, against the flow: the flow per unit width is (-VX, -VY).
///
/// Per triangle (node, N(i), N(i + 1)) of the node (the closing pair only for a node that is not
/// a boundary node) the gradient g of the linear head is multiplied by the triangle's mean
/// transmissivity (the mean |kD| of its corners, or with anisotropy data the mean of their
/// tensors, AnisotropicTransmissivity, the same rule as the equations), and its x part is
/// weighted by wx = |y(N(i)) - y(N(i + 1))|, its y part by wy = |x(N(i + 1)) - x(N(i))| (the
/// extents of the triangle's outer edge, m). A triangle of zero area is left out. When all
/// weights of a component are 0 (every outer edge parallel to the axis) the triangles count
/// equally for it; a node without triangles gets (0, 0). Last, a boundary node that is not
/// fixed and has no well in the aquifer has its vector projected on its boundary
/// (TModel::ProjectVectorOnBoundary).
void NodeFlowVector(const TModel& model, Tnode& node, int aquifer);

/// Vertical specific discharges through the top and the bottom of an aquifer at a node, m/d,
/// positive upwards.
struct TVerticalFlux {
  double Top = 0.0;     ///< through the top of the aquifer, m/d
  double Bottom = 0.0;  ///< through its bottom, m/d
  bool operator==(const TVerticalFlux&) const = default;
};

/// Vertical fluxes of aquifer s (1 .. L) at the node, with c(n) the resistance of the aquitard
/// above aquifer n (d) and h(0) = H0:
///   Top = (h(s) - h(s-1)) / |c(s)| when c(s) != 0; for s = 1 plus the top systems per unit
///         area (minus the precipitation, plus the outflow of drains, rivers, wadi and
///         evaporation at the head of aquifer 1, by the rules of the equations: resistances
///         act with their magnitude, a resistance of 0 switches its system off);
///   Bottom = (h(s+1) - h(s)) / |c(s+1)| when s < L and c(s+1) != 0.
/// With the VELUWE option (and two aquifers) river 2 takes the head of aquifer 2, as in the
/// equations, but is still counted at the top of aquifer 1 (unlike the water balance, which
/// books it on aquifer 2). Aquifers outside 1 .. L give (0, 0). The formula functions and every
/// other caller use this one routine.
TVerticalFlux VerticalFlux(const TModel& model, const Tnode& node, int s);

/// Computes NodeFlowVector in aquifer layer of every node drawn on the map (ViewState 5; with
/// visibleUnmarkedOnly only those that are not marked) and returns the largest length
/// sqrt(VX^2 + VY^2), m2/d (0 when no node qualifies).
double MaxVectorLength(TModel& model, int layer, bool visibleUnmarkedOnly);

}  // namespace aquarond
