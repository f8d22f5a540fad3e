#pragma once
/// The selection the windows share: the current node, the current quantity and the working mode.

#include <cstdint>

#include "model/Tmode.h"

namespace aquarond {

/// One application-wide object. The current node always equals the model's CurrentNode; the
/// current quantity is the parameter kind and index the data tables edit and the map shows.
struct TMainStatus {
  std::uint32_t CurrentNode = 0;  ///< node whose values are shown (0: none)
  std::int32_t Index = 0;         ///< aquifer 0 .. L, or system, label-set or register number
  std::uint8_t Kind = 2;          ///< parameter kind of the current quantity (2: head)
  Tmode Mode = moWalk;            ///< the working mode

  /// The quantity after a model was loaded or cleared: the top head H0.
  void ResetQuantity() {
    Index = 0;
    Kind = 2;
  }
};

}  // namespace aquarond
