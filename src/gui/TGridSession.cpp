/*
 * Connects one generator run to the window. The session is the generator's progress sink: it draws
 * each new node and element into the map's network view in the grid-generation colour and passes
 * status texts on as statusText. NextStep runs a step synchronously on the user-interface thread
 * with an application-wide event filter installed. Input handled at the Yield points therefore
 * reaches no window: Esc only sets the flag that Yield hands back to the generator.
 */
#include "TGridSession.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include "TDocument.h"
#include "TMapWidget.h"

namespace aquarond {

TGridSession::TGridSession(TDocument& document, TMapWidget& map, QObject* parent, bool mesh)
    : QObject(parent), document_(document), map_(map) {
  if (mesh) {
    // The mesh generator is held twice, as the owned generator and as mesh_, which IsMesh and Mesh
    // rely on; for the grid generator mesh_ stays null.
    auto generator = std::make_unique<TMesh>(document.Model(), this);
    mesh_ = generator.get();
    grid_ = std::move(generator);
  } else {
    grid_ = std::make_unique<TGrid>(document.Model(), this);
  }
}

TGridSession::~TGridSession() = default;

TGenerationReport TGridSession::NextStep() {
  if (grid_->Running()) return {};
  interrupt_ = false;
  moved_ = false;
  // An invalid clock makes the first Yield of the step process events at once instead of waiting
  // YieldMilliseconds.
  clock_.invalidate();  // the first yield point processes input at once
  const int step = grid_->Step();
  // The filter is installed only for the length of the step, so input outside a step reaches the
  // windows as usual.
  QCoreApplication::instance()->installEventFilter(this);
  TGenerationReport report = grid_->NextStep();
  QCoreApplication::instance()->removeEventFilter(this);
  // Leaving the fixed-nodes step refits the map to what that step produced.
  if (step == GenerationStep::FixedNodes && grid_->Step() != GenerationStep::FixedNodes) map_.Fit();
  // A step that leaves the generator at step 2, and the relaxation, show the network anew.
  if (grid_->Step() == GenerationStep::NodesOnSegments || grid_->Step() == GenerationStep::FixedNodes || moved_ ||
      step == GenerationStep::RenumberNodes)
    map_.RedrawNetwork();
  map_.update();
  emit statusText(QString::fromStdString(report.Status));
  return report;
}

bool TGridSession::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) interrupt_ = true;
      // Every key press is consumed so that none reaches a window during the step; Esc
      // additionally raises the flag Yield returns.
      return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu: return true;
    default: return false;
  }
}

void TGridSession::NodeMade(const Tnode& node) {
  map_.Netwerk().DrawNodePoint(node, document_.Options().GenerateGridColor());
}

void TGridSession::ElementMade(const Tnode& a, const Tnode& b, const Tnode& c) {
  const TColor color = document_.Options().GenerateGridColor();
  map_.Netwerk().DrawConnection(a, b, color);
  map_.Netwerk().DrawConnection(b, c, color);
  map_.Netwerk().DrawConnection(c, a, color);
}

void TGridSession::Beep() { QApplication::beep(); }

void TGridSession::NodeMoved(const Tnode&) { moved_ = true; }

void TGridSession::Status(const std::string& text) { emit statusText(QString::fromStdString(text)); }

bool TGridSession::Yield() {
  // Events are processed at most once per YieldMilliseconds, otherwise only the flag is reported:
  // calls at 0, 15 and 45 ms process events at 0 and 45.
  if (!clock_.isValid() || clock_.elapsed() >= YieldMilliseconds) {
    map_.update();
    QCoreApplication::processEvents();
    clock_.start();
  }
  return interrupt_;
}

double TGridSession::PixelsPerUnit() const { return map_.Netwerk().PixelsPerUnit(); }

}  // namespace aquarond
