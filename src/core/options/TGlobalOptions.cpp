/*
 * Sets, reads and writes the program-wide options: units, the colour palette and drawing colour
 * indices, window placements, calculation criteria and the flowline and time-curve colours.
 * Reading and writing go group by group through TGroupReader and TGroupWriter, each inside
 * ReadGroup or WriteGroup, which catch exceptions so a failing group does not stop the others. A
 * stored value that is missing or fails its check leaves the field as it was. The fields therefore
 * need their defaults before LoadFromRegistry, which the constructor provides. The palette can
 * also be exported and imported as text lines of the form name=hex.
 */
#include "options/TGlobalOptions.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

#include "support/TSettingsStore.h"

namespace aquarond {

namespace {

// Group names of the settings store.
constexpr const char* UnitsGroup = "Units";
constexpr const char* ColorsGroup = "Colors";
constexpr const char* MainWindowGroup = "frmMain";
constexpr const char* CalculationGroup = "Calculation";
constexpr const char* CalcOptionGroup = "CalcOption";
constexpr const char* ProfileGroup = "Profile";
constexpr const char* SectionGroup = "Section";
constexpr const char* TimeCurveGroup = "Time-Curve";
constexpr const char* FlowlinesGroup = "Flowlines";
constexpr const char* SmallFormsGroup = "SmallForms";

constexpr const char* MeterText = "Meter";
constexpr const char* FeetText = "Feet";

// "²" and "³" in UTF-8.
constexpr const char* SquaredText = "\xC2\xB2";
constexpr const char* CubedText = "\xC2\xB3";

// Upper bound of a 24-bit colour. Larger values are refused on read and import and masked off on
// export.
constexpr TColor LargestColor = 0xFFFFFF;

// Index 0 gives "ColorA" and 15 gives "ColorP". The key name is used for both the settings store
// and the palette text lines.
std::string PaletteName(int index) { return std::string("Color") + static_cast<char>('A' + index); }
// Layer 2 gives "ColorIndexLayer2". The same names appear in the profile, time-curve and flowline
// groups, each under its own group.
std::string LayerColorName(int layer) { return "ColorIndexLayer" + std::to_string(layer); }

// These checks are passed as function pointers to TGroupReader::Integer. A value that fails one is
// ignored, not clamped.
bool AnyInteger(int) { return true; }
bool NotNegative(int value) { return value >= 0; }
bool Positive(int value) { return value > 0; }
bool PaletteIndexValue(int value) { return IsPaletteIndex(value); }
// Negative integers are refused before the cast, which would otherwise turn them into huge TColor
// values.
bool ColorValue(int value) { return value >= 0 && static_cast<TColor>(value) <= LargestColor; }

// Reads the values of one group into fields; a value that is missing, of another type or fails
// its check leaves the field as it is.
class TGroupReader {
public:
  // Holds a reference to the store. It lives only inside ReadGroup, so the store outlives it.
  TGroupReader(const TSettingsStore& store, std::string group) : store_(store), group_(std::move(group)) {}

  // The check runs only on a value that is present. Without an explicit check any integer is
  // taken.
  void Integer(const std::string& name, int& field, bool (*accept)(int) = AnyInteger) {
    if (auto value = store_.ReadInteger(group_, name); value && accept(*value)) field = *value;
  }
  // Has no default check, so every caller states which reals it accepts.
  void Real(const std::string& name, double& field, bool (*accept)(double)) {
    if (auto value = store_.ReadReal(group_, name); value && accept(*value)) field = *value;
  }
  void Boolean(const std::string& name, bool& field) {
    if (auto value = store_.ReadBoolean(group_, name)) field = *value;
  }
  // Returns the text instead of writing a field, so the caller decides how the text maps to a
  // value.
  std::optional<std::string> String(const std::string& name) { return store_.ReadString(group_, name); }

