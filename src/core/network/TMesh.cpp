/*
 * Generates a mesh from fixed nodes that each carry a node spacing, kept in the node's VX, and
 * from triangles and quadrangles whose corners are fixed-node numbers. "Nodes on segments" divides
 * every side once, with spacing graded between its end spacings. It links the sides that belong to
 * a single shape into a front through FrontLink and walks that front from its leftmost fixed node
 * to mark the boundary. "Nodes in regions" splits each triangle by a line from one corner to a
 * point on the opposite side and fills both parts with rows parallel to that line; a quadrangle is
 * split along a chosen diagonal and filled as two triangles. The shape lists set by ReadShapes or
 * OpenDataFile feed both steps and the data file.
 */
#include "network/TMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "support/Index.h"
#include "support/NumberText.h"
#include "support/Rounding.h"
#include "support/TextFile.h"

namespace aquarond {

namespace {

std::string Num(int n) { return std::to_string(n); }

// A cell beyond the row's end reads as a shared empty string rather than indexing past the row.
const std::string& Cell(const TCellRow& row, std::size_t i) {
  static const std::string empty;
  return i < row.size() ? row[i] : empty;
}

/// A sine given as this makes the end factor of a row 0.5: half an interval at that end.
constexpr double HalfInterval = 1e30;
/// Row gap over node spacing in an equilateral pattern: sqrt(3) / 2.
const double RowFactor = std::sqrt(3.0) / 2.0;
/// Counts beyond this are cut: no step places that many nodes before it stops at MaxNodes.
constexpr double CountCap = 4.0 * MaxNodes;

// Clamping first keeps the conversion to int in range for a huge or infinite quotient.
int CappedTrunc(double x) { return static_cast<int>(std::trunc(std::clamp(x, -CountCap, CountCap))); }

/// Twice the signed area of (p, q, r): positive when counter-clockwise, m2.
double Cross(const Tnode& p, const Tnode& q, const Tnode& r) {
  return (q.X - p.X) * (r.Y - p.Y) - (q.Y - p.Y) * (r.X - p.X);
}

/// Sine (0 .. 1) of the angle between the directions (ux, uy) and (vx, vy); 0 for a null one.
double Sine(double ux, double uy, double vx, double vy) {
  // Clamped to 1 against rounding. The directions (1, 0) and (1, 1) give 1 / sqrt(2), about 0.707.
  const double lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
  return lengths > 0.0 ? std::min(1.0, std::abs(ux * vy - uy * vx) / lengths) : 0.0;
}

/// Sine of the angle at p between p -> q and p -> r.
double SineAt(const Tnode& p, const Tnode& q, const Tnode& r) {
  return Sine(q.X - p.X, q.Y - p.Y, r.X - p.X, r.Y - p.Y);
}

double Distance(const Tnode& p, const Tnode& q) { return std::hypot(q.X - p.X, q.Y - p.Y); }

// Checks that both numbers are among the corners, in any order, so a side is found whichever way a
// shape runs.
template <std::size_t N>
bool HasBoth(const std::array<int, N>& shape, int a, int b) {
  return std::find(shape.begin(), shape.end(), a) != shape.end() &&
         std::find(shape.begin(), shape.end(), b) != shape.end();
}

/// The blank-separated words of a line.
std::vector<std::string> Words(const std::string& line) {
  // Splits on blank, tab and carriage return; runs of separators give no empty words.
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace

// Divides a side into intervals growing geometrically from about s0 at the start to about s1 at
// the end, and answers the inner point count, the first interval and the ratio. The ratio starts
// as (length - s0) / (length - s1), from the sum of the series, and is kept within 0.5 .. 2 by
// shrinking the larger end spacing.
TGradedDivision GradedDivision(double length, double s0, double s1) {
  // A side no longer than either spacing gets no inner points.
  if (s0 >= length && s1 >= length) return {0, s0, 1.0};
  const auto even = [&](double spacing) {
    // Even division: length 1000 with spacing 400 gives 2 points and intervals of 333.3.
    const int n = std::max(0, CappedTrunc((length + 0.00001) / spacing));
    return TGradedDivision{n, length / (n + 1), 1.0};
  };
  if (s0 == s1) return even(s0);
  // When s1 reaches the length, the ratio is taken as 3, which the clamp below turns into 2.
  double q = length - s1 <= 1e-30 ? 3.0 : (length - s0) / (length - s1);
  // The clamp moves the end spacing to (length + s0) / 2 - 0.001, for which (length - s0) /
  // (length - s1) comes out just under 2.
  if (q > 2.0) {
    q = 2.0;
    s1 = (length + s0) / 2.0 - 0.001;
  } else if (q < 0.5) {
    q = 0.5;
    s0 = (length + s1) / 2.0 - 0.001;
  }
  const double g = s1 / s0;  // ratio of the end spacings
  const double lnG = std::log(g);
  const double lnQ = std::log(q);
  // Spacings that differ by a rounding error only: as equal ones.
  if (!(std::isfinite(lnG) && std::isfinite(lnQ)) || lnQ == 0.0 || lnG == 0.0) return even(std::min(s0, s1));
  // For length 1000 and spacings 100 and 300, the ratio 1.286 gives trunc(ln 3 / ln 1.286) + 1 = 5
  // points. The ratio is then refitted to 3^(1/5) = 1.246, giving a first interval of 89.8 and a
  // last of 269.4.
  const int n = std::max(1, CappedTrunc(lnG / lnQ + 0.00001) + 1);
  // Refitted so that s1 / s0 equals ratio^n exactly; d1 then makes the n + 1 intervals sum to the
  // length.
  q = std::exp(lnG / n);
  const double d1 = length * (q - 1.0) / (g * q - 1.0);
  // A non-finite or non-positive first interval falls back to even division at the smaller
  // spacing.
  if (!(std::isfinite(d1) && d1 > 0.0)) return even(std::min(s0, s1));
  return {n, d1, q};
}

// Capacity for the largest allowed shape lists is reserved once.
TMesh::TMesh(TModel& model, TGenerationProgress* progress) : TGridGenerator(model, progress) {
  triangles_.reserve(MaxTriangles);
  quadrangles_.reserve(MaxQuadrangles);
}

// Also forgets which rows had their spacing raised.
void TMesh::Reset() {
  TGridGenerator::Reset();
  ClampedSpacings.clear();
}

// The shape lists count as work arrays, so every Reset drops them; the front start goes back to
// node 1.
void TMesh::ClearWorkArrays() {
  TGridGenerator::ClearWorkArrays();
  triangles_.clear();
  quadrangles_.clear();
  unused_.clear();
  startNode_ = 1;
}

// Too many elements gets an empty message here.
std::string TMesh::ResultMessage(int code) const {
  switch (code) {
    case StepResult::TooManyElements: return "";
    case StepResult::OpenBoundary: return "Incomplete boundary !";
    case StepResult::NodesOutside:
      return "nodes found outside model boundary !\nOne or more tri/quadrangles defined twice";
    default: return TGridGenerator::ResultMessage(code);
  }
}

// Only fixed nodes are given a spacing in this class, and every caller here passes a corner or
// fixed-node number.
double TMesh::Spacing(int node) const { return Model().Node(node)->VX; }

// Counts each point placed or tried and asks the receiver only on every 50th call; && keeps Yield
// from being called on the others.
bool TMesh::PointYield() { return ++pointCounter_ % 50 == 0 && Progress().Yield(); }

// --- input -------------------------------------------------------------------------------------

void TMesh::ReadFixedNodeColumns(int row, Tnode& node) {
  // A spacing below MinSpacing is raised to it and the cell text is rewritten, so the table shows
  // the spacing actually used. Each row is listed only once in ClampedSpacings.
  TCellRow& cells = FixedNodeRows[ZeroBased(row)];
  double spacing = CellDouble(Cell(cells, 2));
  if (spacing < MinSpacing) {
    spacing = MinSpacing;
    cells.resize(std::max<std::size_t>(cells.size(), 3));
    cells[2] = "0.003";
    if (std::find(ClampedSpacings.begin(), ClampedSpacings.end(), row) == ClampedSpacings.end())
      ClampedSpacings.push_back(row);
  }
  node.VX = spacing;
}

// Every row is parsed into local arrays, which replace triangles_ and quadrangles_ only when all
// rows are good, so a bad row leaves the previous shapes in place. The errors carry row 0 because
// they name no fixed-node row.
void TMesh::ReadShapes() {
  const int triangleCount = static_cast<int>(TriangleRows.size());
  const int quadrangleCount = static_cast<int>(QuadrangleRows.size());
  if (triangleCount > MaxTriangles)
    throw TGeneratorInputError("Sorry, more than " + Num(MaxTriangles) + " triangles !", 0);
  if (quadrangleCount > MaxQuadrangles)
    throw TGeneratorInputError("Sorry, more than " + Num(MaxQuadrangles) + " quadrangles !", 0);
  const int fixedCount = FixedNodeCount();
  // Corners of one shape: read, in range, each once.
  const auto readShape = [&](const TCellRow& row, int shape, std::size_t corners, const std::string& what, int* out) {
    for (std::size_t c = 1; c <= corners; ++c) {
      int n = 0;
      try {
        n = CellInt(Cell(row, c - 1));
      } catch (const TDataError& error) {
        throw TGeneratorInputError(
            "Error reading node " + Num(static_cast<int>(c)) + " of " + what + " " + Num(shape) + "\n" + error.what(),
            0);
      }
      if (n < 1 || n > fixedCount) {
        throw TGeneratorInputError(
            "Node " + Num(static_cast<int>(c)) + " of " + what + " " + Num(shape) + " is out of range (" + Num(n) + ")",
            0);
      }
      // Compares only with the corners already read for this shape; two shapes may share nodes.
      if (std::find(out, out + (c - 1), n) != out + (c - 1))
        throw TGeneratorInputError("Duplicated nodes in " + what + " " + Num(shape), 0);
      out[c - 1] = n;
    }
  };
  std::vector<std::array<int, 3>> triangles(static_cast<std::size_t>(triangleCount));
  std::vector<std::array<int, 4>> quadrangles(static_cast<std::size_t>(quadrangleCount));
  for (int t = 1; t <= triangleCount; ++t)
    readShape(TriangleRows[ZeroBased(t)], t, 3, "triangle", triangles[ZeroBased(t)].data());
  for (int q = 1; q <= quadrangleCount; ++q)
    readShape(QuadrangleRows[ZeroBased(q)], q, 4, "quadrangle", quadrangles[ZeroBased(q)].data());
  triangles_ = std::move(triangles);
  quadrangles_ = std::move(quadrangles);
}

// --- nodes on the sides ------------------------------------------------------------------------

int TMesh::PlaceSide(int p1, int p2, bool boundary) {
  // Places the inner points of the side p1 -> p2 at the cumulative graded distances from p1. On a
  // boundary side, each new node is chained through FrontLink, giving p1 -> new nodes -> p2 in
  // that direction. On an inner side, a point is dropped when a node lies within 5 % of the
  // current interval in x-plus-y distance, which is 5 m for a 100 m interval. The node limit and
  // an interrupt end the side early with their result codes.
  TModel& model = Model();
  const double x1 = model.Node(p1)->X, y1 = model.Node(p1)->Y;
  const double x2 = model.Node(p2)->X, y2 = model.Node(p2)->Y;
  const double length = std::hypot(x2 - x1, y2 - y1);
  const TGradedDivision division = GradedDivision(length, Spacing(p1), Spacing(p2));
  int previous = p1;
  double along = 0.0;                        // distance of the point from p1, m
  double interval = division.FirstInterval;  // the interval ending at the point, m
  for (int i = 1; i <= division.Points; ++i, interval *= division.Ratio) {
    along += interval;
    if (model.NodeCount() >= MaxNodes) return StepResult::TooManyNodes;
    if (PointYield()) return StepResult::Interrupted;
    const double f = along / length;
    const double x = x1 + f * (x2 - x1);
    const double y = y1 + f * (y2 - y1);
    if (!boundary) {
      // A side shared by two shapes may already hold nodes near this point.
      bool near = false;
      for (const Tnode* other : model.Nodes) {
        if (std::abs(other->X - x) + std::abs(other->Y - y) <= 0.05 * interval) {
          near = true;
          break;
        }
      }
      // continue still advances the interval by the ratio, so later points keep their graded
      // distances.
      if (near) continue;
    }
    Tnode& node = NewNode(x, y);
    if (boundary) model.Node(previous)->FrontLink = node.Number;
    previous = node.Number;
  }
  if (boundary) model.Node(previous)->FrontLink = p2;
  return StepResult::Success;
}

// Each side is placed once. A triangle side already in an earlier triangle is skipped, and so is a
// quadrangle side that any triangle or an earlier quadrangle holds.
int TMesh::NodesOnLines() {
  pointCounter_ = 0;
  TModel& model = Model();
  const auto ccw = [&](int p, int q, int r) { return Cross(*model.Node(p), *model.Node(q), *model.Node(r)) > 0.0; };
  const auto anyTriangleHas = [&](int a, int b, std::size_t except) {
    for (std::size_t u = 0; u < triangles_.size(); ++u)
      if (u != except && HasBoth(triangles_[u], a, b)) return true;
    return false;
  };
  const auto anyQuadrangleHas = [&](int a, int b, std::size_t except) {
    for (std::size_t u = 0; u < quadrangles_.size(); ++u)
      if (u != except && HasBoth(quadrangles_[u], a, b)) return true;
    return false;
  };
  constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

  // A triangle side is on the boundary when no other triangle and no quadrangle has it.
  for (std::size_t t = 0; t < triangles_.size(); ++t) {
    const std::array<int, 3>& corners = triangles_[t];
    const bool clockwise = !ccw(corners[0], corners[1], corners[2]);
    for (std::size_t s = 0; s < 3; ++s) {
      int p1 = corners[s];
      int p2 = corners[(s + 1) % 3];
      const bool boundary = !anyTriangleHas(p1, p2, t) && !anyQuadrangleHas(p1, p2, none);
      bool earlier = false;
      for (std::size_t u = 0; u < t && !earlier; ++u) earlier = HasBoth(triangles_[u], p1, p2);
      if (earlier) continue;
      // Boundary sides run counter-clockwise around the covered area.
      if (boundary && clockwise) std::swap(p1, p2);
      if (const int result = PlaceSide(p1, p2, boundary); result != StepResult::Success) return result;
      Progress().Status(NodeStatus(model.NodeCount()));
    }
  }
  for (std::size_t q = 0; q < quadrangles_.size(); ++q) {
    const std::array<int, 4>& c = quadrangles_[q];
    const bool ccw123 = ccw(c[0], c[1], c[2]);
    // A non-convex quadrangle can give triangles 1 2 3 and 3 4 1 different orientations; in that
    // case the orientation of 2 3 4 decides.
    const bool clockwise = !(ccw123 == ccw(c[2], c[3], c[0]) ? ccw123 : ccw(c[1], c[2], c[3]));
    for (std::size_t s = 0; s < 4; ++s) {
      int p1 = c[s];
      int p2 = c[(s + 1) % 4];
      // A side shared with another quadrangle or with any triangle is inner; sides held by a
      // triangle were already placed in the triangle loop.
      const bool shared = anyQuadrangleHas(p1, p2, q) || anyTriangleHas(p1, p2, none);
      bool skip = anyTriangleHas(p1, p2, none);
      for (std::size_t u = 0; u < q && !skip; ++u) skip = HasBoth(quadrangles_[u], p1, p2);
      if (skip) continue;
      if (!shared && clockwise) std::swap(p1, p2);
      if (const int result = PlaceSide(p1, p2, !shared); result != StepResult::Success) return result;
      Progress().Status(NodeStatus(model.NodeCount()));
    }
  }

  // The segment-node count is set here, before the front walk, even when the walk then fails.
  const int segmentNodes = model.NodeCount();
  SetSegmentNodeCount(segmentNodes);
  const int fixedCount = FixedNodeCount();
  unused_.clear();
  // Fixed nodes used by no shape are listed in the notice and stay in the model.
  for (int i = 1; i <= fixedCount; ++i) {
    bool used = false;
    for (const auto& shape : triangles_) used = used || std::find(shape.begin(), shape.end(), i) != shape.end();
    for (const auto& shape : quadrangles_) used = used || std::find(shape.begin(), shape.end(), i) != shape.end();
    if (!used) unused_.push_back(i);
  }
  if (!unused_.empty()) {
    std::string text = "Fixed nodes used by no triangle or quadrangle (left as free nodes):";
    for (int n : unused_) text += " " + Num(n);
    SetNotice(text);
  }

  // The front starts at its leftmost fixed node: a fixed node off the front has no link to follow.
  startNode_ = 0;
  // The first pass takes the leftmost fixed node already on a front; only when there is none does
  // the second pass take the leftmost of all. On equal x the lower number wins.
  for (int pass = 0; pass < 2 && startNode_ == 0; ++pass) {
    for (int i = 1; i <= fixedCount; ++i) {
      const Tnode& node = *model.Node(i);
      if (pass == 0 && node.FrontLink == 0) continue;
      if (startNode_ == 0 || node.X < model.Node(startNode_)->X) startNode_ = i;
    }
  }
  if (startNode_ == 0) startNode_ = 1;

  int result = StepResult::OpenBoundary;
  if (segmentNodes > 0) {
    int node = startNode_;
    // Walks the links from the start and marks each node as boundary. A zero link leaves the
    // result as an open boundary, and a return to the start is success. More moves than there are
    // segment nodes means a cycle that misses the start, which is reported as ill-conditioned.
    // With no segment nodes the walk is skipped and the result is an open boundary.
    for (int moves = 0;;) {
      model.Node(node)->SetBoundary(true);
      const int next = model.Node(node)->FrontLink;
      if (next == 0) break;
      node = next;
      ++moves;
      if (node == startNode_) {
        result = StepResult::Success;
        break;
      }
      if (moves >= segmentNodes) {
        result = StepResult::IllConditioned;
        break;
      }
    }
  }
  // Nodes of the sides off the outer front (around holes, say) are meshed as free nodes.
  for (int i = 1; i <= segmentNodes; ++i) {
    Tnode& node = *model.Node(i);
    if (!node.IsBoundary()) node.FrontLink = 0;
  }
  return result;
}

// --- filling the shapes ------------------------------------------------------------------------

int TMesh::PlaceRow(double x1, double y1, double x2, double y2, double c, double s1, double s2) {
  // Places a row of nodes on the segment from (x1, y1) to (x2, y2) at an interval near c. s1 and
  // s2 are the sines of the angles at the row's ends. The gap from an end to its nearest node is e
  // = 0.5 / s + 0.5 intervals: 1 for a right angle, more for a sharper one. For length 1000, c 200
  // and both sines 1, count is 4.1, which gives 4 nodes at 200, 400, 600 and 800.
  TModel& model = Model();
  // A zero, negative or NaN interval beeps and places nothing.
  if (!(c > 0.0)) {
    Progress().Beep();
    return StepResult::Success;
  }
  const double length = std::hypot(x2 - x1, y2 - y1);
  const double e1 = s1 >= HalfInterval ? 0.5 : 0.5 / s1 + 0.5;  // end factors: 0.5 is half an interval
  const double e2 = s2 >= HalfInterval ? 0.5 : 0.5 / s2 + 0.5;
  const double count = length / c + 1.1 - e1 - e2;
  if (!(count >= 1.0)) return StepResult::Success;  // also a sine of 0: no room at that end
  const int n = CappedTrunc(count);
  // Makes e1 + (n - 1) + e2 intervals span the length exactly.
  const double m = length / (n - 1 + e1 + e2);  // node interval along the row, m
  const int segmentNodes = SegmentNodeCount();
  for (int j = 0; j < n; ++j) {
    const double f = (e1 + j) * m / length;
    const double x = x1 + f * (x2 - x1);
    const double y = y1 + f * (y2 - y1);
    if (PointYield()) return StepResult::Interrupted;
    // Checks only the nodes placed on the sides, within 5 % of the interval in x-plus-y distance.
    bool near = false;
    for (int k = 1; k <= segmentNodes && !near; ++k) {
      const Tnode& other = *model.Node(k);
      near = std::abs(other.X - x) + std::abs(other.Y - y) <= 0.05 * m;
    }
    if (near) continue;
    if (model.NodeCount() >= MaxNodes) return StepResult::TooManyNodes;
    NewNode(x, y);
  }
  return StepResult::Success;
}

// Fills the part of a triangle between the split line B -> T and the apex x with rows parallel to
// the split line. h is the apex's distance from that line. The row gaps are graded from RowFactor
// times B's spacing to RowFactor times the apex's spacing, with node interval gap / RowFactor for
// an equilateral pattern. For h 1000 and both spacings 100, the gaps are even at 1000 / 12 = 83.3,
// giving 11 rows with nodes 96.2 apart.
int TMesh::FillPart(int x, int b, double tx, double ty, double sineT, double sineB) {
  const Tnode& apex = *Model().Node(x);
  const Tnode& nb = *Model().Node(b);
  const double splitLength = std::hypot(tx - nb.X, ty - nb.Y);
  // A zero-length split line, with T at B, leaves nothing to fill.
  if (!(splitLength > 0.0)) return StepResult::Success;
  // h: distance of the apex from the split line, m.
  const double h = std::abs((tx - nb.X) * (apex.Y - nb.Y) - (ty - nb.Y) * (apex.X - nb.X)) / splitLength;
  // A part thinner than both scaled spacings gets no rows.
  if (Spacing(b) > RowFactor * h && Spacing(x) > RowFactor * h) return StepResult::Success;
  const TGradedDivision division = GradedDivision(h, RowFactor * Spacing(b), RowFactor * Spacing(x));
  double f = 0.0;                       // distance of the row from the split line, m
  double gap = division.FirstInterval;  // distance from the previous row, m
  for (int k = 1; k <= division.Points; ++k, gap *= division.Ratio) {
    f += gap;
    const double v = f / h;
    // v runs from 0 at the split line towards 1 at the apex, so each row's ends slide along the
    // sides apex - T and apex - B.
    const int result = PlaceRow(v * apex.X + (1 - v) * tx, v * apex.Y + (1 - v) * ty, v * apex.X + (1 - v) * nb.X,
                                v * apex.Y + (1 - v) * nb.Y, gap / RowFactor, sineT, sineB);
    if (result != StepResult::Success) return result;
    Progress().Status(NodeStatus(Model().NodeCount()));
    if (Progress().Yield()) return StepResult::Interrupted;
  }
  return StepResult::Success;
}

// Splits triangle k1 k2 k3 by a line from corner B to a point T on side A - C, with the corners
// sorted so that A has the smallest spacing and C the largest. Examine only records the split in
// split_. BaseDivided first places nodes on the base k1 - k3 when the split runs along it.
// Otherwise the split line gets its own row, and each part with room is filled by FillPart.
int TMesh::FillTriangle(int k1, int k2, int k3, TShapeFill mode) {
  const TModel& model = Model();
  std::array<int, 3> corners{k1, k2, k3};
  std::stable_sort(corners.begin(), corners.end(), [&](int p, int q) { return Spacing(p) < Spacing(q); });
  int a = corners[0], b = corners[1], c = corners[2];
  double t = 0.0;      // fraction of the split point T along A - C
  double sigma = 0.0;  // node spacing along the split line, m
  // When the spacing ratio is under 1.1, the swaps below rename the corners so that the longest
  // side becomes A - C. That side is split at its middle, and the split line is spaced at the
  // geometric mean of the spacings at A and C.
  if (Spacing(c) / Spacing(a) < 1.1) {
    // Nearly even spacings: split the longest side in the middle.
    const double ab = Distance(*model.Node(a), *model.Node(b));
    const double ac = Distance(*model.Node(a), *model.Node(c));
    const double bc = Distance(*model.Node(b), *model.Node(c));
    if (ab > ac && ab > bc) {
      std::swap(b, c);
    } else if (bc > ab && bc > ac) {
      std::swap(a, b);
    }
    t = 0.5;
    sigma = std::sqrt(Spacing(a) * Spacing(c));
  } else {
    // T where the graded spacing along A - C equals the spacing of B.
    const TGradedDivision division = GradedDivision(Distance(*model.Node(a), *model.Node(c)), Spacing(a), Spacing(c));
    // t0 is the fraction of the logarithmic spacing range at which B's spacing lies; spacings 100,
    // 200 and 400 give t0 = 0.5. With F = (points + 1) ln(ratio), t is roughly the fraction of A -
    // C at which the graded intervals reach that spacing.
    const double t0 = std::log(Spacing(b) / Spacing(a)) / std::log(Spacing(c) / Spacing(a));
    const double F = (division.Points + 1) * std::log(division.Ratio);
    if (F == 0.0) {
      t = 0.0;
    } else if (std::abs(F) > 600.0) {
      t = std::exp((t0 - 1.0) * F);  // the quotient below for a large F, without overflow
    } else {
      t = (std::exp(t0 * F) - 1.0) / (std::exp(F) - 1.0);
    }
    if (!std::isfinite(t)) t = t0;
    t = std::clamp(t, 0.0, 1.0);
    sigma = Spacing(b);
  }
  const Tnode& na = *model.Node(a);
  const Tnode& nb = *model.Node(b);
  const Tnode& nc = *model.Node(c);
  const auto pointT = [&](double fraction, double& x, double& y) {
    x = na.X + fraction * (nc.X - na.X);
    y = na.Y + fraction * (nc.Y - na.Y);
  };
  double tx = 0.0, ty = 0.0;
  pointT(t, tx, ty);
  // A split line nearly along a side is moved onto it.
  const double sineBA = Sine(tx - nb.X, ty - nb.Y, na.X - nb.X, na.Y - nb.Y);
  const double sineBC = Sine(tx - nb.X, ty - nb.Y, nc.X - nb.X, nc.Y - nb.Y);
  if (t > 0.0 && sineBA < 0.03 && t < 1.0) t = 0.0;
  if (t > 0.0 && sineBC < 0.03) t = 1.0;
  pointT(t, tx, ty);
  const double sineT = Sine(nb.X - tx, nb.Y - ty, nc.X - na.X, nc.Y - na.Y);

  // AlongBase holds when the split line is the base k1 - k3 itself: T sits at one base corner and
  // B at the other, with k2 as C.
  split_ = {a, b, c, tx, ty, t, (t == 0.0 && k2 == c) || (t == 1.0 && k2 == a)};
  if (mode == TShapeFill::Examine) return StepResult::Success;

  // The base is a quadrangle diagonal here; its nodes are placed as an inner side, so PlaceSide's
  // nearness test keeps them from doubling existing nodes.
  if (mode == TShapeFill::BaseDivided && split_.AlongBase) {
    if (const int result = PlaceSide(k1, k3, false); result != StepResult::Success) return result;
  }
  const bool halved = mode == TShapeFill::BaseHalved;
  // In BaseHalved mode, row ends on the base k1 - k3 use HalfInterval. When B is k2, A - C is the
  // base and T lies on it, so every row's T end stops half an interval from it.
  const auto isBaseEnd = [&](int n) { return n == k1 || n == k3; };
  // Ends on the base get half an interval when the base is a diagonal both halves fill up to.
  const double tEnd = halved && b == k2 ? HalfInterval : sineT;
  // A split line running from corner to corner gets no row of its own.
  if (t > 0.0 && t < 1.0) {
    const int result = PlaceRow(tx, ty, nb.X, nb.Y, sigma, tEnd, std::min(sineBA, sineBC));
    if (result != StepResult::Success) return result;
  }
  // Part A B T exists only when T is not at A; its B end also gets a half interval when side A - B
  // is the base.
  if (t > 0.0) {
    const double bEnd =
        halved && isBaseEnd(b) && isBaseEnd(a) ? HalfInterval : Sine(tx - nb.X, ty - nb.Y, na.X - nb.X, na.Y - nb.Y);
    if (const int result = FillPart(a, b, tx, ty, tEnd, bEnd); result != StepResult::Success) return result;
  }
  if (t < 1.0) {
    const double bEnd =
        halved && isBaseEnd(b) && isBaseEnd(c) ? HalfInterval : Sine(tx - nb.X, ty - nb.Y, nc.X - nb.X, nc.Y - nb.Y);
    if (const int result = FillPart(c, b, tx, ty, tEnd, bEnd); result != StepResult::Success) return result;
  }
  return StepResult::Success;
}

// Answers 13 or 24 for the diagonal to split along. A diagonal that gives its two triangles
// opposite orientations is avoided. Otherwise the diagonal whose triangles have the larger
// smallest sine at its ends wins. A near tie goes to 2 - 4 when corners 2 and 4 both have larger
// spacings than corner 1, or both larger than corner 3.
int TMesh::ChooseDiagonal(const std::array<int, 4>& corners) const {
  const TModel& model = Model();
  const auto node = [&](int i) -> const Tnode& { return *model.Node(corners[static_cast<std::size_t>(i - 1)]); };
  const auto ccw = [&](int p, int q, int r) { return Cross(node(p), node(q), node(r)) > 0.0; };
  if (ccw(1, 2, 3) != ccw(3, 4, 1)) return 24;
  if (ccw(2, 3, 4) != ccw(4, 1, 2)) return 13;
  // Quality: the smallest sine at the diagonal's ends in its two triangles.
  const double q13 = std::min({SineAt(node(1), node(2), node(3)), SineAt(node(3), node(2), node(1)),
                               SineAt(node(3), node(4), node(1)), SineAt(node(1), node(4), node(3))});
  const double q24 = std::min({SineAt(node(2), node(3), node(4)), SineAt(node(4), node(3), node(2)),
                               SineAt(node(4), node(1), node(2)), SineAt(node(2), node(1), node(4))});
  if (q24 > q13 + 1e-6) return 24;
  const double s1 = node(1).VX, s2 = node(2).VX, s3 = node(3).VX, s4 = node(4).VX;
  if (std::abs(q13 - q24) < 2e-6 && ((s2 > s1 && s4 > s1) || (s2 > s3 && s4 > s3))) return 24;
  return 13;
}

int TMesh::FillQuadrangle(const std::array<int, 4>& corners) {
  const TModel& model = Model();
  // a - c is the chosen diagonal; triangles a b c and c d a both use it as their base k1 - k3.
  const bool along13 = ChooseDiagonal(corners) == 13;
  const int a = along13 ? corners[0] : corners[1];
  const int b = along13 ? corners[1] : corners[2];
  const int c = along13 ? corners[2] : corners[3];
  const int d = along13 ? corners[3] : corners[0];
  FillTriangle(a, b, c, TShapeFill::Examine);
  // Read before the second examination, which overwrites split_.
  const bool first = split_.AlongBase;
  bool second = false;
  if (!first) {
    FillTriangle(c, d, a, TShapeFill::Examine);
    second = split_.AlongBase;
  }
  // The quality of diagonal 1 - 3, computed as for a convex quadrangle whatever its shape.
  const auto node = [&](int i) -> const Tnode& { return *model.Node(corners[static_cast<std::size_t>(i - 1)]); };
  const double q13 = std::min({SineAt(node(1), node(2), node(3)), SineAt(node(3), node(2), node(1)),
                               SineAt(node(3), node(4), node(1)), SineAt(node(1), node(4), node(3))});
  // For a diagonal of 1000 m and q13 of 0.5, the threshold is 500 m.
  const double threshold = Distance(*model.Node(a), *model.Node(c)) * q13;  // m
  // When one triangle's split runs along the diagonal and both side corners have spacings below
  // the threshold, that triangle divides the diagonal first and the other fills normally.
  // Otherwise both halves stop their rows half an interval short of the diagonal.
  if ((first || second) && Spacing(b) < threshold && Spacing(d) < threshold) {
    if (const int result = FillTriangle(a, b, c, first ? TShapeFill::BaseDivided : TShapeFill::Normal);
        result != StepResult::Success)
      return result;
    return FillTriangle(c, d, a, first ? TShapeFill::Normal : TShapeFill::BaseDivided);
  }
  if (const int result = FillTriangle(a, b, c, TShapeFill::BaseHalved); result != StepResult::Success) return result;
  return FillTriangle(c, d, a, TShapeFill::BaseHalved);
}

// Fills triangles first, then quadrangles, in list order; the first result other than success ends
// the step.
int TMesh::NodesInAreas() {
  pointCounter_ = 0;
  for (const std::array<int, 3>& t : triangles_) {
    if (const int result = FillTriangle(t[0], t[1], t[2], TShapeFill::Normal); result != StepResult::Success)
      return result;
  }
  for (const std::array<int, 4>& q : quadrangles_) {
    if (const int result = FillQuadrangle(q); result != StepResult::Success) return result;
  }
  Progress().Status(NodeStatus(Model().NodeCount()));
  return StepResult::Success;
}

// --- constants of the shared steps -------------------------------------------------------------

double TMesh::SearchHalfWidth() const {
  // Twice the largest fixed-node spacing: spacings 400 and 1000 give 2000.
  double largest = 0.0;
  for (int i = 1; i <= FixedNodeCount() && i <= Model().NodeCount(); ++i) largest = std::max(largest, Spacing(i));
  return 2.0 * largest;
}

// Only fixed nodes on the boundary chain marked by NodesOnLines become candidates.
std::vector<int> TMesh::RenumberCandidates() const {
  std::vector<int> candidates;
  for (int i = 1; i <= FixedNodeCount() && i <= Model().NodeCount(); ++i) {
    if (Model().Node(i)->IsBoundary()) candidates.push_back(i);
  }
  return candidates;
}

// --- data file ---------------------------------------------------------------------------------

std::string TMesh::FixedNodeLine(const Tnode& node) const {
  // The spacing is a third column, taken from VX, where it was stored when read.
  return FormatFixedWidth(node.X, 11, 3) + " " + FormatFixedWidth(node.Y, 11, 3) + " " +
         FormatFixedWidth(node.VX, 11, 3);
}

// Writes triangle lines before quadrangle lines, each with a trailing blank, then a fixed closing
// line. A counts quadrangles and B counts triangles.
void TMesh::WriteInputSections(TNetworkFileInfo& info) const {
  for (const auto& shape : triangles_)
    info.GeneratorLines.push_back(Num(shape[0]) + " " + Num(shape[1]) + " " + Num(shape[2]) + " ");
  for (const auto& shape : quadrangles_) {
    info.GeneratorLines.push_back(Num(shape[0]) + " " + Num(shape[1]) + " " + Num(shape[2]) + " " + Num(shape[3]) +
                                  " ");
  }
  info.GeneratorLines.push_back("0 320 0");
  info.A = static_cast<int>(quadrangles_.size());
  info.B = static_cast<int>(triangles_.size());
}

// Everything is parsed into locals; generator state changes only from Reset below on.
std::string TMesh::OpenDataFile(const std::filesystem::path& file) {
  TTextReader reader(file);
  // Prefixes the incompatible-file text and adds the reader's current position.
  const auto refuse = [&](const std::string& what) -> void {
    throw TFileError(std::string(IncompatibleDataFileText) + "\n" +
                     TFileError::Compose(what, reader.FileName(), reader.LineNumber()));
  };
  std::array<std::string, HeaderLineCount> lines;
  std::vector<std::array<double, 3>> fixed;
  std::vector<std::array<int, 3>> triangles;
  std::vector<std::array<int, 4>> quadrangles;
  int kind = 0;
  try {
    for (std::string& line : lines) {
      if (reader.AtEnd()) refuse("End of file not expected");
      line = reader.ReadLine();
    }
    // After the header lines come five integers: kind, content, quadrangle count, triangle count
    // and fixed-node count; the rest of their line is skipped.
    kind = reader.ReadInt();
    const int content = reader.ReadInt();
    const int quadrangleCount = reader.ReadInt();
    const int triangleCount = reader.ReadInt();
    const int fixedCount = reader.ReadInt();
    reader.SkipLine();
    if ((kind != 3 && kind != 4) || (content != 2 && content != 3)) {
      refuse("Generator kind " + Num(kind) + " and content " + Num(content) + " (3 or 4 and 2 or 3 expected)");
    }
    // A fixed-node count over the limit gets a plain "Too many nodes" error, which the catch below
    // passes on without the prefix.
    if (fixedCount > MaxFixedNodes) throw TFileError("Too many nodes");
    if (fixedCount < 0) refuse("Negative number of fixed nodes");
    for (int i = 1; i <= fixedCount; ++i) {
      if (reader.AtEnd()) refuse("End of file not expected");
      const std::vector<std::string> words = Words(reader.ReadLine());
      // A missing third word leaves the spacing as MissingSpacing; words past the third are
      // ignored.
      std::array<double, 3> point{0.0, 0.0, MissingSpacing};
      bool good = words.size() >= 2;
      // Parsing stops at the first word that fails.
      for (std::size_t w = 0; w < words.size() && w < 3 && good; ++w) good = ParseDouble(words[w], point[w]);
      // The line just read is the one reported.
      if (!good)
        throw TFileError(std::string(IncompatibleDataFileText) + "\n" +
                         TFileError::Compose("Fixed node " + Num(i) + ": x, y and spacing expected", reader.FileName(),
                                             reader.LineNumber() - 1));
      fixed.push_back(point);
    }
    // Shapes are read only for kind 4; a kind 3 file loads only its fixed nodes.
    if (kind == 4) {
      if (triangleCount < 0 || triangleCount > MaxTriangles)
        refuse("Number of triangles " + Num(triangleCount) + " out of 0..100");
      if (quadrangleCount < 0 || quadrangleCount > MaxQuadrangles)
        refuse("Number of quadrangles " + Num(quadrangleCount) + " out of 0..100");
      const auto readCorners = [&](int* corners, int count, int shape, const std::string& what) {
        for (int c = 0; c < count; ++c) {
          corners[c] = reader.ReadInt();
          if (corners[c] < 1 || corners[c] > fixedCount) {
            refuse("Node " + Num(corners[c]) + " of " + what + " " + Num(shape) + " out of 1.." + Num(fixedCount));
          }
        }
        reader.SkipLine();
      };
      for (int t = 1; t <= triangleCount; ++t) readCorners(triangles.emplace_back().data(), 3, t, "triangle");
      for (int q = 1; q <= quadrangleCount; ++q) readCorners(quadrangles.emplace_back().data(), 4, q, "quadrangle");
    }
  } catch (const TFileError& error) {
    const std::string text = error.what();
    // Errors that already carry the prefix, and the too-many-nodes error, pass on unchanged; any
    // other file error gets the prefix.
    if (text.rfind(IncompatibleDataFileText, 0) == 0 || text == "Too many nodes") throw;
    throw TFileError(std::string(IncompatibleDataFileText) + "\n" + text);
  }

  // Reset must come first: through ClearWorkArrays it empties triangles_ and quadrangles_, and it
  // clears the model the nodes are appended to.
  Reset();
  TextLines = lines;
  triangles_ = std::move(triangles);
  quadrangles_ = std::move(quadrangles);
  // The tables are rebuilt after the shape lists are set, because RefillTables reads them. The
  // spacing cells keep the file's value, while the nodes below get at least MinSpacing.
  RefillTables(fixed);
  for (const auto& [x, y, spacing] : fixed) {
    Tnode& node = Model().AppendNode();
    node.X = x;
    node.Y = y;
    node.VX = std::max(spacing, MinSpacing);
  }
  Model().ComputeExtent();
  // No row counts as checked, so the next read tests every row for duplicates.
  DuplicateChecked.assign(fixed.size(), false);
  FileName = file;
  Modified = false;
  FixedNodesInModel = false;
  if (kind == 3) return "This is a VerEvev file !\nOnly fixed nodes are loaded";
  return "";
}

// Fixed nodes come from the argument and shapes from the current lists; coordinates get 3 decimals
// and spacings FormatGeneral at 7.
void TMesh::RefillTables(const std::vector<std::array<double, 3>>& fixedNodes) {
  FixedNodeRows.clear();
  for (const auto& [x, y, spacing] : fixedNodes)
    FixedNodeRows.push_back({FormatFixed(x, 3), FormatFixed(y, 3), FormatGeneral(spacing, 7)});
  TriangleRows.clear();
  for (const auto& shape : triangles_) TriangleRows.push_back({Num(shape[0]), Num(shape[1]), Num(shape[2])});
  QuadrangleRows.clear();
  for (const auto& shape : quadrangles_)
    QuadrangleRows.push_back({Num(shape[0]), Num(shape[1]), Num(shape[2]), Num(shape[3])});
}

// --- prepared input ----------------------------------------------------------------------------

void TMesh::ExampleInput() {
  // Four quadrangles cover a 10000 m square around the small quadrangle 5 6 7 8, which none of
  // them covers. Its sides each belong to one quadrangle only, so they form a second boundary loop
  // that the walk from the leftmost node, node 1, does not reach.
  FixedNodeRows = {{"0", "0", "400"},       {"10000", "0", "1000"},  {"10000", "10000", "1000"},
                   {"0", "10000", "400"},   {"2000", "3000", "100"}, {"2050", "2925", "100"},
                   {"2050", "6050", "100"}, {"2000", "6000", "100"}};
  TriangleRows.clear();
  QuadrangleRows = {{"1", "2", "6", "5"}, {"6", "7", "3", "2"}, {"3", "7", "8", "4"}, {"1", "5", "8", "4"}};
  // All rows are marked as checked, so ReadFixedNodes skips the duplicate scan for them.
  DuplicateChecked.assign(FixedNodeRows.size(), true);
  SetFixedNodeReady(true);
  SetEdgeReady(true);
  // DataReset and then Reset return to step 0 with the counters and work arrays cleared, so no
  // earlier shapes or nodes remain.
  DataReset();
  Reset();
}

void TMesh::Hexagon(double cx, double cy, double r) {
  // The radius must lie in 0.5 .. 10000000; a NaN fails this test too.
  if (!(r >= 0.5 && r <= 10000000.0)) throw TDataError("Invalid number");
  FixedNodeRows.clear();
  for (int k = 1; k <= 7; ++k) {
    // Node 4 sits at the centre and the other six at distance r. For k = 2, (k - 4) * 0.66667
    // rounds to -1, so x = cx - 0.5 r, and 1 - 2 % 3 = -1 puts y at cy - 0.866 r. k = 1 and k = 7
    // give (cx - r, cy) and (cx + r, cy).
    const double x = cx + RoundHalfEven((k - 4) * 0.66667) * 0.5 * r;
    const double y = cy + r * 0.8660254 * (1 - k % 3);
    // The centre gets spacing r / 100 and the outer nodes r / 5, so the mesh grades towards the
    // centre.
    FixedNodeRows.push_back({FormatFixed(x, 3), FormatFixed(y, 3), FormatGeneral(k == 4 ? r / 100.0 : r / 5.0, 7)});
  }
  // Six triangles, each with the centre node 4 as a corner, cover the hexagon.
  TriangleRows = {{"1", "2", "4"}, {"2", "5", "4"}, {"5", "7", "4"}, {"7", "6", "4"}, {"6", "3", "4"}, {"3", "1", "4"}};
  QuadrangleRows.clear();
  // Unlike the example's rows, these rows are checked for duplicates on the next read.
  DuplicateChecked.assign(FixedNodeRows.size(), false);
  SetFixedNodeReady(true);
  SetEdgeReady(true);
  DataReset();
  Reset();
}

}  // namespace aquarond
