/*
 * Builds the grid generation toolbar, one entry for each function key from F2 to F11, every entry
 * enabled whatever the model state. F2 to F10 forward to the generator interface taken from the
 * context. F11 instead toggles the DXF background through the context pointer.
 */
#include "modes/GridCommands.h"

#include "modes/BackgroundCommands.h"

namespace aquarond {

std::vector<TCommandEntry> GridCommands(TCommandContext& context) {
  TGeneratorCommands& generator = context.Generator();
  TCommandContext* c = &context;
  // The builder fills name, caption, hint, key, enable rule and callback; every other field keeps
  // the default of TCommandEntry.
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
  // The generator callbacks reach the controller through generator, so that controller must
  // outlive the returned entries; F11 uses the context pointer c.
  std::vector<TCommandEntry> table{
      entry("actionGridCancel", "Cancel", "Cancel grid generation (F2)", Qt::Key_F2, [&](bool) { generator.Cancel(); }),
      entry("actionGridClear", "Clear input data", "Clear input data (F3)", Qt::Key_F3,
            [&](bool) { generator.ClearInput(); }),
      entry("actionGridExample", "Example input", "Example input (F4)", Qt::Key_F4,
            [&](bool) { generator.ExampleInput(); }),
      entry("actionGridHexagon", "Example", "Start with a hexagon (F5)", Qt::Key_F5,
            [&](bool) { generator.Hexagon(); }),
      entry("actionGridXYFile", "Open XY-file", "Add fixed nodes from an XY file (F6)", Qt::Key_F6,
            [&](bool) { generator.AddXYFile(); }),
      entry("actionGridInsertDelete", "Insert or delete data", "Insert or delete data (F7)", Qt::Key_F7,
            [&](bool) { generator.InsertOrDelete(); }),
      entry(GridNextStepName, "Next step", "Next generation step (F8)", Qt::Key_F8,
            [&](bool) { generator.NextStep(); }),
      entry("actionGridSave", "Save data file", "Save data file (F9)", Qt::Key_F9,
            [&](bool) { generator.SaveDataFile(); }),
      entry(GridCreateAquifersName, "Create aquifers", "Create aquifers (F10)", Qt::Key_F10,
            [&](bool) { generator.CreateAquifers(); }),
      entry("actionGridShowDxf", "Show DXF-file", "Open DXF file (F11)", Qt::Key_F11,
            [c](bool) { ToggleDxfBackground(*c); }),
  };
  return table;
}

}  // namespace aquarond
