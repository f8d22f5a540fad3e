// LOAD, SAVE and CLEAR: the model's files read and written by a batch run.

#include <gtest/gtest.h>

#include "BatchFixture.h"
#include "files/ModelFile.h"
#include "model/TParamLaag.h"
#include "support/TextFile.h"

using namespace aquarond;
using namespace aquarond::test;

namespace {

/// A single-quantity file of the small model (12 nodes) with the given identity.
std::string QuantityFile(const std::string& identity, double first, double others) {
  // The header carries the identity that a load compares with the model's: SmallIdentity loads
  // quietly, and any other identity gives a "may be incompatible" warning but still loads. Lines
  // end in CR LF.
  std::string text = "Aqua-Rond parameter file  ID=" + identity + "\r\n";
  // Node 1 gets `first` and nodes 2 to 12 get `others`, so a test can read node 1 to tell which
  // file was loaded. std::to_string writes six decimals, e.g. 12.5 becomes "12.500000".
  for (int node = 1; node <= 12; ++node) text += (node == 1 ? std::to_string(first) : std::to_string(others)) + "\r\n";
  return text;
}

const std::string SmallIdentity = "4532112345";
// Every log ends with an empty line and this one. The fixture clock always answers 0, so the total
// is 0.00.
const std::string Total = "\tTotal running time : 0.00 seconds";

}  // namespace

// Neither line has a command word, yet both are read as LOAD items. H1 fills Layers[1] and H0
// fills Layers[0].
TEST_F(BatchFixture, AnItemAtTheTopOfABatchTextIsALoadItem) {
  ReadModelFile(model, registry, dir / "small.fem");
  WriteBytes(dir / "a.hds", QuantityFile(SmallIdentity, 12.5, 11));
  WriteBytes(dir / "other.hds", QuantityFile("1234567890", 13.5, 11));
  const std::vector<std::string> log = RunBatch("H1 = a.hds\nH0=other.hds");
  // The warning for other.hds comes before its "is loaded" line, which shows the mismatch only
  // warns.
  EXPECT_EQ(Slice(log, "\t" + D() + "a.hds is loaded into H1"),
            (std::vector<std::string>{"\t" + D() + "a.hds is loaded into H1",
                                      "Warning : File " + D() + "other.hds may be incompatible.",
                                      "\t" + D() + "other.hds is loaded into H0", "", Total}));
  EXPECT_EQ(model.Node(1)->Layers[1].H, 12.5);
  EXPECT_EQ(model.Node(1)->Layers[0].H, 13.5);
  // No pause and no beep: an incompatible identity does not count as a failure.
  EXPECT_EQ(host.Events, std::vector<std::string>{});
}

TEST_F(BatchFixture, AFailedLoadPausesAndGoesOnOrStopsAsTheUserAnswers) {
  for (bool goOn : {true, false}) {
    SCOPED_TRACE(goOn);
    // Model, host and calculation are reset on each pass, so the second pass does not see the
    // storativity or the log of the first. calc.reset() makes Calc() build a new calculation.
    model.Clear();
    host = TRecordingHost{};
    host.ContinueAfterPause = goOn;
    calc.reset();
    // When going on, the rest of the line still runs: FOO and Aniso are reported under their
    // upper-case names. Then the next line's "sto" becomes small.sto, from the model's name. When
    // stopping, nothing after the first failure runs.
    const std::vector<std::string> log =
        RunBatch("LOAD FEM=small.fem H1=missing.hds FOO=1 Aniso=2\nLOAD Storativity=sto");
    std::vector<std::string> expected{"\tFile not found [" + D() + "missing.hds]"};
    if (goOn) {
      expected.insert(expected.end(), {"\tUnknown load command : FOO", "\tUnknown load command : ANISO", "LOAD",
                                       "\t" + D() + "small.sto is loaded into STORATIVITY"});
    }
    expected.insert(expected.end(), {"", Total});
    EXPECT_EQ(Slice(log, expected.front()), expected);
    const std::vector<std::string> events =
        goOn ? std::vector<std::string>{"pause", "pause", "beep", "pause"} : std::vector<std::string>{"pause"};
    EXPECT_EQ(host.Events, events);
    EXPECT_EQ(outcome, goOn ? TRunOutcome::Completed : TRunOutcome::Stopped);
    // Storativity comes only from the second line, which runs only when the user goes on.
    EXPECT_EQ(model.HasStorativity(), goOn);
  }
}

