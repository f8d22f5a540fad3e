/*
 * Checks the registry's model entry and how RegisterModel's name and matched flag decide its
 * modified flag. It then checks how a linked model's reports reach the registry, and how
 * RegisterUntitled and UnregisterDataSet put the model in and out of use. The rest tests the
 * file-error helpers. FileErrorText turns a numbered code and a file name into a message, and
 * FileErrorCodeOf maps operating-system errors onto those codes. FileErrorOf wraps both in a
 * TFileError that keeps the reason and the name apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "files/TBestanden.h"
#include "model/TModel.h"
#include "support/FileErrorText.h"

namespace aquarond {
namespace {

TEST(Registry, ModelFileEntry) {
  TBestanden registry;
  // A fresh entry: out of use and untitled, and it adds ".fem" in save dialogs.
  const TFemFile& file = registry.ModelFile();
  EXPECT_EQ(file.TitleOf(), "Base-model");
  EXPECT_EQ(file.ProjectKey, "Base-model");
  EXPECT_EQ(file.OrderKey(), 100);
  EXPECT_EQ(file.DefaultExt, ".fem");
  EXPECT_EQ(file.Filter, "Model files (*.fem)|*.fem|All files (*.*)|*.*");
  EXPECT_TRUE(file.UseDefaultExt);
  EXPECT_EQ(file.FileName, "untitled");
  EXPECT_FALSE(file.InUse);
  EXPECT_TRUE(registry.InUseList().empty());
}

TEST(Registry, RegisteringTheModelFileSetsNameAndModifiedFlag) {
  struct Row {
    std::string name;
    bool matched;
    bool modified;
  };
  // Matched leaves the file unmodified. An unmatched name, or "untitled" even when matched, flags
  // it.
  for (const Row& row :
       {Row{"/data/a.fem", true, false}, Row{"/data/a.fem", false, true}, Row{"untitled", true, true}}) {
    SCOPED_TRACE(row.name + (row.matched ? " matched" : " not matched"));
    TBestanden registry;
    registry.RegisterModel(row.name, row.matched);
    // Every row puts the model in use as the only list entry.
    EXPECT_TRUE(registry.IsModelInUse());
    EXPECT_EQ(registry.ModelFile().FileName, row.name);
    EXPECT_EQ(registry.ModelFile().Modified, row.modified);
    ASSERT_EQ(registry.InUseList().size(), 1u);
    EXPECT_EQ(registry.InUseList()[0], &registry.ModelFile());
  }
}

// The model reports its changes; the registry follows them for the files it keeps.
TEST(Registry, FollowsTheModelThroughTheLink) {
  TBestanden registry;
  TModel model;
  model.SetRegistryLink(&registry);
  model.CreateAquifers(1);
  Tnode& a = model.CreateNode(1);
  Tnode& b = model.CreateNode(2);

  // Reports are ignored while the model file is out of use.
  model.AddConnection(a, b);  // not in use: nothing to flag
  EXPECT_FALSE(registry.ModelFile().Modified);
  EXPECT_FALSE(registry.IsModelInUse());

  registry.RegisterModel("/data/a.fem", true);
  // Once the model file is in use, a report for a quantity kept in it flags the file.
  model.SetValue(a, 1, 12.5, 2);
  model.MarkModified(2, 1);
  EXPECT_TRUE(registry.ModelFile().Modified);

  // Registering again, matched, clears the flag.
  registry.RegisterModel("/data/a.fem", true);
  model.MarkModified(6, 1);  // thickness: not in use, nothing to flag
  EXPECT_FALSE(registry.ModelFile().Modified);
  EXPECT_FALSE(registry.ThicknessFile().Modified);

  model.Clear();  // closes the model's files
  EXPECT_FALSE(registry.IsModelInUse());
  EXPECT_EQ(registry.ModelFile().FileName, "untitled");
  EXPECT_FALSE(registry.ModelFile().Modified);
  EXPECT_TRUE(registry.InUseList().empty());

  // Puts the model in use without a name and flags it.
  registry.RegisterUntitled({TFileKind::Model, 0, 0});
  EXPECT_TRUE(registry.IsModelInUse());
  EXPECT_TRUE(registry.ModelFile().Modified);
  registry.RegisterModel("/data/b.fem", true);
  registry.RegisterUntitled({TFileKind::Model, 0, 0});  // in use: keeps its name
  EXPECT_EQ(registry.ModelFile().FileName, "/data/b.fem");
  // Takes the model back out of use.
  registry.UnregisterDataSet(TFileKind::Model, 0);
  EXPECT_FALSE(registry.IsModelInUse());
}

TEST(Registry, RemembersTheFoldersOfOpenedAndSavedFiles) {
  TBestanden registry;
  registry.RememberOpenDir("/data/models/a.fem");
  registry.RememberSaveDir("/data/out/b.fem");
  // Each folder is the parent path of the name given.
  EXPECT_EQ(registry.OpenDir, "/data/models");
  EXPECT_EQ(registry.SaveDir, "/data/out");
}

TEST(Registry, FileErrorTexts) {
  struct Row {
    int code;
    std::string text;
  };
  // The "&" in the name shows that each one is doubled in the texts.
  const std::string name = "/data/R&D/a.fem";
  // Codes 101 and 112 share one text, and 103 gives the name without brackets. Codes 4, 15, 100,
  // 106, 150 and 152 give no name. An unknown code such as 32 falls back to the system's message
  // with the bracketed name.
  const std::vector<Row> rows = {
      {2, "File not found\n[/data/R&&D/a.fem]"},
      {3, "Invalid file name\n[/data/R&&D/a.fem]"},
      {4, "Too many open files"},
      {5, "File access denied\n[/data/R&&D/a.fem]"},
      {15, "Invalid drive number"},
      {100, "End of file not expected"},
      {101, "Disk is full"},
      {112, "Disk is full"},
      {103, "No access to file\n/data/R&&D/a.fem"},
      {106, "Invalid numeric input"},
      {150, "Disk is write protected"},
      {152, "Drive not ready"},
      {32, std::system_category().message(32) + "\n[/data/R&&D/a.fem]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(FileErrorText(row.code, name), row.text);
  }
}

TEST(Registry, OperatingSystemFailuresMapToFileErrorCodes) {
  struct Row {
    std::errc error;
    int code;
  };
  const std::vector<Row> rows = {
      {std::errc::no_such_file_or_directory, 2},
      {std::errc::not_a_directory, 2},
      {std::errc::filename_too_long, 3},
      {std::errc::too_many_files_open, 4},
      {std::errc::permission_denied, 5},
      {std::errc::operation_not_permitted, 5},
      {std::errc::is_a_directory, 5},
      {std::errc::no_space_on_device, 101},
      {std::errc::read_only_file_system, 150},
      {std::errc::no_such_device, 152},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(FileErrorCodeOf(std::make_error_code(row.error)), row.code);
    // The same value in the system category maps to the same code.
    EXPECT_EQ(FileErrorCodeOf(std::error_code(static_cast<int>(row.error), std::system_category())), row.code);
  }
  // An empty error and an error outside the table give no code; the text then falls back to the
  // error's own message.
  EXPECT_EQ(FileErrorCodeOf(std::error_code()), std::nullopt);
  const std::error_code other = std::make_error_code(std::errc::connection_refused);
  EXPECT_EQ(FileErrorCodeOf(other), std::nullopt);
  EXPECT_EQ(FileErrorText(other, "a.fem"), other.message() + "\n[a.fem]");
  EXPECT_EQ(FileErrorText(std::make_error_code(std::errc::no_such_file_or_directory), "a.fem"),
            "File not found\n[a.fem]");
}

TEST(Registry, FileErrorsAlwaysNameTheFile) {
  // The exception of a failure: the common text, with the name added where the text has none.
  struct Row {
    std::errc error;
    std::string message;
    std::string reason;
  };
  const std::string name = "/data/R&D/a.fem";
  const std::vector<Row> rows = {
      {std::errc::no_such_file_or_directory, "File not found\n[/data/R&&D/a.fem]", "File not found"},
      {std::errc::permission_denied, "File access denied\n[/data/R&&D/a.fem]", "File access denied"},
      {std::errc::no_space_on_device, "Disk is full\n[/data/R&&D/a.fem]", "Disk is full"},
      {std::errc::read_only_file_system, "Disk is write protected\n[/data/R&&D/a.fem]", "Disk is write protected"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    // what() holds the full text with the name, Reason() the text alone, and FileName() the name
    // as given, with a single "&".
    const TFileError error = FileErrorOf(std::make_error_code(row.error), name);
    EXPECT_EQ(std::string(error.what()), row.message);
    EXPECT_EQ(error.Reason(), row.reason);
    EXPECT_EQ(error.FileName(), name);
  }
  // A code given directly works the same way; NoAccess names the file without brackets.
  EXPECT_EQ(std::string(FileErrorOf(FileErrorCode::NoAccess, "a.fem").what()), "No access to file\na.fem");
}

}  // namespace
}  // namespace aquarond
