#include "flow/TEDrawFlowlines.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "calc/balance/FlowVector.h"
#include "flow/FlowlineFile.h"
#include "flow/TLine3D.h"
#include "flow/TStroomBaan.h"
#include "model/TModel.h"
#include "model/Tnode.h"
#include "support/Errors.h"
#include "support/NumberText.h"
#include "support/Rounding.h"

namespace aquarond {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double MaxTurn = 0.0261799;  ///< largest accepted turn of a step, rad (1.5 degrees)
constexpr int RecordEvery = 5;         ///< a "da" record every fifth step
constexpr int DrawnState = 5;          ///< ViewState of a node drawn on the map

/// Twice the signed area of (p, q, r), m2; positive when counter-clockwise.
double Cross(double px, double py, double qx, double qy, double rx, double ry) {
  return (qx - px) * (ry - py) - (rx - px) * (qy - py);
}

/// Direction of a vector in 0 .. 2 pi: arctan(vy / vx), plus pi for vx < 0; pi/2 or 3 pi/2 by
/// the sign of vy when vx is 0.
double VectorAngle(double vx, double vy) {
  if (vx == 0.0) return vy >= 0.0 ? Pi / 2.0 : 1.5 * Pi;
  double angle = std::atan(vy / vx);
  if (vx < 0.0) angle += Pi;
  if (angle < 0.0) angle += 2.0 * Pi;
  return angle;
}

/// The turn between two directions, rad; differences near a full turn count by their distance
/// to it.
double TurnAngle(double a1, double a2) {
  double turn = std::fabs(a1 - a2);
  if (turn > 2.0 * Pi - 0.1) turn = 2.0 * Pi - turn;
  return turn;
}

/// Neighbour slot after k around node (cyclic); 0 when that pair would close the ring of a
/// boundary node.
int NextSlot(const Tnode& node, int k) {
  const int degree = node.Degree();
  if (k < degree) return k + 1;
  return node.IsBoundary() ? 0 : 1;
}

/// Neighbour slot before k (cyclic); 0 for the closing pair of a boundary node.
int PreviousSlot(const Tnode& node, int k) {
  if (k > 1) return k - 1;
  return node.IsBoundary() ? 0 : node.Degree();
}

/// The slot of the pair (k, k + 1) that exists: k in 1 .. degree - 1, or degree for a node that
/// is not a boundary node.
bool PairExists(const Tnode& node, int k) {
  const int degree = node.Degree();
  if (degree < 2 || k < 1) return false;
  return k < degree || (k == degree && !node.IsBoundary());
}

/// Sub-areas of the point in the element (c, a, b): against the edges opposite c, a and b, m2
/// (twice the areas), and their sum 2A.
struct TSubAreas {
  double C = 0.0, A = 0.0, B = 0.0, Sum = 0.0;
};

TSubAreas SubAreas(const std::array<const Tnode*, 3>& corners, double x, double y) {
  const Tnode& c = *corners[0];
  const Tnode& a = *corners[1];
  const Tnode& b = *corners[2];
  TSubAreas s;
  s.C = Cross(a.X, a.Y, b.X, b.Y, x, y);
  s.A = Cross(b.X, b.Y, c.X, c.Y, x, y);
  s.B = Cross(c.X, c.Y, a.X, a.Y, x, y);
  s.Sum = Cross(c.X, c.Y, a.X, a.Y, b.X, b.Y);
  return s;
}

}  // namespace

std::string FlowStopText(TFlowStop stop) {
  switch (stop) {
    case TFlowStop::NoHeadGradient: return "No head gradient  ";
    case TFlowStop::IntoMarkedArea: return "Into marked area  ";
    case TFlowStop::OutsideModel: return "Outside model     ";
    case TFlowStop::KeyboardInterrupt: return "Keyboard interrupt";
    case TFlowStop::OffScreen: return "Off screen        ";
    case TFlowStop::MaxTravelTime: return "Max travel time   ";
    case TFlowStop::StepTooSmall:  // stops of 3-dimensional lines only
    case TFlowStop::StopNearNode:
    case TFlowStop::IntoWell:
    case TFlowStop::None: break;
  }
  return " ";
}

