#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "TestSupport.h"
#include "files/ParameterFiles.h"
#include "files/TPrompt.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "support/Errors.h"

namespace aquarond {
namespace {

namespace fs = std::filesystem;

/// Identity of the fixture files.
constexpr const char* Identity = "1660012345";
constexpr const char* IdentityLine = "Aqua-Rond parameter file  ID=1660012345\r\n";

std::string Fixture(const std::string& name) { return test::ReadBytes(test::FixturePath("parameterfiles/" + name)); }

std::string Question(const fs::path& file) {
  return "ask: File " + file.string() + " may be incompatible.\nContinue ?";
}

/// A reader of one kind of parameter file, as the registry calls it.
using TReader = std::function<TParameterReadResult(TModel&, const fs::path&, TPrompt&, bool noQuestion)>;

TParameterReadResult ReadThi(TModel& m, const fs::path& p, TPrompt& prompt, bool noQuestion) {
  return ReadThickness(m, p, Identity, prompt, noQuestion, "/models/two.fem");
}
TParameterReadResult ReadAni(TModel& m, const fs::path& p, TPrompt& prompt, bool noQuestion) {
  return ReadAnisotropy(m, p, Identity, prompt, noQuestion);
}
TParameterReadResult ReadSto(TModel& m, const fs::path& p, TPrompt& prompt, bool noQuestion) {
  return ReadStorativity(m, p, Identity, prompt, noQuestion);
}
TParameterReadResult ReadXtr(TModel& m, const fs::path& p, TPrompt& prompt, bool noQuestion) {
  return ReadXtra(m, p, Identity, prompt, noQuestion);
}
TParameterReadResult ReadLb2(TModel& m, const fs::path& p, TPrompt& prompt, bool noQuestion) {
  return ReadLabelSet(m, 2, p, Identity, prompt, noQuestion);
}
/// Reads a label file into a new set, as opening one does.
TParameterReadResult ReadNewLabelSet(TModel& m, const fs::path& p, TPrompt& prompt, bool noQuestion) {
  return ReadLabelSet(m, LabelSetForNewFile(m), p, Identity, prompt, noQuestion);
}

/// Every parameter file's text of the model, to see that a refused read changed nothing.
std::string AllParameterTexts(const TModel& model) {
  std::string texts = ThicknessText(model, Identity) + AnisotropyText(model, Identity) +
                      StorativityText(model, Identity) + XtraText(model, Identity);
  for (int k = 2; k <= model.LabelSetCount(); ++k) texts += LabelSetText(model, k, Identity);
  return texts + "label sets " + std::to_string(model.LabelSetCount());
}

/// The four-node rectangle (0, 0) (100, 0) (0, 50) (100, 50) with two aquifers that the fixtures
/// were written for.
class ParameterFilesTest : public ::testing::Test {
protected:
  ParameterFilesTest() {
    test::BuildRectangle(model, 2, 2, 100.0, 50.0, 2);
    model.AddLabelSet();
  }
  fs::path Write(const std::string& name, const std::string& bytes) const {
    const fs::path file = dir / name;
    test::WriteBytes(file, bytes);
    return file;
  }
  /// Gives the model data of every kind from the fixtures, so a refused read has something to keep.
  void FillEveryKind() {
    const auto fixture = [](const char* name) { return test::FixturePath(std::string("parameterfiles/") + name); };
    ReadThi(model, fixture("twoaquifers.thi"), prompt, false);
    ReadAni(model, fixture("twoaquifers.ani"), prompt, false);
    ReadSto(model, fixture("twoaquifers.sto"), prompt, false);
    ReadXtr(model, fixture("twoaquifers.xtr"), prompt, false);
    ReadLb2(model, fixture("twoaquifers.lb2"), prompt, false);
  }

