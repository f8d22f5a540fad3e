#pragma once
/// The flowline tracer: follows particles from start points near nodes through the triangles of
/// the network, forward with the flow or backward against it, accumulates their travel time,
/// puts time marks on the lines, and hands every segment and mark to a host (the map, or
/// nothing in a headless run). It works in pieces of a bounded number of steps, so that a window
/// can drive it from a timer and stay responsive.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace aquarond {

class TModel;
class Tnode;
class TStroomBaan;
class TFlowlineFileWriter;
struct TFlowlineHeader;

/// Days in a year: travel times are kept in days and shown in years.
inline constexpr double DaysPerYear = 365.24;

/// The tracer's settings. They live as long as the program (the main window owns the tracer),
/// so a run starts from what the last one used.
struct TFlowlineSettings {
  double Direction = -1.0;        ///< -1 forward (downstream), +1 backward (upstream)
  int FileMode = 2;               ///< 0 no file, 1 short file, 2 flowline file
  int LinesPerWell = 8;           ///< lines around a node with a discharge, 1 .. 1000
  double TimeStep = -10.0;        ///< mark interval, years; 0 no marks; negative: logarithmic from |value|
  bool Logarithmic = false;       ///< the dialog's "logarithmic" box
  double Levels = 0.5;            ///< 3-dimensional start levels (a relative depth below 1.0000005)
  double MaxTime = 0.0;           ///< maximum travel time, years; 0 no limit
  double Porosity = 0.3;          ///< effective porosity (-)
  double Thickness = 50.0;        ///< saturated thickness of the 2-dimensional tracer, m
  bool StopInMarkedArea = false;  ///< a line ends when it enters an element of three marked nodes
  int ActiveLabel = 1;            ///< label set (1 .. 5) whose value selects the start nodes
  bool ThreeD = false;            ///< set per use: trace through the layer stack (thickness data loaded)
  bool operator==(const TFlowlineSettings&) const = default;
};

/// Why a line ended. The last three end only 3-dimensional lines.
enum class TFlowStop {
  None,
  NoHeadGradient,
  IntoMarkedArea,
  OutsideModel,
  KeyboardInterrupt,
  OffScreen,
  MaxTravelTime,
  StepTooSmall,  ///< the step control found no step that turns little enough
  StopNearNode,  ///< the particle left aquifer 1 upwards, at the surface
  IntoWell       ///< the step became too small at a well that takes the water in
};

/// The 18-character status text of a 2-dimensional stop: "No head gradient  ", "Into marked area  ",
/// "Outside model     ", "Keyboard interrupt", "Off screen        ", "Max travel time   ", or a
/// single blank for none.
std::string FlowStopText(TFlowStop stop);

/// The 20-character status text of a 3-dimensional stop: "Step size too small ", "Outside model       ",
/// "Keyboard Interrupt  ", "No head gradient    ", "Off screen          ", "Stop near node " and
/// node in 4 characters, "Into well           ", "Into marked area    ", "Maximum travel time ",
/// or a single blank for none.
std::string FlowStopText3D(TFlowStop stop, int node);

/// What the tracer needs of its surroundings. The map implements it on the view; a headless run
/// draws nothing and sees everything.
class TFlowlineHost {
public:
  virtual ~TFlowlineHost() = default;
  /// Draws the segment between two model points (m) in the current drawing colour.
  virtual void Segment(double x1, double y1, double x2, double y2) = 0;
  /// Draws a time mark at the model point (m).
  virtual void Mark(double x, double y) = 0;
  /// True while the model point (m) lies in the visible part of the map.
  virtual bool Visible(double x, double y) const = 0;
  /// Shows a text in the status line.
  virtual void Status(const std::string& text) = 0;
  /// True when the user asked to stop (Esc).
  virtual bool StopRequested() = 0;
  /// The pen takes the flowline colour of an aquifer (3-dimensional lines; 0 = top system).
  virtual void PenAquifer(int aquifer) { (void)aquifer; }
  /// Keeps the stop text just shown in the status line for milliseconds before the next line.
  /// Answers true when the host waits (the tracer then ends its piece at once); a host that
  /// shows nothing answers false.
  virtual bool HoldStatus(int milliseconds) {
    (void)milliseconds;
    return false;
  }
};

/// A host that draws nothing, sees every point and is never asked to stop.
class TSilentFlowlineHost : public TFlowlineHost {
public:
  void Segment(double, double, double, double) override {}
  void Mark(double, double) override {}
  bool Visible(double, double) const override { return true; }
  void Status(const std::string&) override {}
  bool StopRequested() override { return false; }
};

/// One triangle of the network as the tracer holds it: centre node and its neighbour slot K, the
/// triangle (centre, neighbour K, neighbour K + 1; after the last the first).
struct TFlowElement {
  const Tnode* Centre = nullptr;
  int K = 0;  ///< 1-based neighbour slot
  bool operator==(const TFlowElement&) const = default;
};

/// The element of a start point: the centre's neighbour pairs (K, K + 1) are tried in order, the
/// pair that closes the ring only at a node that is not a boundary node. False when the point
/// lies in none.
bool LocateStartElement(const Tnode& centre, double x, double y, TFlowElement& element);

/// Walks from element to the element that contains (x, y): across the edge opposite the centre
/// to the next centre, or to the next or previous pair of the centre. False when the walk leaves
/// the model (the missing closing pair of a boundary node) or does not end within maxSteps.
bool WalkToElement(TFlowElement& element, double x, double y, int maxSteps);

