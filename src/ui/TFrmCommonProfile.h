#pragma once
/// The window of a picture along the profile line (the profile, and the section built on it):
/// the picture at the window's size, zooming from its popup menu, the options on a left click,
/// Ctrl+C to the clipboard, and the placement the settings remember.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <memory>

#include "charts/TProfView.h"

class QAction;
class QLabel;

namespace aquarond {

class TGlobalOptions;
class TModel;
class TPersistentProf;
class TProfCanvasWidget;

/// A window of its own that stays on top (not a tool window, whose keys would be the main
/// window's: Ctrl+C copies this picture, not the map). The derived window makes the picture
/// (TProfView) and says what its options dialog is. The model and options are referred to and
/// must outlive it.
///
/// Popup menu of the picture: "Zoom &in" (checkable; the pointer becomes a cross, the status
/// line shows "x = %-1.2f  y = %-1.2f" in data values and a left drag draws a yellow rubber band
/// in exclusive-or; the zoom follows on release), "Zoom &out" (one level back, enabled after a
/// zoom) and the fit command. A left click outside zoom mode opens the options.
class TFrmCommonProfile : public QWidget {
  Q_OBJECT
public:
  /// Smallest part of a remembered window that must lie inside the screen's work area, and its
  /// smallest size, pixels.
  static constexpr int MinimumVisible = 50;

  /// A window captioned caption whose popup offers fitCaption ("&Fit to scale", "&Auto scale").
  TFrmCommonProfile(std::unique_ptr<TProfView> view, TPersistentProf& settings, const TModel& model,
                    const TGlobalOptions& options, const QString& caption, const QString& fitCaption, QWidget* parent);
  ~TFrmCommonProfile() override;

  /// Where the window opens: the remembered rectangle, unless less than 50 pixels of it would lie
  /// inside the work area or it is smaller than 50 pixels either way; then the remembered size
  /// (at least 50 pixels) 30 pixels right of and 10 pixels below the main window's top-left.
  static QRect Placement(const QRect& remembered, const QRect& workArea, const QPoint& mainTopLeft);

  /// Places the window by the settings (Placement) and shows it.
  void Open();
  /// Marks the data as changed and draws the picture again (after a calculation, a new line, the
  /// options).
  void Rebuild();
  /// The picture as last drawn (what Ctrl+C copies).
  const QImage& Picture() const { return picture_; }
  /// The picture.
  TProfView& View() { return *view_; }
  /// Copies the picture to the clipboard.
  void CopyToClipboard();
  /// The status line's text.
  QString StatusText() const;

  /// Zoom mode (the popup's "Zoom &in").
  QAction* ZoomInAction() const { return zoomIn_; }
  /// "Zoom &out".
  QAction* ZoomOutAction() const { return zoomOut_; }
  /// The fit command.
  QAction* FitAction() const { return fit_; }
  /// The widget that shows the picture.
  QWidget* Canvas() const;

  /// Opens the options dialog; true when its OK changed the settings.
  virtual bool EditOptions() = 0;

signals:
  /// The window was closed (its settings hold its placement, Shown is off).
  void closed();

protected:
  void closeEvent(QCloseEvent* event) override;

  const TModel& model_;
  const TGlobalOptions& options_;
  TPersistentProf& settings_;

private:
  friend class TProfCanvasWidget;
  void Draw();
  void Press(const QPoint& at);
  void Move(const QPoint& at);
  void Release(const QPoint& at);
  void ToggleBand();
  void SetZoomMode(bool on);

  std::unique_ptr<TProfView> view_;
  QImage picture_;
  TProfCanvasWidget* canvas_ = nullptr;
  QLabel* status_ = nullptr;
  QAction* zoomIn_ = nullptr;
  QAction* zoomOut_ = nullptr;
  QAction* fit_ = nullptr;
  bool dragging_ = false;
  QPoint bandStart_, bandEnd_;
};

}  // namespace aquarond
