#include "calc/formula/TFormula.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "calc/balance/FlowVector.h"
#include "model/TModel.h"
#include "model/Tnode.h"
#include "model/Triangles.h"
#include "support/Index.h"
#include "support/Rounding.h"

namespace aquarond {

namespace {

namespace K = ParamKind;

/// Operations of the stack machine.
enum Op : std::uint8_t {
  PushNumber,     ///< push Value
  PushQuantity,   ///< push the node's quantity (Code = kind, Index)
  PushVariable,   ///< push a variable (Code = TVariable)
  ApplyFunction,  ///< replace the top by a function of it (Code = TFunction)
  Negate,
  Add,
  Subtract,
  Multiply,
  Divide,
  Raise,
};

/// Variables and constants: names without an argument.
enum TVariable : std::uint8_t {
  VarP,
  VarX,
  VarY,
  VarN,
  VarA,
  VarL,
  VarR,
  VarD,
  VarV,
  VarSumm,
  VarMdist,
  VarPi,
  VarRandom,
  VarSto,
  VarRcl,
};

/// Functions: names that take the factor after them as argument.
enum TFunction : std::uint8_t {
  FnAbs,
  FnSqr,
  FnSqrt,
  FnSin,
  FnCos,
  FnTanh,
  FnLn,
  FnLog,
  FnExp,
  FnRound,
  FnDepth,
  FnFlux,
  FnFluxW,
  FnFluxZ,
  FnFluxL,
  FnFluxA,
  FnFluxX,
  FnFluxY,
  FnFluxU,
  FnFluxV,
  FnFluxB,
};

/// What a name of the keyword list stands for.
enum class TNameKind : std::uint8_t {
  Quantity,         ///< a node quantity that always exists (top systems read 0 when absent)
  AquiferQuantity,  ///< a node quantity of an aquifer: the number must not exceed the model's
  Variable,
  Function,
};

struct TKeyword {
  std::string Text;
  TNameKind Kind = TNameKind::Variable;
  std::uint8_t Code = 0;  ///< TVariable, TFunction or parameter kind
  int Index = 0;          ///< index of a quantity
};

/// The names in the order in which they are tried; the first that matches the text wins.
const std::vector<TKeyword>& Keywords() {
  static const std::vector<TKeyword> list = [] {
    std::vector<TKeyword> k;
    const auto variable = [&k](const char* text, TVariable code) { k.push_back({text, TNameKind::Variable, code, 0}); };
    const auto function = [&k](const char* text, TFunction code) { k.push_back({text, TNameKind::Function, code, 0}); };
    const auto quantity = [&k](const char* text, int kind, int index) {
      k.push_back({text, TNameKind::Quantity, static_cast<std::uint8_t>(kind), index});
    };
    variable("STO", VarSto);
    variable("RCL", VarRcl);
    quantity("WC1", K::WadiC, 1);
    quantity("WH1", K::WadiH, 1);
    quantity("WL1", K::WadiL, 1);
    quantity("EM1", K::EvaporationM, 1);
    quantity("EH1", K::EvaporationH, 1);
    quantity("EL1", K::EvaporationL, 1);
    quantity("RI2", K::RiverInfiltration, 2);
    quantity("RI1", K::RiverInfiltration, 1);
    quantity("RC2", K::RiverResistance, 2);
    quantity("RC1", K::RiverResistance, 1);
    quantity("RH2", K::RiverLevel, 2);
    quantity("RH1", K::RiverLevel, 1);
    quantity("DC3", K::DrainResistance, 3);
    quantity("DC2", K::DrainResistance, 2);
    quantity("DC1", K::DrainResistance, 1);
    quantity("DH3", K::DrainLevel, 3);
    quantity("DH2", K::DrainLevel, 2);
    quantity("DH1", K::DrainLevel, 1);
    quantity("PPN", K::Precipitation, 0);
    quantity("TOP", K::Top, 0);
    const std::pair<const char*, int> groups[] = {
        {"S", K::Storativity},        {"AF", K::AnisoFactor},      {"AD", K::AnisoDirection},
        {"MC", K::AquitardThickness}, {"MT", K::AquiferThickness}, {"Q", K::Discharge},
        {"C", K::Resistance},         {"D", K::Discharge},         {"H", K::Head},
        {"T", K::Transmissivity},     {"V", K::Resistance},
    };
    for (const auto& [letters, kind] : groups)
      for (int n = 20; n >= 1; --n)
        k.push_back({letters + std::to_string(n), TNameKind::AquiferQuantity, static_cast<std::uint8_t>(kind), n});
    quantity("H0", K::Head, 0);
    function("DEPTH", FnDepth);
    function("FLUXW", FnFluxW);
    function("FLUXV", FnFluxV);
    function("FLUXU", FnFluxU);
    variable("SUMM", VarSumm);
    variable("MDIST", VarMdist);
    variable("RANDOM", VarRandom);
    variable("PI", VarPi);
    function("ROUND", FnRound);
    function("EXP", FnExp);
    function("LOG", FnLog);
    function("LN", FnLn);
    function("TANH", FnTanh);
    function("COS", FnCos);
    function("SIN", FnSin);
    function("SQRT", FnSqrt);
    function("SQR", FnSqr);
    function("ABS", FnAbs);
    function("FLUXB", FnFluxB);
    function("FLUXZ", FnFluxZ);
    function("FLUXY", FnFluxY);
    function("FLUXX", FnFluxX);
    function("FLUXA", FnFluxA);
    function("FLUXL", FnFluxL);
    function("FLUX", FnFlux);
    variable("N", VarN);
    variable("L", VarL);
    variable("A", VarA);
    variable("V", VarV);
    variable("D", VarD);
    variable("R", VarR);
    variable("Y", VarY);
    variable("X", VarX);
    variable("P", VarP);
    return k;
  }();
  return list;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

/// Exponent limits of "^": a positive base only below this exponent, a negative base only for
/// whole exponents of smaller magnitude than the second.
constexpr double PositiveBaseMaxExponent = 30.0;
constexpr double NegativeBaseMaxExponent = 32767.0;
/// A divisor of this magnitude or less fails.
constexpr double SmallestDivisor = 1e-30;
/// EXP fails from here; TANH is 1 from here.
constexpr double ExpLimit = 50.0;
/// ROUND fails from this magnitude.
constexpr double RoundLimit = 2147483647.0;
/// FLUXB addresses aquifers 1 .. this; other whole parts give the argument back.
constexpr int FluxBMaxAquifer = 20;
constexpr double DegreesToRadians = std::numbers::pi / 180.0;

double ProgramRandom() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

/// A relative depth z split into aquifer s (1 .. L) and fraction G (1 at the top of s, 0 at its
/// bottom); nothing when z lies outside 1 .. L + 1. z = L + 1 is the bottom of aquifer L.
struct TDepth {
  int S = 0;
  double G = 0.0;
};
std::optional<TDepth> RelativeDepth(double z, int layers) {
  if (!(z >= 1.0 && z <= layers + 1.0)) return std::nullopt;
  const int s = static_cast<int>(std::trunc(z));
  if (s > layers) return TDepth{layers, 0.0};
  return TDepth{s, s + 1.0 - z};
}

/// A whole aquifer number 1 .. L, or nothing.
std::optional<int> WholeAquifer(double a, int layers) {
  if (!(a >= 1.0 && a <= layers) || a != std::trunc(a)) return std::nullopt;
  return static_cast<int>(a);
}

}  // namespace

/// Recursive-descent reader of a formula text into the steps of a TFormula.
class TFormulaParser {
public:
  TFormulaParser(std::string_view text, const TModel& model) : text_(text), model_(model) {
    std::size_t last = text_.size();
    while (last > 0 && IsBlank(text_[last - 1])) --last;
    endsWithCaret_ = last > 0 && text_[last - 1] == '^';
    while (firstNonBlank_ < text_.size() && IsBlank(text_[firstNonBlank_])) ++firstNonBlank_;
  }

