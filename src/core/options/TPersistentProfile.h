#pragma once
/// Settings of the profile picture.

#include <array>
#include <cstdint>

#include "options/TPersistentProf.h"

namespace aquarond {

/// The profile's settings: those of every picture, which heads are drawn and the colours of
/// heads 0, 1 and 2. Head 0 is the top head H0, head n the head of aquifer n.
class TPersistentProfile : public TPersistentProf {
public:
  /// Number of heads whose shown flag is kept (heads 0..31).
  static constexpr int HeadBits = 32;

  /// A profile window at left 100, top 100, 400 × 200 pixels, every head shown.
  TPersistentProfile();

  std::uint32_t HeadsShown = 0xFFFFFFFFu;        ///< bit h set: head h is drawn
  std::array<int, 3> HeadColorIndex{15, 10, 3};  ///< palette indices of heads 0, 1, 2

  /// True when head (0..31) is drawn.
  bool IsHeadShown(int head) const;
  /// Shows or hides head (0..31).
  void SetHeadShown(int head, bool shown);
  /// Follows the insertion of aquifer (1-based, the new aquifer's number): the flags of heads from
  /// that number up move one up, and the new aquifer's head is shown.
  void InsertAquifer(int aquifer);
  /// Follows the deletion of aquifer (1-based): its flag goes, the flags above move one down and
  /// the highest head is shown.
  void DeleteAquifer(int aquifer);

  /// Field-by-field comparison.
  bool operator==(const TPersistentProfile&) const = default;
};

}  // namespace aquarond
