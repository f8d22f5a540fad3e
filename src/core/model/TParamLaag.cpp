/*
 * Maps parameter kinds to short file codes and parses quantity codes such as "H0" or "dc2" into a
 * kind and index. Parsing trims spaces and uppercases the text. It then tries five whole codes;
 * failing those, it splits the text at the first digit into a letter prefix, looked up in
 * Prefixes, and a decimal index. When a model is given, an index that model does not hold is
 * rejected.
 */
#include "model/TParamLaag.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "model/TModel.h"

namespace aquarond {

// Indexed by kind; "*" marks kinds without a file code and is also returned for any kind outside
// the table.
std::string QuantityFileCode(int kind) {
  static constexpr std::array<const char*, ParamKind::Last + 1> codes = {
      "c", "t",   "h",  "q",  "lb", "top", "mt", "mc", "n",  "ad", "af", "s",  "*",  "*", "tp", "vp", "hp",
      "f", "ppn", "dh", "dc", "rh", "rc",  "ri", "el", "eh", "em", "wl", "wh", "wc", "x", "*",  "*",  "*"};
  if (kind < 0 || kind > ParamKind::Last) return "*";
  return codes[static_cast<std::size_t>(kind)];
}

namespace {

struct TPrefix {
  std::string_view Letters;
  int Kind;
};

// Several prefixes share a kind: V and C both give resistance, D and Q both give discharge. The
// whole letter part must match exactly, so the order of entries does not matter.
constexpr std::array<TPrefix, 24> Prefixes = {{
    {"H", ParamKind::Head},
    {"V", ParamKind::Resistance},
    {"C", ParamKind::Resistance},
    {"T", ParamKind::Transmissivity},
    {"D", ParamKind::Discharge},
    {"Q", ParamKind::Discharge},
    {"F", ParamKind::FixedHead},
    {"MT", ParamKind::AquiferThickness},
    {"MC", ParamKind::AquitardThickness},
    {"S", ParamKind::Storativity},
    {"AF", ParamKind::AnisoFactor},
    {"AD", ParamKind::AnisoDirection},
    {"DH", ParamKind::DrainLevel},
    {"DC", ParamKind::DrainResistance},
    {"RH", ParamKind::RiverLevel},
    {"RC", ParamKind::RiverResistance},
    {"RI", ParamKind::RiverInfiltration},
    {"WH", ParamKind::WadiH},
    {"WL", ParamKind::WadiL},
    {"WC", ParamKind::WadiC},
    {"EH", ParamKind::EvaporationH},
    {"EL", ParamKind::EvaporationL},
    {"EM", ParamKind::EvaporationM},
    {"X", ParamKind::Xtra},
}};

/// Whether index exists in the model for kind.
bool IndexExists(const TModel& model, int kind, int index) {
  // Only the upper bound is checked here; the parser has already ruled out index 0 except for
  // heads. Kinds not listed, such as Top or the coordinates, always pass.
  const TTopSystem& top = model.TopSystem;
  switch (kind) {
    case ParamKind::Resistance:
    case ParamKind::Transmissivity:
    case ParamKind::Head:
    case ParamKind::Discharge:
    case ParamKind::AquiferThickness:
    case ParamKind::AquitardThickness:
    case ParamKind::AnisoDirection:
    case ParamKind::AnisoFactor:
    // Layer kinds accept up to L: with L = 2, "T3" is rejected while "H2" passes.
    case ParamKind::Storativity: return index <= model.LayerCount();
    // The index is ignored, so precipitation exists only when the store holds any precipitation
    // data.
    case ParamKind::Precipitation: return top.PrecipitationCount() > 0;
    case ParamKind::DrainLevel:
    case ParamKind::DrainResistance: return index <= top.DrainCount();
    case ParamKind::RiverLevel:
    case ParamKind::RiverResistance:
    case ParamKind::RiverInfiltration: return index <= top.RiverCount();
    case ParamKind::EvaporationL:
    case ParamKind::EvaporationH:
    case ParamKind::EvaporationM: return index <= top.EvaporationCount();
    case ParamKind::WadiL:
    case ParamKind::WadiH:
    case ParamKind::WadiC: return index <= top.WadiCount();
    case ParamKind::Xtra: return index <= top.XtraCount();
    default: return true;
  }
}

}  // namespace

std::optional<TParamLaag> ParseQuantityCode(std::string_view text, const TModel* checkModel) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Characters pass through unsigned char so that toupper never receives a negative value.
  std::string code(text);
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });

  std::optional<TParamLaag> result;
  // Whole codes come first: "X" alone is the x coordinate, while "X1" reaches the prefix table as
  // Xtra 1.
  if (code == "TOP")
    result = TParamLaag{ParamKind::Top, 0};
  else if (code == "PPN")
    result = TParamLaag{ParamKind::Precipitation, 0};
  else if (code == "X")
    result = TParamLaag{ParamKind::CoordX, 0};
  else if (code == "Y")
    result = TParamLaag{ParamKind::CoordY, 0};
  else if (code == "MK")
    result = TParamLaag{ParamKind::Mark, 0};
  else {
    // Example: "DC2" splits into letters "DC" and digits "2", giving drain resistance 2. "TP" has
    // no digit, so it is rejected.
    const auto firstDigit = code.find_first_of("0123456789");
    if (firstDigit == std::string::npos) return std::nullopt;
    const std::string_view letters = std::string_view(code).substr(0, firstDigit);
    const std::string_view digits = std::string_view(code).substr(firstDigit);
    const auto prefix =
        std::find_if(Prefixes.begin(), Prefixes.end(), [&](const TPrefix& p) { return p.Letters == letters; });
    if (prefix == Prefixes.end()) return std::nullopt;
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole digit part must be read: "H1A" stops at A and is rejected, and an index too large
    // for int is rejected as well.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    // Only heads use index 0 (the top head), so "T0" is rejected.
    if (index == 0 && prefix->Kind != ParamKind::Head) return std::nullopt;
    result = TParamLaag{static_cast<std::uint8_t>(prefix->Kind), index};
  }
  // result always holds a value at this point, because every failing branch has already returned.
  if (checkModel != nullptr && !IndexExists(*checkModel, result->Kind, result->Index)) return std::nullopt;
  return result;
}

}  // namespace aquarond
