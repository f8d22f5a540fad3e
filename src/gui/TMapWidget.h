#pragma once
/// The map window: shows the map view (TNetwerk) of the model, draws it progressively in
/// slices so that the window stays responsive, and turns mouse and keys into zooms, pans, picks
/// and rubber-band zooms.

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "mapview/TNetwerk.h"

class QAction;
class QMenu;

namespace aquarond {

class TGlobalOptions;
class TModel;
class TQtCanvas;

/// The map widget. Owns the map view and its back buffer (a QImage); refers to the model and the
/// options (not owned), which must outlive it.
///
/// Embedding: create it with the document's model and options, put it in the layout, connect
/// nodePicked to the mode logic and call ModelReplaced() after a model was opened or cleared,
/// Redraw() after a calculation or any change of what the map shows, SetMode() when the working
/// mode changes. Drawing runs from a timer in slices of about 10 ms; Esc stops it.
///
/// Mouse: a left click picks the nearest drawn node (nodePicked); with PanMode on a left drag
/// pans; after StartZoomArea a left drag zooms to the rubber-band rectangle; the right button
/// opens the context menu ("Zoom area", "&Previous view", "&Fit to scale", "&Refresh").
/// Keys: + and - zoom, Esc ends a zoom area or pan, else stops the drawing.
class TMapWidget : public QWidget {
  Q_OBJECT
public:
  /// A map of the model with the options' colours; the widget's object name is "mapWidget".
  TMapWidget(TModel& model, TGlobalOptions& options, QWidget* parent = nullptr);
  ~TMapWidget() override;

  /// The map view: scale, transform, layers, marks. Changes made through it show after Redraw().
  TNetwerk& Netwerk() { return *view_; }
  /// The map view.
  const TNetwerk& Netwerk() const { return *view_; }
  /// The picture as drawn so far (for the clipboard), without the blinking overlays.
  const QImage& Picture() const;

  /// The working mode (marker colour, generator colours, what Redraw draws).
  Tmode Mode() const { return view_->Mode(); }
  /// Sets the working mode; the marker shows in the new colour. The caller redraws as the mode
  /// requires.
  void SetMode(Tmode mode);

  /// Makes node number current: the marker moves there; a node not drawn brings the map to it
  /// and redraws. Emits currentNodeChanged.
  void SetCurrentNode(int number);
  /// Marks or unmarks node number and shows its marked connections; false when nothing changed.
  bool SetNodeMark(int number, bool state);
  /// Switches the line marker on (forgets its anchor).
  void StartLineMarker();
  /// A click of the line marker on node number (beeps when the walk did not reach it).
  TLineMarkResult ExtendLineMarker(int number);

  /// True while a drawing is in progress.
  bool IsDrawing() const { return view_->Drawing(); }
  /// True while a left drag pans the map.
  bool PanMode() const { return panMode_; }
  /// Switches panning by left drag on or off.
  void SetPanMode(bool on);
  /// True while the next left drag zooms to a rectangle.
  bool ZoomAreaActive() const { return zoomArea_; }
  /// Blocks the context menu (drawing mode while a profile line is pending).
  void SetContextMenuBlocked(bool blocked) { contextMenuBlocked_ = blocked; }
  /// Switches node dragging on or off: while on, a left press picks a node as a click does and
  /// the moves with the button held are reported (nodeDragged) until the release (nodeDragEnded);
  /// Esc during the drag reports nodeDragCancelled. Off also ends a drag without a report.
  void SetNodeDragging(bool on);
  /// True while a node drag is in progress (the button held).
  bool NodeDragActive() const { return nodeDrag_; }
  /// Takes left (left true) and right button presses at a model point (m) before the map does,
  /// outside panning and zoom areas; answering true consumes the press. Null: none taken.
  std::function<bool(bool left, double x, double y)> PointClick;

  QAction* ZoomAreaAction() const { return zoomAreaAction_; }      ///< "Zoom area"
  QAction* PreviousViewAction() const { return previousAction_; }  ///< "&Previous view"
  QAction* FitAction() const { return fitAction_; }                ///< "&Fit to scale"
  QAction* RefreshAction() const { return refreshAction_; }        ///< "&Refresh"
  QAction* PanAction() const { return panAction_; }                ///< "Pan" (checkable)

