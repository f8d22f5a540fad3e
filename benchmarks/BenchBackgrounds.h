#pragma once
/// Inputs of the background benchmarks: a DXF drawing of 100,000 entities and a picture of
/// 4000 x 3000 pixels handed over by a decoder that only copies.

#include <cmath>
#include <string>

#include "files/DxfFile.h"
#include "mapview/TImageTekening.h"

namespace bench {

using namespace aquarond;

inline constexpr int DxfEntities = 100000;

/// A DXF text of lines, light polylines and circles (in that mix) spread over the benchmark
/// map's area (0 .. 490 m), with the layers, colours and z values a drawing program writes.
inline std::string BenchDxfText() {
  std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  const auto number = [](double value) { return std::to_string(value); };
  for (int i = 0; i < DxfEntities; ++i) {
    const double x = std::fmod(i * 7.31, 490.0), y = std::fmod(i * 3.17, 490.0);
    if (i % 10 == 0) {
      text += "  0\r\nCIRCLE\r\n  8\r\nwells\r\n 62\r\n1\r\n 10\r\n" + number(x) + "\r\n 20\r\n" + number(y) +
              "\r\n 30\r\n0.0\r\n 40\r\n2.5\r\n";
    } else if (i % 10 == 1) {
      text += "  0\r\nLWPOLYLINE\r\n  8\r\nparcels\r\n 90\r\n4\r\n 70\r\n1\r\n";
      for (int k = 0; k < 4; ++k)
        text += " 10\r\n" + number(x + (k == 1 || k == 2) * 5.0) + "\r\n 20\r\n" + number(y + (k >= 2) * 5.0) + "\r\n";
    } else {
      text += "  0\r\nLINE\r\n  8\r\nditches\r\n 62\r\n5\r\n 10\r\n" + number(x) + "\r\n 20\r\n" + number(y) +
              "\r\n 30\r\n0.0\r\n 11\r\n" + number(x + 3.0) + "\r\n 21\r\n" + number(y + 4.0) + "\r\n 31\r\n0.0\r\n";
    }
  }
  return text + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

/// Hands over a prepared RGB picture.
class TCopyDecoder : public TPictureDecoder {
public:
  explicit TCopyDecoder(TRgbPicture picture) : picture_(std::move(picture)) {}
  void Decode(const std::filesystem::path&, TRgbPicture& picture, std::string&) override { picture = picture_; }

private:
  TRgbPicture picture_;
};

/// A width x height picture of colour ramps.
inline TRgbPicture RampPicture(int width, int height) {
  TRgbPicture picture{width, height, {}};
  picture.Rgb.resize(static_cast<std::size_t>(width) * height * 3);
  std::size_t i = 0;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      picture.Rgb[i++] = static_cast<std::uint8_t>(c);
      picture.Rgb[i++] = static_cast<std::uint8_t>(r);
      picture.Rgb[i++] = static_cast<std::uint8_t>(c + r);
    }
  return picture;
}

}  // namespace bench
