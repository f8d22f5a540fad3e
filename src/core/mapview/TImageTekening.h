#pragma once
/// The picture layer of the map: a background picture placed by its world file, blended towards
/// the map's background colour, of which the part over the canvas is drawn.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/WorldFile.h"
#include "mapview/TCanvas.h"
#include "mapview/TTekening.h"

namespace aquarond {

/// Largest number of pixels of a picture in either direction.
inline constexpr int MaxPictureSide = 25000;
/// Largest number of pixels of a picture in all (about 200 MB once decoded and prepared).
inline constexpr long long MaxPicturePixels = 50'000'000;

/// A decoded picture: Width x Height pixels of three bytes (red, green, blue), row by row from
/// the top.
struct TRgbPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgb;
};

/// Decodes picture files into RGB pixels. The window provides it with the image libraries; the
/// core only places, blends and draws what it hands over.
class TPictureDecoder {
public:
  virtual ~TPictureDecoder() = default;
  /// Decodes the picture at path into picture. A picture of more than MaxPictureSide pixels in
  /// a direction or MaxPicturePixels in all is refused before its pixels are decoded. Throws a
  /// TAquarondError with the reason when the picture cannot be decoded; note receives what is
  /// worth telling besides ("Retrieved ModelPixelScaleTag value: ..." for a TIFF), or stays
  /// empty.
  virtual void Decode(const std::filesystem::path& path, TRgbPicture& picture, std::string& note) = 0;
};

/// A background picture. Loading reads the world file and the picture; a picture that cannot be
/// loaded (extension without a world file, no world file, a pixel size of zero, too many
/// pixels, a damaged file, no memory) is not loaded, keeps the reason and draws nothing.
///
/// Pixel (c, r) of the picture has its centre at (X + c PixelX, Y + r PixelY) of its placement
/// (pixel sizes below 0.00001 in magnitude count as 0.00001); the rotation terms are not applied.
/// The picture is kept turned so that its first row is the top (largest y) and its first column
/// the left (smallest x), whatever the signs of the pixel sizes.
class TImageTekening : public TTekening {
public:
  /// A layer named name for the picture at fileName, not yet loaded.
  TImageTekening(std::string name, std::filesystem::path fileName);

  /// Loads the picture through decoder; true when loaded. On failure Reason() says why.
  bool Load(TPictureDecoder& decoder);
  /// True while the picture can be drawn.
  bool Loaded() const { return loaded_; }
  /// Why the picture was not loaded or stopped drawing; empty otherwise.
  const std::string& Reason() const { return reason_; }
  /// What the decoder told besides (the ModelPixelScaleTag text of a TIFF), and that the
  /// rotation terms of the world file were not applied; empty when nothing.
  const std::string& Note() const { return note_; }
  /// The placement read from the world file.
  const TWorldPlacement& Placement() const { return placement_; }
  /// Size of the picture, pixels.
  int PictureWidth() const { return width_; }
  int PictureHeight() const { return height_; }

  /// Blends the pixels when the map's blend t or background colour changed since the last
  /// preparation (every channel Round(((100 - t) value + t background) / 100)), then draws the
  /// part of the picture over the canvas. A failure stops the layer drawing itself.
  void Draw(TNetwerk& view) override;
  /// The model rectangle the picture covers (the outer edges of its pixels); none unless loaded.
  std::optional<TModelRect> Extent() const override;
  /// A small framed picture.
  void DrawLegend(TCanvas& canvas) const override;

  /// Prepares the pixels for blend t (0 .. 100) towards background; nothing when they were
  /// prepared for these values. Throws std::bad_alloc when memory runs out.
  void Prepare(int blend, TColor background);
  /// The prepared pixels (empty before the first preparation).
  TCanvasPicture Prepared() const { return {width_, height_, prepared_.empty() ? nullptr : prepared_.data()}; }
  /// Called before the pixels are blended anew (the window shows "Optimizing image").
  std::function<void()> OnPreparing;

private:
  void Refuse(std::string reason);

  std::filesystem::path fileName_;
  bool loaded_ = false;
  std::string reason_;
  std::string note_;
  TWorldPlacement placement_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rgb_;        ///< the picture, top row first, left column first
  std::vector<std::uint32_t> prepared_;  ///< blended pixels, 0xFFRRGGBB
  int preparedBlend_ = -1;               ///< blend of prepared_, -1 none
  TColor preparedBackground_ = 0;        ///< background of prepared_
};

/// True for the extensions of pictures (".jpg", ".jpeg", ".bmp", ".gif", ".png", ".tif", ".tiff",
/// any case).
bool IsPictureFile(const std::filesystem::path& path);

}  // namespace aquarond
