#pragma once
/// The OpenGL view of the three-dimensional viewer: draws a TViewer3D's scene with its camera and
/// light, and turns mouse drags and the wheel into its camera steps.

#include <QOpenGLBuffer>
#include <QOpenGLWidget>
#include <QPoint>
#include <memory>
#include <optional>

#include "charts/Viewer3dScene.h"

class QOpenGLFunctions_2_1;

namespace aquarond {

/// Uses the compatibility profile (fixed-function lighting and vertex arrays). The scene's
/// geometry goes into buffers once per build (SceneChanged); a frame only sets matrices and
/// draws them. Back faces are culled, so the two windings of a surface never fight.
class TViewerGlWidget : public QOpenGLWidget {
  Q_OBJECT
public:
  /// Draws viewer (not owned; it outlives the widget).
  explicit TViewerGlWidget(TViewer3D& viewer, QWidget* parent = nullptr);
  ~TViewerGlWidget() override;

  /// The viewer was built again: its geometry is uploaded before the next frame.
  void SceneChanged();

signals:
  /// The camera moved (orbit, distance, perspective, wheel).
  void cameraMoved();
  /// The vertical scale changed.
  void exaggerationChanged();

protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  enum class TDrag { None, Orbit, Exaggerate, Shift, Distance, Perspective };
  /// One VBO of TSceneVertex triangles.
  struct TMeshBuffer {
    QOpenGLBuffer Buffer{QOpenGLBuffer::VertexBuffer};
    int Count = 0;
  };
  /// A run of line vertices drawn as a strip or loop of one width.
  struct TLineRun {
    int First = 0;
    int Count = 0;
    bool Closed = false;
    float Width = 1.0f;
  };
  void Upload();
  void UploadMesh(TMeshBuffer& target, const TSceneMesh& mesh);
  void DrawMesh(TMeshBuffer& mesh);
  void DrawLines(QOpenGLBuffer& buffer, const std::vector<TLineRun>& runs);
  void ShiftTo(const QPoint& position);

  TViewer3D& viewer_;
  QOpenGLFunctions_2_1* gl_ = nullptr;
  bool dirty_ = true;
  TMeshBuffer heads_, aquifers_, extra_, wells_, pipes_, sphere_;
  QOpenGLBuffer boxLines_{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer flowLines_{QOpenGLBuffer::VertexBuffer};
  std::vector<TLineRun> boxRuns_, flowRuns_;
  TDrag drag_ = TDrag::None;
  QPoint last_;
  std::optional<TVec3> lastPick_;
};

}  // namespace aquarond
