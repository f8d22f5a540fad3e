#pragma once
/// A node of the network: coordinates, flags, the layer records of every aquifer, the ordered
/// neighbour list, labels and the optional parameter lists.

#include <array>
#include <bitset>
#include <compare>
#include <cstdint>
#include <vector>

#include "model/NodeStates.h"
#include "model/TGetallenLijst.h"
#include "model/TNodeList.h"
#include "support/Index.h"
#include "support/Limits.h"

namespace aquarond {

/// The per-aquifer values of a node. Record n (1 .. L) belongs to aquifer n. Of record 0 only H
/// is a model quantity (the top head H0); its T, C and Q slots are per-node scratch values:
/// T = path length of the distance search (TModel::DistanceAlongMarked), C = memory of the
/// formula functions, Q = working copy of one quantity (TModel::CopyToWorkingValues).
struct TLayerRecord {
  double H = 0.0;  ///< head, m
  double T = 0.0;  ///< transmissivity kD, m2/d
  double C = 0.0;  ///< vertical resistance of the aquitard above the aquifer, d
  double Q = 0.0;  ///< discharge of a well in the aquifer, m3/d, positive = abstraction
  auto operator<=>(const TLayerRecord&) const = default;
};

/// Bits of Tnode::Flags.
namespace NodeFlag {
inline constexpr std::uint32_t Boundary = 1u << 1;  ///< the node lies on the outer boundary
inline constexpr std::uint32_t Marked = 1u << 2;    ///< the user's selection
inline constexpr std::uint32_t Balance = 1u << 3;   ///< selected for the water balance
}  // namespace NodeFlag

/// ScreenX / ScreenY value of a node off the drawing surface.
inline constexpr int OffSurface = 30000;

/// Number of label sets a node carries values for.
inline constexpr int NodeLabelCount = MaxLabelSets;

/// One node of the network. Owned by the model (TModel); every TNodeList only refers to it.
/// Node numbers are 1-based and equal the node's position in the model's node list. Aquifers
/// are numbered 1 .. L; the number of aquifers of a node is Layers.size() - 1.
///
/// The fields are public: the calculation reads Layers[n].H, Layers[n].T etc. in its inner
/// loops. Keep them consistent through the model's operations (TModel) where the model offers
/// one.
class Tnode {
public:
  /// A node with that number (1-based): all labels -1, no neighbours, empty optional lists, all
  /// flags clear, no layer records yet.
  explicit Tnode(int number);
  Tnode(const Tnode&) = delete;
  Tnode& operator=(const Tnode&) = delete;

  // --- fields, in the declared order of the data model -----------------------------------
  std::uint32_t Flags = 0;                      ///< NodeFlag bits: boundary, marked, balance node
  int FrontLink = 0;                            ///< scratch integer of the network generators
  std::vector<TLayerRecord> Layers;             ///< records 0 .. L; index n = aquifer n, 0 = top
  std::vector<int> ConnectionNumbers;           ///< per neighbour slot (0-based here), set by the calculation
  std::bitset<MaxResultSlots + 1> OutputFiles;  ///< bit k (1 .. 128): member of result file k
  int Number = 0;                               ///< 1-based node number = position in the model's node list
  double X = 0.0;                               ///< x coordinate, m
  double Y = 0.0;                               ///< y coordinate, m
  double VX = 0.0;             ///< x component of the node vector (flow vector; element size in mesh input)
  double VY = 0.0;             ///< y component of the node vector
  double NodeArea = 0.0;       ///< area represented by the node, m2 (set by the calculation)
  int ScreenX = OffSurface;    ///< cached map position, pixels; OffSurface = not on the surface
  int ScreenY = OffSurface;    ///< cached map position, pixels
  std::uint8_t ViewState = 0;  ///< map drawing state: 0 new, 2 outside, 3 placed, 4 drawing, 5 drawn
  std::uint8_t SearchState = SearchUnvisited;  ///< scratch TSearchState of the model's flood-fill searches
  std::uint32_t FixedHeads = 0;                ///< bit n - 1 set: head of aquifer n is prescribed
  TNodeList Neighbours;                        ///< neighbours in counter-clockwise order; refers, never owns
  /// Label value per label set: Labels[k - 1] is set k; an index (from 0) into that set's names,
  /// or -1 for no label. Use LabelIndex / SetLabelIndex for 1-based set numbers.
  std::array<int, NodeLabelCount> Labels{-1, -1, -1, -1, -1};
  TGetallenLijst Thickness;    ///< 1 + 2L values while thickness data exists: [0] TOP, [2n-1] MC<n>, [2n] MT<n>, m
  TGetallenLijst Storativity;  ///< L values while storativity data exists: [n-1] S<n>
  TGetallenLijst Anisotropy;   ///< 2L values while anisotropy data exists: [2n-2] AD<n> (deg), [2n-1] AF<n> (%)

  // --- layers and optional lists ---------------------------------------------------------
  /// Number of aquifers L of this node (0 without layer records).
  int LayerCount() const { return Layers.empty() ? 0 : static_cast<int>(Layers.size()) - 1; }
  /// Allocates L + 1 zeroed layer records, replacing any earlier ones.
  void AllocLayers(int layerCount);
  /// Fills the thickness list with its defaults for L aquifers: TOP 0 and every thickness 0.
  void AllocThickness(int layerCount);
  /// Fills the anisotropy list with its defaults for L aquifers: direction 0, factor 100.
  void AllocAnisotropy(int layerCount);
  /// Fills the storativity list with zeros for L aquifers.
  void AllocStorativity(int layerCount);
  /// Inserts aquifer n (1 .. L + 1): a zeroed record n, records n .. L move up; the non-empty
  /// optional lists get their zero entries at the aquifer's place. Fixed-head bits are shifted
  /// by the model. Other n are ignored.
  void InsertLayer(int n);
  /// Removes aquifer n (1 .. L) from the records and the non-empty optional lists. Other n are
  /// ignored.
  void DeleteLayer(int n);
  /// True when the thickness list is non-empty.
  bool HasThickness() const { return !Thickness.Empty(); }

