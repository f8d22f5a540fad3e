#pragma once
/// The working mode of the program: what a click on the map means and how the map is drawn.

namespace aquarond {

/// The working mode. The values keep their order: the mode toolbars and settings count on it.
enum Tmode : int {
  moGrid = 0,   ///< grid generation
  moMesh = 1,   ///< mesh generation
  moWalk = 2,   ///< walking: inspecting nodes, marking, water balances
  moEnter = 3,  ///< input: entering and changing data
  moDraw = 4,   ///< drawing: maps, contours, flowlines, profiles
  moResize = 5  ///< alter-grid: changing the network
};

/// True in the two generation modes (a generator owns the network while it runs).
constexpr bool IsGeneratorMode(Tmode mode) { return mode == moGrid || mode == moMesh; }

}  // namespace aquarond
