#include "flow/TLine3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "flow/FlowlineFile.h"
#include "flow/TStroomBaan.h"
#include "model/TModel.h"
#include "model/Tnode.h"

namespace aquarond {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double MaxTurn = 0.0261799;  ///< largest accepted turn of a step, rad (1.5 degrees)
constexpr int RecordEvery = 5;         ///< a "da" record every fifth step
constexpr int HoldMilliseconds = 900;  ///< how long a stop text stays before the next line (45 x 20 ms)
constexpr int MaxSignChanges = 6;      ///< sign changes of the vertical direction in a row that end a line

/// Twice the signed area of (p, q, r), m2; positive when counter-clockwise.
double Cross(double px, double py, double qx, double qy, double rx, double ry) {
  return (qx - px) * (ry - py) - (rx - px) * (qy - py);
}

/// The next mark time after markDays, days: timeStepYears later, or by the logarithmic rule.
double NextMark(double markDays, double timeStepYears) {
  return timeStepYears > 0.0 ? markDays + timeStepYears * DaysPerYear : NextLogarithmicMark(markDays);
}

/// The angle between two vectors, rad (0 .. pi); pi when b vanishes against a (a step that
/// turns right back).
double Angle(double ax, double ay, double az, double bx, double by, double bz) {
  if (std::sqrt(bx * bx + by * by + bz * bz) <= 1e-12 * std::sqrt(ax * ax + ay * ay + az * az)) return Pi;
  const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), ax * bx + ay * by + az * bz);
}

/// Aquitard thickness MC<n> and aquifer thickness MT<n> of a node, m (0 without thickness data).
double AquitardThickness(const Tnode& node, int n) { return node.Thickness.ValueOr0(2 * n - 1); }
double AquiferThickness(const Tnode& node, int n) { return node.Thickness.ValueOr0(2 * n); }

}  // namespace

// --- node values ---------------------------------------------------------------------------------

TNodeFlowCache::TNodeFlowCache(TModel& model, bool cache)
    : model_(model), cache_(cache), layers_(std::max(1, model.LayerCount())) {
  const auto size = static_cast<std::size_t>(model.NodeCount()) * static_cast<std::size_t>(layers_);
  vectors_.assign(size, {0.0, 0.0});
  fluxes_.assign(size, {});
  known_.assign(size, 0);
}

std::size_t TNodeFlowCache::Slot(const Tnode& node, int aquifer) const {
  return static_cast<std::size_t>(node.Number - 1) * static_cast<std::size_t>(layers_) +
         static_cast<std::size_t>(std::clamp(aquifer, 1, layers_) - 1);
}

std::array<double, 2> TNodeFlowCache::Vector(const Tnode& node, int aquifer) {
  const std::size_t slot = Slot(node, aquifer);
  if (cache_ && (known_[slot] & 1u) != 0) return vectors_[slot];
  Tnode& writable = *model_.Node(node.Number);
  NodeFlowVector(model_, writable, aquifer);
  vectors_[slot] = {writable.VX, writable.VY};
  known_[slot] |= 1u;
  return vectors_[slot];
}

TVerticalFlux TNodeFlowCache::Vertical(const Tnode& node, int aquifer) {
  const std::size_t slot = Slot(node, aquifer);
  if (cache_ && (known_[slot] & 2u) != 0) return fluxes_[slot];
  fluxes_[slot] = VerticalFlux(model_, node, aquifer);
  known_[slot] |= 2u;
  return fluxes_[slot];
}

// --- the line ------------------------------------------------------------------------------------

/// The element around a point and the weighted layer values of aquifer k there.
struct TLine3D::TGeometry {
  std::array<const Tnode*, 3> Corners{};
  std::array<double, 3> W{};  ///< sub-area weights (sum 1)
  double DoubleArea = 0.0;    ///< 2A, m2
  double D = 0.01;            ///< thickness of the aquifer, at least 0.01 m
  double Top = 0.0;           ///< level of the aquifer's top, m
  double Bottom = 0.0;        ///< level of its bottom, m
  double Above = 0.0;         ///< thickness of the aquitard above it, m
  double Below = 0.0;         ///< thickness of the aquitard below it (0 for the deepest), m
  double FluxTop = 0.0;       ///< discharge through the top, m/d upwards
  double FluxBottom = 0.0;    ///< discharge through the bottom, m/d upwards
  bool Flat = false;          ///< three equal heads and no vertical discharge at the corners
};

