// The file commands with their questions, answered by a scripted prompt, over a copy of a
// project of every file kind.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "ProjectCopy.h"
#include "TestSupport.h"
#include "files/NetworkFile.h"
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

// Builds the log entry the scripted prompt keeps for a save question from
// TEFileInOut::SaveQuestion itself, so the expectations follow the question's wording; each kind
// of prompt is logged with its own prefix, such as "ask: ", "save: ", "open: ", "integer: " or
// "error: ".
std::string Asked(const TCustomfile& file) { return "ask: " + TEFileInOut::SaveQuestion(file); }

TEST(FileInOut, SaveChangesQueryAsksForExactlyTheModifiedFiles) {
  TProjectCopy p;
  p.OpenSquare();
  TBestanden& r = p.Registry;
  // The freshly opened copy starts with no modified file, so every question asked below comes from
  // the marks made in this test.
  for (const TCustomfile* file : r.InUseList()) EXPECT_FALSE(file->Modified) << file->TitleOf();
  EXPECT_FALSE(r.ProjectFile().Modified);

  Tnode& node = *p.Model.Node(2);
  const std::vector<std::pair<int, int>> changes = {
      {ParamKind::Transmissivity, 1}, {ParamKind::Storativity, 1}, {ParamKind::DrainLevel, 2}};
  // Each value is set and then marked; the log below expects questions for exactly three files:
  // the model file (for transmissivity of aquifer 1), the storativity file and the level file of
  // drain system 2.
  for (const auto& [kind, index] : changes) {
    p.Model.SetValue(node, index, 4.25, kind);
    p.Model.MarkModified(kind, index);
  }
  // Kept to show that the Yes answer to the drain question really rewrote the file.
  const std::string drainBefore = test::ReadBytes(p.Path("square.dh2"));

  // Answers are used one per question in the order asked: Yes saves the model file, No leaves the
  // storativity file modified and unsaved, and Yes writes the drain level file. Without a Cancel
  // the query returns true, so the caller may go on.
  p.Prompt.Answers = {TAnswer::Yes, TAnswer::No, TAnswer::Yes};
  EXPECT_TRUE(p.Io.SaveChangesQuery());
  EXPECT_EQ(p.Prompt.Log, (std::vector<std::string>{Asked(r.ModelFile()), Asked(r.StorativityFile()),
                                                    Asked(r.DrainFile(2, ParamKind::DrainLevel))}));
  EXPECT_EQ(p.Prompt.Log[0], "ask: Do you want to save changes to Base-model ?\n(" + p.Path("square.fem") + ")");
  EXPECT_FALSE(r.ModelFile().Modified);
  EXPECT_TRUE(r.StorativityFile().Modified);
  EXPECT_FALSE(r.DrainFile(2, ParamKind::DrainLevel).Modified);
  EXPECT_NE(test::ReadBytes(p.Path("square.dh2")), drainBefore);
  // The new value stands on a line of its own between CR LF line ends.
  EXPECT_NE(test::ReadBytes(p.Path("square.dh2")).find("\r\n4.25\r\n"), std::string::npos);

  // Cancel at the first question asks nothing further.
  p.Model.MarkModified(ParamKind::Head, 1);
  // Head of aquifer 1 marks the model file again, and the storativity file is still modified from
  // the No above, so two files are pending when Cancel at the first question makes the query
  // return false.
  p.Prompt.Log.clear();
  p.Prompt.Answers = {TAnswer::Cancel};
  EXPECT_FALSE(p.Io.SaveChangesQuery());
  EXPECT_EQ(p.Prompt.Log, std::vector<std::string>{Asked(r.ModelFile())});

  // No to every question: the caller may go on, nothing is written.
  p.Prompt.Log.clear();
  // The scripted answers are used up, so DefaultAnswer answers every question: both pending files
  // are asked in the same order, and No keeps their Modified flags while the query still returns
  // true.
  p.Prompt.DefaultAnswer = TAnswer::No;
  EXPECT_TRUE(p.Io.SaveChangesQuery());
  EXPECT_EQ(p.Prompt.Log, (std::vector<std::string>{Asked(r.ModelFile()), Asked(r.StorativityFile())}));
  EXPECT_TRUE(r.ModelFile().Modified);
}

