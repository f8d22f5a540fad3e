#pragma once
/// The program-wide settings and their place in the user's settings store.

#include <array>
#include <string>
#include <vector>

#include "options/TCalcOptions.h"
#include "options/TColor.h"
#include "options/TFlowLineOptions.h"
#include "options/TInterpolateOptions.h"
#include "options/TPersistentProfile.h"
#include "options/TPersistentSection.h"
#include "options/TWindowPlacement.h"

namespace aquarond {

class TSettingsStore;

/// Length unit of the model: a display choice only; all computations are the same.
enum class TLengthUnit { Meter, Feet };

/// The program-wide settings: length unit, 16-colour palette and the colour choices that index
/// it, window placements, the calculation options, the profile and section options, the time-curve
/// and flowline colours, the interpolation options and the project manager's layout. One instance
/// lives for the whole program run: filled with defaults, then overwritten from the user's
/// settings at start-up, and written back by "Save &settings".
class TGlobalOptions {
public:
  /// The palette before any settings are read, entries A … P (settings "ColorA" … "ColorP").
  static constexpr std::array<TColor, PaletteSize> DefaultPalette{
      0x000000, 0xA00000, 0xD20000, 0xFF4646, 0xF07878, 0xDCAAAA, 0xD2D2D2, 0x96DC96,
      0x14C814, 0x28F0AA, 0x00FFFF, 0x29C8E6, 0x288CE6, 0x2828F0, 0x1C1CA2, 0xFFFFFF};

  /// Options with the defaults for a 1920 × 1080 screen and no batch file.
  TGlobalOptions();

  TLengthUnit Units = TLengthUnit::Meter;  ///< length unit shown with the quantities
  TPalette Colors = DefaultPalette;        ///< the 16-colour palette, 0x00BBGGRR each
  int MapBackGroundColorIndex = 0;         ///< palette index of the map background
  int NegDiscColorIndex = 8;               ///< palette index of negative discharges
  int GenerateGridColorIndex = 15;         ///< palette index of the network while it is generated
  int MarkingGridColorIndex = 10;          ///< palette index of marked parts

  TWindowPlacement MainWindow;         ///< main window
  TWindowPlacement CalculationWindow;  ///< calculation progress window
  TWindowPlacement CalcOptionsWindow;  ///< calculation-options dialog

  TCalcOptions CalcOptions;    ///< the calculation options
  TPersistentProfile Profile;  ///< profile picture and window
  TPersistentSection Section;  ///< section picture and window

  int TimeCurveBackgroundColorIndex = 0;                  ///< palette index of the time-curve background
  int TimeCurveAxisColorIndex = 15;                       ///< palette index of the time-curve axes
  std::array<int, 3> TimeCurveLayerColorIndex{0, 10, 2};  ///< palette indices of layers 0, 1, 2

  TInterpolateOptions InterpolateOptions;  ///< options of the interpolation (program run only)
  TFlowLineOptions FlowLineOptions;        ///< flowline colours

  int SmallFormsLeft = 0;  ///< left edge of the small dialogs, pixels
  int SmallFormsTop = 0;   ///< top edge of the small dialogs, pixels

  std::array<int, 2> ProjectManagerColumnWidths{120,
                                                70};  ///< widths of its first two columns, pixels (program run only)
  TWindowPlacement ProjectManagerWindow;              ///< project manager window (program run only)
  TWindowPlacement Viewer3DWindow;                    ///< three-dimensional viewer (program run only)
  TWindowPlacement Viewer3DOptionsWindow;             ///< its options dialog (program run only)
  int Viewer3DOptionsPage = 0;                        ///< last tab shown in that dialog
  TWindowPlacement DefaultWindow;                     ///< a 400 × 345 rectangle centred on the screen

  /// Sets every field to its default. Windows without a fixed place are centred on a screen of
  /// the given size; the steady flag is on exactly when no batch file is registered. The batch
  /// text and the quantity-code lists are kept.
  void LoadDefaults(TScreenSize screen = {}, bool batchFileRegistered = false);

  /// Overwrites the fields kept in the user's settings with the values found in store. A value
  /// that is missing, of another type or out of range keeps what the field holds; a group whose
  /// reading fails keeps the rest of its fields and reading goes on with the next group.
  void LoadFromRegistry(const TSettingsStore& store);

  /// Writes every settings group to store. A group whose writing fails is abandoned from that
  /// value on, silently, and writing goes on with the next group.
  void SaveToRegistry(TSettingsStore& store) const;

  /// Writes only the main window's placement group ("frmMain"), as the window does when it
  /// closes, leaving every other setting as the user last saved it.
  void SaveMainWindowPlacement(TSettingsStore& store) const;

  /// Reads the colour group (palette and the four colour indices) from store again, as
  /// LoadFromRegistry does.
  void ReloadColors(const TSettingsStore& store);

  /// The palette colour at index (0..15).
  TColor Palette(int index) const;
  /// Colour of the map background.
  TColor MapBackgroundColor() const { return Palette(MapBackGroundColorIndex); }
  /// Colour of the network while it is generated.
  TColor GenerateGridColor() const { return Palette(GenerateGridColorIndex); }
  /// Colour of marked parts of the network.
  TColor MarkingGridColor() const { return Palette(MarkingGridColorIndex); }
  /// Colour of negative discharges.
  TColor NegativeDiscColor() const { return Palette(NegDiscColorIndex); }

  /// The length unit: "m" or "ft".
  std::string UnitText() const;
  /// The area unit: "m²" or "ft²" (UTF-8).
  std::string AreaUnitText() const;
  /// The volume unit: "m³" or "ft³" (UTF-8).
  std::string VolumeUnitText() const;
  /// "[" followed by the length unit: "[m" or "[ft"; callers append the rest and "]".
  std::string UnitBracket() const;

  /// The palette as 16 lines "ColorA=" … "ColorP=" followed by the colour in six upper-case
  /// hexadecimal digits (blue first: "ColorB=A00000").
  std::vector<std::string> ExportPalette() const;
  /// Takes palette entries from lines "ColorX=hhhhhh" (X from A to P, any case; hexadecimal digits,
  /// blue first). Lines of another form, or with a value above FFFFFF, are ignored; entries not
  /// named keep their colour.
  void ImportPalette(const std::vector<std::string>& lines);

  /// Field-by-field comparison.
  bool operator==(const TGlobalOptions&) const = default;
};

}  // namespace aquarond
