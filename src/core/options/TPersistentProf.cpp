#include "options/TPersistentProf.h"

namespace aquarond {

namespace {

/// A hand-set axis gets at most this many ticks: a tiny interval over a long range would
/// otherwise ask for millions of tick marks and numbers.
constexpr double MaxHandSetTicks = 1000.0;

// One axis: the interval of a hand-set axis, then back to automatic when the range is unusable.
void CheckAxis(double minimum, double maximum, double& interval, bool& automatic) {
  if (automatic) return;
  if (interval == 0.0 || (interval > 0.0 && (maximum - minimum) / interval > MaxHandSetTicks))
    interval = (maximum - minimum) / 50.0;
  if (!(interval > 0.0) || !(maximum > minimum)) automatic = true;
}

}  // namespace

void TPersistentProf::CheckScales() {
  CheckAxis(HorizontalMin, HorizontalMax, HorizontalInterval, AutoHorizontal);
  CheckAxis(VerticalMin, VerticalMax, VerticalInterval, AutoVertical);
}

}  // namespace aquarond