  TFormula::TParsed Run() {
    formula_.length_ = static_cast<int>(text_.size());
    try {
      Expression(true);
      if (!AtEnd()) Fail(pos_);
    } catch (const TFailure& failure) {
      return {std::nullopt, failure.Position};
    }
    return {std::move(formula_), 0};
  }

private:
  /// Thrown inside the parser only; Run turns it into an error position.
  struct TFailure {
    int Position;
  };
  [[noreturn]] static void Fail(std::size_t at) { throw TFailure{static_cast<int>(at) + 1}; }

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ >= text_.size();
  }
  /// The next character that is not a blank, or '\0' at the end.
  char Peek() { return AtEnd() ? '\0' : text_[pos_]; }
  /// 1-based position of the next character that is not a blank (one beyond the end there).
  int Here() {
    SkipBlanks();
    return static_cast<int>(pos_) + 1;
  }

  void Emit(std::uint8_t op, int depthChange, std::uint8_t code = 0, int index = 0, double value = 0.0,
            int position = 0) {
    formula_.steps_.push_back({op, code, index, value, position});
    depth_ += depthChange;
    if (depth_ > formula_.maxDepth_) formula_.maxDepth_ = depth_;
  }

  void Expression(bool whole) {
    // A text that starts with "+" reads as "0+...".
    if (whole && Peek() == '+')
      Emit(PushNumber, +1, 0, 0, 0.0);
    else
      Term();
    for (char c = Peek(); c == '+' || c == '-'; c = Peek()) {
      ++pos_;
      Term();
      Emit(c == '+' ? Add : Subtract, -1);
    }
  }

