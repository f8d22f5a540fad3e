#pragma once
/// The water balance of a set of nodes: every flow that enters or leaves the set in each aquifer
/// (top systems, leakage, lateral flow across the edge of the set, flow at fixed heads, wells,
/// storage), computed from the heads in memory with the element formulas of the equations.

#include <array>
#include <functional>

#include "calc/TopSystemTerms.h"
#include "support/Index.h"
#include "support/Limits.h"

namespace aquarond {

class TModel;
class Tnode;
class TSolver;

/// One balance term: its net value and the two parts it is made of, all in m3/d. The net value
/// is positive when water leaves the aquifer or the set; Out collects the positive
/// contributions, In the magnitudes of the negative ones.
struct TBalanceTerm {
  double Net = 0.0;  ///< m3/d, positive = out
  double Out = 0.0;  ///< m3/d, >= 0 for sensible data
  double In = 0.0;   ///< m3/d, >= 0 for sensible data
  /// Adds one contribution v (m3/d, positive = out) to Net and to Out or In.
  void Add(double v) {
    Net += v;
    if (v > 0.0)
      Out += v;
    else
      In -= v;
  }
  bool operator==(const TBalanceTerm&) const = default;
};

/// The top-system part of a balance, m3/d, positive = water leaving aquifer 1 (or aquifer 2 for
/// the second river with the VELUWE option).
struct TTopSystemBalance {
  TBalanceTerm Precipitation;     ///< -P A summed: recharge counts as In
  std::array<double, 3> Drain{};  ///< drain systems 1 .. 3 at [k - 1], out only
  TBalanceTerm River1;            ///< river system 1
  TBalanceTerm River2;            ///< river system 2 on aquifer 1
  TBalanceTerm River2OnAquifer2;  ///< river system 2 on aquifer 2 (VELUWE option)
  double Evaporation = 0.0;       ///< out only
  TBalanceTerm Wadi;              ///< wadi recharge
  /// All systems on aquifer 1 (set by Finish): Out = precipitation out + drains + evaporation +
  /// river 1 out + river 2 out + wadi out, In = precipitation in + river 1 in + river 2 in +
  /// wadi in, Net = Out - In. River 2 on aquifer 2 is not part of it.
  TBalanceTerm Total;
  bool operator==(const TTopSystemBalance&) const = default;
};

/// The balance of one aquifer of the set, m3/d, positive = out of the aquifer.
struct TAquiferBalance {
  TBalanceTerm Leakage;  ///< through the aquitard above the aquifer (to H0 for aquifer 1)
  /// Across the edge of the set: Net is the sum over the set's nodes; Out and In are the flows
  /// across the edge triangle by triangle, so Out - In = Net up to rounding.
  TBalanceTerm Lateral;
  TBalanceTerm Boundary;  ///< given off (Out) or taken in (In) by the fixed heads of the set
  TBalanceTerm Well;      ///< well discharges, abstraction = Out
  TBalanceTerm Storage;   ///< transient: Out = increase of storage, In = decrease
  /// Set by Finish: leakage, lateral, boundary, well and storage out, plus the leakage in of the
  /// aquifer below (water going down into it). The top systems are not included.
  double TotalOut = 0.0;
  /// Set by Finish: the in parts, plus the leakage out of the aquifer below.
  double TotalIn = 0.0;
  /// Set by Finish: TotalOut - TotalIn. With top systems this is, for aquifer 1, minus the
  /// top-system net (and for aquifer 2 with the VELUWE option minus the net of river 2 on it)
  /// plus the true imbalance of the set.
  double Error = 0.0;
  bool operator==(const TAquiferBalance&) const = default;
};

/// Start heads of a time step: head h° (m) of aquifer (1-based) at node number (1-based).
using TStartHeads = std::function<double(int aquifer, int node)>;

/// The start heads the solver holds (TSolver::StartHead), read when the balance asks for them;
/// the solver must outlive the result, and the heads exist once it has run a time step (before
/// that, give the balance a time step of 0, which takes no start heads).
TStartHeads SolverStartHeads(const TSolver& solver);

/// The water balance of one node set.
///
/// Steady (interactive) mode: the set is the nodes with the balance flag; every set node's
/// NodeArea is set from its triangles. Transient mode: the set is the group of one output slot
/// (the nodes with that membership bit), and storage S A (h - h°) / dt is added with the start
/// heads h° and step dt given to SetTransient.
///
/// Use: Reset(model); for every node of the model AddSetNode or AddOuterNode; Finish. Compute
/// does all three. The model is referred to, not owned; it must outlive the balance or the next
/// Reset. Nodes are 1-based numbers, aquifers 1 .. L (L <= MaxAquifers).
///
/// The node terms are those of the node equations of the calculation (the same top-system rules,
/// leakage conductances A / |c| and element coefficients), so for a single free node the total
/// In - Out of an aquifer is exactly minus the residual F h - E of its steady equation.
class TWaterBalance {
public:
  /// Selects the steady mode (the default).
  void SetSteady();
  /// Selects the transient mode for the group of output slot (1 .. MaxResultSlots), time step
  /// dt (d) and start heads. With dt = 0 or no start heads the storage terms are 0.
  void SetTransient(int slot, double dt, TStartHeads startHeads);

