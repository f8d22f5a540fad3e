#pragma once
/// Reading one quantity from its own file into the model, with the data set it needs and the
/// registration of the file: what the batch command LOAD and the main window's "Read parameter
/// file" share.

#include <filesystem>

#include "files/ParameterFiles.h"

namespace aquarond {

class TBestanden;
class TCustomfile;
class TModel;
class TPrompt;

/// The registry's file that stores quantity (kind, index) on its own: label sets 2 .. 5,
/// precipitation and the quantities of the drain, river, evaporation and wadi-recharge systems;
/// null for every other quantity (those live in the model file or a multi-quantity file).
TCustomfile* OwnQuantityFile(TBestanden& registry, int kind, int index);

/// Creates the data set quantity (kind, index) needs when it is missing: thickness data for
/// TOP, MC and MT; extra registers up to index; otherwise TModel::EnsureDataSet. True when a
/// data set was created.
bool EnsureQuantityDataSet(TModel& model, int kind, int index);

/// Reads the single-quantity file into (kind, index): first creates the data set the quantity
/// needs when missing (EnsureQuantityDataSet), then imports the file (ImportQuantity, which keeps the previous values
/// in the working copy) and registers it under its name when it is the quantity's own file (a
/// label file only in the plain layout). created tells whether a data set was created. Throws
/// what ImportQuantity throws; a data set created before the failure stays.
TParameterReadResult LoadQuantityFile(TModel& model, TBestanden& registry, int kind, int index,
                                      const std::filesystem::path& file, bool strict, TPrompt& prompt, bool noQuestion,
                                      bool& created);

}  // namespace aquarond