std::string FlowStopText3D(TFlowStop stop, int node) {
  switch (stop) {
    case TFlowStop::StepTooSmall: return "Step size too small ";
    case TFlowStop::OutsideModel: return "Outside model       ";
    case TFlowStop::KeyboardInterrupt: return "Keyboard Interrupt  ";
    case TFlowStop::NoHeadGradient: return "No head gradient    ";
    case TFlowStop::OffScreen: return "Off screen          ";
    case TFlowStop::StopNearNode: return "Stop near node " + FormatInt(node, 4);
    case TFlowStop::IntoWell: return "Into well           ";
    case TFlowStop::IntoMarkedArea: return "Into marked area    ";
    case TFlowStop::MaxTravelTime: return "Maximum travel time ";
    case TFlowStop::None: break;
  }
  return " ";
}

std::array<const Tnode*, 3> ElementCorners(const TFlowElement& element) {
  const Tnode& centre = *element.Centre;
  const int next = element.K < centre.Degree() ? element.K + 1 : 1;
  return {&centre, centre.Neighbours.Get(element.K), centre.Neighbours.Get(next)};
}

bool LocateStartElement(const Tnode& centre, double x, double y, TFlowElement& element) {
  for (int k = 1; k <= centre.Degree(); ++k) {
    if (!PairExists(centre, k)) continue;
    const TFlowElement candidate{&centre, k};
    const TSubAreas s = SubAreas(ElementCorners(candidate), x, y);
    if (s.C >= 0.0 && s.A >= 0.0 && s.B >= 0.0) {
      element = candidate;
      return true;
    }
  }
  return false;
}

bool WalkToElement(TFlowElement& element, double x, double y, int maxSteps) {
  for (int step = 0; step < maxSteps; ++step) {
    const auto corners = ElementCorners(element);
    const TSubAreas s = SubAreas(corners, x, y);
    if (s.C >= 0.0 && s.A >= 0.0 && s.B >= 0.0) return true;
    if (s.C < 0.0) {
      // Beyond the outer edge a - b: on to the triangle across it, centred on b, from a.
      const Tnode& a = *corners[1];
      const Tnode& b = *corners[2];
      int slot = 0;
      for (int k = 1; k <= b.Degree(); ++k)
        if (b.Neighbours.Get(k) == &a) slot = k;
      if (!PairExists(b, slot)) return false;
      element = {&b, slot};
    } else if (s.A < 0.0) {
      // Beyond the edge from the centre to b: the next pair.
      const int slot = NextSlot(*element.Centre, element.K);
      if (slot == 0 || !PairExists(*element.Centre, slot)) return false;
      element.K = slot;
    } else {
      // Beyond the edge from the centre to a: the pair before.
      const int slot = PreviousSlot(*element.Centre, element.K);
      if (slot == 0) return false;
      element.K = slot;
    }
  }
  return false;
}

std::vector<int> FlowlineStartNodes(const TModel& model, int currentNode, int activeLabel) {
  std::vector<int> nodes;
  const int count = model.NodeCount();
  if (currentNode < 1 || currentNode > count) return nodes;
  const int label = model.Node(currentNode)->LabelIndex(activeLabel);
  for (int i = 0; i < count; ++i) {
    const int number = (currentNode - 1 + i) % count + 1;
    const Tnode& node = *model.Node(number);
    if (node.ViewState != DrawnState || node.LabelIndex(activeLabel) != label) continue;
    if (number != currentNode && label < 0) continue;
    nodes.push_back(number);
  }
  return nodes;
}

double NextLogarithmicMark(double markDays) {
  const long long tenths = RoundToInt(10.0 * std::log10(markDays / 3.6524));
  return tenths % 10 == 0 ? markDays * 2.5 : markDays * 2.0;
}

std::string TFlowlineFileNames::Propose(const std::string& baseName, int fileMode) const {
  const char letter = fileMode == 1 ? ShortLetter : FlowlineLetter;
  const std::string extension =
      std::string(".") + letter + FormatInt(FileNumber % 100 / 10, 1) + FormatInt(FileNumber % 10, 1);
  std::filesystem::path name(baseName);
  name.replace_extension(extension);
  return name.string();
}

