/*
 * Keeps a sorted list of shown mode toolbars that is never emptied. ShowToolbar swaps a lone
 * toolbar for the entered mode or adds one, AddToolbar inserts and sorts again, and HideToolbar
 * removes any toolbar but the last.
 */
#include "mapview/TModeController.h"

#include <algorithm>

namespace aquarond {

bool TModeController::IsShown(Tmode mode) const {
  return std::find(shown_.begin(), shown_.end(), mode) != shown_.end();
}

int TModeController::Offset(Tmode mode) const {
  const auto found = std::find(shown_.begin(), shown_.end(), mode);
  if (found == shown_.end()) return -1;
  return ToolbarHeight * static_cast<int>(found - shown_.begin());
}

void TModeController::ShowToolbar(Tmode mode) {
  if (!HasToolbar(mode)) return;
  // With one toolbar shown, entering a mode replaces it instead of growing the bar; a list of one
  // stays sorted.
  if (shown_.size() == 1) {
    shown_.front() = mode;
    return;
  }
  AddToolbar(mode);
}

void TModeController::AddToolbar(Tmode mode) {
  if (!HasToolbar(mode) || IsShown(mode)) return;
  shown_.push_back(mode);
  std::sort(shown_.begin(), shown_.end());
}

bool TModeController::HideToolbar(Tmode mode) {
  if (shown_.size() <= 1) return false;
  const auto found = std::find(shown_.begin(), shown_.end(), mode);
  if (found == shown_.end()) return false;
  shown_.erase(found);
  return true;
}

}  // namespace aquarond