/// The three corners of an element, counter-clockwise.
std::array<const Tnode*, 3> ElementCorners(const TFlowElement& element);

/// The start nodes of a run: the nodes from the current one on in cyclic order (current,
/// current + 1, ..., last, 1, ..., current - 1) that are drawn on the map (ViewState 5) and have
/// the current node's value in label set activeLabel; apart from the current node, nodes with a
/// negative value there are left out.
std::vector<int> FlowlineStartNodes(const TModel& model, int currentNode, int activeLabel);

/// Next logarithmic mark time, days, after a mark at markDays: 2.5 times it where
/// round(10 log10(markDays / 3.6524)) is a multiple of 10, else twice it (1, 2.5, 5, 10, 25 ...).
double NextLogarithmicMark(double markDays);

/// The proposed names of flowline and short files (".#01", ".A01" and so on).
struct TFlowlineFileNames {
  int FileNumber = 1;         ///< number in the next proposed extension, 1 .. 99
  char ShortLetter = 'A';     ///< first letter of a short file's extension
  char FlowlineLetter = '#';  ///< first letter of a flowline file's extension
  bool NameToChoose = true;   ///< proposals still derive from the model's file name
  std::string FileName;       ///< the last name used or proposed

  /// The proposal for a file of fileMode (1 short, 2 flowline) from baseName (the model's file
  /// name while NameToChoose, else the last name): its extension replaced by "." + letter +
  /// the file number modulo 100 in two digits.
  std::string Propose(const std::string& baseName, int fileMode) const;
  /// Records that a file of fileMode was started under name: the next number is the two
  /// characters after the letter of its extension plus one (1 when they are no number), and
  /// that letter becomes the letter of its kind.
  void Started(const std::string& name, int fileMode);
};

/// One traced line.
struct TTracedLine {
  int Number = 0;         ///< 1-based number in the run
  int StartNode = 0;      ///< node the line started from
  double StartX = 0.0;    ///< m
  double StartY = 0.0;    ///< m
  double EndX = 0.0;      ///< last point, m
  double EndY = 0.0;      ///< m
  double TimeDays = 0.0;  ///< travel time to the last point, days
  TFlowStop Stop = TFlowStop::None;
  // 3-dimensional lines only:
  double EndZ = 0.0;      ///< elevation of the last point, m
  int EndAquifer = 0;     ///< aquifer of the last point (1 .. L)
  double EndDepth = 0.0;  ///< relative depth there: 0 top .. 1 bottom; -1 .. 0 in the aquitard above
  int EndNode = 0;        ///< the element node nearest the last point (largest weight)
};

/// The flowline tracer (2-dimensional: one aquifer of constant thickness and porosity).
///
/// A run: Begin with the model, aquifer, start nodes and host (and optionally a file writer and
/// a flow path to fill), then Continue until it answers false (or Run). Every line is traced
/// from a start point near its node:
///   - the velocity in an element is v = |V1 + V2 + V3| / (3 n D) (V the nodes' flow vectors,
///     m2/d; n porosity; D thickness, m), its direction the weighted sum of the nodes' vectors
///     plus the radial terms of wells;
///   - steps start at 0.01 Lmax (Lmax = 0.04 sqrt(2A)) and grow by 1.2 while the line turns by
///     less than 1.11 degrees, shrink by 0.8 above 1.35 degrees, and are halved above 1.5 degrees;
///   - the travel time of a step is its length over the speed at its end.
/// The nodal flow vectors are computed once per node and run (CacheFlowVectors).
class TEDrawFlowlines {
public:
  TEDrawFlowlines();
  ~TEDrawFlowlines();
  TEDrawFlowlines(const TEDrawFlowlines&) = delete;
  TEDrawFlowlines& operator=(const TEDrawFlowlines&) = delete;

  TFlowlineSettings Settings;    ///< the settings of the next run
  TFlowlineFileNames Names;      ///< proposals of file names
  bool CacheFlowVectors = true;  ///< compute each node's flow vector once per run
  /// Steps after which a line ends ("No head gradient"): a line without a maximum time can
  /// circle a node for ever.
  long MaxStepsPerLine = 200000;

  /// The header of a file of the next run.
  TFlowlineHeader Header(int currentNode, int aquifer) const;

  /// Starts a run in aquifer (1 .. L; 0, the top head, traces in aquifer 1 and counts no
  /// discharge) from the start nodes (the first is normally currentNode). The model, host, file
  /// and path are not owned and must outlive the run. Throws TDataError "No valid thickness"
  /// for a thickness <= 0 and "No valid porosity" for a porosity <= 0.
  void Begin(TModel& model, int aquifer, int currentNode, std::vector<int> startNodes, TFlowlineHost& host,
             TFlowlineFileWriter* file = nullptr, TStroomBaan* path = nullptr);
  /// Traces up to stepBudget further steps; true while more remains.
  bool Continue(long stepBudget);
  /// Continues to the end.
  void Run();
  /// True between Begin and the end of the run.
  bool Running() const;
  /// The lines traced so far.
  const std::vector<TTracedLine>& Lines() const;
  /// The stop of the last line ended, or None.
  TFlowStop LastStop() const;

private:
  struct TRun;
  std::unique_ptr<TRun> run_;
};

}  // namespace aquarond
