/*
 * Places the section window and keeps its aquifer range inside a model's aquifer count.
 */
#include "options/TPersistentSection.h"

#include <algorithm>

namespace aquarond {

TPersistentSection::TPersistentSection() { Window = TWindowPlacement{120, 120, 400, 200, TWindowState::Normal}; }

void TPersistentSection::KeepInRange(int aquiferCount) {
  // A count of zero or less is treated as 1, so the range collapses to 1..1.
  int count = std::max(aquiferCount, 1);
  if (UpperAquifer < 1 || UpperAquifer > count) UpperAquifer = 1;
  if (LowerAquifer > count) LowerAquifer = count;
  if (LowerAquifer < UpperAquifer) LowerAquifer = UpperAquifer;
}

}  // namespace aquarond
