#pragma once
/// A formula read once and evaluated at many nodes: the grammar, the names, the operators and
/// the functions of node formulas such as "H1+0.5", "C1*2", "DEPTH(1.5)" or "P*(1+RANDOM/10)".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/balance/TWaterBalance.h"
#include "model/TParamLaag.h"
#include "support/Index.h"

namespace aquarond {

class TModel;
class Tnode;

/// Magnitude from which a power result or the result of a formula counts as an error.
inline constexpr double FormulaLimit = 1e30;

/// The values a formula reads besides the data of the node it is evaluated at, prepared once per
/// evaluation run (EvaluateFormula fills it). Vectors are indexed by ZeroBased(number).
struct TFormulaEnvironment {
  TModel* Model = nullptr;        ///< the model the nodes belong to (not owned)
  TParamLaag Target;              ///< the quantity being assigned: P reads it, V reads it elsewhere
  double Summ = 0.0;              ///< SUMM: sum of the target over the marked nodes
  std::vector<double> Reference;  ///< R per node: distance to the reference node, m
  std::vector<double> Nearest;    ///< D per node: distance to the nearest marked node, m
  std::vector<int> NearestNode;   ///< per node the number of the nearest marked node (0: none)
  /// FLUXB: the balance of the node alone (steady mode), reset for every node it is asked for.
  TWaterBalance Balance;
  std::function<double()> Random;  ///< RANDOM: uniform in [0, 1) (empty: the program's generator)
  std::vector<double> Stack;       ///< scratch of Evaluate, reused between nodes
};

/// What a formula evaluation at one node gave.
struct TFormulaValue {
  bool Ok = false;        ///< the value is valid
  double Value = 0.0;     ///< the result when Ok
  int ErrorPosition = 0;  ///< 1-based character where the error was found (beyond the text: at its end); 0 when Ok
};

/// A formula in compiled form. Parse reads the text once (against the model's aquifers and extra
/// registers); Evaluate computes it at one node at a time.
///
/// Grammar (blanks are ignored between tokens; a text that starts with "." or "+" reads as if
/// it started with "0"):
///   expression = term { ("+" | "-") term }
///   term       = power { ("*" | "/") power }
///   power      = unary { "^" unary }          (left to right: 2^3^2 = 64)
///   unary      = [ "-" ] factor               (the minus belongs to the factor: -2^2 = 4)
///   factor     = number | "(" expression ")" | variable | function factor
/// Names are matched at the current position against a fixed list in a fixed order, the first
/// match winning (S10 before S1, DEPTH before D). Error positions are 1-based characters of the
/// text: a syntax error or an unknown name at the character where it was found, an aquifer
/// number above the model's at the start of its name, a failing operator or function just after
/// its operand (the next character that is not a blank, or one beyond the end).
class TFormula {
public:
  /// The result of Parse: the formula, or the position of the first error.
  struct TParsed;

  /// Reads an upper-case formula text for the given model (its number of aquifers and extra
  /// registers decide which names exist).
  static TParsed Parse(std::string_view text, const TModel& model);

  /// Evaluates the formula at the node. Reads the node's quantities live (a node changed earlier
  /// in a run shows its new value), the memory of STO and RCL (STO writes it), and the prepared
  /// values of the environment. The flow functions compute from the heads what they read:
  /// FLUX, FLUXL, FLUXA, FLUXX, FLUXY, FLUXU and FLUXV the node's flow vector (NodeFlowVector,
  /// which sets the node's VX, VY), FLUXZ the vertical fluxes (VerticalFlux), FLUXB the boundary
  /// term of the node's own steady water balance. Never throws for a failing formula.
  TFormulaValue Evaluate(TFormulaEnvironment& environment, Tnode& node) const;

  /// The text's length; error positions above it lie beyond the end.
  int Length() const { return length_; }
  /// The formula uses the variable D or V (the nearest marked node must be searched).
  bool UsesNearestMarked() const { return usesNearest_; }
  /// The formula uses R (distance to the reference node).
  bool UsesReference() const { return usesReference_; }
  /// The formula uses SUMM.
  bool UsesSumm() const { return usesSumm_; }
  /// The formula uses MDIST (the marked-path distances from the reference node).
  bool UsesMarkedDistance() const { return usesMarkedDistance_; }

  /// One compiled step of the stack machine.
  struct TStep {
    std::uint8_t Op = 0;    ///< operation (see TFormula.cpp)
    std::uint8_t Code = 0;  ///< variable or function, or the parameter kind of a quantity
    int Index = 0;          ///< index of a quantity
    double Value = 0.0;     ///< value of a number
    int Position = 0;       ///< 1-based error position of a failing step
  };

private:
  friend class TFormulaParser;
  std::vector<TStep> steps_;
  int length_ = 0;
  int maxDepth_ = 0;
  bool usesNearest_ = false;
  bool usesReference_ = false;
  bool usesSumm_ = false;
  bool usesMarkedDistance_ = false;
};

struct TFormula::TParsed {
  std::optional<TFormula> Formula;  ///< the compiled formula, or nothing after an error
  int ErrorPosition = 0;            ///< 1-based position of the error (0 when parsed)
};

/// The formula text in upper case (ASCII letters only; other bytes unchanged, same length).
std::string FormulaUpperCase(std::string_view text);

}  // namespace aquarond