  void ColorIndex(const std::string& name, int& field) { Integer(name, field, PaletteIndexValue); }
  void LayerColors(std::array<int, 3>& fields) {
    for (int layer = 0; layer < 3; ++layer) ColorIndex(LayerColorName(layer), fields[static_cast<std::size_t>(layer)]);
  }
  // Top and Left may be negative; only Height and Width must be at least 0.
  void Placement(TWindowPlacement& window) {
    Integer("Top", window.Top);
    Integer("Left", window.Left);
    Integer("Height", window.Height, NotNegative);
    // This key must match the one in TGroupWriter::Placement character for character, or a saved
    // width is never read back.
    Integer("Widht", window.Width, NotNegative);
    // Integer needs an int, so the state goes through a copy. That copy starts from the current
    // state, so a refused value writes the old state back.
    int state = static_cast<int>(window.State);
    Integer("WindowState", state, IsWindowState);
    window.State = static_cast<TWindowState>(state);
  }

private:
  const TSettingsStore& store_;
  std::string group_;
};

// Writes the values of one group.
class TGroupWriter {
public:
  // Writes values as given, with no checks. Validation happens only when reading.
  TGroupWriter(TSettingsStore& store, std::string group) : store_(store), group_(std::move(group)) {}

  void Integer(const std::string& name, int value) { store_.WriteInteger(group_, name, value); }
  void Real(const std::string& name, double value) { store_.WriteReal(group_, name, value); }
  void Boolean(const std::string& name, bool value) { store_.WriteBoolean(group_, name, value); }
  void String(const std::string& name, const std::string& value) { store_.WriteString(group_, name, value); }

  void LayerColors(const std::array<int, 3>& values) {
    for (int layer = 0; layer < 3; ++layer) Integer(LayerColorName(layer), values[static_cast<std::size_t>(layer)]);
  }
  void Placement(const TWindowPlacement& window) {
    Integer("Top", window.Top);
    Integer("Left", window.Left);
    Integer("Height", window.Height);
    Integer("Widht", window.Width);
    Integer("WindowState", static_cast<int>(window.State));
  }

private:
  TSettingsStore& store_;
  std::string group_;
};

// Every group is read and written inside its own guard: a store that fails ends that group only.
template <typename Body>
void ReadGroup(const TSettingsStore& store, const char* group, Body body) {
  // The reader is built inside the try block, so a failure while constructing it is caught as
  // well. Only std::exception is caught.
  try {
    TGroupReader reader(store, group);
    body(reader);
  } catch (const std::exception&) {
    // The rest of the group keeps its values; the user is not told.
  }
}

template <typename Body>
void WriteGroup(TSettingsStore& store, const char* group, Body body) {
  try {
    TGroupWriter writer(store, group);
    body(writer);
  } catch (const std::exception&) {
    // The rest of the group is not written; the user is not told.
  }
}

// Shared by LoadFromRegistry and ReloadColors, so both read the same keys with the same checks.
// Each entry goes through an int copy because the reader works on ints. A refused entry keeps its
// old colour.
void ReadColorsGroup(TGlobalOptions& options, const TSettingsStore& store) {
  ReadGroup(store, ColorsGroup, [&options](TGroupReader& reader) {
    for (int i = 0; i < PaletteSize; ++i) {
      int color = static_cast<int>(options.Colors[static_cast<std::size_t>(i)]);
      reader.Integer(PaletteName(i), color, ColorValue);
      options.Colors[static_cast<std::size_t>(i)] = static_cast<TColor>(color);
    }
    reader.ColorIndex("MapBackGroundColor", options.MapBackGroundColorIndex);
    reader.ColorIndex("NegDiscColor", options.NegDiscColorIndex);
    reader.ColorIndex("GenerateGridColor", options.GenerateGridColorIndex);
    reader.ColorIndex("MarkingGridColor", options.MarkingGridColorIndex);
  });
}

// Strips spaces, tabs, CR and LF from both ends; an all-blank line gives an empty view. The result
// points into the argument, so that text must outlive it.
std::string_view TrimmedLine(std::string_view line) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
  return line;
}

}  // namespace

