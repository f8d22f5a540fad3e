#pragma once
/// The map commands of vectors and circles, the map grid, DXF drawings, background pictures and
/// the connectivity list.

#include <QStringList>

namespace aquarond {

class TCommandContext;

/// "Draw vectors or circles" (F8, drawing mode): the dialog for the current quantity, then the
/// layer made or updated and drawn; warnings and the status line as the drawer answers.
void DrawVectorsOrCircles(TCommandContext& context);
/// "Draw map grid" (F6, drawing mode): the dialog "Map grid" with the proposed spacing, then the
/// map grid layer made or updated and the map redrawn.
void DrawMapGrid(TCommandContext& context);
/// "&Import" > "&DXF file...": each file (chosen in the dialog "Open a DXF file" when files is
/// empty) becomes a DXF layer at the end of the list, in the drawing colour (yellow while a
/// generator runs); a file that cannot be read is reported and left out. Answers the layers added.
int ImportDxfFiles(TCommandContext& context, QStringList files = {});
/// "&Import" > "&Image file...": each picture (chosen in "Open a Image file" when files is empty)
/// becomes a picture layer at the front of the list; a picture that cannot be loaded is left
/// out with its reason in the status line. Answers the layers added.
int ImportImageFiles(TCommandContext& context, QStringList files = {});
/// "&Export" > "Connectivity &list...": the triangles of the network, saved atomically.
void ExportConnectivityList(TCommandContext& context);
/// "Show DXF-file" of the generation modes: opens a DXF file as the yellow background of the
/// generator, or removes the background shown; the map is redrawn.
void ToggleDxfBackground(TCommandContext& context);

}  // namespace aquarond