  // --- access by parameter kind ----------------------------------------------------------
  /// Value of the quantity (kind, index) stored on the node (kinds 0 .. 17 and 31 .. 33; see
  /// ParamKind). Any other kind, an index outside its range (aquifers 1 .. L, heads 0 .. L,
  /// label sets 1 .. 5) or an absent optional list reads 0.
  double GetValue(int kind, int index) const;
  /// Writes the quantity (kind, index) on the node. Kind 4 stores the value rounded half to
  /// even; kind 17 below 10000 sets the head and fixes it, 10000 or more only releases it; kind
  /// 33 marks for a negative value and unmarks otherwise. Read-only kinds, other kinds and
  /// indices outside their ranges are ignored.
  void SetValue(int kind, int index, double value);

  // --- flags -------------------------------------------------------------------------------
  bool IsBoundary() const { return (Flags & NodeFlag::Boundary) != 0; }    ///< on the outer boundary
  void SetBoundary(bool state) { SetFlag(NodeFlag::Boundary, state); }     ///< sets the boundary flag
  bool IsMarked() const { return (Flags & NodeFlag::Marked) != 0; }        ///< in the user's selection
  void SetMarked(bool state) { SetFlag(NodeFlag::Marked, state); }         ///< sets the mark
  bool IsBalanceNode() const { return (Flags & NodeFlag::Balance) != 0; }  ///< water-balance node
  void SetBalanceNode(bool state) { SetFlag(NodeFlag::Balance, state); }   ///< sets the balance flag
  /// True when the head of aquifer n (1-based) is prescribed; false for n outside 1 .. 32.
  bool IsFixed(int n) const { return n >= 1 && n <= 32 && (FixedHeads & (1u << (n - 1))) != 0; }
  /// Sets or clears the fixed state of aquifer n (1-based, 1 .. 32; others ignored).
  void SetFixed(int n, bool state);
  /// True when the node belongs to result file slot k (1 .. 128); false outside.
  bool InOutputFile(int k) const {
    return k >= 1 && k <= MaxResultSlots && OutputFiles.test(static_cast<std::size_t>(k));
  }
  /// Adds or removes the node from result file slot k (1 .. 128; others ignored).
  void SetOutputFile(int k, bool state) {
    if (k >= 1 && k <= MaxResultSlots) OutputFiles.set(static_cast<std::size_t>(k), state);
  }
  /// Removes the node from every result file slot.
  void ClearOutputFiles() { OutputFiles.reset(); }

  // --- derived values -----------------------------------------------------------------------
  /// Level of the top of aquifer n: TOP minus Thickness[1 .. 2n - 1], m. Needs thickness data
  /// (0 without).
  double AquiferTop(int n) const;
  /// Level of the bottom of aquifer n: AquiferTop(n) - MT<n>, m.
  double AquiferBottom(int n) const;
  /// |AF<n>| as a factor in percent, or 1 when AF<n> is 0 (or absent).
  double AnisoFactor(int n) const;

  // --- labels -----------------------------------------------------------------------------
  /// Label value in label set k (1 .. 5): index into the set's names or -1; -1 outside 1 .. 5.
  int LabelIndex(int k) const { return k >= 1 && k <= NodeLabelCount ? Labels[ZeroBased(k)] : -1; }
  /// Sets the label value in label set k (1 .. 5; others ignored).
  void SetLabelIndex(int k, int value) {
    if (k >= 1 && k <= NodeLabelCount) Labels[ZeroBased(k)] = value;
  }

  // --- connections ------------------------------------------------------------------------
  /// Number of neighbours.
  int Degree() const { return Neighbours.Count(); }
  /// Number of the i-th neighbour (1-based slot); 0 when the slot holds no neighbour.
  int NeighbourNumber(int i) const;
  /// Connection number of neighbour slot i (1 .. degree); -1 when the slot has none.
  int ConnectionNumber(int i) const {
    return i >= 1 && i <= static_cast<int>(ConnectionNumbers.size()) ? ConnectionNumbers[ZeroBased(i)] : -1;
  }
  /// Sets the connection number of neighbour slot i (1 .. allocated slots; others ignored).
  void SetConnectionNumber(int i, int value) {
    if (i >= 1 && i <= static_cast<int>(ConnectionNumbers.size())) ConnectionNumbers[ZeroBased(i)] = value;
  }
  /// Sizes the connection numbers to the current number of neighbours (values -1).
  void AllocConnectionNumbers() { ConnectionNumbers.assign(static_cast<std::size_t>(Degree()), -1); }
  /// Releases the connection numbers.
  void FreeConnectionNumbers() {
    ConnectionNumbers.clear();
    ConnectionNumbers.shrink_to_fit();
  }

private:
  void SetFlag(std::uint32_t bit, bool state) { Flags = state ? (Flags | bit) : (Flags & ~bit); }
  bool IsAquifer(int n) const { return n >= 1 && n <= LayerCount(); }
};

}  // namespace aquarond
