#pragma once
/// The three-dimensional viewer's agent: keeps the viewer's settings from one opening to the next
/// until a model is loaded or cleared.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "charts/ModelOptions3DMap.h"

namespace aquarond {

class TModel;

class ViewerAgt {
public:
  /// The window: applies the settings, shows itself modally and stores its state into them on
  /// closing. It gets the network's triangles (ViewerTriangles).
  using TRunWindow = std::function<void(Map3dOptionsValue& settings, const std::vector<std::array<int, 3>>& triangles)>;

  /// Opens the viewer for model: the settings are created with their defaults, or the kept ones
  /// refreshed for the model, and handed to run. Throws TViewerError (nothing kept changes) when
  /// the network's triangles do not match its element count. After run the settings are kept
  /// without their flow paths (those belong to the map's layers).
  void ShowViewer(const TModel& model, const TPalette& palette, std::vector<T3dFlowPath> paths, const TRunWindow& run);
  /// A model was loaded or cleared: the next opening starts from the defaults.
  void Forget() { settings_.reset(); }
  /// The kept settings, if any.
  const std::optional<Map3dOptionsValue>& Settings() const { return settings_; }

private:
  std::optional<Map3dOptionsValue> settings_;
};

}  // namespace aquarond
