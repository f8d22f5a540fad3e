#pragma once
/// The check every reader of a network makes once all nodes are read: a connection is listed by
/// both of its nodes.

#include <string>
#include <vector>

#include "model/TModel.h"

namespace aquarond {

/// Throws TFileError "Node <a> lists neighbour <b>, but node <b> does not list node <a>" naming
/// fileName and the line of node a's neighbour list (neighbourLine[a - 1], 1-based) for the
/// first connection of the model that only one of its nodes lists. The network's operations
/// (ordering, elements, editing) rely on every connection being listed twice.
void CheckConnectionsListedBothWays(const TModel& model, const std::string& fileName,
                                    const std::vector<int>& neighbourLine);

}  // namespace aquarond
