/*
 * Checks TGlobalOptions against a settings store: the defaults LoadDefaults derives from the
 * screen size, the unit texts and palette lookups, which keys SaveToRegistry writes and with which
 * stored type, that saving then loading restores every kept value, and how loading treats
 * unreadable values and a store that throws. ChangedOptions supplies options that differ from the
 * defaults in the saved values. TFailingStore wraps a TMemorySettingsStore and throws at one
 * chosen key. Palette export and import are checked on colour lines.
 */
#include "options/TGlobalOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TSettingsStore.h"

namespace aquarond {

// Lets gtest print a TWindowPlacement in the failure messages of EXPECT_EQ on placements. It is
// found by argument-dependent lookup, so it must stay in namespace aquarond. The state is printed
// as its integer value.
void PrintTo(const TWindowPlacement& window, std::ostream* out) {
  *out << "{left " << window.Left << ", top " << window.Top << ", " << window.Width << " x " << window.Height
       << ", state " << static_cast<int>(window.State) << "}";
}

namespace {

// Every value kept in the settings set to something other than its default.
TGlobalOptions ChangedOptions() {
  // Only fields that SaveToRegistry writes are changed; everything else keeps its default, so a
  // save and load that round-trips must give back an object equal as a whole. Every palette index
  // used stays within 0..15.
  TGlobalOptions options;
  options.Units = TLengthUnit::Feet;
  // Entry i becomes MakeColor(i, 2i, 255 - i); for i = 15 that is (15, 30, 240), so every
  // component stays within a byte.
  for (int i = 0; i < PaletteSize; ++i) options.Colors[static_cast<std::size_t>(i)] = MakeColor(i, 2 * i, 255 - i);
  options.MapBackGroundColorIndex = 1;
  options.NegDiscColorIndex = 2;
  options.GenerateGridColorIndex = 3;
  options.MarkingGridColorIndex = 4;
  options.MainWindow = {10, 20, 800, 600, TWindowState::Maximized};
  options.CalculationWindow = {-5, 7, 300, 200, TWindowState::Minimized};
  options.CalcOptionsWindow = {1, 2, 3, 4, TWindowState::Normal};
  options.CalcOptions.ITMAX = 123;
  options.CalcOptions.RELAX = 1.75;
  options.CalcOptions.ERROR = 1.0 / 3.0;
  options.CalcOptions.M3ERROR = 0.01;
  options.CalcOptions.SaveLogFile = true;
  options.Profile.Window = {11, 12, 500, 250, TWindowState::Maximized};
  options.Profile.BackgroundColorIndex = 5;
  options.Profile.AxisColorIndex = 6;
  options.Profile.HeadColorIndex = {7, 8, 9};
  options.Section.Window = {13, 14, 450, 350, TWindowState::Normal};
  options.Section.BackgroundColorIndex = 9;
  options.Section.AxisColorIndex = 10;
  options.Section.AquiferColorIndex = 11;
  options.Section.AquitardColorIndex = 12;
  options.TimeCurveBackgroundColorIndex = 13;
  options.TimeCurveAxisColorIndex = 14;
  options.TimeCurveLayerColorIndex = {15, 0, 1};
  options.FlowLineOptions.ColorIndexLayer = {2, 3, 4};
  options.SmallFormsTop = 33;
  options.SmallFormsLeft = 44;
  return options;
}

TEST(GlobalOptions, DefaultsMatchTheSettingsTable) {
  TGlobalOptions options;
  // The 1920 x 1080 screen fixes the placements checked below. False means no batch file is
  // registered, which the table expects to leave the calculation steady.
  options.LoadDefaults(TScreenSize{1920, 1080}, false);

  EXPECT_EQ(options.Units, TLengthUnit::Meter);
  EXPECT_EQ(options.Colors, TGlobalOptions::DefaultPalette);
  EXPECT_EQ(options.Palette(1), MakeColor(0, 0, 0xA0)) << "blue is the high byte";
  EXPECT_EQ(options.Palette(3), MakeColor(0x46, 0x46, 0xFF));

  struct Row {
    const char* what;
    double actual;
    double expected;
  };
  // All values are held as doubles so integers, flags and reals share one table. The integers
  // convert without loss, and the reals are compared with the same literals, so the exact
  // EXPECT_EQ still holds.
  const Row rows[] = {
      {"MapBackGroundColor", double(options.MapBackGroundColorIndex), 0},
      {"NegDiscColor", double(options.NegDiscColorIndex), 8},
      {"GenerateGridColor", double(options.GenerateGridColorIndex), 15},
      {"MarkingGridColor", double(options.MarkingGridColorIndex), 10},
      {"MaxIterations", double(options.CalcOptions.ITMAX), 5000},
      {"ITMIN", double(options.CalcOptions.ITMIN), 20},
      {"RelaxFactor", options.CalcOptions.RELAX, 0},
      {"Error", options.CalcOptions.ERROR, 0.0001},
      {"WaterbalanceError", options.CalcOptions.M3ERROR, 0},
      {"CalcSaveLogFile", double(options.CalcOptions.SaveLogFile), 0},
      {"steady without a batch file", double(options.CalcOptions.Steady), 1},
      {"Profile MapBackGroundColor", double(options.Profile.BackgroundColorIndex), 0},
      {"Profile AxisColor", double(options.Profile.AxisColorIndex), 15},
      {"Profile ColorIndexLayer0", double(options.Profile.HeadColorIndex[0]), 15},
      {"Profile ColorIndexLayer1", double(options.Profile.HeadColorIndex[1]), 10},
      {"Profile ColorIndexLayer2", double(options.Profile.HeadColorIndex[2]), 3},
      {"Section MapBackGroundColor", double(options.Section.BackgroundColorIndex), 0},
      {"Section AxisColor", double(options.Section.AxisColorIndex), 15},
      {"Section AquiferColor", double(options.Section.AquiferColorIndex), 7},
      {"Section AquitardColor", double(options.Section.AquitardColorIndex), 14},
      {"Section flowline area", options.Section.FlowLineAreaWidth, 1000},
      {"Time-Curve MapBackGroundColor", double(options.TimeCurveBackgroundColorIndex), 0},
      {"Time-Curve AxisColor", double(options.TimeCurveAxisColorIndex), 15},
      {"Time-Curve ColorIndexLayer0", double(options.TimeCurveLayerColorIndex[0]), 0},
      {"Time-Curve ColorIndexLayer1", double(options.TimeCurveLayerColorIndex[1]), 10},
      {"Time-Curve ColorIndexLayer2", double(options.TimeCurveLayerColorIndex[2]), 2},
      {"Flowlines ColorIndexLayer0", double(options.FlowLineOptions.ColorIndexLayer[0]), 10},
      {"Flowlines ColorIndexLayer1", double(options.FlowLineOptions.ColorIndexLayer[1]), 10},
      {"Flowlines ColorIndexLayer2", double(options.FlowLineOptions.ColorIndexLayer[2]), 1},
      {"SmallForms Left", double(options.SmallFormsLeft), 760},
      {"SmallForms Top", double(options.SmallFormsTop), 440},
      {"interpolation power", options.InterpolateOptions.Power, 2},
      {"interpolation radius", options.InterpolateOptions.MaxRadius, 0},
      {"interpolation switches",
       double(options.InterpolateOptions.UseMaxRadius + options.InterpolateOptions.NonMarkedOnly), 0},
      {"project manager column 1", double(options.ProjectManagerColumnWidths[0]), 120},
      {"project manager column 2", double(options.ProjectManagerColumnWidths[1]), 70},
  };
  // SCOPED_TRACE puts the row's name into any failure, since the loop reports the same source line
  // for every row.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.actual, row.expected);
  }

