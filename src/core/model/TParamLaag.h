#pragma once
/// Parameter kinds: every per-node quantity is addressed by a pair (kind, index). This header
/// names the kinds, holds the pair type and reads the quantity codes of the batch language and
/// the formulas ("T1", "H0", "MT2", "DH1", ...).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace aquarond {

class TModel;

/// The parameter kinds. Index meanings: aquifer number 1 .. L unless noted.
namespace ParamKind {
inline constexpr int Resistance = 0;          ///< C<n>, V<n>: vertical resistance of aquitard n, d
inline constexpr int Transmissivity = 1;      ///< T<n>: kD of aquifer n, m2/d
inline constexpr int Head = 2;                ///< H0, H<n>: head, m (index 0: top head)
inline constexpr int Discharge = 3;           ///< Q<n>, D<n>: well discharge, m3/d, positive = abstraction
inline constexpr int Label = 4;               ///< lb<k>: label value of label set k (1 .. 5)
inline constexpr int Top = 5;                 ///< TOP: level of the top of the model, m
inline constexpr int AquiferThickness = 6;    ///< MT<n>: thickness of aquifer n, m
inline constexpr int AquitardThickness = 7;   ///< MC<n>: thickness of aquitard n, m
inline constexpr int Unused8 = 8;             ///< not used
inline constexpr int AnisoDirection = 9;      ///< AD<n>: direction of the principal axis, degrees
inline constexpr int AnisoFactor = 10;        ///< AF<n>: anisotropy factor, percent
inline constexpr int Storativity = 11;        ///< S<n>: storativity, -
inline constexpr int VectorX = 12;            ///< VX: x component of the node vector
inline constexpr int VectorY = 13;            ///< VY: y component of the node vector
inline constexpr int DerivedTp = 14;          ///< read only: |VY / VX| * T<n> when VX != 0 and VY > 0
inline constexpr int DerivedVp = 15;          ///< read only: C1, or 0 when C1 < 0 and H0 > H1
inline constexpr int VectorPair = 16;         ///< written into VY, read from VX
inline constexpr int FixedHead = 17;          ///< F<n>: head of aquifer n with its fixed state
inline constexpr int Precipitation = 18;      ///< PPN, m/d, positive into the aquifer
inline constexpr int DrainLevel = 19;         ///< DH<s>: level of drain system s, m
inline constexpr int DrainResistance = 20;    ///< DC<s>: resistance of drain system s, d
inline constexpr int RiverLevel = 21;         ///< RH<s>: level of river system s, m
inline constexpr int RiverResistance = 22;    ///< RC<s>: drainage resistance of river system s, d
inline constexpr int RiverInfiltration = 23;  ///< RI<s>: infiltration resistance of river system s, d
inline constexpr int EvaporationL = 24;       ///< EL1, m
inline constexpr int EvaporationH = 25;       ///< EH1, m
inline constexpr int EvaporationM = 26;       ///< EM1, m/d
inline constexpr int WadiL = 27;              ///< WL1, m
inline constexpr int WadiH = 28;              ///< WH1, m
inline constexpr int WadiC = 29;              ///< WC1, d
inline constexpr int Xtra = 30;               ///< X<r>: extra register r (1 .. count)
inline constexpr int CoordX = 31;             ///< X: x coordinate
inline constexpr int CoordY = 32;             ///< Y: y coordinate
inline constexpr int Mark = 33;               ///< MK: mark, write only (negative marks)
inline constexpr int Last = 33;               ///< highest kind of the table

/// True for the kinds 18 .. 30 stored in the top-system store.
constexpr bool IsTopSystem(int kind) { return kind >= Precipitation && kind <= Xtra; }
}  // namespace ParamKind

/// A quantity address: parameter kind and index (usually the 1-based aquifer number; 0 for the
/// top head; the label set 1 .. 5 for kind 4; the system or register number for kinds 19 .. 30).
struct TParamLaag {
  std::uint8_t Kind = 0;  ///< parameter kind, ParamKind
  int Index = 0;          ///< index as described above (1-based where it numbers something)
  auto operator<=>(const TParamLaag&) const = default;
};

/// File code of a kind ("c", "t", "h", ..., "x"); "*" for a kind without a file code.
std::string QuantityFileCode(int kind);

/// Reads a quantity code ("T1", "h0", "MT2", "PPN", "X", "X3", "MK", ...), case-insensitive.
/// Returns the (kind, index) pair, or nothing when the text is not a code. With checkModel
/// (not null) the index must also exist in that model: at most L for the per-aquifer kinds, an
/// existing precipitation, drain, river, evaporation, wadi-recharge system or extra register for
/// the top-system kinds. The model is only read.
std::optional<TParamLaag> ParseQuantityCode(std::string_view text, const TModel* checkModel);

}  // namespace aquarond
