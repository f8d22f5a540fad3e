#pragma once
/// The mode bar: which working-mode toolbars are shown, in what order and where.

#include <vector>

#include "model/Tmode.h"

namespace aquarond {

/// The ordered list of shown mode toolbars (modes walking to alter-grid). At least one is
/// shown; the list is kept in ascending mode order and toolbar i sits 30·i pixels from the top
/// of the mode bar.
class TModeController {
public:
  /// Height of one toolbar, pixels.
  static constexpr int ToolbarHeight = 30;

  /// Walking mode's toolbar alone.
  TModeController() = default;

  /// The shown toolbars in ascending mode order.
  const std::vector<Tmode>& Shown() const { return shown_; }
  /// True when mode's toolbar is shown.
  bool IsShown(Tmode mode) const;
  /// Height of the mode bar, pixels.
  int BarHeight() const { return ToolbarHeight * static_cast<int>(shown_.size()); }
  /// Offset of mode's toolbar from the top of the bar, pixels (-1 when not shown).
  int Offset(Tmode mode) const;

  /// Shows mode's toolbar when a mode is entered: a single shown toolbar is replaced by it;
  /// otherwise it is added when absent. Generation modes and unknown values are ignored.
  void ShowToolbar(Tmode mode);
  /// Adds mode's toolbar to the shown ones (View > Toolbars ticked).
  void AddToolbar(Tmode mode);
  /// Hides mode's toolbar; refused (false) when it is the only one shown or not shown at all.
  bool HideToolbar(Tmode mode);

private:
  static bool HasToolbar(Tmode mode) { return mode >= moWalk && mode <= moResize; }

  std::vector<Tmode> shown_{moWalk};
};

}  // namespace aquarond