  struct PlacementRow {
    const char* what;
    TWindowPlacement actual;
    TWindowPlacement expected;
  };
  // The numbers are consistent with centring: frmMain is 640 x 400 at ((1920 - 640) / 2, (1080 -
  // 400) / 2) = (640, 340), the calculation window is 60 % by 50 % of the screen, 1152 x 540 at
  // (384, 270), and the default rectangle's top (1080 - 345) / 2 = 367.5 is taken as 367. Profile
  // and Section sit at fixed positions instead.
  const PlacementRow placements[] = {
      {"frmMain", options.MainWindow, {640, 340, 640, 400}},
      {"Calculation", options.CalculationWindow, {384, 270, 1152, 540}},
      {"CalcOption", options.CalcOptionsWindow, {680, 350, 560, 380}},
      {"Profile", options.Profile.Window, {100, 100, 400, 200}},
      {"Section", options.Section.Window, {120, 120, 400, 200}},
      {"3D viewer", options.Viewer3DWindow, {640, 340, 640, 400}},
      {"3D options", options.Viewer3DOptionsWindow, {685, 340, 550, 400}},
      {"default rectangle", options.DefaultWindow, {760, 367, 400, 345}},
  };
  for (const PlacementRow& row : placements) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.actual, row.expected);
  }

  // A second call overwrites the earlier defaults. On 1024 x 768, frmMain lands at (192, 184). The
  // calculation window is 0.6 * 1024 = 614.4, taken as 614, by 384, placed at ((1024 - 614) / 2,
  // (768 - 384) / 2) = (205, 192).
  options.LoadDefaults(TScreenSize{1024, 768}, true);
  EXPECT_EQ(options.MainWindow, (TWindowPlacement{192, 184, 640, 400}));
  EXPECT_EQ(options.CalculationWindow, (TWindowPlacement{205, 192, 614, 384}));
  EXPECT_FALSE(options.CalcOptions.Steady) << "a registered batch file makes the default transient";
}

