#pragma once
/// Drawings in the DXF exchange format read as a compact stream of drawing primitives (line
/// segments, points and ellipses in model coordinates), the background drawings of the map.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace aquarond {

/// Type code of a primitive (the 32-bit integer that begins each record).
enum class TDxfType : std::int32_t {
  Line = 0,    ///< a segment from (X1, Y1) to (X2, Y2)
  Point = 3,   ///< a point at (X1, Y1); X2, Y2 unused (0)
  Ellipse = 4  ///< an ellipse inscribed in the box with the corners (X1, Y1) and (X2, Y2)
};

/// One drawing primitive, coordinates in model units (m).
struct TDxfRecord {
  TDxfType Type = TDxfType::Line;
  double X1 = 0.0;
  double Y1 = 0.0;
  double X2 = 0.0;
  double Y2 = 0.0;
  bool operator==(const TDxfRecord&) const = default;
};

/// The primitives of one drawing, in the order the file gives them.
using TDxfStream = std::vector<TDxfRecord>;

/// Called after every converted entity with the bytes read so far and the file's size; false
/// asks the reader to stop (the stream keeps what was read).
using TDxfProgress = std::function<bool(std::size_t bytesRead, std::size_t totalBytes)>;

/// How a reading ended.
enum class TDxfResult {
  Complete,  ///< the whole file was read
  Cancelled  ///< the progress callback asked to stop
};

/// Empties stream and fills it with the primitives of the DXF file at path.
///
/// The file is a sequence of group pairs: a line with an integer group code, then a line with
/// the value. Codes 10 .. 19 carry the x of a point that the pair with code + 10 completes with
/// its y (a different code that follows is kept as the next pair; the point's y is then 0);
/// code 40 a real (a circle's radius); code 70 an integer (polyline flags); other values are
/// passed over. Every entity LINE, SOLID, 3DFACE, POLYLINE (with its VERTEX entities up to
/// SEQEND), LWPOLYLINE, POINT and CIRCLE is converted wherever it stands, blocks included
/// (insertions are not expanded); other entities are passed over:
///   - LINE: one segment from its first point to its second, in the order of the pairs;
///   - SOLID: corners 10, 11, 12, 13 (a missing fourth is the third) outlined 1-2-4-3-1, since
///     the file stores the third and fourth corner crosswise;
///   - 3DFACE: corners 10, 11, 12, 13 outlined 1-2-3-4-1;
///   - POLYLINE and LWPOLYLINE: a segment between each two successive vertices, and one from the
///     last back to the first when bit 1 of the flags (code 70) is set;
///   - POINT: a point; CIRCLE: an ellipse in the box (cx - r, cy - r) .. (cx + r, cy + r).
///
/// A group code or a real or integer value that is not a number throws TFileError "Invalid
/// numeric input in file <path>, line <n>"; a file that cannot be read throws the common
/// file-error message. Either way, and after a cancel, the stream keeps what was read before.
TDxfResult ReadDXF(const std::filesystem::path& path, TDxfStream& stream, const TDxfProgress& progress = {});

/// ReadDXF of bytes in memory, named displayName in messages.
TDxfResult ReadDXFBytes(std::string_view bytes, const std::string& displayName, TDxfStream& stream,
                        const TDxfProgress& progress = {});

}  // namespace aquarond
