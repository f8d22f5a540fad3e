#pragma once
/// The commands of the main window as data: each working mode has a table of entries (object
/// name, caption, hint, key, enable rule, action) from which the window builds the Commands menu,
/// the mode's toolbar and the key dispatch. An entry without an object name is a key only.

#include <QKeySequence>
#include <QString>
#include <functional>
#include <vector>

#include "model/TMainStatus.h"

class QAction;
class QWidget;

namespace aquarond {

class TDataPanel;
class TDocument;
class TInterpolationRunner;
class TGeneratorCommands;
class TMapWidget;
class TParTekening;
class TPrompt;
class TProfileController;
class TTraceRunner;
class TVivi;

/// When a command can be used.
enum class TEnableRule {
  Always,       ///< whatever is loaded
  ModelLoaded,  ///< exactly while a model is loaded
  Never,        ///< a note in the mode's command list, shown greyed
};

/// How a command's action runs.
enum class TCommandKind {
  Plain,   ///< a click runs the action (checked: false)
  Button,  ///< checkable; a click runs the action with the new state
  Switch,  ///< checkable; every change of state runs the action, also one made by the program
};

/// Which modifiers a key-only entry accepts.
enum class TKeyMatch {
  AnyModifiers,  ///< the key with or without Shift, Ctrl, keypad ...
  WithoutShift,  ///< the key without Shift
};

/// One command, or one key without a menu item (empty Name).
struct TCommandEntry {
  QString Name;         ///< object name of the QAction (tests and toolbars look it up); empty: a key only
  QString Caption;      ///< menu text
  QString ToolbarText;  ///< short text on the toolbar; empty: the caption
  QString Hint;         ///< tool tip and status hint; empty: the caption and the key in brackets
  QKeySequence Key;     ///< the key while the mode is current (none: empty)
  TEnableRule Enable = TEnableRule::ModelLoaded;
  TCommandKind Kind = TCommandKind::Plain;
  TKeyMatch Match = TKeyMatch::AnyModifiers;  ///< key-only entries
  std::function<void(bool checked)> Run;      ///< the action; empty: the key is taken and does nothing
};

/// A plain command of a mode, enabled while a model is loaded.
TCommandEntry ModelCommand(const QString& name, const QString& caption, const QString& toolbarText, Qt::Key key,
                           std::function<void(bool)> run);

/// A key-only entry: key runs run in the mode of its table.
TCommandEntry KeyEntry(Qt::Key key, std::function<void(bool)> run, TKeyMatch match = TKeyMatch::AnyModifiers);

/// What the commands of the modes work with: the window's pieces, as narrow as the actions need.
class TCommandContext {
public:
  virtual ~TCommandContext() = default;
  virtual TDocument& Document() = 0;
  virtual TMapWidget& Map() = 0;
  /// The data panel: the tables of the current node and the current quantity.
  virtual TDataPanel& DataPanel() = 0;
  /// The shared selection: current node, current quantity, mode.
  virtual TMainStatus& MainStatus() = 0;
  /// Where the commands tell the user things and ask for files.
  virtual TPrompt& Prompt() = 0;
  /// The window the commands' dialogs belong to.
  virtual QWidget* Window() = 0;
  /// A text in the message panel of the status line.
  virtual void ShowStatusMessage(const QString& text) = 0;
  /// The command with that object name (another of the same window), or null.
  virtual QAction* Command(const QString& name) const = 0;
  /// Enters a working mode.
  virtual void SetMode(Tmode mode) = 0;
  /// Shows the data of the current node again (status line).
  virtual void RefreshCurrentNode() = 0;
  /// The palette index new drawing layers get, and setting it (clamped to 0 .. 15).
  virtual int DrawColorIndex() const = 0;
  virtual void SetDrawColor(int index) = 0;
  /// Walking mode's water balance of a node set (TBalanceNodeSet), shown (pressed) or released.
  virtual void WaterBalance(int set, bool pressed) = 0;
  /// The worker of input mode's interpolation.
  virtual TInterpolationRunner& Interpolation() = 0;
  /// The generator commands of the generation modes.
  virtual TGeneratorCommands& Generator() = 0;
  /// The application object: the contour and flowline drawers with their settings.
  virtual TVivi& Vivi() = 0;
  /// The runner of interactive traces; while it runs the window is busy.
  virtual TTraceRunner& Tracing() = 0;
  /// Shows the "Legend" window for a full-colour contour layer (ticks "&Legend").
  virtual void ShowLegend(const TParTekening& layer) = 0;
  /// The profile line, its selection on the map and the profile window.
  virtual TProfileController& Profiles() = 0;
};

/// The "Draw grid" command of several modes: the "Model grid" layer in the drawing colour.
void DrawModelGrid(TCommandContext& context);

}  // namespace aquarond
