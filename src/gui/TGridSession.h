#pragma once
/// The grid generator at work in the window: it draws what the steps make into the map, shows
/// their status and processes pending input at their yield points, so that Esc can interrupt.

#include <QElapsedTimer>
#include <QObject>
#include <memory>

#include "network/TGenerationProgress.h"
#include "network/TGrid.h"
#include "network/TMesh.h"

namespace aquarond {

class TDocument;
class TMapWidget;

/// One run of a generator (the grid generator, or the mesh generator when mesh is true) on the
/// document's model (the generator clears and fills it). Owns the generator; the document and
/// the map are not owned and must outlive the session.
class TGridSession : public QObject, public TGenerationProgress {
  Q_OBJECT
public:
  /// Input is processed at most this often while a step runs, milliseconds.
  static constexpr int YieldMilliseconds = 40;

  TGridSession(TDocument& document, TMapWidget& map, QObject* parent = nullptr, bool mesh = false);
  ~TGridSession() override;

  /// The generator, of either kind.
  TGridGenerator& Generator() { return *grid_; }
  /// True for the mesh generator.
  bool IsMesh() const { return mesh_ != nullptr; }
  /// The grid generator (a session of the grid generator only).
  TGrid& Grid() { return static_cast<TGrid&>(*grid_); }
  /// The mesh generator (a session of the mesh generator only).
  TMesh& Mesh() { return *mesh_; }
  /// Runs the current step with drawing and interrupt; ignored while a step runs. While it
  /// runs, input is processed at the yield points: Esc interrupts the step (as
  /// RequestInterrupt), every other key and mouse click is ignored.
  TGenerationReport NextStep();
  /// Asks the running step to stop at its next yield point (Esc).
  void RequestInterrupt() { interrupt_ = true; }

  // TGenerationProgress
  void NodeMade(const Tnode& node) override;
  void ElementMade(const Tnode& a, const Tnode& b, const Tnode& c) override;
  void NodeMoved(const Tnode& node) override;
  void Status(const std::string& text) override;
  bool Yield() override;
  void Beep() override;
  double PixelsPerUnit() const override;

protected:
  /// While a step runs: Esc interrupts it, other keys and clicks are held off.
  bool eventFilter(QObject* watched, QEvent* event) override;

signals:
  /// Text for the status line.
  void statusText(const QString& text);

private:
  TDocument& document_;
  TMapWidget& map_;
  std::unique_ptr<TGridGenerator> grid_;
  TMesh* mesh_ = nullptr;  ///< the generator when it is the mesh generator
  QElapsedTimer clock_;
  bool interrupt_ = false;
  bool moved_ = false;  ///< the relaxation moved nodes since the map was last drawn
};

}  // namespace aquarond