  void Term() {
    Power();
    for (char c = Peek(); c == '*' || c == '/'; c = Peek()) {
      ++pos_;
      Power();
      Emit(c == '*' ? Multiply : Divide, -1, 0, 0, 0.0, Here());
    }
  }

  void Power() {
    Unary();
    while (Peek() == '^') {
      // A text that ends in "^" makes every "^" fail where it stands.
      if (endsWithCaret_) Fail(pos_);
      ++pos_;
      Unary();
      Emit(Raise, -1, 0, 0, 0.0, Here());
    }
  }

  void Unary() {
    if (Peek() == '-') {
      ++pos_;
      Factor();
      Emit(Negate, 0);
    } else {
      Factor();
    }
  }

  void Factor() {
    if (AtEnd()) Fail(pos_);
    const char c = text_[pos_];
    if (IsDigit(c) || (c == '.' && pos_ == firstNonBlank_)) {
      Emit(PushNumber, +1, 0, 0, Number());
    } else if (c == '(') {
      ++pos_;
      Expression(false);
      if (Peek() != ')') Fail(pos_);
      ++pos_;
    } else if (c >= 'A' && c <= 'Z') {
      Name();
    } else {
      Fail(pos_);
    }
  }

  /// Digits, optionally "." and digits, optionally "E", a sign and at most two digits.
  double Number() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == 'E') {
      std::size_t at = pos_ + 1;
      if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) ++at;
      if (at < text_.size() && IsDigit(text_[at])) {
        const std::size_t digitsEnd = at + 1 < text_.size() && IsDigit(text_[at + 1]) ? at + 2 : at + 1;
        pos_ = digitsEnd;
      }
    }
    // A leading "." reads as "0.".
    std::string token = text_[start] == '.' ? "0" : "";
    token.append(text_.substr(start, pos_ - start));
    double value = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc{} || end != token.data() + token.size()) Fail(start);
    return value;
  }

  void Name() {
    const std::size_t start = pos_;
    const std::string_view rest = text_.substr(pos_);
    const TKeyword* keyword = nullptr;
    for (const TKeyword& candidate : Keywords()) {
      if (rest.starts_with(candidate.Text)) {
        keyword = &candidate;
        break;
      }
    }
    if (keyword == nullptr) Fail(start);
    pos_ += keyword->Text.size();

    switch (keyword->Kind) {
      case TNameKind::AquiferQuantity:
        if (keyword->Index > model_.LayerCount()) Fail(start);
        [[fallthrough]];
      case TNameKind::Quantity: Emit(PushQuantity, +1, keyword->Code, keyword->Index); return;
      case TNameKind::Function:
        Factor();
        Emit(ApplyFunction, 0, keyword->Code, 0, 0.0, Here());
        return;
      case TNameKind::Variable: break;
    }
    switch (keyword->Code) {
      case VarX: {
        // X followed by digits is an extra register when the model has that many.
        std::size_t end = pos_;
        while (end < text_.size() && IsDigit(text_[end])) ++end;
        if (end > pos_) {
          int n = 0;
          const auto [last, error] = std::from_chars(text_.data() + pos_, text_.data() + end, n);
          if (error == std::errc{} && last == text_.data() + end && n >= 1 && n <= model_.TopSystem.XtraCount()) {
            pos_ = end;
            Emit(PushQuantity, +1, K::Xtra, n);
            return;
          }
        }
        break;
      }
      case VarD:
      case VarV: formula_.usesNearest_ = true; break;
      case VarR: formula_.usesReference_ = true; break;
      case VarSumm: formula_.usesSumm_ = true; break;
      case VarMdist: formula_.usesMarkedDistance_ = true; break;
      default: break;
    }
    Emit(PushVariable, +1, keyword->Code);
  }

  std::string_view text_;
  const TModel& model_;
  TFormula formula_;
  std::size_t pos_ = 0;
  std::size_t firstNonBlank_ = 0;
  bool endsWithCaret_ = false;
  int depth_ = 0;
};