/// The velocity of the next step.
struct TLine3D::TVelocity {
  TFlowStop Stop = TFlowStop::None;
  double DirX = 0.0, DirY = 0.0, DirW = 0.0;  ///< unit direction of travel (w downwards)
  double Speed = 0.0;                         ///< m/d
  double Horizontal = 0.0;                    ///< horizontal fraction of the direction
  double Length = 0.0;                        ///< the step length it was taken for, m
};

TLine3D::TLine3D(TModel& model, const TFlowlineSettings& settings, TNodeFlowCache& flow, TLine3DOutput output,
                 long maxSteps)
    : model_(model), settings_(settings), flow_(flow), out_(output), maxSteps_(maxSteps) {}

TLine3D::TGeometry TLine3D::Geometry(const TFlowElement& element, double x, double y, int k) {
  TGeometry g;
  g.Corners = ElementCorners(element);
  const Tnode& c = *g.Corners[0];
  const Tnode& a = *g.Corners[1];
  const Tnode& b = *g.Corners[2];
  g.DoubleArea = Cross(c.X, c.Y, a.X, a.Y, b.X, b.Y);
  if (g.DoubleArea == 0.0) return g;
  g.W = {Cross(a.X, a.Y, b.X, b.Y, x, y) / g.DoubleArea, Cross(b.X, b.Y, c.X, c.Y, x, y) / g.DoubleArea,
         Cross(c.X, c.Y, a.X, a.Y, x, y) / g.DoubleArea};
  const bool deepest = k >= model_.LayerCount();
  const auto n = static_cast<std::size_t>(k);
  double thickness = 0.0;
  double fluxSum = 0.0;
  for (std::size_t j = 0; j < 3; ++j) {
    const Tnode& node = *g.Corners[j];
    const double w = g.W[j];
    thickness += w * AquiferThickness(node, k);
    g.Top += w * node.AquiferTop(k);
    g.Bottom += w * node.AquiferBottom(k);
    g.Above += w * AquitardThickness(node, k);
    if (!deepest) g.Below += w * AquitardThickness(node, k + 1);
    const TVerticalFlux flux = flow_.Vertical(node, k);
    g.FluxTop += w * flux.Top;
    g.FluxBottom += w * flux.Bottom;
    fluxSum += std::fabs(flux.Top) + std::fabs(flux.Bottom);
  }
  g.D = std::max(0.01, thickness);
  g.Flat = fluxSum == 0.0 && c.Layers[n].H == a.Layers[n].H && c.Layers[n].H == b.Layers[n].H;
  return g;
}