TEST(FileInOut, UntitledFilesAreSavedThroughTheSaveDialogThenTheProject) {
  TProjectCopy p;
  p.OpenSquare();
  TBestanden& r = p.Registry;
  ASSERT_TRUE(p.Io.NewData(TDataUnit::Drain));  // drain system 3, "untitled"
  // The copy has two drain systems, so the new one is system 3; adding it marks the project file
  // modified, and the project's list of files later gains its keys.
  EXPECT_TRUE(r.IsDrainInUse(3));
  EXPECT_TRUE(r.ProjectFile().Modified);

  p.Prompt.Log.clear();
  // Two Yes answers, one for the untitled level file and one for the project; the two names answer
  // the two save dialogs in order, so the resistance file of the same system is named new.dc3
  // without a question of its own.
  p.Prompt.Answers = {TAnswer::Yes, TAnswer::Yes};
  p.Prompt.Files = {p.Path("new.dh3"), p.Path("new.dc3")};
  EXPECT_TRUE(p.Io.SaveChangesQuery());
  // Saving the untitled level file saves its system: both files, each through its dialog.
  EXPECT_EQ(p.Prompt.Log, (std::vector<std::string>{
                              "ask: Do you want to save changes to Drain system h3 ?\n(untitled)",
                              "save: Save a Drain system h3 file", "save: Save a Drain system c3 file",
                              "ask: Do you want to save changes to Project ?\n(" + p.Path("square.fpr") + ")"}));
  // Dialogs records each request in order; the first belongs to the level file.
  const TFileDialogRequest& dialog = p.Prompt.Dialogs.at(0);
  EXPECT_EQ(dialog.FileName, "square.dh3");  // the project's name with the file's extension
  EXPECT_EQ(dialog.InitialDir, p.Dir.Path().string());
  // Empty even though the file is untitled: the proposed name square.dh3 already has its
  // extension, while the untitled model file without a project in DialogsOfUntitledAndNamedFiles
  // gets .fem.
  EXPECT_EQ(dialog.DefaultExt, "");
  EXPECT_EQ(r.DrainFile(3, ParamKind::DrainResistance).FileName, p.Path("new.dc3"));
  EXPECT_FALSE(r.ProjectFile().Modified);
  // The project stores names relative to its own folder and keeps the systems in number order, so
  // the new system's two keys follow those of system 2 and come before the river entries.
  const std::string project = test::ReadBytes(p.Path("square.fpr"));
  EXPECT_NE(project.find("Drain system C2=square.dc2\r\nDrain system H3=new.dh3\r\nDrain system C3=new.dc3\r\nRiver"),
            std::string::npos)
      << project;

  // Save all: the untitled file through its dialog, then the project; nothing is asked.
  ASSERT_TRUE(p.Io.NewData(TDataUnit::Precipitation));  // after "Precipitation data will be replaced."
  p.Prompt.Log.clear();
  // Only the new precipitation file is untitled, so SaveAll opens one save dialog, asks no
  // question, and writes the project with the new name.
  p.Prompt.Files = {p.Path("new.ppn")};
  EXPECT_TRUE(p.Io.SaveAll());
  EXPECT_EQ(p.Prompt.Log, std::vector<std::string>{"save: Save a Precipitation file"});
  EXPECT_NE(test::ReadBytes(p.Path("square.fpr")).find("Precipitation=new.ppn\r\n"), std::string::npos);
  for (const TCustomfile* file : r.InUseList()) EXPECT_FALSE(file->Modified) << file->TitleOf();
}