// Uses the default arguments that LoadDefaults' declaration supplies.
TGlobalOptions::TGlobalOptions() { LoadDefaults(); }

void TGlobalOptions::LoadDefaults(TScreenSize screen, bool batchFileRegistered) {
  Units = TLengthUnit::Meter;
  Colors = DefaultPalette;
  MapBackGroundColorIndex = 0;
  NegDiscColorIndex = 8;
  GenerateGridColorIndex = 15;
  MarkingGridColorIndex = 10;

  MainWindow = TWindowPlacement::Centred(640, 400, screen);
  // Integer percentages of the screen. For a 1366×768 screen this gives 819×384, centred.
  CalculationWindow = TWindowPlacement::Centred(screen.Width * 60 / 100, screen.Height * 50 / 100, screen);
  CalcOptionsWindow = TWindowPlacement::Centred(560, 380, screen);

  CalcOptions.LoadDefaults(batchFileRegistered);
  Profile = TPersistentProfile();
  Section = TPersistentSection();

  TimeCurveBackgroundColorIndex = 0;
  TimeCurveAxisColorIndex = 15;
  TimeCurveLayerColorIndex = {0, 10, 2};

  InterpolateOptions = TInterpolateOptions();
  FlowLineOptions = TFlowLineOptions();

  // Only the corner of a centred 400×200 window is kept. The small forms store no size.
  TWindowPlacement smallForm = TWindowPlacement::Centred(400, 200, screen);
  SmallFormsLeft = smallForm.Left;
  SmallFormsTop = smallForm.Top;

  ProjectManagerColumnWidths = {120, 70};
  DefaultWindow = TWindowPlacement::Centred(400, 345, screen);
  // The project manager starts with the same placement as the generic default window.
  ProjectManagerWindow = DefaultWindow;
  Viewer3DWindow = TWindowPlacement::Centred(640, 400, screen);
  Viewer3DOptionsWindow = TWindowPlacement::Centred(550, 400, screen);
  Viewer3DOptionsPage = 0;
}

void TGlobalOptions::LoadFromRegistry(const TSettingsStore& store) {
  ReadGroup(store, UnitsGroup, [this](TGroupReader& reader) {
    // Any text other than exactly "Feet" selects Meter, so case matters. A missing key keeps the
    // current unit.
    if (auto text = reader.String("Measurement")) Units = (*text == FeetText) ? TLengthUnit::Feet : TLengthUnit::Meter;
  });
  ReadColorsGroup(*this, store);
  ReadGroup(store, MainWindowGroup, [this](TGroupReader& reader) { reader.Placement(MainWindow); });
  ReadGroup(store, CalculationGroup, [this](TGroupReader& reader) {
    reader.Placement(CalculationWindow);
    // Only ITMAX, RELAX, ERROR, M3ERROR and the log switch of the calculation options are stored.
    // ITMIN and Phreatic keep their defaults. RELAX may be any finite value, including 0 for the
    // adaptive factor.
    reader.Integer("MaxIterations", CalcOptions.ITMAX, Positive);
    reader.Real("RelaxFactor", CalcOptions.RELAX, [](double value) { return std::isfinite(value); });
    reader.Real("Error", CalcOptions.ERROR, [](double value) { return value > 0.0; });
    reader.Real("WaterbalanceError", CalcOptions.M3ERROR, [](double value) { return value >= 0.0; });
    reader.Boolean("CalcSaveLogFile", CalcOptions.SaveLogFile);
  });
  ReadGroup(store, CalcOptionGroup, [this](TGroupReader& reader) { reader.Placement(CalcOptionsWindow); });
  // "MapBackGroundColor" recurs in several groups. Each group keeps its own value because keys are
  // looked up per group.
  ReadGroup(store, ProfileGroup, [this](TGroupReader& reader) {
    reader.Placement(Profile.Window);
    reader.ColorIndex("MapBackGroundColor", Profile.BackgroundColorIndex);
    reader.ColorIndex("AxisColor", Profile.AxisColorIndex);
    reader.LayerColors(Profile.HeadColorIndex);
  });
  ReadGroup(store, SectionGroup, [this](TGroupReader& reader) {
    reader.Placement(Section.Window);
    reader.ColorIndex("MapBackGroundColor", Section.BackgroundColorIndex);
    reader.ColorIndex("AxisColor", Section.AxisColorIndex);
    reader.ColorIndex("AquiferColor", Section.AquiferColorIndex);
    reader.ColorIndex("AquitardColor", Section.AquitardColorIndex);
  });
  ReadGroup(store, TimeCurveGroup, [this](TGroupReader& reader) {
    reader.ColorIndex("MapBackGroundColor", TimeCurveBackgroundColorIndex);
    reader.ColorIndex("AxisColor", TimeCurveAxisColorIndex);
    reader.LayerColors(TimeCurveLayerColorIndex);
  });
  ReadGroup(store, FlowlinesGroup,
            [this](TGroupReader& reader) { reader.LayerColors(FlowLineOptions.ColorIndexLayer); });
  ReadGroup(store, SmallFormsGroup, [this](TGroupReader& reader) {
    reader.Integer("Top", SmallFormsTop);
    reader.Integer("Left", SmallFormsLeft);
  });
}

