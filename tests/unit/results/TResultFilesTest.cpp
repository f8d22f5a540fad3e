/*
 * Tests of TResultFiles, which ties label groups of a model to numbered result slots and writes
 * heads and flux files for them. Open finds the group by label, takes a free slot and sets that
 * slot's bit in each member node's OutputFiles, and Close and CloseAll clear those bits again.
 * SetUpper and SetLower change the aquifer range of the slot opened last, but only until
 * PeriodStarted has written its header. After the header, WriteStep adds one record per step. Most
 * tests share a fixture that holds the labelled model, a temporary folder and a log, and a fake
 * flux source stands in for the balance calculation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CalcModels.h"
#include "ResultFileText.h"
#include "TestSupport.h"
#include "calc/results/TResultFiles.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "support/Errors.h"

namespace aquarond::test {
namespace {

/// Nodes 1 .. 6 of a 3 x 2 rectangle (10 m spacing, two aquifers); label set 1 names node 2
/// "P-2", node 5 "piezometer5", node 6 "p6"; label set 2 names node 1 "well1", node 3 "WELL12",
/// node 4 "xWell1".
void LabelledModel(TModel& model) {
  BuildRectangle(model, 3, 2, 10.0, 10.0, 2);
  // Both label sets are added before any label is set, so that set numbers 1 and 2 refer to them.
  model.AddLabelSet();
  model.AddLabelSet();
  model.SetLabelByName(*model.Node(2), 1, "P-2");
  model.SetLabelByName(*model.Node(5), 1, "piezometer5");
  model.SetLabelByName(*model.Node(6), 1, "p6");
  // In set 2, "well1" is the only label equal to "WELL1" when case is ignored, while "WELL12" and
  // "xWell1" only contain that text, so the exact match and the substring match give different
  // groups.
  model.SetLabelByName(*model.Node(1), 2, "well1");
  model.SetLabelByName(*model.Node(3), 2, "WELL12");
  model.SetLabelByName(*model.Node(4), 2, "xWell1");
}

/// Numbers of the nodes in result slot k.
std::vector<int> Members(const TModel& model, int k) {
  // The numbers come in the order of model.Nodes, which the expected lists in the tests follow. A
  // free slot gives an empty list.
  std::vector<int> numbers;
  for (const Tnode* node : model.Nodes) {
    if (node->InOutputFile(k)) numbers.push_back(node->Number);
  }
  return numbers;
}

/// A balance source whose values tell row and column apart: row r, column c gives
/// r * 100 + c + 0.5, plus 1000 for a record with a time step. It keeps the time steps asked.
class TFakeFluxSource : public TFluxSource {
public:
  // For example, row 2 and column 1 give 201.5 for the start record (step 0) and 1201.5 for a step
  // record. Every call is recorded so that tests can check which slot and which step were asked
  // for.
  TFluxRecord GroupBalance(const TModel& /*model*/, int slot, double timeStep) override {
    Slots.push_back(slot);
    TimeSteps.push_back(timeStep);
    TFluxRecord record;
    for (int row = 0; row <= 2; ++row) {
      for (int column = 1; column <= FluxRowValues; ++column) {
        record.At(row, column) = row * 100 + column + 0.5 + (timeStep != 0.0 ? 1000.0 : 0.0);
      }
    }
    // Puts a NaN into an aquifer-1 value of each record, so that the non-finite test can check
    // that a whole flux record is held back.
    if (Poison) record.At(1, 16) = std::numeric_limits<double>::quiet_NaN();
    return record;
  }
  std::vector<int> Slots;
  std::vector<double> TimeSteps;
  bool Poison = false;
};

// Each test starts with a fresh model, log and temporary folder.
class ResultFiles : public ::testing::Test {
protected:
  void SetUp() override { LabelledModel(model); }
  // Paths use forward slashes, which is also how the expected log lines and slot names are built.
  std::string File(const std::string& name) const { return (dir / name).generic_string(); }
  // Members are built in declaration order, so model and log exist before files is bound to them,
  // and files is destroyed first.
  TModel model;
  TTempDir dir;
  TLogLines log;
  TResultFiles files{model, &log};
};

