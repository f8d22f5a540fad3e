/*
 * Keeps settings in memory under (group, name) keys, each key holding one value of the store's
 * variant type, and converts settings values to and from text. A write replaces whatever the key
 * held, whatever its type. Typed reads answer nothing when the key is missing or holds another
 * type, so an integer written under a key is not returned by ReadReal. The parsers accept only a
 * whole string, and FormatSettingsReal writes the text that ParseSettingsReal reads back.
 */
#include "support/TSettingsStore.h"

#include <array>
#include <charconv>
#include <cmath>

namespace aquarond {

namespace {

// get_if matches the held type exactly, so no conversion happens between int, double and bool.
template <typename T>
std::optional<T> ReadTyped(const std::map<std::pair<std::string, std::string>, TMemorySettingsStore::TValue>& values,
                           const std::string& group, const std::string& name) {
  auto found = values.find({group, name});
  if (found == values.end()) return std::nullopt;
  if (const T* typed = std::get_if<T>(&found->second)) return *typed;
  return std::nullopt;
}

// Only ASCII A-Z are folded and lowerWord must already be lower case; "TRUE" and "True" match
// "true".
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerWord[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> TMemorySettingsStore::ReadString(const std::string& group, const std::string& name) const {
  return ReadTyped<std::string>(values_, group, name);
}

std::optional<int> TMemorySettingsStore::ReadInteger(const std::string& group, const std::string& name) const {
  return ReadTyped<int>(values_, group, name);
}

std::optional<double> TMemorySettingsStore::ReadReal(const std::string& group, const std::string& name) const {
  auto value = ReadTyped<double>(values_, group, name);
  // A stored infinity or NaN reads as absent, although WriteReal stores it.
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<bool> TMemorySettingsStore::ReadBoolean(const std::string& group, const std::string& name) const {
  return ReadTyped<bool>(values_, group, name);
}

// operator[] inserts a missing key or overwrites an existing one, also when the old value had
// another type.
void TMemorySettingsStore::WriteString(const std::string& group, const std::string& name, const std::string& value) {
  values_[{group, name}] = value;
}

void TMemorySettingsStore::WriteInteger(const std::string& group, const std::string& name, int value) {
  values_[{group, name}] = value;
}

void TMemorySettingsStore::WriteReal(const std::string& group, const std::string& name, double value) {
  values_[{group, name}] = value;
}

void TMemorySettingsStore::WriteBoolean(const std::string& group, const std::string& name, bool value) {
  values_[{group, name}] = value;
}

bool TMemorySettingsStore::Contains(const std::string& group, const std::string& name) const {
  return values_.contains({group, name});
}

// Unlike the typed reads, this returns the held value whatever its type.
std::optional<TMemorySettingsStore::TValue> TMemorySettingsStore::Value(const std::string& group,
                                                                        const std::string& name) const {
  auto found = values_.find({group, name});
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

// Removing a key that is not there does nothing.
void TMemorySettingsStore::Remove(const std::string& group, const std::string& name) { values_.erase({group, name}); }

// from_chars takes a leading "-" but no "+" and no blanks, so "+5" and " 5" fail, as does a value
// outside int or trailing text such as "5x".
std::optional<int> ParseSettingsInteger(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<double> ParseSettingsReal(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // from_chars reads "nan" and "inf", and the isfinite test rejects them.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ParseSettingsBoolean(std::string_view text) {
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

// to_chars without a precision writes the shortest text that reads back to the same double, for
// example 0.1 -> "0.1".
std::string FormatSettingsReal(double value) {
  std::array<char, 64> buffer{};
  auto [stop, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general);
  (void)error;  // 64 characters hold every double
  return std::string(buffer.data(), stop);
}

}  // namespace aquarond
