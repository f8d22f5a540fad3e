#pragma once
/// Placement of a window as the settings remember it: a plain rectangle in screen pixels and the
/// window state, free of any window toolkit.

namespace aquarond {

/// Size of the screen in pixels, used to centre windows that have no stored placement. The batch
/// runner, which has no screen, uses the default.
struct TScreenSize {
  int Width = 1920;   ///< pixels
  int Height = 1080;  ///< pixels
  bool operator==(const TScreenSize&) const = default;
};

/// How a window is shown; the integer values are those stored in the settings.
enum class TWindowState : int { Normal = 0, Minimized = 1, Maximized = 2 };

/// True for an integer that is one of the TWindowState values.
constexpr bool IsWindowState(int value) { return value >= 0 && value <= 2; }

/// A window's rectangle (screen pixels, origin top left) and state.
struct TWindowPlacement {
  int Left = 0;    ///< pixels from the screen's left edge
  int Top = 0;     ///< pixels from the screen's top edge
  int Width = 0;   ///< pixels
  int Height = 0;  ///< pixels
  TWindowState State = TWindowState::Normal;

  bool operator==(const TWindowPlacement&) const = default;

  /// A normal window of width × height pixels centred on the screen (halves rounded down).
  static constexpr TWindowPlacement Centred(int width, int height, TScreenSize screen) {
    return TWindowPlacement{(screen.Width - width) / 2, (screen.Height - height) / 2, width, height,
                            TWindowState::Normal};
  }
};

}  // namespace aquarond
