#pragma once
/// The grid generator: a network of roughly even spacing inside an outline of fixed nodes
/// joined into segments, divided into regions of their own spacing.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "network/TGridGenerator.h"

namespace aquarond {

/// A segment: a polyline through fixed nodes with its node spacing.
struct TGridSegment {
  /// From the boundary trace: -1 in no region (3 after the orientation flip), 0 outer
  /// boundary first to last, 1 interior, 2 outer boundary last to first.
  int Status = 0;
  double Spacing = 0.0;    ///< distance between the nodes placed on it, m (at least 0.01)
  std::vector<int> Nodes;  ///< fixed-node numbers (1-based), 2 .. 200
};

/// A region: a closed area bounded by segments, filled at its own spacing.
struct TGridRegion {
  double Spacing = 0.0;       ///< distance between the nodes placed inside, m (at least 0.01)
  std::vector<int> Segments;  ///< segment numbers (1-based), 1 .. 100
};

/// The grid generator. Input tables: the fixed nodes (x, y), the segments (spacing, count,
/// node numbers) and the regions (spacing, count, segment numbers), as the input form shows
/// them; "Nodes on segments" reads them into segments and regions.
class TGrid : public TGridGenerator {
public:
  static constexpr int MaxSegments = 500;
  static constexpr int MaxRegions = 300;
  static constexpr int MaxSegmentNodes = 200;
  static constexpr int MaxRegionSegments = 100;
  static constexpr int MaxCrossings = 100;  ///< crossings of one row with a region's outline
  static constexpr double MinSpacing = 0.01;
  static constexpr double OuterSpacing = 320.0;  ///< spacing field of region 0

  explicit TGrid(TModel& model, TGenerationProgress* progress = nullptr);

  void Reset() override;
  void ClearWorkArrays() override;
  std::string ResultMessage(int code) const override;
  int NodesInAreas() override;
  int NodesOnLines() override;
  /// Reads a data file (kind 3 or 4, content 2 or 3, every count and entry within its limits)
  /// into the tables and the fixed nodes into the model, step 0. Throws TFileError
  /// ("Incompatible Data File " and the place, or "Too many nodes") and leaves everything as
  /// it was. A file of the other generator loads the fixed nodes only and answers "This is a
  /// RadIvuz file !" with a line break and "Only fixed nodes are loaded".
  std::string OpenDataFile(const std::filesystem::path& file) override;

  /// Reads the segment and region tables (the first half of "Nodes on segments"). A spacing
  /// below 0.01 becomes 0.01, its cell "0.01" and is listed in ClampedSpacings. Throws
  /// TGeneratorInputError with the validation texts.
  void ReadSegmentsAndRegions();
  /// Fills the tables with the example input; both readiness flags and every duplicate-check
  /// bit set; data reset and reset.
  void ExampleInput();
  /// Fills the tables with a hexagon around (cx, cy) of radius r (0.5 .. 10000000 m; throws
  /// TDataError("Invalid number") otherwise); data reset and reset.
  void Hexagon(double cx, double cy, double r);
  /// Appends the points of an XY file (a line each: x and y) as fixed nodes; into an empty
  /// table also a rectangle around them with its segment and region. Answers an information
  /// text ("Maximum number of nodes is reached" or ""). Throws TFileError naming the file and
  /// the line for a line that is not two numbers, a file without points and (for an empty
  /// table) points without extent; the tables are then unchanged.
  std::string AddFixedNodesFromXY(const std::filesystem::path& file);
  /// As above, from the file's text (named in messages by name).
  std::string AddFixedNodesFromXYText(const std::string& text, const std::string& name);

  std::vector<TCellRow> SegmentRows;  ///< the segment table: spacing, count, node numbers
  std::vector<TCellRow> RegionRows;   ///< the region table: spacing, count, segment numbers
  /// Cells rewritten to "0.01" by the last read: (2 segments or 3 regions, 1-based row).
  std::vector<std::pair<int, int>> ClampedSpacings;

  /// Segments 1 .. S as read (index 0 = segment 1).
  const std::vector<TGridSegment>& Segments() const { return segments_; }
  /// Regions 0 .. R as read; region 0 holds the segments of the traced outer boundary.
  const std::vector<TGridRegion>& Regions() const { return regions_; }
  /// Start node of the front, found by the boundary trace.
  int StartNode() const { return startNode_; }

protected:
  void ReadEdgeInput() override { ReadSegmentsAndRegions(); }
  int GeneratorKind() const override { return 3; }
  void WriteInputSections(TNetworkFileInfo& info) const override;
  int FrontStartNode() const override { return startNode_; }
  double SearchHalfWidth() const override;
  std::vector<int> RenumberCandidates() const override;

private:
  /// Statuses, region 0, start node and orientation of the outer boundary; 0 or 6 (open).
  int TraceBoundary();
  /// Fills the tables from segments and regions (and the fixed-node coordinates given).
  void RefillTables(const std::vector<std::pair<double, double>>& fixedNodes);

  std::vector<TGridSegment> segments_;
  std::vector<TGridRegion> regions_;
  int startNode_ = 1;
  int pointCounter_ = 0;  ///< points placed or tested since the step began (yield every 50)
};

}  // namespace aquarond