TLine3D::TVelocity TLine3D::Evaluate(const TGeometry& g, double x, double y, double stepLength) {
  TVelocity v;
  v.Length = stepLength;
  if (g.Flat) {
    v.Stop = TFlowStop::NoHeadGradient;
    return v;
  }
  // Horizontal specific discharge: the weighted flow vectors and the wells' radial terms over
  // D, m/d. Like the flow vectors it points up the gradient, against the flow.
  const auto n = static_cast<std::size_t>(k_);
  double hx = 0.0, hy = 0.0;
  for (std::size_t j = 0; j < 3; ++j) {
    const Tnode& node = *g.Corners[j];
    const auto vector = flow_.Vector(node, k_);
    const double w = g.W[j];
    hx += w * vector[0];
    hy += w * vector[1];
    const double q = node.Layers[n].Q;  // m3/d, positive = abstraction
    if (q != 0.0) {
      const double rx = x - node.X, ry = y - node.Y;
      const double d2 = std::max(rx * rx + ry * ry, 0.0001);
      const double f = w * q * (2.0 - w) / (2.0 * Pi * d2);
      hx += rx * f;
      hy += ry * f;
      if (node.IsBoundary()) {
        hx -= w * vector[0];
        hy -= w * vector[1];
      }
    }
  }
  hx /= g.D;
  hy /= g.D;
  const double horizontal = std::hypot(hx, hy);
  if (hx == 0.0 && hy == 0.0 && g.FluxTop * settings_.Direction >= 0.0 && g.FluxBottom * settings_.Direction <= 0.0) {
    v.Stop = TFlowStop::NoHeadGradient;  // the water gathers (or parts) inside the aquifer
    return v;
  }
  // The vertical discharge (m/d upwards, up being against the flow in depth coordinates) at
  // the middle of the step: halve the step until it moves the particle less than 0.05 D.
  double w = dirW_;
  double length = 2.0 * stepLength;
  for (int halvings = 0; halvings < 60; ++halvings) {
    length *= 0.5;
    double qz = g.FluxTop;  // in an aquitard: the discharge through it
    if (zeta_ >= 0.0) {
      const double middle = std::clamp(zeta_ + w * length / (2.0 * g.D), 0.0, 1.0);
      qz = g.FluxTop + middle * (g.FluxBottom - g.FluxTop);
    }
    const double size = std::sqrt(horizontal * horizontal + qz * qz);
    if (size == 0.0) {
      v.Stop = TFlowStop::NoHeadGradient;
      return v;
    }
    v.DirX = settings_.Direction * hx / size;
    v.DirY = settings_.Direction * hy / size;
    v.DirW = settings_.Direction * qz / size;
    v.Speed = size / settings_.Porosity;
    v.Horizontal = horizontal / size;
    w = v.DirW;
    if (std::fabs(length * w) < 0.05 * g.D) break;
  }
  v.Length = length;
  return v;
}

bool TLine3D::ChooseStep(bool judgeTurn) {
  const TGeometry g = Geometry(element_, x_, y_, k_);
  if (g.DoubleArea == 0.0) {
    End(TFlowStop::OutsideModel);
    return false;
  }
  thickness_ = g.D;
  lmax_ = 0.04 * std::sqrt(std::fabs(g.DoubleArea));
  lmin_ = (steps_ == 0 ? 0.0001 : 0.001) * lmax_;
  double length = nextLength_ > 0.0 ? nextLength_ : 0.01 * lmax_;
  double turn = 0.0;
  TVelocity v;
  for (;;) {
    v = Evaluate(g, x_, y_, length);
    if (v.Stop != TFlowStop::None) {
      End(v.Stop);
      return false;
    }
    length = v.Length;
    // Pass the top or the bottom of the aquifer by no more than Lmin.
    if (zeta_ >= 0.0 && v.DirW != 0.0) {
      const double reached = zeta_ + length * v.DirW / g.D;
      if (reached > 1.0)
        length = std::min(length, std::fabs((1.0 - zeta_) * g.D / v.DirW) + lmin_);
      else if (reached < 0.0)
        length = std::min(length, lmin_ + std::fabs(zeta_ * g.D / v.DirW));
    }
    if (!judgeTurn) break;
    turn = Angle(stepX_, stepY_, stepW_, stepX_ + length * v.DirX, stepY_ + length * v.DirY, stepW_ + length * v.DirW);
    if (turn <= MaxTurn) break;
    length *= 0.5;
    if (length < lmin_) {
      // Too small unless the step still moves the particle up or down by a fair amount.
      if (length * std::fabs(v.DirW) < 0.0001 * g.D || signChanges_ > MaxSignChanges) {
        v.Length = length;
        horizontal_ = v.Horizontal;
        length_ = length;
        End(TFlowStop::StepTooSmall);
        return false;
      }
      break;
    }
  }
  // Count the reversals of the vertical direction in a row.
  const double sign = v.DirW > 0.0 ? 1.0 : (v.DirW < 0.0 ? -1.0 : 0.0);
  if (sign != 0.0) {
    signChanges_ = lastSign_ != 0.0 && sign != lastSign_ ? signChanges_ + 1 : 0;
    lastSign_ = sign;
  }
  dirX_ = v.DirX;
  dirY_ = v.DirY;
  dirW_ = v.DirW;
  speed_ = v.Speed;
  horizontal_ = v.Horizontal;
  length_ = length;
  if (signChanges_ > MaxSignChanges || (v.Speed < 1e-6 && v.Horizontal < 1e-6)) {
    End(TFlowStop::StepTooSmall);
    return false;
  }
  nextLength_ = length;
  if (length < lmax_) {
    if (turn < 0.74 * MaxTurn)
      nextLength_ *= 1.2;
    else if (turn > 0.9 * MaxTurn)
      nextLength_ *= 0.8;
  }
  return true;
}

