/*
 * Keeps the profile's shown flags for heads 0..31 in one 32-bit mask, bit h for head h. Inserting
 * or deleting an aquifer shifts that mask so each flag stays with its head.
 */
#include "options/TPersistentProfile.h"

#include <cassert>

namespace aquarond {

namespace {

// Mask of bits 0..bit−1, clamped so that no shift reaches 32: BitsBelow(3) is 0b111, BitsBelow(0)
// is 0 and BitsBelow(32) is all ones.
std::uint32_t BitsBelow(int bit) { return bit <= 0 ? 0u : (bit >= 32 ? 0xFFFFFFFFu : (1u << bit) - 1u); }

}  // namespace

TPersistentProfile::TPersistentProfile() { Window = TWindowPlacement{100, 100, 400, 200, TWindowState::Normal}; }

bool TPersistentProfile::IsHeadShown(int head) const {
  assert(head >= 0 && head < HeadBits);
  return (HeadsShown >> head) & 1u;
}

void TPersistentProfile::SetHeadShown(int head, bool shown) {
  assert(head >= 0 && head < HeadBits);
  if (shown) {
    HeadsShown |= 1u << head;
  } else {
    HeadsShown &= ~(1u << head);
  }
}

void TPersistentProfile::InsertAquifer(int aquifer) {
  assert(aquifer >= 1 && aquifer < HeadBits);
  // Example: inserting aquifer 2 into 0b1011 keeps 0b11 below, moves 0b1000 up to 0b10000 and sets
  // bit 2, giving 0b10111; head 31's flag is shifted out.
  std::uint32_t below = HeadsShown & BitsBelow(aquifer);
  std::uint32_t from = HeadsShown & ~BitsBelow(aquifer);
  HeadsShown = below | (from << 1) | (1u << aquifer);
}

void TPersistentProfile::DeleteAquifer(int aquifer) {
  assert(aquifer >= 1 && aquifer < HeadBits);
  std::uint32_t below = HeadsShown & BitsBelow(aquifer);
  // The aquifer's own bit is in neither part and is lost; setting bit 31 shows the vacated top
  // head.
  std::uint32_t above = HeadsShown & ~BitsBelow(aquifer + 1);
  HeadsShown = below | (above >> 1) | (1u << (HeadBits - 1));
}

}  // namespace aquarond
