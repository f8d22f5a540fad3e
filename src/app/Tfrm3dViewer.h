#pragma once
/// The three-dimensional viewer's window: the OpenGL view of the model with its show menu,
/// options, clipboard export, toolbar, context menu and status panels.

#include <QDialog>
#include <QImage>
#include <array>
#include <vector>

#include "charts/ModelOptions3DMap.h"
#include "charts/Viewer3dScene.h"

class QAction;
class QLabel;

namespace aquarond {

class TCommandContext;
class TViewerGlWidget;

/// Modal. Applies settings (not owned) on opening and stores its state into them when it closes.
/// Under the offscreen platform, where OpenGL cannot draw, the view is a placeholder.
class Tfrm3dViewer : public QDialog {
  Q_OBJECT
public:
  Tfrm3dViewer(TCommandContext& context, Map3dOptionsValue& settings, const std::vector<std::array<int, 3>>& triangles,
               QWidget* parent = nullptr);
  ~Tfrm3dViewer() override;

  /// The viewer's state.
  TViewer3D& Viewer() { return viewer_; }
  /// The view drawn into an image of the view's size ("Copy To Clipboard").
  QImage Picture();
  /// A show entry by its caption ("Cube", "Axes", "Aquifers", "Wells", "Heads", "Flowlines", "Extra").
  QAction* ShowEntry(const QString& caption) const;
  /// The view: the OpenGL widget or the placeholder.
  QWidget* View() const { return view_; }
  /// "Options...": the options dialog, modal.
  void ShowOptions();
  /// Applies settings as the options dialog's "Apply" does.
  void ApplyOptions(const TViewPositions& positions);
  /// "Reset Camera".
  void ResetCamera();

protected:
  void done(int result) override;

private:
  void Rebuilt();
  void ShowTicks();
  void UpdateStatus();
  void TakeTick(QAction* action);

  TCommandContext& context_;
  Map3dOptionsValue& settings_;
  const std::vector<std::array<int, 3>>& triangles_;
  TViewer3D viewer_;
  QWidget* view_ = nullptr;
  TViewerGlWidget* gl_ = nullptr;
  std::array<QAction*, 7> show_{};  ///< Cube, Axes, Aquifers, Wells, Heads, Flowlines, Extra
  std::array<QLabel*, 3> status_{};
};

/// "3D &Viewer": opens the viewer for the model through the agent of the application object; a
/// network that does not give its element count is refused with the viewer's error message.
void ShowViewer(TCommandContext& context);

/// Whether the viewer can be opened for the model: it has nodes and they do not all lie at one
/// point.
bool CanShowViewer(const class TModel& model);

}  // namespace aquarond
