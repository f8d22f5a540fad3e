#pragma once
/// Limits of this build. Every check and every message that names a limit uses these constants.

namespace aquarond {

inline constexpr int MaxNodes = 2500;       ///< nodes in a model (and entries in any node list)
inline constexpr int MaxAquifers = 2;       ///< aquifers in a model
inline constexpr int MaxNeighbours = 20;    ///< neighbours of one node
inline constexpr int MaxLabelSets = 5;      ///< label sets of a model
inline constexpr int MaxResultSlots = 128;  ///< result-file slots of a calculation

}  // namespace aquarond