// --- records -------------------------------------------------------------------------------------

void TLine3D::Move(double x, double y, double z, double days) {
  if (out_.File) {
    out_.File->LineEnd();
    out_.File->Line(AquiferRecord(k_));
    out_.File->Line(Record3D("ma", x, y, z, days / DaysPerYear));
  }
  if (out_.Path) out_.Path->StartLine({x, y, z, k_});
  recorded_ = true;
  sinceRecord_ = 0;
}

void TLine3D::Draw(double x, double y, double z, double days) {
  if (out_.File) out_.File->Line(Record3D("da", x, y, z, days / DaysPerYear));
  if (out_.Path) out_.Path->AddPoint({x, y, z, k_});
  recorded_ = true;
  sinceRecord_ = 0;
}

void TLine3D::MarkAt(double x, double y, double z, double days, int aquifer) {
  out_.Host->PenAquifer(aquifer);
  out_.Host->Mark(x, y);
  out_.Host->PenAquifer(k_);
  if (out_.File) {
    out_.File->Line(MarkRecord3D(x, y, z, days / DaysPerYear));
    out_.File->Line(Record3D("ma", x, y, z, days / DaysPerYear));
  }
  if (out_.Path) out_.Path->AddMark({x, y, z, aquifer});
}

bool TLine3D::Passage(double zFrom, double zTo, double days, int deeper) {
  // The particle goes straight up or down at (x, y); marks and the maximum time fall on the way.
  const auto level = [&](double t) { return days > 0.0 ? zFrom + (t - elapsed_) / days * (zTo - zFrom) : zTo; };
  while (settings_.TimeStep != 0.0 && nextMark_ <= elapsed_ + days && (maxDays_ == 0.0 || nextMark_ <= maxDays_) &&
         !out_.Host->StopRequested()) {
    MarkAt(x_, y_, level(nextMark_), nextMark_, deeper);
    nextMark_ = NextMark(nextMark_, settings_.TimeStep);
  }
  if (maxDays_ > 0.0 && elapsed_ + days >= maxDays_) {
    z_ = level(maxDays_);
    elapsed_ = maxDays_;
    // Inside the aquitard above the deeper aquifer: the fraction of its thickness above its top.
    k_ = deeper;
    const TGeometry g = Geometry(element_, x_, y_, deeper);
    zeta_ = g.Above > 0.0 ? -std::clamp((z_ - g.Top) / g.Above, 0.0, 1.0) : 0.0;
    Draw(x_, y_, z_, elapsed_);
    End(TFlowStop::MaxTravelTime);
    return false;
  }
  elapsed_ += days;
  return true;
}

bool TLine3D::LeaveAquitard(const TGeometry& g) {
  // In the aquitard above aquifer k: finish the crossing in the direction the water takes.
  const double v = g.FluxTop;
  const bool up = -settings_.Direction * v > 0.0;
  if (v == 0.0) {
    End(TFlowStop::NoHeadGradient);
    return false;
  }
  const double depth = std::min(1.0, -zeta_);
  const double fraction = up ? 1.0 - depth : depth;
  const double days = fraction * std::fabs(g.Above / v) * settings_.Porosity;
  const double zTo = up ? g.Top + g.Above : g.Top;
  if (!Passage(z_, zTo, days, k_)) return false;
  z_ = zTo;
  recorded_ = false;
  if (up && k_ == 1) {
    zeta_ = 0.0;
    End(TFlowStop::StopNearNode);
    return false;
  }
  if (up) {
    --k_;
    if (out_.File) out_.File->Line(AquiferRecord(k_));
  }
  zeta_ = up ? 1.0 : 0.0;
  return true;
}

// --- starting and ending -------------------------------------------------------------------------