TFormula::TParsed TFormula::Parse(std::string_view text, const TModel& model) {
  return TFormulaParser(text, model).Run();
}

std::string FormulaUpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

namespace {

/// Evaluation of the variables and functions at one node.
class TNodeScope {
public:
  TNodeScope(TFormulaEnvironment& environment, Tnode& node)
      : env_(environment), model_(*environment.Model), node_(node) {}

  /// Value of a variable; nothing when it cannot be given (no nearest marked node prepared).
  std::optional<double> Variable(std::uint8_t code) {
    const std::size_t slot = ZeroBased(node_.Number);
    switch (code) {
      case VarP: return Target(node_);
      case VarX: return node_.X;
      case VarY: return node_.Y;
      case VarN: return static_cast<double>(node_.Number);
      case VarA: return model_.NodeShare(node_.Number);
      case VarL: return model_.MarkedLineHalfLength(node_.Number);
      case VarR: return slot < env_.Reference.size() ? std::optional<double>(env_.Reference[slot]) : std::nullopt;
      case VarD: return slot < env_.Nearest.size() ? std::optional<double>(env_.Nearest[slot]) : std::nullopt;
      case VarV: {
        const Tnode* nearest = slot < env_.NearestNode.size() ? model_.Node(env_.NearestNode[slot]) : nullptr;
        if (nearest == nullptr) return std::nullopt;
        return Target(*nearest);
      }
      case VarSumm: return env_.Summ;
      case VarMdist: return node_.Layers.empty() ? 0.0 : node_.Layers[0].T;
      case VarPi: return std::numbers::pi;
      case VarRandom: return env_.Random ? env_.Random() : ProgramRandom();
      case VarSto: {
        const double p = Target(node_);
        if (!node_.Layers.empty()) node_.Layers[0].C = p;
        return p;
      }
      case VarRcl: return node_.Layers.empty() ? 0.0 : node_.Layers[0].C;
      default: return std::nullopt;
    }
  }

