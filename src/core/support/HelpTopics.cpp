/*
 * Turns help-context numbers into a manual page and a heading anchor through one constant table.
 * HelpTopics hands out the whole table, and FindHelpTopic binary-searches it, so the table's
 * ascending context order is a precondition of every lookup: an entry out of order can make
 * lookups miss. The table has static storage and its strings are literals, so returned pointers
 * and string views stay valid for the whole run.
 */
#include "HelpTopics.h"

#include <algorithm>
#include <array>

namespace aquarond {

namespace {
using namespace HelpContext;

// The one place that says where each help context leads. Kept in ascending context order.
constexpr std::array Topics{
    THelpTopic{Contents, "index.md", "aquarond-manual"},
    THelpTopic{MainWindow, "main-window.md", "the-main-window"},
    THelpTopic{Tutorial, "tutorial.md", "tutorial"},
    THelpTopic{DataPanel, "data-panel.md", "the-data-panel"},
    THelpTopic{JumpToNode, "marking.md", "jump-to-node"},
    THelpTopic{MarkNodes, "marking.md", "mark-nodes-and-mark-labels"},
    THelpTopic{MapOptions, "map-view.md", "map-options"},
    THelpTopic{Legend, "map-view.md", "legend"},
    THelpTopic{Contours, "contours.md", "contours"},
    THelpTopic{ModelInformation, "files.md", "model-information"},
    THelpTopic{AsciiExport, "import-export.md", "special-ascii-files"},
    THelpTopic{Calculation, "calculation.md", "the-calculation-window"},
    THelpTopic{WaterBalance, "water-balance.md", "water-balance"},
    THelpTopic{TimeCurves, "time-curves.md", "time-curves"},
    THelpTopic{NewGrid, "grid-generator.md", "new-grid"},
    THelpTopic{GridGenerator, "grid-generator.md", "the-generator-input"},
    THelpTopic{ProjectInformation, "grid-generator.md", "project-information"},
    THelpTopic{Hexagon, "grid-generator.md", "hexagon"},
    THelpTopic{Aquifers, "grid-generator.md", "create-aquifers"},
    THelpTopic{ProjectOpen, "files.md", "opening-files"},
    THelpTopic{ProjectSave, "files.md", "saving-files"},
    THelpTopic{ProjectManager, "project-manager.md", "project-manager"},
    THelpTopic{AddToProject, "project-manager.md", "add-to-project"},
    THelpTopic{InterpolationOptions, "interpolation.md", "interpolation-options"},
    THelpTopic{Flowlines, "flowlines.md", "the-flowline-dialog"},
    THelpTopic{CalcOptions, "calculation.md", "calculation-options"},
    THelpTopic{BatchEditor, "calculation.md", "the-batch-editor"},
    THelpTopic{FlowlineImport, "flowlines.md", "importing-flowline-files"},
    THelpTopic{ImportXyz, "interpolation.md", "import-xyz-data"},
};

}  // namespace

// A view of the table itself, so callers see the entries in context order.
std::span<const THelpTopic> HelpTopics() { return Topics; }

const THelpTopic* FindHelpTopic(int context) {
  // lower_bound gives the first entry whose context is not below the number; for example 1022
  // lands on MapOptions (1030), which the equality test below then rejects.
  const auto found = std::lower_bound(Topics.begin(), Topics.end(), context,
                                      [](const THelpTopic& topic, int number) { return topic.Context < number; });
  // Null both when the search runs past the last entry (any number above 2731) and when it stops
  // at a larger context.
  return found != Topics.end() && found->Context == context ? &*found : nullptr;
}

}  // namespace aquarond
