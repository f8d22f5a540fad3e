#pragma once
/// The profile in the main window: the line (Tsectie) chosen on the map while "Select profile"
/// is on, the "Profile" window of "Draw profile", its options and its picture on the clipboard.

#include <QObject>
#include <QPointer>

#include "flow/Tsectie.h"

class QAction;
class QWidget;

namespace aquarond {

class TDocument;
class TFrmProfiel;
class TMapWidget;

/// Owned by the main window (a child of it), it holds the model's one profile line. The document
/// and the map must outlive it.
///
/// While selecting, clicks on the map in drawing mode move the line's ends (left A, right B; a
/// click within 0.01 of an end, or without nodes, changes nothing), the map's context menu is
/// blocked, and the line shows on the map in exclusive-or, drawn again after every redraw of the
/// drawing layers. The window is rebuilt when the line moves, after a calculation and on a
/// calculation's step refresh; it closes when a model is loaded or cleared.
class TProfileController : public QObject {
  Q_OBJECT
public:
  /// The controller of the map's profile line; window is the parent of the profile window.
  TProfileController(TDocument& document, TMapWidget& map, QWidget* window);
  ~TProfileController() override;

  /// The line.
  Tsectie& Line() { return line_; }
  /// Keeps the commands in step: "Select profile" and "Draw profile" (checked while selecting
  /// and while the window is open) and the entries enabled only while the window is open (the
  /// options entry and the clipboard entry). Any may be null.
  void AttachCommands(QAction* select, QAction* draw, QAction* options, QAction* copy);

  /// "Select profile": switches choosing the line on the map on or off.
  void SetSelecting(bool on);
  /// True while clicks on the map move the line.
  bool Selecting() const { return selecting_; }
  /// "Draw profile": opens (on) or closes the window.
  void ShowProfile(bool on);
  /// The open profile window, or null.
  TFrmProfiel* Window() const;
  /// Rebuilds the open window's picture (new heads).
  void Rebuild();
  /// A model was loaded or cleared: selecting ends, the line goes to the model's default, the
  /// window closes.
  void ModelReplaced();
  /// "&Defaults": the line goes back to the model's default and an open window follows it; the
  /// map's redraw that comes with the defaults puts the line on the map again.
  void ResetLine();
  /// "&Options" > "&Profile...": the options of the open window.
  void EditOptions();
  /// "Copy to clipboard" > "Profile": the open window's picture.
  void CopyPicture();

private:
  /// A press on the map at model point (x, y); true when it was taken for the line.
  bool Click(bool left, double x, double y);
  /// Shows or hides the line on the map (an exclusive-or drawing, so a second drawing erases).
  void ShowLine(bool show);
  void WindowClosed();

  TDocument& document_;
  TMapWidget& map_;
  QWidget* window_;
  Tsectie line_;
  QPointer<TFrmProfiel> profile_;
  QPointer<QAction> select_, draw_, options_, copy_;
  bool selecting_ = false;
  bool lineShown_ = false;  ///< the line is on the map's picture now
};

}  // namespace aquarond
