/*
 * Builds the lists of things the 3D viewer can show for a model and keeps the user's choices when
 * the model changes. ThreeDFlowPaths collects the map's 3D flowline layers, and Create turns the
 * model and those paths into six item lists. Defaults wraps Create with the settings of a first
 * opening, and Refresh rebuilds the lists and copies the old visible flags and colours across.
 * AddFlowlineFile reads a file into a new map layer and appends it both to FlowPaths and to the
 * flowline items, which correspond position by position.
 */
#include "charts/ModelOptions3DMap.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "flow/FlowlineFile.h"
#include "flow/TFlowLineTekening.h"
#include "mapview/TNetwerk.h"
#include "model/TModel.h"
#include "support/Errors.h"

namespace aquarond {

std::vector<T3dFlowPath> ThreeDFlowPaths(const TNetwerk& view) {
  std::vector<T3dFlowPath> paths;
  for (const auto& layer : view.Layers()) {
    // The dynamic_cast keeps only the flowline drawings; layers of any other type give null and
    // are passed over.
    const auto* flow = dynamic_cast<const TFlowLineTekening*>(layer.get());
    // The stored path points into the layer, so it stays valid only as long as the layer stays on
    // the map.
    if (flow != nullptr && flow->Path.ThreeD) paths.push_back({flow->Name, &flow->Path, flow->Color});
  }
  return paths;
}

ModelOptions3DMap ModelOptions3DMap::Create(const TModel& model, const TPalette& palette,
                                            const std::vector<T3dFlowPath>& paths) {
  ModelOptions3DMap lists;
  const int layers = model.LayerCount();
  lists.Geometry.push_back({"bounding box", true, palette[14]});
  // m runs from 0 through layers inclusive, giving layers + 1 head items. Item 0 takes one palette
  // colour, odd items another and even items a third.
  for (int m = 0; m <= layers; ++m) {
    const TColor color = m == 0 ? palette[7] : (m % 2 == 1 ? palette[12] : palette[4]);
    lists.Heads.push_back({"heads " + std::to_string(m), true, color});
  }
  if (model.HasThickness()) {
    lists.Aquifers.push_back({"top level", false, MakeColor(0, 128, 0)});
    for (int n = 1; n <= layers; ++n) {
      lists.Aquifers.push_back({"top aquifer " + std::to_string(n), false, MakeColor(255, 255, 0)});
      lists.Aquifers.push_back({"bottom aquifer " + std::to_string(n), false, MakeColor(192, 192, 192)});
    }
    for (const Tnode* node : model.Nodes) {
      // n is bounded by both the layer count and the node's own Layers size, and index 0 is never
      // looked at. Each aquifer with a non-zero Q makes one hidden well item.
      for (int n = 1; n <= layers && n < static_cast<int>(node->Layers.size()); ++n) {
        if (node->Layers[static_cast<std::size_t>(n)].Q == 0.0) continue;
        TWellItem well;
        well.Name = std::to_string(node->Number);
        well.Visible = false;
        well.Color = MakeColor(0, 0, 255);
        well.Node = node->Number;
        well.Aquifer = n;
        lists.Wells.push_back(well);
      }
    }
    for (const T3dFlowPath& path : paths)
      lists.Flowlines.push_back(NewFlowlineItem(lists.Flowlines, path.Name, path.Color, model.Width(), model.Height()));
  }
  const int registers = model.TopSystem.XtraCount();
  // The extra registers are listed whether or not the model has thickness data.
  for (int r = 1; r <= registers; ++r)
    lists.Extra.push_back({"Extra register " + std::to_string(r), false, MakeColor(0, 0, 255)});
  return lists;
}

FlowlineItem NewFlowlineItem(const std::vector<FlowlineItem>& list, std::string name, TColor color, double width,
                             double height) {
  FlowlineItem item;
  item.Name = std::move(name);
  item.Visible = true;
  item.Color = color;
  if (list.empty()) {
    // Worked: width 2000 and height 1000 give a pipe radius of 3 and a marker radius of 4.5.
    item.PipeRadius = (width + height) / 1000.0;
    item.MarkerRadius = 1.5 * item.PipeRadius;
    item.LineWidth = 1.0;
  } else {
    item.PipeRadius = list.front().PipeRadius;
    item.MarkerRadius = list.front().MarkerRadius;
    item.LineWidth = list.front().LineWidth;
  }
  return item;
}

std::string AddFlowlineFile(Map3dOptionsValue& settings, TNetwerk& view, const std::string& fileName, TColor color,
                            double width, double height) {
  const std::string name = std::filesystem::path(fileName).filename().string();
  auto layer = std::make_unique<TFlowLineTekening>(name, color, false);
  try {
    if (ReadFlowlineFile(fileName, layer->Path) != TFlowlineKind::ThreeD)
      return fileName + " is not a 3D flowline-file";
  } catch (const TAquarondError& error) {
    return error.what();
  }
  layer->Path.ThreeD = true;
  // The pointer is taken before ownership passes to the view. Moving a unique_ptr does not move
  // the object it owns, so the pointer stays valid.
  const TStroomBaan* path = &layer->Path;
  view.AddLayer(std::move(layer));
  settings.FlowPaths.push_back({name, path, color});
  settings.Items.Flowlines.push_back(NewFlowlineItem(settings.Items.Flowlines, name, color, width, height));
  return {};
}

Map3dOptionsValue Map3dOptionsValue::Defaults(const TModel& model, const TPalette& palette,
                                              std::vector<T3dFlowPath> paths) {
  Map3dOptionsValue settings;
  settings.Items = ModelOptions3DMap::Create(model, palette, paths);
  settings.FlowPaths = std::move(paths);
  // Worked: width 2000 plus height 1000 gives a well radius of 6.
  settings.WellRadius = (model.Width() + model.Height()) / 500.0;
  settings.ChangedGroups = model.HasThickness() ? (ChangedGroup::Aquifers | ChangedGroup::Wells) : ChangedGroup::Heads;
  return settings;
}

namespace {

/// Carries visible flags and colours over position by position, up to the shorter list.
template <typename Item>
void CarryOver(std::vector<Item>& fresh, const std::vector<Item>& kept) {
  // Items beyond the kept list keep Create's defaults, and kept items beyond the fresh list are
  // dropped.
  const std::size_t count = std::min(fresh.size(), kept.size());
  for (std::size_t i = 0; i < count; ++i) {
    fresh[i].Visible = kept[i].Visible;
    fresh[i].Color = kept[i].Color;
  }
}

}  // namespace

void Map3dOptionsValue::Refresh(const TModel& model, const TPalette& palette, std::vector<T3dFlowPath> paths) {
  // The fresh lists are built from paths before paths is moved into FlowPaths at the end.
  ModelOptions3DMap fresh = ModelOptions3DMap::Create(model, palette, paths);
  CarryOver(fresh.Geometry, Items.Geometry);
  CarryOver(fresh.Heads, Items.Heads);
  CarryOver(fresh.Aquifers, Items.Aquifers);
  CarryOver(fresh.Extra, Items.Extra);
  // Wells are matched by node and aquifer rather than by position, because a change in discharges
  // adds or drops wells in the middle of the list. An unmatched well keeps Create's defaults.
  for (TWellItem& well : fresh.Wells) {
    const auto kept = std::find_if(Items.Wells.begin(), Items.Wells.end(), [&](const TWellItem& old) {
      return old.Node == well.Node && old.Aquifer == well.Aquifer;
    });
    if (kept == Items.Wells.end()) continue;
    well.Visible = kept->Visible;
    well.Color = kept->Color;
  }
  CarryOver(fresh.Flowlines, Items.Flowlines);
  // Besides flag and colour, flowlines keep their three lengths, matched by position like
  // FlowPaths.
  const std::size_t flowCount = std::min(fresh.Flowlines.size(), Items.Flowlines.size());
  for (std::size_t i = 0; i < flowCount; ++i) {
    fresh.Flowlines[i].MarkerRadius = Items.Flowlines[i].MarkerRadius;
    fresh.Flowlines[i].LineWidth = Items.Flowlines[i].LineWidth;
    fresh.Flowlines[i].PipeRadius = Items.Flowlines[i].PipeRadius;
  }
  // The whole item set is replaced at once, so nothing is left from the old lists beyond what was
  // carried over.
  Items = std::move(fresh);
  FlowPaths = std::move(paths);
}

}  // namespace aquarond
