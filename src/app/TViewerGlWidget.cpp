/*
 * Draws the 3D viewer's scene with the OpenGL 2.1 fixed-function pipeline and turns mouse drags
 * into camera changes on the TViewer3D. SceneChanged only marks the buffers dirty. The next
 * paintGL uploads meshes, pipes and polylines into vertex buffers, then draws lit meshes, sphere
 * marks, unlit line runs and axes inside a model group stretched vertically by S. A press chooses
 * the kind of drag from the button and modifiers; moves pass pixel differences to the viewer.
 */
#include "TViewerGlWidget.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QSurfaceFormat>
#include <QWheelEvent>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "options/TColor.h"

namespace aquarond {

namespace {

/// A vertex of the line buffers: position and colour 0x00BBGGRR.
struct TLineVertex {
  // glColorPointer reads the first three bytes of Color. On a little-endian machine the 0x00BBGGRR
  // value yields red, green, blue in that order.
  float Position[3];
  std::uint32_t Color;
};

/// Pixels per point of a line width.
constexpr float PixelsPerPoint = 96.0f / 72.0f;
/// Length of the drawn axes in the model group, scene units (the group's edge is 22).
constexpr float AxisLength = 15.0f;

// Appends the line's points and records a run of its first index and count. Example: a 4-point
// line then a 3-point line give runs (0,4) and (4,3).
template <typename Run>
void AddRun(std::vector<TLineVertex>& vertices, std::vector<Run>& runs, const TScenePolyline& line) {
  const int first = static_cast<int>(vertices.size());
  for (const TVec3& p : line.Points)
    vertices.push_back({{static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z)}, line.Color});
  runs.push_back({first, static_cast<int>(line.Points.size()), line.Closed, static_cast<float>(line.Width)});
}

// The buffer is created on first use. allocate replaces its previous contents with a copy of the
// data.
void Fill(QOpenGLBuffer& buffer, const void* data, std::size_t bytes) {
  if (!buffer.isCreated()) buffer.create();
  buffer.bind();
  buffer.allocate(data, static_cast<int>(bytes));
  buffer.release();
}

}  // namespace

// The compatibility profile is needed for the fixed-function calls (glVertexPointer, glLight). The
// 24-bit depth buffer serves the depth test.
TViewerGlWidget::TViewerGlWidget(TViewer3D& viewer, QWidget* parent) : QOpenGLWidget(parent), viewer_(viewer) {
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  setFormat(format);
  setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);
}

TViewerGlWidget::~TViewerGlWidget() {
  // The buffers belong to this widget's context, so it is made current before they are destroyed.
  makeCurrent();
  for (TMeshBuffer* mesh : {&heads_, &aquifers_, &extra_, &wells_, &pipes_, &sphere_}) mesh->Buffer.destroy();
  boxLines_.destroy();
  flowLines_.destroy();
  doneCurrent();
}

void TViewerGlWidget::SceneChanged() {
  // Uploading waits for paintGL, where the GL context is current.
  dirty_ = true;
  update();
}

void TViewerGlWidget::initializeGL() {
  gl_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
  // Without 2.1 functions, gl_ stays null and paintGL draws nothing.
  if (gl_ == nullptr) return;
  gl_->initializeOpenGLFunctions();
  // Marks the buffers dirty so the first paint uploads the scene.
  dirty_ = true;
}

// Count is the number of vertices, drawn three at a time as triangles.
void TViewerGlWidget::UploadMesh(TMeshBuffer& target, const TSceneMesh& mesh) {
  Fill(target.Buffer, mesh.Vertices.data(), mesh.Vertices.size() * sizeof(TSceneVertex));
  target.Count = static_cast<int>(mesh.Vertices.size());
}

