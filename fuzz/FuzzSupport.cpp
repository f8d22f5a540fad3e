/*
 * Gives fuzz targets a scratch folder for the process, files written into it by name, a line of
 * bare nodes for readers of node data, and a node count taken from an input's lines; the folder is
 * made on the first ScratchFolder call.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "support/Limits.h"

namespace aquarond::fuzz {

namespace {

/// The scratch folder, removed with everything in it when the process ends normally.
struct TScratch {
  std::filesystem::path Folder;
  TScratch() {
    std::error_code error;
    // Prefers /dev/shm when it is a directory, so scratch files stay in memory; otherwise the
    // system temporary folder.
    const std::filesystem::path shared("/dev/shm");
    const std::filesystem::path base =
        std::filesystem::is_directory(shared, error) ? shared : std::filesystem::temp_directory_path();
    std::string pattern = (base / "aquarond-fuzz-XXXXXX").string();
    // mkdtemp replaces XXXXXX in place with a unique suffix; without a folder no target can run,
    // so the process aborts.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    Folder = pattern;
  }
  ~TScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  // A function-local static, built on the first call and destroyed at normal exit, which removes
  // the folder.
  static const TScratch scratch;
  return scratch.Folder;
}

std::filesystem::path ScratchFile(const std::string& name, std::string_view bytes) {
  const std::filesystem::path path = ScratchFolder() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

void BuildNodes(TModel& model, int nodeCount, int aquiferCount) {
  model.Clear();
  model.CreateAquifers(aquiferCount);
  for (int i = 1; i <= nodeCount; ++i) {
    Tnode& node = model.CreateNode(i);
    node.X = 10.0 * (i - 1);
    node.Y = 0.0;
  }
}

int NodeCountOfLines(std::string_view bytes) {
  int count = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    // Lines holding '=' are not counted: "a=1\n2\n3" gives 2.
    if (bytes.substr(start, end - start).find('=') == std::string_view::npos) ++count;
    start = end + 1;
  }
  return std::clamp(count, 1, MaxNodes);
}

}  // namespace aquarond::fuzz
