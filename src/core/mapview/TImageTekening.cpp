/*
 * Loads a background picture placed by a world file and draws it under the map. Load checks the
 * extension and the world file, reads the placement, and has the decoder fill an RGB buffer. It
 * then checks that buffer's size and reorders rows and columns so the top row and the left column
 * come first. Prepare turns the buffer into blended 32-bit pixels, cached by blend and background.
 * Draw prepares the pixels, maps the Extent rectangle onto the screen and hands the canvas only
 * the columns and rows over it. Every failure goes through Refuse, which frees both buffers and
 * keeps a reason.
 */
#include "mapview/TImageTekening.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "mapview/TNetwerk.h"
#include "support/Errors.h"
#include "support/Rounding.h"

namespace aquarond {

namespace {

/// Smallest magnitude of a pixel size, m.
constexpr double MinPixelSize = 0.00001;

/// Screen coordinates are kept within this many pixels of the origin.
constexpr double FarPixels = 1.0e9;

// Keeps the sign and raises tiny magnitudes to MinPixelSize: -0.000001 becomes -0.00001, and a
// positive zero becomes +0.00001.
double LimitedSize(double size) { return std::abs(size) < MinPixelSize ? std::copysign(MinPixelSize, size) : size; }

}  // namespace

bool IsPictureFile(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* known : {".jpg", ".jpeg", ".bmp", ".gif", ".png", ".tif", ".tiff"})
    if (extension == known) return true;
  return false;
}

TImageTekening::TImageTekening(std::string name, std::filesystem::path fileName)
    : TTekening(std::move(name), 0, TTekeningKind::Image), fileName_(std::move(fileName)) {}

void TImageTekening::Refuse(std::string reason) {
  // Both pixel buffers are cleared and shrunk to no capacity, so a refused picture holds no
  // memory; preparedBlend_ -1 forces the next Prepare to rebuild.
  loaded_ = false;
  reason_ = std::move(reason);
  rgb_.clear();
  rgb_.shrink_to_fit();
  prepared_.clear();
  prepared_.shrink_to_fit();
  preparedBlend_ = -1;
}

bool TImageTekening::Load(TPictureDecoder& decoder) {
  loaded_ = false;
  note_.clear();
  reason_.clear();
  if (!IsPictureFile(fileName_)) {
    Refuse("not a picture file");
    return false;
  }
  const auto world = WorldFileOf(fileName_);
  if (!world || !std::filesystem::exists(*world)) {
    Refuse("no world file");
    return false;
  }
  try {
    placement_ = ReadWorldFile(*world);
    placement_.PixelX = LimitedSize(placement_.PixelX);
    placement_.PixelY = LimitedSize(placement_.PixelY);
    TRgbPicture picture;
    decoder.Decode(fileName_, picture, note_);
    // Width times Height is taken in long long so the product cannot wrap before the test; 20000
    // by 3000 is 60 million pixels and is refused, although each side is allowed.
    if (picture.Width <= 0 || picture.Height <= 0 || picture.Width > MaxPictureSide ||
        picture.Height > MaxPictureSide || static_cast<long long>(picture.Width) * picture.Height > MaxPicturePixels) {
      Refuse("too many pixels");
      return false;
    }
    // A buffer with more or fewer than three bytes per pixel counts as damaged, so the flips below
    // and Prepare never read past its end.
    if (picture.Rgb.size() != static_cast<std::size_t>(picture.Width) * picture.Height * 3) {
      Refuse("damaged picture");
      return false;
    }
    width_ = picture.Width;
    height_ = picture.Height;
    rgb_ = std::move(picture.Rgb);
    // Keep the top row first and the left column first: positive y sizes run the rows upwards,
    // negative x sizes the columns to the left.
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
    // Example: a height of 5 swaps rows 0 and 4, then 1 and 3; the middle row stays. Only the
    // signs of the world file's sizes decide these flips.
    if (placement_.PixelY > 0.0)
      for (int r = 0; r < height_ / 2; ++r)
        std::swap_ranges(rgb_.begin() + r * rowBytes, rgb_.begin() + (r + 1) * rowBytes,
                         rgb_.begin() + (height_ - 1 - r) * rowBytes);
    if (placement_.PixelX < 0.0) {
      for (int r = 0; r < height_; ++r) {
        std::uint8_t* row = rgb_.data() + r * rowBytes;
        for (int c = 0; c < width_ / 2; ++c) std::swap_ranges(row + c * 3, row + c * 3 + 3, row + (width_ - 1 - c) * 3);
      }
    }
    if (placement_.RotationX != 0.0 || placement_.RotationY != 0.0) {
      if (!note_.empty()) note_ += "; ";
      note_ += "rotation of the world file not applied";
    }
  } catch (const std::bad_alloc&) {
    Refuse("not enough memory");
    return false;
  } catch (const std::exception& failure) {
    Refuse(failure.what());
    return false;
  }
  prepared_.clear();
  preparedBlend_ = -1;
  loaded_ = true;
  return true;
}

