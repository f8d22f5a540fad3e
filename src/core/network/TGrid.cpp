/*
 * Builds a network of roughly even spacing from tables of fixed nodes, segments and regions.
 * ReadSegmentsAndRegions checks the text tables and turns them into segments_ and regions_.
 * NodesOnLines then traces the outer boundary, places nodes along every segment and links the
 * boundary nodes into a front through FrontLink. NodesInAreas fills each region row by row.
 * OpenDataFile, WriteInputSections and RefillTables move the same data between files, tables and
 * the model. ExampleInput, Hexagon and the XY import fill the tables for the input form.
 */
#include "network/TGrid.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "support/Index.h"
#include "support/NumberText.h"
#include "support/Rounding.h"
#include "support/TextFile.h"

namespace aquarond {

namespace {

std::string Num(int n) { return std::to_string(n); }

/// Cell of a row, "" where the row is shorter.
const std::string& Cell(const TCellRow& row, std::size_t i) {
  // Static, so the reference returned for a missing cell stays valid after the call.
  static const std::string empty;
  return i < row.size() ? row[i] : empty;
}

bool IsBlank(const std::string& text) {
  // An empty text counts as blank too, since all_of is true on an empty range.
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

TGrid::TGrid(TModel& model, TGenerationProgress* progress) : TGridGenerator(model, progress) {
  segments_.reserve(MaxSegments);
  // One slot more than MaxRegions, because region 0 (the outer boundary) sits in front of regions
  // 1 .. R.
  regions_.reserve(MaxRegions + 1);
  // Region 0 always exists; TraceBoundary fills its segment list, and OpenBoundary messages print
  // it.
  regions_.push_back({OuterSpacing, {}});
}

void TGrid::Reset() {
  TGridGenerator::Reset();
  // Keeps only region 0, with no segments, so Regions() never starts empty.
  regions_.assign(1, TGridRegion{OuterSpacing, {}});
}

void TGrid::ClearWorkArrays() {
  TGridGenerator::ClearWorkArrays();
  segments_.clear();
  regions_.assign(1, TGridRegion{OuterSpacing, {}});
  // Back to the default start node until the next boundary trace.
  startNode_ = 1;
}

std::string TGrid::ResultMessage(int code) const {
  if (code == StepResult::OpenBoundary) {
    std::string text = "Open outer boundary or overlapping segments !\nModel boundary segments : ";
    // Lists the chain TraceBoundary could build, so the user can see where the outline stops.
    for (int segment : regions_.front().Segments) text += Num(segment) + " ";
    return text;
  }
  if (code != StepResult::NodesOutside) return TGridGenerator::ResultMessage(code);
  const TModel& model = Model();
  // Fixed nodes at the same position are reported first, as the first equal pair in number order.
  for (int i = 1; i <= FixedNodeCount(); ++i) {
    for (int j = i + 1; j <= FixedNodeCount(); ++j) {
      const Tnode& a = *model.Node(i);
      const Tnode& b = *model.Node(j);
      if (a.X == b.X && a.Y == b.Y) return "Duplicate nodal positions :  " + Num(i) + " and " + Num(j);
    }
  }
  for (const Tnode* node : model.Nodes) {
    // Any node whose FrontLink is not -1 is named, the first found in model order; "" when none
    // is.
    if (node->FrontLink != -1) return "Node " + Num(node->Number) + " found outside model boundary !";
  }
  return "";
}

// --- input -------------------------------------------------------------------------------------

void TGrid::ReadSegmentsAndRegions() {
  // Everything is read into locals and moved into segments_ and regions_ only at the end. A throw
  // leaves the old segments and regions, though cells already clamped to "0.01" and
  // ClampedSpacings stay changed.
  const int segmentCount = static_cast<int>(SegmentRows.size());
  const int regionCount = static_cast<int>(RegionRows.size());
  if (segmentCount > MaxSegments) throw TGeneratorInputError("Sorry, more than " + Num(MaxSegments) + " segments !", 0);
  if (regionCount > MaxRegions) throw TGeneratorInputError("Sorry, more than " + Num(MaxRegions) + " regions !", 0);
  std::vector<TGridSegment> segments(static_cast<std::size_t>(segmentCount));
  std::vector<TGridRegion> regions(static_cast<std::size_t>(regionCount) + 1);
  // Slot 0 is the outer boundary; its segment list is left empty here for TraceBoundary to fill.
  regions[0].Spacing = OuterSpacing;
  ClampedSpacings.clear();

  // Column 0 of a row holds the spacing. A value below MinSpacing is raised to it, and the cell is
  // rewritten so the table shows what was used. (page, row) is recorded with page 2 for segments
  // and 3 for regions.
  const auto readSpacing = [&](TCellRow& row, int page, int i, const std::string& what) {
    double spacing = 0.0;
    try {
      spacing = CellDouble(Cell(row, 0));
    } catch (const TDataError& error) {
      throw TGeneratorInputError("Error reading the spacing of " + what + " " + Num(i) + "\n" + error.what(), 0);
    }
    if (spacing < MinSpacing) {
      spacing = MinSpacing;
      // A row with no cells at all gets one, so the rewrite has a cell to write to.
      if (row.empty()) row.resize(1);
      row[0] = "0.01";
      ClampedSpacings.emplace_back(page, i);
    }
    return spacing;
  };
  // Column 1 holds the count of entries that follow from column 2 on.
  const auto readCount = [&](const TCellRow& row, int i, const std::string& what) {
    try {
      return CellInt(Cell(row, 1));
    } catch (const TDataError& error) {
      throw TGeneratorInputError("Error reading the number of " + what + " " + Num(i) + "\n" + error.what(), 0);
    }
  };

  for (int i = 1; i <= segmentCount; ++i) {
    TCellRow& row = SegmentRows[ZeroBased(i)];
    TGridSegment& segment = segments[ZeroBased(i)];
    segment.Spacing = readSpacing(row, 2, i, "segment");
    const int k = readCount(row, i, "nodes of segment");
    // A segment needs at least two nodes to form one straight piece.
    if (k < 2 || k > MaxSegmentNodes) {
      throw TGeneratorInputError("Number of nodes of segment " + Num(i) + "\n is out of range (" + Num(k) + ")", 0);
    }
    for (int j = 1; j <= k; ++j) {
      try {
        // Node j of the row (1-based) is in cell j + 1, after the spacing and the count.
        segment.Nodes.push_back(CellInt(Cell(row, static_cast<std::size_t>(j) + 1)));
      } catch (const TDataError& error) {
        throw TGeneratorInputError("Error reading node " + Num(j) + " of segment " + Num(i) + "\n" + error.what(), 0);
      }
    }
  }
  for (int i = 1; i <= regionCount; ++i) {
    TCellRow& row = RegionRows[ZeroBased(i)];
    TGridRegion& region = regions[static_cast<std::size_t>(i)];
    region.Spacing = readSpacing(row, 3, i, "region");
    const int m = readCount(row, i, "segments of region");
    if (m < 1 || m > MaxRegionSegments) {
      throw TGeneratorInputError("Number of segments of region " + Num(i) + "\n is out of range (" + Num(m) + ")", 0);
    }
    for (int j = 1; j <= m; ++j) {
      try {
        region.Segments.push_back(CellInt(Cell(row, static_cast<std::size_t>(j) + 1)));
      } catch (const TDataError& error) {
        throw TGeneratorInputError("Error reading segment " + Num(j) + " of region " + Num(i) + "\n" + error.what(), 0);
      }
    }
  }

  // Node numbers are checked only after all rows are read, against the fixed-node count of the
  // model.
  const int nodeCount = FixedNodeCount();
  for (int i = 1; i <= segmentCount; ++i) {
    const std::vector<int>& nodes = segments[ZeroBased(i)].Nodes;
    for (std::size_t j = 0; j < nodes.size(); ++j) {
      const int n = nodes[j];
      if (n < 1 || n > nodeCount) {
        throw TGeneratorInputError(
            "Node " + Num(static_cast<int>(j) + 1) + " of segment " + Num(i) + " is out of range (" + Num(n) + ")", 0);
      }
      // First and last may be the same node: a closed segment.
      const std::size_t last = nodes.size() - 1;
      for (std::size_t k = j + 1; k < nodes.size(); ++k) {
        // Only the pair first/last may repeat. Nodes 1 2 3 1 pass as a closed segment; 1 2 1 3
        // throws.
        if (nodes[k] == n && !(j == 0 && k == last)) {
          throw TGeneratorInputError("Duplicated nodes in segment " + Num(i), 0);
        }
      }
    }
  }
  for (int i = 1; i <= regionCount; ++i) {
    const std::vector<int>& list = regions[static_cast<std::size_t>(i)].Segments;
    for (std::size_t j = 0; j < list.size(); ++j) {
      if (list[j] < 1 || list[j] > segmentCount) {
        throw TGeneratorInputError("Segment " + Num(static_cast<int>(j) + 1) + " of region " + Num(i) +
                                       " is out of range (" + Num(list[j]) + ")",
                                   0);
      }
      // Searches only after j, so each duplicate pair is found once, from its first copy.
      if (std::find(list.begin() + static_cast<std::ptrdiff_t>(j) + 1, list.end(), list[j]) != list.end()) {
        throw TGeneratorInputError("Duplicated segments in region " + Num(i), 0);
      }
    }
  }
  segments_ = std::move(segments);
  regions_ = std::move(regions);
}

// --- nodes on segments -------------------------------------------------------------------------

int TGrid::TraceBoundary() {
  const TModel& model = Model();
  const int segmentCount = static_cast<int>(segments_.size());
  // Status counts region uses: -1 plus one per listing, capped at 1. So -1 means no region, 0
  // exactly one (a possible outer boundary) and 1 two or more (interior).
  for (TGridSegment& segment : segments_) segment.Status = -1;
  for (std::size_t r = 1; r < regions_.size(); ++r) {
    for (int s : regions_[r].Segments) ++segments_[ZeroBased(s)].Status;
  }
  for (TGridSegment& segment : segments_) segment.Status = std::min(segment.Status, 1);

  // Start: the lowest node of the one-region segments, the last found on equal y.
  double bound = 0.0;
  bool first = true;
  // The search bound starts one metre above the lowest fixed node. The loop stops at the first
  // node numbered beyond the fixed nodes, so it relies on fixed nodes coming first in model.Nodes.
  for (const Tnode* node : model.Nodes) {
    if (node->Number > FixedNodeCount()) break;
    bound = first ? node->Y : std::min(bound, node->Y);
    first = false;
  }
  bound += 1.0;
  startNode_ = 1;
  int startSegment = 1;
  for (int s = 1; s <= segmentCount; ++s) {
    const TGridSegment& segment = segments_[ZeroBased(s)];
    if (segment.Status != 0) continue;
    for (int n : segment.Nodes) {
      // <= lets a later node at the same height win, so of equal lowest nodes the last found
      // becomes the start.
      if (model.Node(n)->Y <= bound) {
        bound = model.Node(n)->Y;
        startNode_ = n;
        startSegment = s;
      }
    }
  }
  TGridRegion& outer = regions_.front();
  outer.Segments.clear();
  // With no segments there is nothing to trace; startNode_ stays 1.
  if (segmentCount == 0) return StepResult::OpenBoundary;

  // The chain of one-region segments through the start segment, forward and reversed pieces.
  std::vector<bool> taken(static_cast<std::size_t>(segmentCount), false);
  std::vector<bool> reversed(static_cast<std::size_t>(segmentCount), false);
  std::vector<int> chain{startSegment};
  taken[ZeroBased(startSegment)] = true;
  int tail = segments_[ZeroBased(startSegment)].Nodes.front();
  int head = segments_[ZeroBased(startSegment)].Nodes.back();
  // Grows the chain at both ends from the start segment, using one-region segments only and
  // matching end nodes. A segment joined by its back at the head, or by its front at the tail, is
  // marked reversed so the chain reads one way. The loop ends when the ends meet (closed) or when
  // nothing fits (open).
  while (tail != head) {
    bool found = false;
    // Stops at the first segment that fits and rescans from segment 1 after each join, since the
    // ends have moved.
    for (int s = 1; s <= segmentCount && !found; ++s) {
      const TGridSegment& segment = segments_[ZeroBased(s)];
      if (segment.Status != 0 || taken[ZeroBased(s)]) continue;
      const int front = segment.Nodes.front();
      const int back = segment.Nodes.back();
      found = true;
      if (front == head) {
        chain.push_back(s);
        head = back;
      } else if (back == head) {
        chain.push_back(s);
        reversed[ZeroBased(s)] = true;
        head = front;
      } else if (front == tail) {
        chain.insert(chain.begin(), s);
        reversed[ZeroBased(s)] = true;
        tail = back;
      } else if (back == tail) {
        chain.insert(chain.begin(), s);
        tail = front;
      } else {
        found = false;
      }
      if (found) taken[ZeroBased(s)] = true;
    }
    if (!found) break;
  }
  outer.Segments = chain;
  for (int s = 1; s <= segmentCount; ++s) {
    TGridSegment& segment = segments_[ZeroBased(s)];
    if (segment.Status != 0) continue;
    // One-region segments left out of the chain become 1 (treated as interior); chained ones
    // become 0 forward or 2 reversed.
    segment.Status = !taken[ZeroBased(s)] ? 1 : reversed[ZeroBased(s)] ? 2 : 0;
  }

  // Orientation from the nodes next to the start node along the chain.
  std::vector<int> sequence;
  for (int s : chain) {
    std::vector<int> nodes = segments_[ZeroBased(s)].Nodes;
    if (reversed[ZeroBased(s)]) std::reverse(nodes.begin(), nodes.end());
    // Joins the chain's node lists in chain order, skipping each piece's first node after the
    // first piece, because it repeats the previous piece's last node.
    for (std::size_t i = sequence.empty() ? 0 : 1; i < nodes.size(); ++i) sequence.push_back(nodes[i]);
  }
  if (tail == head && sequence.size() > 1) sequence.pop_back();  // closed: the last is the first
  const auto at = std::find(sequence.begin(), sequence.end(), startNode_);
  if (at != sequence.end() && sequence.size() >= 3) {
    const std::size_t i = static_cast<std::size_t>(at - sequence.begin());
    const Tnode& s = *model.Node(startNode_);
    const Tnode& p = *model.Node(sequence[(i + 1) % sequence.size()]);
    const Tnode& q = *model.Node(sequence[(i + sequence.size() - 1) % sequence.size()]);
    // Cross product of (q - s) and (p - s), with p the next node after the start and q the one
    // before. For s = (0,0), p = (1,0), q = (0,1): d = 0*0 - 1*1 = -1, so no flip. The kept walk
    // is then counterclockwise with y up.
    const double d = (q.X - s.X) * (p.Y - s.Y) - (q.Y - s.Y) * (p.X - s.X);
    // Flipping maps 0 and 2 onto each other, keeps 1 and turns -1 into 3. That reverses the walk
    // direction of every boundary segment. When the neighbours are collinear with s, d = 0 and the
    // x order decides.
    if (d > 0.0 || (d == 0.0 && p.X < q.X)) {
      for (TGridSegment& segment : segments_) segment.Status = 2 - segment.Status;
    }
  }
  // An open chain still leaves region 0, statuses and start node set, for the messages and for
  // NodesOnLines.
  return tail == head ? StepResult::Success : StepResult::OpenBoundary;
}

int TGrid::NodesOnLines() {
  pointCounter_ = 0;
  // The trace comes first so that statuses 0 and 2 mark boundary segments and the walk direction.
  // Nodes are placed on all segments even when it fails, and its result is returned afterwards.
  const int trace = TraceBoundary();
  TModel& model = Model();
  for (const TGridSegment& segment : segments_) {
    const bool boundary = segment.Status == 0 || segment.Status == 2;
    const double spacing = segment.Spacing;
    for (std::size_t j = 0; j + 1 < segment.Nodes.size(); ++j) {
      int p1 = segment.Nodes[j];
      int p2 = segment.Nodes[j + 1];
      // Status 2 segments are walked last to first, so FrontLink follows the orientation
      // TraceBoundary chose.
      if (segment.Status == 2) std::swap(p1, p2);
      const double x1 = model.Node(p1)->X, y1 = model.Node(p1)->Y;
      const double x2 = model.Node(p2)->X, y2 = model.Node(p2)->Y;
      const double length = std::hypot(x2 - x1, y2 - y1);
      // Piece count n fits spacing: a 1000 m piece at spacing 300 gives trunc(999.9 / 300) = 3
      // nodes, at 250, 500 and 750. The 0.1 keeps an exact multiple from yielding a node too close
      // to p2. A piece shorter than the spacing gets none.
      const int n = std::max(0, static_cast<int>(std::trunc((length - 0.1) / spacing)));
      const int before = model.NodeCount();  // nodes of this piece are not tested against
      int previous = p1;
      for (int i = 1; i <= n; ++i) {
        // Every 50th point gives the progress object a chance to interrupt; the nodes placed so
        // far remain in the model.
        if (++pointCounter_ % 50 == 0 && Progress().Yield()) return StepResult::Interrupted;
        const double x = x1 + i * (x2 - x1) / (n + 1);
        const double y = y1 + i * (y2 - y1) / (n + 1);
        bool near = false;
        for (int k = 1; k <= before && !near; ++k) {
          const Tnode& other = *model.Node(k);
          // Skips a point within Manhattan distance 0.05 * spacing of an earlier node, for example
          // where two segments share a piece. For spacing 300 that is 15 m.
          near = std::abs(other.X - x) + std::abs(other.Y - y) <= 0.05 * spacing;
        }
        if (near) continue;
        if (model.NodeCount() >= MaxNodes) return StepResult::TooManyNodes;
        Tnode& node = NewNode(x, y);
        // Boundary nodes are chained p1 → new nodes → p2. A skipped point leaves the link to jump
        // over it.
        if (boundary) model.Node(previous)->FrontLink = node.Number;
        previous = node.Number;
      }
      if (boundary) model.Node(previous)->FrontLink = p2;
    }
    Progress().Status(NodeStatus(model.NodeCount()));
  }
  if (trace != StepResult::Success) return trace;

  // Nodes 1 .. segmentNodes are the fixed nodes plus those on segments; NodesInAreas tests its
  // points only against these.
  const int segmentNodes = model.NodeCount();
  SetSegmentNodeCount(segmentNodes);
  // Walk the front once round from the start node, flagging the boundary.
  if (model.Node(startNode_)->FrontLink == 0) return StepResult::IllConditioned;
  int node = startNode_;
  for (int moves = 0;;) {
    // Each node visited, the start included, is flagged as boundary before moving on.
    model.Node(node)->SetBoundary(true);
    const int next = model.Node(node)->FrontLink;
    if (next == 0) return StepResult::OpenBoundary;
    node = next;
    ++moves;
    if (node == startNode_) return StepResult::Success;
    // More moves than nodes on segments means the links cycle without returning to the start node.
    if (moves >= segmentNodes) return StepResult::IllConditioned;
  }
}

// --- nodes in regions --------------------------------------------------------------------------

int TGrid::NodesInAreas() {
  pointCounter_ = 0;
  TModel& model = Model();
  const int segmentNodes = SegmentNodeCount();
  std::vector<double> crossings;
  crossings.reserve(MaxCrossings);
  // Region 0 is skipped; only regions 1 .. R are filled, each at its own spacing and on its own
  // scan rows.
  for (std::size_t r = 1; r < regions_.size(); ++r) {
    const TGridRegion& region = regions_[r];
    const double s = region.Spacing;
    double ymin = 0.0, ymax = 0.0;
    bool first = true;
    for (int segment : region.Segments) {
      for (int n : segments_[ZeroBased(segment)].Nodes) {
        const double y = model.Node(n)->Y;
        ymin = first ? y : std::min(ymin, y);
        ymax = first ? y : std::max(ymax, y);
        first = false;
      }
    }
    // Row count from the height as on segments: ymin 0, ymax 1000, spacing 300 gives 3 rows at
    // 250, 500 and 750 (plus the offset).
    const int rows = std::max(0, static_cast<int>(std::trunc((ymax - ymin - 0.1) / s)));
    for (int k = 1; k <= rows; ++k) {
      // The offset keeps a row off the input nodes' levels.
      const double rowY = ymin + k * (ymax - ymin) / (rows + 1) + 0.0001;
      crossings.clear();
      for (int segment : region.Segments) {
        const std::vector<int>& nodes = segments_[ZeroBased(segment)].Nodes;
        for (std::size_t j = 0; j + 1 < nodes.size(); ++j) {
          const Tnode& a = *model.Node(nodes[j]);
          const Tnode& b = *model.Node(nodes[j + 1]);
          const double da = a.Y - rowY;
          const double db = b.Y - rowY;
          // A piece counts as crossing when its ends lie on different sides of the level rowY +
          // 0.02. A piece touching the row within that band does not split into two crossings.
          if ((da < 0.02) == (db < 0.02)) continue;
          if (static_cast<int>(crossings.size()) == MaxCrossings) {
            throw TDataError("Sorry, more than " + Num(MaxCrossings) + " crossings on one row of region " +
                             Num(static_cast<int>(r)) + " !");
          }
          // x where the straight line through a and b reaches rowY.
          crossings.push_back(a.X - (b.X - a.X) * da / (b.Y - a.Y));
        }
      }
      for (std::size_t i = 1; i < crossings.size(); ++i) {  // insertion sort, ascending
        const double x = crossings[i];
        std::size_t j = i;
        for (; j > 0 && crossings[j - 1] > x; --j) crossings[j] = crossings[j - 1];
        crossings[j] = x;
      }
      // Sorted crossings pair up as inside intervals: first with second, third with fourth. An
      // unpaired last crossing is dropped.
      for (std::size_t p = 0; p + 1 < crossings.size(); p += 2) {
        const double x1 = crossings[p];
        const double x2 = crossings[p + 1];
        if (x1 == x2) continue;
        // Same fitting as on segments: an interval of 1000 at spacing 300 gives trunc(999.999 /
        // 300) = 3 points.
        const int n = static_cast<int>(std::trunc(std::abs(x2 - x1 - 0.001) / s));
        for (int i = 1; i <= n; ++i) {
          if (++pointCounter_ % 50 == 0 && Progress().Yield()) return StepResult::Interrupted;
          const double x = x1 + i * (x2 - x1) / (n + 1);
          bool near = false;
          for (int m = 1; m <= segmentNodes && !near; ++m) {
            const Tnode& other = *model.Node(m);
            const double dx = other.X - x;
            const double dy = other.Y - rowY;
            // Cheap box test first, then a circle of radius s/2. Only segment and fixed nodes are
            // tested, not points placed inside regions.
            near = std::abs(dx) < s && std::abs(dy) < s && dx * dx + dy * dy < s * s / 4.0;
          }
          if (near) continue;
          if (model.NodeCount() >= MaxNodes) return StepResult::TooManyNodes;
          NewNode(x, rowY);
        }
        Progress().Status(NodeStatus(model.NodeCount()));
      }
    }
  }
  return StepResult::Success;
}

// --- constants of the shared steps -------------------------------------------------------------

double TGrid::SearchHalfWidth() const {
  // Twice the largest spacing of any segment or of regions 1 .. R. Region 0's OuterSpacing is not
  // counted.
  double largest = 0.0;
  for (const TGridSegment& segment : segments_) largest = std::max(largest, segment.Spacing);
  for (std::size_t r = 1; r < regions_.size(); ++r) largest = std::max(largest, regions_[r].Spacing);
  return 2.0 * largest;
}

std::vector<int> TGrid::RenumberCandidates() const {
  std::vector<int> candidates;
  for (const TGridSegment& segment : segments_) {
    // Segments with status 1 (interior) are left out; all others give their nodes except the first
    // of each.
    if (segment.Status == 1) continue;
    for (std::size_t j = 1; j < segment.Nodes.size(); ++j) candidates.push_back(segment.Nodes[j]);
  }
  return candidates;
}

// --- data file ---------------------------------------------------------------------------------

void TGrid::WriteInputSections(TNetworkFileInfo& info) const {
  for (const TGridSegment& segment : segments_) {
    // One line per segment: status, spacing with 3 decimals, node count and node numbers.
    // OpenDataFile reads them back in this order and ignores the status.
    std::string line = Num(segment.Status) + " " + FormatFixed(segment.Spacing, 3) + " " +
                       Num(static_cast<int>(segment.Nodes.size())) + " ";
    for (int n : segment.Nodes) line += Num(n) + " ";
    info.GeneratorLines.push_back(line);
  }
  // Region 0 is written too, so the file holds R + 1 region lines while info.A counts R.
  for (const TGridRegion& region : regions_) {
    std::string line =
        "0 " + FormatFixed(region.Spacing, 3) + " " + Num(static_cast<int>(region.Segments.size())) + " ";
    for (int s : region.Segments) line += Num(s) + " ";
    info.GeneratorLines.push_back(line);
  }
  info.B = static_cast<int>(segments_.size());
  info.A = static_cast<int>(regions_.size()) - 1;
}

std::string TGrid::OpenDataFile(const std::filesystem::path& file) {
  TTextReader reader(file);
  const auto refuse = [&](const std::string& what) -> void {
    throw TFileError(std::string(IncompatibleDataFileText) + "\n" +
                     TFileError::Compose(what, reader.FileName(), reader.LineNumber()));
  };
  // Everything read goes into locals first; the generator's state changes only after the whole
  // file has been parsed.
  std::array<std::string, HeaderLineCount> lines;
  std::vector<std::pair<double, double>> fixed;
  std::vector<TGridSegment> segments;
  std::vector<TGridRegion> regions;
  int kind = 0;
  try {
    for (std::string& line : lines) {
      if (reader.AtEnd()) refuse("End of file not expected");
      line = reader.ReadLine();
    }
    // The count line gives kind, content, region count, segment count and fixed-node count, in
    // that order.
    kind = reader.ReadInt();
    const int content = reader.ReadInt();
    const int regionCount = reader.ReadInt();
    const int segmentCount = reader.ReadInt();
    const int fixedCount = reader.ReadInt();
    reader.SkipLine();
    if ((kind != 3 && kind != 4) || (content != 2 && content != 3)) {
      refuse("Generator kind " + Num(kind) + " and content " + Num(content) + " (3 or 4 and 2 or 3 expected)");
    }
    // "Too many nodes" is thrown bare, and the catch below passes it on unwrapped.
    if (fixedCount > MaxFixedNodes) throw TFileError("Too many nodes");
    if (fixedCount < 0) refuse("Negative number of fixed nodes");
    for (int i = 0; i < fixedCount; ++i) {
      const double x = reader.ReadDouble();
      const double y = reader.ReadDouble();
      reader.SkipLine();
      fixed.emplace_back(x, y);
    }
    // Kind 4 files stop after the fixed nodes, and segments and regions stay empty.
    if (kind == 3) {
      if (segmentCount < 0 || segmentCount > MaxSegments)
        refuse("Number of segments " + Num(segmentCount) + " out of 0..500");
      if (regionCount < 0 || regionCount > MaxRegions)
        refuse("Number of regions " + Num(regionCount) + " out of 0..300");
      for (int i = 1; i <= segmentCount; ++i) {
        TGridSegment segment;
        reader.ReadInt();  // the status of the last trace, computed anew
        segment.Spacing = reader.ReadDouble();
        const int k = reader.ReadInt();
        if (k < 2 || k > MaxSegmentNodes) refuse("Segment " + Num(i) + " has " + Num(k) + " nodes (2..200)");
        for (int j = 0; j < k; ++j) {
          const int n = reader.ReadInt();
          if (n < 1 || n > fixedCount)
            refuse("Node " + Num(n) + " of segment " + Num(i) + " out of 1.." + Num(fixedCount));
          segment.Nodes.push_back(n);
        }
        reader.SkipLine();
        segments.push_back(std::move(segment));
      }
      // Region 0 is stored in the file as well. It may list from none up to all segments, while
      // regions 1 .. R need 1 .. MaxRegionSegments.
      for (int i = 0; i <= regionCount; ++i) {
        TGridRegion region;
        reader.ReadInt();  // 0
        region.Spacing = reader.ReadDouble();
        const int m = reader.ReadInt();
        const int lowest = i == 0 ? 0 : 1;
        const int highest = i == 0 ? segmentCount : MaxRegionSegments;
        if (m < lowest || m > highest) {
          refuse("Region " + Num(i) + " has " + Num(m) + " segments (" + Num(lowest) + ".." + Num(highest) + ")");
        }
        for (int j = 0; j < m; ++j) {
          const int s = reader.ReadInt();
          if (s < 1 || s > segmentCount)
            refuse("Segment " + Num(s) + " of region " + Num(i) + " out of 1.." + Num(segmentCount));
          region.Segments.push_back(s);
        }
        reader.SkipLine();
        regions.push_back(std::move(region));
      }
    }
  } catch (const TFileError& error) {
    const std::string text = error.what();
    // Errors already carrying the incompatible-file text, or "Too many nodes", pass unchanged. Any
    // other reader error is wrapped so every message starts with the same text.
    if (text.rfind(IncompatibleDataFileText, 0) == 0 || text == "Too many nodes") throw;
    // A number missing or damaged, or the end of the file inside a section.
    throw TFileError(std::string(IncompatibleDataFileText) + "\n" + text);
  }

  // Reset comes before the new data is installed, since it puts regions_ back to region 0 only.
  Reset();
  TextLines = lines;
  segments_ = std::move(segments);
  // A kind 4 file has no regions, so an empty region 0 keeps the regions_ layout.
  if (regions.empty()) regions.push_back({OuterSpacing, {}});
  regions_ = std::move(regions);
  // Rebuilds the text tables from the loaded segments, regions and fixed coordinates, so form and
  // model agree.
  RefillTables(fixed);
  for (const auto& [x, y] : fixed) {
    Tnode& node = Model().AppendNode();
    node.X = x;
    node.Y = y;
  }
  Model().ComputeExtent();
  // Loaded fixed nodes have not been checked for duplicates yet.
  DuplicateChecked.assign(fixed.size(), false);
  FileName = file;
  Modified = false;
  FixedNodesInModel = false;
  if (kind == 4) return "This is a RadIvuz file !\nOnly fixed nodes are loaded";
  return "";
}

void TGrid::RefillTables(const std::vector<std::pair<double, double>>& fixedNodes) {
  FixedNodeRows.clear();
  for (const auto& [x, y] : fixedNodes) FixedNodeRows.push_back({FormatFixed(x, 3), FormatFixed(y, 3)});
  SegmentRows.clear();
  for (const TGridSegment& segment : segments_) {
    TCellRow row{FormatGeneral(segment.Spacing, 10), Num(static_cast<int>(segment.Nodes.size()))};
    for (int n : segment.Nodes) row.push_back(Num(n));
    SegmentRows.push_back(std::move(row));
  }
  RegionRows.clear();
  for (std::size_t r = 1; r < regions_.size(); ++r) {
    TCellRow row{FormatGeneral(regions_[r].Spacing, 10), Num(static_cast<int>(regions_[r].Segments.size()))};
    for (int s : regions_[r].Segments) row.push_back(Num(s));
    RegionRows.push_back(std::move(row));
  }
}

// --- prepared input ----------------------------------------------------------------------------

void TGrid::ExampleInput() {
  // Eight fixed nodes, six segments and three regions, already known to be consistent, so every
  // duplicate-check bit is set.
  FixedNodeRows = {{"0", "2000"}, {"10000", "2000"}, {"10000", "10000"}, {"5000", "10000"},
                   {"2000", "0"}, {"5000", "0"},     {"8000", "10000"},  {"6000", "10000"}};
  SegmentRows = {{"600", "4", "8", "4", "1", "5"}, {"1200", "2", "5", "6"}, {"2400", "4", "6", "2", "3", "7"},
                 {"1200", "2", "7", "8"},          {"1000", "2", "5", "8"}, {"2000", "2", "7", "6"}};
  RegionRows = {{"1200", "4", "5", "2", "6", "4"}, {"600", "2", "5", "1"}, {"2400", "2", "6", "3"}};
  DuplicateChecked.assign(FixedNodeRows.size(), true);
  SetFixedNodeReady(true);
  SetEdgeReady(true);
  DataReset();
  Reset();
}

void TGrid::Hexagon(double cx, double cy, double r) {
  if (!(r >= 0.5 && r <= 10000000.0)) throw TDataError("Invalid number");
  FixedNodeRows.clear();
  for (int k = 1; k <= 7; ++k) {
    // For k = 1 .. 7 the x factor rounds (k - 4) * 0.66667 to -2, -1, -1, 0, 1, 1, 2, and 1 - k %
    // 3 gives y factors 0, -1, 1, 0, -1, 1, 0. Nodes 1, 2, 3, 5, 6 and 7 are the corners and node
    // 4 is the centre.
    const double x = cx + RoundHalfEven((k - 4) * 0.66667) * 0.5 * r;
    const double y = cy + r * 0.8660254 * (1 - k % 3);
    FixedNodeRows.push_back({FormatFixed(x, 2), FormatFixed(y, 2)});
  }
  // Spacing r + 1 exceeds the side length r, so trunc((r - 0.1) / (r + 1)) = 0 and no nodes are
  // added along the sides.
  const std::string spacing = FormatGeneral(r + 1.0, 10);
  // One closed segment round the corners, 2-5-7-6-3-1-2, is the only region's boundary.
  SegmentRows = {{spacing, "7", "2", "5", "7", "6", "3", "1", "2"}};
  RegionRows = {{spacing, "1", "1"}};
  DuplicateChecked.assign(FixedNodeRows.size(), false);
  SetFixedNodeReady(true);
  SetEdgeReady(true);
  DataReset();
  Reset();
}

std::string TGrid::AddFixedNodesFromXY(const std::filesystem::path& file) {
  // The whole file is read into memory first, so the parsing code can be shared with text given
  // directly.
  TTextReader reader(file);  // the system's message when it cannot be read
  std::string text;
  while (!reader.AtEnd()) text += reader.ReadLine() + "\n";
  return AddFixedNodesFromXYText(text, file.string());
}

std::string TGrid::AddFixedNodesFromXYText(const std::string& text, const std::string& name) {
  std::vector<std::pair<double, double>> points;
  std::size_t start = 0;
  for (int line = 1; start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string content = text.substr(start, end - start);
    start = end + 1;
    // Tabs and carriage returns count as spaces, so tab-separated and CRLF files split the same
    // way.
    for (char& c : content) {
      if (c == '\t' || c == '\r') c = ' ';
    }
    std::vector<std::string> words;
    for (std::size_t i = 0; i < content.size();) {
      // Splits on single spaces and drops empty words, so runs of spaces are one separator.
      const std::size_t wordEnd = std::min(content.find(' ', i), content.size());
      if (wordEnd > i) words.push_back(content.substr(i, wordEnd - i));
      i = wordEnd + 1;
    }
    // Blank lines are skipped but still counted, so error line numbers match the file.
    if (words.empty()) continue;
    double x = 0.0, y = 0.0;
    if (words.size() != 2 || !ParseDouble(words[0], x) || !ParseDouble(words[1], y)) {
      throw TFileError("Two numbers (x and y) expected", name, line);
    }
    points.emplace_back(x, y);
  }
  if (points.empty()) throw TFileError("No points", name, 0);

  // The table counts as empty when it has no rows or its first row has only blank x and y cells.
  const bool empty =
      FixedNodeRows.empty() || (IsBlank(Cell(FixedNodeRows.front(), 0)) && IsBlank(Cell(FixedNodeRows.front(), 1)));
  // An empty table gets four rows kept free for the rectangle corners, which become fixed nodes 1
  // .. 4.
  std::vector<TCellRow> rows = empty ? std::vector<TCellRow>(4, TCellRow{"", ""}) : FixedNodeRows;
  std::string info;
  double xmin = points.front().first, xmax = xmin, ymin = points.front().second, ymax = ymin;
  int added = 0;
  for (const auto& [x, y] : points) {
    // The limit counts all rows, the four corner rows included; points after it are dropped with
    // an information text.
    if (static_cast<int>(rows.size()) >= MaxFixedNodes) {
      info = "Maximum number of nodes is reached";
      break;
    }
    rows.push_back({FormatFixed(x, 3), FormatFixed(y, 3)});
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
    ++added;
  }
  if (empty) {
    const double extent = xmax - xmin + ymax - ymin;  // m
    if (!(extent > 0.0)) throw TFileError("The points have no extent", name, 0);
    // A margin of three mean point distances, rounded to metres unless that leaves nothing.
    const double mean = extent / std::sqrt(static_cast<double>(added));
    double margin = 3.0 * RoundHalfEven(mean);
    if (margin == 0.0) margin = 3.0 * mean;
    rows[0] = {FormatFixed(xmin - margin, 3), FormatFixed(ymin - margin, 3)};
    rows[1] = {FormatFixed(xmax + margin, 3), FormatFixed(ymin - margin, 3)};
    rows[2] = {FormatFixed(xmax + margin, 3), FormatFixed(ymax + margin, 3)};
    rows[3] = {FormatFixed(xmin - margin, 3), FormatFixed(ymax + margin, 3)};
    const std::string spacing = FormatGeneral(margin, 10);
    // Closed segment 1-2-3-4-1 round the corners, and one region on it, both at the margin as
    // spacing.
    SegmentRows = {{spacing, "5", "1", "2", "3", "4", "1"}};
    RegionRows = {{spacing, "1", "1"}};
  }
  // Duplicate-check bits of rows kept from the old table are kept; every added row starts
  // unchecked.
  const std::size_t kept = empty ? 0 : FixedNodeRows.size();
  FixedNodeRows = std::move(rows);
  DuplicateChecked.resize(kept, false);
  DuplicateChecked.resize(FixedNodeRows.size(), false);
  FixedNodesInModel = true;
  FixedNodesChanged();
  return info;
}

}  // namespace aquarond