// Writes the same keys that LoadFromRegistry reads, so a save followed by a load returns the same
// values, as far as they pass the read checks. It does not call Flush itself.
void TGlobalOptions::SaveToRegistry(TSettingsStore& store) const {
  WriteGroup(store, UnitsGroup, [this](TGroupWriter& writer) {
    writer.String("Measurement", Units == TLengthUnit::Feet ? FeetText : MeterText);
  });
  WriteGroup(store, ColorsGroup, [this](TGroupWriter& writer) {
    for (int i = 0; i < PaletteSize; ++i)
      writer.Integer(PaletteName(i), static_cast<int>(Colors[static_cast<std::size_t>(i)]));
    writer.Integer("MapBackGroundColor", MapBackGroundColorIndex);
    writer.Integer("NegDiscColor", NegDiscColorIndex);
    writer.Integer("GenerateGridColor", GenerateGridColorIndex);
    writer.Integer("MarkingGridColor", MarkingGridColorIndex);
  });
  WriteGroup(store, MainWindowGroup, [this](TGroupWriter& writer) { writer.Placement(MainWindow); });
  WriteGroup(store, CalculationGroup, [this](TGroupWriter& writer) {
    writer.Placement(CalculationWindow);
    writer.Integer("MaxIterations", CalcOptions.ITMAX);
    writer.Real("RelaxFactor", CalcOptions.RELAX);
    writer.Real("Error", CalcOptions.ERROR);
    writer.Real("WaterbalanceError", CalcOptions.M3ERROR);
    writer.Boolean("CalcSaveLogFile", CalcOptions.SaveLogFile);
  });
  WriteGroup(store, CalcOptionGroup, [this](TGroupWriter& writer) { writer.Placement(CalcOptionsWindow); });
  WriteGroup(store, ProfileGroup, [this](TGroupWriter& writer) {
    writer.Placement(Profile.Window);
    writer.Integer("MapBackGroundColor", Profile.BackgroundColorIndex);
    writer.Integer("AxisColor", Profile.AxisColorIndex);
    writer.LayerColors(Profile.HeadColorIndex);
  });
  WriteGroup(store, SectionGroup, [this](TGroupWriter& writer) {
    writer.Placement(Section.Window);
    writer.Integer("MapBackGroundColor", Section.BackgroundColorIndex);
    writer.Integer("AxisColor", Section.AxisColorIndex);
    writer.Integer("AquiferColor", Section.AquiferColorIndex);
    writer.Integer("AquitardColor", Section.AquitardColorIndex);
  });
  WriteGroup(store, TimeCurveGroup, [this](TGroupWriter& writer) {
    writer.Integer("MapBackGroundColor", TimeCurveBackgroundColorIndex);
    writer.Integer("AxisColor", TimeCurveAxisColorIndex);
    writer.LayerColors(TimeCurveLayerColorIndex);
  });
  WriteGroup(store, FlowlinesGroup,
             [this](TGroupWriter& writer) { writer.LayerColors(FlowLineOptions.ColorIndexLayer); });
  WriteGroup(store, SmallFormsGroup, [this](TGroupWriter& writer) {
    writer.Integer("Top", SmallFormsTop);
    writer.Integer("Left", SmallFormsLeft);
  });
}

