#pragma once
/// The head-dependent systems on top of aquifer 1 (drains, rivers, evaporation, wadi recharge)
/// and precipitation: their terms in the node equation and in the water balance.

#include <vector>

namespace aquarond {

class TModel;

/// The linear term of one system at one node for a given reference head h: the system takes
/// Cond (h - Level) out of the aquifer (m3/d). Cond = 0 means the system is not active.
struct THeadTerm {
  double Cond = 0.0;   ///< conductance, m2/d
  double Level = 0.0;  ///< level the head is drawn to, m
  bool operator==(const THeadTerm&) const = default;
  /// Water leaving the aquifer through the system at head h (m), m3/d.
  double Outflow(double head) const { return Cond * (head - Level); }
};

/// Drain with level DH (m) and resistance DC (d): active when h > DH and |DC| > 0, with
/// Cond = A / |DC| and level DH. area A in m2, head h in m.
THeadTerm DrainTerm(double level, double resistance, double area, double head);
/// River with level RH (m), drainage resistance RC and infiltration resistance RI (d): the
/// resistance is RC when h > RH, else RI; active when it is not 0, with Cond = A / |resistance|
/// and level RH.
THeadTerm RiverTerm(double level, double drainage, double infiltration, double area, double head);
/// Evaporation with levels EL and EH (m) and maximum rate EM (m/d): with G = max(EH, h),
/// active when h > EL and G != EL, with Cond = A EM / (G - EL) and level EL, so the outflow
/// rises linearly from 0 at EL to EM A at EH and stays there above EH.
THeadTerm EvaporationTerm(double low, double high, double maxRate, double area, double head);
/// Wadi with bed level WL (m), water level WH (m) and bed resistance WC (d): active when
/// |WC| > 0, with Cond = A / |WC| and, with G = max(WH, WL), level G when h >= WL, else
/// G + h - WL (so below the bed the infiltration stays at A (G - WL) / |WC|).
THeadTerm WadiTerm(double bed, double water, double resistance, double area, double head);

/// The sums of the active systems at a node: Ct (m2/d) on the diagonal of the equation and
/// St = sum of Cond * level (m3/d) in its right-hand side.
struct TTopSums {
  double Ct = 0.0;  ///< m2/d
  double St = 0.0;  ///< m3/d
};

/// The top-system parameters of every node, copied from the model's top-system store into flat
/// arrays (0-based node index), so the solver reads them without lookups. Resistances are kept
/// as stored; the term functions take their absolute values.
class TTopSystemField {
public:
  /// Copies the parameters of every system of the model and the VELUWE switch.
  void Gather(const TModel& model);

  int NodeCount() const { return nodeCount_; }  ///< nodes copied
  /// True when the model has precipitation.
  bool HasPrecipitation() const { return !precipitation_.empty(); }
  int DrainCount() const { return drainCount_; }  ///< 0 .. 3
  int RiverCount() const { return riverCount_; }  ///< 0 .. 2
  /// True when the model has an evaporation system.
  bool HasEvaporation() const { return !evaporation_.empty(); }
  /// True when the model has a wadi-recharge system.
  bool HasWadi() const { return !wadi_.empty(); }
  /// True when river 2 acts on aquifer 2 (VELUWE on, two river systems, two aquifers). With a
  /// single aquifer river 2 stays on aquifer 1.
  bool River2OnAquifer2() const { return river2OnAquifer2_; }

  /// Precipitation P of node index j (0-based), m/d; 0 without precipitation.
  double Precipitation(int j) const {
    return precipitation_.empty() ? 0.0 : precipitation_[static_cast<std::size_t>(j)];
  }
  /// Term of drain system s (1-based) at node index j with area A (m2) and reference head h (m).
  THeadTerm Drain(int s, int j, double area, double head) const;
  /// Term of river system s (1-based) at node index j.
  THeadTerm River(int s, int j, double area, double head) const;
  /// Term of the evaporation system at node index j.
  THeadTerm Evaporation(int j, double area, double head) const;
  /// Term of the wadi-recharge system at node index j.
  THeadTerm Wadi(int j, double area, double head) const;

  /// Ct and St of every head-dependent system acting on aquifer 1 at node index j (drains,
  /// river 1, river 2 unless it acts on aquifer 2, evaporation, wadi) for reference head h (m)
  /// of aquifer 1. Precipitation is not included.
  TTopSums Aquifer1(int j, double area, double head) const;

private:
  int nodeCount_ = 0;
  int drainCount_ = 0;
  int riverCount_ = 0;
  bool river2OnAquifer2_ = false;
  std::vector<double> precipitation_;  ///< P per node
  std::vector<double> drains_;         ///< per node, per system: DH, DC (stride 2 * drainCount_)
  std::vector<double> rivers_;         ///< per node, per system: RH, RC, RI (stride 3 * riverCount_)
  std::vector<double> evaporation_;    ///< per node: EL, EH, EM
  std::vector<double> wadi_;           ///< per node: WL, WH, WC
};

}  // namespace aquarond
