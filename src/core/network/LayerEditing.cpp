/*
 * Checks the limits and the position for inserting or removing an aquifer or an extra-data
 * register, then lets TModel or its TopSystem make the change. Every outcome is a TEditResult:
 * Done on success, or a Beep or Error notice with the model left unchanged.
 */
#include "network/LayerEditing.h"

#include "model/TParamLaag.h"
#include "support/Errors.h"
#include "support/Limits.h"

namespace aquarond {

namespace {

TEditResult Beep() {
  TEditResult result;
  result.Notice = TEditNotice::Beep;
  return result;
}

TEditResult Done() {
  TEditResult result;
  result.Done = true;
  return result;
}

}  // namespace

TEditResult InsertNetworkLayer(TModel& model, int n) {
  // The limit is tested before the range, so a full model gets the error message even for an
  // invalid n.
  if (model.LayerCount() >= MaxAquifers) {
    TEditResult refused;
    refused.Notice = TEditNotice::Error;
    refused.Message = "Cannot exceed the maximum number of layers [" + std::to_string(MaxAquifers) + "]";
    return refused;
  }
  if (n < 1 || n > model.LayerCount() + 1) return Beep();
  model.InsertLayer(n);
  return Done();
}

TEditResult RemoveNetworkLayer(TModel& model, int n) {
  // At least one aquifer must remain.
  if (model.LayerCount() <= 1 || n < 1 || n > model.LayerCount()) return Beep();
  model.DeleteLayer(n);
  return Done();
}

TEditResult InsertXtraLayer(TModel& model, int n) {
  const int count = model.TopSystem.XtraCount();
  if (count >= MaxXtraRegisters || n < 1 || n > count + 1) return Beep();
  model.TopSystem.InsertXtraRegister(model.NodeCount(), n);
  model.MarkModified(ParamKind::Xtra, n);
  return Done();
}

TEditResult RemoveXtraLayer(TModel& model, int n) {
  const int count = model.TopSystem.XtraCount();
  if (n < 1 || n > count) return Beep();
  // Removing the only register removes the whole extra parameter through Remove. Otherwise a
  // single register is deleted and the extra kind is marked modified.
  if (count == 1) {
    model.TopSystem.Remove(ParamKind::Xtra, 1);
  } else {
    model.TopSystem.DeleteXtraRegister(n);
    model.MarkModified(ParamKind::Xtra, 1);
  }
  return Done();
}

}  // namespace aquarond