TEST_F(BatchFixture, AModelIsLoadedOnlyIntoAnEmptyModel) {
  // The stop dialog waits 100 s for its answer: not part of the running time.
  double now = 0.0;
  Calc().Clock = [&now] { return now; };
  host.WhileAsking = [&now] { now += 100.0; };
  // FEM=small gets the .fem extension. The second LOAD finds a model already present and stops the
  // run, so TIME never runs.
  const std::vector<std::string> log = RunBatch("LOAD FEM=small\nLOAD FEM=small.fem\nTIME DAYS=1");
  EXPECT_EQ(Slice(log, "\tFem=" + D() + "small.fem"),
            (std::vector<std::string>{"\tFem=" + D() + "small.fem", "LOAD", "\tModel already exists",
                                      "\tProcces stopped", "", Total}));
  EXPECT_EQ(host.Events, (std::vector<std::string>{"stop 0: Model already exists"}));
  EXPECT_EQ(outcome, TRunOutcome::Stopped);
}

// The failed read leaves the model empty, so the second LOAD is accepted. The check on the model
// refresh shows the view was told.
TEST_F(BatchFixture, AModelThatCannotBeReadLeavesAnEmptyModel) {
  WriteBytes(dir / "broken.fem", "not a model\r\n");
  const std::vector<std::string> log = RunBatch("LOAD FEM=broken.fem\nLOAD FEM=SMALL.FEM");
  ASSERT_GE(log.size(), 5u);
  // Only the leading tab and the file name are checked, not the wording of the reader's error.
  EXPECT_EQ(log[3].rfind("\t", 0), 0u);
  EXPECT_NE(log[3].find("broken.fem"), std::string::npos) << log[3];
  EXPECT_EQ(log[4], "LOAD");
  // SMALL.FEM matches the file small.fem on disk, and the log shows the name as it is on disk.
  EXPECT_EQ(log[5], "\tFem=" + D() + "small.fem");  // looked up without regard to case
  EXPECT_EQ(host.Events, (std::vector<std::string>{"pause"}));
  EXPECT_NE(std::find(host.Refreshes.begin(), host.Refreshes.end(), TViewRefresh::ModelCleared), host.Refreshes.end());
  EXPECT_EQ(model.NodeCount(), 12);
}

TEST_F(BatchFixture, DirectoriesAndNamesChooseWhereFilesAreRead) {
  std::filesystem::create_directories(dir / "Data");
  WriteBytes(dir / "Data" / "other.hds", QuantityFile(SmallIdentity, 7.25, 7));
  // DIR=data finds the folder Data. NAME keeps only "other", without folder or extension, so
  // H1=hds reads other.hds from Data. DIR=nowhere fails with one pause. The "?" line is echoed and
  // marks where Slice stops.
  const std::vector<std::string> log = RunBatch("LOAD FEM=small.fem DIR=data DIR=" + (dir / "Data").string() +
                                                " NAME=c:\\runs\\other.fem H1=hds DIR=nowhere\n"
                                                "?");
  EXPECT_EQ(Slice(log, "\tReading from " + D() + "Data/", "?"),
            (std::vector<std::string>{"\tReading from " + D() + "Data/", "\tReading name changed to other",
                                      "\t" + D() + "Data/other.hds is loaded into H1",
                                      "\tCannot change to directory nowhere"}));
  EXPECT_EQ(model.Node(1)->Layers[1].H, 7.25);
  EXPECT_EQ(calc->Interpreter().State().CurrentDir, dir / "Data");
  // CurrentDir follows DIR, while WriteDir stays at the temporary folder.
  EXPECT_EQ(calc->Interpreter().State().WriteDir, dir.Path());  // LOAD leaves the writing folder
  EXPECT_EQ(host.Events, (std::vector<std::string>{"pause"}));
}