void TFlowlineFileNames::Started(const std::string& name, int fileMode) {
  const std::string extension = std::filesystem::path(name).extension().string();
  FileName = name;
  NameToChoose = false;
  int number = 0;
  if (extension.size() >= 2) {
    (fileMode == 1 ? ShortLetter : FlowlineLetter) = extension[1];
    if (extension.size() >= 4 && ParseInt(extension.substr(2, 2), number)) {
      FileNumber = number + 1;
      return;
    }
  }
  FileNumber = 1;
}

// --- the run ---------------------------------------------------------------------------------------

/// Velocity at a point of an element.
struct TVelocity {
  TFlowStop Stop = TFlowStop::None;
  double DirX = 0.0, DirY = 0.0;  ///< unit direction of travel (the direction setting applied)
  double Speed = 0.0;             ///< m/d
  double DoubleArea = 0.0;        ///< 2A of the element, m2
};

struct TEDrawFlowlines::TRun {
  TModel* Model = nullptr;
  TFlowlineHost* Host = nullptr;
  TFlowlineFileWriter* File = nullptr;   ///< flowline file (file mode 2)
  TFlowlineFileWriter* Short = nullptr;  ///< short file (file mode 1, 3-dimensional runs)
  TStroomBaan* Path = nullptr;
  TFlowlineSettings Settings;
  std::unique_ptr<TNodeFlowCache> Flow;  ///< 3-dimensional runs: vectors and fluxes per aquifer
  std::unique_ptr<TLine3D> Line3D;       ///< 3-dimensional runs: the line in hand
  int StopCount = 0;                     ///< lines counted for the stop texts (up to 40)
  bool ShowStops = false;                ///< the lines of the node in hand show their stops
  bool Cache = true;
  long MaxSteps = 0;
  int HeaderAquifer = 1;  ///< the run's aquifer (0 = top head)
  int Aquifer = 1;        ///< the aquifer whose heads drive the lines
  int CurrentNode = 0;
  std::vector<int> StartNodes;
  std::size_t NodeIndex = 0;
  std::vector<std::array<double, 2>> Vectors;  ///< cached flow vectors by node number - 1, m2/d
  std::vector<char> Known;                     ///< cached flags
  bool Finished = false;
  bool StopAll = false;
  std::vector<TTracedLine> Lines;
  TFlowStop LastStop = TFlowStop::None;

  // The start node in hand.
  bool NodeActive = false;
  const Tnode* Node = nullptr;
  int Q = 1, R = 1, Level = 1, LineIndex = 1;
  bool Well = false;
  double Rho = 0.0, Theta = 0.0, Delta = 0.0, EndAngle = 0.0;

  // The line in hand.
  bool LineActive = false;
  TFlowElement Element;
  double PX = 0, PY = 0, TX = 0, TY = 0;  ///< previous and trial point, m
  double DirX = 0, DirY = 0;              ///< direction at the trial point
  double StepLength = 0;                  ///< length of the step from P to T, m
  double L = 0, Lmax = 0, Lmin = 0;       ///< step lengths, m
  double Elapsed = 0, NextMark = 0;       ///< days
  double LastX = 0, LastY = 0;            ///< last point reached, m
  double RecordedX = 0, RecordedY = 0;    ///< last point recorded in the file
  int SinceRecord = 0;
  long Steps = 0;
  TTracedLine Result;

  bool Writing() const { return File != nullptr || Path != nullptr; }
  double Discharge(const Tnode& node) const {
    return HeaderAquifer == 0 ? 0.0 : node.Layers[static_cast<std::size_t>(Aquifer)].Q;
  }

  std::array<double, 2> FlowVector(const Tnode& node) {
    const auto index = static_cast<std::size_t>(node.Number - 1);
    if (Cache && Known[index]) return Vectors[index];
    Tnode& writable = *Model->Node(node.Number);
    NodeFlowVector(*Model, writable, Aquifer);
    Vectors[index] = {writable.VX, writable.VY};
    Known[index] = 1;
    return Vectors[index];
  }