// A default-constructed object uses metres without calling LoadDefaults. Every text changes with
// Units alone, and the area and volume texts append the superscript two and three characters.
TEST(GlobalOptions, UnitTextsFollowTheLengthUnit) {
  TGlobalOptions options;
  EXPECT_EQ(options.UnitText(), "m");
  EXPECT_EQ(options.AreaUnitText(), "m\u00B2");
  EXPECT_EQ(options.VolumeUnitText(), "m\u00B3");
  EXPECT_EQ(options.UnitBracket(), "[m");
  options.Units = TLengthUnit::Feet;
  EXPECT_EQ(options.UnitText(), "ft");
  EXPECT_EQ(options.AreaUnitText(), "ft\u00B2");
  EXPECT_EQ(options.VolumeUnitText(), "ft\u00B3");
  EXPECT_EQ(options.UnitBracket(), "[ft");
}

// ChangedOptions sets the four indices to 1..4 and the flow-line layers to {2, 3, 4}, so layer 2
// resolves to index 4 and must return Colors[4]. Each accessor looks its index up in the object's
// own Colors, not in the default palette.
TEST(GlobalOptions, ColourChoicesLookUpThePalette) {
  TGlobalOptions options = ChangedOptions();
  EXPECT_EQ(options.MapBackgroundColor(), options.Colors[1]);
  EXPECT_EQ(options.NegativeDiscColor(), options.Colors[2]);
  EXPECT_EQ(options.GenerateGridColor(), options.Colors[3]);
  EXPECT_EQ(options.MarkingGridColor(), options.Colors[4]);
  EXPECT_EQ(options.FlowLineOptions.LayerColor(2, options.Colors), options.Colors[4]);
}

