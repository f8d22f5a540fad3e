// Project files: reading a file of every kind and writing it back byte for byte, paths from
// other systems, missing and incompatible files, and lines that name no system.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProjectCopy.h"
#include "TestSupport.h"
#include "files/ProjectFile.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "files/TPrompt.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TCalcOptions.h"

namespace aquarond {
namespace {

namespace fs = std::filesystem;

using test::TProjectCopy;

/// The current folder, put back when the object goes.
class TCurrentDir {
public:
  // The constructor saves the current folder before switching to the new one, and the destructor
  // switches back, so a test that changes folder leaves later tests in the folder they started in.
  explicit TCurrentDir(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~TCurrentDir() { fs::current_path(old_); }

private:
  fs::path old_;
};

// Reads a project that lists a file of every kind. It checks that each of the 21 registered files
// came from the project's own folder and reached its own data set. It then deletes the project
// file and writes it again from the registry alone, expecting the very same bytes.
TEST(ProjectFile, AProjectOfEveryKindIsReadAndWrittenBackIdentically) {
  TProjectCopy p;
  test::TTempDir elsewhere;
  // The current folder is an empty temporary one, so any file found only through a lookup relative
  // to the current folder would be missing here.
  const TCurrentDir cwd(elsewhere.Path());  // bare names are taken from the project's folder
  int topSystemViews = 0;
  // Counts how often the top-system view is told of a change; a full read must fire it once, not
  // once per file.
  p.Io.Hooks.TopSystemChanged = [&] { ++topSystemViews; };

  EXPECT_TRUE(ReadProjectFile(p.Io, p.Path("square.fpr")));
  // The streamed message is only evaluated when the expectation fails, that is when the log is not
  // empty, so front() is never called on an empty log.
  EXPECT_TRUE(p.Prompt.Log.empty()) << p.Prompt.Log.front();
  EXPECT_EQ(topSystemViews, 1);
  EXPECT_EQ(p.Registry.InUseList().size(), 21u);
  for (const TCustomfile* file : p.Registry.InUseList()) {
    // A file just read must not count as changed, or closing the project would ask to save it.
    EXPECT_FALSE(file->Modified) << file->TitleOf();
    EXPECT_EQ(fs::path(file->FileName).parent_path(), p.Dir.Path()) << file->TitleOf();
  }
  EXPECT_TRUE(p.Registry.ProjectFile().InUse);
  EXPECT_FALSE(p.Registry.ProjectFile().Modified);
  EXPECT_EQ(p.Registry.ProjectFile().FileName, p.Path("square.fpr"));

  // Every file went into its own data set.
  const TTopSystem& top = p.Model.TopSystem;
  // Spot values from each data file prove that its contents reached the model; for drains the
  // second argument of Value picks the system, so the two drain checks show the files went to
  // different systems.
  EXPECT_EQ(p.Model.LabelSetCount(), 2);
  EXPECT_EQ(p.Model.LabelSet(2).SetName, "soil");
  EXPECT_EQ(p.Model.LabelText(*p.Model.Node(3), 2), "sand");
  EXPECT_DOUBLE_EQ(p.Value(3, 0, ParamKind::Top), 9.0);
  EXPECT_DOUBLE_EQ(p.Value(4, 1, ParamKind::AnisoDirection), 90.0);
  EXPECT_DOUBLE_EQ(p.Value(5, 1, ParamKind::Storativity), 0.15);
  EXPECT_DOUBLE_EQ(p.Value(5, 0, ParamKind::Precipitation), 1.2e-3);
  EXPECT_EQ(top.DrainCount(), 2);
  EXPECT_DOUBLE_EQ(p.Value(3, 1, ParamKind::DrainLevel), 8.75);
  EXPECT_DOUBLE_EQ(p.Value(3, 1, ParamKind::DrainResistance), 75.0);
  EXPECT_DOUBLE_EQ(p.Value(5, 2, ParamKind::DrainLevel), 8.25);
  EXPECT_DOUBLE_EQ(p.Value(5, 2, ParamKind::DrainResistance), 30.0);
  EXPECT_EQ(top.RiverCount(), 1);
  EXPECT_DOUBLE_EQ(p.Value(5, 1, ParamKind::RiverInfiltration), 30.0);
  EXPECT_DOUBLE_EQ(p.Value(1, 1, ParamKind::EvaporationM), 1.5e-3);
  EXPECT_DOUBLE_EQ(p.Value(1, 1, ParamKind::WadiC), 100.0);
  EXPECT_EQ(top.XtraNames(), std::vector<std::string>{"zone"});
  EXPECT_DOUBLE_EQ(p.Value(5, 1, ParamKind::Xtra), 3.0);
  // The batch text keeps its lines joined with a bare newline, although the project file itself
  // uses CRLF.
  EXPECT_EQ(p.Options.BatchText, "TIME DAYS 10 STEPS 5\nRUN\nEND");
  EXPECT_FALSE(p.Options.Steady);

  // The file is removed before writing, so the comparison sees freshly written bytes and not a
  // file that a write which did nothing left in place.
  const std::string original = test::ReadBytes(p.Path("square.fpr"));
  fs::remove(p.Path("square.fpr"));
  WriteProjectFile(p.Registry, p.Path("square.fpr"), p.Prompt);
  EXPECT_EQ(test::ReadBytes(p.Path("square.fpr")), original);
  // No file is untitled here, so writing raises no warning.
  EXPECT_TRUE(p.Prompt.Log.empty());
}

// Files in the project's folder are written by bare name and others by full path.
// "models/../a.sto" resolves to the project's folder, so it is written bare. The two untitled
// files are left out with one warning that counts them.
TEST(ProjectFile, FilesOutsideTheProjectFolderAreWrittenWithTheirFullPath) {
  TBestanden registry;
  TScriptedPrompt prompt;
  test::TTempDir dir;
  fs::create_directory(dir / "models");
  registry.RegisterModel((dir / "models" / "a.fem").string(), true);
  registry.Register(registry.ThicknessFile(), (dir / "a.thi").string(), true);
  registry.Register(registry.StorativityFile(), (dir / "models" / ".." / "a.sto").string(), true);
  registry.Register(registry.AnisotropyFile(), "untitled", true);
  registry.Register(registry.PrecipitationFile(), "untitled", true);

  WriteProjectFile(registry, (dir / "p.fpr").string(), prompt);
  // generic_string gives forward slashes on every platform, the form the writer uses for full
  // paths.
  const std::string base = dir.Path().generic_string();
  // Each entry ends in CRLF, and entries come in the order model, thickness, storativity.
  EXPECT_EQ(test::ReadBytes(dir / "p.fpr"),
            "Base-model=" + base + "/models/a.fem\r\nThickness=a.thi\r\nStorativity=a.sto\r\n");
  EXPECT_EQ(prompt.Log, std::vector<std::string>{"warning: 2 untitled files were not saved into the project file\n"
                                                 "Use \"Save All\" to save and rename all files"});
  // Writing clears the project's Modified flag and makes the written file's folder the folder for
  // the next open dialog.
  EXPECT_FALSE(registry.ProjectFile().Modified);
  EXPECT_EQ(registry.OpenDir, dir.Path().string());
}

// The project lists paths with backslashes and in the wrong case, a missing anisotropy file, and a
// storativity file from another model. It runs once accepting and once declining that file; every
// other file must load either way.
TEST(ProjectFile, WindowsPathsWrongCaseMissingAndIncompatibleFiles) {
  for (const TAnswer answer : {TAnswer::Yes, TAnswer::No}) {
    SCOPED_TRACE(answer == TAnswer::Yes ? "incompatible file read" : "incompatible file declined");
    TProjectCopy p;
    // The single queued answer is used by the one question, the one about other.sto.
    p.Prompt.Answers = {answer};
    EXPECT_TRUE(p.Io.OpenByExtension(p.Path("windows.fpr")));
    EXPECT_EQ(p.Prompt.Log,
              (std::vector<std::string>{"error: File \"" + p.Path("missing.ani") + "\" not found",
                                        "ask: File " + p.Path("other.sto") + " may be incompatible.\nContinue ?"}));
    // Everything else is loaded, under the names the files have on disk.
    EXPECT_EQ(p.Registry.ModelFile().FileName, p.Path("square.fem"));
    // The name recorded is the one on disk, in its real case, not the name as the project lists
    // it.
    EXPECT_EQ(p.Registry.ThicknessFile().FileName, p.Path("sub/Square.thi"));
    EXPECT_DOUBLE_EQ(p.Value(2, 0, ParamKind::Top), 11.0);
    EXPECT_EQ(p.Registry.PrecipitationFile().FileName, p.Path("square.ppn"));
    EXPECT_FALSE(p.Registry.AnisotropyFile().InUse);
    // A declined file is not registered and leaves the model without storativity.
    EXPECT_EQ(p.Registry.StorativityFile().InUse, answer == TAnswer::Yes);
    EXPECT_EQ(p.Registry.StorativityFile().Modified, answer == TAnswer::Yes);  // another model's identity
    EXPECT_EQ(p.Model.HasStorativity(), answer == TAnswer::Yes);
    EXPECT_TRUE(p.Registry.ProjectFile().InUse);

    p.Prompt.Log.clear();
    WriteProjectFile(p.Registry, p.Path("windows.fpr"), p.Prompt);
    // The thickness file lies in a subfolder, so it is written with its full path; files directly
    // in the project's folder stay bare. A declined storativity file writes no line.
    std::string expected =
        "Base-model=square.fem\r\nThickness=" + p.Dir.Path().generic_string() + "/sub/Square.thi\r\n";
    if (answer == TAnswer::Yes) expected += "Storativity=other.sto\r\n";
    expected += "Precipitation=square.ppn\r\n";
    EXPECT_EQ(test::ReadBytes(p.Path("windows.fpr")), expected);
  }
}

// A drain or river line is read only if a line before it already created a system of that kind,
// and a new drain system is refused once there is no room for it. Each skipped line is warned
// about with its number and key. Three drain systems and no river remain.
TEST(ProjectFile, SystemLinesOnlyReadIntoSystemsTheProjectCreated) {
  TProjectCopy p;
  EXPECT_TRUE(ReadProjectFile(p.Io, p.Path("drainorder.fpr")));
  const std::string name = p.Path("drainorder.fpr");
  EXPECT_EQ(p.Prompt.Log,
            (std::vector<std::string>{
                "warning: Line 2 of " + name + " skipped (Drain system C1): no drain system was read before it",
                "warning: Line 7 of " + name + " skipped (Drain system H4): no room for another drain system",
                "warning: Line 8 of " + name + " skipped (Drain system C4): no drain system was read before it",
                "warning: Line 9 of " + name + " skipped (River system I1): no river system was read before it"}));
  EXPECT_EQ(p.Model.TopSystem.DrainCount(), 3);
  EXPECT_EQ(p.Model.TopSystem.RiverCount(), 0);
  EXPECT_EQ(p.Registry.DrainFile(1, ParamKind::DrainResistance).FileName, p.Path("square.dc1"));
  EXPECT_DOUBLE_EQ(p.Value(3, 1, ParamKind::DrainResistance), 75.0);
  // Lines that were skipped shift nothing: the files still reach the systems that were created.
  EXPECT_DOUBLE_EQ(p.Value(5, 3, ParamKind::DrainLevel), 8.25);  // H3 read square.dh2
  // No resistance line was accepted for drain 3, so that file stays untitled.
  EXPECT_TRUE(p.Registry.DrainFile(3, ParamKind::DrainResistance).IsUntitled());
}

// Each row writes its own edge.fpr into a fresh project copy. It reads the file and checks the
// result, the log, whether the model and the project are in use, and whether the thickness file
// was loaded.
TEST(ProjectFile, EdgeCases) {
  struct Row {
    std::string name;
    std::string text;
    bool modelInUse;
    std::vector<std::string> log;  // "<dir>" stands for the project's folder
  };
  const std::vector<Row> rows = {
      {"a first line that is not the model file ends the read",
       "Thickness=square.thi\r\nBase-model=square.fem\r\n",
       false,
       {}},
      {"a failing model file ends the read with an empty model",
       "Base-model=broken.fem\r\nThickness=square.thi\r\n",
       false,
       {"error: End of file not expected in file <dir>/broken.fem, line 1"}},
      {"a missing model file is reported; then no model is in use",
       "Base-model=gone.fem\r\nThickness=square.thi\r\n",
       false,
       {"error: File \"<dir>/gone.fem\" not found"}},
      {"blank lines, lines without a file and unknown keys are passed over",
       "\r\nBase-model=square.fem\r\n  \r\nremark\r\nProfile=square.thi\r\nStorativity=square.sto\r\n",
       true,
       {}},
      {"a drive letter is kept and reported missing",
       "Base-model=square.fem\r\nThickness=C:\\models\\square.thi\r\n",
       true,
       {"error: File \"C:/models/square.thi\" not found"}},
      {"a relative folder is taken from the project's folder",
       "Base-model=sub/../square.fem\r\nThickness=SUB\\square.thi\r\n",
       true,
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TProjectCopy p;
    test::WriteBytes(p.Dir / "broken.fem", "Aqua-Rond  Finite  Element  Model\r\n");
    test::WriteBytes(p.Dir / "edge.fpr", row.text);
    // The read reports true exactly when a model ended up in use.
    EXPECT_EQ(ReadProjectFile(p.Io, p.Path("edge.fpr")), row.modelInUse);
    std::vector<std::string> log;
    for (std::string line : row.log) {
      // Only the first "<dir>" in a line is replaced; 5 is its length.
      if (const std::size_t at = line.find("<dir>"); at != std::string::npos)
        line.replace(at, 5, p.Dir.Path().string());
      log.push_back(line);
    }
    EXPECT_EQ(p.Prompt.Log, log);
    EXPECT_EQ(p.Registry.IsModelInUse(), row.modelInUse);
    EXPECT_EQ(p.Registry.ProjectFile().InUse, row.modelInUse);
    // Only the relative-folder row loads thickness. In the other rows thickness comes before the
    // model, after a failed or missing model, under an unknown key, or behind a drive letter that
    // does not exist.
    EXPECT_EQ(p.Registry.ThicknessFile().InUse, row.name.find("relative") != std::string::npos);
    if (!row.modelInUse) {
      // A read that ends early leaves an empty model with no nodes.
      EXPECT_EQ(p.Model.NodeCount(), 0);
    }
  }
}

// Saving a project that has an untitled thickness file warns in the singular, writes no Thickness
// entry and still clears the project's Modified flag.
TEST(ProjectFile, SavingWithAnUntitledFileWarnsAndLeavesItOut) {
  TProjectCopy p;
  ASSERT_TRUE(p.Io.OpenByExtension(p.Path("square.fpr")));
  // A Yes is queued before NewData so that any question it asks is accepted.
  p.Prompt.Answers = {TAnswer::Yes};
  ASSERT_TRUE(p.Io.NewData(TDataUnit::Thickness));
  p.Prompt.Log.clear();
  EXPECT_TRUE(p.Io.SaveProject());
  EXPECT_EQ(p.Prompt.Log, std::vector<std::string>{"warning: 1 untitled file is not saved into the project file\n"
                                                   "Use \"Save All\" to save and rename all files"});
  EXPECT_EQ(test::ReadBytes(p.Path("square.fpr")).find("Thickness"), std::string::npos);
  EXPECT_FALSE(p.Registry.ProjectFile().Modified);

  // An untitled project is named through its save dialog first.
  p.Registry.ProjectFile().Reset();
  // Registering "untitled" makes the next save go through the save dialog.
  p.Registry.RegisterProject("untitled", false);
  p.Prompt.Log.clear();
  // The scripted dialog returns this name, and the project is saved and registered under it.
  p.Prompt.Files = {p.Path("renamed.fpr")};
  EXPECT_TRUE(p.Io.SaveProject());
  EXPECT_EQ(p.Prompt.Log.front(), "save: Save a Aquarond file");
  EXPECT_EQ(p.Registry.ProjectFile().FileName, p.Path("renamed.fpr"));
  EXPECT_TRUE(fs::exists(p.Path("renamed.fpr")));
}

// ListedPath turns backslashes into slashes and puts the base folder before relative text.
// FindListedFile matches each part of the path against the disk without regard to case and returns
// the spelling found on disk.
TEST(ProjectFile, ListedPathsAndCaseInsensitiveLookup) {
  test::TTempDir dir;
  fs::create_directories(dir / "Data" / "Run");
  test::WriteBytes(dir / "Data" / "Run" / "Model.FEM", "x");
  const fs::path base = dir.Path();
  struct Row {
    std::string text;
    fs::path listed;
    bool found;
  };
  const std::vector<Row> rows = {
      {"Data\\Run\\Model.FEM", base / "Data/Run/Model.FEM", true},
      {"data/run/model.fem", base / "data/run/model.fem", true},
      {(base / "DATA\\RUN\\model.fem").string(), base / "DATA/RUN/model.fem", true},
      {"data/run", base / "data/run", false},  // a folder is no file
      {"data/walk/model.fem", base / "data/walk/model.fem", false},
      {"C:\\Data\\Model.fem", "C:/Data/Model.fem", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const fs::path listed = ListedPath(row.text, base);
    EXPECT_EQ(listed, row.listed);
    const std::optional<fs::path> found = FindListedFile(listed);
    EXPECT_EQ(found.has_value(), row.found);
    if (found) {
      // Every found row resolves to the one file on disk, in its real case.
      EXPECT_EQ(*found, base / "Data/Run/Model.FEM");
    }
  }
}

}  // namespace
}  // namespace aquarond