  TVelocity Evaluate(const TFlowElement& element, double x, double y) {
    TVelocity v;
    const auto corners = ElementCorners(element);
    const TSubAreas s = SubAreas(corners, x, y);
    v.DoubleArea = s.Sum;
    if (s.Sum == 0.0) {
      v.Stop = TFlowStop::OutsideModel;
      return v;
    }
    const auto n = static_cast<std::size_t>(Aquifer);
    const Tnode& c = *corners[0];
    const Tnode& a = *corners[1];
    const Tnode& b = *corners[2];
    // Head gradient of the element's linear head (-), times its mean |kD| (m2/d).
    const double hc = c.Layers[n].H, ha = a.Layers[n].H, hb = b.Layers[n].H;
    const double gx = (hc * (a.Y - b.Y) + ha * (b.Y - c.Y) + hb * (c.Y - a.Y)) / s.Sum;
    const double gy = (hc * (b.X - a.X) + ha * (c.X - b.X) + hb * (a.X - c.X)) / s.Sum;
    const double meanT = (std::fabs(c.Layers[n].T) + std::fabs(a.Layers[n].T) + std::fabs(b.Layers[n].T)) / 3.0;
    const double nD = Settings.Porosity * Settings.Thickness;  // m
    if (std::hypot(gx, gy) * meanT / nD == 0.0) {
      v.Stop = TFlowStop::NoHeadGradient;
      return v;
    }
    const std::array<double, 3> w{s.C / s.Sum, s.A / s.Sum, s.B / s.Sum};
    double sumX = 0.0, sumY = 0.0, dirX = 0.0, dirY = 0.0;
    for (std::size_t j = 0; j < 3; ++j) {
      const Tnode& node = *corners[j];
      const auto vec = FlowVector(node);
      sumX += vec[0];
      sumY += vec[1];
      dirX += w[j] * vec[0];
      dirY += w[j] * vec[1];
      const double q = node.Layers[n].Q;  // m3/d, positive = abstraction
      if (q != 0.0) {
        // Radial term of the well, pointing away from an abstraction (up the gradient).
        const double rx = x - node.X, ry = y - node.Y;
        const double d2 = std::max(rx * rx + ry * ry, 0.0001);
        const double f = w[j] * q * (2.0 - w[j]) / (2.0 * Pi * d2);
        dirX += rx * f;
        dirY += ry * f;
        if (node.IsBoundary()) {
          dirX -= w[j] * vec[0];
          dirY -= w[j] * vec[1];
        }
      }
    }
    v.Speed = std::hypot(sumX, sumY) / (3.0 * nD);
    const double length = std::hypot(dirX, dirY);
    if (length == 0.0 || v.Speed == 0.0) {
      v.Stop = TFlowStop::NoHeadGradient;
      return v;
    }
    v.DirX = Settings.Direction * dirX / length;
    v.DirY = Settings.Direction * dirY / length;
    return v;
  }

  // --- records ---------------------------------------------------------------------------------

  void RecordMove(double x, double y) {
    if (File) {
      File->LineEnd();
      File->Line(Record2D("ma", x, y));
    }
    if (Path) Path->StartLine({x, y, 0.0, Aquifer});
    RecordedX = x;
    RecordedY = y;
  }

  void RecordDraw(double x, double y) {
    if (File) File->Line(Record2D("da", x, y));
    if (Path) Path->AddPoint({x, y, 0.0, Aquifer});
    RecordedX = x;
    RecordedY = y;
  }

  void RecordMark(double x, double y) {
    RecordDraw(TX, TY);
    if (File) {
      File->Line(MarkRecord2D(x, y));
      File->Line(Record2D("ma", x, y));
    }
    if (Path) Path->AddMark({x, y, 0.0, Aquifer});
  }

  // --- start nodes and lines -----------------------------------------------------------------------