void TLine3D::Start(int number, const Tnode& node, double x, double y, int aquifer, int level, int levels) {
  result_ = {};
  result_.Number = number;
  result_.StartNode = node.Number;
  result_.StartX = x;
  result_.StartY = y;
  active_ = true;
  held_ = false;
  x_ = x;
  y_ = y;
  k_ = std::max(1, aquifer);
  elapsed_ = 0.0;
  nextMark_ = std::fabs(settings_.TimeStep) * DaysPerYear;
  maxDays_ = settings_.MaxTime * DaysPerYear;
  steps_ = 0;
  sinceRecord_ = 0;
  signChanges_ = 0;
  lastSign_ = 0.0;
  haveStep_ = false;
  nextLength_ = 0.0;
  dirW_ = 0.0;
  penAquifer_ = -1;
  const double setting = settings_.Levels;
  zeta_ =
      aquifer == 0 ? 0.0 : (std::fabs(setting) < 1.0000005 ? std::clamp(setting, -1.0, 1.0) : (level - 0.5) / levels);
  element_ = {&node, 1};
  out_.Host->Status(std::to_string(node.Number));
  out_.Host->PenAquifer(k_);
  z_ = node.AquiferBottom(k_) + (1.0 - std::max(0.0, zeta_)) * AquiferThickness(node, k_);
  if (!LocateStartElement(node, x, y, element_)) {
    recorded_ = true;  // nothing to record
    End(TFlowStop::OutsideModel);
    return;
  }
  const TGeometry g = Geometry(element_, x, y, k_);
  if (g.DoubleArea == 0.0) {
    recorded_ = true;
    End(TFlowStop::OutsideModel);
    return;
  }
  if (aquifer == 0) {
    // From the surface: the water at the node must enter aquifer 1 (or leave it, backwards);
    // the top aquitard takes MC1 n / |v| to cross.
    z_ = g.Top + g.Above;
    Move(x, y, z_, 0.0);
    const double v = flow_.Vertical(node, 1).Top;
    if (!(settings_.Direction * v > 0.0)) {
      End(TFlowStop::OutsideModel);
      return;
    }
    out_.Host->Mark(x, y);
    const double days = std::fabs(AquitardThickness(node, 1) / v) * settings_.Porosity;
    if (!Passage(z_, g.Top, days, 1)) return;
    z_ = g.Top;
    recorded_ = false;
  } else if (zeta_ < 0.0) {
    z_ = g.Top - zeta_ * g.Above;
    Move(x, y, z_, 0.0);
    if (!LeaveAquitard(g)) return;
  } else {
    z_ = g.Bottom + (1.0 - zeta_) * g.D;
    Move(x, y, z_, 0.0);
  }
  ChooseStep(false);
}

bool TLine3D::Resume(int number, const TFlowElement& element, double x, double y, double z, double startDays,
                     double maxDays) {
  result_ = {};
  result_.Number = number;
  result_.StartNode = element.Centre->Number;
  result_.StartX = x;
  result_.StartY = y;
  element_ = element;
  x_ = x;
  y_ = y;
  z_ = z;
  // Down the layer stack: the aquitard above aquifer n, then aquifer n. The file keeps z to
  // 0.01 m, so a point within half of that of an aquifer's bottom counts as in the aquifer.
  constexpr double Rounding = 0.005;
  const int layers = model_.LayerCount();
  int found = 0;
  for (int n = 1; n <= layers && found == 0; ++n) {
    const TGeometry g = Geometry(element_, x, y, n);
    if (g.DoubleArea == 0.0) return false;
    if (z > g.Top) {
      k_ = n;
      zeta_ = g.Above > 0.0 ? -std::min(1.0, (z - g.Top) / g.Above) : 0.0;
      found = n;
    } else if (z >= g.Bottom - (n == layers ? Rounding : 0.0)) {
      k_ = n;
      zeta_ = std::clamp((g.Top - z) / g.D, 0.0, n == layers ? DeepestHold : 1.0);
      found = n;
    }
  }
  if (found == 0) return false;
  active_ = true;
  held_ = false;
  elapsed_ = startDays;
  maxDays_ = maxDays;
  steps_ = 0;
  sinceRecord_ = 0;
  signChanges_ = 0;
  lastSign_ = 0.0;
  haveStep_ = false;
  nextLength_ = 0.0;
  dirW_ = 0.0;
  recorded_ = true;  // the file's last record is this point
  nextMark_ = std::fabs(settings_.TimeStep) * DaysPerYear;
  if (settings_.TimeStep > 0.0) {
    const double step = settings_.TimeStep * DaysPerYear;
    nextMark_ = std::max(nextMark_, (std::floor(startDays / step) + 1.0) * step);
  }
  while (settings_.TimeStep != 0.0 && nextMark_ <= startDays) nextMark_ = NextMark(nextMark_, settings_.TimeStep);
  out_.Host->PenAquifer(k_);
  if (zeta_ < 0.0 && !LeaveAquitard(Geometry(element_, x, y, k_))) return true;
  ChooseStep(false);
  return true;
}