TEST_F(ResultFiles, GroupIsTheExactLabelElseEveryLabelContainingTheText) {
  struct TCase {
    const char* Label;
    std::vector<int> Nodes;
  };
  const TCase cases[] = {
      {"WELL1", {1}},       // exact match in set 2, case ignored; WELL12 and xWell1 only contain it
      {"WELL", {1, 3, 4}},  // no exact match: every label containing the text
      {"p", {2, 5, 6}},
      {"PIEZOMETER5", {5}},
  };
  // The same file name serves every case, because the CloseAll at the end of each case frees both
  // the slot and its file.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    const TOpenResult result = files.Open(TResultKind::Heads, c.Label, File("group.hds"));
    ASSERT_EQ(result.Status, TOpenStatus::Opened);
    EXPECT_EQ(result.NodeCount, static_cast<int>(c.Nodes.size()));
    EXPECT_EQ(Members(model, result.Slot), c.Nodes);
    // Closing must clear the slot's bit on every member node. The next line checks that, and the
    // next case can take the slot again.
    files.CloseAll();
    EXPECT_TRUE(Members(model, result.Slot).empty());
  }
}

// The wording depends on the kind of file, and "node" becomes "nodes" for a count above one.
TEST_F(ResultFiles, OpeningLogsTheFileAndItsNodeCount) {
  files.Open(TResultKind::Heads, "WELL1", File("a.hds"));
  files.Open(TResultKind::Heads, "WELL", File("b.hds"));
  files.Open(TResultKind::Fluxes, "P", File("c.flx"));
  files.Open(TResultKind::Fluxes, "P-2", File("d.flx"));
  const std::vector<std::string> expected = {
      "\t" + File("a.hds") + " opened for 1 node", "\t" + File("b.hds") + " opened for 3 nodes",
      "\t" + File("c.flx") + " is a flux file for 3 nodes", "\t" + File("d.flx") + " is a flux file for 1 node"};
  EXPECT_EQ(log.Lines, expected);
  // Slots are numbered from 1 in the order of opening, so the third opening is slot 3. The slot
  // opened last becomes the current slot.
  EXPECT_EQ(files.Slot(3).Kind, TResultKind::Fluxes);
  EXPECT_EQ(files.Slot(3).GroupName, "P");
  EXPECT_EQ(files.CurrentSlot(), 4);
}

TEST_F(ResultFiles, UnknownLabelTakesNoSlotAndSetsNoNode) {
  const TOpenResult result = files.Open(TResultKind::Heads, "GROUP1", File("res.hds"));
  // An unknown label beeps but lets the rest of the command go on, while a full table of slots
  // (tested below) also ends the command.
  EXPECT_EQ(result.Status, TOpenStatus::LabelNotFound);
  EXPECT_TRUE(result.Beep());
  EXPECT_FALSE(result.EndsCommand());
  EXPECT_EQ(log.Lines, std::vector<std::string>{"\tLabel GROUP1 not found !"});
  EXPECT_EQ(files.OpenCount(), 0);
  // A refused opening does not create the file.
  EXPECT_FALSE(std::filesystem::exists(dir / "res.hds"));
  EXPECT_EQ(files.Open(TResultKind::Heads, "", File("res.hds")).Status, TOpenStatus::LabelNotFound);
  // The refused openings left slot 1 free.
  EXPECT_EQ(files.Open(TResultKind::Heads, "p6", File("res.hds")).Slot, 1);
}

// The group name is cut to 14 characters, but the nodes are still found with the full label.
TEST_F(ResultFiles, GroupNameKeepsFourteenCharacters) {
  model.SetLabelByName(*model.Node(1), 1, "OBSERVATIONWELLS-NORTH");
  files.Open(TResultKind::Fluxes, "OBSERVATIONWELLS-NORTH", File("n.flx"));
  EXPECT_EQ(files.Slot(1).GroupName, "OBSERVATIONWEL");
  EXPECT_EQ(Members(model, 1), std::vector<int>{1});
}