// Writes only the main window group and then flushes. Any other unsaved changes to the store are
// flushed along with it.
void TGlobalOptions::SaveMainWindowPlacement(TSettingsStore& store) const {
  WriteGroup(store, MainWindowGroup, [this](TGroupWriter& writer) { writer.Placement(MainWindow); });
  store.Flush();
}

void TGlobalOptions::ReloadColors(const TSettingsStore& store) { ReadColorsGroup(*this, store); }

// The assert works only in debug builds. Otherwise at() throws std::out_of_range for an index
// outside 0..15.
TColor TGlobalOptions::Palette(int index) const {
  assert(IsPaletteIndex(index));
  return Colors.at(static_cast<std::size_t>(index));
}

std::string TGlobalOptions::UnitText() const { return Units == TLengthUnit::Feet ? "ft" : "m"; }

std::string TGlobalOptions::AreaUnitText() const { return UnitText() + SquaredText; }

std::string TGlobalOptions::VolumeUnitText() const { return UnitText() + CubedText; }

// The text ends after the unit, for example "[ft", so the caller appends what follows.
std::string TGlobalOptions::UnitBracket() const { return "[" + UnitText(); }

// Red 255 is stored as 0x0000FF, so MakeColor(255, 0, 0) in entry 0 gives "ColorA=0000FF". The
// digits follow the stored 0x00BBGGRR order.
std::vector<std::string> TGlobalOptions::ExportPalette() const {
  std::vector<std::string> lines;
  lines.reserve(PaletteSize);
  for (int i = 0; i < PaletteSize; ++i) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(Colors[static_cast<std::size_t>(i)] & LargestColor));
    lines.push_back(PaletteName(i) + "=" + hex);
  }
  return lines;
}

// Lines that do not match name=hex are skipped silently, and a later line for the same letter
// overwrites an earlier one. For example, " colorb=FF " trims to "colorb=FF", takes index 1 and
// sets that colour to 0x0000FF.
void TGlobalOptions::ImportPalette(const std::vector<std::string>& lines) {
  constexpr std::string_view Prefix = "color";
  for (const std::string& rawLine : lines) {
    std::string_view line = TrimmedLine(rawLine);
    // The shortest accepted line is "colorX=" plus one digit, 8 characters, with '=' at position
    // 6.
    if (line.size() < Prefix.size() + 3 || line[Prefix.size() + 1] != '=') continue;
    bool prefixMatches = true;
    for (std::size_t i = 0; i < Prefix.size(); ++i) {
      char c = line[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      prefixMatches = prefixMatches && c == Prefix[i];
    }
    char letter = line[Prefix.size()];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    // A character that is not a letter gives an index outside 0..15, and the index check below
    // rejects it.
    int index = letter - 'A';
    if (!prefixMatches || !IsPaletteIndex(index)) continue;

    std::string_view digits = line.substr(Prefix.size() + 2);
    TColor color = 0;
    // Every character after '=' must be a hex digit. A "0x" prefix stops parsing at 'x', and
    // values that overflow or exceed 0xFFFFFF are skipped.
    auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), color, 16);
    if (error != std::errc() || stop != digits.data() + digits.size() || color > LargestColor) continue;
    Colors[static_cast<std::size_t>(index)] = color;
  }
}

}  // namespace aquarond
