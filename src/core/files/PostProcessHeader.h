#pragma once
/// The last step of reading a network or a model: make header line 0 the model's own and, for
/// files from a network or an older program, rebuild the neighbour order.

#include <vector>

#include "model/TModel.h"
#include "support/TextFile.h"

namespace aquarond {

/// Takes header line 0 of the model as read from the file:
/// 1. without "Aqua-Rond" the file has an element table of an older layout after the nodes and
///    wells: ElementCount div 5 + 1 lines of reader are skipped;
/// 2. with "Network" or "omputer" every node's neighbours are put in counter-clockwise order and
///    the title is empty; otherwise the title is line 0 without its first 37 characters;
/// 3. line 0 becomes ModelHeaderStart followed by the title.
/// Returns the numbers of boundary nodes whose neighbours could not be ordered (empty for a
/// valid network, and whenever no ordering was needed).
std::vector<int> PostProcessHeader(TModel& model, TTextReader& reader);

}  // namespace aquarond