  /// Value of a function of x; nothing when it fails.
  std::optional<double> Function(std::uint8_t code, double x) {
    const int layers = model_.LayerCount();
    switch (code) {
      case FnAbs: return std::fabs(x);
      case FnSqr: return x * x;
      case FnSqrt:
        if (x < 0.0) return std::nullopt;
        return std::sqrt(x);
      case FnSin: return std::sin(x * DegreesToRadians);
      case FnCos: return std::cos(x * DegreesToRadians);
      case FnTanh: return x >= ExpLimit ? 1.0 : std::tanh(x);
      case FnLn:
        if (!(x > 0.0)) return std::nullopt;
        return std::log(x);
      case FnLog:
        if (!(x > 0.0)) return std::nullopt;
        return std::log10(x);
      case FnExp:
        if (!(x < ExpLimit)) return std::nullopt;
        return std::exp(x);
      case FnRound:
        if (!(std::fabs(x) < RoundLimit)) return std::nullopt;
        return RoundHalfEven(x);
      case FnDepth: {
        const auto depth = model_.HasThickness() ? RelativeDepth(x, layers) : std::nullopt;
        if (!depth) return std::nullopt;
        double level = Get(K::Top, 0);
        for (int i = 1; i <= depth->S; ++i) level -= Get(K::AquitardThickness, i) + Get(K::AquiferThickness, i);
        return level + depth->G * Get(K::AquiferThickness, depth->S);
      }
      case FnFluxW: {
        const auto s = model_.HasThickness() ? WholeAquifer(x, layers) : std::nullopt;
        if (!s) return std::nullopt;
        return VerticalPart(*s, 0.5);
      }
      case FnFlux: {
        const auto depth = model_.HasThickness() ? RelativeDepth(x, layers) : std::nullopt;
        if (!depth) return std::nullopt;
        const double m = Get(K::AquiferThickness, depth->S);
        if (m == 0.0) return std::nullopt;
        NodeFlowVector(model_, node_, depth->S);
        const double w = VerticalPart(depth->S, depth->G);
        const double vx = node_.VX / m;
        const double vy = node_.VY / m;
        return std::sqrt(vx * vx + vy * vy + w * w);
      }
      case FnFluxZ: {
        const auto depth = RelativeDepth(x, layers);
        if (!depth) return std::nullopt;
        const TVerticalFlux flux = VerticalFlux(model_, node_, depth->S);
        return depth->G * flux.Top + (1.0 - depth->G) * flux.Bottom;
      }
      case FnFluxL:
      case FnFluxA:
      case FnFluxX:
      case FnFluxY:
      case FnFluxU:
      case FnFluxV: return Horizontal(code, x);
      case FnFluxB: return BoundaryInflow(x);
      default: return std::nullopt;
    }
  }

private:
  double Get(int kind, int index) const { return model_.GetValue(node_, index, kind); }
  double Target(const Tnode& node) const { return model_.GetValue(node, env_.Target.Index, env_.Target.Kind); }

  /// Vertical specific discharge at fraction G of aquifer s, m/d: leakage through the aquitard
  /// above weighted by G (with the precipitation for aquifer 1), through the one below by 1 - G.
  double VerticalPart(int s, double g) const {
    const auto head = [&](int n) { return Get(K::Head, n); };
    double w = 0.0;
    const double above = Get(K::Resistance, s);
    if (above != 0.0) w -= g * (head(s - 1) - head(s)) / above;
    if (s == 1 && model_.TopSystem.PrecipitationCount() > 0) w -= g * Get(K::Precipitation, 0);
    if (s < model_.LayerCount()) {
      const double below = Get(K::Resistance, s + 1);
      if (below != 0.0) w -= (1.0 - g) * (head(s) - head(s + 1)) / below;
    }
    return w;
  }

  /// FLUXL, FLUXA, FLUXX, FLUXY, FLUXU, FLUXV of aquifer a.
  std::optional<double> Horizontal(std::uint8_t code, double a) {
    const auto aquifer = WholeAquifer(a, model_.LayerCount());
    if (!aquifer) return std::nullopt;
    NodeFlowVector(model_, node_, *aquifer);
    // Flow per unit width, m2/d: the vector points up the gradient.
    const double qx = -node_.VX;
    const double qy = -node_.VY;
    switch (code) {
      case FnFluxL: return std::sqrt(qx * qx + qy * qy);
      case FnFluxX: return qx;
      case FnFluxY: return qy;
      case FnFluxA: {
        // Direction from the positive y axis towards the positive x axis, 0 .. 360 degrees.
        if (qy == 0.0) return qx > 0.0 ? 90.0 : 270.0;
        double degrees = std::atan(qx / qy) / DegreesToRadians;
        if (qy < 0.0) degrees += 180.0;
        if (degrees < 0.0) degrees += 360.0;
        return degrees;
      }
      default: {
        const double m = MeanThickness(*aquifer);
        if (m == 0.0) return 0.0;
        return (code == FnFluxU ? qx : qy) / m;
      }
    }
  }

