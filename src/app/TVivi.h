#pragma once
/// The application object: what every window of the program shares besides the model.

#include "mapview/TModeController.h"
#include "model/TMainStatus.h"

namespace aquarond {

/// Created first, before the main window's other objects, and destroyed with the main window:
/// the mode bar's list of shown toolbars and the shared selection (current node, quantity, mode).
class TVivi {
public:
  TModeController ModeController;  ///< which mode toolbars are shown
  TMainStatus MainStatus;          ///< current node, current quantity, working mode
};

}  // namespace aquarond
