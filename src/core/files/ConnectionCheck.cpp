/*
 * Walks every node's neighbour list and stops at the first connection whose far end does not list
 * the near node back, reporting it as a file error at the near node's recorded line.
 */
#include "files/ConnectionCheck.h"

#include "support/Errors.h"
#include "support/Index.h"

namespace aquarond {

void CheckConnectionsListedBothWays(const TModel& model, const std::string& fileName,
                                    const std::vector<int>& neighbourLine) {
  for (const Tnode* node : model.Nodes) {
    for (const Tnode* neighbour : node->Neighbours) {
      // A position of 1 or more means the neighbour lists node back; only a lower answer counts as
      // one-sided.
      if (neighbour->Neighbours.IndexOf(node) >= 1) continue;
      const std::size_t slot = ZeroBased(node->Number);
      const int line = slot < neighbourLine.size() ? neighbourLine[slot] : 0;
      throw TFileError("Node " + std::to_string(node->Number) + " lists neighbour " +
                           std::to_string(neighbour->Number) + ", but node " + std::to_string(neighbour->Number) +
                           " does not list node " + std::to_string(node->Number),
                       fileName, line);
    }
  }
}

}  // namespace aquarond
