/*
 * Computes a new node numbering that keeps connected nodes close in number, without changing the
 * model. ComputeNodeNumbering picks a start node, follows breadth-first level structures to a
 * pseudo-diameter end, and gives each node a level from both ends. AssignPieces settles the nodes
 * where the two disagree, and NumberByLevels then numbers level by level. The result stays in the
 * caller's TRenumberArrays, which Reset returns to the identity whenever a run fails.
 */
#include "network/Renumbering.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <string>

#include "support/Errors.h"
#include "support/Index.h"
#include "support/Limits.h"

namespace aquarond {

int TLevelStructure::Width() const {
  std::size_t width = 0;
  for (const std::vector<int>& level : Levels) width = std::max(width, level.size());
  return static_cast<int>(width);
}

int TLevelStructure::Reached() const {
  int reached = 0;
  for (const std::vector<int>& level : Levels) reached += static_cast<int>(level.size());
  return reached;
}

TLevelStructure RootedLevelStructure(const TModel& model, int root) {
  TLevelStructure structure;
  // 0 marks a node not yet reached, so each node takes the level of the first level that touches
  // it.
  structure.LevelOf.assign(static_cast<std::size_t>(model.NodeCount()), 0);
  structure.Levels.push_back({root});
  structure.LevelOf[ZeroBased(root)] = 1;
  while (true) {
    std::vector<int> next;
    const int level = structure.Depth() + 1;
    for (int number : structure.Levels.back()) {
      for (const Tnode* neighbour : model.Node(number)->Neighbours) {
        int& mark = structure.LevelOf[ZeroBased(neighbour->Number)];
        if (mark != 0) continue;
        mark = level;
        next.push_back(neighbour->Number);
      }
    }
    if (next.empty()) break;
    structure.Levels.push_back(std::move(next));
  }
  // Only the last level is sorted: the pseudo-diameter search tries its nodes in this order,
  // fewest connections first.
  std::stable_sort(structure.Levels.back().begin(), structure.Levels.back().end(),
                   [&](int a, int b) { return model.Node(a)->Degree() < model.Node(b)->Degree(); });
  return structure;
}

int ChooseStartNode(const TModel& model, const std::vector<int>& candidates) {
  if (candidates.empty()) return 1;
  int start = candidates.front();
  // Example: with 50 nodes the bar is 0.02; depth 4 and width 25 (0.16) beats it, and a later
  // candidate replaces that only with a strictly larger ratio.
  double best = 1.0 / model.NodeCount();
  for (int candidate : candidates) {
    const TLevelStructure structure = RootedLevelStructure(model, candidate);
    const double ratio = static_cast<double>(structure.Depth()) / structure.Width();
    if (ratio > best) {
      best = ratio;
      start = candidate;
    }
  }
  return start;
}

TRenumberArrays::TRenumberArrays()
    : LevelS(MaxNodes, 0), LevelE(MaxNodes, 0), Level(MaxNodes, 0), NewOfOld(MaxNodes, 0), OldOfNew(MaxNodes, 0) {}

void TRenumberArrays::Reset(int count) {
  std::fill(LevelS.begin(), LevelS.end(), 0);
  std::fill(LevelE.begin(), LevelE.end(), 0);
  std::fill(Level.begin(), Level.end(), 0);
  NewOfOld.assign(static_cast<std::size_t>(count), 0);
  OldOfNew.assign(static_cast<std::size_t>(count), 0);
  // Identity: old node n keeps number n, so a failed run leaves a numbering that changes nothing.
  std::iota(NewOfOld.begin(), NewOfOld.end(), 1);
  std::iota(OldOfNew.begin(), OldOfNew.end(), 1);
}

namespace {

/// Gives every node without a level (Level 0) the level of the start or the end structure, by
/// connected pieces of such nodes, the largest piece first: the choice that keeps the largest
/// level smaller, then the structure of the smaller width, then the start's.
void AssignPieces(const TModel& model, TRenumberArrays& arrays, int depth, int widthS, int widthE) {
  const int count = model.NodeCount();
  std::vector<int> perLevel(static_cast<std::size_t>(depth) + 1, 0);
  for (int i = 1; i <= count; ++i) ++perLevel[static_cast<std::size_t>(arrays.Level[ZeroBased(i)])];
  // Level 0 holds the nodes still to place; clearing it leaves perLevel counting only nodes that
  // already have a level.
  perLevel[0] = 0;

  std::vector<std::vector<int>> pieces;
  std::vector<bool> taken(static_cast<std::size_t>(count), false);
  for (int i = 1; i <= count; ++i) {
    if (arrays.Level[ZeroBased(i)] != 0 || taken[ZeroBased(i)]) continue;
    std::vector<int> piece{i};
    taken[ZeroBased(i)] = true;
    for (std::size_t k = 0; k < piece.size(); ++k) {
      for (const Tnode* neighbour : model.Node(piece[k])->Neighbours) {
        const std::size_t n = ZeroBased(neighbour->Number);
        if (arrays.Level[n] != 0 || taken[n]) continue;
        taken[n] = true;
        piece.push_back(neighbour->Number);
      }
    }
    pieces.push_back(std::move(piece));
  }
  // Largest pieces choose first, while the levels are least filled; the stable sort keeps the
  // earlier-found piece first among equal sizes.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const std::vector<int>& a, const std::vector<int>& b) { return a.size() > b.size(); });

  std::vector<int> addS(perLevel.size()), addE(perLevel.size());
  for (const std::vector<int>& piece : pieces) {
    std::fill(addS.begin(), addS.end(), 0);
    std::fill(addE.begin(), addE.end(), 0);
    for (int n : piece) {
      ++addS[static_cast<std::size_t>(arrays.LevelS[ZeroBased(n)])];
      ++addE[static_cast<std::size_t>(arrays.LevelE[ZeroBased(n)])];
    }
    int largestS = 0, largestE = 0;
    // Only the levels the piece lands in count. Example: perLevel[3] = 4, perLevel[4] = 3, a piece
    // of two nodes at S-level 3 and E-level 4: largestS 6, largestE 5, so the E levels are used.
    for (std::size_t k = 1; k < perLevel.size(); ++k) {
      if (addS[k] > 0) largestS = std::max(largestS, perLevel[k] + addS[k]);
      if (addE[k] > 0) largestE = std::max(largestE, perLevel[k] + addE[k]);
    }
    const bool useS = largestS != largestE ? largestS < largestE : widthS <= widthE;
    for (int n : piece) {
      const int level = useS ? arrays.LevelS[ZeroBased(n)] : arrays.LevelE[ZeroBased(n)];
      arrays.Level[ZeroBased(n)] = level;
      ++perLevel[static_cast<std::size_t>(level)];
    }
  }
}

/// Numbers the nodes level by level from the start node (Level must be set for every node).
void NumberByLevels(const TModel& model, TRenumberArrays& arrays, int start, int depth) {
  const int count = model.NodeCount();
  std::vector<std::vector<int>> levels(static_cast<std::size_t>(depth) + 1);
  for (int i = 1; i <= count; ++i) levels[static_cast<std::size_t>(arrays.Level[ZeroBased(i)])].push_back(i);
  std::fill(arrays.NewOfOld.begin(), arrays.NewOfOld.end(), 0);
  int numbered = 0;
  const auto give = [&](int old) {
    ++numbered;
    arrays.NewOfOld[ZeroBased(old)] = numbered;
    arrays.OldOfNew[ZeroBased(numbered)] = old;
  };
  const auto degree = [&](int n) { return model.Node(n)->Degree(); };
  give(start);
  int previousFirst = 1;  // first number given in the previous pass
  std::vector<int> found;
  for (int j = 1; j <= depth; ++j) {
    const std::vector<int>& level = levels[static_cast<std::size_t>(j)];
    int left = 0;
    for (int n : level) left += arrays.NewOfOld[ZeroBased(n)] == 0 ? 1 : 0;
    const int passFirst = j == 1 ? 1 : numbered + 1;
    // Visits start at the first number given in the previous pass and run on into numbers given in
    // this pass, so nodes of level j also hand on to their unnumbered level-j neighbours.
    int visit = previousFirst;
    while (left > 0) {
      if (visit > numbered) {
        // Nothing numbered reaches the rest of the level: its node of fewest connections next.
        int pick = 0;
        for (int n : level) {
          if (arrays.NewOfOld[ZeroBased(n)] == 0 && (pick == 0 || degree(n) < degree(pick))) pick = n;
        }
        give(pick);
        --left;
        continue;
      }
      found.clear();
      for (const Tnode* neighbour : model.Node(arrays.OldOfNew[ZeroBased(visit)])->Neighbours) {
        const int n = neighbour->Number;
        if (arrays.NewOfOld[ZeroBased(n)] == 0 && arrays.Level[ZeroBased(n)] == j) found.push_back(n);
      }
      std::stable_sort(found.begin(), found.end(), [&](int a, int b) { return degree(a) < degree(b); });
      for (int n : found) give(n);
      left -= static_cast<int>(found.size());
      ++visit;
    }
    // A pass that gave no number keeps the previous starting point, since there is nothing new to
    // visit.
    if (passFirst <= numbered) previousFirst = passFirst;
  }
  // Every node must have received a number; otherwise the numbering stops with a TDataError.
  if (numbered != count)
    throw TDataError("Renumbering stopped after " + std::to_string(numbered) + " of " + std::to_string(count) +
                     " nodes");
}

}  // namespace

void ComputeNodeNumbering(const TModel& model, const std::vector<int>& candidates, TRenumberArrays& arrays) {
  const int count = model.NodeCount();
  // Reset comes first, so every refusal below leaves the identity numbering.
  arrays.Reset(count);
  if (count == 0) return;
  int start = ChooseStartNode(model, candidates);
  TLevelStructure structureS = RootedLevelStructure(model, start);
  if (structureS.Reached() < count) {
    const auto gone = std::find(structureS.LevelOf.begin(), structureS.LevelOf.end(), 0);
    const int node = static_cast<int>(gone - structureS.LevelOf.begin()) + 1;
    throw TDataError("Node " + std::to_string(node) + " is not connected to node " + std::to_string(start) +
                     ": the network falls apart, renumbering stopped");
  }

  // Pseudo-diameter: from the start's last level, a deeper structure restarts the search; the
  // end node is the last-level node of the narrowest structure.
  int end = 0;
  TLevelStructure structureE;
  for (bool deeper = true; deeper;) {
    deeper = false;
    end = 0;
    int narrowest = std::numeric_limits<int>::max();
    // Copied, because structureS may be replaced inside the loop while its last level is still
    // being walked.
    const std::vector<int> last = structureS.Levels.back();
    for (int v : last) {
      TLevelStructure structureV = RootedLevelStructure(model, v);
      // A deeper structure from a last-level node restarts the search with that node as start;
      // otherwise the narrowest structure, first among equals, gives the end.
      if (structureV.Depth() > structureS.Depth()) {
        start = v;
        structureS = std::move(structureV);
        deeper = true;
        break;
      }
      if (structureV.Width() < narrowest) {
        narrowest = structureV.Width();
        end = v;
        structureE = std::move(structureV);
      }
    }
  }
  const Tnode& nodeS = *model.Node(start);
  const Tnode& nodeE = *model.Node(end);
  // The node with fewer connections becomes the start; on equal degree the one with the smaller X,
  // and the end when both X are equal.
  if (nodeE.Degree() < nodeS.Degree() || (nodeE.Degree() == nodeS.Degree() && nodeS.X >= nodeE.X)) {
    std::swap(start, end);
    std::swap(structureS, structureE);
  }

  const int depth = structureS.Depth();
  for (int i = 1; i <= count; ++i) {
    const std::size_t k = ZeroBased(i);
    arrays.LevelS[k] = structureS.LevelOf[k];
    // E-levels are counted back into the start's numbering. Example: depth 8, E-level 1 (the end)
    // gives 8, E-level 3 gives 6; an E-level of 9 or more gives 0 or less and is clamped to 1.
    arrays.LevelE[k] = std::clamp(depth + 1 - structureE.LevelOf[k], 1, depth);
    // Nodes where both levels agree keep that level; the others stay 0 for AssignPieces.
    arrays.Level[k] = arrays.LevelS[k] == arrays.LevelE[k] ? arrays.LevelS[k] : 0;
  }
  AssignPieces(model, arrays, depth, structureS.Width(), structureE.Width());
  try {
    NumberByLevels(model, arrays, start, depth);
  } catch (...) {
    arrays.Reset(count);
    throw;
  }
}

int Bandwidth(const TModel& model) {
  int width = 0;
  for (const Tnode* node : model.Nodes) {
    // Each connection is seen from both ends with the same difference; connection 3 - 17 gives 14.
    for (const Tnode* neighbour : node->Neighbours) width = std::max(width, std::abs(node->Number - neighbour->Number));
  }
  return width;
}

}  // namespace aquarond
