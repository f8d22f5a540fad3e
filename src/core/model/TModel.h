#pragma once
/// The groundwater model in memory: nodes, aquifers, top systems, label sets, model
/// information, extent, working copy and the undo snapshot of a calculation.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/TLabelFile.h"
#include "model/TNodeList.h"
#include "model/TParamLaag.h"
#include "model/TRegistryLink.h"
#include "model/TTopSystem.h"
#include "model/Tnode.h"
#include "support/Limits.h"

namespace aquarond {

/// Number of model-information lines.
inline constexpr int HeaderLineCount = 15;
/// Start of header line 0 of a model (37 characters), followed by the title.
inline constexpr const char* ModelHeaderStart = "Aqua-Rond  Finite  Element  Model    ";

/// The whole groundwater model. There is one model in the program; every subsystem reaches it
/// directly.
///
/// Ownership: the model owns its nodes (kept in a private store of std::unique_ptr), its
/// top-system store and its label sets. Nodes (a TNodeList) only refers to the nodes: position
/// i holds node number i at all times. Create, insert, delete and reorder nodes through the
/// model, never by editing Nodes directly.
///
/// Numbering: node numbers 1 .. NodeCount, aquifers 1 .. LayerCount (head index 0 = top head),
/// label sets 1 .. LabelSetCount, top systems 1 .. their count.
///
/// Building a model in code:
///   TModel model;
///   model.CreateAquifers(2);              // L = 2 (before or after creating the nodes)
///   Tnode& a = model.CreateNode(1);       // numbers in order 1, 2, ...
///   a.X = 0; a.Y = 0; a.SetBoundary(true);
///   ...
///   model.AddConnection(a, b); model.AddConnection(b, a);   // both directions
///   model.OrderAllNeighbours();           // counter-clockwise lists
///   model.ElementCount = CountTriangles(model.Nodes);
///   model.ComputeExtent(); model.ComputeCenter();
class TModel {
public:
  /// An empty model: no nodes, L = 0, 15 blank header lines, no label sets, no top systems.
  TModel();
  ~TModel();
  TModel(const TModel&) = delete;
  TModel& operator=(const TModel&) = delete;

  /// Registry told about modified, created and dropped data sets; not owned, may be null.
  void SetRegistryLink(TRegistryLink* link);
  /// The registry link, or null.
  TRegistryLink* RegistryLink() const { return registry_; }

  // --- fields ------------------------------------------------------------------------------
  TNodeList Nodes;           ///< all nodes; position i holds node number i (refers, the model owns)
  TTopSystem TopSystem;      ///< the top-system store, owned
  bool ModelOption = false;  ///< model-wide switch of the batch command VELUWE
  std::array<std::string, HeaderLineCount> Header;        ///< model information lines 0 .. 14
  int ElementCount = 0;                                   ///< number of triangular elements (as read or generated)
  double XMin = 0.0, XMax = 0.0, YMin = 0.0, YMax = 0.0;  ///< extent of the network, m
  int DisplayIndex = 0;                                   ///< index of the quantity in the working copy
  int DisplayKind = 0;                                    ///< kind of the quantity in the working copy
  std::vector<std::string> DisplayLabels;                 ///< label names of set DisplayIndex while DisplayKind is 4
  int CurrentNode = 0;                  ///< number of the node shown in the data panel (1-based; 0 none)
  double CenterX = 0.0, CenterY = 0.0;  ///< centre of the extent, m

  // --- counts ------------------------------------------------------------------------------
  /// Number of nodes (0 .. MaxNodes).
  int NodeCount() const { return Nodes.Count(); }
  /// Number of aquifers L (1 .. MaxAquifers; 0 in an empty model).
  int LayerCount() const { return layerCount_; }
  /// Number of label sets (0 .. MaxLabelSets).
  int LabelSetCount() const { return static_cast<int>(labelSets_.size()); }
  /// Node by 1-based number, or nullptr outside 1 .. NodeCount.
  Tnode* Node(int number) const { return Nodes.Get(number); }

  // --- access by parameter kind ------------------------------------------------------------
  /// Value of (kind, index) at the node: kinds 0 .. 17 and 31 .. 33 from the node, 18 .. 30
  /// from the top-system store by the node's number; other kinds read 0.
  double GetValue(const Tnode& node, int index, int kind) const;
  /// Writes (kind, index) at the node (kinds 0 .. 17, 31 .. 33 to the node, 18 .. 30 to the
  /// top-system store); other kinds are ignored. Does not mark the file modified: call
  /// MarkModified once after a series of writes.
  void SetValue(Tnode& node, int index, double value, int kind);
  /// Flags the file that stores (kind, index) as modified in the registry.
  void MarkModified(int kind, int index);
  /// Flags the model file and, where present, the thickness, anisotropy and storativity files
  /// as modified (after a change of the network).
  void MarkNetworkModified();
  /// Creates the data set that holds (kind, index) if it does not exist yet; true when one was
  /// created. Kind 4: label sets up to index; 9, 10 anisotropy; 11 storativity; 18
  /// precipitation; 19, 20 drain systems up to index; 21 .. 23 river systems up to index; 24 ..
  /// 26 evaporation; 27 .. 29 wadi recharge. Other kinds create nothing.
  bool EnsureDataSet(int kind, int index);

