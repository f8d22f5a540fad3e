#pragma once
/// The user's settings store on disk, kept by QSettings.

#include <QSettings>
#include <QString>
#include <memory>

#include "support/TSettingsStore.h"

namespace aquarond {

/// Organisation under which the program keeps its per-user settings.
inline constexpr const char* SettingsOrganisation = "Aqua-Rond";
/// Application name under which the program keeps its per-user settings.
inline constexpr const char* SettingsApplication = "Aquarond";

/// A settings store in an INI file kept by QSettings; group/name becomes the key "group/name".
/// The file does not keep the types of the values, so every value is read back as text and parsed
/// strictly as the requested type: "5000" is an integer, "5000.5" or "abc" is not; a real is
/// written in its shortest exact form, so it reads back to the same double; a boolean is "true" or
/// "false".
class TQtSettingsStore final : public TSettingsStore {
public:
  /// The user's own settings: organisation "Aqua-Rond", application "Aquarond", per-user INI file
  /// (its folder follows QSettings::setPath for the INI format and the user scope).
  TQtSettingsStore();
  /// The settings in the INI file fileName.
  explicit TQtSettingsStore(const QString& fileName);
  ~TQtSettingsStore() override;
  TQtSettingsStore(const TQtSettingsStore&) = delete;
  TQtSettingsStore& operator=(const TQtSettingsStore&) = delete;

  /// See TSettingsStore.
  std::optional<std::string> ReadString(const std::string& group, const std::string& name) const override;
  /// See TSettingsStore; the text must be a decimal integer in the range of int.
  std::optional<int> ReadInteger(const std::string& group, const std::string& name) const override;
  /// See TSettingsStore; the text must be a finite real with "." as decimal separator.
  std::optional<double> ReadReal(const std::string& group, const std::string& name) const override;
  /// See TSettingsStore; the text must be "true" or "false".
  std::optional<bool> ReadBoolean(const std::string& group, const std::string& name) const override;

  /// See TSettingsStore.
  void WriteString(const std::string& group, const std::string& name, const std::string& value) override;
  /// See TSettingsStore.
  void WriteInteger(const std::string& group, const std::string& name, int value) override;
  /// See TSettingsStore.
  void WriteReal(const std::string& group, const std::string& name, double value) override;
  /// See TSettingsStore.
  void WriteBoolean(const std::string& group, const std::string& name, bool value) override;

  /// Writes pending changes to the file; false when the file could not be written.
  bool Flush() override;

  /// Path of the INI file behind the store.
  QString FileName() const;

private:
  std::optional<std::string> ReadText(const std::string& group, const std::string& name) const;

  std::unique_ptr<QSettings> settings_;
};

}  // namespace aquarond