  /// Mean thickness of aquifer a around the node, m: per triangle 11/18 of the node's MT and
  /// 7/36 of each other corner's, weighted by the triangle's area. 0 without triangles.
  double MeanThickness(int a) const {
    double weighted = 0.0;
    double area = 0.0;
    ForEachNodeTriangle(node_, [&](const Tnode& p, const Tnode& q, const Tnode& r) {
      const double w = std::fabs(TModel::DoubleAreaXY(p.X, p.Y, q.X, q.Y, r.X, r.Y));
      const double m =
          11.0 / 18.0 * model_.GetValue(p, a, K::AquiferThickness) +
          7.0 / 36.0 * (model_.GetValue(q, a, K::AquiferThickness) + model_.GetValue(r, a, K::AquiferThickness));
      weighted += w * m;
      area += w;
    });
    return area > 0.0 ? weighted / area : 0.0;
  }

  /// FLUXB: the flow entering the node at a fixed head in aquifer k, m3/d.
  std::optional<double> BoundaryInflow(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    const double whole = std::trunc(x);
    if (whole < 1.0 || whole > FluxBMaxAquifer) return x;
    const int k = static_cast<int>(whole);
    if (k > model_.LayerCount()) return std::nullopt;
    // The boundary term of the node's own balance: what its fixed head gives off (m3/d,
    // positive out), 0 at a free node. The node's terms do not depend on the rest of the set.
    TWaterBalance& balance = env_.Balance;
    balance.SetSteady();
    balance.Reset(model_);
    balance.AddSetNode(node_.Number);
    balance.Finish();
    return -balance.Aquifer(k).Boundary.Net;
  }

  TFormulaEnvironment& env_;
  TModel& model_;
  Tnode& node_;
};

/// b ^ e as formulas define it; nothing when it fails.
std::optional<double> Power(double b, double e) {
  if (std::isnan(b) || std::isnan(e)) return std::nullopt;
  double result = 0.0;
  if (b > 0.0) {
    if (!(e < PositiveBaseMaxExponent)) return std::nullopt;
    result = std::pow(b, e);
  } else if (b < 0.0) {
    if (e != std::trunc(e) || !(std::fabs(e) < NegativeBaseMaxExponent)) return std::nullopt;
    result = std::pow(b, e);
  }
  if (!(std::fabs(result) < FormulaLimit)) return std::nullopt;
  return result;
}

}  // namespace

TFormulaValue TFormula::Evaluate(TFormulaEnvironment& environment, Tnode& node) const {
  assert(environment.Model != nullptr);
  TNodeScope scope(environment, node);
  std::vector<double>& stack = environment.Stack;
  stack.clear();
  stack.reserve(static_cast<std::size_t>(maxDepth_));
  const int beyondEnd = length_ + 1;

  for (const TStep& step : steps_) {
    switch (step.Op) {
      case PushNumber: stack.push_back(step.Value); break;
      case PushQuantity: stack.push_back(environment.Model->GetValue(node, step.Index, step.Code)); break;
      case PushVariable: {
        const std::optional<double> value = scope.Variable(step.Code);
        if (!value) return {false, 0.0, beyondEnd};
        stack.push_back(*value);
        break;
      }
      case ApplyFunction: {
        const std::optional<double> value = scope.Function(step.Code, stack.back());
        if (!value) return {false, 0.0, step.Position};
        stack.back() = *value;
        break;
      }
      case Negate: stack.back() = -stack.back(); break;
      default: {
        const double right = stack.back();
        stack.pop_back();
        double& left = stack.back();
        switch (step.Op) {
          case Add: left += right; break;
          case Subtract: left -= right; break;
          case Multiply: left *= right; break;
          case Divide:
            if (!(std::fabs(right) > SmallestDivisor)) return {false, 0.0, step.Position};
            left /= right;
            break;
          case Raise: {
            const std::optional<double> value = Power(left, right);
            if (!value) return {false, 0.0, step.Position};
            left = *value;
            break;
          }
          default: assert(false && "unknown formula step"); return {false, 0.0, beyondEnd};
        }
      }
    }
  }
  assert(stack.size() == 1);
  const double result = stack.back();
  // A result out of range (or not a number at all) fails as a whole.
  if (!(std::fabs(result) < FormulaLimit)) return {false, 0.0, beyondEnd};
  return {true, result, 0};
}

}  // namespace aquarond
