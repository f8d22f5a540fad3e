#pragma once
/// The top-system store: per-node values of precipitation, the drain, river, evaporation and
/// wadi-recharge systems, and the extra registers.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "support/Index.h"

namespace aquarond {

class TRegistryLink;

/// Per-node values of the systems on top of aquifer 1, each stored as one list of doubles with
/// a fixed number of values per node, node after node (node j's block starts at
/// (j - 1) * values-per-node; node numbers are 1-based):
///   drain system s (0 .. 3 systems): DH (m), DC (d)
///   river system s (0 .. 2):         RH (m), RC (d), RI (d)
///   evaporation (0 .. 1):            EL (m), EH (m), EM (m/d)
///   wadi recharge (0 .. 1):          WL (m), WH (m), WC (d)
///   precipitation (0 .. 1):          PPN (m/d, positive into the aquifer)
///   extra register r (0 .. any):     one value
/// Owned by the model; values are addressed by parameter kind 18 .. 30 (ParamKind). Drain and
/// river systems present are always 1 .. count. Creating a system registers its files as
/// "untitled" with the registry link, removing it unregisters them.
class TTopSystem {
public:
  TTopSystem() = default;
  TTopSystem(const TTopSystem&) = delete;
  TTopSystem& operator=(const TTopSystem&) = delete;

  /// Registry to tell about created and removed systems; not owned, may be null.
  void SetRegistryLink(TRegistryLink* link) { registry_ = link; }

  /// Value of node number node (1-based) for kind 18 .. 30 and the system or register index
  /// (1-based; ignored for 18 and 24 .. 29). 0 when the system, the register or the node does
  /// not exist.
  double GetTop(int node, int index, int kind) const;
  /// Writes the value of node number node for kind 18 .. 30 and index; ignored when the system,
  /// the register or the node does not exist.
  void SetTop(int node, int index, double value, int kind);

  int PrecipitationCount() const { return precipitationCount_; }    ///< 0 or 1
  int DrainCount() const { return drainCount_; }                    ///< 0 .. 3
  int RiverCount() const { return riverCount_; }                    ///< 0 .. 2
  int EvaporationCount() const { return evaporationCount_; }        ///< 0 or 1
  int WadiCount() const { return wadiCount_; }                      ///< 0 or 1
  int XtraCount() const { return static_cast<int>(xtra_.size()); }  ///< number of extra registers

  /// Adds drain system count + 1 with zeros for nodeCount nodes and registers its two files;
  /// nothing when three exist. Returns true when a system was added.
  bool AddDrainSystem(int nodeCount);
  /// Adds river system count + 1 (at most two) with zeros; registers its three files.
  bool AddRiverSystem(int nodeCount);
  /// Creates the evaporation system with zeros when absent; registers its three files.
  bool CreateEvaporation(int nodeCount);
  /// Creates the wadi-recharge system with zeros when absent; registers its three files.
  bool CreateWadiRecharge(int nodeCount);
  /// Creates precipitation with zeros when absent; registers its file.
  bool CreatePrecipitation(int nodeCount);

  /// Removes a system: kind 18 precipitation; 19 or 20 drain system index (higher systems move
  /// down); 21 .. 23 river system index; 24 .. 26 evaporation; 27 .. 29 wadi recharge; 30 all
  /// extra registers and their names. The registry is told. Absent systems are ignored.
  void Remove(int kind, int index);
  /// Removes every system and register (drains and rivers highest first).
  void RemoveAll();

  /// Sets the number of extra registers: frees those beyond count (highest first) with their
  /// names, creates new ones up to count with zeros for nodeCount nodes, named "...". The extra
  /// file is registered when the first register appears.
  void SetXtraCount(int nodeCount, int count);
  /// Inserts a register of zeros at 1-based index (1 .. count + 1), named "...".
  void InsertXtraRegister(int nodeCount, int index);
  /// Removes register index (1-based) and its name.
  void DeleteXtraRegister(int index);
  /// Name of register index (1-based); "" outside.
  std::string XtraName(int index) const;
  /// Names register index (1-based, >= 1); names beyond the present ones are filled with "..."
  /// up to index first.
  void SetXtraName(int index, const std::string& name);
  /// One name per extra register, in register order.
  const std::vector<std::string>& XtraNames() const { return xtraNames_; }
  /// Number of nodes whose value in register index (1-based) is not 0.
  int CountNonZeroXtra(int index) const;

  /// Inserts a block of zeros for a new node at 1-based position in every existing list.
  void InsertNodeSlot(int position);
  /// Removes node position's block (1-based) from every existing list.
  void DeleteNodeSlot(int position);
  /// Reserves room for nodeCount nodes in every existing list.
  void SetCapacity(int nodeCount);
  /// Reorders the node blocks of every list: new node k takes the block of old node
  /// oldNumberOfNew[k - 1] (numbers 1-based).
  void ApplyNodeOrder(const std::vector<int>& oldNumberOfNew);
  /// Every value of node number newNode := mean of nodes a and b, in every system and register.
  void AverageNode(int newNode, int a, int b);

  /// Values of all nodes of a list in storage order, for tests and bulk readers: kind 18 .. 30
  /// and index as GetTop; empty when the list does not exist.
  const std::vector<double>& List(int kind, int index) const;

  /// Values per node of the list that holds kind (18 .. 30); 0 for other kinds.
  static int ValuesPerNode(int kind);

  /// Copies every system, register and name of other (not the registry link). Lists of the
  /// same length are overwritten in place.
  void CopyValuesFrom(const TTopSystem& other);

private:
  /// The 0-based index of a 1-based number as an iterator offset.
  static std::ptrdiff_t Offset(int number) { return static_cast<std::ptrdiff_t>(ZeroBased(number)); }
  /// Index of the first value of node number node in a list of perNode values per node.
  static std::size_t BlockStart(int node, int perNode) { return ZeroBased(node) * static_cast<std::size_t>(perNode); }

  struct TSlotRef {
    std::vector<double>* List = nullptr;
    int ValuesPerNode = 0;
    int Offset = 0;
  };
  TSlotRef Locate(int kind, int index);
  const std::vector<double>* ListOf(int kind, int index) const;
  /// Every existing list with its values per node.
  template <typename F>
  void ForEachList(F&& visit);
  void RegisterFilesOf(int firstKind, int lastKind, int number);

  std::array<std::vector<double>, 3> drains_;  ///< drain system s at [s - 1]: DH, DC per node
  std::array<std::vector<double>, 2> rivers_;  ///< river system s at [s - 1]: RH, RC, RI per node
  std::vector<double> evaporation_;            ///< EL, EH, EM per node
  std::vector<double> precipitation_;          ///< PPN per node
  std::vector<double> wadi_;                   ///< WL, WH, WC per node
  int precipitationCount_ = 0;
  int drainCount_ = 0;
  int riverCount_ = 0;
  int evaporationCount_ = 0;
  int wadiCount_ = 0;
  std::vector<std::vector<double>> xtra_;  ///< register r at [r - 1], one value per node
  std::vector<std::string> xtraNames_;     ///< name of register r at [r - 1]
  TRegistryLink* registry_ = nullptr;      ///< not owned
};

}  // namespace aquarond
