/*
 * Builds the mesh generation toolbar on the same generator interface as grid mode, with its own
 * object names and every entry always enabled. It has no entry for F6 or F11, so those keys do
 * nothing in this mode.
 */
#include "modes/MeshCommands.h"

#include "modes/GridCommands.h"

namespace aquarond {

std::vector<TCommandEntry> MeshCommands(TCommandContext& context) {
  TGeneratorCommands& generator = context.Generator();
  // Same builder as in the grid table: only name, caption, hint, key, enable rule and callback are
  // set, and the rest keep their defaults.
  const auto entry = [](const char* name, const char* caption, const char* hint, Qt::Key key,
                        std::function<void(bool)> run) {
    TCommandEntry command;
    command.Name = name;
    command.Caption = caption;
    command.Hint = hint;
    command.Key = QKeySequence(key);
    command.Enable = TEnableRule::Always;
    command.Run = std::move(run);
    return command;
  };
  // The callbacks reach the controller through generator, so that controller must outlive the
  // entries; the hints are the grid mode's texts.
  return {
      entry("actionMeshCancel", "Cancel", "Cancel grid generation (F2)", Qt::Key_F2, [&](bool) { generator.Cancel(); }),
      entry("actionMeshClear", "Clear input data", "Clear input data (F3)", Qt::Key_F3,
            [&](bool) { generator.ClearInput(); }),
      entry("actionMeshExample", "Example input", "Example input (F4)", Qt::Key_F4,
            [&](bool) { generator.ExampleInput(); }),
      entry("actionMeshHexagon", "Example", "Start with a hexagon (F5)", Qt::Key_F5,
            [&](bool) { generator.Hexagon(); }),
      entry("actionMeshInsertDelete", "Insert or delete data", "Insert or delete data (F7)", Qt::Key_F7,
            [&](bool) { generator.InsertOrDelete(); }),
      entry(MeshNextStepName, "Next step", "Next generation step (F8)", Qt::Key_F8,
            [&](bool) { generator.NextStep(); }),
      entry("actionMeshSave", "Save data file", "Save data file (F9)", Qt::Key_F9,
            [&](bool) { generator.SaveDataFile(); }),
      entry(MeshCreateAquifersName, "Create aquifers", "Create aquifers (F10)", Qt::Key_F10,
            [&](bool) { generator.CreateAquifers(); }),
  };
}

}  // namespace aquarond
