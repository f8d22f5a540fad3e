/*
 * Holds the shared entry builders and the model-grid command used by both drawing and input modes.
 * ModelCommand fills an entry in declaration order, while KeyEntry makes a bare key binding.
 * DrawModelGrid shows the model grid layer in the current drawing colour.
 */
#include "modes/TCommandEntry.h"

#include "TDocument.h"
#include "TMapWidget.h"
#include "mapview/TTekening.h"

namespace aquarond {

TCommandEntry ModelCommand(const QString& name, const QString& caption, const QString& toolbarText, Qt::Key key,
                           std::function<void(bool)> run) {
  // The fields in order are name, caption, toolbar text, an empty fourth field, key, enable rule,
  // kind, match and callback, the same order as the entries written out in full in InputCommands.
  return {name,
          caption,
          toolbarText,
          {},
          key,
          TEnableRule::ModelLoaded,
          TCommandKind::Plain,
          TKeyMatch::AnyModifiers,
          std::move(run)};
}

TCommandEntry KeyEntry(Qt::Key key, std::function<void(bool)> run, TKeyMatch match) {
  // Name and caption stay empty, so the entry is only a key binding.
  TCommandEntry entry;
  entry.Key = QKeySequence(key);
  entry.Enable = TEnableRule::Always;
  entry.Match = match;
  entry.Run = std::move(run);
  return entry;
}

void DrawModelGrid(TCommandContext& context) {
  TMapWidget& map = context.Map();
  TNetwerk& view = map.Netwerk();
  const TColor color = context.Document().Options().Palette(context.DrawColorIndex());
  map.StopDrawing();
  // An existing grid layer is reused, recoloured and made visible, so pressing the key again never
  // adds a second grid layer.
  if (TTekening* grid = view.FindLayer(LayerName::ModelGrid)) {
    grid->Color = color;
    grid->OwnColor = true;
    grid->Visible = true;
  } else {
    view.AddLayer(MakeNamedLayer(LayerName::ModelGrid, color));
  }
  // Outside drawing mode the grid layer is still set up, and the status line says where it is
  // shown.
  if (context.MainStatus().Mode != moDraw) context.ShowStatusMessage("Model grid: shown in drawing mode (Alt+3)");
  map.Redraw();
}

}  // namespace aquarond
