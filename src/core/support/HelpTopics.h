#pragma once
/// The help system: every window and dialog that offers help names a help context, a number,
/// and one table turns each number into a page of the manual (docs/manual, Markdown) and the
/// anchor of a heading on it. The numbers of 2000 and above are the ones the program has always
/// used; the windows that never had one use numbers below 2000.

#include <span>
#include <string_view>

namespace aquarond {

/// Help context numbers of the program's windows and dialogs.
namespace HelpContext {
inline constexpr int Contents = 1;                 ///< the manual's first page
inline constexpr int MainWindow = 1000;            ///< the main window, its modes and keys
inline constexpr int Tutorial = 1001;              ///< the tutorial
inline constexpr int DataPanel = 1010;             ///< the data panel and its tables
inline constexpr int JumpToNode = 1020;            ///< "Jump to node"
inline constexpr int MarkNodes = 1021;             ///< "Mark nodes" and "Mark labels"
inline constexpr int MapOptions = 1030;            ///< "Map options"
inline constexpr int Legend = 1031;                ///< the "Legend" window
inline constexpr int Contours = 1032;              ///< the contour dialog
inline constexpr int ModelInformation = 1040;      ///< "Model information"
inline constexpr int AsciiExport = 1041;           ///< "Export special ASCII file"
inline constexpr int Calculation = 1050;           ///< "Calculation of Heads"
inline constexpr int WaterBalance = 1051;          ///< the water-balance window
inline constexpr int TimeCurves = 1060;            ///< the time-curve window
inline constexpr int NewGrid = 1070;               ///< "New grid"
inline constexpr int GridGenerator = 1071;         ///< "Network grid generator", the generator's input
inline constexpr int ProjectInformation = 1072;    ///< "Project information"
inline constexpr int Hexagon = 1073;               ///< "Hexagon"
inline constexpr int Aquifers = 1074;              ///< "Aquifers" ("Create aquifers")
inline constexpr int ProjectOpen = 2021;           ///< the open dialog of a project file
inline constexpr int ProjectSave = 2031;           ///< the save dialog of a project file
inline constexpr int ProjectManager = 2111;        ///< "Project manager"
inline constexpr int AddToProject = 2112;          ///< "Add to project"
inline constexpr int InterpolationOptions = 2328;  ///< "Interpolation options"
inline constexpr int Flowlines = 2350;             ///< the flowline dialog
inline constexpr int CalcOptions = 2411;           ///< "Calculation options", page "Options"
inline constexpr int BatchEditor = 2421;           ///< "Calculation options", the batch editor
inline constexpr int FlowlineImport = 2721;        ///< the open dialog of a flowline file
inline constexpr int ImportXyz = 2731;             ///< "Import xyz-data file"
}  // namespace HelpContext

/// Where a help context leads: a page of the manual ("calculation.md") and the anchor of one of
/// its headings (empty: the top of the page).
struct THelpTopic {
  int Context = 0;
  std::string_view Page;
  std::string_view Anchor;
};

/// Every help context of the program with its page and anchor, in ascending context order.
std::span<const THelpTopic> HelpTopics();

/// The topic of a help context; null for a number the program does not use.
const THelpTopic* FindHelpTopic(int context);

/// A help system addressed by help-context numbers: the window opens the help window at the
/// topic's page and heading.
class THelpSystem {
public:
  virtual ~THelpSystem() = default;
  /// Shows the help of a context; an unknown number shows the manual's first page.
  virtual void ShowHelp(int context) = 0;
};

}  // namespace aquarond
