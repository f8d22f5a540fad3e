#pragma once
/// The list of recently opened files offered by the Files menu, kept in the user's settings.

#include <string>
#include <vector>

namespace aquarond {

class TSettingsStore;

/// The most recently opened files, newest first, without repeats (paths compared exactly), at
/// most Capacity of them. Stored in the settings group "RecentFiles" as "File1" … "File8".
class TRecentFiles {
public:
  static constexpr int Capacity = 8;

  const std::vector<std::string>& Files() const { return files_; }
  /// Puts path first; an earlier entry of the same path is removed, the oldest falls off.
  void Add(const std::string& path);
  /// Removes path (a file that could not be opened any more).
  void Remove(const std::string& path);

  /// Reads the list; missing or empty values are skipped, repeats dropped.
  void Load(const TSettingsStore& store);
  /// Writes the list; the values of unused places are written empty.
  void Save(TSettingsStore& store) const;

private:
  std::vector<std::string> files_;
};

}  // namespace aquarond
