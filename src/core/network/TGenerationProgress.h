#pragma once
/// What the long loops of network generation report while they run, and where they hand
/// control back so that the user can interrupt them.

#include <string>

namespace aquarond {

class Tnode;

/// Receives the progress of a generation step. The window draws what is made and processes
/// pending input in Yield; the batch runner and the tests use the defaults (nothing drawn, never
/// interrupted). Calls come from the thread that runs the step.
class TGenerationProgress {
public:
  virtual ~TGenerationProgress() = default;
  /// A node was created (its number, x and y set).
  virtual void NodeMade(const Tnode&) {}
  /// An element (a, b, c) was created; its three sides are new or confirmed connections.
  virtual void ElementMade(const Tnode&, const Tnode&, const Tnode&) {}
  /// A node moved (relaxation); its connections follow it.
  virtual void NodeMoved(const Tnode&) {}
  /// Text for the status line ("125 nodes", "checking for duplicated nodes").
  virtual void Status(const std::string&) {}
  /// Called at the loops' yield points. Processes pending input when enough time has passed
  /// since the last time (the implementation keeps the clock); answers true when the user asked
  /// to interrupt the step.
  virtual bool Yield() { return false; }
  /// An audible warning (a row that cannot carry nodes).
  virtual void Beep() {}
  /// Pixels per model unit of the map (the relaxation's stop test); 1 without a map.
  virtual double PixelsPerUnit() const { return 1.0; }
};

}  // namespace aquarond