  void StartNode(int number) {
    Node = Model->Node(number);
    const Tnode& node = *Node;
    Well = Discharge(node) != 0.0;
    Q = Well ? std::max(1, Settings.LinesPerWell) : 1;
    const double levels = std::fabs(Settings.Levels);
    R = levels < 1.0000005 ? 1 : static_cast<int>(RoundToInt(levels));
    if (Short) {
      const int label = node.LabelIndex(Settings.ActiveLabel);
      Short->Line(ShortSummaryLine(Discharge(node), Q * R, number,
                                   label >= 0 ? Model->LabelText(node, Settings.ActiveLabel) : std::string()));
    } else if (File && number != CurrentNode) {
      File->LineEnd();
      File->Text(NodeLineText(number, Q * R));
    }
    // Stop texts show while tracing without a file, for the first 40 lines.
    ShowStops = Settings.FileMode == 0 && StopCount < 40;
    StopCount = std::min(40, StopCount + Q * R);
    double around = 0.0;
    for (const Tnode* neighbour : node.Neighbours) around += std::hypot(neighbour->X - node.X, neighbour->Y - node.Y);
    Rho = 0.001 * around * (Q * R == 1 ? 0.01 : 1.0);
    if (Well && node.IsBoundary() && node.Degree() >= 2) {
      // Spread over the interior angle, from the first neighbour to the last.
      const Tnode& first = *node.Neighbours.Get(1);
      const Tnode& last = *node.Neighbours.Get(node.Degree());
      const double alpha = VectorAngle(first.X - node.X, first.Y - node.Y);
      Delta = VectorAngle(last.X - node.X, last.Y - node.Y) - alpha;
      while (Delta < 0.0) Delta += 2.0 * Pi;
      while (Delta > 2.0 * Pi) Delta -= 2.0 * Pi;
      Theta = alpha + Delta * 0.5 / Q / R;
      EndAngle = alpha + Delta;
    } else {
      const auto vec = FlowVector(node);
      Theta = VectorAngle(vec[0], vec[1]) + Pi / Q + (Settings.Direction > 0.0 ? Pi : 0.0);
      Delta = 2.0 * Pi;
      EndAngle = 2.0 * Pi;
    }
    Level = 1;
    LineIndex = 1;
    NodeActive = true;
  }

  /// Starts the next line of the node in hand; false when its lines are done.
  bool NextLine() {
    if (Level > R) return false;
    if (Host->StopRequested()) {
      StopAll = true;
      LastStop = TFlowStop::KeyboardInterrupt;
      Host->Status(Settings.ThreeD ? FlowStopText3D(LastStop, 0) : FlowStopText(LastStop));
      return false;
    }
    StartLine(Theta);
    Theta += Delta / Q;
    if (++LineIndex > Q) {
      LineIndex = 1;
      ++Level;
      if (Well) Theta += Delta / Q / R;
    }
    if (Theta > EndAngle) Theta -= Delta;
    return true;
  }

  void StartLine(double theta) {
    const Tnode& node = *Node;
    const double sx = node.X + Rho * std::cos(theta);
    const double sy = node.Y + Rho * std::sin(theta);
    if (Settings.ThreeD) {
      LineActive = true;
      Line3D->ShowStops = ShowStops;
      Line3D->Start(static_cast<int>(Lines.size()) + 1, node, sx, sy, HeaderAquifer, Level, R);
      if (!Line3D->Active()) EndLine3D();
      return;
    }
    Host->Status(std::to_string(node.Number));
    Result = {};
    Result.Number = static_cast<int>(Lines.size()) + 1;
    Result.StartNode = node.Number;
    Result.StartX = sx;
    Result.StartY = sy;
    LineActive = true;
    Steps = 0;
    SinceRecord = 0;
    Elapsed = 0.0;
    NextMark = std::fabs(Settings.TimeStep) * DaysPerYear;
    PX = TX = LastX = sx;
    PY = TY = LastY = sy;
    if (Writing()) RecordMove(sx, sy);
    if (!LocateStartElement(node, sx, sy, Element)) return EndLine(TFlowStop::OutsideModel);
    const TVelocity v = Evaluate(Element, sx, sy);
    if (v.Stop != TFlowStop::None) return EndLine(v.Stop);
    Lmax = 0.04 * std::sqrt(v.DoubleArea);
    Lmin = 0.001 * Lmax;
    L = 0.01 * Lmax;
    StepLength = L;
    TX = sx + L * v.DirX;
    TY = sy + L * v.DirY;
  }

  void EndLine(TFlowStop stop) {
    if (Writing() && (LastX != RecordedX || LastY != RecordedY)) RecordDraw(LastX, LastY);
    Result.EndX = LastX;
    Result.EndY = LastY;
    Result.TimeDays = Elapsed;
    Result.Stop = stop;
    Host->Status(FlowStopText(stop));
    Lines.push_back(Result);
    LastStop = stop;
    LineActive = false;
    if (stop == TFlowStop::KeyboardInterrupt) StopAll = true;
  }

