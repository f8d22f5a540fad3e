#pragma once
/// The mesh generator: a network whose node spacing varies strongly from place to place. Fixed
/// nodes carry their own spacing; triangles and quadrangles of fixed nodes cover the area, and
/// the spacing grows geometrically along every side and across every shape.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "network/TGridGenerator.h"

namespace aquarond {

/// The graded division of a line: n intermediate points, the first interval d1 and the ratio q
/// of successive intervals (the points lie at d1, d1 + d1 q, d1 + d1 q + d1 q^2, ...).
struct TGradedDivision {
  int Points = 0;              ///< n, intermediate points (0 .. a little over MaxNodes)
  double FirstInterval = 0.0;  ///< d1, m
  double Ratio = 1.0;          ///< q, next interval / interval
};

/// Divides a line of length (m) from an end of spacing s0 to an end of spacing s1 (m, > 0): no
/// point when both spacings reach the length; equal spacings give equal intervals below them;
/// otherwise the intervals grow by a ratio capped to 0.5 .. 2 (the far end's spacing is moved
/// to keep the cap) and add up to the length.
TGradedDivision GradedDivision(double length, double s0, double s1);

/// How a triangle is filled.
enum class TShapeFill {
  Examine,     ///< the split point and the base flag only, no nodes
  Normal,      ///< split line and rows
  BaseHalved,  ///< as Normal, but every node row ends half an interval short of the base
  BaseDivided  ///< as Normal, after placing nodes on the base when the split line runs along it
};

/// Where the last triangle filled or examined was split.
struct TMeshSplit {
  int A = 0, B = 0, C = 0;    ///< corners by spacing (smallest, middle, largest), 1-based nodes
  double TX = 0.0, TY = 0.0;  ///< the split point T on A - C, m
  double T = 0.0;             ///< fraction of T along A - C from A (0 .. 1)
  bool AlongBase = false;     ///< the split line runs along the base k1 - k3
};

/// The mesh generator. Input tables: the fixed nodes (x, y, spacing), the triangles (three
/// fixed-node numbers) and the quadrangles (four, in order around the shape), as the input
/// form shows them; "Nodes on segments" reads the shapes.
class TMesh : public TGridGenerator {
public:
  static constexpr int MaxTriangles = 100;
  static constexpr int MaxQuadrangles = 100;
  static constexpr double MinSpacing = 0.003;       ///< smaller spacings are raised to this, m
  static constexpr double MissingSpacing = 1000.0;  ///< spacing of a data-file line without one, m

  explicit TMesh(TModel& model, TGenerationProgress* progress = nullptr);

  void Reset() override;
  void ClearWorkArrays() override;
  std::string ResultMessage(int code) const override;
  int NodesInAreas() override;
  int NodesOnLines() override;
  /// Reads a data file (kind 3 or 4, content 2 or 3, every count and entry within its limits)
  /// into the tables and the fixed nodes into the model, step 0. Throws TFileError
  /// ("Incompatible Data File " and the place, or "Too many nodes") and leaves everything as it
  /// was. A file of the grid generator loads the fixed nodes only (spacing 1000) and answers
  /// "This is a VerEvev file !" with a line break and "Only fixed nodes are loaded".
  std::string OpenDataFile(const std::filesystem::path& file) override;

  /// Reads the triangle and quadrangle tables (the first half of "Nodes on segments"). Throws
  /// TGeneratorInputError with the validation texts.
  void ReadShapes();
  /// Fills the tables with the example input (a refined strip inside a square); every
  /// duplicate-check bit and both readiness flags set; data reset and reset.
  void ExampleInput();
  /// Fills the tables with a hexagon of six triangles around (cx, cy), radius r (0.5 ..
  /// 10000000 m; throws TDataError("Invalid number") otherwise), spacing r/5 at the corners and
  /// r/100 at the centre; data reset and reset.
  void Hexagon(double cx, double cy, double r);

  /// Fills triangle (k1, k2, k3) of fixed or placed nodes (1-based; k1 - k3 is its base) in the
  /// given mode; answers a StepResult code. The split is kept for LastSplit.
  int FillTriangle(int k1, int k2, int k3, TShapeFill mode);
  /// Fills quadrangle (k1, k2, k3, k4), in order around it, as two triangles split along a
  /// diagonal; answers a StepResult code.
  int FillQuadrangle(const std::array<int, 4>& corners);
  /// The diagonal a quadrangle is split along: 13 or 24.
  int ChooseDiagonal(const std::array<int, 4>& corners) const;
  /// The split of the last triangle filled or examined.
  const TMeshSplit& LastSplit() const { return split_; }

  std::vector<TCellRow> TriangleRows;    ///< the triangle table: three node numbers a row
  std::vector<TCellRow> QuadrangleRows;  ///< the quadrangle table: four node numbers a row
  std::vector<int> ClampedSpacings;      ///< fixed-node rows (1-based) whose spacing became "0.003"

  const std::vector<std::array<int, 3>>& Triangles() const { return triangles_; }      ///< as read
  const std::vector<std::array<int, 4>>& Quadrangles() const { return quadrangles_; }  ///< as read
  /// Start node of the front: the leftmost fixed node on it (the lowest number among equals).
  int StartNode() const { return startNode_; }
  /// Fixed nodes (1-based) that no triangle or quadrangle uses, found by "Nodes on segments".
  const std::vector<int>& UnusedFixedNodes() const { return unused_; }

protected:
  void ReadEdgeInput() override { ReadShapes(); }
  int GeneratorKind() const override { return 4; }
  int FixedNodeColumns() const override { return 3; }
  void ReadFixedNodeColumns(int row, Tnode& node) override;
  std::string FixedNodeLine(const Tnode& node) const override;
  void WriteInputSections(TNetworkFileInfo& info) const override;
  int FrontStartNode() const override { return startNode_; }
  double SearchHalfWidth() const override;
  TElementRules ElementRules() const override { return MeshElementRules; }
  std::vector<int> RenumberCandidates() const override;

private:
  /// Nodes on the side p1 -> p2 by the graded division; a boundary side gets every point and
  /// front links, an interior side only points with no node near. A StepResult code.
  int PlaceSide(int p1, int p2, bool boundary);
  /// Nodes along the row from (x1, y1) to (x2, y2) at spacing c (m), meeting the sides at its
  /// ends under sines s1 and s2 (1e30: half an interval at that end). A StepResult code.
  int PlaceRow(double x1, double y1, double x2, double y2, double c, double s1, double s2);
  /// The rows of the part with apex x and split line b - (tx, ty). A StepResult code.
  int FillPart(int x, int b, double tx, double ty, double sineT, double sineB);
  double Spacing(int node) const;
  /// Counts a placed or tested point; true when the user asked to stop (every 50th point).
  bool PointYield();
  void RefillTables(const std::vector<std::array<double, 3>>& fixedNodes);

  std::vector<std::array<int, 3>> triangles_;
  std::vector<std::array<int, 4>> quadrangles_;
  std::vector<int> unused_;
  TMeshSplit split_;
  int startNode_ = 1;
  int pointCounter_ = 0;
};

}  // namespace aquarond
