#include "files/PostProcessHeader.h"

#include <string>

namespace aquarond {

std::vector<int> PostProcessHeader(TModel& model, TTextReader& reader) {
  const std::string line0 = model.Header[0];
  if (line0.find("Aqua-Rond") == std::string::npos) {
    const int skipped = model.ElementCount / 5 + 1;
    for (int i = 0; i < skipped && !reader.AtEnd(); ++i) reader.SkipLine();
  }
  std::vector<int> unordered;
  std::string title;
  if (line0.find("Network") != std::string::npos || line0.find("omputer") != std::string::npos) {
    unordered = model.OrderAllNeighbours();
  } else {
    // The title follows the 37 characters of the fixed start; the header is UTF-8 in memory, so
    // count characters, not bytes.
    std::size_t pos = 0;
    for (int chars = 0; chars < 37 && pos < line0.size(); ++chars) {
      ++pos;
      while (pos < line0.size() && (static_cast<unsigned char>(line0[pos]) & 0xC0) == 0x80) ++pos;
    }
    title = line0.substr(pos);
  }
  model.Header[0] = TModel::ModelHeaderLine(title);
  return unordered;
}

}  // namespace aquarond