TEST_F(BatchFixture, AProjectFileLoadsItsModelAndFilesWithTheirOwnLogLines) {
  std::filesystem::create_directories(dir / "proj");
  // Paths are relative to the project's folder and may use backslashes or upper case. A Label 2
  // entry whose file is missing is reported, and a Batch-file entry is refused in batch mode.
  WriteBytes(
      dir / "proj" / "p.fpr",
      "Base-model=../small.fem\r\nThickness=..\\SMALL.THI\r\nStorativity=../small.sto\r\nLabel 2=../missing.lb2\r\n"
      "Batch-file=../small.sto\r\nPrecipitation=../rain.ppn\r\n");
  WriteBytes(dir / "rain.ppn", QuantityFile("1111111111", 0.001, 0.001));
  // FPR=proj/p gets .fpr. After the project, reading and writing move to proj/, and the second
  // LOAD stops because a model exists.
  const std::vector<std::string> log = RunBatch("LOAD FPR=proj/p\nLOAD FPR=none.fpr");
  const std::string project = D() + "proj/p.fpr";
  EXPECT_EQ(Slice(log, "\tFem=" + D() + "small.fem"),
            (std::vector<std::string>{
                "\tFem=" + D() + "small.fem",
                "\tTHI=" + D() + "small.thi",
                "\tSTO=" + D() + "small.sto",
                "\tPart of the project file is not found. (" + D() + "missing.lb2)",
                "\tPart of the project file is not supported in batch mode.",
                "Warning : File " + D() + "rain.ppn in the project file " + project + " may be incompatible.",
                "\tPPN=" + D() + "rain.ppn",
                "\tReading from " + D() + "proj/",
                "\tWriting to " + D() + "proj/",
                "LOAD",
                "\tModel already exists",
                "\tProcces stopped",
                "",
                Total,
            }));
  EXPECT_TRUE(model.HasThickness());
  EXPECT_EQ(model.TopSystem.PrecipitationCount(), 1);
  EXPECT_EQ(registry.PrecipitationFile().FileName, (dir / "rain.ppn").string());
  // The reading name becomes the project file's name without its extension.
  EXPECT_EQ(calc->Interpreter().State().ReadName, "p");
}

TEST_F(BatchFixture, AMissingProjectFileIsReported) {
  const std::vector<std::string> log = RunBatch("LOAD FPR=none");
  EXPECT_EQ(log[3], "\tProject file not found.");
  EXPECT_EQ(host.Events, (std::vector<std::string>{"pause"}));
}

TEST_F(BatchFixture, ThePhreaticThicknessNeedsAThicknessFile) {
  WriteBytes(dir / "hp.txt", QuantityFile(SmallIdentity, 15, 15));
  // The first HP is refused because no thickness is loaded. After Thickness=thi, the same item
  // loads 15 as the layer 1 aquifer thickness and turns phreatic calculation on.
  const std::vector<std::string> log = RunBatch("LOAD FEM=small.fem HP=hp.txt Thickness=thi HP=hp.txt");
  EXPECT_EQ(
      Slice(log, "\tThickness system is not loaded"),
      (std::vector<std::string>{"\tThickness system is not loaded", "\t" + D() + "small.thi is loaded into THICKNESS",
                                "\tPhreatic thickness is loaded", "", Total}));
  EXPECT_EQ(model.GetValue(*model.Node(1), 1, ParamKind::AquiferThickness), 15.0);
  EXPECT_TRUE(calc->Engine().Phreatic().Enabled());
}

