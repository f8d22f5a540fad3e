#pragma once
/// Decoding of background pictures for the map: TIFF with libtiff, JPEG with libjpeg, BMP, GIF
/// and PNG with Qt's image reader.

#include "mapview/TImageTekening.h"

namespace aquarond {

/// The picture decoder of the window. Every library reports its failures back here (none ends
/// the program), and a picture's size is checked before its pixels are allocated.
class TQtPictureDecoder : public TPictureDecoder {
public:
  /// Decodes path by its extension into 8-bit RGB. A TIFF is converted to 24-bit colour and its
  /// ModelPixelScaleTag, when present, is given as note "Retrieved ModelPixelScaleTag value: "
  /// with the values separated by ", ". Throws TAquarondError with the library's reason.
  void Decode(const std::filesystem::path& path, TRgbPicture& picture, std::string& note) override;
};

}  // namespace aquarond