void TImageTekening::Prepare(int blend, TColor background) {
  blend = std::clamp(blend, 0, 100);
  if (blend == preparedBlend_ && background == preparedBackground_ && !prepared_.empty()) return;
  if (OnPreparing) OnPreparing();
  // One table per channel: Round(((100 - t) value + t background) / 100), halves to even.
  const std::array<int, 3> back = {RedOf(background), GreenOf(background), BlueOf(background)};
  // A table of 3 × 256 entries makes blending cost the same per pixel whatever the blend. Example:
  // blend 30 and background red 255 map red 100 to Round((70·100 + 30·255)/100) = Round(146.5) =
  // 146, half to even.
  std::array<std::array<std::uint32_t, 256>, 3> table{};
  for (int channel = 0; channel < 3; ++channel)
    for (int value = 0; value < 256; ++value) {
      const double mixed = RoundHalfEven(((100 - blend) * value + blend * back[channel]) / 100.0);
      table[channel][value] = static_cast<std::uint32_t>(std::clamp(mixed, 0.0, 255.0));
    }
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  prepared_.resize(count);
  const std::uint8_t* source = rgb_.data();
  for (std::size_t i = 0; i < count; ++i, source += 3)
    prepared_[i] = 0xFF000000u | table[0][source[0]] << 16 | table[1][source[1]] << 8 | table[2][source[2]];
  preparedBlend_ = blend;
  preparedBackground_ = background;
}

std::optional<TModelRect> TImageTekening::Extent() const {
  if (!loaded_) return std::nullopt;
  const double sx = std::abs(placement_.PixelX), sy = std::abs(placement_.PixelY);
  // The centre of the upper-left pixel is (X, Y); the picture reaches half a pixel beyond the
  // centres of its outer pixels.
  const double x0 = placement_.X, x1 = placement_.X + (width_ - 1) * placement_.PixelX;
  const double y0 = placement_.Y, y1 = placement_.Y + (height_ - 1) * placement_.PixelY;
  return TModelRect{std::min(x0, x1) - sx / 2, std::min(y0, y1) - sy / 2, std::max(x0, x1) + sx / 2,
                    std::max(y0, y1) + sy / 2};
}

void TImageTekening::Draw(TNetwerk& view) {
  TCanvas* canvas = view.Canvas();
  if (!loaded_ || canvas == nullptr) return;
  try {
    Prepare(view.ImageBlend, view.BackgroundColor());
  } catch (const std::bad_alloc&) {
    Refuse("not enough memory");
    return;
  }
  const TModelRect box = *Extent();
  const double k = view.PixelsPerUnit();
  const TViewFrame& frame = view.Frame();
  // The picture's outer edges on the screen (doubles: they may lie far outside the canvas).
  const double left = (box.XMin - frame.X0) * k + frame.CX, right = (box.XMax - frame.X0) * k + frame.CX;
  const double top = frame.CY - (box.YMax - frame.Y0) * k, bottom = frame.CY - (box.YMin - frame.Y0) * k;
  const double columnWidth = (right - left) / width_, rowHeight = (bottom - top) / height_;
  // Rejects zero, negative and NaN sizes before they are used as divisors below.
  if (!(columnWidth > 0.0) || !(rowHeight > 0.0)) return;
  // The columns and rows over the canvas.
  const auto index = [](double value, int count) {
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(count)));
  };
  // Example: left -250 and columnWidth 100 make column floor(2.5) = 2 the first visible one.
  // Clamping to 0 .. width keeps the indices inside the picture; a picture wholly off the canvas
  // then gives c0 >= c1 and returns.
  const int c0 = index(std::floor((0 - left) / columnWidth), width_);
  const int c1 = index(std::ceil((view.Width() - left) / columnWidth), width_);
  const int r0 = index(std::floor((0 - top) / rowHeight), height_);
  const int r1 = index(std::ceil((view.Height() - top) / rowHeight), height_);
  if (c0 >= c1 || r0 >= r1) return;
  // Screen edges of that part; within a pixel of the canvas, unless one picture pixel is huge.
  const auto pixel = [](double value) {
    return static_cast<int>(RoundHalfEven(std::clamp(value, -FarPixels, FarPixels)));
  };
  // The target covers whole picture pixels, so its edges may overhang the canvas by up to one
  // column or row.
  const TPixelRect target{pixel(left + c0 * columnWidth), pixel(top + r0 * rowHeight), pixel(left + c1 * columnWidth),
                          pixel(top + r1 * rowHeight)};
  if (target.Width() <= 0 || target.Height() <= 0) return;
  canvas->Picture(Prepared(), {c0, r0, c1, r1}, target);
}

void TImageTekening::DrawLegend(TCanvas& canvas) const {
  canvas.SetPenColor(MakeColor(128, 128, 128));
  canvas.SetBrush(MakeColor(96, 160, 96), TBrushPattern::Solid);
  canvas.Polygon({{0, 0}, {LegendSize - 1, 0}, {LegendSize - 1, LegendSize - 1}, {0, LegendSize - 1}});
}

}  // namespace aquarond
