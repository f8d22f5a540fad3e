// The registry's file kinds: titles, keys, extensions and order; what the model's changes do
// to the registrations and modified flags.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "TestSupport.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TCalcOptions.h"

namespace aquarond {
namespace {

namespace fs = std::filesystem;

/// A two-aquifer model of 3 x 3 nodes with every data set the registry keeps a file for: label
/// sets 1 .. 3, thickness, anisotropy, storativity, precipitation, two drain and two river
/// systems, evaporation, wadi recharge and two extra registers. Every file in use is named
/// "/data/<project key>" and not modified; the project is in use and not modified.
struct TFullModel {
  // Declared before Model, so the registry is built first and destroyed last; the model keeps a
  // pointer to it through SetRegistryLink.
  TBestanden Registry;
  TModel Model;

  TFullModel() {
    // Nine nodes (3 x 3) in two aquifers; the data sets created below are sized to this node
    // count.
    test::BuildRectangle(Model, 3, 3, 10.0, 10.0, 2);
    // Linked before any data set is created, so each creation reaches the registry; the loop below
    // relies on the created sets already being in the in-use list.
    Model.SetRegistryLink(&Registry);
    // Matched, so the model file enters the list unmodified.
    Registry.RegisterModel("/data/m.fem", true);
    for (int k = 1; k <= 3; ++k) Model.AddLabelSet();
    Model.CreateThickness();
    Model.CreateAnisotropy();
    Model.CreateStorativity();
    // Every top-system data set is sized to the node count, here 9.
    const int n = Model.NodeCount();
    Model.TopSystem.CreatePrecipitation(n);
    Model.TopSystem.AddDrainSystem(n);
    Model.TopSystem.AddDrainSystem(n);
    Model.TopSystem.AddRiverSystem(n);
    Model.TopSystem.AddRiverSystem(n);
    Model.TopSystem.CreateEvaporation(n);
    Model.TopSystem.CreateWadiRecharge(n);
    Model.TopSystem.SetXtraCount(n, 2);
    // Register can extend and reorder the in-use list, so the loop walks a copy. Each file gets
    // "/data/" plus its project key, matched, so it ends unmodified.
    for (TCustomfile* file : std::vector<TCustomfile*>(Registry.InUseList()))
      Registry.Register(*file, "/data/" + file->ProjectKey, true);
    // Registered last: while no project is in use no registration can flag it, and a matched
    // registration leaves it unmodified.
    Registry.RegisterProject("/data/p.fpr", true);
  }

