#pragma once
/// The states the model's flood-fill searches leave in Tnode::SearchState, how a region fill
/// treats the marked nodes where it stops, and the changes SetMarks makes to every mark. Every
/// search and every reader of its result uses these names.

#include <cstdint>

namespace aquarond {

/// Values of Tnode::SearchState. A search first gives every node Unvisited or one of the border
/// states, then opens nodes (Open) and finishes them (Done); after a region fill the nodes of
/// the region are the ones in state Done.
enum TSearchState : std::uint8_t {
  SearchUnvisited = 0,       ///< not reached (yet)
  SearchBorderIncluded = 1,  ///< a marked node the fill takes in when it reaches it
  SearchBorderExcluded = 2,  ///< a marked node where the fill stops
  SearchOpen = 3,            ///< reached; its neighbours are still to be looked at
  SearchDone = 5,            ///< reached and finished: part of the result
};

/// How TModel::FillUpToMarked treats the marked nodes that bound the region.
enum class TFillMode {
  UpToMarked,  ///< the region stops before the marked nodes
  IntoMarked,  ///< the marked nodes next to the region belong to it too
};

/// What TModel::SetMarks does to the marks of every node.
enum TMarksChange : int {
  MarksUnmarkAll = 0,    ///< every node unmarked
  MarksToggleAll = 1,    ///< every mark inverted
  MarksAddBoundary = 2,  ///< every boundary node marked; the others keep their mark
};

}  // namespace aquarond