TEST(GlobalOptions, SaveWritesEveryKeyWithItsType) {
  TMemorySettingsStore store;
  // Defaults are saved so the stored values can be checked against the known default unit and
  // palette.
  TGlobalOptions().SaveToRegistry(store);

  enum Type { String, Integer, Real, Boolean };  // the order of TMemorySettingsStore::TValue
  struct Key {
    std::string group, name;
    Type type;
  };
  // The table lists every key the save must write: 1 unit, 16 colours A to P, 4 colour indices, 5
  // placement values for each of 5 groups, 5 calculation values, 2 colours for each of 3 groups, 2
  // section colours, 3 layer indices for each of 3 groups and 2 small-form values, 70 in all.
  // Names such as Widht must match exactly as stored.
  std::vector<Key> keys{{"Units", "Measurement", String}};
  for (char letter = 'A'; letter <= 'P'; ++letter) keys.push_back({"Colors", std::string("Color") + letter, Integer});
  for (const char* name : {"MapBackGroundColor", "NegDiscColor", "GenerateGridColor", "MarkingGridColor"}) {
    keys.push_back({"Colors", name, Integer});
  }
  for (const char* group : {"frmMain", "Calculation", "CalcOption", "Profile", "Section"}) {
    for (const char* name : {"Top", "Left", "Height", "Widht", "WindowState"}) keys.push_back({group, name, Integer});
  }
  keys.push_back({"Calculation", "MaxIterations", Integer});
  keys.push_back({"Calculation", "RelaxFactor", Real});
  keys.push_back({"Calculation", "Error", Real});
  keys.push_back({"Calculation", "WaterbalanceError", Real});
  keys.push_back({"Calculation", "CalcSaveLogFile", Boolean});
  for (const char* group : {"Profile", "Section", "Time-Curve"}) {
    keys.push_back({group, "MapBackGroundColor", Integer});
    keys.push_back({group, "AxisColor", Integer});
  }
  keys.push_back({"Section", "AquiferColor", Integer});
  keys.push_back({"Section", "AquitardColor", Integer});
  for (const char* group : {"Profile", "Time-Curve", "Flowlines"}) {
    for (const char* name : {"ColorIndexLayer0", "ColorIndexLayer1", "ColorIndexLayer2"}) {
      keys.push_back({group, name, Integer});
    }
  }
  keys.push_back({"SmallForms", "Top", Integer});
  keys.push_back({"SmallForms", "Left", Integer});

  for (const Key& key : keys) {
    SCOPED_TRACE(key.group + "/" + key.name);
    auto value = store.Value(key.group, key.name);
    ASSERT_TRUE(value.has_value());
    // index() is the position of the alternative held in the stored variant, so a key written with
    // the wrong type fails here even when its value would read well.
    EXPECT_EQ(value->index(), static_cast<std::size_t>(key.type));
  }
  // Because the counts must match, options that LoadDefaults sets but the table lacks are not
  // written by the save. These include ITMIN, the 3D viewer windows, the interpolation settings
  // and the project manager columns.
  EXPECT_EQ(store.Size(), keys.size()) << "no keys beyond the table";
  EXPECT_EQ(store.ReadString("Units", "Measurement"), "Meter");
  // Default entry B, MakeColor(0, 0, 0xA0), is stored as 0xA00000, with its last argument in the
  // high byte.
  EXPECT_EQ(store.ReadInteger("Colors", "ColorB"), 0xA00000);
}

TEST(GlobalOptions, EveryGroupSurvivesSaveAndLoad) {
  const TGlobalOptions original = ChangedOptions();
  TMemorySettingsStore store;
  original.SaveToRegistry(store);

  TGlobalOptions loaded;
  // loaded starts from default construction, so any value the load fails to set would differ from
  // original.
  loaded.LoadFromRegistry(store);

  EXPECT_EQ(loaded.Units, original.Units);
  EXPECT_EQ(loaded.Colors, original.Colors);
  EXPECT_EQ(loaded.MainWindow, original.MainWindow);
  EXPECT_EQ(loaded.CalculationWindow, original.CalculationWindow);
  EXPECT_EQ(loaded.CalcOptionsWindow, original.CalcOptionsWindow);
  // Exact equality for 1/3 requires the real to pass through the store without losing a bit.
  EXPECT_EQ(loaded.CalcOptions.ERROR, 1.0 / 3.0);
  EXPECT_TRUE(loaded.CalcOptions == original.CalcOptions);
  EXPECT_TRUE(loaded.Profile == original.Profile);
  EXPECT_TRUE(loaded.Section == original.Section);
  EXPECT_EQ(loaded.TimeCurveLayerColorIndex, original.TimeCurveLayerColorIndex);
  EXPECT_EQ(loaded.FlowLineOptions.ColorIndexLayer, original.FlowLineOptions.ColorIndexLayer);
  EXPECT_TRUE(loaded == original) << "every value kept in the settings, and nothing else changed";
}

