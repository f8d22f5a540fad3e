#pragma once
/// The one conversion of a 1-based number (node, aquifer, label set, system, result slot, column)
/// to the 0-based index of a container.

#include <cassert>
#include <cstddef>

namespace aquarond {

/// The 0-based container index of the 1-based number `number` (1 or more; a debug build stops on
/// anything lower).
constexpr std::size_t ZeroBased(int number) {
  assert(number >= 1);
  return static_cast<std::size_t>(number - 1);
}

}  // namespace aquarond
