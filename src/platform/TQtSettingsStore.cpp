#include "TQtSettingsStore.h"

#include <QMetaType>
#include <QVariant>

namespace aquarond {

namespace {

QString Key(const std::string& group, const std::string& name) {
  return QString::fromStdString(group) + QLatin1Char('/') + QString::fromStdString(name);
}

}  // namespace

TQtSettingsStore::TQtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QString::fromLatin1(SettingsOrganisation),
                                            QString::fromLatin1(SettingsApplication))) {}

TQtSettingsStore::TQtSettingsStore(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

TQtSettingsStore::~TQtSettingsStore() = default;

std::optional<std::string> TQtSettingsStore::ReadText(const std::string& group, const std::string& name) const {
  // A value written in this run comes back with its own type, one read from the file as a string;
  // both are turned into the text the file holds, so a value reads the same before and after a
  // restart. Lists and other composite values are no setting of this program.
  QVariant value = settings_->value(Key(group, name));
  switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool: return value.toString().toStdString();
    default: return std::nullopt;
  }
}

std::optional<std::string> TQtSettingsStore::ReadString(const std::string& group, const std::string& name) const {
  return ReadText(group, name);
}

std::optional<int> TQtSettingsStore::ReadInteger(const std::string& group, const std::string& name) const {
  auto text = ReadText(group, name);
  return text ? ParseSettingsInteger(*text) : std::nullopt;
}

std::optional<double> TQtSettingsStore::ReadReal(const std::string& group, const std::string& name) const {
  auto text = ReadText(group, name);
  return text ? ParseSettingsReal(*text) : std::nullopt;
}

std::optional<bool> TQtSettingsStore::ReadBoolean(const std::string& group, const std::string& name) const {
  auto text = ReadText(group, name);
  return text ? ParseSettingsBoolean(*text) : std::nullopt;
}

void TQtSettingsStore::WriteString(const std::string& group, const std::string& name, const std::string& value) {
  settings_->setValue(Key(group, name), QString::fromStdString(value));
}

void TQtSettingsStore::WriteInteger(const std::string& group, const std::string& name, int value) {
  settings_->setValue(Key(group, name), value);
}

void TQtSettingsStore::WriteReal(const std::string& group, const std::string& name, double value) {
  // Written as the shortest text that reads back to the same double, independent of the locale.
  settings_->setValue(Key(group, name), QString::fromStdString(FormatSettingsReal(value)));
}

void TQtSettingsStore::WriteBoolean(const std::string& group, const std::string& name, bool value) {
  settings_->setValue(Key(group, name), value);
}

bool TQtSettingsStore::Flush() {
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

QString TQtSettingsStore::FileName() const { return settings_->fileName(); }

}  // namespace aquarond
