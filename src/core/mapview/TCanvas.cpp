#include "mapview/TCanvas.h"

namespace aquarond {

std::vector<TPixelPoint> MarkPixels(TMarkShape shape) {
  if (shape == TMarkShape::Pixel) return {{0, 0}};
  std::vector<TPixelPoint> pixels;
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

}  // namespace aquarond