  TModel model;
  TScriptedPrompt prompt;
  test::TTempDir dir;
};

// --- files of the program are read and written back byte for byte ----------------------------

TEST_F(ParameterFilesTest, FixturesAreReadAndWrittenBackByteForByte) {
  model.AddLabelSet();  // set 2 for the label file
  struct TCase {
    const char* Name;
    TReader Read;
    std::function<void(const TModel&, const fs::path&)> Write;
    int LabelSet;
  };
  const std::vector<TCase> cases = {
      {"twoaquifers.thi", ReadThi, [](const TModel& m, const fs::path& p) { WriteThickness(m, p, Identity); }, 0},
      {"twoaquifers.ani", ReadAni, [](const TModel& m, const fs::path& p) { WriteAnisotropy(m, p, Identity); }, 0},
      {"twoaquifers.sto", ReadSto, [](const TModel& m, const fs::path& p) { WriteStorativity(m, p, Identity); }, 0},
      {"twoaquifers.xtr", ReadXtr, [](const TModel& m, const fs::path& p) { WriteXtra(m, p, Identity); }, 0},
      {"twoaquifers.lb2", ReadLb2, [](const TModel& m, const fs::path& p) { WriteLabelSet(m, 2, p, Identity); }, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path fixture = test::FixturePath(std::string("parameterfiles/") + c.Name);
    const TParameterReadResult result = c.Read(model, fixture, prompt, false);
    EXPECT_EQ(result, (TParameterReadResult{true, true, fixture.string(), c.LabelSet}));
    const fs::path written = dir / c.Name;
    c.Write(model, written);
    EXPECT_EQ(test::ReadBytes(written), test::ReadBytes(fixture));
  }
  EXPECT_TRUE(prompt.Log.empty());
}

TEST_F(ParameterFilesTest, FixtureValuesLandInTheirQuantities) {
  FillEveryKind();
  const Tnode& node2 = *model.Node(2);
  const Tnode& node4 = *model.Node(4);
  // Thickness: skipped value, TOP, MC1 MT1 MC2 MT2.
  EXPECT_EQ(node2.Thickness.Values, (std::vector<double>{9.5, 2, 15, 1, 30.5}));
  EXPECT_EQ(node4.GetValue(ParamKind::Top, 0), -1.234568e7);
  EXPECT_EQ(node4.GetValue(ParamKind::AquitardThickness, 2), 1e-5);
  // Anisotropy: the file holds factor then direction, the node direction then factor.
  EXPECT_EQ(node2.GetValue(ParamKind::AnisoFactor, 1), 150.0);
  EXPECT_EQ(node2.GetValue(ParamKind::AnisoDirection, 1), 30.0);
  EXPECT_EQ(node2.GetValue(ParamKind::AnisoDirection, 2), -45.0);
  EXPECT_EQ(node2.Anisotropy.Values, (std::vector<double>{30, 150, -45, 80}));
  EXPECT_EQ(node4.GetValue(ParamKind::Storativity, 2), 0.3);
  // Extra registers with their names.
  EXPECT_EQ(model.TopSystem.XtraNames(), (std::vector<std::string>{"recharge zone", "..."}));
  EXPECT_EQ(model.TopSystem.List(ParamKind::Xtra, 2), (std::vector<double>{0.25, 1e20, -1.5e-5, 0}));
  // Label set 2: its name, its names in order of appearance, node 3 without a label.
  EXPECT_EQ(model.LabelSet(2).SetName, "soil");
  EXPECT_EQ(model.LabelSet(2).Names, (std::vector<std::string>{"clay", "sand"}));
  EXPECT_EQ(model.Node(3)->LabelIndex(2), -1);
  EXPECT_EQ(node4.LabelIndex(2), 0);
}

TEST_F(ParameterFilesTest, ThicknessInTheOlderModelFileLayout) {
  // Any case of ".fem"; TOP is the fourth number of a node's first line, the pairs MC MT its
  // second line. The thickness file is registered beside the model file, as modified.
  const fs::path file = test::FixturePath("parameterfiles/a3twoaquifers.FEM");
  const TParameterReadResult result = ReadThi(model, file, prompt, false);
  EXPECT_EQ(result, (TParameterReadResult{true, false, "/models/two.thi", 0}));
  EXPECT_TRUE(prompt.Log.empty());
  EXPECT_EQ(ThicknessText(model, Identity), std::string(IdentityLine) +
                                                "0 10 2 15.5 1.25 30\r\n0 9.5 2 15 1 30.5\r\n"
                                                "0 9 0 0 0 0\r\n0 8.75 2.5 14 1 30\r\n");

  // While the model file is untitled the thickness file is too.
  EXPECT_EQ(ReadThickness(model, file, Identity, prompt, false, "untitled").RegisterName, "untitled");
}

// --- the identity check -------------------------------------------------------------------------

TEST_F(ParameterFilesTest, IdentityCheckAsksWhenTheFileMayBelongToAnotherModel) {
  const std::string data = " 0.1 0.2\r\n 0.3 0.4\r\n 0.5 0.6\r\n 0.7 0.8\r\n";
  struct TCase {
    const char* Name;
    std::string Bytes;
    bool NoQuestion;
    TAnswer Answer;
    bool Asked;
    TParameterReadResult Expected;  ///< RegisterName filled in below
  };
  const std::vector<TCase> cases = {
      {"matching identity", IdentityLine + data, false, TAnswer::Yes, false, {true, true, "", 0}},
      {"other model, Yes",
       "Aqua-Rond parameter file  ID=1550054321\r\n" + data,
       false,
       TAnswer::Yes,
       true,
       {true, false, "", 0}},
      {"other model, No",
       "Aqua-Rond parameter file  ID=1550054321\r\n" + data,
       false,
       TAnswer::No,
       true,
       {false, false, "", 0}},
      {"other model, no question",
       "Aqua-Rond parameter file  ID=1550054321\r\n" + data,
       true,
       TAnswer::No,
       false,
       {true, false, "", 0}},
      {"no identity line: data from line 1", data, false, TAnswer::Yes, true, {true, false, "", 0}},
      {"no identity line, no question", data, true, TAnswer::No, false, {true, false, "", 0}},
      {"empty header block",
       IdentityLine + std::string("Header=0\r\n") + data,
       false,
       TAnswer::Yes,
       false,
       {true, true, "", 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel fresh;
    test::BuildRectangle(fresh, 2, 2, 100.0, 50.0, 2);
    TScriptedPrompt answers;
    answers.Answers = {c.Answer};
    const fs::path file = Write("case.sto", c.Bytes);
    TParameterReadResult expected = c.Expected;
    expected.RegisterName = file.string();
    EXPECT_EQ(ReadSto(fresh, file, answers, c.NoQuestion), expected);
    EXPECT_EQ(answers.Log, c.Asked ? std::vector<std::string>{Question(file)} : std::vector<std::string>{});
    // Declined: nothing read, no storativity created.
    EXPECT_EQ(fresh.HasStorativity(), c.Expected.Accepted);
    if (c.Expected.Accepted) {
      EXPECT_EQ(fresh.Node(4)->Storativity.Values, (std::vector<double>{0.7, 0.8}));
    }
  }
}

TEST_F(ParameterFilesTest, CheckParameterHeaderReturnsTheHeaderLinesAndTheDataPosition) {
  const fs::path file = Write("x.lb3", std::string(IdentityLine) + "Header=2\r\nLabelname=a\r\nOther=b\r\nfirst\r\n");
  TTextReader reader(file);
  EXPECT_EQ(CheckParameterHeader(reader, Identity, prompt, false),
            (TParameterHeader{true, true, {"Labelname=a", "Other=b"}}));
  EXPECT_EQ(reader.ReadLine(), "first");
  // Only the ten characters after the first "=" count as the identity; "0" is a model without one.
  EXPECT_EQ(
      CheckParameterHeader(Write("y.sto", "Aqua-Rond parameter file  ID=0\r\n"), "0", prompt, false).IdentityMatches,
      true);
  EXPECT_EQ(
      CheckParameterHeader(Write("z.sto", "Aqua-Rond parameter file  ID=16600123456\r\n"), Identity, prompt, false)
          .IdentityMatches,
      true);
}

// --- edge cases of the layouts ------------------------------------------------------------------

TEST_F(ParameterFilesTest, LinesShorterOrLongerThanTheModelNeeds) {
  // Storativity for two aquifers read into a one-aquifer model takes the first value of a line.
  TModel oneAquifer;
  test::BuildRectangle(oneAquifer, 2, 2, 100.0, 50.0, 1);
  ReadSto(oneAquifer, test::FixturePath("parameterfiles/twoaquifers.sto"), prompt, false);
  EXPECT_EQ(oneAquifer.Node(2)->Storativity.Values, (std::vector<double>{2.5e-4}));

  // A thickness line with only TOP and MC1 leaves MT1 (and aquifer 2) at 0; a trailing blank is
  // no value, and a line never borrows from the next one.
  ReadThi(model, Write("short.thi", std::string(IdentityLine) + "0 10 2\r\n0 9 \r\n0 8 1 2 3 4 5 6\r\n0 7 1\r\n"),
          prompt, false);
  EXPECT_EQ(model.Node(1)->Thickness.Values, (std::vector<double>{10, 2, 0, 0, 0}));
  EXPECT_EQ(model.Node(2)->Thickness.Values, (std::vector<double>{9, 0, 0, 0, 0}));
  EXPECT_EQ(model.Node(3)->Thickness.Values, (std::vector<double>{8, 1, 2, 3, 4}));

  // Anisotropy pairs missing keep their defaults, direction 0 and factor 100.
  ReadAni(model, Write("short.ani", std::string(IdentityLine) + " 50 10\r\n\r\n 60\r\n 70 20 80 30\r\n"), prompt,
          false);
  EXPECT_EQ(model.Node(1)->Anisotropy.Values, (std::vector<double>{10, 50, 0, 100}));
  EXPECT_EQ(model.Node(2)->Anisotropy.Values, (std::vector<double>{0, 100, 0, 100}));
  EXPECT_EQ(model.Node(3)->Anisotropy.Values, (std::vector<double>{0, 60, 0, 100}));
}

TEST_F(ParameterFilesTest, ExtraRegistersReplaceTheOldOnes) {
  model.TopSystem.SetXtraCount(model.NodeCount(), 9);
  model.TopSystem.SetXtraName(1, "old");
  model.TopSystem.SetTop(1, 1, 42.0, ParamKind::Xtra);

  // Without a header block the first data line tells the number of registers, all named "...".
  ReadXtr(model, Write("seven.xtr", std::string(IdentityLine) + " 1 2 3 4 5 6 7\r\n 1\r\n\r\n 1 2 3 4 5 6 7 8\r\n"),
          prompt, false);
  EXPECT_EQ(model.TopSystem.XtraNames(), std::vector<std::string>(7, "..."));
  EXPECT_EQ(model.TopSystem.List(ParamKind::Xtra, 1), (std::vector<double>{1, 1, 0, 1}));
  EXPECT_EQ(model.TopSystem.List(ParamKind::Xtra, 7), (std::vector<double>{7, 0, 0, 7}));

  // Header keys in any case and in any order; names only where given; no data line is needed
  // beyond the nodes' lines for zero registers.
  ReadXtr(model,
          Write("named.xtr",
                std::string(IdentityLine) +
                    "Header=3\r\nlabelname2=second\r\nNUMBEROFXTR=2\r\nLabelname9=ignored\r\n5\r\n6 7\r\n\r\n8\r\n"),
          prompt, false);
  EXPECT_EQ(model.TopSystem.XtraNames(), (std::vector<std::string>{"...", "second"}));
  EXPECT_EQ(model.TopSystem.List(ParamKind::Xtra, 2), (std::vector<double>{0, 7, 0, 0}));

  ReadXtr(model, Write("none.xtr", std::string(IdentityLine) + "Header=1\r\nNumberOfXtr=0\r\n\r\n\r\n\r\n\r\n"), prompt,
          false);
  EXPECT_EQ(model.TopSystem.XtraCount(), 0);
  EXPECT_EQ(FormatXtraValue(1e-100), "1e-100");
  EXPECT_EQ(FormatXtraValue(-123456789012.0), "-1.23456789e11");
  EXPECT_EQ(FormatXtraValue(0.1), "0.1");
}

TEST_F(ParameterFilesTest, LabelFilesGoIntoAnExistingSetOrANewOne) {
  const fs::path file = test::FixturePath("parameterfiles/twoaquifers.lb2");
  ASSERT_EQ(model.LabelSetCount(), 1);
  EXPECT_EQ(LabelSetForNewFile(model), 2);
  // The next set is created by the read itself.
  EXPECT_EQ(ReadLabelSet(model, 2, file, Identity, prompt, false).LabelSet, 2);
  EXPECT_EQ(model.LabelSetCount(), 2);
  // Sets further on do not exist yet.
  EXPECT_THROW(ReadLabelSet(model, 4, file, Identity, prompt, false), TDataError);
  EXPECT_THROW(ReadLabelSet(model, 0, file, Identity, prompt, false), TDataError);
  EXPECT_THROW(WriteLabelSet(model, 3, dir / "x.lb3", Identity), TDataError);

  // Reading over an existing set replaces its names; without a header the set keeps its name.
  model.LabelSet(2).Names.push_back("gone");
  ReadLabelSet(model, 2, Write("plain.lb2", std::string(IdentityLine) + "peat\r\n\r\n peat \r\npeat\r\n"), Identity,
               prompt, false);
  EXPECT_EQ(model.LabelSet(2).SetName, "soil");
  EXPECT_EQ(model.LabelSet(2).Names, (std::vector<std::string>{"peat", " peat "}));

  // Exported with coordinates (".&..."): x, y and one character come before the name.
  ReadLabelSet(model, 2, Write("coords.&lb2", "0.000 0.000 a b\r\n100.000 0.000 \r\n0 50 c\r\n1 1 a b\r\n"), Identity,
               prompt, true);
  EXPECT_EQ(model.LabelSet(2).Names, (std::vector<std::string>{"a b", "c"}));
  EXPECT_EQ(model.Node(2)->LabelIndex(2), -1);

  // Five sets: a new file goes over set 5.
  while (model.LabelSetCount() < MaxLabelSets) model.AddLabelSet();
  EXPECT_EQ(LabelSetForNewFile(model), MaxLabelSets);
}

// --- damaged files ------------------------------------------------------------------------------

TEST_F(ParameterFilesTest, DamagedFilesAreRefusedWithFileAndLineAndChangeNothing) {
  FillEveryKind();
  const std::string before = AllParameterTexts(model);
  struct TCase {
    const char* Name;
    TReader Read;
    std::string Bytes;
    std::string Message;  ///< followed by " in file <name>, line <n>"
    int Line;
  };
  const std::string id = IdentityLine;
  const std::vector<TCase> cases = {
      {"a.thi", ReadThi, id + "0 10\r\n0 9 x 1\r\n0 8\r\n0 7\r\n", "Invalid numeric input", 3},
      {"b.thi", ReadThi, id + "0 10\r\n0 9\r\n", "End of file not expected", 3},
      {"c.thi", ReadThi, id + "0 10\r\n0\r\n0 8\r\n0 7\r\n", "End of line not expected", 3},
      {"d.thi", ReadThi, id + "0 10\r\n0 9\r\n0 nan\r\n0 7\r\n", "Invalid numeric input", 4},
      {"e.ani", ReadAni, id + "Header=x\r\n", "Invalid numeric input", 2},
      {"f.ani", ReadAni, id + "Header=-1\r\n 1 2\r\n", "Invalid header count -1", 2},
      {"g.ani", ReadAni, id + "Header=3\r\nA=1\r\n", "End of file not expected", 3},
      {"h.sto", ReadSto, id + " 0.1\r\n 0.2\r\n 0.3 1e999\r\n 0.4\r\n", "Invalid numeric input", 4},
      {"i.sto", ReadSto, "", "End of file not expected", 1},
      {"j.xtr", ReadXtr, id + "Header=1\r\nNumberOfXtr=5000\r\n", "Number of registers 5000 outside 0..1000", 3},
      {"k.xtr", ReadXtr, id + "Header=2\r\nLabelname1=a\r\nNumberOfXtr=two\r\n", "Invalid numeric input", 4},
      {"l.xtr", ReadXtr, id + " 1 2\r\n 3 4\r\n 5 six\r\n 7 8\r\n", "Invalid numeric input", 4},
      {"m.lb2", ReadLb2, id + "Header=1\r\nLabelname=soil\r\nclay\r\nsand\r\n", "End of file not expected", 5},
      {"n.&lb3", ReadNewLabelSet, "0 0 clay\r\n1\r\n", "End of line not expected", 2},
      {"o.fem", ReadThi, Fixture("a3twoaquifers.FEM").replace(Fixture("a3twoaquifers.FEM").find("4 2 2 0"), 1, "5"),
       "File holds 5 nodes, the model 4", 16},
      {"p.fem", ReadThi, Fixture("a3twoaquifers.FEM").substr(0, Fixture("a3twoaquifers.FEM").rfind("2.5 14")),
       "End of file not expected", 29},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = Write(c.Name, c.Bytes);
    try {
      c.Read(model, file, prompt, true);
      ADD_FAILURE() << "read without complaint";
    } catch (const TFileError& error) {
      EXPECT_EQ(std::string(error.what()),
                c.Message + " in file " + file.string() + ", line " + std::to_string(c.Line));
    }
    EXPECT_EQ(AllParameterTexts(model), before);
  }
}

TEST_F(ParameterFilesTest, AFileThatCannotBeOpenedNamesItself) {
  const fs::path missing = dir / "missing.sto";
  try {
    ReadSto(model, missing, prompt, false);
    ADD_FAILURE() << "read without complaint";
  } catch (const TFileError& error) {
    EXPECT_EQ(std::string(error.what()), "File not found\n[" + missing.string() + "]");
  }
  // A save that cannot be made leaves nothing behind and names the file.
  const fs::path unreachable = dir / "no such folder" / "x.sto";
  EXPECT_THROW(WriteStorativity(model, unreachable, Identity), TFileError);
  EXPECT_FALSE(fs::exists(unreachable.parent_path()));
}

}  // namespace
}  // namespace aquarond
