// The settings as the program reads them from the user's store, where every value is text:
// lines "group/name=value" fill a store that parses values as the platform's store does. Read
// settings write a store that reads again to the same settings.

#include <map>

#include "FuzzSupport.h"
#include "options/TGlobalOptions.h"
#include "support/TSettingsStore.h"

using namespace aquarond;

namespace {

/// A store of texts, read with the parsing of the platform's store.
class TTextStore final : public TSettingsStore {
public:
  // Answers the stored text as it was written, or nullopt when that group and name were never
  // written.
  std::optional<std::string> ReadString(const std::string& group, const std::string& name) const override {
    const auto found = values_.find({group, name});
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }
  // Each typed read goes through the stored text, so a value given as a line of input parses
  // exactly as the platform's store would parse it; a missing name gives nullopt.
  std::optional<int> ReadInteger(const std::string& group, const std::string& name) const override {
    const auto text = ReadString(group, name);
    return text ? ParseSettingsInteger(*text) : std::nullopt;
  }
  std::optional<double> ReadReal(const std::string& group, const std::string& name) const override {
    const auto text = ReadString(group, name);
    return text ? ParseSettingsReal(*text) : std::nullopt;
  }
  std::optional<bool> ReadBoolean(const std::string& group, const std::string& name) const override {
    const auto text = ReadString(group, name);
    return text ? ParseSettingsBoolean(*text) : std::nullopt;
  }
  // Writing a group and name again replaces the earlier value, so with duplicate input lines the
  // last one wins.
  void WriteString(const std::string& group, const std::string& name, const std::string& value) override {
    values_[{group, name}] = value;
  }
  void WriteInteger(const std::string& group, const std::string& name, int value) override {
    values_[{group, name}] = std::to_string(value);
  }
  void WriteReal(const std::string& group, const std::string& name, double value) override {
    values_[{group, name}] = FormatSettingsReal(value);
  }
  void WriteBoolean(const std::string& group, const std::string& name, bool value) override {
    // Booleans are written as "true" or "false", the texts ParseSettingsBoolean reads back.
    values_[{group, name}] = value ? "true" : "false";
  }
  // The whole map, so that two stores can be compared key by key and text by text.
  const std::map<std::pair<std::string, std::string>, std::string>& Values() const { return values_; }

private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace

// Splits the input at '\n'. A line is kept only when a '/' comes before its first '='. Example:
// "a/b/c=1=2" gives group "a", name "b/c", value "1=2", while "x=1/y" is skipped. A '\r' before
// the newline stays in the value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  TTextStore store;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(begin, end - begin);
    const std::size_t slash = line.find('/');
    const std::size_t equals = line.find('=');
    if (slash != std::string_view::npos && equals != std::string_view::npos && slash < equals) {
      store.WriteString(std::string(line.substr(0, slash)), std::string(line.substr(slash + 1, equals - slash - 1)),
                        std::string(line.substr(equals + 1)));
    }
    // At the last line end equals the size, so begin passes the size and the loop stops.
    begin = end + 1;
  }
  TGlobalOptions options;
  options.LoadFromRegistry(store);
  TTextStore written;
  options.SaveToRegistry(written);
  TGlobalOptions again;
  again.LoadFromRegistry(written);
  TTextStore writtenAgain;
  again.SaveToRegistry(writtenAgain);
  // The input itself is not compared, since loading may change or drop its values. Only the first
  // write and the second must match.
  fuzz::Require(writtenAgain.Values() == written.Values(), "settings read back the same");
  return 0;
}
