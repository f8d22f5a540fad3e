#pragma once
/// The application object: what every window of the program shares besides the model.

#include "charts/ViewerAgt.h"
#include "flow/TEDrawFlowlines.h"
#include "mapview/TETekenVectors.h"
#include "mapview/TModeController.h"
#include "mapview/TParTekening.h"
#include "model/TMainStatus.h"

namespace aquarond {

/// Created first, before the main window's other objects, and destroyed with the main window:
/// the mode bar's list of shown toolbars and the shared selection (current node, quantity, mode).
class TVivi {
public:
  TModeController ModeController;  ///< which mode toolbars are shown
  TMainStatus MainStatus;          ///< current node, current quantity, working mode
  TETekenContouren Contouren;      ///< makes contour layers
  TEDrawFlowlines Flowlines;       ///< traces flowlines; its settings last as long as the program
  ViewerAgt Viewer;                ///< keeps the three-dimensional viewer's settings until a model is loaded or cleared
  TETekenVectors Vectors;          ///< makes vector and circle layers
};

}  // namespace aquarond
