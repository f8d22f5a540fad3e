/*
 * Looks up and adds names in one label set's name list, where a name's position is the index a
 * node stores. Names are only appended, so an index once handed out keeps naming the same text.
 */
#include "model/TLabelFile.h"

#include <algorithm>

namespace aquarond {

int TLabelFile::FindName(const std::string& name) const {
  const auto found = std::find(Names.begin(), Names.end(), name);
  return found == Names.end() ? -1 : static_cast<int>(found - Names.begin());
}

std::string TLabelFile::NameAt(int index) const {
  return index >= 0 && index < static_cast<int>(Names.size()) ? Names[static_cast<std::size_t>(index)] : std::string();
}

int TLabelFile::IndexOfOrAdd(const std::string& name) {
  if (name.empty()) return -1;
  const int index = FindName(name);
  if (index >= 0) return index;
  Names.push_back(name);
  return static_cast<int>(Names.size()) - 1;
}

}  // namespace aquarond