void TLine3D::End(TFlowStop stop) {
  if (!recorded_) Draw(x_, y_, z_, elapsed_);
  result_.EndX = x_;
  result_.EndY = y_;
  result_.EndZ = z_;
  result_.TimeDays = elapsed_;
  result_.Stop = stop;
  result_.EndAquifer = k_;
  result_.EndDepth = zeta_;
  // The element node nearest the point: the largest weight, the centre first on equal weights.
  result_.EndNode = result_.StartNode;
  if (element_.Centre != nullptr && element_.K >= 1) {
    const TGeometry g = Geometry(element_, x_, y_, k_);
    if (g.DoubleArea != 0.0) {
      std::size_t best = 0;
      for (std::size_t j = 1; j < 3; ++j)
        if (g.W[j] > g.W[best]) best = j;
      result_.EndNode = g.Corners[best]->Number;
    }
  }
  if (stop == TFlowStop::StepTooSmall && length_ * horizontal_ < lmin_) {
    const Tnode& node = *model_.Node(result_.EndNode);
    const double q = node.Layers[static_cast<std::size_t>(k_)].Q;
    if (q * settings_.Direction < 0.0) result_.Stop = TFlowStop::IntoWell;
  }
  if (out_.Short)
    out_.Short->Line(ShortResultLine(elapsed_ / DaysPerYear, result_.EndNode, k_ + zeta_,
                                     result_.Stop == TFlowStop::StopNearNode, result_.Stop == TFlowStop::IntoWell));
  active_ = false;
  if (ShowStops) {
    out_.Host->Status(FlowStopText3D(result_.Stop, result_.EndNode));
    // A pending stop request skips the pause, unless it is what ended this line.
    if (!out_.Host->StopRequested() || result_.Stop == TFlowStop::KeyboardInterrupt)
      held_ = out_.Host->HoldStatus(HoldMilliseconds);
  }
}

// --- a step ----------------------------------------------------------------------------------------