  /// Takes the result of the 3-dimensional line that ended.
  void EndLine3D() {
    Lines.push_back(Line3D->Result());
    LastStop = Line3D->Result().Stop;
    LineActive = false;
    if (LastStop == TFlowStop::KeyboardInterrupt) StopAll = true;
  }

  /// One step of the line in hand: from the previous point P to the trial point T.
  void Step() {
    if (Settings.ThreeD) {
      Line3D->Step();
      if (!Line3D->Active()) EndLine3D();
      return;
    }
    if (++Steps > MaxSteps) return EndLine(TFlowStop::NoHeadGradient);
    TFlowElement element = Element;
    if (!WalkToElement(element, TX, TY, 4 * Model->NodeCount() + 16)) return EndLine(TFlowStop::OutsideModel);
    if (Settings.StopInMarkedArea) {
      const auto corners = ElementCorners(element);
      if (corners[0]->IsMarked() && corners[1]->IsMarked() && corners[2]->IsMarked())
        return EndLine(TFlowStop::IntoMarkedArea);
    }
    const TVelocity v = Evaluate(element, TX, TY);
    if (v.Stop != TFlowStop::None) return EndLine(v.Stop);
    Element = element;
    Host->Segment(PX, PY, TX, TY);
    LastX = TX;
    LastY = TY;
    if (Writing() && ++SinceRecord == RecordEvery) {
      RecordDraw(TX, TY);
      SinceRecord = 0;
    }
    const double stepTime = StepLength / v.Speed;  // days
    if (!Host->Visible(TX, TY)) {
      Elapsed += stepTime;
      return EndLine(TFlowStop::OffScreen);
    }
    const double maxDays = Settings.MaxTime * DaysPerYear;
    while (Settings.TimeStep != 0.0 && NextMark <= Elapsed + stepTime && (maxDays == 0.0 || NextMark <= maxDays)) {
      // The mark lies on the step at the fraction of its time.
      const double f = (NextMark - Elapsed) / stepTime;
      const double mx = PX + f * (TX - PX), my = PY + f * (TY - PY);
      Host->Mark(mx, my);
      if (Writing()) {
        RecordMark(mx, my);
        SinceRecord = 0;
      }
      NextMark = Settings.TimeStep > 0.0 ? NextMark + Settings.TimeStep * DaysPerYear : NextLogarithmicMark(NextMark);
    }
    Elapsed += stepTime;

    // Step control: the turn between this step and the sum of this step and the next.
    Lmax = 0.04 * std::sqrt(v.DoubleArea);
    Lmin = 0.001 * Lmax;
    const double stepX = TX - PX, stepY = TY - PY;
    const double stepAngle = VectorAngle(stepX, stepY);
    double turn = 0.0;
    for (;;) {
      turn = TurnAngle(stepAngle, VectorAngle(stepX + L * v.DirX, stepY + L * v.DirY));
      if (turn <= MaxTurn) break;
      L *= 0.5;
      if (L < Lmin) return EndLine(TFlowStop::NoHeadGradient);
    }
    const double nextLength = L;
    if (L < Lmax) {
      if (turn < 0.74 * MaxTurn)
        L *= 1.2;
      else if (turn > 0.9 * MaxTurn)
        L *= 0.8;
    }
    if (L < Lmin) return EndLine(TFlowStop::NoHeadGradient);
    if (Host->StopRequested()) return EndLine(TFlowStop::KeyboardInterrupt);
    if (maxDays > 0.0 && Elapsed >= maxDays) return EndLine(TFlowStop::MaxTravelTime);
    PX = TX;
    PY = TY;
    TX += nextLength * v.DirX;
    TY += nextLength * v.DirY;
    StepLength = nextLength;
  }
};

// --- TEDrawFlowlines ---------------------------------------------------------------------------------

TEDrawFlowlines::TEDrawFlowlines() = default;
TEDrawFlowlines::~TEDrawFlowlines() = default;

