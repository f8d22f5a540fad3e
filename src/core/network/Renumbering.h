#pragma once
/// Renumbering of the nodes so that connected nodes get close numbers (a small bandwidth of
/// the equations), by rooted level structures through a pseudo-diameter of the network.

#include <vector>

#include "model/TModel.h"

namespace aquarond {

/// A rooted level structure: level 1 holds the root, level k + 1 every node not yet reached
/// that neighbours level k.
struct TLevelStructure {
  std::vector<int> LevelOf;              ///< level (1-based) of node n at [n - 1]; 0 = not reached
  std::vector<std::vector<int>> Levels;  ///< node numbers per level; the last sorted by degree (stable)
  int Depth() const { return static_cast<int>(Levels.size()); }  ///< number of levels
  int Width() const;                                             ///< largest number of nodes in one level
  int Reached() const;                                           ///< number of nodes reached from the root
};

/// The level structure rooted at node root (1-based).
TLevelStructure RootedLevelStructure(const TModel& model, int root);

/// The start node among the candidates (1-based numbers): the one whose structure has the
/// largest depth/width ratio, strictly larger than the best so far (which starts at 1/N), so
/// that the first of equals stays. Node 1 when there are no candidates; the first candidate
/// when none beats 1/N.
int ChooseStartNode(const TModel& model, const std::vector<int>& candidates);

/// The work arrays of the renumbering, allocated once (MaxNodes entries each).
struct TRenumberArrays {
  std::vector<int> LevelS;    ///< level of each node in the structure of the start node
  std::vector<int> LevelE;    ///< level of each node counted back from the end node
  std::vector<int> Level;     ///< level finally given
  std::vector<int> NewOfOld;  ///< new number of old node n at [n - 1]
  std::vector<int> OldOfNew;  ///< old number of new node k at [k - 1]
  TRenumberArrays();
  /// Identity numbering of count nodes; the level arrays cleared.
  void Reset(int count);
};

/// Numbers the nodes of the model anew: start node from the candidates (ChooseStartNode), a
/// pseudo-diameter to an end node, levels from both ends, the remaining nodes by connected
/// pieces, then level by level, unnumbered neighbours in ascending order of their number of
/// connections. Fills arrays.NewOfOld and arrays.OldOfNew; the model is not changed (apply the
/// numbering with TModel::ApplyNodeOrder(arrays.OldOfNew)). Throws TDataError naming a node
/// that no connection reaches from the start node; the arrays are then the identity.
void ComputeNodeNumbering(const TModel& model, const std::vector<int>& candidates, TRenumberArrays& arrays);

/// Largest |number(a) - number(b)| over the connections of the model.
int Bandwidth(const TModel& model);

}  // namespace aquarond
