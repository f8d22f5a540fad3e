#pragma once
/// An ordered list of doubles owned by the list: the optional per-node lists (thickness,
/// storativity, anisotropy) are of this type.

#include <cstddef>
#include <vector>

namespace aquarond {

/// Ordered list of doubles ("list of numbers"). Positions are 0-based, as the layouts of the
/// optional node lists are described 0-based ([0] = TOP, [2n - 1] = MC<n>, ...). The list owns
/// its values.
class TGetallenLijst {
public:
  TGetallenLijst() = default;

  /// Number of values held.
  int Count() const { return static_cast<int>(Values.size()); }
  /// True when the list holds no values.
  bool Empty() const { return Values.empty(); }
  /// Value at 0-based position; the position must lie in 0 .. Count - 1.
  double& operator[](int position) { return Values[static_cast<std::size_t>(position)]; }
  /// Value at 0-based position; the position must lie in 0 .. Count - 1.
  double operator[](int position) const { return Values[static_cast<std::size_t>(position)]; }
  /// Value at 0-based position, or 0 when the position lies outside the list.
  double ValueOr0(int position) const {
    return position >= 0 && position < Count() ? Values[static_cast<std::size_t>(position)] : 0.0;
  }
  /// Appends a value at the end.
  void Add(double value) { Values.push_back(value); }
  /// Inserts a value in front of 0-based position (0 .. Count; Count appends).
  void Insert(int position, double value) { Values.insert(Values.begin() + position, value); }
  /// Removes the value at 0-based position (0 .. Count - 1).
  void Delete(int position) { Values.erase(Values.begin() + position); }
  /// Removes all values.
  void Clear() { Values.clear(); }

  bool operator==(const TGetallenLijst&) const = default;

  std::vector<double> Values;  ///< the values, 0-based, in list order
};

}  // namespace aquarond
