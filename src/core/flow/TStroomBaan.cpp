/*
 * Builds a flow path from points: StartLine opens a new line, AddPoint extends the last one
 * (opening one if none exists), and AddMark collects all time marks in a single extra line created
 * on first use. Reads go through the 1-based Line, which returns one shared empty line outside
 * range, so out-of-range points read as zero.
 */
#include "flow/TStroomBaan.h"

#include <algorithm>

#include "options/TFlowLineOptions.h"

namespace aquarond {

void TStroomBaan::StartLine(const TStroomPunt& point) {
  lines_.emplace_back();
  lines_.back().Add(point);
}

void TStroomBaan::AddPoint(const TStroomPunt& point) {
  if (lines_.empty()) lines_.emplace_back();
  lines_.back().Add(point);
}

void TStroomBaan::AddMark(const TStroomPunt& point) {
  if (!marks_) marks_ = std::make_unique<TStroomLijn>();
  marks_->Add(point);
}

const TStroomLijn& TStroomBaan::Line(int i) const {
  static const TStroomLijn empty;
  return i >= 1 && i <= LineCount() ? lines_[static_cast<std::size_t>(i - 1)] : empty;
}

TColor FlowlineAquiferColor(int aquifer, const TFlowLineOptions& options, const TPalette& palette) {
  // The clamp maps a negative aquifer to colour 0 and aquifer 5 to colour 2.
  return options.LayerColor(std::clamp(aquifer, 0, 2), palette);
}

TColor TStroomBaan::PointColor(int i, int j, const TFlowLineOptions& options, const TPalette& palette) const {
  return FlowlineAquiferColor(Line(i).Aquifer(j), options, palette);
}

TColor TStroomBaan::MarkColor(int j, const TFlowLineOptions& options, const TPalette& palette) const {
  return FlowlineAquiferColor(marks_ ? marks_->Aquifer(j) : 0, options, palette);
}

}  // namespace aquarond
