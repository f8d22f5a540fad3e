/*
 * Tests TQtSettingsStore, the QSettings-backed store that TGlobalOptions saves into and loads
 * from. SetUp points the user-scope INI path at a temporary folder for each test, so a store built
 * without a file name writes Aqua-Rond/Aquarond.ini there, and a store given a path uses that
 * file. The tests cover a full options round trip with checks on the file text, hand-written
 * values that cannot be parsed, typed reads before and after the file is reparsed, and the groups
 * and names in an explicit file.
 */
#include "TQtSettingsStore.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "options/TGlobalOptions.h"

namespace aquarond {
namespace {

// Every test keeps the per-user settings in a folder of its own, never in the user's real ones.
class QtSettingsStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // QSettings::setPath is global to the process, so each SetUp sets it again to this test's
    // folder before any store is built.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(dir_.Path().string()));
  }

  // The folder and file name under the redirected root come from the store's organisation and
  // application names. The first test checks that the default store's FileName equals this path.
  std::filesystem::path SettingsFile() const { return dir_ / "Aqua-Rond" / "Aquarond.ini"; }
  std::filesystem::path CopiedFile() const { return dir_ / "copy.ini"; }

  test::TTempDir dir_;
};

TEST_F(QtSettingsStoreTest, OptionsSurviveSaveAndLoadThroughTheSettingsFile) {
  TGlobalOptions original;
  original.Units = TLengthUnit::Feet;
  original.Colors[4] = 0x123456;
  original.NegDiscColorIndex = 3;
  // A maximised window at -8, -8 checks that negative integers survive the round trip.
  original.MainWindow = {-8, -8, 1936, 1056, TWindowState::Maximized};
  original.CalcOptions.ITMAX = 250;
  original.CalcOptions.RELAX = 1.9;
  // 1/3 needs every digit written and 1e-300 needs its exponent, so exact equality on reload shows
  // that reals are stored at full precision.
  original.CalcOptions.ERROR = 1.0 / 3.0;
  original.CalcOptions.M3ERROR = 1e-300;
  original.CalcOptions.SaveLogFile = true;
  original.Section.AquitardColorIndex = 5;
  original.FlowLineOptions.ColorIndexLayer = {1, 2, 3};
  original.SmallFormsLeft = 17;
  {
    TQtSettingsStore store;
    EXPECT_EQ(std::filesystem::path(store.FileName().toStdString()), SettingsFile());
    original.SaveToRegistry(store);
    ASSERT_TRUE(store.Flush());
  }

  const std::string text = test::ReadBytes(SettingsFile());
  EXPECT_NE(text.find("[frmMain]"), std::string::npos);
  // The key names are checked exactly as the store writes them.
  EXPECT_NE(text.find("Widht=1936"), std::string::npos);
  EXPECT_NE(text.find("Measurement=Feet"), std::string::npos);
  EXPECT_NE(text.find("CalcSaveLogFile=true"), std::string::npos);
  // The newline after 1.9 shows the shortest form is written, with no padding digits.
  EXPECT_NE(text.find("RelaxFactor=1.9\n"), std::string::npos);

  // QSettings may answer a second store on the same file from memory; a copy of the file under
  // another name is certainly parsed from its text.
  std::filesystem::copy_file(SettingsFile(), CopiedFile());
  TQtSettingsStore sameFile;
  TQtSettingsStore copiedFile(QString::fromStdString(CopiedFile().string()));
  for (const TQtSettingsStore* store : {&sameFile, &copiedFile}) {
    SCOPED_TRACE(store->FileName().toStdString());
    TGlobalOptions loaded;
    loaded.LoadFromRegistry(*store);
    EXPECT_EQ(loaded.CalcOptions.ERROR, 1.0 / 3.0);
    EXPECT_EQ(loaded.CalcOptions.M3ERROR, 1e-300);
    EXPECT_EQ(loaded.MainWindow, original.MainWindow);
    // Besides the fields checked one by one, the whole options object must equal the saved one.
    EXPECT_TRUE(loaded == original);
  }
}

