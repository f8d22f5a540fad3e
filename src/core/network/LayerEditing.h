#pragma once
/// Inserting and removing an aquifer of the model or an extra-data register.

#include "network/NetworkEditing.h"

namespace aquarond {

/// Largest number of extra-data registers.
inline constexpr int MaxXtraRegisters = 99;

/// Inserts aquifer n (1 .. L + 1) in every node (TModel::InsertLayer). Refused with the error
/// "Cannot exceed the maximum number of layers [2]" when the model has MaxAquifers, with a beep
/// for an n outside the range.
TEditResult InsertNetworkLayer(TModel& model, int n);
/// Removes aquifer n (1 .. L) from every node (TModel::DeleteLayer). Refused with a beep for the
/// only aquifer and for an n outside the range.
TEditResult RemoveNetworkLayer(TModel& model, int n);
/// Inserts extra register n (1 .. count + 1) of zeros and marks the extra file modified. Refused
/// with a beep at MaxXtraRegisters and for an n outside the range.
TEditResult InsertXtraLayer(TModel& model, int n);
/// Removes extra register n (1 .. count); the last one takes the extra file with it. Refused with
/// a beep for an n outside the range (also when there is none).
TEditResult RemoveXtraLayer(TModel& model, int n);

}  // namespace aquarond