TEST_F(BatchFixture, ExtraRegistersAreAddedUpToTheOneLoaded) {
  WriteBytes(dir / "x.txt", QuantityFile(SmallIdentity, 3, 4));
  // Loading X3 makes three extra registers, so 1 and 2 exist too. Node 1 gets 3 from the file.
  RunBatch("LOAD FEM=small.fem X3=x.txt");
  EXPECT_EQ(model.TopSystem.XtraCount(), 3);
  EXPECT_EQ(model.GetValue(*model.Node(1), 3, ParamKind::Xtra), 3.0);
  EXPECT_NE(calc->ChangeMask() & ChangeBit::Xtra, 0u);
}

TEST_F(BatchFixture, SavesTheModelAndSingleQuantitiesUnderTheNamesWritten) {
  std::filesystem::create_directories(dir / "Out");
  // FEM=Result also sets the writing name, so H1=hds saves Result.hds, while MyHeads.HDS keeps its
  // own case. S1, TP and Thickness fail because nothing was loaded for them. The second SAVE takes
  // "run" from NAME, and its DIR does not create a missing folder.
  const std::vector<std::string> log = RunBatch(
      "LOAD FEM=small.fem\n"
      "SAVE DIR=out FEM=Result H1=hds H1=MyHeads.HDS S1=s.txt FOO=x TP=tp Thickness=t.thi\n"
      "SAVE NAME=other\\run.x DIR=nowhere");
  const std::string out = D() + "Out/";
  EXPECT_EQ(Slice(log, "SAVE"), (std::vector<std::string>{
                                    "SAVE",
                                    "\tWriting to " + out,
                                    "\tSaving " + out + "Result.fem",
                                    "\tH1 is saved as " + out + "Result.hds",
                                    "\tH1 is saved as " + out + "MyHeads.HDS",
                                    "\tCannot save S1 as " + out + "s.txt",
                                    "\tUnknown save command : FOO",
                                    "\tCannot save TP as " + out + "Result.tp",
                                    "\tCannot save THICKNESS as " + out + "t.thi",
                                    "SAVE",
                                    "\tWriting name changed to run",
                                    "\tCannot find directory nowhere",
                                    "",
                                    Total,
                                }));
  // Five pauses, as many as the failed items: S1, FOO, TP, THICKNESS and nowhere.
  EXPECT_EQ(host.Events, (std::vector<std::string>{"pause", "pause", "pause", "pause", "pause"}));
  for (const char* name : {"Result.fem", "Result.hds", "MyHeads.HDS"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "Out" / name));
  }
  TModel again;
  TBestanden registryAgain;
  ReadModelFile(again, registryAgain, dir / "Out" / "Result.fem");
  EXPECT_EQ(again.NodeCount(), 12);
  // After the save, the registry points the model file at the saved copy.
  EXPECT_EQ(registry.ModelFile().FileName, (dir / "Out" / "Result.fem").string());
}

TEST_F(BatchFixture, ANegativeTopThicknessIsSavedAsZeroWithARaisedTop) {
  RunBatch("LOAD FEM=small.fem Thickness=thi");
  // Layer 1 at node 2 gets a negative thickness before saving.
  model.SetValue(*model.Node(2), 1, -3.0, ParamKind::AquiferThickness);
  // Runs on the interpreter after the batch has ended. TP=tp has no name of its own, so it takes
  // the writing name small.
  Lines({"SAVE Thickness=t.thi TP=tp"});
  EXPECT_EQ(model.GetValue(*model.Node(2), 1, ParamKind::AquiferThickness), -3.0);
  // The model keeps -3 and top 10; only the written files change. For node 2 the file shows a
  // thickness of 0 and a top of 13, which is 10 raised by the 3 m.
  EXPECT_EQ(model.GetValue(*model.Node(2), 0, ParamKind::Top), 10.0);
  TTextReader thickness(dir / "t.thi");
  thickness.SkipLine();  // identity
  thickness.SkipLine();  // node 1
  // The third line is node 2, after the identity line and node 1.
  EXPECT_EQ(thickness.ReadLine(), "0 13 2 0");
  TTextReader phreatic(dir / "small.tp");
  phreatic.SkipLine();
  phreatic.SkipLine();
  EXPECT_EQ(phreatic.ReadLine(), "0");
  EXPECT_EQ(host.Lines.back(), "\tPhreatic thickness is saved as " + D() + "small.tp");
}

