/*
 * Maps a quantity address (kind, index) to the registry file that stores it, returning nothing for
 * kinds that no file stores and for out-of-range indices. Drain, river, evaporation and
 * wadi-recharge quantities each get a file of their own, told apart by QuantityKind. The other
 * kinds share one file per kind, with QuantityKind left at 0.
 */
#include "model/TRegistryLink.h"

#include "model/TParamLaag.h"
#include "support/Limits.h"

namespace aquarond {

std::optional<TFileRef> FileOfQuantity(int kind, int index) {
  switch (kind) {
    case ParamKind::Resistance:
    case ParamKind::Transmissivity:
    case ParamKind::Head:
    case ParamKind::Discharge:
    case ParamKind::FixedHead:  // the head and its fixed state are both in the model file
    case ParamKind::CoordX:
    case ParamKind::CoordY: return TFileRef{TFileKind::Model, 0, 0};
    case ParamKind::Label:
      if (index == 1) return TFileRef{TFileKind::Model, 0, 0};  // label set 1 lives in the model file
      // Label sets above 1 each have their own file, numbered by the set. Index 0, or an index
      // past MaxLabelSets, gives nothing.
      if (index >= 2 && index <= MaxLabelSets) return TFileRef{TFileKind::Label, index, 0};
      return std::nullopt;
    case ParamKind::Top:
    case ParamKind::AquiferThickness:
    case ParamKind::AquitardThickness: return TFileRef{TFileKind::Thickness, 0, 0};
    case ParamKind::AnisoDirection:
    case ParamKind::AnisoFactor: return TFileRef{TFileKind::Anisotropy, 0, 0};
    case ParamKind::Storativity: return TFileRef{TFileKind::Storativity, 0, 0};
    case ParamKind::Precipitation: return TFileRef{TFileKind::Precipitation, 0, 0};
    case ParamKind::DrainLevel:
    case ParamKind::DrainResistance:
      // Each system has one file per quantity, so DH and DC of system 2 give {Drain, 2, 19} and
      // {Drain, 2, 20}.
      if (index < 1 || index > 3) return std::nullopt;
      return TFileRef{TFileKind::Drain, index, kind};
    case ParamKind::RiverLevel:
    case ParamKind::RiverResistance:
    case ParamKind::RiverInfiltration:
      if (index < 1 || index > 2) return std::nullopt;
      return TFileRef{TFileKind::River, index, kind};
    case ParamKind::EvaporationL:
    case ParamKind::EvaporationH:
    // There is only one evaporation system, so the index is not checked and Number stays 0.
    case ParamKind::EvaporationM: return TFileRef{TFileKind::Evaporation, 0, kind};
    case ParamKind::WadiL:
    case ParamKind::WadiH:
    case ParamKind::WadiC: return TFileRef{TFileKind::Wadi, 0, kind};
    // All extra registers share one file whatever the index.
    case ParamKind::Xtra: return TFileRef{TFileKind::Extra, 0, 0};
    default: return std::nullopt;
  }
}

}  // namespace aquarond