TEST_F(ResultFiles, The129thFileIsRefusedAndAFreedSlotIsTakenAgain) {
  // Every slot up to MaxResultSlots is filled with group "P" (nodes 2, 5 and 6), and slot k is
  // expected to be the k-th opening.
  for (int k = 1; k <= MaxResultSlots; ++k) {
    ASSERT_EQ(files.Open(TResultKind::Heads, "P", File("r" + std::to_string(k) + ".hds")).Slot, k);
  }
  log.Lines.clear();
  const TOpenResult refused = files.Open(TResultKind::Heads, "P", File("r129.hds"));
  EXPECT_EQ(refused.Status, TOpenStatus::NoFreeSlot);
  EXPECT_TRUE(refused.Beep());
  EXPECT_TRUE(refused.EndsCommand());
  EXPECT_EQ(refused.Slot, 0);
  EXPECT_EQ(log.Lines, std::vector<std::string>{"\tMaximum number of files is open!"});
  EXPECT_FALSE(std::filesystem::exists(dir / "r129.hds"));
  // Node 2 is in every open slot, so its bitset holds MaxResultSlots set bits.
  EXPECT_EQ(model.Node(2)->OutputFiles.count(), static_cast<std::size_t>(MaxResultSlots));

  // Closing r5.hds frees only slot 5, so the next opening takes slot 5 and its bit is set on node
  // 1 alone.
  files.Close(File("r5.hds"));
  EXPECT_FALSE(model.Node(2)->InOutputFile(5));
  EXPECT_EQ(files.Open(TResultKind::Fluxes, "WELL1", File("r129.flx")).Slot, 5);
  EXPECT_EQ(Members(model, 5), std::vector<int>{1});
}

TEST_F(ResultFiles, AFileOpenInAnotherSlotIsClosedThere) {
  files.Open(TResultKind::Heads, "P", File("same.hds"));
  // "./same.hds" names the same file as "same.hds". The slot that already holds that file is
  // closed and freed before the new group takes slot 2.
  files.Open(TResultKind::Heads, "WELL1", File("./same.hds"));
  EXPECT_FALSE(files.Slot(1).Open);
  EXPECT_TRUE(Members(model, 1).empty());
  EXPECT_TRUE(files.Slot(2).Open);
  EXPECT_EQ(log.Lines[1], "\t" + File("same.hds") + " is closed");

  files.PeriodStarted(0.0, 1e-4);
  files.CloseAll();
  const std::string text = ReadBytes(dir / "same.hds");
  // The counts line gives aquifers, then nodes, then 1. "2 1   1" is the group of node 1 in the
  // two-aquifer model, so only the second group's header is present.
  EXPECT_NE(text.find("2 1   1\r\n"), std::string::npos);  // only the second group's header
  // The title appears once, so the file holds only the second group's header and nothing from the
  // first group.
  EXPECT_EQ(text.find("File of Times & Heads"), text.rfind("File of Times & Heads"));
}

TEST_F(ResultFiles, AFileThatCannotBeCreatedFreesItsSlotAndPauses) {
  const std::string name = File("no-such-folder/x.hds");
  const TOpenResult result = files.Open(TResultKind::Heads, "P", name);
  EXPECT_EQ(result.Status, TOpenStatus::CreateFailed);
  // A file that cannot be created asks for a pause instead of a beep. Its slot is freed, and
  // afterwards no slot is current.
  EXPECT_TRUE(result.Pause());
  EXPECT_FALSE(result.Beep());
  EXPECT_EQ(log.Lines, std::vector<std::string>{"\tFile not found [" + name + "]"});
  EXPECT_EQ(files.OpenCount(), 0);
  EXPECT_TRUE(Members(model, 1).empty());
  EXPECT_EQ(files.CurrentSlot(), 0);
}