TFlowlineHeader TEDrawFlowlines::Header(int currentNode, int aquifer) const {
  TFlowlineHeader header;
  header.CurrentNode = currentNode;
  header.Aquifer = aquifer;
  header.Backward = Settings.Direction > 0.0;
  header.LinesPerWell = Settings.LinesPerWell;
  header.MaxTimeYears = Settings.MaxTime;
  header.TimeStepYears = Settings.TimeStep;
  header.ThreeD = Settings.ThreeD;
  header.Levels = Settings.Levels;
  header.Thickness = Settings.Thickness;
  header.Porosity = Settings.Porosity;
  header.StopMarks = Settings.StopInMarkedArea;
  return header;
}

void TEDrawFlowlines::Begin(TModel& model, int aquifer, int currentNode, std::vector<int> startNodes,
                            TFlowlineHost& host, TFlowlineFileWriter* file, TStroomBaan* path) {
  if (!Settings.ThreeD && !(Settings.Thickness > 0.0)) throw TDataError("No valid thickness");
  if (!(Settings.Porosity > 0.0)) throw TDataError("No valid porosity");
  if (model.LayerCount() < 1) throw TDataError("The model has no aquifer");
  if (Settings.ThreeD && !model.HasThickness()) throw TDataError("Thickness unit missing");
  if (aquifer < 0 || aquifer > model.LayerCount())
    throw TDataError("Aquifer " + std::to_string(aquifer) + " is not in the model (1 .. " +
                     std::to_string(model.LayerCount()) + ")");
  for (int node : startNodes)
    if (node < 1 || node > model.NodeCount())
      throw TDataError("Node " + std::to_string(node) + " is not in the model (1 .. " +
                       std::to_string(model.NodeCount()) + ")");
  run_ = std::make_unique<TRun>();
  TRun& run = *run_;
  run.Model = &model;
  run.Host = &host;
  const bool shortFile = Settings.ThreeD && Settings.FileMode == 1;
  run.File = shortFile ? nullptr : file;
  run.Short = shortFile ? file : nullptr;
  run.Path = shortFile ? nullptr : path;
  run.Settings = Settings;
  if (!Settings.ThreeD) {
    run.Settings.Levels = 0.5;  // one level in a 2-dimensional run
    Settings.Levels = 0.5;
  }
  run.Cache = CacheFlowVectors;
  run.MaxSteps = MaxStepsPerLine;
  run.HeaderAquifer = aquifer;
  run.Aquifer = std::max(1, aquifer);
  run.CurrentNode = currentNode;
  run.StartNodes = std::move(startNodes);
  run.Vectors.assign(static_cast<std::size_t>(model.NodeCount()), {0.0, 0.0});
  run.Known.assign(static_cast<std::size_t>(model.NodeCount()), 0);
  if (Settings.ThreeD) {
    run.Flow = std::make_unique<TNodeFlowCache>(model, CacheFlowVectors);
    run.Line3D = std::make_unique<TLine3D>(model, run.Settings, *run.Flow,
                                           TLine3DOutput{&host, run.File, run.Short, run.Path}, MaxStepsPerLine);
  }
}

bool TEDrawFlowlines::Continue(long stepBudget) {
  if (!run_ || run_->Finished) return false;
  TRun& run = *run_;
  while (stepBudget-- > 0) {
    if (run.LineActive) {
      run.Step();
      if (!run.LineActive && run.Line3D && run.Line3D->Held()) return true;  // the host holds the stop text
      continue;
    }
    if (!run.StopAll && run.NodeActive && run.NextLine()) {
      if (!run.LineActive && run.Line3D && run.Line3D->Held()) return true;
      continue;
    }
    run.NodeActive = false;
    if (run.StopAll || run.NodeIndex >= run.StartNodes.size()) {
      run.Finished = true;
      return false;
    }
    run.StartNode(run.StartNodes[run.NodeIndex++]);
  }
  return true;
}

void TEDrawFlowlines::Run() {
  while (Continue(100000)) {
  }
}

bool TEDrawFlowlines::Running() const { return run_ && !run_->Finished; }

const std::vector<TTracedLine>& TEDrawFlowlines::Lines() const {
  static const std::vector<TTracedLine> none;
  return run_ ? run_->Lines : none;
}

TFlowStop TEDrawFlowlines::LastStop() const { return run_ ? run_->LastStop : TFlowStop::None; }

}  // namespace aquarond