  // --- nodes -------------------------------------------------------------------------------
  /// Creates node number position at the end of Nodes (position must be NodeCount + 1: a
  /// network is built in order) with L + 1 zeroed layer records, the optional lists that exist
  /// and a slot in every top-system list. Drops the undo snapshot. Throws "To many nodes" when
  /// the model holds MaxNodes and "No access to node <position>" for any other position.
  Tnode& CreateNode(int position);
  /// CreateNode(NodeCount + 1).
  Tnode& AppendNode() { return CreateNode(NodeCount() + 1); }
  /// Inserts a new node at position 1 .. NodeCount + 1; the nodes behind it are renumbered
  /// (+1) and the top-system lists shifted. Drops the undo snapshot. Throws as CreateNode.
  Tnode& InsertNode(int position);
  /// Destroys node position (1 .. NodeCount; others ignored), renumbers the nodes behind it
  /// (-1), moves CurrentNode down when at or behind it, removes its top-system slot, drops the
  /// undo snapshot and marks the network modified. The caller removes its connections first
  /// (and adjusts ElementCount); any reference left in a neighbour list is removed here.
  void DeleteNode(int position);
  /// Destroys nodes n + 1 .. NodeCount (removing them from the lists of their neighbours and
  /// their top-system slots); drops the undo snapshot.
  void TruncateNodes(int n);
  /// Sets every node's Number to its position.
  void RenumberNodes();
  /// Reorders the nodes so that new number k holds old node oldNumberOfNew[k - 1] (a
  /// permutation of 1 .. NodeCount), renumbers them and reorders the top-system lists the same
  /// way. Drops the undo snapshot. Throws TDataError when the argument is not a permutation.
  void ApplyNodeOrder(const std::vector<int>& oldNumberOfNew);
  /// Appends b to a's neighbour list (one direction; the caller adds the other) and marks the
  /// network modified.
  void AddConnection(Tnode& a, Tnode& b);
  /// Removes the neighbour with that number from a's list (if listed).
  void RemoveConnection(Tnode& a, int numberB);
  /// True when b is not a and b is in a's neighbour list.
  static bool IsNeighbour(const Tnode& a, const Tnode& b);
  /// True when the node lists a neighbour with that number (false for number <= 0).
  static bool HasNeighbourNumber(const Tnode& node, int number);
  /// Orders every node's neighbours (OrderNeighbours). Returns the numbers of the boundary
  /// nodes that could not be ordered (empty for a valid network).
  std::vector<int> OrderAllNeighbours();

  // --- aquifers ----------------------------------------------------------------------------
  /// Sets the number of aquifers to L (>= 1) and gives every node L + 1 zeroed layer records
  /// (optional lists that exist are refilled with their defaults). Clears every fixed-head bit
  /// and drops the undo snapshot. Used when a network becomes a model.
  void CreateAquifers(int layerCount);
  /// Inserts aquifer n (1 .. L + 1) in every node and shifts the fixed-head bits; L + 1;
  /// marks the network modified and drops the undo snapshot. Throws "Cannot exceed the maximum
  /// number of layers [2]" when the model has MaxAquifers already; other n are ignored.
  void InsertLayer(int n);
  /// Removes aquifer n (1 .. L) from every node and shifts the fixed-head bits; L - 1; marks
  /// the network modified and drops the undo snapshot. Ignored for other n and for the last
  /// remaining aquifer.
  void DeleteLayer(int n);

