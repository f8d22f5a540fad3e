#include "TQtPictureDecoder.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "support/Errors.h"
#include "support/NumberText.h"

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>
#include <tiffio.h>

namespace aquarond {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

/// Refuses a size beyond the limits before anything is allocated.
void CheckSize(long long width, long long height) {
  if (width <= 0 || height <= 0) throw TAquarondError("empty picture");
  if (width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels)
    throw TAquarondError("too many pixels");
}

/// Room for the pixels, or the refusal when memory runs out.
void Allocate(TRgbPicture& picture, int width, int height) {
  picture.Width = width;
  picture.Height = height;
  try {
    picture.Rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
  } catch (const std::bad_alloc&) {
    throw TAquarondError("not enough memory");
  }
}

// --- JPEG ------------------------------------------------------------------------------------

/// libjpeg's error manager with a way back: the default one ends the process.
struct TJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Back;
  char Message[JMSG_LENGTH_MAX];
};

extern "C" void JpegFailed(j_common_ptr info) {
  auto* error = reinterpret_cast<TJpegError*>(info->err);
  (*info->err->format_message)(info, error->Message);
  std::longjmp(error->Back, 1);
}

/// A warning (level -1) means damaged data, a truncated file included: the picture is refused
/// rather than shown half grey. Trace messages (level 0 and above) are dropped.
extern "C" void JpegWarning(j_common_ptr info, int level) {
  if (level < 0) JpegFailed(info);
}

void DecodeJpeg(const std::filesystem::path& path, TRgbPicture& picture) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw TAquarondError("cannot open the file");
  jpeg_decompress_struct info{};
  TJpegError error{};
  info.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = JpegFailed;
  error.Manager.emit_message = JpegWarning;
  // Nothing with a destructor lives between setjmp and a longjmp back to it.
  std::string failure;
  if (setjmp(error.Back) != 0) {
    failure = error.Message;
  } else {
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
  }
  if (failure.empty()) {
    try {
      CheckSize(info.output_width, info.output_height);
      Allocate(picture, static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    } catch (const TAquarondError& refusal) {
      failure = refusal.what();
    }
  }
  if (failure.empty()) {
    if (setjmp(error.Back) != 0) {
      failure = error.Message;
    } else {
      while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.Rgb.data() + static_cast<std::size_t>(info.output_scanline) * picture.Width * 3;
        jpeg_read_scanlines(&info, &row, 1);
      }
      jpeg_finish_decompress(&info);
    }
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  if (!failure.empty()) throw TAquarondError(failure);
}

// --- TIFF ------------------------------------------------------------------------------------

/// The last message of libtiff on this thread (its handlers print by default and never end the
/// program, but the message belongs to the refusal).
thread_local std::string tiffMessage;

extern "C" void TiffError(const char* module, const char* format, va_list arguments) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, arguments);
  tiffMessage = module != nullptr ? std::string(module) + ": " + text : std::string(text);
}

extern "C" void TiffWarning(const char*, const char*, va_list) {}

/// GeoTIFF's tag with the size of a pixel in model units.
constexpr ttag_t ModelPixelScaleTag = 33550;

void DecodeTiff(const std::filesystem::path& path, TRgbPicture& picture, std::string& note) {
  TIFFSetErrorHandler(TiffError);
  TIFFSetWarningHandler(TiffWarning);
  tiffMessage.clear();
  std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
  if (!tiff) throw TAquarondError(tiffMessage.empty() ? "cannot open the file" : tiffMessage);
  std::uint32_t width = 0, height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  CheckSize(width, height);
  // The scale tag is only recorded as text.
  std::uint32_t count = 0;
  double* scales = nullptr;
  if (TIFFGetField(tiff.get(), ModelPixelScaleTag, &count, &scales) == 1 && scales != nullptr && count > 0) {
    note = "Retrieved ModelPixelScaleTag value: ";
    for (std::uint32_t i = 0; i < count; ++i) note += (i > 0 ? ", " : "") + FormatGeneral(scales[i], 15);
  }
  // "Converting TIFF": every layout of the file to 8-bit RGBA, rows from the top.
  std::vector<std::uint32_t> rgba;
  try {
    rgba.resize(static_cast<std::size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    throw TAquarondError("not enough memory");
  }
  if (TIFFReadRGBAImageOriented(tiff.get(), width, height, rgba.data(), ORIENTATION_TOPLEFT, 0) != 1)
    throw TAquarondError(tiffMessage.empty() ? "damaged TIFF file" : tiffMessage);
  Allocate(picture, static_cast<int>(width), static_cast<int>(height));
  std::uint8_t* out = picture.Rgb.data();
  for (const std::uint32_t pixel : rgba) {
    *out++ = static_cast<std::uint8_t>(TIFFGetR(pixel));
    *out++ = static_cast<std::uint8_t>(TIFFGetG(pixel));
    *out++ = static_cast<std::uint8_t>(TIFFGetB(pixel));
  }
}

// --- BMP, GIF, PNG -----------------------------------------------------------------------------

void DecodeWithQt(const std::filesystem::path& path, TRgbPicture& picture) {
  QImageReader reader(QString::fromStdString(path.string()));
  const QSize size = reader.size();
  if (size.isValid()) CheckSize(size.width(), size.height());
  QImage image = reader.read();
  if (image.isNull()) throw TAquarondError(reader.errorString().toStdString());
  CheckSize(image.width(), image.height());
  image = image.convertToFormat(QImage::Format_RGB888);
  if (image.isNull()) throw TAquarondError("not enough memory");
  Allocate(picture, image.width(), image.height());
  const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * 3;
  for (int y = 0; y < image.height(); ++y)
    std::copy_n(image.constScanLine(y), rowBytes, picture.Rgb.data() + y * rowBytes);
}

}  // namespace

void TQtPictureDecoder::Decode(const std::filesystem::path& path, TRgbPicture& picture, std::string& note) {
  const std::string extension = Lower(path.extension().string());
  if (extension == ".jpg" || extension == ".jpeg")
    DecodeJpeg(path, picture);
  else if (extension == ".tif" || extension == ".tiff")
    DecodeTiff(path, picture, note);
  else
    DecodeWithQt(path, picture);
}

}  // namespace aquarond
