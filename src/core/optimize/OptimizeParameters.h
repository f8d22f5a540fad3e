#pragma once
/// The parameter kinds a fit can adjust: their codes, transforms and perturbations, the node
/// sets they act on, and how a parameter vector is applied to a model.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/TParamLaag.h"
#include "optimize/DtoOptimization.h"

namespace aquarond {

class TModel;

/// The label text that selects every node (compared without regard to case).
inline constexpr const char* AllNodesLabel = "All Nodes";
/// Smallest magnitude of a factor; smaller ones are replaced by it.
inline constexpr double SmallestFactor = 1e-10;

/// True for the parameter kinds a fit can adjust (C, T, H, Q, AD, AF, PPN, DH, DC, RH, RC, RI,
/// EL, EH, EM, WL, WH, WC).
bool IsOptimizeKind(int kind);
/// The transform of a kind that IsOptimizeKind accepts.
TTransform TransformOf(int kind);
/// The code of (kind, layer) as the parameter table shows it: "T1", "H0", "PPN", "DC2", ...
std::string OptimizeCode(int kind, int layer);
/// Reads a parameter code (case-insensitive, as ParseQuantityCode) and accepts it when the
/// kind is one a fit adjusts and the model holds its aquifer or system. Nothing otherwise.
std::optional<TParamLaag> ParseOptimizeCode(std::string_view code, const TModel& model);
/// Every code the model offers, in the order of the parameter table's choice list.
std::vector<std::string> OptimizeCodeList(const TModel& model);
/// The starting relative value of a code's kind: 0 for shifts, 100 (%) for factors.
double DefaultRelativeValue(int kind);

/// Optimization variable p of a relative value r.
double VariableOf(TTransform transform, double relativeValue);
/// The value shown for a variable p: 100 exp(p / 100 - 1), p, or for AD p brought into 0 .. 180.
double DisplayValueOf(int kind, double variable);
/// The variable after its perturbation for a sensitivity run: shifts +0.05 (AD +1); factors
/// p + 0.05 max(|p|, 100) with the sign of p (+ for p = 0), so the step is never 0.
double PerturbedVariable(int kind, double variable);
/// p brought into 0 .. 180 by steps of 180 (the anisotropy direction of a fit).
double WrapDirection(double degrees);

/// True when the row's label selects every node.
bool IsAllNodesLabel(const std::string& label);
/// Numbers (1-based, ascending) of the nodes of the row's set at which (kind, layer) acts: C,
/// T, AD, AF and H0 at every node of the set, Hn where aquifer n is fixed, Qn where Qn != 0,
/// PPN where PPN != 0, DH and DC where DC != 0, RH, RC and RI where RC or RI != 0, EL, EH and
/// EM where EM != 0, WL, WH and WC where WC != 0. The set is every node for "All Nodes", else
/// the nodes with the label fragment (TModel::NodesWithLabelText, case kept).
std::vector<int> ActingNodes(const TModel& model, int kind, int layer, const std::string& label);

/// The effect of one row on its quantity: a factor or a shift.
struct TRowEffect {
  int Kind = 0;
  int Layer = 0;
  bool IsShift = false;
  double Amount = 1.0;  ///< the factor, or the shift (length unit, degrees)
  /// True when applying changes nothing.
  bool IsIdentity() const { return IsShift ? Amount == 0.0 : Amount == 1.0; }
};

/// Effect of a row: with variable (an optimized row) from its transform; without, from the
/// relative value (r / 100 for factors, r for shifts). Factors below SmallestFactor in
/// magnitude become SmallestFactor.
TRowEffect EffectOf(const TOptimizeRow& row, std::optional<double> variable);
/// Applies an effect at the given nodes (1-based numbers) of a model: factors multiply,
/// shifts add; AD is shifted, then 360 added and 180 subtracted while above 180.
void ApplyEffect(TModel& model, const TRowEffect& effect, const std::vector<int>& nodes);

}  // namespace aquarond