TEST(GlobalOptions, ValueThatCannotBeReadKeepsItsDefault) {
  using Write = std::function<void(TMemorySettingsStore&)>;
  struct Row {
    const char* what;
    Write write;
  };
  const double notANumber = std::numeric_limits<double>::quiet_NaN();
  // The NaN is copied into its row by [=]. Each row below writes one bad value into a fresh,
  // otherwise empty store, so any difference from default construction comes from that single
  // value.
  const Row rows[] = {
      {"MaxIterations as text", [](auto& s) { s.WriteString("Calculation", "MaxIterations", "abc"); }},
      {"MaxIterations 0", [](auto& s) { s.WriteInteger("Calculation", "MaxIterations", 0); }},
      {"Error as integer", [](auto& s) { s.WriteInteger("Calculation", "Error", 1); }},
      {"Error negative", [](auto& s) { s.WriteReal("Calculation", "Error", -1.0); }},
      {"WaterbalanceError negative", [](auto& s) { s.WriteReal("Calculation", "WaterbalanceError", -1.0); }},
      {"RelaxFactor not a number", [=](auto& s) { s.WriteReal("Calculation", "RelaxFactor", notANumber); }},
      {"CalcSaveLogFile as integer", [](auto& s) { s.WriteInteger("Calculation", "CalcSaveLogFile", 1); }},
      {"Measurement as integer", [](auto& s) { s.WriteInteger("Units", "Measurement", 1); }},
      {"colour beyond FFFFFF", [](auto& s) { s.WriteInteger("Colors", "ColorC", 0x1000000); }},
      {"negative colour", [](auto& s) { s.WriteInteger("Colors", "ColorD", -1); }},
      {"palette index 16", [](auto& s) { s.WriteInteger("Colors", "NegDiscColor", 16); }},
      {"palette index -1", [](auto& s) { s.WriteInteger("Profile", "ColorIndexLayer1", -1); }},
      {"window state 3", [](auto& s) { s.WriteInteger("frmMain", "WindowState", 3); }},
      {"negative width", [](auto& s) { s.WriteInteger("Section", "Widht", -400); }},
      {"width as text", [](auto& s) { s.WriteString("CalcOption", "Widht", "560"); }},
      {"SmallForms Top as real", [](auto& s) { s.WriteReal("SmallForms", "Top", 1.0); }},
  };
  const TGlobalOptions defaults;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TMemorySettingsStore store;
    row.write(store);
    TGlobalOptions options;
    options.LoadFromRegistry(store);
    // Rejection must leave the whole object at its defaults. This covers a wrong stored type,
    // MaxIterations 0, negative errors, NaN, colours outside 0..0xFFFFFF, palette indices 16 and
    // -1, window state 3 and a negative width.
    EXPECT_TRUE(options == defaults);
  }

  // The other values of the group are still read.
  TMemorySettingsStore store;
  // Unlike a throwing store, a value of the wrong type skips only its own key: ITMAX keeps 5000,
  // while Error in the same group is still read as 0.5.
  store.WriteString("Calculation", "MaxIterations", "abc");
  store.WriteReal("Calculation", "Error", 0.5);
  TGlobalOptions options;
  options.LoadFromRegistry(store);
  EXPECT_EQ(options.CalcOptions.ITMAX, 5000);
  EXPECT_EQ(options.CalcOptions.ERROR, 0.5);
}

