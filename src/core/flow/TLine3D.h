#pragma once
/// One flowline traced through the layer stack: the particle moves through the thickness of its
/// aquifer, driven by the vertical specific discharges at the aquifer's top and bottom, and
/// crosses the aquitards into the aquifers above and below. Used by the tracer for every line of
/// a 3-dimensional run and by the continuation of flowline files.

#include <array>
#include <cstdint>
#include <vector>

#include "calc/balance/FlowVector.h"
#include "flow/TEDrawFlowlines.h"

namespace aquarond {

class TFlowlineFileWriter;
class TModel;
class TStroomBaan;
class Tnode;

/// The flow vectors and vertical fluxes of nodes per aquifer, computed on first use (or every
/// time, when caching is off). The model's heads must not change while it is used.
class TNodeFlowCache {
public:
  /// For model (not owned); cache: keep what was computed.
  TNodeFlowCache(TModel& model, bool cache);
  /// Flow vector (VX, VY) of node in aquifer (1 .. L), m2/d, pointing up the gradient.
  std::array<double, 2> Vector(const Tnode& node, int aquifer);
  /// Vertical specific discharges through the top and bottom of aquifer at node, m/d, upwards.
  TVerticalFlux Vertical(const Tnode& node, int aquifer);

private:
  std::size_t Slot(const Tnode& node, int aquifer) const;
  TModel& model_;
  bool cache_;
  int layers_;
  std::vector<std::array<double, 2>> vectors_;
  std::vector<TVerticalFlux> fluxes_;
  std::vector<std::uint8_t> known_;  ///< bit 0: vector known, bit 1: fluxes known
};

/// Where a 3-dimensional line goes. Everything but the host is optional.
struct TLine3DOutput {
  TFlowlineHost* Host = nullptr;         ///< draws, sees the map, is asked for a stop
  TFlowlineFileWriter* File = nullptr;   ///< flowline file: the line's records
  TFlowlineFileWriter* Short = nullptr;  ///< short file: one result line per flowline
  TStroomBaan* Path = nullptr;           ///< flow path filled with the recorded points and marks
};

/// Relative depth at which a particle in the deepest aquifer is held above its bottom.
inline constexpr double DeepestHold = 0.9999995;

/// Traces one line in three dimensions, a step per call.
///
/// The particle is at (x, y) in aquifer k at relative depth zeta (0 top, 1 bottom; -1 .. 0 in
/// the aquitard above the aquifer, the fraction of its thickness above the aquifer's top). In
/// the element around it, with sub-area weights w:
///   - D is the weighted thickness MT<k> (at least 0.01 m);
///   - the horizontal specific discharge is (sum w V + well terms) / D (m/d), V the nodes' flow
///     vectors, the well terms those of the 2-dimensional tracer;
///   - the vertical one is linear in zeta between the weighted discharge through the top (zeta
///     0) and through the bottom (zeta 1), m/d upwards, taken at the middle of the step, which
///     is halved until it moves the particle less than 0.05 D vertically;
///   - the particle moves along the direction setting times that vector, at its length over the
///     porosity; a step of length L moves zeta by L w / D (w the downward part of the direction).
/// A step that would leave the aquifer is shortened to the face; the particle then crosses the
/// aquitard in (aquitard thickness) n / |discharge through it| days, vertically, and goes on in
/// the next aquifer. In the deepest aquifer it is held at DeepestHold instead; leaving aquifer 1
/// upwards ends the line at the surface ("Stop near node").
class TLine3D {
public:
  /// A tracer for the lines of a run with settings (direction, porosity, time step, maximum
  /// time, stop in marked area, file mode) on model's heads and layers. None of the arguments is
  /// owned; all must outlive the tracer.
  TLine3D(TModel& model, const TFlowlineSettings& settings, TNodeFlowCache& flow, TLine3DOutput output, long maxSteps);

  /// Starts line number at the start point (x, y) near node: in aquifer 1 .. L at the relative
  /// depth of level l of r levels (the levels setting when its magnitude is below 1.0000005,
  /// else (l - 0.5) / r; a setting in (-1, 0) starts in the aquitard above), or, for aquifer 0,
  /// at the surface above aquifer 1 when the water there flows in the travel direction.
  void Start(int number, const Tnode& node, double x, double y, int aquifer, int level, int levels);
  /// Takes up a line of a flowline file that ended at (x, y, z) after startDays, in element, up
  /// to maxDays (0: no limit): no start records, the marks go on after startDays, a particle in
  /// an aquitard first finishes its crossing. False (nothing traced or written) when z lies
  /// below the deepest aquifer's bottom.
  bool Resume(int number, const TFlowElement& element, double x, double y, double z, double startDays, double maxDays);
  /// True while the line goes on.
  bool Active() const { return active_; }
  /// Takes the next step; the line may end.
  void Step();
  /// The line so far; complete once it is no longer active.
  const TTracedLine& Result() const { return result_; }
  /// After a line ended: the host was asked to hold the stop text (the run ends its piece).
  bool Held() const { return held_; }

  /// Show each stop in the status line and hold it there (interactive runs without a file).
  bool ShowStops = false;

private:
  struct TGeometry;
  struct TVelocity;
  TGeometry Geometry(const TFlowElement& element, double x, double y, int aquifer);
  TVelocity Evaluate(const TGeometry& g, double x, double y, double stepLength);
  bool ChooseStep(bool judgeTurn);
  bool Passage(double zFrom, double zTo, double days, int toAquifer);
  bool LeaveAquitard(const TGeometry& g);
  void Elevation(const TGeometry& g);
  void End(TFlowStop stop);
  void Draw(double x, double y, double z, double days);
  void Move(double x, double y, double z, double days);
  void MarkAt(double x, double y, double z, double days, int aquifer);

  TModel& model_;
  const TFlowlineSettings& settings_;
  TNodeFlowCache& flow_;
  TLine3DOutput out_;
  long maxSteps_;
  double maxDays_ = 0.0;  ///< maximum time of the line, days (0: none)

  bool active_ = false;
  bool held_ = false;
  TTracedLine result_;
  TFlowElement element_;
  double x_ = 0.0, y_ = 0.0, z_ = 0.0;              ///< position, m
  int k_ = 1;                                       ///< aquifer
  double zeta_ = 0.0;                               ///< relative depth
  double elapsed_ = 0.0;                            ///< days
  double nextMark_ = 0.0;                           ///< days
  double length_ = 0.0;                             ///< length of the next step, m
  double nextLength_ = 0.0;                         ///< length the step after it starts from, m
  double lmax_ = 0.0, lmin_ = 0.0;                  ///< m
  double dirX_ = 0.0, dirY_ = 0.0, dirW_ = 0.0;     ///< unit direction of the next step (w downwards)
  double speed_ = 0.0;                              ///< m/d
  double horizontal_ = 0.0;                         ///< horizontal fraction of the direction
  double thickness_ = 0.0;                          ///< D at the particle, m
  double stepX_ = 0.0, stepY_ = 0.0, stepW_ = 0.0;  ///< the last step, m (w downwards)
  bool haveStep_ = false;                           ///< a last step exists to judge the turn by
  int signChanges_ = 0;
  double lastSign_ = 0.0;
  long steps_ = 0;
  int sinceRecord_ = 0;
  bool recorded_ = false;  ///< the particle's point is the last one recorded
  int penAquifer_ = -1;
};

}  // namespace aquarond