TEST_F(ResultFiles, UpperAndLowerSetTheAquifersOfTheSlotJustOpened) {
  struct TStepCase {
    bool Upper;
    double Value;
    TRangeStatus Status;
    int First;
    int Last;
    const char* LogLine;  ///< nullptr: nothing logged
  };
  struct TCase {
    TResultKind Kind;
    std::vector<TStepCase> Steps;
  };
  // Steps act in order on one slot and each step starts from the range the one before left. For
  // example, after UPPER=2 the range is 2..2, so LOWER=1 lies below the first aquifer and is
  // raised to 2, while LOWER=1.4 after UPPER=0 rounds to 1 and is taken as it is. Flux slots log
  // with a "q" prefix.
  const TCase cases[] = {
      {TResultKind::Heads,
       {{true, 2, TRangeStatus::Set, 2, 2, nullptr},
        {false, 1, TRangeStatus::Corrected, 2, 2, "\tlower = 2 !"},  // below the first aquifer
        {true, 0, TRangeStatus::Corrected, 1, 2, "\tupper = 1 !"},
        {false, 1.4, TRangeStatus::Set, 1, 1, nullptr},             // rounded
        {true, 2, TRangeStatus::Corrected, 1, 1, "\tupper = 1 !"},  // above the last aquifer
        {false, 3, TRangeStatus::Corrected, 1, 2, "\tlower = 2 !"}}},
      {TResultKind::Fluxes,
       {{true, -1, TRangeStatus::Corrected, 1, 2, "\tqupper = 1 !"},
        {false, 5, TRangeStatus::Corrected, 1, 2, "\tqlower = 2 !"},
        {true, 2, TRangeStatus::Set, 2, 2, nullptr}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind == TResultKind::Heads ? "heads" : "fluxes");
    // The same file name serves both kinds, because CloseAll after each case frees the slot and
    // the file.
    const int k = files.Open(c.Kind, "P", File("range")).Slot;
    for (const TStepCase& step : c.Steps) {
      SCOPED_TRACE(std::string(step.Upper ? "UPPER=" : "LOWER=") + std::to_string(step.Value));
      log.Lines.clear();
      EXPECT_EQ(step.Upper ? files.SetUpper(step.Value) : files.SetLower(step.Value), step.Status);
      const TResultSlot& slot = files.Slot(k);
      const bool heads = c.Kind == TResultKind::Heads;
      EXPECT_EQ(heads ? slot.FirstHeadAquifer : slot.FirstFluxAquifer, step.First);
      EXPECT_EQ(heads ? slot.LastHeadAquifer : slot.LastFluxAquifer, step.Last);
      EXPECT_EQ(log.Lines, step.LogLine ? std::vector<std::string>{step.LogLine} : std::vector<std::string>{});
    }
    files.CloseAll();
  }
}

TEST_F(ResultFiles, UpperAndLowerNeedASlotWhoseHeaderIsStillToCome) {
  const auto noFile = std::vector<std::string>{"\tNo file specified ! "};
  EXPECT_EQ(files.SetUpper(1), TRangeStatus::NoSlot);
  EXPECT_EQ(log.Lines, noFile);

  files.Open(TResultKind::Heads, "P", File("a.hds"));
  // The refused opening leaves a.hds as the current slot, so SetUpper still reaches it.
  files.Open(TResultKind::Heads, "GROUP1", File("b.hds"));  // refused: the current slot stays
  EXPECT_EQ(files.SetUpper(2), TRangeStatus::Set);
  // Closing the current slot leaves no slot for SetLower.
  files.Close(File("a.hds"));
  log.Lines.clear();
  EXPECT_EQ(files.SetLower(1), TRangeStatus::NoSlot);
  EXPECT_EQ(log.Lines, noFile);

  // Once the header is written, the aquifers of the records are those of the header.
  const int k = files.Open(TResultKind::Heads, "P", File("c.hds")).Slot;
  // Once the header is written, the range is fixed. SetUpper answers NoSlot, and the first aquifer
  // stays at its value of 1.
  files.PeriodStarted(0.0, 1e-4);
  log.Lines.clear();
  EXPECT_EQ(files.SetUpper(2), TRangeStatus::NoSlot);
  EXPECT_EQ(log.Lines, noFile);
  EXPECT_EQ(files.Slot(k).FirstHeadAquifer, 1);
}

TEST_F(ResultFiles, CloseAnswersClosedNotOpenOrNotFound) {
  files.Open(TResultKind::Heads, "P", File("a.hds"));
  files.Open(TResultKind::Fluxes, "WELL", File("b.flx"));
  log.Lines.clear();

  // No slot holds "A.HDS" exactly, so a match that ignores case is used and closes slot 1.
  EXPECT_EQ(files.Close(File("A.HDS")), TCloseStatus::Closed);  // case ignored when nothing matches exactly
  // The closed slot still matches its file name exactly, so the answer is NotOpen rather than
  // NotFound.
  EXPECT_EQ(files.Close(File("a.hds")), TCloseStatus::NotOpen);
  EXPECT_EQ(files.Close(File("zz.hds")), TCloseStatus::NotFound);
  const std::vector<std::string> expected = {"\t" + File("a.hds") + " is closed", "\t" + File("a.hds") + " NOT open !",
                                             "\t" + File("zz.hds") + " not found !"};
  EXPECT_EQ(log.Lines, expected);
  const TResultSlot& closed = files.Slot(1);
  EXPECT_FALSE(closed.Open);
  EXPECT_EQ(closed.GroupName, "");
  EXPECT_TRUE(Members(model, 1).empty());
  EXPECT_EQ(Members(model, 2), (std::vector<int>{1, 3, 4}));

  log.Lines.clear();
  files.CloseAll();
  EXPECT_EQ(log.Lines, std::vector<std::string>{"\t" + File("b.flx") + " is closed"});
  // CloseAll also sets the freed slot's kind back to Heads.
  EXPECT_EQ(files.Slot(2).Kind, TResultKind::Heads);
  EXPECT_TRUE(Members(model, 2).empty());
}

/// Heads of nodes 2, 5 and 6 of LabelledModel: aquifer 1, then aquifer 2.
void SetGroupHeads(TModel& model, std::array<double, 6> heads) {
  // Layers are numbered from 1. Elements 0 to 2 go to aquifer 1 of nodes 2, 5 and 6, and elements
  // 3 to 5 go to aquifer 2.
  const int nodes[] = {2, 5, 6};
  for (int i = 0; i < 3; ++i) {
    model.Node(nodes[i])->Layers[1].H = heads[static_cast<std::size_t>(i)];
    model.Node(nodes[i])->Layers[2].H = heads[static_cast<std::size_t>(i + 3)];
  }
}

TEST_F(ResultFiles, HeadsFileMatchesItsLayoutToTheByte) {
  files.Open(TResultKind::Heads, "P", File("group.hds"));
  // The heads cover the forms of ResultValueField: rounded fixed-point, whole, negative, tiny
  // (scientific) and large (scientific) values.
  SetGroupHeads(model, {12.345678, 100.0, 7.25, -0.5, 1e-12, 123456789.0});
  files.PeriodStarted(0.0, 1e-4);
  files.PeriodStarted(0.0, 1e-4);  // a header is written once
  model.Node(2)->Layers[1].H = 12.3;
  // The first argument is the time of the record and the second is the length of the step.
  files.WriteStep(0.5, 0.5);
  model.Node(5)->Layers[1].H = 99.8765;
  model.Node(5)->Layers[2].H = 0.0;
  files.WriteStep(1.5, 1.0);
  EXPECT_EQ(ReadBytes(dir / "group.hds"), ReadBytes(FixturePath("results/two_aquifer_group.hds")));
  // A head criterion of 1e-4 gives columns 10 characters wide.
  EXPECT_EQ(files.ColumnWidth(), 10);
}

TEST(ResultFilesHeader, AFarCoordinateKeepsABlankBeforeIt) {
  // Twelve nodes near the origin and one 1e6 m away: the mean asks for 2 decimals, which would
  // join the far x to the field before it.
  TModel model;
  // Thirteen nodes in one row, 1 m apart, before node 13 is moved out to 1e6 m.
  BuildRectangle(model, 13, 1, 1.0, 1.0, 1);
  model.Node(13)->X = 1e6;
  model.AddLabelSet();
  for (Tnode* node : model.Nodes) model.SetLabelByName(*node, 1, "ROW");
  TTempDir dir;
  TResultFiles files(model, nullptr);
  files.Open(TResultKind::Heads, "ROW", (dir / "row.hds").generic_string());
  files.PeriodStarted(0.0, 1e-4);
  const std::vector<std::string> lines = LinesOf(ReadBytes(dir / "row.hds"));
  ASSERT_GE(lines.size(), 6u);
  // After the 10-character placeholder come the x fields of nodes 1 and 2.
  EXPECT_EQ(lines[5].substr(10, 20), "      0.00      1.00");
  // The last two fields are node 12 at 11.00 and the far node with a single decimal, which leaves
  // room for its leading blank within 10 characters.
  EXPECT_EQ(lines[5].substr(lines[5].size() - 20), "     11.00 1000000.0");
}

TEST_F(ResultFiles, FluxFileMatchesItsLayoutToTheByte) {
  // A precipitation set on aquifer 1 and a drain-level set on aquifer 2 add systems, and with them
  // columns, to the flux header.
  model.EnsureDataSet(ParamKind::Precipitation, 1);
  model.EnsureDataSet(ParamKind::DrainLevel, 2);
  TFakeFluxSource source;
  files.SetFluxSource(&source);
  const int k = files.Open(TResultKind::Fluxes, "P", File("group.flx")).Slot;
  files.PeriodStarted(0.0, 1e-4);
  files.WriteStep(0.25, 0.25);
  EXPECT_EQ(ReadBytes(dir / "group.flx"), ReadBytes(FixturePath("results/two_aquifer_group.flx")));
  // The source is asked once by PeriodStarted, for the start record, and once by WriteStep, both
  // times for this slot.
  EXPECT_EQ(source.Slots, (std::vector<int>{k, k}));
  EXPECT_EQ(source.TimeSteps, (std::vector<double>{0.0, 0.25}));  // no storage before the first step
}

TEST_F(ResultFiles, FluxColumnsAreFixedByTheHeader) {
  TFakeFluxSource source;
  files.SetFluxSource(&source);
  files.Open(TResultKind::Fluxes, "P", File("plain.flx"));
  // Limits the slot to aquifer 2 before the header is written.
  files.SetUpper(2);
  files.PeriodStarted(0.0, 1e-4);
  model.EnsureDataSet(ParamKind::RiverLevel, 1);  // a system that appears later adds no column
  files.WriteStep(1.0, 1.0);
  files.CloseAll();
  const std::string text = ReadBytes(dir / "plain.flx");
  // The counts line gives one aquifer and 21 values, and the aquifer line names aquifer 2 alone.
  EXPECT_NE(text.find("\r\n1 21   1\r\n2 \r\n"), std::string::npos);
  // Aquifer 2 alone: every record is the time and the 21 values of row 2.
  const std::size_t lastLine = text.rfind("\r\n", text.size() - 3) + 2;
  // One 10-character time field, 21 value fields of 10 characters and a CRLF.
  EXPECT_EQ(text.size() - lastLine, static_cast<std::size_t>(10 + 21 * 10 + 2));
  // Row 2 with a nonzero step: 2*100 + 1 + 0.5 + 1000 = 1201.5, and 1202.5 for column 2.
  EXPECT_EQ(text.substr(lastLine, 30), "1.0000E+00    1201.5    1202.5");
}

TEST_F(ResultFiles, NonFiniteValuesAreNeverWritten) {
  TFakeFluxSource source;
  files.SetFluxSource(&source);
  files.Open(TResultKind::Heads, "p6", File("h.hds"));
  files.Open(TResultKind::Fluxes, "p6", File("q.flx"));
  files.PeriodStarted(0.0, 1e-4);
  const std::string headsBefore = ReadBytes(dir / "h.hds");
  const std::string fluxBefore = ReadBytes(dir / "q.flx");

  log.Lines.clear();
  // A single infinite head, in aquifer 2 of node 6, is enough to hold back the whole heads record
  // for that step.
  model.Node(6)->Layers[2].H = std::numeric_limits<double>::infinity();
  source.Poison = true;
  files.WriteStep(1.0, 1.0);
  // Neither file changes, and each gets one log line naming the file and the time.
  EXPECT_EQ(ReadBytes(dir / "h.hds"), headsBefore);
  EXPECT_EQ(ReadBytes(dir / "q.flx"), fluxBefore);
  const std::vector<std::string> expected = {"\tValues not finite, nothing written to " + File("h.hds") + " at time 1",
                                             "\tValues not finite, nothing written to " + File("q.flx") + " at time 1"};
  EXPECT_EQ(log.Lines, expected);

  model.Node(6)->Layers[2].H = 3.0;
  source.Poison = false;
  files.WriteStep(2.0, 1.0);
  // Node 6's aquifer-1 head was never set and is written as 0, and the finite record at time 2
  // follows right after the unchanged bytes.
  EXPECT_EQ(ReadBytes(dir / "h.hds"), headsBefore + "2.0000E+00         0         3\r\n");
}

TEST_F(ResultFiles, AFailedWriteEndsTheRunWithTheFilesName) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "needs a device that is always full";
  // Opening /dev/full succeeds, and the failure only comes with the first write of the header.
  files.Open(TResultKind::Heads, "p6", "/dev/full");
  files.Open(TResultKind::Heads, "P", File("ok.hds"));
  try {
    files.PeriodStarted(0.0, 1e-4);
    FAIL() << "a write to a full disk must throw";
  } catch (const TFileError& error) {
    // The error text names the problem and then the file, in brackets, on a second line.
    EXPECT_EQ(std::string(error.what()), "Disk is full\n[/dev/full]");
  }
  // Closing after the failure (the run's failure path) closes every slot, frees every node and
  // reports nothing twice.
  log.Lines.clear();
  // Both slots are closed in slot order, each with one log line, after the exception.
  files.CloseAll();
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"\t/dev/full is closed", "\t" + File("ok.hds") + " is closed"}));
  EXPECT_EQ(files.OpenCount(), 0);
  EXPECT_TRUE(Members(model, 1).empty());
  EXPECT_TRUE(Members(model, 2).empty());
}

