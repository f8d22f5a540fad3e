/// Parameter kinds of a fit and their application to a model.

#include "optimize/OptimizeParameters.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "model/TModel.h"
#include "model/TNodeList.h"

namespace aquarond {

namespace K = ParamKind;

// Acts as the gate for every other function here: ParseOptimizeCode rejects, and ActingNodes
// returns no nodes for, any kind outside this list.
bool IsOptimizeKind(int kind) {
  switch (kind) {
    case K::Resistance:
    case K::Transmissivity:
    case K::Head:
    case K::Discharge:
    case K::AnisoDirection:
    case K::AnisoFactor:
    case K::Precipitation:
    case K::DrainLevel:
    case K::DrainResistance:
    case K::RiverLevel:
    case K::RiverResistance:
    case K::RiverInfiltration:
    case K::EvaporationL:
    case K::EvaporationH:
    case K::EvaporationM:
    case K::WadiL:
    case K::WadiH:
    case K::WadiC: return true;
    default: return false;
  }
}

// The default branch makes every kind not listed above a shift, including heads, levels, AD and
// the L and H kinds of evaporation and wadis.
TTransform TransformOf(int kind) {
  switch (kind) {
    case K::Resistance:
    case K::Transmissivity:
    case K::AnisoFactor:
    case K::DrainResistance:
    case K::RiverResistance:
    case K::RiverInfiltration:
    case K::WadiC: return TTransform::Logarithmic;
    case K::Discharge:
    case K::Precipitation:
    case K::EvaporationM: return TTransform::Linear;
    default: return TTransform::Shift;
  }
}

// PPN ignores the layer, and a kind outside the fit's list gives an empty code.
std::string OptimizeCode(int kind, int layer) {
  const std::string n = std::to_string(layer);
  switch (kind) {
    case K::Resistance: return "C" + n;
    case K::Transmissivity: return "T" + n;
    case K::Head: return "H" + n;
    case K::Discharge: return "Q" + n;
    case K::AnisoDirection: return "AD" + n;
    case K::AnisoFactor: return "AF" + n;
    case K::Precipitation: return "PPN";
    case K::DrainLevel: return "DH" + n;
    case K::DrainResistance: return "DC" + n;
    case K::RiverLevel: return "RH" + n;
    case K::RiverResistance: return "RC" + n;
    case K::RiverInfiltration: return "RI" + n;
    case K::EvaporationL: return "EL" + n;
    case K::EvaporationH: return "EH" + n;
    case K::EvaporationM: return "EM" + n;
    case K::WadiL: return "WL" + n;
    case K::WadiH: return "WH" + n;
    case K::WadiC: return "WC" + n;
    default: return "";
  }
}

std::optional<TParamLaag> ParseOptimizeCode(std::string_view code, const TModel& model) {
  const auto parsed = ParseQuantityCode(code, &model);
  // The code is read by ParseQuantityCode first; only kinds that pass IsOptimizeKind go on to the
  // layer checks.
  if (!parsed || !IsOptimizeKind(parsed->Kind)) return std::nullopt;
  // Hn needs an aquifer (H0 is the top head); C, T, Q and the anisotropy kinds an aquifer >= 1.
  if (parsed->Kind != K::Head && parsed->Kind != K::Precipitation && parsed->Index < 1) return std::nullopt;
  // Anisotropy codes are accepted only when the model has anisotropy, the same condition
  // OptimizeCodeList uses to offer them.
  if ((parsed->Kind == K::AnisoDirection || parsed->Kind == K::AnisoFactor) && !model.HasAnisotropy())
    return std::nullopt;
  return parsed;
}

std::vector<std::string> OptimizeCodeList(const TModel& model) {
  // H0 comes first, then C, T, H and Q (and AF, AD) per aquifer, then PPN, rivers, drains,
  // evaporation and wadis, each system numbered from 1.
  std::vector<std::string> codes{"H0"};
  for (int n = 1; n <= model.LayerCount(); ++n) {
    for (const char* letter : {"C", "T", "H", "Q"}) codes.push_back(letter + std::to_string(n));
    if (model.HasAnisotropy()) {
      codes.push_back("AF" + std::to_string(n));
      codes.push_back("AD" + std::to_string(n));
    }
  }
  const TTopSystem& top = model.TopSystem;
  if (top.PrecipitationCount() > 0) codes.push_back("PPN");
  for (int s = 1; s <= top.RiverCount(); ++s)
    for (const char* letters : {"RH", "RC", "RI"}) codes.push_back(letters + std::to_string(s));
  for (int s = 1; s <= top.DrainCount(); ++s)
    for (const char* letters : {"DH", "DC"}) codes.push_back(letters + std::to_string(s));
  for (int s = 1; s <= top.EvaporationCount(); ++s)
    for (const char* letters : {"EH", "EL", "EM"}) codes.push_back(letters + std::to_string(s));
  for (int s = 1; s <= top.WadiCount(); ++s)
    for (const char* letters : {"WH", "WC", "WL"}) codes.push_back(letters + std::to_string(s));
  return codes;
}

double DefaultRelativeValue(int kind) { return TransformOf(kind) == TTransform::Shift ? 0.0 : 100.0; }

double VariableOf(TTransform transform, double relativeValue) {
  // Example: r = 100 gives p = 100; r = 50 gives 100 (1 + ln 0.5), about 30.69. Linear and shift
  // rows use r itself.
  if (transform == TTransform::Logarithmic) return 100.0 * (1.0 + std::log(relativeValue / 100.0));
  return relativeValue;
}

double WrapDirection(double degrees) {
  // Values already in 0 .. 180 come back unchanged, so 180 stays 180. Otherwise fmod, lifted by
  // 180 when negative: 200 gives 20, -30 gives 150, 360 gives 0.
  if (degrees >= 0.0 && degrees <= 180.0) return degrees;
  double wrapped = std::fmod(degrees, 180.0);
  if (wrapped < 0.0) wrapped += 180.0;
  return wrapped;
}

double DisplayValueOf(int kind, double variable) {
  switch (TransformOf(kind)) {
    // The inverse of VariableOf: p = 100 shows as 100, p of about 30.69 as 50.
    case TTransform::Logarithmic: return 100.0 * std::exp(variable / 100.0 - 1.0);
    case TTransform::Linear: return variable;
    case TTransform::Shift: return kind == K::AnisoDirection ? WrapDirection(variable) : variable;
  }
  // Reached only for a TTransform value outside the three enumerators.
  return variable;
}

double PerturbedVariable(int kind, double variable) {
  if (kind == K::AnisoDirection) return variable + 1.0;
  if (TransformOf(kind) == TTransform::Shift) return variable + 0.05;
  // 5 % of p, but at least 5 (5 % of 100): near p = 0 a relative step would vanish or drown in
  // the solver's precision.
  const double step = 0.05 * std::max(std::fabs(variable), 100.0);
  // Example: p = 100 steps by 5 to 105; p = 400 by 20 to 420; p = -200 by 10 to -210; p = 0 to 5.
  return variable < 0.0 ? variable - step : variable + step;
}

bool IsAllNodesLabel(const std::string& label) {
  const std::string all = AllNodesLabel;
  // The size check comes first, so std::equal never reads past the end of the "All Nodes" text.
  return label.size() == all.size() && std::equal(label.begin(), label.end(), all.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

namespace {

/// True when (kind, layer) acts at the node.
bool ActsAt(const TModel& model, const Tnode& node, int kind, int layer) {
  const TTopSystem& top = model.TopSystem;
  const int j = node.Number;
  switch (kind) {
    // H0 (layer 0) acts at every node of the set; Hn only where aquifer n is fixed.
    case K::Head: return layer == 0 || node.IsFixed(layer);
    case K::Discharge: return node.GetValue(K::Discharge, layer) != 0.0;
    case K::Precipitation: return top.GetTop(j, 0, K::Precipitation) != 0.0;
    case K::DrainLevel:
    // Drain level and drain resistance are both selected by the DC value, so a node with zero DC
    // is left out for either.
    case K::DrainResistance: return top.GetTop(j, layer, K::DrainResistance) != 0.0;
    case K::RiverLevel:
    case K::RiverResistance:
    case K::RiverInfiltration:
      // A river node counts when either its resistance or its infiltration is non-zero.
      return top.GetTop(j, layer, K::RiverResistance) != 0.0 || top.GetTop(j, layer, K::RiverInfiltration) != 0.0;
    case K::EvaporationL:
    case K::EvaporationH:
    case K::EvaporationM: return top.GetTop(j, layer, K::EvaporationM) != 0.0;
    case K::WadiL:
    case K::WadiH:
    case K::WadiC: return top.GetTop(j, layer, K::WadiC) != 0.0;
    // C, T, AD and AF act at every node of the set.
    default: return true;
  }
}

}  // namespace

std::vector<int> ActingNodes(const TModel& model, int kind, int layer, const std::string& label) {
  std::vector<int> numbers;
  if (!IsOptimizeKind(kind)) return numbers;
  if (IsAllNodesLabel(label)) {
    for (const Tnode* node : model.Nodes) numbers.push_back(node->Number);
  } else {
    TNodeList set;
    // The label fragment is matched by the model; its result is sorted so the returned numbers
    // ascend.
    model.NodesWithLabelText(set, label);
    for (const Tnode* node : set) numbers.push_back(node->Number);
    std::sort(numbers.begin(), numbers.end());
  }
  // erase_if keeps the order of the remaining numbers; each number came from the model's own
  // nodes, so model.Node(j) is looked up for a node it holds.
  std::erase_if(numbers, [&](int j) { return !ActsAt(model, *model.Node(j), kind, layer); });
  return numbers;
}

TRowEffect EffectOf(const TOptimizeRow& row, std::optional<double> variable) {
  TRowEffect effect;
  effect.Kind = row.Kind;
  effect.Layer = row.Layer;
  const TTransform transform = TransformOf(row.Kind);
  effect.IsShift = transform == TTransform::Shift;
  if (effect.IsShift) {
    // A shift uses the variable when the row is optimized, else its relative value as entered.
    effect.Amount = variable ? *variable : row.RelativeValue;
    return effect;
  }
  double factor = row.RelativeValue / 100.0;
  // Example: r = 50 without a variable gives 0.5; a logarithmic p = 100 gives exp(0) = 1; a linear
  // p = 80 gives 0.8.
  if (variable) factor = transform == TTransform::Logarithmic ? std::exp(*variable / 100.0 - 1.0) : *variable / 100.0;
  // The replacement is +1e-10 whatever the sign, so a factor of 0 scales the quantity down instead
  // of zeroing it.
  if (std::fabs(factor) < SmallestFactor) factor = SmallestFactor;
  effect.Amount = factor;
  return effect;
}

void ApplyEffect(TModel& model, const TRowEffect& effect, const std::vector<int>& nodes) {
  // An identity effect returns early, so no node value is read or rewritten.
  if (effect.IsIdentity()) return;
  const int kind = effect.Kind;
  // PPN is stored at index 0 whatever layer the row holds.
  const int index = kind == K::Precipitation ? 0 : effect.Layer;
  for (int j : nodes) {
    Tnode& node = *model.Node(j);
    if (kind == K::AnisoDirection) {
      double direction = node.GetValue(kind, index) + effect.Amount;
      // Adding 360 lifts any sum above -360 to a positive value before the fmod. Example: 170 + 30
      // = 200, plus 360 = 560, fmod gives 20; 90 + 90 = 180 gives 540, fmod 0, written as 180.
      direction += 360.0;
      if (direction > 180.0) {
        direction = std::fmod(direction, 180.0);
        if (direction == 0.0) direction = 180.0;
      }
      node.SetValue(kind, index, direction);
      continue;
    }
    if (kind == K::Head && index >= 1) {
      // A fixed head: write the record directly, so the fixed state is kept as it is.
      node.Layers[static_cast<std::size_t>(index)].H += effect.Amount;
      continue;
    }
    // Every other kind is read and written through the model, multiplied by a factor or increased
    // by a shift.
    const double value = model.GetValue(node, index, kind);
    model.SetValue(node, index, effect.IsShift ? value + effect.Amount : value * effect.Amount, kind);
  }
}

}  // namespace aquarond