  /// Names of the files in use, in list order.
  std::vector<std::string> InUseNames() const {
    std::vector<std::string> names;
    for (const TCustomfile* file : Registry.InUseList()) names.push_back(file->FileName);
    return names;
  }
};

// Checks each entry of a fresh registry against the table. TitleOf and ShortTitle differ in these
// rows only for the project ("Aquarond") and the batch file ("Batch"). Every entry has filter
// index 1 and the name "untitled".
TEST(RegistryKinds, EveryFileHasItsTitlesKeyExtensionAndPlace) {
  TBestanden r;
  struct Row {
    TCustomfile* file;
    std::string title, shortTitle, key, extension;
    int order;
  };
  // Drain, river, evaporation and wadi files are picked by system number and kind number. The kind
  // picks the letter of the extension, which the key spells in capitals. For example, DrainFile(3,
  // 20) gives ".dc3", key "Drain system C3" and order 732.
  const std::vector<Row> rows = {
      {&r.ProjectFile(), "Project", "Aquarond", "Project", ".fpr", 0},
      {&r.ModelFile(), "Base-model", "Base-model", "Base-model", ".fem", 100},
      {&r.LabelFile(2), "Label 2", "Label 2", "Label 2", ".lb2", 202},
      {&r.LabelFile(5), "Label 5", "Label 5", "Label 5", ".lb5", 205},
      {&r.ThicknessFile(), "Thickness", "Thickness", "Thickness", ".thi", 300},
      {&r.AnisotropyFile(), "Anisotropy", "Anisotropy", "Anisotropy", ".ani", 400},
      {&r.StorativityFile(), "Storativity", "Storativity", "Storativity", ".sto", 500},
      {&r.PrecipitationFile(), "Precipitation", "Precipitation", "Precipitation", ".ppn", 600},
      {&r.DrainFile(1, 19), "Drain system h1", "Drain system h1", "Drain system H1", ".dh1", 711},
      {&r.DrainFile(3, 20), "Drain system c3", "Drain system c3", "Drain system C3", ".dc3", 732},
      {&r.RiverFile(1, 21), "River system h1", "River system h1", "River system H1", ".rh1", 811},
      {&r.RiverFile(2, 23), "River system i2", "River system i2", "River system I2", ".ri2", 823},
      {&r.EvaporationFile(25), "Evaporation system h1", "Evaporation system h1", "Evaporation system H1", ".eh1", 902},
      {&r.WadiFile(29), "Wadi-recharge system c1", "Wadi-recharge system c1", "Wadi-recharge system C1", ".wc1", 1003},
      {&r.BatchFile(), "Batch-file", "Batch", "Batch-file", ".feb", 1100},
      {&r.XtraFile(), "Xtra", "Xtra", "Xtra", ".xtr", 1200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(row.file->TitleOf(), row.title);
    EXPECT_EQ(row.file->ShortTitle, row.shortTitle);
    EXPECT_EQ(row.file->ProjectKey, row.key);
    EXPECT_EQ(row.file->DefaultExt, row.extension);
    // Order keys run from 0 for the project and 100 for the model up to 1200 for the Xtra file;
    // the in-use list is sorted by them.
    EXPECT_EQ(row.file->OrderKey(), row.order);
    EXPECT_EQ(row.file->FilterIndex, 1);
    EXPECT_EQ(row.file->FileName, "untitled");
  }
  // Only the project and model save dialogs add the default extension.
  for (TCustomfile* file : r.AllFiles()) EXPECT_EQ(file->UseDefaultExt, file == &r.ModelFile()) << file->Title;
  EXPECT_TRUE(r.ProjectFile().UseDefaultExt);

  // Drain and river filters offer the chosen system's kind first, then every file of that group,
  // then all files. The project filter offers project, model, network and batch files together.
  const std::vector<std::pair<TCustomfile*, std::string>> filters = {
      {&r.ProjectFile(),
       "Project files (*.fpr)|*.fpr|Model files (*.fem)|*.fem|Network files (*.fen)|*.fen|Aquarond files "
       "(*.fpr;*.fem;*.fen)|*.fpr;*.fem;*.fen|Batch-file (*.feb)|*.feb|All files (*.*)|*.*"},
      {&r.LabelFile(3), "Label files (*.lb?)|*.lb?|All files (*.*)|*.*"},
      {&r.ThicknessFile(), "Thickness files (*.thi;*.f3m;?3*.fem)|*.thi;*.f3m;?3*.fem|All files (*.*)|*.*"},
      {&r.DrainFile(2, 19),
       "Drain h2 files (*..dh2)|*.dh2|All drain files (*.dh?;*.dc?)|*.dh?;*.dc?|All files (*.*)|*.*"},
      {&r.RiverFile(1, 22),
       "River c1 files (*..rc1)|*.rc1|All river files (*.rh?;*.rc?;*.ri?)|*.rh?;*.rc?;*.ri?|All files (*.*)|*.*"},
      {&r.EvaporationFile(26),
       "Evaporation m1 files (.em1)|*.em1|All evaporation files "
       "(*.el?;*.eh?;*.em?)|*.el?;*.eh?;*.em?|All files (*.*)|*.*"},
      {&r.WadiFile(27),
       "Wadi-recharge l1 files (.wl1)|*.wl1|All Wadi-recharge files "
       "(*.wl?;*.wh?;*.wc?)|*.wl?;*.wh?;*.wc?|All files (*.*)|*.*"},
      {&r.BatchFile(), "Batch-file (*.feb)|*.feb|All files (*.*)|*.*"},
  };
  for (const auto& [file, filter] : filters) EXPECT_EQ(file->Filter, filter) << file->Title;
}

// Registers in a scrambled order and expects the list sorted by order key: model (100), the labels
// (202 for label 2), the drain files, batch (1100) and Xtra (1200).
TEST(RegistryKinds, FilesInUseAreOrderedByTheirKeysWhateverTheOrderOfRegistering) {
  TBestanden registry;
  registry.Register(registry.XtraFile(), "/d/x.xtr", true);
  registry.Register(registry.DrainFile(2, ParamKind::DrainResistance), "/d/x.dc2", true);
  registry.Register(registry.LabelFile(3), "/d/x.lb3", true);
  registry.Register(registry.DrainFile(2, ParamKind::DrainLevel), "/d/x.dh2", true);
  // Drain system 1 gets only its resistance file, system 2 both its files. In the expected order,
  // system 1's file comes before system 2's level file, so the system number outranks the kind.
  registry.Register(registry.DrainFile(1, ParamKind::DrainResistance), "/d/x.dc1", true);
  registry.RegisterModel("/d/x.fem", true);
  registry.Register(registry.LabelFile(2), "/d/x.lb2", true);
  registry.Register(registry.BatchFile(), "/d/x.feb", true);
  std::vector<std::string> names;
  for (const TCustomfile* file : registry.InUseList()) names.push_back(file->FileName);
  EXPECT_EQ(names, (std::vector<std::string>{"/d/x.fem", "/d/x.lb2", "/d/x.lb3", "/d/x.dc1", "/d/x.dh2", "/d/x.dc2",
                                             "/d/x.feb", "/d/x.xtr"}));
  // A system is in use only with all its files.
  EXPECT_FALSE(registry.IsDrainInUse(1));
  EXPECT_TRUE(registry.IsDrainInUse(2));
  // A system with no files at all is not in use either.
  EXPECT_FALSE(registry.IsDrainInUse(4));
}

// For each row, clears every flag, changes one quantity at one node and reports it, then expects
// exactly that file, or none, to be flagged.
TEST(RegistryKinds, ChangingAQuantityMarksExactlyTheFileThatStoresIt) {
  TFullModel full;
  TBestanden& r = full.Registry;
  struct Row {
    int kind, index;
    TCustomfile* file;  // null: no file stores it
  };
  // The rows show that label set 1 lives in the model file while sets 2 and 3 have files of their
  // own. A kind kept in no file, or a system never created, flags nothing.
  const std::vector<Row> rows = {
      {0, 1, &r.ModelFile()},
      {1, 2, &r.ModelFile()},
      {2, 0, &r.ModelFile()},
      {3, 1, &r.ModelFile()},
      {4, 1, &r.ModelFile()},
      {4, 2, &r.LabelFile(2)},
      {4, 3, &r.LabelFile(3)},
      {5, 0, &r.ThicknessFile()},
      {6, 1, &r.ThicknessFile()},
      {7, 2, &r.ThicknessFile()},
      {9, 1, &r.AnisotropyFile()},
      {10, 2, &r.AnisotropyFile()},
      {11, 1, &r.StorativityFile()},
      {18, 0, &r.PrecipitationFile()},
      {19, 1, &r.DrainFile(1, 19)},
      {20, 2, &r.DrainFile(2, 20)},
      {21, 1, &r.RiverFile(1, 21)},
      {22, 2, &r.RiverFile(2, 22)},
      {23, 1, &r.RiverFile(1, 23)},
      {24, 1, &r.EvaporationFile(24)},
      {25, 1, &r.EvaporationFile(25)},
      {26, 1, &r.EvaporationFile(26)},
      {27, 1, &r.WadiFile(27)},
      {28, 1, &r.WadiFile(28)},
      {29, 1, &r.WadiFile(29)},
      {30, 2, &r.XtraFile()},
      {17, 1, &r.ModelFile()},
      {31, 0, &r.ModelFile()},
      {12, 0, nullptr},
      {33, 0, nullptr},
      {19, 3, nullptr},  // drain system 3 does not exist
  };
  // Any node serves; every data set was created over all nine nodes.
  Tnode& node = *full.Model.Node(5);
  for (const Row& row : rows) {
    SCOPED_TRACE("kind " + std::to_string(row.kind) + " index " + std::to_string(row.index));
    // Cleared before each row so a flag left by an earlier row cannot pass for this one.
    for (TCustomfile* file : r.AllFiles()) file->Modified = false;
    full.Model.SetValue(node, row.index, 7.5, row.kind);
    // The change is reported with the same kind and index it was made with.
    full.Model.MarkModified(row.kind, row.index);
    // The expected file must be flagged and every other file must stay clear; a null row expects
    // no flag at all.
    for (TCustomfile* file : r.AllFiles()) EXPECT_EQ(file->Modified, file == row.file) << file->TitleOf();
  }

  for (TCustomfile* file : r.AllFiles()) file->Modified = false;
  // A change to the network flags the model, thickness, anisotropy and storativity files and
  // nothing else.
  full.Model.MarkNetworkModified();
  for (TCustomfile* file : r.AllFiles()) {
    const bool network = file == &r.ModelFile() || file == &r.ThicknessFile() || file == &r.AnisotropyFile() ||
                         file == &r.StorativityFile();
    EXPECT_EQ(file->Modified, network) << file->TitleOf();
  }
  // Every file in use is flagged, whatever was flagged before.
  r.MarkAllModified();
  for (const TCustomfile* file : r.InUseList()) EXPECT_TRUE(file->Modified) << file->TitleOf();
}

TEST(RegistryKinds, RemovingASetMovesTheRegistrationsOfTheHigherSetsDown) {
  {
    SCOPED_TRACE("label set 2 of 3");
    TFullModel full;
    // Flagged first, so the move can be seen to carry the flag along with the name.
    full.Registry.LabelFile(3).Modified = true;
    // Set 3's registration drops into slot 2, and slot 3 goes out of use as "untitled". The
    // project is flagged because the list changed.
    full.Model.DeleteLabelSet(2);
    EXPECT_EQ(full.Registry.LabelFile(2).FileName, "/data/Label 3");
    EXPECT_TRUE(full.Registry.LabelFile(2).Modified);
    EXPECT_FALSE(full.Registry.LabelFile(3).InUse);
    EXPECT_EQ(full.Registry.LabelFile(3).FileName, "untitled");
    EXPECT_TRUE(full.Registry.ProjectFile().Modified);
  }
  {
    SCOPED_TRACE("river system 1 of 2");
    TFullModel full;
    // Naming the system by one of its kinds removes the whole system; each river file of slot 1
    // then carries system 2's name.
    full.Model.TopSystem.Remove(ParamKind::RiverResistance, 1);
    // Covers every kind from RiverLevel to RiverInfiltration, so each file of the system is
    // checked.
    for (int kind = ParamKind::RiverLevel; kind <= ParamKind::RiverInfiltration; ++kind) {
      EXPECT_EQ(full.Registry.RiverFile(1, kind).FileName, "/data/" + full.Registry.RiverFile(2, kind).ProjectKey);
      EXPECT_FALSE(full.Registry.RiverFile(2, kind).InUse);
    }
    EXPECT_TRUE(full.Registry.IsRiverInUse(1));
    EXPECT_FALSE(full.Registry.IsRiverInUse(2));
  }
  {
    SCOPED_TRACE("drain system 1 of 3, then the last");
    TFullModel full;
    // A third drain system; only its level file gets a name, and its resistance file stays
    // untitled.
    full.Model.TopSystem.AddDrainSystem(full.Model.NodeCount());
    full.Registry.Register(full.Registry.DrainFile(3, 19), "/data/third.dh3", true);
    // Systems 2 and 3 each move down one slot. Slot 1 gets "Drain system H2", and slot 2 gets
    // "third.dh3" with the untitled resistance file. Slot 3 goes out of use.
    full.Model.TopSystem.Remove(ParamKind::DrainLevel, 1);
    EXPECT_EQ(full.Registry.DrainFile(1, 19).FileName, "/data/Drain system H2");
    EXPECT_EQ(full.Registry.DrainFile(2, 19).FileName, "/data/third.dh3");
    EXPECT_EQ(full.Registry.DrainFile(2, 20).FileName, "untitled");  // moved with its modified flag
    EXPECT_TRUE(full.Registry.DrainFile(2, 20).Modified);
    EXPECT_FALSE(full.Registry.IsDrainInUse(3));
    // Removing the last system moves nothing and leaves only system 1 in use.
    full.Model.TopSystem.Remove(ParamKind::DrainLevel, 2);
    EXPECT_TRUE(full.Registry.IsDrainInUse(1));
    EXPECT_FALSE(full.Registry.IsDrainInUse(2));
  }
  {
    SCOPED_TRACE("a set not in use");
    TFullModel full;
    const std::vector<std::string> before = full.InUseNames();
    // Neither label set 4 nor drain system 3 exists, so unregistering them changes no name and no
    // order.
    full.Registry.UnregisterLabel(4);
    full.Registry.UnregisterDrain(3);
    EXPECT_EQ(full.InUseNames(), before);
  }
}

TEST(RegistryKinds, ClearingTheModelClosesItsFilesAndCloseAllClosesEverything) {
  TFullModel full;
  TCalcOptions options;
  options.BatchText = "RUN";
  options.Steady = false;
  // Linked options are left alone by Model.Clear but reset by CloseAll.
  full.Registry.SetCalcOptions(&options);
  full.Registry.Register(full.Registry.BatchFile(), "/data/run.feb", true);
  // Registering the batch file under a new name flagged the project. Registering the project
  // again, matched, clears that flag, so the check after Clear shows Clear's own flag.
  full.Registry.RegisterProject("/data/p.fpr", true);

  // Closing the model's files changes the list and so flags the project; the linked options are
  // untouched.
  full.Model.Clear();
  ASSERT_EQ(full.Registry.InUseList().size(), 1u);  // the batch file belongs to the project, not the model
  EXPECT_EQ(full.Registry.InUseList()[0], &full.Registry.BatchFile());
  EXPECT_EQ(options.BatchText, "RUN");
  EXPECT_TRUE(full.Registry.ProjectFile().Modified);

  // Takes every file out of use, sets the project base name to "*", renames the batch file
  // "untitled" and resets the linked options to empty batch text and steady.
  full.Registry.CloseAll();
  EXPECT_TRUE(full.Registry.InUseList().empty());
  EXPECT_FALSE(full.Registry.ProjectFile().InUse);
  EXPECT_EQ(full.Registry.ProjectBaseName(), "*");
  EXPECT_EQ(full.Registry.BatchFile().FileName, "untitled");
  EXPECT_EQ(options.BatchText, "");
  EXPECT_TRUE(options.Steady);
  for (TCustomfile* file : full.Registry.AllFiles()) EXPECT_FALSE(file->InUse || file->Modified) << file->TitleOf();
}

// While the project is in use, it is flagged by every change of the list but not by a plain change
// to one file.
TEST(RegistryKinds, TheProjectFollowsTheListWhileItIsInUse) {
  TBestanden registry;
  registry.Register(registry.ThicknessFile(), "/d/a.thi", true);  // no project yet: nothing to flag
  EXPECT_FALSE(registry.ProjectFile().Modified);

  // Takes the base name without extension and the folder from the path, and points both the open
  // and save folders there; matched, so the project starts unflagged.
  registry.RegisterProject("/d/work/p.fpr", true);
  EXPECT_EQ(registry.ProjectBaseName(), "p");
  EXPECT_EQ(registry.ProjectDir(), "/d/work");
  EXPECT_EQ(registry.OpenDir, "/d/work");
  EXPECT_EQ(registry.SaveDir, "/d/work");
  EXPECT_FALSE(registry.ProjectFile().Modified);

  registry.Register(registry.ThicknessFile(), "/d/a.thi", false);  // same name, not matched: the file only
  EXPECT_TRUE(registry.ThicknessFile().Modified);
  EXPECT_FALSE(registry.ProjectFile().Modified);
  registry.Register(registry.ThicknessFile(), "/d/b.thi", true);  // a new name
  EXPECT_TRUE(registry.ProjectFile().Modified);

  // Registering the project again, matched, clears its flag, so each case below starts unflagged.
  registry.RegisterProject("/d/work/p.fpr", true);
  // Putting a file in use counts as a change of the list, even under the name "untitled".
  registry.Register(registry.StorativityFile(), "untitled", true);  // a new entry
  EXPECT_TRUE(registry.StorativityFile().Modified);
  EXPECT_TRUE(registry.ProjectFile().Modified);

  registry.RegisterProject("/d/work/p.fpr", true);
  registry.UnregisterDataSet(TFileKind::Storativity, 0);  // an entry leaves
  EXPECT_TRUE(registry.ProjectFile().Modified);

  registry.RegisterProject("/d/work/p.fpr", true);
  // Puts the batch file in use. The flag this raises is cleared by the next line, so the check
  // sees only the repeat under the same name.
  registry.Register(registry.BatchFile(), "/d/r.feb", true);
  registry.RegisterProject("/d/work/p.fpr", true);
  registry.Register(registry.BatchFile(), "/d/r.feb", true);  // the batch file always counts
  EXPECT_TRUE(registry.ProjectFile().Modified);
}

// QuantityExtension is static and depends only on kind and index. Each expected extension ends in
// the index: kind 30 with index 12 gives ".x12", and index 0 stays as "0".
TEST(RegistryKinds, QuantityExtensions) {
  struct Row {
    int kind, index;
    std::string extension;
  };
  for (const Row& row : std::vector<Row>{{2, 1, ".h1"},
                                         {2, 0, ".h0"},
                                         {6, 2, ".mt2"},
                                         {19, 3, ".dh3"},
                                         {18, 1, ".ppn1"},
                                         {30, 12, ".x12"},
                                         {12, 0, ".*0"}}) {
    SCOPED_TRACE(row.extension);
    EXPECT_EQ(TBestanden::QuantityExtension(row.kind, row.index), row.extension);
  }
}

// LastUpdate is 0 with nothing in use. Otherwise it is the latest write time of the in-use files,
// counted in days. It returns to 0 once a file in use does not exist.
TEST(RegistryKinds, LastUpdateIsTheLatestDateOfTheFilesInUse) {
  test::TTempDir dir;
  test::WriteBytes(dir / "a.fem", "a");
  test::WriteBytes(dir / "a.thi", "b");
  // Mid-January: no change of summer time between the two dates anywhere.
  using namespace std::chrono;
  const fs::file_time_type base =
      file_clock::from_sys(time_point_cast<system_clock::duration>(sys_days{year(2020) / January / 15} + hours(12)));
  fs::last_write_time(dir / "a.fem", base);
  // The thickness file is 48 hours newer, which must read as exactly 2 days more than the model
  // file.
  fs::last_write_time(dir / "a.thi", base + hours(48));

  TBestanden registry;
  EXPECT_EQ(registry.LastUpdate(), 0.0);
  registry.RegisterModel((dir / "a.fem").string(), true);
  const double modelDate = registry.LastUpdate();
  // A single existing file already gives a positive day count.
  EXPECT_GT(modelDate, 0.0);
  registry.Register(registry.ThicknessFile(), (dir / "a.thi").string(), true);
  EXPECT_NEAR(registry.LastUpdate() - modelDate, 2.0, 1e-6);  // days
  // gone.ani is never written, so one file in use cannot be dated and the result falls back to 0.
  registry.Register(registry.AnisotropyFile(), (dir / "gone.ani").string(), true);
  EXPECT_EQ(registry.LastUpdate(), 0.0);
}

}  // namespace
}  // namespace aquarond
