#pragma once
/// The drawing-mode commands that show the flow: contours of the current quantity, flowlines from
/// the current node, and flowline files read as layers.

#include <QStringList>
#include <string>

namespace aquarond {

class TCommandContext;
class TStroomBaan;

/// "Draw contours": a contour layer of the current quantity through the "Message" window of a
/// constant quantity and the contour dialog; the layer is drawn at once.
void DrawContours(TCommandContext& context);

/// "Draw flowlines": for a transmissivity, head or discharge quantity (the top head only with
/// thickness data) the flowline dialog, then a trace from the start nodes, run in slices while
/// the window is busy. With a flowline file the lines become a layer named after the file.
void DrawFlowlines(TCommandContext& context);

/// "&Flowlines...": asks for flowline files (several at once) and adds each as a layer.
void ImportFlowlines(TCommandContext& context);

/// Reads each flowline file into a new layer in the drawing colour, named after the file without
/// its folder; a file that cannot be read is reported and dropped. Returns the number added.
int AddFlowlineFiles(TCommandContext& context, const QStringList& files);

/// Adds the lines of a flowline file continued by the batch command PATH (path, taken over) as a
/// 3-dimensional layer named name in the drawing colour, and redraws the layers.
void AddContinuedFlowlines(TCommandContext& context, const std::string& name, TStroomBaan& path);

}  // namespace aquarond