void TViewerGlWidget::Upload() {
  const TSceneDescription& scene = viewer_.Scene;
  UploadMesh(heads_, scene.Heads);
  UploadMesh(aquifers_, scene.Aquifers);
  UploadMesh(extra_, scene.Extra);
  TSceneMesh wells;
  // All well pipes, and likewise all flow pipes, are merged into one mesh each, so each kind takes
  // a single draw call.
  for (const TScenePipe& pipe : scene.Wells) AppendPipe(wells, pipe);
  UploadMesh(wells_, wells);
  TSceneMesh pipes;
  for (const TScenePipe& pipe : scene.FlowPipes) AppendPipe(pipes, pipe);
  UploadMesh(pipes_, pipes);
  // The unit sphere never changes, so it is uploaded only once.
  if (!sphere_.Buffer.isCreated()) UploadMesh(sphere_, UnitSphere());

  std::vector<TLineVertex> vertices;
  boxRuns_.clear();
  for (const TScenePolyline& line : scene.Box) AddRun(vertices, boxRuns_, line);
  Fill(boxLines_, vertices.data(), vertices.size() * sizeof(TLineVertex));
  // The box and the flow lines share one vertex vector. It is cleared between them, so each
  // buffer's run indices start at 0.
  vertices.clear();
  flowRuns_.clear();
  for (const TScenePolyline& line : scene.FlowLines) AddRun(vertices, flowRuns_, line);
  Fill(flowLines_, vertices.data(), vertices.size() * sizeof(TLineVertex));
  dirty_ = false;
}

void TViewerGlWidget::DrawMesh(TMeshBuffer& mesh) {
  // The caller enables the client states. The pointers are offsets into the bound buffer.
  if (mesh.Count == 0) return;
  mesh.Buffer.bind();
  gl_->glVertexPointer(3, GL_FLOAT, sizeof(TSceneVertex), reinterpret_cast<void*>(offsetof(TSceneVertex, Position)));
  gl_->glNormalPointer(GL_FLOAT, sizeof(TSceneVertex), reinterpret_cast<void*>(offsetof(TSceneVertex, Normal)));
  gl_->glColorPointer(3, GL_UNSIGNED_BYTE, sizeof(TSceneVertex),
                      reinterpret_cast<void*>(offsetof(TSceneVertex, Color)));
  gl_->glDrawArrays(GL_TRIANGLES, 0, mesh.Count);
  mesh.Buffer.release();
}

void TViewerGlWidget::DrawLines(QOpenGLBuffer& buffer, const std::vector<TLineRun>& runs) {
  if (runs.empty()) return;
  buffer.bind();
  gl_->glVertexPointer(3, GL_FLOAT, sizeof(TLineVertex), reinterpret_cast<void*>(offsetof(TLineVertex, Position)));
  gl_->glColorPointer(3, GL_UNSIGNED_BYTE, sizeof(TLineVertex), reinterpret_cast<void*>(offsetof(TLineVertex, Color)));
  // Converts points to device pixels. Example: width 1 at ratio 2 gives 96/72 × 2 ≈ 2.67 pixels.
  const float scale = PixelsPerPoint * static_cast<float>(devicePixelRatioF());
  for (const TLineRun& run : runs) {
    gl_->glLineWidth(run.Width * scale);
    gl_->glDrawArrays(run.Closed ? GL_LINE_LOOP : GL_LINE_STRIP, run.First, run.Count);
  }
  buffer.release();
}