  // --- marks and searches ------------------------------------------------------------------
  /// Number of marked nodes.
  int CountMarked() const;
  /// Number of nodes that are marked boundary nodes.
  int CountMarkedBoundary() const;
  /// Changes every mark as a TMarksChange says (MarksUnmarkAll, MarksToggleAll,
  /// MarksAddBoundary); other values do nothing.
  void SetMarks(int mode);
  /// True when some node is unmarked and drawn on the map (ViewState 5).
  bool AnyVisibleUnmarked() const;
  /// Region fill from CurrentNode bounded by marked nodes. Afterwards the nodes of the region
  /// have SearchState SearchDone (IntoMarked: the bounding marked nodes next to it too); the
  /// caller marks them. Returns the number of nodes in that state (0 when CurrentNode is no node).
  int FillUpToMarked(TFillMode mode);
  /// Path length (m) from node start through marked nodes to every marked node, left in
  /// Layers[0].T of each node (0 where not reached; each step adds 0.00001). Returns false, all
  /// distances 0, when start is no marked node.
  bool DistanceAlongMarked(int start);
  /// Appends to list every node for which some label set 1 .. LabelSetCount gives a label name
  /// containing text (an empty text matches an empty name); each node once. Returns the number
  /// appended.
  int NodesWithLabelText(TNodeList& list, const std::string& text) const;

  // --- geometry (node arguments are 1-based node numbers; a missing node gives 0) -----------
  /// Euclidean distance of nodes a and b, m.
  double Distance(int a, int b) const;
  /// (xB - xA)(yA - yC) + (xA - xC)(yA - yB): minus twice the signed area of triangle a, b, c,
  /// m2 (positive for clockwise order).
  double DoubleArea(int a, int b, int c) const;
  /// DoubleArea of three points given by coordinates, m2.
  static double DoubleAreaXY(double xa, double ya, double xb, double yb, double xc, double yc);
  /// A third of the area of the triangles around node a, m2.
  double NodeShare(int a) const;
  /// For a marked node half the summed distance to its marked neighbours, m; else 0.
  double MarkedLineHalfLength(int a) const;
  /// Angle at q between the directions q -> p and q -> r, radians in [0, 2 pi), measured
  /// clockwise from q -> p (Direction(cross, dot) of the two vectors).
  double AngleAt(int p, int q, int r) const;
  /// Value at (x, y) interpolated from the values at the corners of triangle a, b, c, weighted
  /// by the signed areas of the sub-triangles opposite each corner. 0 for a degenerate triangle.
  double InterpolateInTriangle(int a, int b, int c, double va, double vb, double vc, double x, double y) const;
  /// Widens the extent to (x, y) as the network readers do (XMax before XMin, YMax before YMin).
  void UpdateExtent(double x, double y);
  /// Extent of all nodes; 0 .. 0 for a model without nodes.
  void ComputeExtent();
  /// CenterX, CenterY := middle of the extent.
  void ComputeCenter();
  /// Larger of Width and Height, m.
  double Span() const;
  double Width() const { return XMax - XMin; }   ///< XMax - XMin, m
  double Height() const { return YMax - YMin; }  ///< YMax - YMin, m
  /// Number of the node closest to (CenterX, CenterY) (first of equals; 0 without nodes) and
  /// Span.
  std::pair<int, double> NodeNearestCenter() const;
  /// For a boundary node not fixed in aquifer layer with Q = 0 there, replaces (VX, VY) by its
  /// projection on the direction from the last to the first neighbour.
  void ProjectVectorOnBoundary(Tnode& node, int layer) const;

  // --- life cycle --------------------------------------------------------------------------
  /// Drops the undo snapshot, destroys all nodes, label sets and optional data sets, closes the
  /// model's files in the registry, empties the top-system store, resets the header lines to a
  /// single blank each; NodeCount, ElementCount, LayerCount 0; ModelOption false; CurrentNode 0.
  void Clear();
  /// Header line 0 for a model with that title: ModelHeaderStart + title.
  static std::string ModelHeaderLine(const std::string& title);

  // --- optional data sets ------------------------------------------------------------------
  bool HasThickness() const { return hasThickness_; }      ///< thickness data exists
  bool HasAnisotropy() const { return hasAnisotropy_; }    ///< anisotropy data exists
  bool HasStorativity() const { return hasStorativity_; }  ///< storativity data exists
  /// Discards old thickness data, fills every node's list with defaults and registers the file
  /// "untitled".
  void CreateThickness();
  /// As CreateThickness for anisotropy (direction 0, factor 100).
  void CreateAnisotropy();
  /// As CreateThickness for storativity (zeros).
  void CreateStorativity();
  /// Empties every node's thickness list and unregisters the file.
  void DropThickness();
  /// Empties every node's anisotropy list and unregisters the file.
  void DropAnisotropy();
  /// Empties every node's storativity list and unregisters the file.
  void DropStorativity();

