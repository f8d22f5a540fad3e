/*
 * Reads one quantity from a file that holds only that quantity and records the file in the
 * registry. LoadQuantityFile first calls EnsureQuantityDataSet so the model has somewhere to put
 * the values, then ImportQuantity, and registers the file only when the import was accepted.
 * OwnQuantityFile picks the registry's file object for the quantity; quantities without one are
 * read but never registered.
 */
#include "files/QuantityLoad.h"

#include "files/QuantityFiles.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "support/Limits.h"

namespace aquarond {

TCustomfile* OwnQuantityFile(TBestanden& registry, int kind, int index) {
  switch (kind) {
    // Label set 1 is kept in the model file, so only sets 2 .. MaxLabelSets have a file of their
    // own; any other index gives null.
    case ParamKind::Label: return index >= 2 && index <= MaxLabelSets ? &registry.LabelFile(index) : nullptr;
    case ParamKind::Precipitation: return &registry.PrecipitationFile();
    case ParamKind::DrainLevel:
    case ParamKind::DrainResistance:
      // An out-of-range system number gives null here instead of reaching the assertion in
      // DrainFile; the same holds for rivers below.
      return index >= 1 && index <= RegistryDrainSystems ? &registry.DrainFile(index, kind) : nullptr;
    case ParamKind::RiverLevel:
    case ParamKind::RiverResistance:
    case ParamKind::RiverInfiltration:
      return index >= 1 && index <= RegistryRiverSystems ? &registry.RiverFile(index, kind) : nullptr;
    case ParamKind::EvaporationL:
    case ParamKind::EvaporationH:
    // Evaporation and wadi recharge have a single system, so index is not used.
    case ParamKind::EvaporationM: return &registry.EvaporationFile(kind);
    case ParamKind::WadiL:
    case ParamKind::WadiH:
    case ParamKind::WadiC: return &registry.WadiFile(kind);
    default: return nullptr;
  }
}

bool EnsureQuantityDataSet(TModel& model, int kind, int index) {
  if (kind == ParamKind::Top || kind == ParamKind::AquiferThickness || kind == ParamKind::AquitardThickness) {
    // TOP, MC and MT share one thickness data set, so any of the three creates it at most once.
    if (model.HasThickness()) return false;
    model.CreateThickness();
    return true;
  }
  if (kind == ParamKind::Xtra) {
    // The registers are only ever added: with 2 registers, index 4 sets the count to 4 and answers
    // true, while index 2 leaves the count alone and answers false.
    if (index <= model.TopSystem.XtraCount()) return false;
    model.TopSystem.SetXtraCount(model.NodeCount(), index);
    return true;
  }
  return model.EnsureDataSet(kind, index);
}

TParameterReadResult LoadQuantityFile(TModel& model, TBestanden& registry, int kind, int index,
                                      const std::filesystem::path& file, bool strict, TPrompt& prompt, bool noQuestion,
                                      bool& created) {
  // Set before the import, so the caller still learns that a data set was created when
  // ImportQuantity throws.
  created = EnsureQuantityDataSet(model, kind, index);
  const TParameterReadResult result =
      ImportQuantity(model, kind, index, file, strict, registry.IdentityText(), prompt, noQuestion);
  // A declined import returns without registering; a data set created above is not removed.
  if (!result.Accepted) return result;
  if (TCustomfile* own = OwnQuantityFile(registry, kind, index);
      own != nullptr && (kind != ParamKind::Label || LayoutOfExtension(file) == QuantityLayout::Plain)) {
    registry.Register(*own, result.RegisterName, result.IdentityMatches);
  }
  return result;
}

}  // namespace aquarond