void TViewerGlWidget::paintGL() {
  if (gl_ == nullptr) return;
  if (dirty_) Upload();
  const TViewer3D& v = viewer_;
  const qreal ratio = devicePixelRatioF();
  // The viewport is in device pixels, not widget pixels.
  const int width = static_cast<int>(this->width() * ratio), height = static_cast<int>(this->height() * ratio);
  gl_->glViewport(0, 0, width, height);
  gl_->glClearColor(RedOf(v.Background) / 255.0f, GreenOf(v.Background) / 255.0f, BlueOf(v.Background) / 255.0f, 1.0f);
  gl_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl_->glEnable(GL_DEPTH_TEST);
  gl_->glEnable(GL_CULL_FACE);
  gl_->glCullFace(GL_BACK);
  gl_->glShadeModel(GL_FLAT);

  // The camera's distance from the origin feeds the projection.
  const double distance = std::sqrt(v.Camera.X * v.Camera.X + v.Camera.Y * v.Camera.Y + v.Camera.Z * v.Camera.Z);
  gl_->glMatrixMode(GL_PROJECTION);
  gl_->glLoadMatrixd(ProjectionMatrix(v.FocalLength, distance, width, height).data());
  gl_->glMatrixMode(GL_MODELVIEW);
  gl_->glLoadMatrixd(ViewMatrix(v.Camera).data());

  // The omni light in scene coordinates.
  const GLfloat position[4] = {static_cast<GLfloat>(v.Light.X), static_cast<GLfloat>(v.Light.Y),
                               static_cast<GLfloat>(v.Light.Z), 1.0f};
  // The scene's light is GL_LIGHT0 alone; the global ambient is set to none.
  const GLfloat ambient[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  const GLfloat diffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  gl_->glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
  gl_->glLightfv(GL_LIGHT0, GL_POSITION, position);
  gl_->glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  gl_->glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  gl_->glLightfv(GL_LIGHT0, GL_SPECULAR, none);
  // A cutoff of 180 makes the light shine in all directions.
  gl_->glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);
  gl_->glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1.0f);
  gl_->glEnable(GL_LIGHT0);
  // The group's vertical scale changes the lengths of normals, so GL normalises them again before
  // lighting.
  gl_->glEnable(GL_NORMALIZE);
  // Vertex colours drive both ambient and diffuse material.
  gl_->glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  gl_->glEnable(GL_COLOR_MATERIAL);

  // The model group: vertical scale s, its members shifted together.
  gl_->glPushMatrix();
  // Scale comes before translate, so the shift is applied inside the stretched group and its Y is
  // multiplied by S too.
  gl_->glScaled(1.0, v.S, 1.0);
  gl_->glTranslated(v.GroupShift.X, v.GroupShift.Y, v.GroupShift.Z);

  gl_->glEnableClientState(GL_VERTEX_ARRAY);
  gl_->glEnableClientState(GL_COLOR_ARRAY);
  gl_->glEnable(GL_LIGHTING);
  gl_->glEnableClientState(GL_NORMAL_ARRAY);
  if (v.Show.Heads) DrawMesh(heads_);
  if (v.Show.Aquifers) DrawMesh(aquifers_);
  if (v.Show.Extra) DrawMesh(extra_);
  if (v.Show.Wells) DrawMesh(wells_);
  if (v.Show.Flowlines) {
    DrawMesh(pipes_);
    if (!v.Scene.Marks.empty() && sphere_.Count > 0) {
      // Spheres keep their round shape in the stretched group: vertical scale 1/s.
      gl_->glDisableClientState(GL_COLOR_ARRAY);
      sphere_.Buffer.bind();
      gl_->glVertexPointer(3, GL_FLOAT, sizeof(TSceneVertex),
                           reinterpret_cast<void*>(offsetof(TSceneVertex, Position)));
      gl_->glNormalPointer(GL_FLOAT, sizeof(TSceneVertex), reinterpret_cast<void*>(offsetof(TSceneVertex, Normal)));
      for (const TSceneSphere& mark : v.Scene.Marks) {
        gl_->glColor3ub(static_cast<GLubyte>(RedOf(mark.Color)), static_cast<GLubyte>(GreenOf(mark.Color)),
                        static_cast<GLubyte>(BlueOf(mark.Color)));
        gl_->glPushMatrix();
        gl_->glTranslated(mark.Centre.X, mark.Centre.Y, mark.Centre.Z);
        // Example: S 5 and radius 2 give a vertical scale of 0.4, which the group's 5 turns back
        // into 2.
        gl_->glScaled(mark.Radius, mark.Radius / v.S, mark.Radius);
        gl_->glDrawArrays(GL_TRIANGLES, 0, sphere_.Count);
        gl_->glPopMatrix();
      }
      sphere_.Buffer.release();
      // The colour array is switched back on for the line runs.
      gl_->glEnableClientState(GL_COLOR_ARRAY);
    }
  }
  // Lines are drawn unlit and without normals.
  gl_->glDisableClientState(GL_NORMAL_ARRAY);
  gl_->glDisable(GL_LIGHTING);
  if (v.Show.Cube) DrawLines(boxLines_, boxRuns_);
  if (v.Show.Flowlines) DrawLines(flowLines_, flowRuns_);
  gl_->glDisableClientState(GL_COLOR_ARRAY);
  gl_->glDisableClientState(GL_VERTEX_ARRAY);

  if (v.Show.Axes) {
    // The axes lie inside the group, so the vertical axis is also stretched by S.
    gl_->glLineWidth(2.0f * static_cast<float>(ratio));
    gl_->glBegin(GL_LINES);
    gl_->glColor3ub(220, 0, 0);
    gl_->glVertex3f(0.0f, 0.0f, 0.0f);
    gl_->glVertex3f(AxisLength, 0.0f, 0.0f);
    gl_->glColor3ub(0, 160, 0);
    gl_->glVertex3f(0.0f, 0.0f, 0.0f);
    gl_->glVertex3f(0.0f, AxisLength, 0.0f);
    gl_->glColor3ub(0, 0, 220);
    gl_->glVertex3f(0.0f, 0.0f, 0.0f);
    gl_->glVertex3f(0.0f, 0.0f, AxisLength);
    gl_->glEnd();
  }
  gl_->glPopMatrix();
}