  // --- labels ------------------------------------------------------------------------------
  /// Label set k (1 .. LabelSetCount); k must exist.
  TLabelFile& LabelSet(int k);
  /// Label set k (1 .. LabelSetCount); k must exist.
  const TLabelFile& LabelSet(int k) const;
  /// Index (from 0) of name in set k, or -1 (also for a set that does not exist).
  int FindName(int set, const std::string& name) const;
  /// The node's label name in set k; "" for -1, an index outside the names or no such set.
  std::string LabelText(const Tnode& node, int set) const;
  /// Gives the node the label name in set k (appending a new name); an empty name gives -1.
  /// Ignored when the set does not exist.
  void SetLabelByName(Tnode& node, int set, const std::string& name);
  /// Empties set k's names and sets every node's label k to -1.
  void ClearLabelSet(int set);
  /// Adds set LabelSetCount + 1 named "label <k>" with every node at -1 (set 5 is deleted first
  /// when five exist; the caller asks the user). Sets 2 .. 5 register their file "untitled".
  /// Returns the new set's number.
  int AddLabelSet();
  /// Destroys set k (1 .. LabelSetCount; others ignored): the sets above and every node's
  /// label values move down one place; the registry shifts its label files the same way.
  void DeleteLabelSet(int k);
  /// Appends the names of all sets, set 1 first, to list.
  void AllLabelNames(std::vector<std::string>& list) const;

  // --- working copy (Layers[0].Q of every node) --------------------------------------------
  /// Copies (kind, index) of every node into its working slot and remembers the pair; for kind
  /// 4 also the names of set index into DisplayLabels.
  void CopyToWorkingValues(int index, int kind);
  /// Writes the working slots back with SetValue (kind 4: first gives the set its remembered
  /// names back).
  void RestoreWorkingValues();
  /// Working value of a node (the scratch slot).
  static double WorkingValue(const Tnode& node) { return node.Layers.empty() ? 0.0 : node.Layers[0].Q; }

  // --- undo of a calculation ---------------------------------------------------------------
  /// Stores T1, H1 .. HL and, with thickness data, TOP and MT1 of every node. Returns UndoValid.
  bool SaveUndo();
  /// When the snapshot is valid, writes it back and invalidates it.
  void RestoreUndo();
  /// Frees the snapshot.
  void DropUndo();
  /// True when the snapshot may be restored.
  bool UndoValid() const { return undoValid_; }

  // --- derived answers ---------------------------------------------------------------------
  /// True when the top aquifer may be phreatic: thickness data exists, some node has C1 = 0,
  /// MT1 > 0 and T1 > 0, and no node (scanning in order up to it) has C1 = 0 and MT1 = 0.
  bool PhreaticPossible() const;
  /// round(sqrt(L * N) * 0.25) + 25, halves to even.
  int DefaultIterations() const;
  /// Data of node newNode := average of nodes a and b (coordinates, fixed bits, labels, heads,
  /// C, T, optional lists, top system; anisotropy directions by their angle). Numbers 1-based.
  void AverageNode(int newNode, int a, int b);

  // --- copies for a calculation (TModelCopy.cpp) ----------------------------------------------
  /// Makes this model a deep copy of source: nodes with every field and their neighbour lists
  /// (referring to this model's nodes), layer records, fixed bits, optional lists, top systems,
  /// extra registers, label sets, header lines and counts. The copy has no registry link and
  /// no undo snapshot; what it had before is destroyed. For calculations on a model of their own.
  void CopyForCalculation(const TModel& source);
  /// Puts back the values a calculation may change from source, which must have the network
  /// of the last CopyForCalculation (same nodes and aquifers): layer records, fixed bits, the
  /// optional lists and every top-system value. Allocates nothing when the shapes agree.
  void ResetCalculationValues(const TModel& source);

private:
  Tnode& AdoptNode(std::unique_ptr<Tnode> node);
  /// Frees nodes already taken out of Nodes and removes every reference to them.
  void DestroyNodes(const std::vector<Tnode*>& gone);
  void PrepareNewNode(Tnode& node) const;
  void TellRegisterUntitled(const TFileRef& file) const;
  void TellUnregister(TFileKind kind, int number) const;
  void ShiftFixedBitsUp(Tnode& node, int n) const;
  void ShiftFixedBitsDown(Tnode& node, int n) const;
  bool LabelSetExists(int k) const { return k >= 1 && k <= LabelSetCount(); }

  std::vector<std::unique_ptr<Tnode>> store_;  ///< owns every node, in no particular order
  std::vector<TLabelFile> labelSets_;          ///< set k at [k - 1]
  int layerCount_ = 0;
  bool hasThickness_ = false;
  bool hasAnisotropy_ = false;
  bool hasStorativity_ = false;
  std::vector<std::vector<double>> undo_;  ///< per node (by number - 1) the snapshot values
  bool undoValid_ = false;
  TRegistryLink* registry_ = nullptr;  ///< not owned
};

}  // namespace aquarond
