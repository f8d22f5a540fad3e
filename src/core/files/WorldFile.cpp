/*
 * Finds and reads the world file that places a background picture. WorldFileOf maps the picture's
 * extension to a world-file extension, then looks for that name, also in another letter case.
 * ReadWorldFile then reads six numbers from it.
 */
#include "files/WorldFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

#include "support/Errors.h"
#include "support/TextFile.h"

namespace aquarond {

namespace {

// Each char goes through unsigned char, because std::tolower is undefined for negative values
// other than EOF.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

std::optional<std::filesystem::path> WorldFileOf(const std::filesystem::path& picture) {
  const std::string extension = Lower(picture.extension().string());
  std::string world;
  if (extension == ".bmp")
    world = ".BPW";
  else if (extension == ".png")
    world = ".PGW";
  else if (extension == ".tif" || extension == ".tiff")
    world = ".TFW";
  else if (extension == ".gif")
    world = ".GFW";
  else if (extension == ".jpg" || extension == ".jpeg")
    world = ".JGW";
  else
    return std::nullopt;
  std::filesystem::path path = picture;
  path.replace_extension(world);
  std::error_code error;
  // The error_code overload does not throw; an error counts as "not found" and leads to the
  // case-insensitive scan.
  if (std::filesystem::exists(path, error)) return path;
  // Pictures often come from systems whose file names ignore case.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string wanted = Lower(path.filename().string());
  // An error while listing the folder ends the scan quietly.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (Lower(it->path().filename().string()) == wanted) return it->path();
  // With no match, the exact-case path is still returned, so a missing world file only fails when
  // it is read.
  return path;
}

TWorldPlacement ReadWorldFile(const std::filesystem::path& path) {
  TTextReader reader(path);
  std::array<double, 6> values{};
  for (double& value : values) {
    // The end is checked before each of the six values, so a file of four lines gives the default
    // placement rather than a partly filled one.
    if (reader.SeekEnd()) return {};  // fewer than six lines: the default placement
    value = reader.ReadDouble();
    // Only the first number of a line is taken; the rest of the line is skipped.
    reader.SkipLine();
  }
  const TWorldPlacement placement{values[0], values[1], values[2], values[3], values[4], values[5]};
  if (placement.PixelX == 0.0 || placement.PixelY == 0.0) throw TFileError("Pixel size is zero", path.string(), 0);
  return placement;
}

}  // namespace aquarond
