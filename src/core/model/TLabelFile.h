#pragma once
/// One label set: its name and its list of distinct label names. A node holds, per set, the
/// index of its name in the list or -1 (Tnode::Labels). The operations that touch the nodes
/// (LabelText, SetLabelByName, ClearLabelSet, AddLabelSet, DeleteLabelSet, NodesWithLabelText)
/// are on TModel.

#include <string>
#include <utility>
#include <vector>

namespace aquarond {

/// A label set. Names are indexed from 0 (the value a node stores); SetName is "label <k>" for
/// a set created empty, or the name read from its file. Owned by the model.
class TLabelFile {
public:
  TLabelFile() = default;
  /// An empty set with that name.
  explicit TLabelFile(std::string setName) : SetName(std::move(setName)) {}

  /// Index (from 0) of the first name equal to name (case-sensitive), or -1.
  int FindName(const std::string& name) const;
  /// The name at index (from 0), or "" when the index is -1 or outside the names.
  std::string NameAt(int index) const;
  /// Index of name, appending it first when it is new; -1 for an empty name.
  int IndexOfOrAdd(const std::string& name);

  bool operator==(const TLabelFile&) const = default;

  std::vector<std::string> Names;  ///< distinct label names, index from 0
  std::string SetName;             ///< the set's name ("label <k>" when created)
};

}  // namespace aquarond