  /// 640 x 400 pixels.
  QSize sizeHint() const override { return {640, 400}; }

public slots:
  /// Redraws as the mode requires: the drawing layers in drawing mode, the network otherwise.
  void Redraw();
  /// Redraws the network in the default colours.
  void RedrawNetwork();
  /// Redraws the drawing layers.
  void RedrawLayers();
  /// Stops the drawing in progress.
  void StopDrawing();
  /// Esc: ends a zoom area or panning, else stops the drawing in progress.
  void Escape();
  /// While a calculation runs its worker may change the model between the refresh calls: every
  /// drawing then completes inside the call that starts it and the marker does not blink. Off
  /// again, the marker blinks as the mode wants.
  void SetCalculationRunning(bool on);
  /// One zoom step in (beeps when refused).
  void ZoomIn();
  /// One zoom step out (beeps when refused).
  void ZoomOut();
  /// Fits the model into the window and redraws.
  void Fit();
  /// Returns to the view before the last zoom area and redraws.
  void PreviousView();
  /// The next left drag draws a rubber band and zooms to it.
  void StartZoomArea();
  /// After a model was opened, cleared or replaced: a current node, fit and redraw.
  void ModelReplaced();
  /// Switches the 200 ms blinking of the current-node marker (on: marker visible at once).
  void SetBlinking(bool on);
  /// Switches "Blink marks": every 300 ms the marked nodes show alternately in the marks colour
  /// and in black.
  void SetBlinkMarks(bool on);
  /// The options the map draws with (not owned).
  TGlobalOptions& Options() { return options_; }
  /// After the map options were changed (the "Map options" dialog): a drawing in progress is
  /// stopped, mapOptionsChanged is emitted and the map redrawn.
  void MapOptionsApplied();

signals:
  /// A left click (outside pan and zoom area) nearest to node number (0: no drawn node).
  void nodePicked(int number);
  /// The map made another node current (fit, pan, zoom area, SetCurrentNode).
  void currentNodeChanged(int number);
  /// The pointer moved over the map: the node under it (0 none) and the model point, m.
  void pointerMoved(int number, double x, double y);
  /// A text for the status line: "x = %-1.2f  y = %-1.2f" while zooming or panning.
  void statusText(const QString& text);
  /// "&Previous view" became available or not.
  void previousViewAvailable(bool available);
  /// A drawing ended (completed or stopped).
  void drawingFinished();
  /// An error to show the user (an empty zoom area).
  void errorOccurred(const QString& message);
  /// The map options were changed (colours, layers, snap).
  void mapOptionsChanged();
  /// A node drag moved to model point (x, y), m; ctrl: Ctrl held; inside: the pointer lies at
  /// least one pixel inside the map.
  void nodeDragged(double x, double y, bool ctrl, bool inside);
  /// The button of a node drag was released.
  void nodeDragEnded();
  /// Esc was pressed during a node drag (the drag is over).
  void nodeDragCancelled();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  /// The wheel zooms one step per notch: away from the user in, towards the user out.
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void StartDrawing(TRedrawKind kind);
  void DrawSlice();
  void AfterZoom(bool done);
  void ShowCoordinates(double x, double y);
  void EndZoomArea();
  void UpdateMarkerArea();

  TModel& model_;
  TGlobalOptions& options_;
  std::unique_ptr<TNetwerk> view_;
  QImage image_;
  std::unique_ptr<TQtCanvas> canvas_;

  QTimer drawTimer_;
  QTimer blinkTimer_;
  QTimer marksTimer_;
  bool markerVisible_ = false;
  bool blinking_ = false;
  bool marksLit_ = true;
  bool blinkMarks_ = false;

  bool panMode_ = false;
  bool panning_ = false;
  bool zoomArea_ = false;
  bool rubberBand_ = false;
  bool contextMenuBlocked_ = false;
  bool nodeDragging_ = false;  ///< presses start node drags
  bool nodeDrag_ = false;      ///< a node drag is in progress
  QPoint pressPoint_;
  QPoint dragOffset_;
  QPoint bandCorner_;

  QAction* zoomAreaAction_ = nullptr;
  QAction* previousAction_ = nullptr;
  QAction* fitAction_ = nullptr;
  QAction* refreshAction_ = nullptr;
  QAction* panAction_ = nullptr;
  bool calculationRunning_ = false;
  int wheelAngle_ = 0;  ///< wheel turn not yet used for a zoom step, eighths of a degree
  QMenu* contextMenu_ = nullptr;
};

}  // namespace aquarond
