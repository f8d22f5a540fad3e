#pragma once
/// Grid generation mode: the generator toolbar.

#include <vector>

#include "modes/TCommandEntry.h"

namespace aquarond {

/// What the generator toolbar does, implemented by the main window's generation controller.
/// Every command is ignored while a step runs.
class TGeneratorCommands {
public:
  virtual ~TGeneratorCommands() = default;
  virtual void Cancel() = 0;          ///< F2: clear the model and leave generator mode
  virtual void ClearInput() = 0;      ///< F3: empty the input tables, step 0
  virtual void ExampleInput() = 0;    ///< F4: the generator's example
  virtual void Hexagon() = 0;         ///< F5: start with a hexagon
  virtual void AddXYFile() = 0;       ///< F6: fixed nodes from an XY file
  virtual void InsertOrDelete() = 0;  ///< F7: the input form's pop-up menu
  virtual void NextStep() = 0;        ///< F8: run the current step
  virtual void SaveDataFile() = 0;    ///< F9: save the data file
  virtual void CreateAquifers() = 0;  ///< F10: turn the network into a model
};

/// Object names of the generator commands.
inline constexpr const char* GridNextStepName = "actionGridNextStep";
inline constexpr const char* GridCreateAquifersName = "actionGridCreateAquifers";

/// The table of grid generation mode.
std::vector<TCommandEntry> GridCommands(TCommandContext& context);

}  // namespace aquarond
