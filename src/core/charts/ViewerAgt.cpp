/*
 * Computes the network's triangles before touching any settings, so a TViewerError leaves the kept
 * settings as they were; otherwise the kept or default settings go through the window and are kept
 * again without their flow paths.
 */
#include "charts/ViewerAgt.h"

#include <utility>

#include "charts/Viewer3dScene.h"

namespace aquarond {

void ViewerAgt::ShowViewer(const TModel& model, const TPalette& palette, std::vector<T3dFlowPath> paths,
                           const TRunWindow& run) {
  const std::vector<std::array<int, 3>> triangles = ViewerTriangles(model);
  Map3dOptionsValue settings;
  if (settings_) {
    settings = *settings_;
    settings.Refresh(model, palette, std::move(paths));
  } else {
    settings = Map3dOptionsValue::Defaults(model, palette, std::move(paths));
  }
  run(settings, triangles);
  settings.FlowPaths.clear();
  settings_ = std::move(settings);
}

}  // namespace aquarond