TEST_F(BatchFixture, SavesAProjectWithEveryFileUnderTheWritingName) {
  const std::vector<std::string> log = RunBatch("LOAD FEM=small.fem Storativity=sto\nSAVE FPR=copy");
  // Only the project line is logged, yet every loaded file is written under the name copy. The
  // storativity copy matches small.sto byte for byte.
  EXPECT_EQ(Slice(log, "SAVE"), (std::vector<std::string>{"SAVE", "\tSaving " + D() + "copy.fpr", "", Total}));
  const std::string project = ReadBytes(dir / "copy.fpr");
  EXPECT_NE(project.find("Base-model=copy.fem\r\n"), std::string::npos) << project;
  EXPECT_NE(project.find("Storativity=copy.sto\r\n"), std::string::npos) << project;
  EXPECT_EQ(ReadBytes(dir / "copy.sto"), ReadBytes(dir / "small.sto"));
}

TEST_F(BatchFixture, ClearClosesTheResultFilesAndEmptiesTheModel) {
  // OPEN-H opens a result file that CLEAR closes and logs. CLEAR also empties the model, so the
  // LOAD after it is accepted.
  const std::vector<std::string> log = RunBatch("LOAD FEM=small.fem\nOPEN-H WELL=w.hds\nCLEAR\nLOAD FEM=small.fem");
  EXPECT_EQ(Slice(log, "CLEAR"), (std::vector<std::string>{"CLEAR", "\t" + D() + "w.hds is closed", "LOAD",
                                                           "\tFem=" + D() + "small.fem", "", Total}));
  // The model read after CLEAR was shown at once.
  EXPECT_EQ(calc->ChangeMask(), ChangeBit::All & ~ChangeBit::Model);
  EXPECT_NE(std::find(host.Refreshes.begin(), host.Refreshes.end(), TViewRefresh::ModelCleared), host.Refreshes.end());
}

TEST_F(BatchFixture, ATopSystemFileCreatesItsSystemAndIsRegistered) {
  WriteBytes(dir / "drain.dh1", QuantityFile(SmallIdentity, 9.5, 9));
  // DC2 is reported as missing but creates no pause. The registry takes the DH1 file unmodified,
  // and the resistance of system 1 stays untitled.
  const std::vector<std::string> log = RunBatch("LOAD FEM=small.fem DH1=drain.dh1 DC2=missing.dc2");
  EXPECT_EQ(Slice(log, "\t" + D() + "drain.dh1 is loaded into DH1"),
            (std::vector<std::string>{"\t" + D() + "drain.dh1 is loaded into DH1",
                                      "\tFile not found [" + D() + "missing.dc2]", "", Total}));
  EXPECT_EQ(model.TopSystem.DrainCount(), 2);  // the resistance of system 2 made systems up to 2
  EXPECT_EQ(model.TopSystem.GetTop(1, 1, ParamKind::DrainLevel), 9.5);
  EXPECT_EQ(registry.DrainFile(1, ParamKind::DrainLevel).FileName, (dir / "drain.dh1").string());
  EXPECT_FALSE(registry.DrainFile(1, ParamKind::DrainLevel).Modified);
  EXPECT_TRUE(registry.DrainFile(1, ParamKind::DrainResistance).IsUntitled());
  EXPECT_NE(calc->ChangeMask() & ChangeBit::Drains, 0u);
}
