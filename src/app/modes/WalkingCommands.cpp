/*
 * Builds walking mode's command table. Every action captures a pointer to the context, so the
 * context must outlive the returned entries. Two entries are written out, the four water-balance
 * buttons come from a loop (F2 .. F5), and the rest follow with F6 .. F12, giving the menu and
 * toolbar in key order. The automarker and line-marker switches find each other by object name
 * through Command, so both names must match, and switching one on switches the other off.
 */
#include "modes/WalkingCommands.h"

#include <QAction>
#include <QApplication>

#include "TDocument.h"
#include "TMapWidget.h"
#include "TfrmJumpToNode.h"

namespace aquarond {

namespace {

/// The jump dialog over the window; a found node becomes current.
void JumpToNode(TCommandContext& context) {
  TfrmJumpToNode dialog(context.Document().Model(), context.Window());
  dialog.setObjectName("frmJumpToNode");
  dialog.SetPrompt(&context.Prompt());
  // The dialog is the connection's context object, so the handler lives only as long as the
  // dialog. The map's current node is set before the refresh so that the status line shows the new
  // node.
  QObject::connect(&dialog, &TfrmJumpToNode::jumpTo, &dialog, [&context](int node) {
    context.Map().SetCurrentNode(node);
    context.RefreshCurrentNode();
  });
  const TMainStatus& status = context.MainStatus();
  // The dialog gets the shared selection's current quantity (Kind, Index) and the model's current
  // node before exec() blocks until it closes.
  dialog.Prepare(status.Kind, status.Index, context.Document().Model().CurrentNode);
  dialog.exec();
}

}  // namespace

std::vector<TCommandEntry> WalkingCommands(TCommandContext& context) {
  // The lambdas copy this pointer rather than the reference.
  TCommandContext* c = &context;
  // One command a row pair, in the order of the menu.
  // clang-format off
  std::vector<TCommandEntry> table{
      {"actionWalkDrawGrid", "Draw grid", "Grid", {}, Qt::Key_Insert, TEnableRule::ModelLoaded, TCommandKind::Plain,
       TKeyMatch::AnyModifiers, [c](bool) { DrawModelGrid(*c); }},
      {"actionDeleteMarks", "Delete marks", "Unmark", {}, Qt::Key_Delete, TEnableRule::ModelLoaded,
       TCommandKind::Plain, TKeyMatch::AnyModifiers, [c](bool) { c->Document().UnmarkAll(); }},
  };
  // These three arrays are indexed by the balance set 0 .. 3 and must stay in the same order.
  const char* captions[] = {"Waterbalance node", "Waterbalance marked", "Waterbalance non-marked ",
                            "Waterbalance all nodes "};
  const char* toolbarTexts[] = {"Balance node", "marked", "non-marked", "all"};
  const char* hints[] = {"Waterbalance node (F2)", "Waterbalance marked nodes (F3)",
                         "Waterbalance non-marked nodes (F4)", "Waterbalance all nodes (F5)"};
  // Set 0 becomes "actionBalance0" on F2, and set 3 becomes "actionBalance3" on F5. As Button
  // entries, a click passes the new pressed state to WaterBalance.
  for (int set = 0; set < 4; ++set) {
    table.push_back({QString("actionBalance%1").arg(set), captions[set], toolbarTexts[set], hints[set],
                     QKeySequence(static_cast<Qt::Key>(Qt::Key_F2 + set)), TEnableRule::ModelLoaded,
                     TCommandKind::Button, TKeyMatch::AnyModifiers,
                     [c, set](bool pressed) { c->WaterBalance(set, pressed); }});
  }
  // The remaining entries are appended in menu order after the balance buttons.
  table.insert(
      table.end(),
      {
          {"actionBlinkMarks", "Blink marks ", "Blink", {}, Qt::Key_F6, TEnableRule::ModelLoaded,
           TCommandKind::Switch, TKeyMatch::AnyModifiers, [c](bool on) { c->Map().SetBlinkMarks(on); }},
          {"actionMarkBoundary", "Mark model boundary", "Boundary", {}, Qt::Key_F7, TEnableRule::ModelLoaded,
           TCommandKind::Plain, TKeyMatch::AnyModifiers, [c](bool) { c->Document().MarkBoundary(); }},
          {"actionMarkUpToMarked", "Mark up to marked ", "Up to", {}, Qt::Key_F8, TEnableRule::ModelLoaded,
           TCommandKind::Plain, TKeyMatch::AnyModifiers,
           [c](bool) {
             // A beep is the only feedback when MarkUpToMarked reports false.
             if (!c->Document().MarkUpToMarked()) QApplication::beep();
           }},
          {"actionToggleMarks", "Toggle all marks", "Toggle", {}, Qt::Key_F9, TEnableRule::ModelLoaded,
           TCommandKind::Plain, TKeyMatch::AnyModifiers, [c](bool) { c->Document().ToggleAllMarks(); }},
          {"actionAutomarker", "Automarker ", "Auto", {}, Qt::Key_F10, TEnableRule::ModelLoaded, TCommandKind::Switch,
           TKeyMatch::AnyModifiers,
           [c](bool on) {
             // The right button unmarks while the automarker is on in walking mode.
             c->Map().SetContextMenuBlocked(on && c->MainStatus().Mode == moWalk);
             // Unchecking the line-marker Switch runs its action with false, which returns at
             // once.
             if (on) c->Command("actionLineMarker")->setChecked(false);
           }},
          {"actionLineMarker", "Line marker", "Line", {}, Qt::Key_F11, TEnableRule::ModelLoaded, TCommandKind::Switch,
           TKeyMatch::AnyModifiers,
           [c](bool on) {
             // Only switching on starts a line; switching off has nothing to undo.
             if (!on) return;
             // The automarker is a Switch, so this unchecking runs its action with false, and that
             // also releases the right-button block.
             c->Command("actionAutomarker")->setChecked(false);
             c->Map().StartLineMarker();
           }},
          {"actionJumpToNode", "Jump to node", "Jump", {}, Qt::Key_F12, TEnableRule::ModelLoaded, TCommandKind::Plain,
           TKeyMatch::AnyModifiers, [c](bool) { JumpToNode(*c); }},
      });
  // clang-format on
  return table;
}

}  // namespace aquarond