TEST_F(QtSettingsStoreTest, HandWrittenValueThatCannotBeReadKeepsItsDefault) {
  std::filesystem::create_directories(SettingsFile().parent_path());
  // Each unparseable value sits beside parseable ones in the same group, so a failure in one key
  // must not discard its neighbours.
  test::WriteBytes(SettingsFile(),
                   "[Calculation]\nMaxIterations=abc\nError=0.5\nRelaxFactor=1,5\nCalcSaveLogFile=1\n"
                   "[Colors]\nNegDiscColor=7.0\nMarkingGridColor=12\n");

  TQtSettingsStore store;
  TGlobalOptions options;
  options.LoadFromRegistry(store);
  // "abc" is not an integer, so ITMAX keeps 5000. "1,5" uses a comma, so RELAX stays 0.0. "1" is
  // not read as true, and "7.0" is not an integer, so the colour index keeps 8.
  EXPECT_EQ(options.CalcOptions.ITMAX, 5000);
  EXPECT_EQ(options.CalcOptions.RELAX, 0.0);
  EXPECT_FALSE(options.CalcOptions.SaveLogFile);
  EXPECT_EQ(options.NegDiscColorIndex, 8);
  EXPECT_EQ(options.CalcOptions.ERROR, 0.5) << "readable values of the same group are taken";
  EXPECT_EQ(options.MarkingGridColorIndex, 12);
}

TEST_F(QtSettingsStoreTest, ValuesReadTheSameBeforeAndAfterTheFileIsReloaded) {
  auto write = [](TQtSettingsStore& store) {
    store.WriteInteger("G", "Integer", -5000);
    store.WriteReal("G", "Real", 0.1);
    store.WriteReal("G", "Whole", 5000.0);
    store.WriteBoolean("G", "Yes", true);
    store.WriteString("G", "Text", "a = b, c; d");
    store.WriteString("G", "At", "@home");
  };
  // Reads are typed. An integer also reads as a real but not as a boolean. 0.1 does not read as an
  // integer, while 5000.0 does because it is whole. The strings keep their '=', ',', ';' and
  // leading '@'. A missing key gives nullopt.
  auto check = [](const TQtSettingsStore& store) {
    EXPECT_EQ(store.ReadInteger("G", "Integer"), -5000);
    EXPECT_EQ(store.ReadReal("G", "Integer"), -5000.0);
    EXPECT_EQ(store.ReadBoolean("G", "Integer"), std::nullopt);
    EXPECT_EQ(store.ReadReal("G", "Real"), 0.1);
    EXPECT_EQ(store.ReadInteger("G", "Real"), std::nullopt);
    EXPECT_EQ(store.ReadInteger("G", "Whole"), 5000);
    EXPECT_EQ(store.ReadBoolean("G", "Yes"), true);
    EXPECT_EQ(store.ReadInteger("G", "Yes"), std::nullopt);
    EXPECT_EQ(store.ReadString("G", "Text"), "a = b, c; d");
    EXPECT_EQ(store.ReadString("G", "At"), "@home");
    EXPECT_EQ(store.ReadString("G", "Missing"), std::nullopt);
  };
  {
    TQtSettingsStore store;
    write(store);
    SCOPED_TRACE("written in this run");
    check(store);
  }
  // Copied after the writing store has gone out of scope. Reading the copy under another name
  // makes the values come from the file's text.
  std::filesystem::copy_file(SettingsFile(), CopiedFile());
  TQtSettingsStore reloaded(QString::fromStdString(CopiedFile().string()));
  SCOPED_TRACE("read from the file");
  check(reloaded);
}

TEST_F(QtSettingsStoreTest, ExplicitFileKeepsGroupsAndNames) {
  const std::filesystem::path file = CopiedFile();
  {
    TQtSettingsStore store(QString::fromStdString(file.string()));
    store.WriteInteger("Time-Curve", "ColorIndexLayer0", 4);
    ASSERT_TRUE(store.Flush());
  }
  // The file holds exactly the group heading and the key, and the default settings file is never
  // created.
  EXPECT_EQ(test::ReadBytes(file), "[Time-Curve]\nColorIndexLayer0=4\n");
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

}  // namespace
}  // namespace aquarond
