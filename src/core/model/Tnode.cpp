/*
 * Keeps a node's layer records and its optional thickness, anisotropy and storativity lists
 * aligned by aquifer, and reads and writes node quantities by parameter kind. The lists use fixed
 * positions per aquifer: thickness at 2n-1 and 2n after TOP, anisotropy at 2n-2 and 2n-1,
 * storativity at n-1. InsertLayer and DeleteLayer therefore shift every present list together with
 * the records. GetValue and SetValue turn a (kind, index) pair into one of those positions. An
 * index outside its range, or an absent list, reads 0 and is not written. AquiferTop and
 * AquiferBottom derive levels by subtracting thicknesses from TOP.
 */
#include "model/Tnode.h"

#include <cmath>
#include <limits>

#include "model/TParamLaag.h"
#include "support/Rounding.h"

namespace aquarond {

namespace {
/// Kind 17: a value of this size or more releases the fixed head instead of setting it.
constexpr double ReleaseFixedHead = 10000.0;
/// Default anisotropy factor of a new list, percent (isotropic).
constexpr double IsotropicFactor = 100.0;
}  // namespace

Tnode::Tnode(int number) : Number(number) {}

// One record more than the aquifer count, because record 0 holds the top head; L = 3 gives 4
// records.
void Tnode::AllocLayers(int layerCount) { Layers.assign(static_cast<std::size_t>(layerCount + 1), TLayerRecord{}); }

void Tnode::AllocThickness(int layerCount) {
  if (Thickness.Empty()) Thickness.Add(0.0);  // TOP
  Thickness.Values.resize(static_cast<std::size_t>(1 + 2 * layerCount), 0.0);
  // Starts at 1 so an existing TOP survives while every thickness, old or new, becomes 0; L = 2
  // gives five values: TOP, MC1, MT1, MC2, MT2.
  for (int i = 1; i < Thickness.Count(); ++i) Thickness[i] = 0.0;
}

void Tnode::AllocAnisotropy(int layerCount) {
  // Cleared first, so a repeated call does not append; L = 2 gives 0, 100, 0, 100.
  Anisotropy.Clear();
  for (int n = 1; n <= layerCount; ++n) {
    Anisotropy.Add(0.0);              // AD<n>, degrees
    Anisotropy.Add(IsotropicFactor);  // AF<n>, percent
  }
}

void Tnode::AllocStorativity(int layerCount) { Storativity.Values.assign(static_cast<std::size_t>(layerCount), 0.0); }

void Tnode::InsertLayer(int n) {
  if (Layers.empty() || n < 1 || n > LayerCount() + 1) return;
  // Record n is inserted before the old record n, so aquifers n .. L each move up by one.
  Layers.insert(Layers.begin() + n, TLayerRecord{});
  if (!Thickness.Empty() && 2 * n - 1 <= Thickness.Count()) {
    // Both zeros go in at 2n-1, so they take positions 2n-1 and 2n and the later values shift by
    // two; for n = L + 1 the test 2n-1 <= Count allows appending at the end.
    Thickness.Insert(2 * n - 1, 0.0);  // MT<n>
    Thickness.Insert(2 * n - 1, 0.0);  // MC<n>
  }
  if (!Anisotropy.Empty() && 2 * n - 2 <= Anisotropy.Count()) {
    Anisotropy.Insert(2 * n - 2, 0.0);
    Anisotropy.Insert(2 * n - 2, 0.0);
  }
  if (!Storativity.Empty() && n - 1 <= Storativity.Count()) Storativity.Insert(n - 1, 0.0);
}

void Tnode::DeleteLayer(int n) {
  // IsAquifer also rejects a node without records, so the erase below always has a valid position.
  if (!IsAquifer(n)) return;
  Layers.erase(Layers.begin() + n);
  if (Thickness.Count() > 2 * n) {
    // The higher position goes first so that 2n-1 still points at MC<n> when it is removed; for n
    // = 1 positions 2 and then 1 go.
    Thickness.Delete(2 * n);
    Thickness.Delete(2 * n - 1);
  }
  if (Anisotropy.Count() > 2 * n - 1) {
    Anisotropy.Delete(2 * n - 1);
    Anisotropy.Delete(2 * n - 2);
  }
  if (Storativity.Count() > n - 1) Storativity.Delete(n - 1);
}

double Tnode::GetValue(int kind, int index) const {
  const auto record = [&](int n) -> const TLayerRecord* {
    // Returns null outside 1 .. L, so record 0, whose T, C and Q are scratch values, is never read
    // as an aquifer quantity.
    return IsAquifer(n) ? &Layers[static_cast<std::size_t>(n)] : nullptr;
  };
  switch (kind) {
    case ParamKind::Resistance: return record(index) ? record(index)->C : 0.0;
    case ParamKind::Transmissivity: return record(index) ? record(index)->T : 0.0;
    case ParamKind::Head:
      return index >= 0 && index <= LayerCount() && !Layers.empty() ? Layers[static_cast<std::size_t>(index)].H : 0.0;
    case ParamKind::Discharge: return record(index) ? record(index)->Q : 0.0;
    // The label index comes back as a double, -1 meaning no label.
    case ParamKind::Label: return index >= 1 && index <= NodeLabelCount ? static_cast<double>(LabelIndex(index)) : 0.0;
    case ParamKind::Top: return Thickness.ValueOr0(0);
    case ParamKind::AquiferThickness:
      // Index 0 reads TOP, the same value as the Top kind.
      if (index == 0) return Thickness.ValueOr0(0);
      return IsAquifer(index) ? Thickness.ValueOr0(2 * index) : 0.0;
    case ParamKind::AquitardThickness: return IsAquifer(index) ? Thickness.ValueOr0(2 * index - 1) : 0.0;
    case ParamKind::AnisoDirection: return IsAquifer(index) ? Anisotropy.ValueOr0(2 * index - 2) : 0.0;
    case ParamKind::AnisoFactor: return IsAquifer(index) ? Anisotropy.ValueOr0(2 * index - 1) : 0.0;
    case ParamKind::Storativity: return IsAquifer(index) ? Storativity.ValueOr0(index - 1) : 0.0;
    case ParamKind::VectorX: return VX;
    case ParamKind::VectorY: return VY;
    case ParamKind::DerivedTp:
      // The vector's slope |VY / VX| times the transmissivity of the aquifer.
      if (VX != 0.0 && VY > 0.0) return std::fabs(VY / VX) * GetValue(ParamKind::Transmissivity, index);
      // Answers 0 when VX is 0 or VY is not positive.
      return 0.0;
    case ParamKind::DerivedVp: {
      if (LayerCount() < 1) return 0.0;
      const double c1 = Layers[1].C;
      // The resistance of aquifer 1, except that a negative one reads 0 while the top head is
      // above head 1; C1 = -5 with H0 = 2 and H1 = 1 gives 0, with H0 = 0.5 it gives -5.
      return c1 < 0.0 && Layers[0].H > Layers[1].H ? 0.0 : c1;
    }
    case ParamKind::VectorPair: return VX;
    case ParamKind::FixedHead: return record(index) ? record(index)->H : 0.0;
    case ParamKind::CoordX: return X;
    case ParamKind::CoordY: return Y;
    default:  // 8, 18 .. 30 (top system, not on the node), 33 (write only) and unknown kinds
      return 0.0;
  }
}

void Tnode::SetValue(int kind, int index, double value) {
  const auto record = [&](int n) -> TLayerRecord* {
    return IsAquifer(n) ? &Layers[static_cast<std::size_t>(n)] : nullptr;
  };
  const auto setListValue = [](TGetallenLijst& list, int position, double newValue) {
    // Positions outside the list are ignored, so writing to an absent optional list does nothing.
    if (position >= 0 && position < list.Count()) list[position] = newValue;
  };
  switch (kind) {
    case ParamKind::Resistance:
      if (auto* r = record(index)) r->C = value;
      break;
    case ParamKind::Transmissivity:
      if (auto* r = record(index)) r->T = value;
      break;
    case ParamKind::Head:
      if (index >= 0 && index <= LayerCount() && !Layers.empty()) Layers[static_cast<std::size_t>(index)].H = value;
      break;
    case ParamKind::Discharge:
      if (auto* r = record(index)) r->Q = value;
      break;
    case ParamKind::Label: {
      // A label is an index into the set's names or -1; anything below -1 means no label too.
      const double rounded = RoundHalfEven(value);
      // Rounds half to even (2.5 becomes 2); NaN, infinities and values above the int range are
      // dropped, and -3.7 rounds to -4 and is stored as -1.
      if (std::isfinite(rounded) && rounded <= std::numeric_limits<int>::max())
        SetLabelIndex(index, rounded < -1.0 ? -1 : static_cast<int>(rounded));
      break;
    }
    case ParamKind::Top: setListValue(Thickness, 0, value); break;
    case ParamKind::AquiferThickness:
      if (index == 0)
        setListValue(Thickness, 0, value);
      else if (IsAquifer(index))
        setListValue(Thickness, 2 * index, value);
      break;
    case ParamKind::AquitardThickness:
      if (IsAquifer(index)) setListValue(Thickness, 2 * index - 1, value);
      break;
    case ParamKind::AnisoDirection:
      if (IsAquifer(index)) setListValue(Anisotropy, 2 * index - 2, value);
      break;
    case ParamKind::AnisoFactor:
      if (IsAquifer(index)) setListValue(Anisotropy, 2 * index - 1, value);
      break;
    case ParamKind::Storativity:
      if (IsAquifer(index)) setListValue(Storativity, index - 1, value);
      break;
    case ParamKind::VectorX: VX = value; break;
    case ParamKind::VectorY:
    case ParamKind::VectorPair: VY = value; break;
    case ParamKind::FixedHead:
      if (auto* r = record(index)) {
        if (value < ReleaseFixedHead) {
          r->H = value;
          SetFixed(index, true);
        } else {
          // A value of 10000 or more only clears the fixed bit and leaves the stored head
          // unchanged.
          SetFixed(index, false);
        }
      }
      break;
    case ParamKind::CoordX: X = value; break;
    case ParamKind::CoordY: Y = value; break;
    // Only a negative value marks; 0 and positive values unmark.
    case ParamKind::Mark: SetMarked(value < 0.0); break;
    default:  // read-only kinds 14, 15; 8; top system 18 .. 30; unknown kinds
      break;
  }
}

void Tnode::SetFixed(int n, bool state) {
  // The 32-bit word holds the fixed heads of at most 32 aquifers; the range check also keeps the
  // shift below the width of the word.
  if (n < 1 || n > 32) return;
  const std::uint32_t bit = 1u << (n - 1);
  FixedHeads = state ? (FixedHeads | bit) : (FixedHeads & ~bit);
}

double Tnode::AquiferTop(int n) const {
  double top = Thickness.ValueOr0(0);
  // Subtracts every thickness above aquifer n, ending with the aquitard MC<n>: TOP 10, MC1 1, MT1
  // 5 and MC2 2 give a top of 2 for aquifer 2.
  for (int i = 1; i <= 2 * n - 1; ++i) top -= Thickness.ValueOr0(i);
  return top;
}

// Continuing the example, MT2 = 4 puts the bottom of aquifer 2 at -2.
double Tnode::AquiferBottom(int n) const { return AquiferTop(n) - Thickness.ValueOr0(2 * n); }

double Tnode::AnisoFactor(int n) const {
  const double factor = GetValue(ParamKind::AnisoFactor, n);
  // GetValue reads 0 for an absent list or an aquifer out of range, so both cases give 1; a
  // negative factor counts by its magnitude.
  return factor == 0.0 ? 1.0 : std::fabs(factor);
}

int Tnode::NeighbourNumber(int i) const {
  const Tnode* neighbour = Neighbours.Get(i);
  // Answers 0 when Get gives no node for the slot.
  return neighbour ? neighbour->Number : 0;
}

}  // namespace aquarond
