#include "modes/WindowCommands.h"

#include <QApplication>
#include <QClipboard>

#include "TMapWidget.h"

namespace aquarond {

QString ModeCaption(Tmode mode) {
  switch (mode) {
    case moWalk: return "&Walk";
    case moEnter: return "&Input";
    case moDraw: return "&Draw";
    case moResize: return "&Alter grid";
    default: return {};
  }
}

QString ModeCommandName(Tmode mode) { return QString("actionMode%1").arg(static_cast<int>(mode)); }

std::vector<TCommandEntry> WindowCommands(TCommandContext& context) {
  TCommandContext* c = &context;
  std::vector<TCommandEntry> table;
  int number = 1;
  for (Tmode mode : ToolbarModes) {
    table.push_back({ModeCommandName(mode),
                     ModeCaption(mode),
                     {},
                     {},
                     QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + number++)),
                     TEnableRule::ModelLoaded,
                     TCommandKind::Button,
                     TKeyMatch::AnyModifiers,
                     [c, mode](bool) { c->SetMode(mode); }});
  }
  table.push_back({"actionCopyMap",
                   "Map",
                   {},
                   {},
                   QKeySequence::Copy,
                   TEnableRule::Always,
                   TCommandKind::Plain,
                   TKeyMatch::AnyModifiers,
                   [c](bool) { QApplication::clipboard()->setImage(c->Map().Picture()); }});
  table.insert(table.end(), {
                                KeyEntry(Qt::Key_Escape, [c](bool) { c->Map().Escape(); }),
                                KeyEntry(Qt::Key_Plus, [c](bool) { c->Map().ZoomIn(); }),
                                KeyEntry(Qt::Key_Minus, [c](bool) { c->Map().ZoomOut(); }),
                                // The data tables move with these keys.
                                KeyEntry(Qt::Key_Return, {}),
                                KeyEntry(Qt::Key_Enter, {}),
                                KeyEntry(Qt::Key_PageUp, {}),
                                KeyEntry(Qt::Key_PageDown, {}),
                                KeyEntry(Qt::Key_Left, {}),
                                KeyEntry(Qt::Key_Right, {}),
                                KeyEntry(Qt::Key_Up, {}),
                                KeyEntry(Qt::Key_Down, {}),
                            });
  return table;
}

}  // namespace aquarond
