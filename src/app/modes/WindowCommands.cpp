/*
 * Builds the window-wide table in three parts: one Button entry per ToolbarModes mode, named by
 * ModeCommandName and keyed Alt+1 upward in array order; the map copy; and key-only entries for
 * Esc, zoom and data-panel navigation. Every action captures a pointer to the context, so the
 * context must outlive the table.
 */
#include "modes/WindowCommands.h"

#include <QApplication>
#include <QClipboard>

#include "TDataPanel.h"
#include "TMapWidget.h"

namespace aquarond {

QString ModeCaption(Tmode mode) {
  switch (mode) {
    case moWalk: return "&Walk";
    case moEnter: return "&Input";
    case moDraw: return "&Draw";
    case moResize: return "&Alter grid";
    // A mode that is not one of the four gets an empty caption.
    default: return {};
  }
}

// A mode whose value is 2, for example, gives "actionMode2".
QString ModeCommandName(Tmode mode) { return QString("actionMode%1").arg(static_cast<int>(mode)); }

std::vector<TCommandEntry> WindowCommands(TCommandContext& context) {
  TCommandContext* c = &context;
  std::vector<TCommandEntry> table;
  int number = 1;
  // number starts at 1 and rises once per mode, so moWalk gets Alt+1 and moResize gets Alt+4.
  // Key_0 + number stays a digit key only while there are at most nine modes.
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
  // The copy command is enabled even without a model and puts the map's picture on the system
  // clipboard. QKeySequence::Copy is the platform's copy key.
  table.push_back({"actionCopyMap",
                   "Map",
                   {},
                   {},
                   QKeySequence::Copy,
                   TEnableRule::Always,
                   TCommandKind::Plain,
                   TKeyMatch::AnyModifiers,
                   [c](bool) { QApplication::clipboard()->setImage(c->Map().Picture()); }});
  // These entries have no object name, so they are keys only, and they accept any modifiers.
  table.insert(table.end(), {
                                KeyEntry(Qt::Key_Escape,
                                         [c](bool) {
                                           // Esc goes to both the map and the data panel, the map
                                           // first.
                                           c->Map().Escape();
                                           c->DataPanel().Escape();
                                         }),
                                KeyEntry(Qt::Key_Plus, [c](bool) { c->Map().ZoomIn(); }),
                                KeyEntry(Qt::Key_Minus, [c](bool) { c->Map().ZoomOut(); }),
                                // The data tables move with these keys wherever the focus is.
                                KeyEntry(Qt::Key_Return, [c](bool) { c->DataPanel().EnterKey(); }),
                                KeyEntry(Qt::Key_Enter, [c](bool) { c->DataPanel().EnterKey(); }),
                                KeyEntry(Qt::Key_PageUp, [c](bool) { c->DataPanel().PageQuantity(-1); }),
                                KeyEntry(Qt::Key_PageDown, [c](bool) { c->DataPanel().PageQuantity(1); }),
                                KeyEntry(Qt::Key_Left, [c](bool) { c->DataPanel().ChangeTab(-1); }),
                                KeyEntry(Qt::Key_Right, [c](bool) { c->DataPanel().ChangeTab(1); }),
                                KeyEntry(Qt::Key_Up, [c](bool) { c->DataPanel().MoveRow(-1); }),
                                KeyEntry(Qt::Key_Down, [c](bool) { c->DataPanel().MoveRow(1); }),
                            });
  return table;
}

}  // namespace aquarond