// --- mouse -------------------------------------------------------------------------------------------

void TViewerGlWidget::mousePressEvent(QMouseEvent* event) {
  // Left drags orbit, Shift+left shifts and Ctrl+left exaggerates. Right drags change distance and
  // Shift+right the perspective. Shift wins over Ctrl.
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  last_ = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    drag_ = shift ? TDrag::Shift : (ctrl ? TDrag::Exaggerate : TDrag::Orbit);
  else if (event->button() == Qt::RightButton)
    drag_ = shift ? TDrag::Perspective : TDrag::Distance;
  else
    drag_ = TDrag::None;
  // Only a shift needs a picked start point, and the pick may be empty.
  if (drag_ == TDrag::Shift) lastPick_ = viewer_.PickOnPlane(last_.x(), last_.y(), width(), height());
  if (drag_ != TDrag::None) event->accept();
}

void TViewerGlWidget::ShiftTo(const QPoint& position) {
  const std::optional<TVec3> pick = viewer_.PickOnPlane(position.x(), position.y(), width(), height());
  // Shifts only when both picks hit the plane. The new pick is stored either way, so a miss
  // restarts from the next hit.
  if (pick && lastPick_) viewer_.Shift(*lastPick_, *pick);
  lastPick_ = pick;
}

void TViewerGlWidget::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ == TDrag::None) return;
  const QPoint now = event->position().toPoint();
  // Differences are last minus now: moving right gives negative dx, moving up positive dy.
  const int dx = last_.x() - now.x();
  const int dy = last_.y() - now.y();
  switch (drag_) {
    case TDrag::Orbit: viewer_.Orbit(dx, dy); break;
    case TDrag::Exaggerate: viewer_.Exaggerate(dy); break;
    case TDrag::Shift: ShiftTo(now); break;
    case TDrag::Distance: viewer_.Distance(dy); break;
    case TDrag::Perspective: viewer_.Perspective(dy); break;
    case TDrag::None: break;
  }
  last_ = now;
  // A shift emits no signal.
  if (drag_ == TDrag::Exaggerate)
    emit exaggerationChanged();
  else if (drag_ != TDrag::Shift)
    emit cameraMoved();
  update();
}

void TViewerGlWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (drag_ == TDrag::Shift) {
    // The release finishes the shift at the release point. The drag state and pick are then
    // cleared.
    ShiftTo(event->position().toPoint());
    update();
  }
  drag_ = TDrag::None;
  lastPick_.reset();
}

void TViewerGlWidget::wheelEvent(QWheelEvent* event) {
  // Passes the raw vertical wheel delta, which most mouse wheels give as 120 per notch.
  viewer_.Wheel(event->angleDelta().y());
  emit cameraMoved();
  update();
  event->accept();
}

}  // namespace aquarond
