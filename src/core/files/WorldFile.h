#pragma once
/// World files: the six numbers that place a background picture in model coordinates.

#include <filesystem>
#include <optional>
#include <string>

namespace aquarond {

/// Placement of a picture: pixel (column c, row r), both from 0 at the upper left, has its
/// centre at (X + c PixelX, Y + r PixelY). A usual picture has PixelY < 0: its rows run
/// towards smaller y. The rotation terms are read but not applied.
struct TWorldPlacement {
  double PixelX = 1.0;     ///< x size of a pixel, m (negative: columns run towards smaller x)
  double RotationY = 0.0;  ///< rotation term (second line), not applied
  double RotationX = 0.0;  ///< rotation term (third line), not applied
  double PixelY = 1.0;     ///< y size of a pixel, m (negative: rows run towards smaller y)
  double X = 0.0;          ///< x of the centre of the upper-left pixel, m
  double Y = 0.0;          ///< y of the centre of the upper-left pixel, m
  bool operator==(const TWorldPlacement&) const = default;
};

/// The world file of a picture: the same path with ".BPW" for ".bmp", ".PGW" for ".png", ".TFW"
/// for ".tif" and ".tiff", ".GFW" for ".gif", ".JGW" for ".jpg" and ".jpeg" (the picture's
/// extension in any case); nothing for any other extension. When that file does not exist, a
/// file of the same name in another case in the same folder is taken.
std::optional<std::filesystem::path> WorldFileOf(const std::filesystem::path& picture);

/// Reads a world file. Its first six lines are numbers ("." as decimal separator): x size of a
/// pixel, two rotation terms, y size of a pixel, x and y of the upper-left pixel. A file of
/// fewer than six lines gives the default placement (sizes 1, upper-left pixel at 0, 0). Throws
/// TFileError for a file that cannot be read, a line that is no number ("Invalid numeric input"
/// with its line) and a pixel size of 0 ("Pixel size is zero").
TWorldPlacement ReadWorldFile(const std::filesystem::path& path);

}  // namespace aquarond