  /// Zeroes every accumulator and the total area, takes the model and notes whether it has top
  /// systems. Copies the top-system parameters of every node.
  void Reset(const TModel& model);
  /// Adds the contributions of set node number node.
  void AddSetNode(int node);
  /// Adds the lateral contributions of node number node outside the set: for each triangle
  /// whose other two corners are in the set, the flow into the set through it.
  void AddOuterNode(int node);
  /// Computes the top-system total and the aquifer totals.
  void Finish();

  /// Reset, then every node in node order as set or outer node, then Finish. stopRequested (may
  /// be empty) is asked after every 50 nodes; when it answers true the computation ends there
  /// and Compute returns false (the results are then incomplete).
  bool Compute(const TModel& model, const std::function<bool()>& stopRequested = {});

  /// True when the node belongs to the set of the current mode.
  bool InSet(const Tnode& node) const;

  // --- results ---------------------------------------------------------------------------
  bool Transient() const { return transient_; }    ///< transient mode
  bool HasTopSystems() const { return hasTop_; }   ///< precipitation, drain, river, evaporation or wadi present
  int LayerCount() const { return layerCount_; }   ///< L of the model at Reset
  double TotalArea() const { return totalArea_; }  ///< area of the set, m2
  /// Systems present at Reset (counts 0 .. 3 drains, 0 .. 2 rivers) and the VELUWE state.
  int DrainCount() const { return top_.DrainCount(); }
  int RiverCount() const { return top_.RiverCount(); }
  bool HasPrecipitation() const { return top_.HasPrecipitation(); }
  bool HasEvaporation() const { return top_.HasEvaporation(); }
  bool HasWadi() const { return top_.HasWadi(); }
  /// True when river 2 acts on aquifer 2 (VELUWE option, two rivers, two aquifers).
  bool River2OnAquifer2() const { return top_.River2OnAquifer2(); }

  /// The top-system part.
  const TTopSystemBalance& TopSystems() const { return topBalance_; }
  /// The part of aquifer n (1 .. MaxAquifers; aquifers beyond L are zero).
  const TAquiferBalance& Aquifer(int n) const { return aquifers_[ZeroBased(n)]; }
  /// The top-system term that acts on aquifer n: for aquifer 1 the top-system total, for
  /// aquifer 2 river 2 on aquifer 2; zero otherwise and without top systems.
  TBalanceTerm AquiferTopTerm(int n) const;
  /// Everything that leaves aquifer n of the set, with its top-system term, m3/d.
  double CompleteOut(int n) const { return Aquifer(n).TotalOut + AquiferTopTerm(n).Out; }
  /// Everything that enters aquifer n of the set, with its top-system term, m3/d.
  double CompleteIn(int n) const { return Aquifer(n).TotalIn + AquiferTopTerm(n).In; }
  /// The imbalance of aquifer n with its top-system term: Error + the top net, m3/d. Zero up
  /// to rounding for heads that satisfy the equations.
  double CompleteError(int n) const { return Aquifer(n).Error + AquiferTopTerm(n).Net; }

  /// The result record of the flux files, m3/d: row 0 the top systems in columns 1 .. 16
  /// (precipitation net, out, in; drains 1 .. 3; river 1 net, out, in; river 2 net, out, in;
  /// evaporation; wadi net, out, in), rows 1 and 2 the aquifers in columns 1 .. 21 (top system
  /// net, out, in -- aquifer 1: the top-system total, aquifer 2: river 2 on aquifer 2, both only
  /// with top systems --; leakage, lateral, boundary, well and storage net, out, in; Error,
  /// TotalOut, TotalIn), at record[row][column - 1].
  ///
  /// These are the columns as the flux files have always written them: Error, TotalOut and
  /// TotalIn leave the top systems out (they stand in columns 1 .. 3 of the same row, so Error +
  /// column 1 is the imbalance of the group). The balance window shows the totals with the top
  /// systems (CompleteOut, CompleteIn, CompleteError).
  using TRecord = std::array<std::array<double, 21>, 3>;
  TRecord Record() const;

private:
  /// Twice the area D (m2) of triangle (a, b, c) and the element flux F_t (m3/d) leaving a
  /// through it in every aquifer; false for a triangle of zero area.
  bool TriangleFlux(const Tnode& a, const Tnode& b, const Tnode& c, double& d,
                    std::array<double, MaxAquifers>& flux) const;

  const TModel* model_ = nullptr;
  bool transient_ = false;
  int slot_ = 0;
  double dt_ = 0.0;
  TStartHeads startHeads_;
  bool hasTop_ = false;
  bool anisotropic_ = false;
  bool storativity_ = false;
  int layerCount_ = 0;
  double totalArea_ = 0.0;
  TTopSystemField top_;
  TTopSystemBalance topBalance_;
  std::array<TAquiferBalance, MaxAquifers> aquifers_{};
};

/// Which nodes the interactive balance takes.
enum class TBalanceNodeSet {
  Node,       ///< the current node only ("Waterbalance node (F2)")
  Marked,     ///< the marked nodes ("Waterbalance marked nodes (F3)")
  NonMarked,  ///< every node that is not marked ("Waterbalance non-marked nodes (F4)")
  All,        ///< every node ("Waterbalance all nodes (F5)")
};

/// Sets the balance flag of every node of the model for the chosen set (currentNode, 1-based,
/// for TBalanceNodeSet::Node; no node is flagged when it is no node). Returns the number of
/// flagged nodes.
int SelectBalanceNodes(TModel& model, TBalanceNodeSet set, int currentNode);

/// Information shown when the user stops the interactive balance.
inline constexpr const char* BalanceTerminatedText = "Waterbalance calculation terminated by user";

}  // namespace aquarond