// An unrecognised unit text does not keep the previous value: starting from Feet, "Yard" still
// yields Meter.
TEST(GlobalOptions, UnknownUnitTextReadsAsMetres) {
  TMemorySettingsStore store;
  store.WriteString("Units", "Measurement", "Yard");
  TGlobalOptions options;
  options.Units = TLengthUnit::Feet;
  options.LoadFromRegistry(store);
  EXPECT_EQ(options.Units, TLengthUnit::Meter);
}

// A store that fails at one key, as a damaged settings store would.
class TFailingStore final : public TSettingsStore {
public:
  // Keeps a reference to inner, which must outlive this store. Every read and write is forwarded
  // to inner unless group and name both match the chosen key.
  TFailingStore(TMemorySettingsStore& inner, std::string group, std::string name)
      : inner_(inner), group_(std::move(group)), name_(std::move(name)) {}

  // Each override runs Check before forwarding, so at the chosen key the throw happens before the
  // inner store is touched, for reads and writes alike.
  std::optional<std::string> ReadString(const std::string& g, const std::string& n) const override {
    Check(g, n);
    return inner_.ReadString(g, n);
  }
  std::optional<int> ReadInteger(const std::string& g, const std::string& n) const override {
    Check(g, n);
    return inner_.ReadInteger(g, n);
  }
  std::optional<double> ReadReal(const std::string& g, const std::string& n) const override {
    Check(g, n);
    return inner_.ReadReal(g, n);
  }
  std::optional<bool> ReadBoolean(const std::string& g, const std::string& n) const override {
    Check(g, n);
    return inner_.ReadBoolean(g, n);
  }
  void WriteString(const std::string& g, const std::string& n, const std::string& v) override {
    Check(g, n);
    inner_.WriteString(g, n, v);
  }
  void WriteInteger(const std::string& g, const std::string& n, int v) override {
    Check(g, n);
    inner_.WriteInteger(g, n, v);
  }
  void WriteReal(const std::string& g, const std::string& n, double v) override {
    Check(g, n);
    inner_.WriteReal(g, n, v);
  }
  void WriteBoolean(const std::string& g, const std::string& n, bool v) override {
    Check(g, n);
    inner_.WriteBoolean(g, n, v);
  }

private:
  // Both group and name must match exactly; any other key passes through.
  void Check(const std::string& g, const std::string& n) const {
    if (g == group_ && n == name_) throw std::runtime_error("settings store failure");
  }
  TMemorySettingsStore& inner_;
  std::string group_, name_;
};

// The throw must not escape LoadFromRegistry or SaveToRegistry, or the test would end with an
// uncaught exception. The checks show the Calculation group is handled in the order placement,
// MaxIterations, RelaxFactor, then the rest. Keys before the failing one take their new values,
// later keys of that group stay at default or unwritten, and other groups such as CalcOption,
// Colors and SmallForms are handled normally.
TEST(GlobalOptions, FailingGroupIsSkippedFromTheFailureOn) {
  const TGlobalOptions changed = ChangedOptions();
  const TGlobalOptions defaults;

  TMemorySettingsStore saved;
  changed.SaveToRegistry(saved);
  TFailingStore failingReads(saved, "Calculation", "RelaxFactor");
  TGlobalOptions loaded;
  loaded.LoadFromRegistry(failingReads);
  EXPECT_EQ(loaded.CalculationWindow, changed.CalculationWindow) << "read before the failure";
  EXPECT_EQ(loaded.CalcOptions.ITMAX, changed.CalcOptions.ITMAX);
  EXPECT_EQ(loaded.CalcOptions.RELAX, defaults.CalcOptions.RELAX) << "the rest of the group keeps its default";
  EXPECT_EQ(loaded.CalcOptions.ERROR, defaults.CalcOptions.ERROR);
  EXPECT_EQ(loaded.CalcOptions.SaveLogFile, defaults.CalcOptions.SaveLogFile);
  EXPECT_EQ(loaded.CalcOptionsWindow, changed.CalcOptionsWindow) << "the next group is read";
  EXPECT_EQ(loaded.Colors, changed.Colors);

  TMemorySettingsStore written;
  TFailingStore failingWrites(written, "Calculation", "RelaxFactor");
  changed.SaveToRegistry(failingWrites);
  EXPECT_TRUE(written.Contains("Calculation", "MaxIterations"));
  EXPECT_FALSE(written.Contains("Calculation", "Error")) << "the rest of the group is not written";
  EXPECT_FALSE(written.Contains("Calculation", "CalcSaveLogFile"));
  EXPECT_TRUE(written.Contains("CalcOption", "Widht")) << "the next group is written";
  EXPECT_TRUE(written.Contains("SmallForms", "Left"));
}