TEST(ResultFilesLifetime, NodesLeaveTheGroupsWhenTheFilesGo) {
  TModel model;
  LabelledModel(model);
  TTempDir dir;
  {
    // Destroying TResultFiles on its own frees the nodes of every open slot.
    TResultFiles files(model, nullptr);
    files.Open(TResultKind::Heads, "P", (dir / "a.hds").generic_string());
  }
  for (const Tnode* node : model.Nodes) EXPECT_TRUE(node->OutputFiles.none());
}

TEST(ResultFilesLargeGroups, LinesHoldAtMost250ValuesAndAquifersSplitOnlyWhenMany) {
  struct TCase {
    int Nodes;
    int Aquifers;
    std::vector<std::size_t> RecordLineValues;  ///< values after the time on each record line
  };
  // A line holds at most 250 values, and aquifers get separate lines only when nodes times
  // aquifers exceeds 250. For example, 120 * 2 = 240 fits on one line, while 260 * 2 gives lines
  // of 250 and 10 for each aquifer.
  const TCase cases[] = {
      {300, 1, {250, 50}},
      {120, 2, {240}},       // 240 values: one line for both aquifers
      {200, 2, {200, 200}},  // 400 values: a line per aquifer
      {260, 2, {250, 10, 250, 10}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Nodes) + " nodes, " + std::to_string(c.Aquifers) + " aquifers");
    TModel model;
    // Two rows are built, but only the first c.Nodes nodes are labelled.
    BuildRectangle(model, c.Nodes, 2, 1.0, 1.0, c.Aquifers);
    model.AddLabelSet();
    for (int n = 1; n <= c.Nodes; ++n) model.SetLabelByName(*model.Node(n), 1, "ROW");
    TTempDir dir;
    TResultFiles files(model, nullptr);
    files.Open(TResultKind::Heads, "ROW", (dir / "big.hds").generic_string());
    files.PeriodStarted(0.0, 1e-4);
    files.WriteStep(1.0, 1.0);
    const std::vector<std::string> lines = LinesOf(ReadBytes(dir / "big.hds"));

    // Header: title, counts, aquifers, then four blocks of lines of at most 250 fields.
    std::vector<std::size_t> blockFields;
    // For example, 300 nodes give header lines of 250 and 50 fields.
    for (int left = c.Nodes; left > 0; left -= 250)
      blockFields.push_back(static_cast<std::size_t>(std::min(left, 250)));
    const std::size_t blockLines = blockFields.size();
    // Three header lines, four blocks of blockLines each, and two records: the start of the period
    // and the step.
    ASSERT_EQ(lines.size(), 3 + 4 * blockLines + 2 * c.RecordLineValues.size());
    EXPECT_EQ(lines[1], std::to_string(c.Aquifers) + " " + std::to_string(c.Nodes) + "   1");
    for (std::size_t block = 0; block < 4; ++block) {
      for (std::size_t i = 0; i < blockLines; ++i) {
        const std::string& line = lines[3 + block * blockLines + i];
        // Every header block line starts with the right-aligned placeholder in the time column.
        EXPECT_EQ(line.substr(0, 10), "        \"\"");
        EXPECT_EQ(line.size(), 10 + 10 * blockFields[i]);
      }
    }
    const std::size_t first = 3 + 4 * blockLines;
    for (std::size_t r = 0; r < 2; ++r) {
      for (std::size_t i = 0; i < c.RecordLineValues.size(); ++i) {
        const std::string& line = lines[first + r * c.RecordLineValues.size() + i];
        EXPECT_EQ(line.substr(0, 10), r == 0 ? "0.0000E+00" : "1.0000E+00");
        EXPECT_EQ(line.size(), 10 + 10 * c.RecordLineValues[i]);
      }
    }
  }
}

}  // namespace
}  // namespace aquarond::test