void TLine3D::Step() {
  if (!active_) return;
  if (++steps_ > maxSteps_) return End(TFlowStop::NoHeadGradient);
  double length = length_;
  double tx = x_ + length * dirX_, ty = y_ + length * dirY_;
  double tzeta = zeta_ + length * dirW_ / thickness_;
  int crossing = 0;  // -1 up through the aquitard above, +1 down through the one below
  if (tzeta > 1.0) {
    if (k_ >= model_.LayerCount()) {
      tzeta = DeepestHold;  // the deepest aquifer holds the particle above its bottom
    } else {
      crossing = 1;
    }
  } else if (tzeta < 0.0) {
    crossing = -1;
  }
  if (crossing != 0) {
    // Only as far as the face.
    const double face = crossing > 0 ? 1.0 : 0.0;
    length *= (face - zeta_) / (tzeta - zeta_);
    tx = x_ + length * dirX_;
    ty = y_ + length * dirY_;
    tzeta = face;
  }
  TFlowElement element = element_;
  if (!WalkToElement(element, tx, ty, 4 * model_.NodeCount() + 16)) return End(TFlowStop::OutsideModel);
  if (settings_.StopInMarkedArea) {
    const auto corners = ElementCorners(element);
    if (corners[0]->IsMarked() && corners[1]->IsMarked() && corners[2]->IsMarked())
      return End(TFlowStop::IntoMarkedArea);
  }
  const TGeometry g = Geometry(element, tx, ty, k_);
  if (g.DoubleArea == 0.0) return End(TFlowStop::OutsideModel);
  const double tz = g.Bottom + (1.0 - tzeta) * g.D;
  out_.Host->PenAquifer(k_);
  out_.Host->Segment(x_, y_, tx, ty);
  const double stepDays = std::max(length / speed_, 0.0001);
  const double px = x_, py = y_, pz = z_, pzeta = zeta_;
  const auto at = [&](double f, double& x, double& y, double& z) {
    x = px + f * (tx - px);
    y = py + f * (ty - py);
    z = pz + f * (tz - pz);
  };
  element_ = element;
  stepX_ = length * dirX_;
  stepY_ = length * dirY_;
  stepW_ = length * dirW_;
  haveStep_ = true;
  if (!out_.Host->Visible(tx, ty)) {
    x_ = tx;
    y_ = ty;
    z_ = tz;
    zeta_ = tzeta;
    elapsed_ += stepDays;
    recorded_ = false;
    return End(TFlowStop::OffScreen);
  }
  // Time marks on the step, with a "da" of the step's end before each.
  bool endRecorded = false;
  while (settings_.TimeStep != 0.0 && nextMark_ <= elapsed_ + stepDays && (maxDays_ == 0.0 || nextMark_ <= maxDays_) &&
         !out_.Host->StopRequested()) {
    double mx, my, mz;
    at((nextMark_ - elapsed_) / stepDays, mx, my, mz);
    if (out_.File || out_.Path) Draw(tx, ty, tz, elapsed_ + stepDays);
    endRecorded = true;
    MarkAt(mx, my, mz, nextMark_, k_);
    nextMark_ = NextMark(nextMark_, settings_.TimeStep);
  }
  if (maxDays_ > 0.0 && elapsed_ + stepDays >= maxDays_) {
    const double f = (maxDays_ - elapsed_) / stepDays;
    at(f, x_, y_, z_);
    zeta_ = pzeta + f * (tzeta - pzeta);
    elapsed_ = maxDays_;
    Draw(x_, y_, z_, elapsed_);
    return End(TFlowStop::MaxTravelTime);
  }
  elapsed_ += stepDays;
  x_ = tx;
  y_ = ty;
  z_ = tz;
  zeta_ = tzeta;
  recorded_ = endRecorded;

  if (crossing != 0) {
    // Through the aquitard, vertically, with the discharge through it.
    Draw(x_, y_, z_, elapsed_);
    const bool up = crossing < 0;
    const double v = up ? g.FluxTop : g.FluxBottom;
    if (!(-settings_.Direction * v * (up ? 1.0 : -1.0) > 0.0)) return End(TFlowStop::NoHeadGradient);
    if (up && k_ == 1) {
      zeta_ = 0.0;
      return End(TFlowStop::StopNearNode);
    }
    if (signChanges_ > 2) return End(TFlowStop::StepTooSmall);
    const int next = up ? k_ - 1 : k_ + 1;
    const int deeper = std::max(k_, next);
    out_.Host->PenAquifer(deeper);
    out_.Host->Mark(x_, y_);
    const double days = std::fabs((up ? g.Above : g.Below) / v) * settings_.Porosity;
    const double zTo = up ? g.Top + g.Above : g.Bottom - g.Below;
    if (out_.File) out_.File->Line(AquiferRecord(next));
    if (!Passage(z_, zTo, days, deeper)) return;
    k_ = next;
    zeta_ = up ? 1.0 : 0.0;
    z_ = zTo;
    recorded_ = false;
    haveStep_ = false;
    nextLength_ = 0.0;  // starts again at 0.01 Lmax
  } else if (++sinceRecord_ >= RecordEvery) {
    Draw(x_, y_, z_, elapsed_);
  }
  if (out_.Host->StopRequested()) return End(TFlowStop::KeyboardInterrupt);
  if (steps_ == 20) out_.Host->Status("");
  if (maxDays_ > 0.0 && elapsed_ >= maxDays_) return End(TFlowStop::MaxTravelTime);
  ChooseStep(haveStep_);
}

}  // namespace aquarond