TEST(FileInOut, OpenIntoAsksBeforeReplacingAndClosesTheDataAfterAFailedRead) {
  TProjectCopy p;
  p.OpenSquare();
  TCustomfile& thickness = p.Registry.ThicknessFile();
  test::WriteBytes(p.Dir / "broken.thi", "Aqua-Rond parameter file  ID=1660012345\r\n0 10 2\r\n0 x\r\n");

  // Top of aquifer 0 is kept in the thickness file, so the file about to be replaced is modified
  // and OpenInto first asks whether to save it; Cancel stops before any dialog.
  p.Model.MarkModified(ParamKind::Top, 0);
  p.Prompt.Answers = {TAnswer::Cancel};
  EXPECT_FALSE(p.Io.OpenInto(thickness));
  EXPECT_EQ(p.Prompt.Log, std::vector<std::string>{Asked(thickness)});

  p.Prompt.Log.clear();
  p.Prompt.Answers = {TAnswer::No};  // do not save: goes on to the open dialog, which is cancelled
  EXPECT_FALSE(p.Io.OpenInto(thickness));
  EXPECT_EQ(p.Prompt.Log, (std::vector<std::string>{Asked(thickness), "open: Open a Thickness file"}));
  // The open dialog proposes the project's name with the thickness extension, in the project
  // folder, and uses the file's own filter.
  const TFileDialogRequest& open = p.Prompt.Dialogs.back();
  EXPECT_EQ(open.FileName, "square.thi");
  EXPECT_EQ(open.InitialDir, p.Dir.Path().string());
  EXPECT_EQ(open.Filter, thickness.Filter);

  // With the flag cleared no save question comes; the file is still in use, so the replacement is
  // asked about instead, and No returns false without a dialog.
  thickness.Modified = false;
  p.Prompt.Log.clear();
  p.Prompt.Answers = {TAnswer::No};
  EXPECT_FALSE(p.Io.OpenInto(thickness));
  EXPECT_EQ(p.Prompt.Log, std::vector<std::string>{"ask: Thickness will be replaced.\nContinue ?"});

  p.Prompt.Log.clear();
  p.Prompt.Answers = {TAnswer::Yes};
  // The chosen file lies in a subfolder and differs in case; after the read that path becomes the
  // file's name, node 1 gets its top value, and OpenDir follows to the subfolder.
  p.Prompt.Files = {p.Path("sub/Square.thi")};
  EXPECT_TRUE(p.Io.OpenInto(thickness));
  EXPECT_EQ(thickness.FileName, p.Path("sub/Square.thi"));
  EXPECT_DOUBLE_EQ(p.Model.GetValue(*p.Model.Node(1), 0, ParamKind::Top), 11.0);
  EXPECT_EQ(p.Registry.OpenDir, p.Path("sub"));

  p.Prompt.Log.clear();
  p.Prompt.Answers = {TAnswer::Yes};
  p.Prompt.Files = {p.Path("broken.thi")};
  // Three entries are logged: the replace question, the open dialog and the error. rfind at
  // position 0 only checks that the message starts with the expected text and place.
  EXPECT_FALSE(p.Io.OpenInto(thickness));
  ASSERT_EQ(p.Prompt.Log.size(), 3u);
  EXPECT_EQ(p.Prompt.Log[2].rfind("error: Invalid numeric input in file " + p.Path("broken.thi") + ", line 3", 0), 0u)
      << p.Prompt.Log[2];
  // A failed read closes the thickness data instead of leaving it half read: the model has no
  // thickness and the file is no longer in use.
  EXPECT_FALSE(p.Model.HasThickness());
  EXPECT_FALSE(thickness.InUse);
}

