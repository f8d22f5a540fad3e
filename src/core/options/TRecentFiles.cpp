/*
 * Keeps the recent-files list in memory, newest first and without repeats. It mirrors the list to
 * the "RecentFiles" settings group, one value per place.
 */
#include "options/TRecentFiles.h"

#include <algorithm>
#include <optional>

#include "support/TSettingsStore.h"

namespace aquarond {

namespace {

constexpr const char* Group = "RecentFiles";

// Places are 0-based in memory and 1-based in the stored names: place 0 is "File1".
std::string ValueName(int place) { return "File" + std::to_string(place + 1); }

}  // namespace

void TRecentFiles::Add(const std::string& path) {
  if (path.empty()) return;
  // Removing first keeps paths unique, so adding a path already listed moves it to the front.
  Remove(path);
  files_.insert(files_.begin(), path);
  if (files_.size() > static_cast<std::size_t>(Capacity)) files_.resize(Capacity);
}

void TRecentFiles::Remove(const std::string& path) { std::erase(files_, path); }

void TRecentFiles::Load(const TSettingsStore& store) {
  files_.clear();
  for (int place = 0; place < Capacity; ++place) {
    const std::optional<std::string> path = store.ReadString(Group, ValueName(place));
    if (!path || path->empty()) continue;
    // A repeated path keeps only its first, newest place.
    if (std::find(files_.begin(), files_.end(), *path) == files_.end()) files_.push_back(*path);
  }
}

void TRecentFiles::Save(TSettingsStore& store) const {
  for (int place = 0; place < Capacity; ++place) {
    const auto index = static_cast<std::size_t>(place);
    // Unused places are written empty, which overwrites values left from a longer list; Load skips
    // them.
    store.WriteString(Group, ValueName(place), index < files_.size() ? files_[index] : std::string());
  }
  store.Flush();
}

}  // namespace aquarond
