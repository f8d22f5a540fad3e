#pragma once
/// How the model tells the registry of its files about changes of its data sets. The registry
/// (files/) implements this interface; the model holds a non-owning pointer to it, null when
/// there is no registry (tests, tools).

#include <compare>
#include <cstdint>
#include <optional>

namespace aquarond {

/// The kinds of file that hold a model's data. The values are the file kinds of the registry.
enum class TFileKind : std::uint8_t {
  Model = 0,          ///< the model file (network, C, T, H, Q, label set 1)
  Label = 1,          ///< label file of set 2 .. 5
  Thickness = 2,      ///< TOP, MC<n>, MT<n>
  Anisotropy = 3,     ///< AD<n>, AF<n>
  Storativity = 4,    ///< S<n>
  Precipitation = 5,  ///< PPN
  River = 6,          ///< one file per quantity of river system 1 .. 2 (RH, RC, RI)
  Drain = 7,          ///< one file per quantity of drain system 1 .. 3 (DH, DC)
  Evaporation = 8,    ///< one file per quantity (EL1, EH1, EM1)
  Wadi = 9,           ///< one file per quantity (WL1, WH1, WC1)
  Extra = 10,         ///< the extra registers
  Batch = 12,         ///< the batch file
};

/// One file of the model: its kind, the label set or system number (label set 2 .. 5, drain
/// system 1 .. 3, river system 1 .. 2; 0 for the other kinds) and, for the files of the drain,
/// river, evaporation and wadi-recharge systems, the parameter kind of the quantity it holds
/// (19 .. 29; 0 otherwise).
struct TFileRef {
  TFileKind Kind = TFileKind::Model;
  int Number = 0;
  int QuantityKind = 0;
  auto operator<=>(const TFileRef&) const = default;
};

/// The file that stores the quantity (kind, index): kinds 0 .. 3, 17 (fixed head), 31, 32
/// (coordinates) and kind 4 with index 1 the
/// model file, kind 4 with index 2 .. 5 label file index, 5 .. 7 thickness, 9 .. 10
/// anisotropy, 11 storativity, 18 precipitation, 19 .. 20 drain file of system index, 21 .. 23
/// river file of system index, 24 .. 26 evaporation, 27 .. 29 wadi recharge, 30 extra. Nothing
/// for a kind that no file stores or an index outside its range.
std::optional<TFileRef> FileOfQuantity(int kind, int index);

/// The registry's side of the model's data sets. Calls may arrive while the registry itself is
/// closing a file (its close drops the model's data, which reports back): an implementation
/// ignores a call for a file that is not in use, and registering a file already in use keeps
/// its name.
class TRegistryLink {
public:
  virtual ~TRegistryLink() = default;

  /// The data stored in this file changed: flag it as modified (if it is in use).
  virtual void MarkFileModified(const TFileRef& file) = 0;

  /// A data set was created empty: register its file under the name "untitled" as modified,
  /// unless the file is in use already. Called once per file (a drain system's two files, a
  /// river system's three, ...).
  virtual void RegisterUntitled(const TFileRef& file) = 0;

  /// The data set (kind, number) was dropped: remove its files from the registry. For label
  /// sets (number 1 .. 5), drain systems (1 .. 3) and river systems (1 .. 2) the registrations
  /// of the higher-numbered sets move down one place, as the model's sets do; for the other
  /// kinds number is 0 and all files of the set go.
  virtual void UnregisterDataSet(TFileKind kind, int number) = 0;

  /// The model was cleared: unregister the model, thickness, anisotropy, storativity and all
  /// label files.
  virtual void CloseModelFiles() = 0;
};

}  // namespace aquarond
