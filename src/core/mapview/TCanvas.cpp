#include "mapview/TCanvas.h"

namespace aquarond {

std::vector<TPixelPoint> MarkPixels(TMarkShape shape) {
  if (shape == TMarkShape::Pixel) return {{0, 0}};
  std::vector<TPixelPoint> pixels;
  for (int dy = -2; dy <= 2; ++dy) {
    const int half = 2 - (dy < 0 ? -dy : dy);  // rows of 1, 3, 5, 3, 1 pixels
    for (int dx = -half; dx <= half; ++dx) pixels.push_back({dx, dy});
  }
  return pixels;
}

}  // namespace aquarond
