/*
 * Holds the canvas behaviour that does not depend on a concrete surface: the pixel offsets of the
 * mark shapes, an estimated text width, and a nearest-pixel scaling of a picture onto the canvas
 * through Pixel.
 */
#include "mapview/TCanvas.h"

#include <algorithm>

namespace aquarond {

std::vector<TPixelPoint> MarkPixels(TMarkShape shape) {
  if (shape == TMarkShape::Pixel) return {{0, 0}};
  std::vector<TPixelPoint> pixels;
  // Each row keeps 2 half + 1 pixels: 13 in all for radius 2 and 61 for radius 5.
  const int radius = shape == TMarkShape::Diamond ? 2 : 5;
  for (int dy = -radius; dy <= radius; ++dy) {
    const int half = radius - (dy < 0 ? -dy : dy);  // rows of 1, 3, 5, 3, 1 pixels (radius 2)
    for (int dx = -half; dx <= half; ++dx) pixels.push_back({dx, dy});
  }
  return pixels;
}

int TCanvas::TextWidth(const std::string& text) const {
  int characters = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes
  return 8 * characters;
}

void TCanvas::Picture(const TCanvasPicture& picture, TPixelRect source, TPixelRect target) {
  if (picture.Pixels == nullptr || target.Width() <= 0 || target.Height() <= 0) return;
  const int left = std::max(target.Left, 0), right = std::min(target.Right, Width());
  const int top = std::max(target.Top, 0), bottom = std::min(target.Bottom, Height());
  // Source pixels per target pixel: 100 source columns onto 50 target columns gives 2.
  const double columnsPerPixel = static_cast<double>(source.Width()) / target.Width();
  const double rowsPerPixel = static_cast<double>(source.Height()) / target.Height();
  for (int y = top; y < bottom; ++y) {
    const int row =
        std::clamp(source.Top + static_cast<int>((y - target.Top + 0.5) * rowsPerPixel), 0, picture.Height - 1);
    for (int x = left; x < right; ++x) {
      const int column =
          std::clamp(source.Left + static_cast<int>((x - target.Left + 0.5) * columnsPerPixel), 0, picture.Width - 1);
      const std::uint32_t argb = picture.Pixels[static_cast<std::size_t>(row) * picture.Width + column];
      // The top byte (alpha) is dropped.
      Pixel(x, y, MakeColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
    }
  }
}

}  // namespace aquarond
