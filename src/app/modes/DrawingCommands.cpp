/*
 * Builds the drawing-mode command table. Each entry ties a name, caption, toolbar text and
 * function key to a callback that holds a pointer to the context, so the context must outlive the
 * returned entries. F2 to F5 go through ShowLayer, which stops any drawing in progress, shows the
 * named layer in the palette colour of the current drawing colour index and redraws. The other
 * keys hand off to the grid, flow, background and profile commands. Letter keys pressed without
 * Shift set the drawing colour, or switch new contour and flowline layers to full colour.
 */
#include "modes/DrawingCommands.h"

#include "TDocument.h"
#include "TMapWidget.h"
#include "TProfileController.h"
#include "mapview/TTekening.h"
#include "modes/BackgroundCommands.h"
#include "modes/FlowCommands.h"

namespace aquarond {

namespace {

/// Adds the named layer in the drawing colour (an existing one gets the colour and comes on top).
void ShowLayer(TCommandContext& context, const char* name) {
  TMapWidget& map = context.Map();
  // The running drawing is stopped before the layer list is touched; Redraw then draws the whole
  // map again from the changed list.
  map.StopDrawing();
  // The colour is the palette entry at the drawing colour index as it stands when the command
  // runs, so a later colour key affects only layers shown after it.
  map.Netwerk().ShowNamedLayer(name, context.Document().Options().Palette(context.DrawColorIndex()));
  map.Redraw();
}

/// A checkable command of the profile, enabled while a model is loaded.
TCommandEntry ProfileCommand(const QString& name, const QString& caption, const QString& toolbarText, Qt::Key key,
                             std::function<void(bool)> run) {
  // Starting from ModelCommand keeps the ModelLoaded enable rule and any-modifier matching; only
  // the kind becomes Button, and run gets the button's state as its bool, e.g. SetSelecting(on).
  TCommandEntry entry = ModelCommand(name, caption, toolbarText, key, std::move(run));
  entry.Kind = TCommandKind::Button;
  return entry;
}

}  // namespace

std::vector<TCommandEntry> DrawingCommands(TCommandContext& context) {
  // The callbacks hold this pointer rather than the reference, so the context must live as long as
  // the table's entries.
  TCommandContext* c = &context;
  // layer(name) makes a callback that shows that named layer; name is kept as a pointer, so its
  // text must outlive the entry.
  const auto layer = [c](const char* name) { return [c, name](bool) { ShowLayer(*c, name); }; };
  // color(index) makes a callback that sets that drawing colour index; e.g. B below selects index
  // 2 of the colour grid.
  const auto color = [c](int index) { return [c, index](bool) { c->SetDrawColor(index); }; };
  return {
      ModelCommand("actionDrawDrawGrid", "Draw grid ", "Grid", Qt::Key_Insert, [c](bool) { DrawModelGrid(*c); }),
      ModelCommand("actionClearGraph", "Clear graph", "Clear", Qt::Key_Delete,
                   [c](bool) {
                     c->Map().Netwerk().ClearLayers();
                     c->Map().Redraw();
                   }),
      ModelCommand("actionDrawNodes", "Draw all nodes ", "Nodes", Qt::Key_F2, layer(LayerName::NodePoints)),
      ModelCommand("actionDrawMarked", "Draw marked nodes", "Marked", Qt::Key_F3, layer(LayerName::MarkedNodePoints)),
      ModelCommand("actionConnectMarked", "Connect marked nodes", "Connect", Qt::Key_F4,
                   layer(LayerName::ConnectedMarkedNodes)),
      ModelCommand("actionDrawBoundary", "Draw boundary", "Boundary", Qt::Key_F5, layer(LayerName::ModelBoundary)),
      ModelCommand("actionDrawMapGrid", "Draw map grid", "Map grid", Qt::Key_F6, [c](bool) { DrawMapGrid(*c); }),
      ModelCommand("actionDrawContours", "Draw contours", "Contours", Qt::Key_F7, [c](bool) { DrawContours(*c); }),
      ModelCommand("actionDrawVectors", "Draw vectors or circles", "Vectors", Qt::Key_F8,
                   [c](bool) { DrawVectorsOrCircles(*c); }),
      ModelCommand("actionDrawFlowlines", "Draw flowlines", "Flowlines", Qt::Key_F9, [c](bool) { DrawFlowlines(*c); }),
      ProfileCommand("actionSelectProfile", "Select profile", "Select", Qt::Key_F10,
                     [c](bool on) { c->Profiles().SetSelecting(on); }),
      ProfileCommand("actionDrawProfile", "Draw profile", "Profile", Qt::Key_F11,
                     [c](bool on) { c->Profiles().ShowProfile(on); }),
      // F: new contour and flowline layers in full colour.
      KeyEntry(
          Qt::Key_F, [c](bool) { c->Map().Netwerk().FullColor = true; }, TKeyMatch::WithoutShift),
      // The drawing colour by its initial, from the colour grid.
      KeyEntry(Qt::Key_B, color(2), TKeyMatch::WithoutShift),
      KeyEntry(Qt::Key_G, color(8), TKeyMatch::WithoutShift),
      KeyEntry(Qt::Key_R, color(13), TKeyMatch::WithoutShift),
      KeyEntry(Qt::Key_W, color(15), TKeyMatch::WithoutShift),
      KeyEntry(Qt::Key_Y, color(10), TKeyMatch::WithoutShift),
  };
}

}  // namespace aquarond
