/*
 * Exercises the quantity files: values per node written in one of several layouts, picked by a
 * variant number or by the file's extension, then read or imported back. A fixture builds a source
 * model with known values and a target model of the same shape without them. A recorder linked
 * only to the target captures which registered files the model marks as modified. Tests write from
 * the source and compare bytes, or read into the target and compare its export or values. Damaged
 * files must throw TFileError and leave the target as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "TestSupport.h"
#include "files/ParameterFiles.h"
#include "files/QuantityFiles.h"
#include "files/TPrompt.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/TRegistryLink.h"
#include "support/Errors.h"

namespace aquarond {
namespace {

namespace fs = std::filesystem;

// The plain layout writes this identity into its header line. A file that carries another identity
// raises the compatibility question on reading.
constexpr const char* Identity = "1660012345";
constexpr const char* IdentityLine = "Aqua-Rond parameter file  ID=1660012345\r\n";
constexpr int Precipitation = ParamKind::Precipitation;

/// Remembers which files the model flagged as modified.
class TMarkRecorder : public TRegistryLink {
public:
  // Only marking is recorded; the other registry callbacks do nothing.
  std::vector<TFileRef> Marked;
  void MarkFileModified(const TFileRef& file) override { Marked.push_back(file); }
  void RegisterUntitled(const TFileRef&) override {}
  void UnregisterDataSet(TFileKind, int) override {}
  void CloseModelFiles() override {}
};

/// The rectangle (0, 0) (100, 0) (0, 50) (100, 50) with two aquifers. With values: H0 10,
/// C1 100, T1 250, H1 9 + 0.25 j, a well of 1500 at node 2, C2 500, T2 1000, H2 8; label set 1
/// "north" at nodes 1 and 2, "south" at 4; precipitation 0.02, 0.0015, 0, 0.0125; node 2 marked.
void BuildModel(TModel& model, bool withValues) {
  // Four nodes numbered 1 to 4 at (0,0), (100,0), (0,50), (100,50), the order in which every
  // export lists them.
  test::BuildRectangle(model, 2, 2, 100.0, 50.0, 2);
  model.AddLabelSet();
  // Both models get a label set and a precipitation layer, so the empty target can take labels and
  // precipitation on import.
  model.TopSystem.CreatePrecipitation(model.NodeCount());
  if (!withValues) return;
  const double precipitation[] = {0.02, 0.0015, 0.0, 0.0125};
  for (Tnode* node : model.Nodes) {
    // j runs 1 to 4 and indexes the precipitation array as j - 1. The first field is the head, so
    // aquifer 1 gets heads 9.25, 9.5, 9.75 and 10, the values seen in the exports.
    const int j = node->Number;
    node->Layers[0].H = 10.0;
    // Record fields are head, transmissivity, resistance and well, so node 2 alone gets a well of
    // 1500.
    node->Layers[1] = TLayerRecord{9.0 + 0.25 * j, 250.0, 100.0, j == 2 ? 1500.0 : 0.0};
    node->Layers[2] = TLayerRecord{8.0, 1000.0, 500.0, 0.0};
    model.SetValue(*node, 1, precipitation[j - 1], Precipitation);
  }
  model.SetLabelByName(*model.Node(1), 1, "north");
  model.SetLabelByName(*model.Node(2), 1, "north");
  model.SetLabelByName(*model.Node(4), 1, "south");
  // The marked-node layout writes only this node.
  model.Node(2)->SetMarked(true);
}

class QuantityFilesTest : public ::testing::Test {
protected:
  // The recorder is linked only to the target, so only marks made by reads into the target are
  // recorded.
  QuantityFilesTest() {
    BuildModel(source, true);
    BuildModel(target, false);
    target.SetRegistryLink(&recorder);
  }
  fs::path Write(const std::string& name, const std::string& bytes) const {
    const fs::path file = dir / name;
    test::WriteBytes(file, bytes);
    return file;
  }

  TModel source;
  TModel target;
  TMarkRecorder recorder;
  TScriptedPrompt prompt;
  test::TTempDir dir;
};

// --- layouts chosen by the extension ------------------------------------------------------------

TEST(QuantityLayoutTest, ExtensionsSelectTheLayout) {
  struct TCase {
    const char* Name;
    int Variant;
    int Aquifers;
  };
  // After "&&" one character that is a digit or A picks the all-quantities layout with that many
  // aquifers (A counts 10). Two characters, or another character, fall back to variant 1. ".csv"
  // is matched without regard to case, and four "@" read as variant 4.
  const TCase cases[] = {
      {"a.ppn", 0, 0},  {"a.dh1", 0, 0}, {"a", 0, 0},      {"a.&pp", 1, 0}, {"a.&", 1, 0},   {"a.&&", 1, 0},
      {"a.&&22", 1, 0}, {"a.&&2", 3, 2}, {"a.&&A", 3, 10}, {"a.@pp", 4, 0}, {"a.@2", 4, 0},  {"a.@@", 4, 0},
      {"a.@@2", 5, 2},  {"a.@@@", 6, 0}, {"a.@@@@", 4, 0}, {"a.csv", 7, 0}, {"a.CSV", 7, 0}, {"a.&&x", 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(LayoutOfExtension(c.Name), c.Variant);
    EXPECT_EQ(AquiferCountOfExtension(c.Name), c.Aquifers);
  }
}

TEST(QuantityLayoutTest, ExportProposesTheExtensionOfItsLayout) {
  // Arguments are layout, kind, index and aquifer count. Ten aquifers write 'A'. The plain and
  // single-value layouts append the kind's code and the index, as in ".ppn1" or ".&dh2".
  EXPECT_EQ(ProposedExtension(QuantityLayout::XYAll, ParamKind::Head, 1, 2), ".&&2");
  EXPECT_EQ(ProposedExtension(QuantityLayout::NumberedAll, ParamKind::Head, 1, 10), ".@@A");
  EXPECT_EQ(ProposedExtension(QuantityLayout::Plain, Precipitation, 1, 2), ".ppn1");
  EXPECT_EQ(ProposedExtension(QuantityLayout::Plain, ParamKind::Head, 0, 2), ".h0");
  EXPECT_EQ(ProposedExtension(QuantityLayout::XYMarked, ParamKind::DrainLevel, 2, 2), ".&dh2");
  EXPECT_EQ(ProposedExtension(QuantityLayout::Numbered, ParamKind::Transmissivity, 1, 2), ".@t1");
  EXPECT_EQ(ProposedExtension(QuantityLayout::Coordinates, Precipitation, 1, 2), ".@@@");
  EXPECT_EQ(ProposedExtension(QuantityLayout::Csv, Precipitation, 1, 2), ".csv");
  // Every proposal reads back as its own layout (variant 2 is the marked-node form of 1).
  for (int variant = 0; variant <= 7; ++variant)
    EXPECT_EQ(LayoutOfExtension("x" + ProposedExtension(variant, Precipitation, 1, 2)),
              variant == QuantityLayout::XYMarked ? QuantityLayout::XY : variant);
}

// --- the writer of every layout -----------------------------------------------------------------

TEST_F(QuantityFilesTest, EveryLayoutIsWrittenAsDescribed) {
  struct TCase {
    int Variant;
    int Kind;
    int Index;
    char Separator;
    std::string Text;
  };
  // Numbers keep their shortest form, except 0.0015, which is written as 1.50000E-3. Coordinates
  // get three decimals. Layouts 1 and 3 separate with spaces whatever the separator, while layouts
  // 4 to 7 use it. The all-quantities lines end in the label plus a space, the CSV lines with no
  // trailing space. An empty label writes nothing.
  const std::vector<TCase> cases = {
      {0, Precipitation, 1, ',', std::string(IdentityLine) + "0.02\r\n1.50000E-3\r\n0\r\n0.0125\r\n"},
      {0, ParamKind::Label, 1, ',', std::string(IdentityLine) + "north\r\nnorth\r\n\r\nsouth\r\n"},
      {1, Precipitation, 1, ',',
       "0.000 0.000 0.02\r\n100.000 0.000 1.50000E-3\r\n0.000 50.000 0\r\n100.000 50.000 0.0125\r\n"},
      {1, ParamKind::Label, 1, ',',
       "0.000 0.000 north\r\n100.000 0.000 north\r\n0.000 50.000 \r\n100.000 50.000 south\r\n"},
      {2, Precipitation, 1, ',', "100.000 0.000 1.50000E-3\r\n"},
      {3, Precipitation, 1, ',',
       "0.000 0.000 10 100 250 9.25 0 500 1000 8 0 north \r\n"
       "100.000 0.000 10 100 250 9.5 1500 500 1000 8 0 north \r\n"
       "0.000 50.000 10 100 250 9.75 0 500 1000 8 0  \r\n"
       "100.000 50.000 10 100 250 10 0 500 1000 8 0 south \r\n"},
      {4, Precipitation, 1, ',', "1,0.02\r\n2,1.50000E-3\r\n3,0\r\n4,0.0125\r\n"},
      {4, ParamKind::Label, 1, ',', "1,north\r\n2,north\r\n3,\r\n4,south\r\n"},
      {5, Precipitation, 1, ';',
       "1;10;100;250;9.25;0;500;1000;8;0;north \r\n2;10;100;250;9.5;1500;500;1000;8;0;north \r\n"
       "3;10;100;250;9.75;0;500;1000;8;0; \r\n4;10;100;250;10;0;500;1000;8;0;south \r\n"},
      {6, Precipitation, 1, ',', "1,0.000,0.000\r\n2,100.000,0.000\r\n3,0.000,50.000\r\n4,100.000,50.000\r\nEND\r\n"},
      {7, Precipitation, 1, ';',
       "Node;x;y;h0;c1;t1;h1;d1;c2;t2;h2;d2;lb1\r\n1;0.000;0.000;10;100;250;9.25;0;500;1000;8;0;north\r\n"
       "2;100.000;0.000;10;100;250;9.5;1500;500;1000;8;0;north\r\n3;0.000;50.000;10;100;250;9.75;0;500;1000;8;0;\r\n"
       "4;100.000;50.000;10;100;250;10;0;500;1000;8;0;south\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("variant " + std::to_string(c.Variant) + " kind " + std::to_string(c.Kind));
    const fs::path file = dir / "export.txt";
    // Every case writes over the same file, and the comparison reads whatever the last write left.
    WriteQuantity(source, c.Kind, c.Index, file, c.Variant, Identity, c.Separator);
    EXPECT_EQ(test::ReadBytes(file), c.Text);
  }
  // Variant 8 names no layout, so building the text throws.
  EXPECT_THROW(QuantityText(source, Precipitation, 1, 8, Identity, ','), TDataError);
}

TEST_F(QuantityFilesTest, SavingARegisteredFileFollowsItsExtension) {
  const struct {
    const char* Name;
    int Kind;
    std::string Text;
  } cases[] = {
      {"p.ppn", Precipitation, std::string(IdentityLine) + "0.02\r\n1.50000E-3\r\n0\r\n0.0125\r\n"},
      {"p.&pp", Precipitation,
       "0.000 0.000 0.02\r\n100.000 0.000 1.50000E-3\r\n0.000 50.000 0\r\n100.000 50.000 0.0125\r\n"},
      {"p.@pp", Precipitation, "1,0.02\r\n2,1.50000E-3\r\n3,0\r\n4,0.0125\r\n"},
      {"p.@@@", Precipitation, "1,0.000,0.000\r\n2,100.000,0.000\r\n3,0.000,50.000\r\n4,100.000,50.000\r\nEND\r\n"},
      // A label set under a plain name is a label file, with its header.
      {"l.lb1", ParamKind::Label,
       std::string(IdentityLine) + "Header=1\r\nLabelname=label 1\r\nnorth\r\nnorth\r\n\r\nsouth\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The layout follows the extension of the name given. A label set saved under a plain name
    // also gets a Header line and a Labelname line; the set has no name of its own, so "label 1"
    // is written.
    SaveQuantityFile(source, c.Kind, 1, dir / c.Name, Identity, ',');
    EXPECT_EQ(test::ReadBytes(dir / c.Name), c.Text);
  }
}

// --- the reader of the importable layouts -------------------------------------------------------

TEST_F(QuantityFilesTest, ReadableLayoutsComeBackAsWritten) {
  struct TCase {
    const char* Name;
    int Kind;
    int Index;
  };
  const TCase cases[] = {
      {"p.ppn", Precipitation, 1},     {"p.&pp", Precipitation, 1},     {"t.t1", ParamKind::Transmissivity, 1},
      {"h.&h2", ParamKind::Head, 2},   {"l.&lb1", ParamKind::Label, 1}, {"l.lb1", ParamKind::Label, 1},
      {"all.&&2", ParamKind::Head, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int variant = LayoutOfExtension(c.Name);
    const fs::path file = Write(c.Name, QuantityText(source, c.Kind, c.Index, variant, Identity, ','));
    // The second field of the result is true only for the plain layout, and the last field stays 0
    // for everything that is not a new label set.
    const TParameterReadResult result = ReadQuantity(target, c.Kind, c.Index, file, variant, Identity, prompt, false);
    EXPECT_EQ(result, (TParameterReadResult{true, variant == 0, file.string(), 0}));
    // The target's own export has to reproduce the file byte for byte, so any value lost or
    // changed on reading shows up here.
    EXPECT_EQ(QuantityText(target, c.Kind, c.Index, variant, Identity, ','), test::ReadBytes(file));
  }
  // Every file carries the expected identity or none, so no question is asked.
  EXPECT_TRUE(prompt.Log.empty());
}

TEST_F(QuantityFilesTest, AllQuantitiesOfAnotherAquiferCountFitTheSharedAquifers) {
  // A one-aquifer export carries no aquifer 2: that aquifer keeps its values, and the label name
  // at the end of the line is never taken for a number.
  for (Tnode* node : target.Nodes) node->Layers[2].T = 777.0;
  const fs::path file =
      Write("one.&&1", "0 0 1 2 3 4 5 north \r\n1 1 1 2 3 4 5  \r\n2 2 1 2 3 4 5 x \r\n3 3 1 2 3 4 5 y \r\n");
  ReadQuantity(target, ParamKind::Head, 0, file, QuantityLayout::XYAll, Identity, prompt, false);
  EXPECT_EQ(target.Node(3)->Layers[1], (TLayerRecord{4.0, 3.0, 2.0, 5.0}));
  EXPECT_EQ(target.Node(3)->Layers[2].T, 777.0);
  EXPECT_EQ(target.Node(3)->Layers[0].H, 1.0);
}

TEST_F(QuantityFilesTest, DamagedSingleQuantityFilesChangeNothing) {
  struct TCase {
    const char* Name;
    int Kind;
    std::string Bytes;
    std::string Message;  ///< % stands for the file's name
  };
  const std::string id = IdentityLine;
  // Line numbers count the identity line, and the label line missing its value is reported as an
  // end of line. The numbered layout can be written but not read.
  const std::vector<TCase> cases = {
      {"a.&pp", Precipitation, "0 0 1\r\n1 0 2\r\n0 1\r\n1 1 4\r\n", "End of line not expected in file %, line 3"},
      {"b.ppn", Precipitation, id + "1\r\n2\r\n3\r\n", "End of file not expected in file %, line 4"},
      {"c.ppn", Precipitation, id + "1\r\n2\r\nthree\r\n4\r\n", "Invalid numeric input in file %, line 4"},
      {"d.&&2", Precipitation, "0 0 1 2 3 4 5 6 7 8 9\r\n0 0 1 2 3 4 5 6 7 8\r\n",
       "End of line not expected in file %, line 2"},
      {"e.&lb1", ParamKind::Label, "0 0 a\r\n", "End of file not expected in file %, line 1"},
      {"f.@pp", Precipitation, "1,1\r\n2,2\r\n3,3\r\n4,4\r\n", "Files of this layout cannot be read\n[%]"},
  };
  // The snapshot covers every value at once. Comparing it after each failed read shows any change
  // left behind by a read that stopped halfway.
  const std::string before = QuantityText(target, Precipitation, 1, 3, Identity, ',') +
                             QuantityText(target, Precipitation, 1, 0, Identity, ',');
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = Write(c.Name, c.Bytes);
    std::string expected = c.Message;
    // Only the first '%' is replaced, by the path as the error prints it.
    expected.replace(expected.find('%'), 1, file.string());
    try {
      ReadQuantity(target, c.Kind, 1, file, LayoutOfExtension(c.Name), Identity, prompt, false);
      // Reached only when the read did not throw.
      ADD_FAILURE() << "read without complaint";
    } catch (const TFileError& error) {
      EXPECT_EQ(std::string(error.what()), expected);
    }
    EXPECT_EQ(QuantityText(target, Precipitation, 1, 3, Identity, ',') +
                  QuantityText(target, Precipitation, 1, 0, Identity, ','),
              before);
  }
}

// --- import with the working copy ---------------------------------------------------------------

TEST_F(QuantityFilesTest, ImportKeepsTheOldValuesInTheWorkingCopyAndMarksTheFile) {
  // The target starts at 0.5 everywhere, so the working copy must hold 0.5 after the import.
  for (Tnode* node : target.Nodes) target.SetValue(*node, 1, 0.5, Precipitation);
  const fs::path file = Write("p.ppn", QuantityText(source, Precipitation, 1, 0, Identity, ','));
  EXPECT_EQ(ImportQuantity(target, Precipitation, 1, file, false, Identity, prompt, false),
            (TParameterReadResult{true, true, file.string(), 0}));
  EXPECT_EQ(target.GetValue(*target.Node(2), 1, Precipitation), 0.0015);
  // Importing keeps the previous value in the working copy while the model takes the file's value,
  // 0.0015 at node 2.
  EXPECT_EQ(TModel::WorkingValue(*target.Node(2)), 0.5);
  EXPECT_EQ(recorder.Marked, (std::vector<TFileRef>{{TFileKind::Precipitation, 0, 0}}));

  // The import can be undone from the working copy.
  target.RestoreWorkingValues();
  EXPECT_EQ(target.GetValue(*target.Node(2), 1, Precipitation), 0.5);

  // All quantities at once change the model file.
  recorder.Marked.clear();
  const fs::path all = Write("all.&&2", QuantityText(source, Precipitation, 1, 3, Identity, ','));
  ImportQuantity(target, ParamKind::Head, 1, all, false, Identity, prompt, false);
  // All quantities live in the model file, so that file is the one marked, not the precipitation
  // file.
  EXPECT_EQ(recorder.Marked, (std::vector<TFileRef>{{TFileKind::Model, 0, 0}}));

  // Declining the compatibility question imports nothing and marks nothing.
  recorder.Marked.clear();
  prompt.Answers = {TAnswer::No};
  // ID=0 differs from the expected identity, so the question is asked, and the queued No turns the
  // import down.
  const fs::path other = Write("other.ppn", "Aqua-Rond parameter file  ID=0\r\n9\r\n9\r\n9\r\n9\r\n");
  EXPECT_FALSE(ImportQuantity(target, Precipitation, 1, other, false, Identity, prompt, false).Accepted);
  EXPECT_EQ(target.GetValue(*target.Node(2), 1, Precipitation), 0.5);
  EXPECT_TRUE(recorder.Marked.empty());
}

TEST_F(QuantityFilesTest, AFailedLabelImportIsToldOnceOrPassedOn) {
  const fs::path good =
      Write("s.lb2", std::string(IdentityLine) + "Header=1\r\nLabelname=soil\r\nclay\r\n\r\nsand\r\nclay\r\n");
  const fs::path damaged = Write("d.lb2", std::string(IdentityLine) + "Header=1\r\nLabelname=soil\r\nclay\r\nsand\r\n");
  const std::string message = "End of file not expected in file " + damaged.string() + ", line 5";

  // Without strict (a user command): the working copy goes back and the user is told once.
  EXPECT_EQ(ImportQuantity(target, ParamKind::Label, 2, damaged, false, Identity, prompt, false),
            TParameterReadResult{});
  EXPECT_EQ(prompt.Log, (std::vector<std::string>{"error: " + message}));
  EXPECT_EQ(target.LabelSetCount(), 1);
  EXPECT_TRUE(recorder.Marked.empty());

  // With strict (the batch language) the failure is passed on and nothing is shown.
  prompt.Log.clear();
  try {
    ImportQuantity(target, ParamKind::Label, 2, damaged, true, Identity, prompt, false);
    ADD_FAILURE() << "no failure passed on";
  } catch (const TFileError& error) {
    EXPECT_EQ(std::string(error.what()), message);
  }
  EXPECT_TRUE(prompt.Log.empty());

  // Success: set 2 is read, to be registered as label file 2, and marked modified.
  EXPECT_EQ(ImportQuantity(target, ParamKind::Label, 2, good, false, Identity, prompt, false),
            (TParameterReadResult{true, true, good.string(), 2}));
  EXPECT_EQ(target.LabelSet(2).Names, (std::vector<std::string>{"clay", "sand"}));
  EXPECT_EQ(recorder.Marked, (std::vector<TFileRef>{{TFileKind::Label, 2, 0}}));

  // A failure over an existing set restores its labels and names.
  ImportQuantity(target, ParamKind::Label, 2, damaged, false, Identity, prompt, false);
  EXPECT_EQ(target.LabelSet(2).Names, (std::vector<std::string>{"clay", "sand"}));
  // Node 4 keeps its label from the good file.
  EXPECT_EQ(target.LabelText(*target.Node(4), 2), "clay");

  // Other reads are passed on even without strict: the caller reports them.
  EXPECT_THROW(ImportQuantity(target, Precipitation, 1, damaged, false, Identity, prompt, true), TFileError);
}

}  // namespace
}  // namespace aquarond
