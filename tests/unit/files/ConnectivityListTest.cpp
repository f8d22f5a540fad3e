// The connectivity list: every triangle once from its lowest corner, byte for byte, and an
// atomic save; and the file dialogs of the side formats.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include <set>
#include <sstream>
#include <string>

#include "NetworkBuilders.h"
#include "TestSupport.h"
#include "files/ConnectivityList.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "files/TPrompt.h"
#include "model/TModel.h"
#include "options/TCalcOptions.h"
#include "support/Errors.h"

namespace aquarond {
namespace {

using test::FixturePath;
using test::ReadBytes;

// The four corners plus the diagonal 1-3 form two triangles. The expected bytes come from a
// fixture, so any change in triangle order, separators or line ends fails here.
TEST(ConnectivityList, TwoTrianglesSharingASideGiveTwoLines) {
  TModel model;
  test::BuildNetwork(model, {{0, 0, true}, {1, 0, true}, {1, 1, true}, {0, 1, true}},
                     {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}});
  EXPECT_EQ(ConnectivityListText(model.Nodes), ReadBytes(FixturePath("sideformats/twotriangles.fel")));
}

// A 3 by 3 rectangle has several triangles per cell row, so corner order and duplicates can show
// up here where two triangles would hide them.
TEST(ConnectivityList, EveryTriangleOnceFromItsLowestCorner) {
  TModel model;
  test::BuildRectangle(model, 3, 3);
  const std::string text = ConnectivityListText(model.Nodes);
  EXPECT_EQ(text, ReadBytes(FixturePath("sideformats/rectangle3x3.fel")));

  std::istringstream lines(text);
  std::set<std::set<int>> triangles;
  int i = 0, j = 0, k = 0, count = 0;
  // Each line holds three node numbers. Requiring i to be below j and k checks that every triangle
  // is written from its lowest corner.
  while (lines >> i >> j >> k) {
    EXPECT_LT(i, j);
    EXPECT_LT(i, k);
    // Corner sets ignore order, so a triangle written twice collapses into one entry and the set
    // ends up smaller than count.
    triangles.insert({i, j, k});
    ++count;
  }
  // Count equal to ElementCount shows that no triangle is missing.
  EXPECT_EQ(count, model.ElementCount);
  EXPECT_EQ(static_cast<int>(triangles.size()), count);
}

TEST(ConnectivityList, AFailedSaveLeavesTheOldFile) {
  TModel model;
  test::BuildRectangle(model, 3, 3);
  test::TTempDir dir;
  const auto path = dir / "mesh.fel";
  test::WriteBytes(path, "old\r\n");
  // With only read and exec on the directory, nothing can be created in it, so a save through a
  // temporary file must fail while the old file stays readable.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool writable = ::access(dir.Path().c_str(), W_OK) == 0;  // a privileged user writes anyway
  // If the process can write anyway, the failure can't be provoked and only the successful save is
  // checked.
  if (!writable) {
    EXPECT_THROW(WriteConnectivityList(path, model.Nodes), TFileError);
  }
  // Full permissions are restored before the checks, so the later save and the removal of the
  // temporary directory work whatever the expectations found.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
  if (!writable) {
    // The untouched "old" bytes show that the failed save did not truncate or overwrite the target
    // in place.
    EXPECT_EQ(ReadBytes(path), "old\r\n");
  }
  // With the directory writable again, the same call must replace the content with exactly
  // ConnectivityListText.
  WriteConnectivityList(path, model.Nodes);
  EXPECT_EQ(ReadBytes(path), ConnectivityListText(model.Nodes));
}

TEST(SideDialogs, PresetsOfTheSideFormats) {
  TModel model;
  TBestanden registry;
  TCalcOptions calcOptions;
  TScriptedPrompt prompt;
  TEFileInOut files(model, registry, calcOptions, prompt);
  // Without a registered project, the image import has no initial directory, and HPGL export falls
  // back to a wildcard file name.
  EXPECT_EQ(files.PrepareSideDialog(TSideDialog::ImageImport),
            (TFileDialogRequest{"Open a Image file", "Images|*.bmp;*.png;*.tif;*.tiff;*.gif;*.jpg;*.jpeg|All files|*.*",
                                1, "", "", "", 2751}));
  EXPECT_EQ(files.PrepareSideDialog(TSideDialog::HpglExport).FileName, "*.hgl");

  // After a project is registered, HPGL, DXF export, CSV and flowline dialogs take its base name
  // "polder" with their own extension. DXF and image import take its directory "/data/polder"
  // instead, and the connectivity list takes neither.
  registry.RegisterProject("/data/polder/polder.fpr", true);
  struct TCase {
    TSideDialog dialog;
    TFileDialogRequest expected;
  };
  const TCase cases[] = {
      {TSideDialog::HpglExport,
       {"Save a HPGL file", "hp-files (*.hp?;*.hg?)|*.hp?;*.hg?|All files (*.*)|*.*", 1, "polder.hgl", "", "", 0}},
      {TSideDialog::DxfExport,
       {"Save a DXF file", "DXF files (*.dxf)|*.dxf|All files (*.*)|*.*", 1, "polder.dxf", "", "", 0}},
      {TSideDialog::CsvImport,
       {"Open a CSV file", "csv-files (*.csv)|*.csv|All files (*.*)|*.*", 1, "polder.csv", "", "", 0}},
      {TSideDialog::DxfImport,
       {"Open a DXF file", "DXF file|*.dxf|All files|*.*", 1, "*.dxf", "/data/polder", "", 2711}},
      {TSideDialog::ImageImport,
       {"Open a Image file", "Images|*.bmp;*.png;*.tif;*.tiff;*.gif;*.jpg;*.jpeg|All files|*.*", 1, "", "/data/polder",
        "", 2751}},
      {TSideDialog::FlowlineImport,
       {"Open a Flowline file", "Flowline files|*.#??|All files (*.*)|*.*", 1, "polder.#??", "", "", 2721}},
      {TSideDialog::ConnectivityList,
       {"Save a connectivity list", "Connectivity list (*.fel)|*.fel|All files (*.*)|*.*", 1, "", "", "", 2851}},
  };
  for (const TCase& c : cases) {
    // The title labels any failure with the dialog it belongs to.
    SCOPED_TRACE(c.expected.Title);
    EXPECT_EQ(files.PrepareSideDialog(c.dialog), c.expected);
  }
}

}  // namespace
}  // namespace aquarond