TEST(FileInOut, NewDataAsksBeforeReplacingData) {
  // One row per data unit: the exact question text, how many sets to add before the unit is full,
  // and which registry slot must hold the replacement.
  struct Row {
    TDataUnit unit;
    int addFirst;  // new data sets to add (answering Yes) before the unit is full
    std::string question;
    // Picks the file that must be untitled after the replacement.
    std::function<TCustomfile&(TBestanden&)> replaced;
  };
  // The copy already has two label sets, two drain systems and one river system, so adding three,
  // one and one sets fills those units; the replace question then names set 5, drain 3 and river
  // 2.
  const std::vector<Row> rows = {
      {TDataUnit::Thickness, 0, "Thickness data will be replaced.Continue ?",
       [](TBestanden& r) -> TCustomfile& { return r.ThicknessFile(); }},
      {TDataUnit::Anisotropy, 0, "Anisotropy data will be replaced.Continue ?",
       [](TBestanden& r) -> TCustomfile& { return r.AnisotropyFile(); }},
      {TDataUnit::Storativity, 0, "Storativity data will be replaced.Continue ?",
       [](TBestanden& r) -> TCustomfile& { return r.StorativityFile(); }},
      {TDataUnit::Labels, 3, "Label 5 will be replaced.Continue ?",
       [](TBestanden& r) -> TCustomfile& { return r.LabelFile(5); }},
      {TDataUnit::Precipitation, 0, "Precipitation data will be replaced.Continue ?",
       [](TBestanden& r) -> TCustomfile& { return r.PrecipitationFile(); }},
      {TDataUnit::Drain, 1, "Drain system 3 will be replaced.Continue ?",
       [](TBestanden& r) -> TCustomfile& { return r.DrainFile(3, ParamKind::DrainResistance); }},
      {TDataUnit::River, 1, "River system 2 will be replaced.Continue ?",
       [](TBestanden& r) -> TCustomfile& { return r.RiverFile(2, ParamKind::RiverInfiltration); }},
      {TDataUnit::Evaporation, 0, "Evaporation system will be replaced.Continue ?",
       [](TBestanden& r) -> TCustomfile& { return r.EvaporationFile(ParamKind::EvaporationM); }},
      {TDataUnit::Wadi, 0, "Wadi-recharge system will be replaced. Continue ?",
       [](TBestanden& r) -> TCustomfile& { return r.WadiFile(ParamKind::WadiL); }},
      {TDataUnit::Xtra, 0, "Xtra parameters will be replaced.Continue ?",
       [](TBestanden& r) -> TCustomfile& { return r.XtraFile(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.question);
    // Each row gets a fresh copy, so no row sees the sets another row added.
    TProjectCopy p;
    p.OpenSquare();
    // Adding while the unit is not full asks nothing, which the empty log confirms.
    for (int i = 0; i < row.addFirst; ++i) ASSERT_TRUE(p.Io.NewData(row.unit));
    ASSERT_TRUE(p.Prompt.Log.empty());
    // Names every untitled file in use, so the replaced slot is the only untitled file afterwards
    // and IsUntitled below proves that the replacement happened.
    for (TCustomfile* file : std::vector<TCustomfile*>(p.Registry.InUseList()))
      if (file->IsUntitled()) p.Registry.Register(*file, p.Path("named" + file->DefaultExt), true);
    const std::vector<std::string> before = p.InUseNames();

    p.Prompt.Answers = {TAnswer::No};
    // No leaves every file in use under its old name.
    EXPECT_FALSE(p.Io.NewData(row.unit));
    EXPECT_EQ(p.Prompt.Log, std::vector<std::string>{"ask: " + row.question});
    EXPECT_EQ(p.InUseNames(), before);

    p.Prompt.Answers = {TAnswer::Yes};
    // Yes puts a new, untitled and modified file into the same slot, so the number of files in use
    // stays the same.
    EXPECT_TRUE(p.Io.NewData(row.unit));
    TCustomfile& replaced = row.replaced(p.Registry);
    EXPECT_TRUE(replaced.InUse);
    EXPECT_TRUE(replaced.IsUntitled());
    EXPECT_TRUE(replaced.Modified);
    EXPECT_EQ(p.InUseNames().size(), before.size());
  }
}

TEST(FileInOut, NewExtraRegistersAskTheirNumber) {
  TProjectCopy p;
  p.OpenSquare();
  // Yes answers the replace question for the existing extra parameters; no integer is scripted, so
  // the integer prompt keeps the proposed count of 12.
  p.Prompt.Answers = {TAnswer::Yes};
  EXPECT_TRUE(p.Io.NewData(TDataUnit::Xtra));  // proposed 2L + 10 = 12, taken as it is
  EXPECT_EQ(p.Prompt.Log.back(), "integer: Registers");
  EXPECT_EQ(p.Model.TopSystem.XtraCount(), 12);

  // A cancelled integer prompt makes NewData return false and keeps the registers already made.
  p.Prompt.Integers = {std::nullopt};
  EXPECT_FALSE(p.Io.NewData(TDataUnit::Xtra));  // cancelled: the registers stay
  EXPECT_EQ(p.Model.TopSystem.XtraCount(), 12);
}

TEST(FileInOut, CloseAsksForTheModifiedFilesOfTheSystemAndDropsItsLayers) {
  TProjectCopy p;
  p.OpenSquare();
  TBestanden& r = p.Registry;
  std::vector<int> dropped;
  // The hook receives the parameter kinds whose layers the close removes.
  p.Io.Hooks.DropLayers = [&](const std::vector<int>& kinds) { dropped = kinds; };
  p.Model.MarkModified(ParamKind::DrainResistance, 1);

  p.Prompt.Answers = {TAnswer::Cancel};
  // Closing the level file of drain system 1 also closes the resistance file of that system, so
  // the question is about the resistance file modified above; Cancel keeps both systems.
  EXPECT_FALSE(p.Io.Close(r.DrainFile(1, ParamKind::DrainLevel)));
  EXPECT_EQ(p.Prompt.Log, std::vector<std::string>{Asked(r.DrainFile(1, ParamKind::DrainResistance))});
  EXPECT_EQ(p.Model.TopSystem.DrainCount(), 2);

  p.Prompt.Answers = {TAnswer::No};
  // With No the system closes unsaved: system 2 moves into slot 1 and keeps its file square.dh2,
  // slot 2 is freed, both drain kinds are dropped, and the project is marked modified for its
  // changed list.
  EXPECT_TRUE(p.Io.Close(r.DrainFile(1, ParamKind::DrainLevel)));
  EXPECT_EQ(p.Model.TopSystem.DrainCount(), 1);
  EXPECT_EQ(r.DrainFile(1, ParamKind::DrainLevel).FileName, p.Path("square.dh2"));
  EXPECT_FALSE(r.IsDrainInUse(2));
  EXPECT_EQ(dropped, (std::vector<int>{ParamKind::DrainLevel, ParamKind::DrainResistance}));
  EXPECT_TRUE(r.ProjectFile().Modified);

  // The label set is not modified, so it closes without a question, and one of the copy's two sets
  // remains.
  EXPECT_TRUE(p.Io.Close(r.LabelFile(2)));
  EXPECT_EQ(p.Model.LabelSetCount(), 1);
  EXPECT_EQ(dropped, std::vector<int>{ParamKind::Label});
  // Closing the batch file also clears the batch text in the options.
  EXPECT_TRUE(p.Io.Close(r.BatchFile()));
  EXPECT_EQ(p.Options.BatchText, "");
  EXPECT_FALSE(r.BatchFile().InUse);
}

TEST(FileInOut, OpenByExtension) {
  TProjectCopy p;
  // A copy of the model under an upper-case extension, and a model file cut after its first line.
  fs::copy_file(p.Dir / "square.fem", p.Dir / "upper.FEM");
  test::WriteBytes(p.Dir / "broken.fem", "Aqua-Rond  Finite  Element  Model\r\n");
  TModel network;
  test::BuildRectangle(network, 3, 2, 50.0, 50.0);
  TNetworkFileInfo info;
  info.GeneratorLines = {"0 320 0"};  // a mesh generator's section without input
  // The network is a 3 by 2 rectangle of six nodes, so reading it shows as a node count of 6
  // against the model's 5.
  WriteNetworkFile(p.Dir / "net.fen", network, info, {});
  int replaced = 0;
  int started = 0;
  // Counters show which hook each kind of file calls.
  p.Io.Hooks.ModelReplaced = [&] { ++replaced; };
  p.Io.Hooks.StartCalculation = [&] { ++started; };

  {
    SCOPED_TRACE("model file, extension in capitals");
    EXPECT_TRUE(p.Io.OpenByExtension(p.Path("upper.FEM")));
    EXPECT_EQ(p.Model.NodeCount(), 5);
    EXPECT_EQ(p.Registry.ModelFile().FileName, p.Path("upper.FEM"));
    EXPECT_FALSE(p.Registry.ModelFile().Modified);
    // Opening a model alone names a project after it in the same folder with the extension .fpr
    // and marks that project modified, while the model file itself stays unmodified.
    EXPECT_EQ(p.Registry.ProjectFile().FileName, p.Path("upper.fpr"));
    EXPECT_TRUE(p.Registry.ProjectFile().Modified);
    EXPECT_EQ(replaced, 1);
  }
  {
    SCOPED_TRACE("batch file");
    EXPECT_TRUE(p.Io.OpenByExtension(p.Path("square.feb")));
    // The batch text comes back with newline characters between its lines; the project keeps its
    // name, and a calculation starts through the hook.
    EXPECT_EQ(p.Options.BatchText, "TIME DAYS 10 STEPS 5\nRUN\nEND");
    EXPECT_FALSE(p.Options.Steady);
    EXPECT_TRUE(p.Registry.BatchFile().InUse);
    EXPECT_EQ(p.Registry.ProjectFile().FileName, p.Path("square.fpr"));
    EXPECT_EQ(started, 1);
  }
  {
    SCOPED_TRACE("network, aquifer question cancelled, then answered");
    // A cancelled aquifer count leaves the model and the batch untouched, yet OpenByExtension
    // still returns true.
    p.Prompt.Integers = {std::nullopt};
    EXPECT_TRUE(p.Io.OpenByExtension(p.Path("net.fen")));  // nothing changes
    EXPECT_EQ(p.Model.NodeCount(), 5);
    EXPECT_TRUE(p.Registry.BatchFile().InUse);
    p.Prompt.Integers = {2};
    EXPECT_TRUE(p.Io.OpenByExtension(p.Path("net.fen")));
    // Nothing else was logged in this test so far, so opening the network asks only the two
    // aquifer questions.
    EXPECT_EQ(p.Prompt.Log, (std::vector<std::string>{"integer: Aquifers", "integer: Aquifers"}));
    EXPECT_EQ(p.Model.NodeCount(), 6);
    EXPECT_EQ(p.Model.LayerCount(), 2);
    // The network becomes a model file of the same base name with .fem, marked modified, and gets
    // a new identity instead of the fixture's.
    EXPECT_EQ(p.Registry.ModelFile().FileName, p.Path("net.fem"));
    EXPECT_TRUE(p.Registry.ModelFile().Modified);
    EXPECT_NE(p.Registry.IdentityText(), "1660012345");
    EXPECT_FALSE(p.Registry.BatchFile().InUse);  // all files were closed
    EXPECT_EQ(p.Options.BatchText, "");
  }
  {
    SCOPED_TRACE("failures");
    p.Prompt.Log.clear();
    // The cut file fails with the end-of-file error and leaves an empty model.
    EXPECT_FALSE(p.Io.OpenByExtension(p.Path("broken.fem")));
    EXPECT_EQ(p.Model.NodeCount(), 0);
    ASSERT_EQ(p.Prompt.Log.size(), 1u);
    EXPECT_EQ(p.Prompt.Log[0].rfind("error: End of file not expected in file " + p.Path("broken.fem"), 0), 0u);
    // An unknown extension is refused with a message that names the file kinds a session can start
    // with.
    EXPECT_FALSE(p.Io.OpenByExtension(p.Path("notes.txt")));
    EXPECT_EQ(p.Prompt.Log.back(),
              "error: Invalid model file : " + p.Path("notes.txt") + "\nStart with .FPR or .FEM file");
  }
}

TEST(FileInOut, SaveAllAsWritesEveryFileUnderTheNewNameAndAProjectThatOpens) {
  TProjectCopy p;
  p.OpenSquare();
  fs::create_directory(p.Dir / "copy");
  // The dialog answer gives the new folder and base name; each file keeps its own extension.
  p.Prompt.Files = {p.Path("copy/winter.fpr")};
  EXPECT_TRUE(p.Io.SaveAllAs());
  const TFileDialogRequest& dialog = p.Prompt.Dialogs.at(0);
  EXPECT_EQ(dialog.Title, "Save all Aquarond files");
  EXPECT_EQ(dialog.Filter, "All files (*.*)|*.*");
  // The proposal is the project's base name without extension, and there is no default extension.
  EXPECT_EQ(dialog.FileName, "square");
  EXPECT_EQ(dialog.DefaultExt, "");

  std::string expected;
  for (const TCustomfile* file : p.Registry.InUseList()) {
    EXPECT_EQ(file->FileName, p.Path("copy/winter" + file->DefaultExt));
    EXPECT_FALSE(file->Modified);
    EXPECT_TRUE(fs::exists(file->FileName)) << file->FileName;
    // The project file must hold exactly one key=name line per file in use, in InUseList order,
    // with names relative to its folder.
    expected += file->ProjectKey + "=winter" + file->DefaultExt + "\r\n";
  }
  EXPECT_EQ(test::ReadBytes(p.Path("copy/winter.fpr")), expected);
  EXPECT_EQ(p.Registry.ProjectFile().FileName, p.Path("copy/winter.fpr"));

  // A separate model, registry, options and prompt read the new project, so nothing of the saved
  // session can take part in the check.
  TModel model;
  TBestanden registry;
  TCalcOptions options;
  TScriptedPrompt prompt;
  TEFileInOut io(model, registry, options, prompt);
  EXPECT_TRUE(io.OpenByExtension(p.Path("copy/winter.fpr")));
  // An empty log shows that the new project opens without any question or error.
  EXPECT_TRUE(prompt.Log.empty());
  EXPECT_EQ(registry.InUseList().size(), p.Registry.InUseList().size());
  EXPECT_EQ(options.BatchText, p.Options.BatchText);
  // Node 3's drain level and node 5's drain resistance in system 2 show that the drain files were
  // written under the new names and read back.
  EXPECT_DOUBLE_EQ(model.GetValue(*model.Node(3), 2, ParamKind::DrainLevel), 0.0);
  EXPECT_DOUBLE_EQ(model.GetValue(*model.Node(5), 2, ParamKind::DrainResistance), 30.0);
}

TEST(FileInOut, AFailedSaveNamesItsCauseAndKeepsTheNameTheFlagAndTheOldFile) {
  // Real failures of the file system, each shown with its own text. Permissions do not stop
  // root, so the read-only folder runs only for other users; a folder standing where the file
  // should go refuses access to everyone.
  struct Row {
    const char* name;
    std::string target;  // relative to the project folder
    const char* text;
    bool needsPermissions = false;
  };
  // The long row's name has 300 characters plus .sto, 304 in all, and is refused as an invalid
  // file name.
  const std::vector<Row> rows = {
      {"missing folder", "nowhere/s.sto", "File not found"},
      {"a plain file used as a folder", "square.fpr/s.sto", "File not found"},
      {"name longer than the system allows", std::string(300, 's') + ".sto", "Invalid file name"},
      {"a folder where the file should go", "folder.sto", "File access denied"},
      {"read-only folder", "locked/s.sto", "File access denied", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.needsPermissions && ::geteuid() == 0) continue;
    TProjectCopy p;
    p.OpenSquare();
    // Every row builds both folders, so the setup is the same whatever the target; locked keeps
    // only read and search rights for the owner, so nothing can be created in it.
    fs::create_directory(p.Dir / "folder.sto");
    fs::create_directory(p.Dir / "locked");
    fs::permissions(p.Dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    TCustomfile& storativity = p.Registry.StorativityFile();
    p.Model.MarkModified(ParamKind::Storativity, 1);
    // Kept to show that the failed save leaves the old storativity file untouched.
    const std::string before = test::ReadBytes(storativity.FileName);
    p.Prompt.Files = {p.Path(row.target)};
    EXPECT_FALSE(p.Io.SaveAs(storativity));
    // Two entries: the save dialog, then the error, whose text ends with the target path in
    // brackets.
    ASSERT_EQ(p.Prompt.Log.size(), 2u);
    EXPECT_EQ(p.Prompt.Log[1], std::string("error: ") + row.text + "\n[" + p.Path(row.target) + "]");
    // A failed SaveAs keeps the old name and the Modified flag, and does not mark the project,
    // whose list did not change.
    EXPECT_EQ(storativity.FileName, p.Path("square.sto"));
    EXPECT_TRUE(storativity.Modified);
    EXPECT_FALSE(p.Registry.ProjectFile().Modified);
    EXPECT_EQ(test::ReadBytes(storativity.FileName), before);
    // Gives the owner full rights back before the copy is destroyed at the end of the row.
    fs::permissions(p.Dir / "locked", fs::perms::owner_all);
  }
}

TEST(FileInOut, DialogsOfUntitledAndNamedFiles) {
  TModel model;
  TBestanden registry;
  TCalcOptions options;
  TScriptedPrompt prompt;
  TEFileInOut io(model, registry, options, prompt);
  // While no project is registered, open dialogs start in OpenDir.
  registry.OpenDir = "/data/in";

  // An untitled file without a project proposes the wildcard of its extension in OpenDir.
  TFileDialogRequest open = io.PrepareOpen(registry.ThicknessFile());
  EXPECT_EQ(open, (TFileDialogRequest{"Open a Thickness file", registry.ThicknessFile().Filter, 1, "*.thi", "/data/in",
                                      "", 0}));
  // Help context numbers differ between file kinds and between open and save; they are compared as
  // given.
  EXPECT_EQ(io.PrepareOpen(registry.ProjectFile()).HelpContext, 2021);

  TFileDialogRequest save = io.PrepareSave(registry.ModelFile());
  EXPECT_EQ(save.Title, "Save a Base-model file");
  EXPECT_EQ(save.InitialDir, "");  // no save folder, untitled, no project
  EXPECT_EQ(save.DefaultExt, ".fem");
  // The project file's save dialog has its own title, extension and help context.
  const TFileDialogRequest projectSave = io.PrepareSave(registry.ProjectFile());
  EXPECT_EQ(projectSave.Title, "Save a Aquarond file");
  EXPECT_EQ(projectSave.DefaultExt, ".fpr");
  EXPECT_EQ(projectSave.HelpContext, 2031);

  // Once it has a name, the file's save dialog starts in that file's folder and proposes its name.
  registry.Register(registry.ThicknessFile(), "/data/models/a.thi", true);
  EXPECT_EQ(io.PrepareSave(registry.ThicknessFile()).InitialDir, "/data/models");
  EXPECT_EQ(io.PrepareSave(registry.ThicknessFile()).FileName, "a.thi");
  EXPECT_EQ(io.PrepareSave(registry.ThicknessFile()).DefaultExt, "");
  registry.RegisterProject("/data/project/p.fpr", true);  // points both dialogs to its folder
  // A registered project takes over: save dialogs start in its folder, and open dialogs propose
  // the project's base name with the file's extension.
  EXPECT_EQ(io.PrepareSave(registry.ThicknessFile()).InitialDir, "/data/project");
  EXPECT_EQ(io.PrepareOpen(registry.StorativityFile()).FileName, "p.sto");
}

}  // namespace
}  // namespace aquarond
