// The DXF reader: group pairs, the entities it converts and how, and the failures that keep
// what was read.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "files/DxfFile.h"
#include "support/Errors.h"

namespace aquarond {
namespace {

/// DXF text from blank-separated words taken in pairs: code, value (CR LF line ends).
std::string Dxf(const std::string& words) {
  std::istringstream in(words);
  std::string code, value, text;
  while (in >> code >> value) text += "  " + code + "\r\n" + value + "\r\n";
  return text + "  0\r\nEOF\r\n";
}

TDxfRecord Seg(double x1, double y1, double x2, double y2) { return {TDxfType::Line, x1, y1, x2, y2}; }

// EXPECT rather than ASSERT lets the stream be returned for comparison even when the result is not
// Complete.
TDxfStream Read(const std::string& words) {
  TDxfStream stream;
  EXPECT_EQ(ReadDXFBytes(Dxf(words), "t.dxf", stream), TDxfResult::Complete);
  return stream;
}

TEST(DxfFile, EntitiesBecomeTheirPrimitives) {
  struct TCase {
    const char* name;
    std::string words;
    TDxfStream expected;
  };
  // A circle becomes an ellipse record holding its bounding box, so centre (10, 10) with radius 5
  // gives 5, 5, 15, 15. A polyline of n vertices gives n - 1 segments, and one more back to the
  // first when flagged closed: flags 1, 9 and 129 close it, flag 8 does not. A solid's corners are
  // joined in the order 1, 2, 4, 3. A solid triangle repeats its third corner, which keeps a
  // zero-length side. A lone 10 leaves y at 0.
  const std::vector<TCase> cases = {
      {"line", "0 LINE 8 walls 10 1 20 2 30 0 11 3 21 4 31 0", {Seg(1, 2, 3, 4)}},
      {"line with its end point first", "0 LINE 11 3 21 4 10 1 20 2", {Seg(3, 4, 1, 2)}},
      {"z values and unknown codes are passed over",
       "0 LINE 10 1 20 2 30 9 62 5 11 3 21 4 31 9 39 2.5",
       {Seg(1, 2, 3, 4)}},
      {"point", "0 POINT 10 7 20 8 30 1", {{TDxfType::Point, 7, 8, 0, 0}}},
      {"circle", "0 CIRCLE 10 10 20 10 30 0 40 5", {{TDxfType::Ellipse, 5, 5, 15, 15}}},
      {"open polyline of four vertices",
       "0 POLYLINE 66 1 70 0 0 VERTEX 10 0 20 0 0 VERTEX 10 1 20 0 0 VERTEX 10 1 20 1 0 VERTEX 10 0 20 1 0 SEQEND",
       {Seg(0, 0, 1, 0), Seg(1, 0, 1, 1), Seg(1, 1, 0, 1)}},
      {"closed polyline (flags 1)",
       "0 POLYLINE 70 1 0 VERTEX 10 0 20 0 0 VERTEX 10 1 20 0 0 VERTEX 10 1 20 1 0 VERTEX 10 0 20 1 0 SEQEND",
       {Seg(0, 0, 1, 0), Seg(1, 0, 1, 1), Seg(1, 1, 0, 1), Seg(0, 1, 0, 0)}},
      {"closed 3D polyline (flags 9)",
       "0 POLYLINE 70 9 0 VERTEX 10 0 20 0 0 VERTEX 10 2 20 0 0 VERTEX 10 2 20 2 0 SEQEND",
       {Seg(0, 0, 2, 0), Seg(2, 0, 2, 2), Seg(2, 2, 0, 0)}},
      {"closed with linetype generation (flags 129)",
       "0 POLYLINE 70 129 0 VERTEX 10 0 20 0 0 VERTEX 10 2 20 0 0 VERTEX 10 2 20 2 0 SEQEND",
       {Seg(0, 0, 2, 0), Seg(2, 0, 2, 2), Seg(2, 2, 0, 0)}},
      {"open polyline whose vertices have flags",
       "0 POLYLINE 70 8 0 VERTEX 70 1 10 0 20 0 0 VERTEX 70 1 10 2 20 0 0 SEQEND",
       {Seg(0, 0, 2, 0)}},
      {"light polyline: points before the count are passed over",
       "0 LWPOLYLINE 10 9 20 9 90 3 70 0 10 0 20 0 10 4 20 0 10 4 20 3",
       {Seg(0, 0, 4, 0), Seg(4, 0, 4, 3)}},
      {"closed light polyline",
       "0 LWPOLYLINE 90 3 70 1 10 0 20 0 10 4 20 0 10 4 20 3",
       {Seg(0, 0, 4, 0), Seg(4, 0, 4, 3), Seg(4, 3, 0, 0)}},
      {"closed light polyline (flags 129)",
       "0 LWPOLYLINE 90 2 70 129 10 0 20 0 10 4 20 0",
       {Seg(0, 0, 4, 0), Seg(4, 0, 0, 0)}},
      {"solid square: third and fourth corner crosswise",
       "0 SOLID 10 0 20 0 11 1 21 0 12 0 22 1 13 1 23 1",
       {Seg(0, 0, 1, 0), Seg(1, 0, 1, 1), Seg(1, 1, 0, 1), Seg(0, 1, 0, 0)}},
      {"solid triangle",
       "0 SOLID 10 0 20 0 11 1 21 0 12 0 22 1 13 0 23 1",
       {Seg(0, 0, 1, 0), Seg(1, 0, 0, 1), Seg(0, 1, 0, 1), Seg(0, 1, 0, 0)}},
      {"3D face in order",
       "0 3DFACE 10 0 20 0 11 1 21 0 12 1 22 1 13 0 23 1",
       {Seg(0, 0, 1, 0), Seg(1, 0, 1, 1), Seg(1, 1, 0, 1), Seg(0, 1, 0, 0)}},
      {"entities in blocks alike, insertions not expanded",
       "0 SECTION 2 BLOCKS 0 BLOCK 2 B1 10 0 20 0 0 POINT 10 1 20 1 0 ENDBLK 0 ENDSEC 0 SECTION 2 ENTITIES "
       "0 INSERT 2 B1 10 50 20 50 0 POINT 10 2 20 2 0 ENDSEC",
       {{TDxfType::Point, 1, 1, 0, 0}, {TDxfType::Point, 2, 2, 0, 0}}},
      {"arcs and texts are passed over",
       "0 ARC 10 0 20 0 40 1 50 0 51 90 0 TEXT 10 0 20 0 40 2 1 hello 0 POINT 10 3 20 4",
       {{TDxfType::Point, 3, 4, 0, 0}}},
      // A lone x keeps the pair after it: the 11 is still read with its own y.
      {"lone code 10 keeps the next pair", "0 LINE 10 1 11 3 21 4", {Seg(1, 0, 3, 4)}},
      {"header values are not entities", "0 SECTION 2 HEADER 9 $EXTMIN 10 0 20 0 9 $EXTMAX 10 5 20 5 0 ENDSEC", {}},
  };
  // Stream equality compares each record's type and all four coordinates.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.words), c.expected);
  }
}

TEST(DxfFile, LineEndsAndBlanksAroundValuesAreAccepted) {
  TDxfStream stream;
  // LF-only line ends are accepted, and blanks around codes and values are ignored, so " 1.5 "
  // reads as 1.5.
  ReadDXFBytes("0\nLINE\n 10\n  1.5 \n20\n2\n11\n3\n21\n4\n0\nEOF\n", "lf.dxf", stream);
  EXPECT_EQ(stream, TDxfStream{Seg(1.5, 2, 3, 4)});
}

TEST(DxfFile, ADamagedValueNamesItsLineAndKeepsWhatWasRead) {
  struct TCase {
    const char* name;
    std::string text;
    std::string message;
    std::size_t kept;
  };
  const std::vector<TCase> cases = {
      // Pairs: line 1 code, 2 value, ...; the damaged y is line 16.
      {"y of a line", Dxf("0 POINT 10 1 20 1 0 LINE 10 1 20 x 11 3 21 4"),
       "Invalid numeric input in file d.dxf, line 12", 1},
      {"radius", Dxf("0 CIRCLE 10 1 20 1 40 five"), "Invalid numeric input in file d.dxf, line 8", 0},
      {"flags", Dxf("0 POINT 10 1 20 1 0 LWPOLYLINE 90 2 70 one"), "Invalid numeric input in file d.dxf, line 12", 1},
      {"group code", "0\r\nPOINT\r\n10\r\n1\r\n20\r\n2\r\nten\r\n1\r\n", "Invalid numeric input in file d.dxf, line 7",
       0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream starts with a sentinel segment. A kept count of 0 shows that reading clears the
    // stream first, and the counts show that only entities finished before the damage remain.
    TDxfStream stream{Seg(9, 9, 9, 9)};
    try {
      ReadDXFBytes(c.text, "d.dxf", stream);
      ADD_FAILURE() << "no error";
    } catch (const TFileError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(stream.size(), c.kept);
  }
}

TEST(DxfFile, ValuesOfEntitiesPassedOverAreNotChecked) {
  // TEXT's non-numeric values are never parsed, so they raise no error.
  EXPECT_EQ(Read("0 TEXT 10 a 20 b 40 c 0 POINT 10 1 20 2"), (TDxfStream{{TDxfType::Point, 1, 2, 0, 0}}));
}

TEST(DxfFile, ProgressRunsPerEntityAndCanStop) {
  const std::string text = Dxf("0 POINT 10 1 20 1 0 TEXT 1 a 0 POINT 10 2 20 2 0 POINT 10 3 20 3");
  std::vector<std::size_t> positions;
  TDxfStream stream;
  // The callback returns false on its second call, which asks the reader to stop. The read
  // position is a byte offset into the text, and total is the whole text's length.
  const auto stopAtTwo = [&](std::size_t read, std::size_t total) {
    EXPECT_EQ(total, text.size());
    positions.push_back(read);
    return positions.size() < 2;
  };
  // Stopping returns Cancelled instead of throwing and keeps the entities read so far.
  EXPECT_EQ(ReadDXFBytes(text, "p.dxf", stream, stopAtTwo), TDxfResult::Cancelled);
  EXPECT_EQ(stream.size(), 2u);  // the second point was read before the stop was asked
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_LT(positions[0], positions[1]);
}

TEST(DxfFile, FilesAreReadFromDiskWithTheCommonMessages) {
  test::TTempDir dir;
  test::WriteBytes(dir / "square.dxf", Dxf("0 LWPOLYLINE 90 4 70 1 10 0 20 0 10 1 20 0 10 1 20 1 10 0 20 1"));
  TDxfStream stream;
  // A closed light polyline of four vertices gives four segments.
  EXPECT_EQ(ReadDXF(dir / "square.dxf", stream), TDxfResult::Complete);
  EXPECT_EQ(stream.size(), 4u);

  const std::string missing = (dir / "missing.dxf").string();
  try {
    ReadDXF(missing, stream);
    ADD_FAILURE() << "no error";
  } catch (const TFileError& error) {
    // The missing-file message puts the path in brackets on a line of its own.
    EXPECT_EQ(std::string(error.what()), "File not found\n[" + missing + "]");
  }
  // The stream held four segments before this call, so emptying it shows that ReadDXF clears it
  // even when the file can't be opened.
  EXPECT_TRUE(stream.empty());
}

}  // namespace
}  // namespace aquarond
