#pragma once
/// A registry link that records what the model told it, as short readable lines:
///   "modified Drain 2 19", "untitled Label 3 0", "unregister River 1", "close model files".

#include <string>
#include <vector>

#include "model/TRegistryLink.h"

namespace aquarond::test {

/// Name of a file kind as used in the recorded lines.
inline std::string FileKindName(TFileKind kind) {
  switch (kind) {
    case TFileKind::Model: return "Model";
    case TFileKind::Label: return "Label";
    case TFileKind::Thickness: return "Thickness";
    case TFileKind::Anisotropy: return "Anisotropy";
    case TFileKind::Storativity: return "Storativity";
    case TFileKind::Precipitation: return "Precipitation";
    case TFileKind::River: return "River";
    case TFileKind::Drain: return "Drain";
    case TFileKind::Evaporation: return "Evaporation";
    case TFileKind::Wadi: return "Wadi";
    case TFileKind::Extra: return "Extra";
    case TFileKind::Batch: return "Batch";
  }
  return "?";
}

/// "Kind Number QuantityKind" of a file.
inline std::string FileText(const TFileRef& file) {
  return FileKindName(file.Kind) + " " + std::to_string(file.Number) + " " + std::to_string(file.QuantityKind);
}

/// Records every call in Calls; Take() hands the lines over and starts afresh.
class TRecordingRegistry : public TRegistryLink {
public:
  void MarkFileModified(const TFileRef& file) override { Calls.push_back("modified " + FileText(file)); }
  void RegisterUntitled(const TFileRef& file) override { Calls.push_back("untitled " + FileText(file)); }
  void UnregisterDataSet(TFileKind kind, int number) override {
    Calls.push_back("unregister " + FileKindName(kind) + " " + std::to_string(number));
  }
  void CloseModelFiles() override { Calls.push_back("close model files"); }

  /// The recorded lines; the record is emptied.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(Calls);
    return taken;
  }

  std::vector<std::string> Calls;
};

}  // namespace aquarond::test
