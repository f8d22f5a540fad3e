/*
 * Tests the text-file layer: a reader that walks a file or byte buffer line by line and token by
 * token, the Windows-1252 and UTF-8 conversions it applies, a writer that collects lines, and
 * whole-file saves through a temporary file. The reader tests feed the same input through
 * TTextReader's path constructor and TTextReader::FromBytes. They compare what each call returns
 * together with the line number at that point. Number and open failures are checked through the
 * message and file name carried by TFileError. The save tests build throwaway directories and
 * compare the exact set of entries left afterwards, so a leftover temporary file or a damaged
 * neighbour makes the test fail.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "support/Errors.h"
#include "support/NumberText.h"
#include "support/TextFile.h"

namespace aquarond {
namespace {

namespace fs = std::filesystem;

// Removes every CR byte, so the CR LF fixture becomes an LF-only copy that can go through the same
// transcript. A CR inside a line would be removed too; the expected transcript leaves no room for
// one.
std::string WithoutCr(std::string bytes) {
  std::erase(bytes, '\r');
  return bytes;
}

// Reads the fixture's layout in free format and records every answer with the line it was on.
std::vector<std::string> Transcript(TTextReader& reader) {
  std::vector<std::string> out;
  auto note = [&](const std::string& what) { out.push_back(what + " @" + std::to_string(reader.LineNumber())); };
  note(reader.ReadLine());
  note(FormatInt(reader.ReadInt()));
  note(FormatInt(reader.ReadInt()));
  note(FormatInt(reader.ReadInt()));  // the node line: number, x, y, count, neighbours
  note(FormatGeneral(reader.ReadDouble(), 15));
  note(FormatGeneral(reader.ReadDouble(), 15));
  for (int i = 0; i < 4; ++i) note(FormatInt(reader.ReadInt()));
  note(reader.AtLineEnd() ? "line end" : "more");
  // ReadChars returns characters as they stand, leading blanks included, so the bracketed answer
  // keeps its three spaces.
  note("[" + reader.ReadChars(5) + "]");
  note(FormatInt(reader.ReadInt()));
  note(reader.AtLineEnd() ? "line end" : "more");
  note(FormatGeneral(reader.ReadDouble(), 15));  // after a tab on the next line
  note(FormatInt(reader.ReadInt()));
  note(reader.SeekLineEnd() ? "line end" : "more");
  reader.SkipLine();
  note(reader.SeekLineEnd() ? "empty line" : "text");
  note("[" + reader.ReadLine() + "]");
  note("[" + reader.ReadLine() + "]");
  note(reader.AtEnd() ? "end" : "more");
  return out;
}

// The CR LF file and its LF-only copy must give one and the same transcript, answer by answer and
// line by line.
TEST(TextReader, CrLfAndLfReadTheSame) {
  const fs::path fixture = test::FixturePath("support/mixed_crlf.txt");
  const std::vector<std::string> expected = {
      "Aqua-Rond  Finite  Element  Network @2",
      "2 @2",
      "1 @2",
      "1 @3",
      "10 @3",
      "-5.25 @3",
      "-3 @3",
      "2 @3",
      "3 @3",
      "4 @3",
      "more @3",
      "[   nr] @3",
      "1 @3",
      "line end @3",
      "0.75 @4",
      "-12 @4",
      "line end @4",
      "empty line @5",
      "[] @6",
      "[kD in m²/d, Q in m³/d  ] @6",
      "end @6",
  };
  TTextReader fromFile(fixture);
  EXPECT_EQ(fromFile.FileName(), fixture.string());
  EXPECT_EQ(Transcript(fromFile), expected);
  // The name passed to FromBytes is used only to label the reader; the bytes are the whole input.
  TTextReader fromLf = TTextReader::FromBytes(WithoutCr(test::ReadBytes(fixture)), "lf.txt");
  EXPECT_EQ(Transcript(fromLf), expected);
}

TEST(TextReader, LineEnds) {
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Each row lists the lines the reader must return. A lone CR at the very end of the file closes
  // the last line. Inside a line a CR stays as text, and a final line end does not start another,
  // empty line.
  const Row rows[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF, last line open", "a\nb", {"a", "b"}},
      {"CR at the end of the file", "a\r\n\r\nb\r", {"a", "", "b"}},
      {"CR inside a line is text", "a\rb\n", {"a\rb"}},
      {"empty file", "", {}},
      {"one empty line", "\r\n", {""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TTextReader reader = TTextReader::FromBytes(row.bytes, "lines.txt");
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
    EXPECT_EQ(lines, row.lines);
    // At the end of the input the line number rests on the last line read rather than moving past
    // it. With no lines it stays at 1.
    EXPECT_EQ(reader.LineNumber(), row.lines.empty() ? 1 : static_cast<int>(row.lines.size()));
    EXPECT_EQ(reader.ReadLine(), "");  // reading on at the end answers nothing and stays there
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(TextReader, ReadCharsCountsCharactersWithinTheLine) {
  // The input is single-byte Windows-1252 text. ReadChars counts each byte as one character but
  // returns its UTF-8 form, which is longer.
  TTextReader reader = TTextReader::FromBytes("m\xB2/d\xB3x\r\nnext", "chars.txt");
  EXPECT_EQ(reader.ReadChars(5), "m²/d³");
  // A count beyond the rest of the line stops at the line end. Only "x" is left, and the line end
  // is not crossed.
  EXPECT_EQ(reader.ReadChars(10), "x");
  EXPECT_EQ(reader.ReadChars(3), "");
  EXPECT_EQ(reader.LineNumber(), 1);
  EXPECT_TRUE(reader.AtLineEnd());
  reader.SkipLine();
  EXPECT_EQ(reader.ReadChars(2), "ne");
  EXPECT_EQ(reader.ReadLine(), "xt");
}

TEST(TextReader, SeekEndSkipsTrailingBlankLines) {
  TTextReader reader = TTextReader::FromBytes("7 \r\n \t\r\n\r\n", "tail.txt");
  EXPECT_EQ(reader.ReadInt(), 7);
  EXPECT_FALSE(reader.AtLineEnd());
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_TRUE(reader.SeekEnd());
  EXPECT_EQ(reader.LineNumber(), 3);
}

TEST(TextReader, BadNumbersNameTheFileAndLine) {
  struct Row {
    std::string bytes;
    const char* reads;  // 'i' ReadInt, 'd' ReadDouble; the last one fails
    const char* message;
  };
  const Row rows[] = {
      {"abc", "i", "Invalid numeric input in file bad.fem, line 1"},
      {"1 2\n3 x", "iiii", "Invalid numeric input in file bad.fem, line 2"},
      {"1\r\n\r\n  \r\n2.5", "ii", "Invalid numeric input in file bad.fem, line 4"},
      {"12abc", "i", "Invalid numeric input in file bad.fem, line 1"},
      {"99999999999", "i", "Invalid numeric input in file bad.fem, line 1"},
      {"1,5", "d", "Invalid numeric input in file bad.fem, line 1"},
      {"nan", "d", "Invalid numeric input in file bad.fem, line 1"},
      {"1\n-inf", "dd", "Invalid numeric input in file bad.fem, line 2"},
      {"1e999", "d", "Invalid numeric input in file bad.fem, line 1"},
      {"\xB2", "d", "Invalid numeric input in file bad.fem, line 1"},
      {"1.5\n2\n3e", "ddd", "Invalid numeric input in file bad.fem, line 3"},
      {"", "d", "End of file not expected in file bad.fem, line 1"},
      {"1 2\r\n", "iii", "End of file not expected in file bad.fem, line 1"},
      {"1\n\n \n", "ii", "End of file not expected in file bad.fem, line 3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message + std::string(" <- ") + row.bytes);
    TTextReader reader = TTextReader::FromBytes(row.bytes, "bad.fem");
    const std::string reads = row.reads;
    try {
      for (char read : reads) {
        if (read == 'i') {
          reader.ReadInt();
        } else {
          reader.ReadDouble();
        }
      }
      // Reached only if every read in the row succeeded, which no row allows.
      ADD_FAILURE() << "no error";
    } catch (const TFileError& error) {
      EXPECT_EQ(std::string(error.what()), row.message);
      // FileName() carries the name given to FromBytes separately from the message text.
      EXPECT_EQ(error.FileName(), "bad.fem");
    }
  }
}

TEST(TextReader, OpenFailures) {
  test::TTempDir dir;
  const fs::path missing = dir / "missing.fem";
  // The message is the reason and then the path in brackets on its own line. Reason() returns the
  // first part alone.
  try {
    TTextReader reader(missing);
    ADD_FAILURE() << "opened a missing file";
  } catch (const TFileError& error) {
    EXPECT_EQ(std::string(error.what()), "File not found\n[" + missing.string() + "]");
    EXPECT_EQ(error.Reason(), "File not found");
  }
  try {
    // Opening a directory as a file is reported as denied access, not as a missing file.
    TTextReader reader(dir.Path());
    ADD_FAILURE() << "read a directory";
  } catch (const TFileError& error) {
    EXPECT_EQ(std::string(error.what()), "File access denied\n[" + dir.Path().string() + "]");
  }
}

TEST(Cp1252, ConvertsBothWays) {
  struct Row {
    std::string bytes;
    std::string utf8;
  };
  // Each row must convert both ways. Bytes with no character of their own in Windows-1252 turn
  // into the code point of the same number, as the last row shows.
  const Row rows[] = {
      {"m\xB2/d", "m²/d"}, {"m\xB3", "m³"}, {"\x80", "€"},
      {"\xE9\xFF", "éÿ"},  {"\x9F", "Ÿ"},   {"\x81\x9D", "\xC2\x81\xC2\x9D"},  // unassigned bytes keep their number
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.utf8);
    EXPECT_EQ(Cp1252ToUtf8(row.bytes), row.utf8);
    EXPECT_EQ(Utf8ToCp1252(row.utf8), row.bytes);
  }
  std::string everyByte;
  // Every one of the 256 byte values must survive the round trip to UTF-8 and back unchanged.
  for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(everyByte)), everyByte);
}

TEST(Cp1252, UnrepresentableTextBecomesQuestionMarks) {
  struct Row {
    const char* name;
    std::string utf8;
    std::string bytes;
  };
  // A valid sequence for a character the code page lacks becomes a single "?", even when it is
  // four bytes long. Malformed input (a stray byte, a cut, overlong or surrogate sequence) gives
  // one "?" for each byte.
  const Row rows[] = {
      {"Greek", "kD \xCE\xA9", "kD ?"},
      {"outside the plane", "\xF0\x9F\x98\x80!", "?!"},
      {"U+0080", "\xC2\x80", "?"},
      {"stray byte",
       "a\xFF"
       "b",
       "a?b"},
      {"cut sequence", "\xC3", "?"},
      {"overlong", "\xC0\xAF", "??"},
      {"surrogate", "\xED\xA0\x80", "???"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Utf8ToCp1252(row.utf8), row.bytes);
  }
}

TEST(TextWriter, WritesCp1252WithCrLf) {
  // The writer keeps its text in memory. Each line, the last and an empty one included, ends in CR
  // LF, and trailing blanks stay.
  TTextWriter writer;
  writer.WriteLine("Aqua-Rond");
  writer.WriteLine("kD m²/d ");
  writer.WriteLine("");
  EXPECT_EQ(writer.LineCount(), 3U);
  EXPECT_EQ(writer.Text(), "Aqua-Rond\r\nkD m\xB2/d \r\n\r\n");

  // Reading the written bytes back must give the original UTF-8 lines and then the end of the
  // input.
  TTextReader reader = TTextReader::FromBytes(writer.Text(), "written.txt");
  EXPECT_EQ(reader.ReadLine(), "Aqua-Rond");
  EXPECT_EQ(reader.ReadLine(), "kD m²/d ");
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_TRUE(reader.AtEnd());
}

// Lists the entry names of one directory level, so a test can see any stray temporary file.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

TEST(TextWriter, SaveReplacesTheFileAndKeepsItsRights) {
  test::TTempDir dir;
  const fs::path target = dir / "model.fem";
  test::WriteBytes(target, "old\r\n");
  // Narrows the old file to owner read and write. After the save, the new file must carry the same
  // permission bits.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  TTextWriter writer;
  writer.WriteLine("new");
  writer.SaveAtomic(target);
  EXPECT_EQ(test::ReadBytes(target), "new\r\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"model.fem"});  // no temporary file left

  // SaveBytesAtomic must also create a file that did not exist yet.
  SaveBytesAtomic(dir / "fresh.txt", "x");
  EXPECT_EQ(test::ReadBytes(dir / "fresh.txt"), "x");
}

TEST(TextWriter, ASaveRemovesWhatAKilledSaveOfTheSameFileLeftBehind) {
  test::TTempDir dir;
  const fs::path target = dir / "model.fem";
  test::WriteBytes(target, "old");
  // Only names of the form "model.fem.saving-" plus digits plus ".tmp" are leftovers of saves of
  // this target. Files for another target, with a non-numeric part, or with a plain ".tmp" suffix
  // must survive.
  for (const char* name : {"model.fem.saving-12345.tmp", "model.fem.saving-777.tmp", "other.fem.saving-1.tmp",
                           "model.fem.saving-x.tmp", "model.fem.tmp"})
    test::WriteBytes(dir / name, "left");
  // A save in progress (in this or another process) holds a lock on its temporary file.
  const int inProgress = ::open((dir / "model.fem.saving-777.tmp").c_str(), O_RDONLY);
  ASSERT_GE(inProgress, 0);
  ASSERT_EQ(::flock(inProgress, LOCK_EX), 0);
  // The lock is held through the whole save, so the locked temporary file counts as a save in
  // progress and must stay. The unlocked one, "12345", must be removed.
  SaveBytesAtomic(target, "new");
  ::close(inProgress);
  EXPECT_EQ(test::ReadBytes(target), "new");
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"model.fem", "model.fem.saving-777.tmp", "other.fem.saving-1.tmp",
                                                      "model.fem.saving-x.tmp", "model.fem.tmp"}));
}

TEST(TextWriter, FailedSaveLeavesEverythingAsItWas) {
  // Permissions do not stop root, so the failures come from the shape of the file tree.
  struct Row {
    const char* name;
    const char* target;
    const char* text;
  };
  // A target under a plain file is reported as not found. A target that is a folder, empty or not,
  // is reported as denied access. After each failure the tree must be exactly as built.
  const Row rows[] = {
      {"folder is a plain file", "plain.txt/model.fem", "File not found"},
      {"target is a folder with files", "full", "File access denied"},
      {"target is an empty folder", "empty", "File access denied"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    test::TTempDir dir;
    test::WriteBytes(dir / "plain.txt", "keep");
    fs::create_directory(dir / "full");
    test::WriteBytes(dir / "full" / "a.fem", "keep too");
    fs::create_directory(dir / "empty");
    const fs::path target = dir.Path() / row.target;
    try {
      SaveBytesAtomic(target, "new text");
      ADD_FAILURE() << "saved";
    } catch (const TFileError& error) {
      EXPECT_EQ(std::string(error.what()), std::string(row.text) + "\n[" + target.string() + "]");
      EXPECT_EQ(error.FileName(), target.string());
    }
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"empty", "full", "plain.txt"}));
    EXPECT_EQ(test::ReadBytes(dir / "plain.txt"), "keep");
    EXPECT_EQ(Names(dir / "full"), std::set<std::string>{"a.fem"});
    EXPECT_EQ(test::ReadBytes(dir / "full" / "a.fem"), "keep too");
    EXPECT_TRUE(fs::is_empty(dir / "empty"));
  }
}

}  // namespace
}  // namespace aquarond