// Only the Colors group is re-read: the palette and the four map indices take the saved values.
// Units, MainWindow and the profile head colours keep their defaults even though the store holds
// changed values for them.
TEST(GlobalOptions, ReloadColorsRereadsOnlyTheColourGroup) {
  const TGlobalOptions changed = ChangedOptions();
  TMemorySettingsStore store;
  changed.SaveToRegistry(store);

  TGlobalOptions options;
  options.ReloadColors(store);
  EXPECT_EQ(options.Colors, changed.Colors);
  EXPECT_EQ(options.MapBackGroundColorIndex, changed.MapBackGroundColorIndex);
  EXPECT_EQ(options.NegDiscColorIndex, changed.NegDiscColorIndex);
  EXPECT_EQ(options.GenerateGridColorIndex, changed.GenerateGridColorIndex);
  EXPECT_EQ(options.MarkingGridColorIndex, changed.MarkingGridColorIndex);
  EXPECT_EQ(options.Units, TLengthUnit::Meter);
  EXPECT_EQ(options.MainWindow, TGlobalOptions().MainWindow);
  EXPECT_EQ(options.Profile.HeadColorIndex, TGlobalOptions().Profile.HeadColorIndex);
}

TEST(GlobalOptions, PaletteExportsAndImportsColourLines) {
  TGlobalOptions options;
  // Each of the 16 lines is the entry name, "=", then the stored integer as six upper-case
  // hexadecimal digits, so entry B, stored as 0xA00000, prints as A00000.
  const std::vector<std::string> lines = options.ExportPalette();
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "ColorA=000000");
  EXPECT_EQ(lines[1], "ColorB=A00000");
  EXPECT_EQ(lines[3], "ColorD=FF4646");
  EXPECT_EQ(lines[15], "ColorP=FFFFFF");

  TGlobalOptions changed = ChangedOptions();
  // Importing the exported lines over changed colours restores the default palette, so export and
  // import are inverse.
  changed.ImportPalette(lines);
  EXPECT_EQ(changed.Colors, TGlobalOptions::DefaultPalette);

  TGlobalOptions imported;
  imported.ImportPalette({
      "colorc=00ff00",    // any case
      "  ColorE=ABC\r",   // blanks and a carriage return around the line, fewer digits
      "ColorF=1000000",   // beyond FFFFFF
      "ColorG=xyz",       // not hexadecimal
      "ColorQ=123456",    // no such entry
      "ColorH = 123456",  // blanks around "="
      "Colour=123456",    // another name
      "",                 //
  });
  // Only the two accepted lines change entries: C at index 2, and E at index 4, where ABC reads as
  // 0x000ABC. Every rejected line leaves its entry at the default.
  TPalette expected = TGlobalOptions::DefaultPalette;
  expected[2] = 0x00FF00;
  expected[4] = 0x000ABC;
  EXPECT_EQ(imported.Colors, expected);
}

}  // namespace
}  // namespace aquarond
