#pragma once
/// The per-user settings store: typed values addressed by a group and a name ("Calculation",
/// "MaxIterations"). The program's settings read and write through this interface; the desktop
/// program puts a per-user settings file behind it, tests and the batch runner use the in-memory
/// store below.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace aquarond {

/// Interface of a per-user key/value store with string, integer, real and boolean values.
/// A read reports failure as an empty optional: the value is missing, was stored with another
/// type, or its text does not parse as the requested type. A write may throw a std::exception when
/// the store refuses it; callers that write a group of values catch it around the group.
class TSettingsStore {
public:
  virtual ~TSettingsStore() = default;

  /// The text stored under group/name, or nothing when it is missing or not a text.
  virtual std::optional<std::string> ReadString(const std::string& group, const std::string& name) const = 0;
  /// The integer stored under group/name, or nothing when it is missing, not an integer or out of
  /// the range of int.
  virtual std::optional<int> ReadInteger(const std::string& group, const std::string& name) const = 0;
  /// The real stored under group/name, or nothing when it is missing, not a finite real.
  virtual std::optional<double> ReadReal(const std::string& group, const std::string& name) const = 0;
  /// The boolean stored under group/name, or nothing when it is missing or not a boolean.
  virtual std::optional<bool> ReadBoolean(const std::string& group, const std::string& name) const = 0;

  /// Stores a text under group/name, replacing any value there.
  virtual void WriteString(const std::string& group, const std::string& name, const std::string& value) = 0;
  /// Stores an integer under group/name, replacing any value there.
  virtual void WriteInteger(const std::string& group, const std::string& name, int value) = 0;
  /// Stores a real under group/name so that it reads back exactly, replacing any value there.
  virtual void WriteReal(const std::string& group, const std::string& name, double value) = 0;
  /// Stores a boolean under group/name, replacing any value there.
  virtual void WriteBoolean(const std::string& group, const std::string& name, bool value) = 0;

  /// Makes every write so far permanent; false when the store could not be written.
  virtual bool Flush() { return true; }

protected:
  TSettingsStore() = default;
  TSettingsStore(const TSettingsStore&) = default;
  TSettingsStore& operator=(const TSettingsStore&) = default;
};

/// A settings store that lives in memory only and keeps the type of every value: reading a value
/// with another type than it was written with reports failure. Used by the tests and by the batch
/// runner, which must not touch the user's own settings.
class TMemorySettingsStore final : public TSettingsStore {
public:
  /// One stored value with its type.
  using TValue = std::variant<std::string, int, double, bool>;

  /// See TSettingsStore.
  std::optional<std::string> ReadString(const std::string& group, const std::string& name) const override;
  /// See TSettingsStore.
  std::optional<int> ReadInteger(const std::string& group, const std::string& name) const override;
  /// See TSettingsStore; non-finite reals read as absent.
  std::optional<double> ReadReal(const std::string& group, const std::string& name) const override;
  /// See TSettingsStore.
  std::optional<bool> ReadBoolean(const std::string& group, const std::string& name) const override;

  /// See TSettingsStore.
  void WriteString(const std::string& group, const std::string& name, const std::string& value) override;
  /// See TSettingsStore.
  void WriteInteger(const std::string& group, const std::string& name, int value) override;
  /// See TSettingsStore.
  void WriteReal(const std::string& group, const std::string& name, double value) override;
  /// See TSettingsStore.
  void WriteBoolean(const std::string& group, const std::string& name, bool value) override;

  /// True when any value is stored under group/name.
  bool Contains(const std::string& group, const std::string& name) const;
  /// The stored value under group/name with its type, or nothing.
  std::optional<TValue> Value(const std::string& group, const std::string& name) const;
  /// Removes the value under group/name, if any.
  void Remove(const std::string& group, const std::string& name);
  /// Number of stored values.
  std::size_t Size() const { return values_.size(); }

private:
  std::map<std::pair<std::string, std::string>, TValue> values_;
};

/// Parses the whole of text as a decimal integer in the range of int ("-12", not " 12", "12.0",
/// "+12" or "0x1F"); nothing when it does not.
std::optional<int> ParseSettingsInteger(std::string_view text);
/// Parses the whole of text as a finite real with "." as decimal separator ("0.0001", "1e-07");
/// nothing when it does not, or for "inf" and "nan".
std::optional<double> ParseSettingsReal(std::string_view text);
/// Parses "true" or "false" (any case); nothing for any other text.
std::optional<bool> ParseSettingsBoolean(std::string_view text);
/// The shortest text of a real in general format that parses back to exactly the same value
/// ("0.0001", "1e-07", "5000").
std::string FormatSettingsReal(double value);

}  // namespace aquarond
