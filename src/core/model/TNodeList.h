#pragma once
/// The list of node references with 1-based positions: the model's list of all nodes and every
/// node's neighbour list.

#include <cstddef>
#include <vector>

#include "support/Index.h"
#include "support/Limits.h"

namespace aquarond {

class Tnode;

/// Ordered list of node references, positions 1 .. Count. The list never owns or frees a node:
/// the model owns its nodes (TModel), a neighbour list only refers to them. No list holds more
/// than MaxNodes entries.
///
/// Reads outside 1 .. Count give no node (nullptr). Writes, insertions and deletions at a
/// position the list does not hold throw TDataError("No access to node <position>"); a request
/// for more than MaxNodes entries throws TDataError("To many nodes"). A failed call leaves the
/// list unchanged.
class TNodeList {
public:
  TNodeList() = default;

  /// Number of entries.
  int Count() const { return static_cast<int>(items_.size()); }
  /// Number of entries the list has room for before it grows (Count .. MaxNodes).
  int Capacity() const { return capacity_; }

  /// Node at 1-based position, or nullptr when the position lies outside 1 .. Count.
  Tnode* Get(int position) const {
    return position >= 1 && position <= Count() ? items_[ZeroBased(position)] : nullptr;
  }
  /// Same as Get.
  Tnode* operator[](int position) const { return Get(position); }
  /// Replaces the entry at 1-based position 1 .. Count; throws "No access to node <position>"
  /// outside.
  void Put(int position, Tnode* node);

  /// Appends a node, growing the capacity first when full. Returns the 0-based position of the
  /// new entry (the old Count). Throws "To many nodes" when the list already holds MaxNodes.
  int Add(Tnode* node);
  /// Inserts a node at 1-based position 1 .. Count + 1, moving the entries from there one place
  /// up. Throws "No access to node <position>" outside that range and "To many nodes" when the
  /// list already holds MaxNodes.
  void Insert(int position, Tnode* node);
  /// Removes the entry at 1-based position 1 .. Count, moving later entries down; never frees
  /// the node. Throws "No access to node <position>" outside.
  void Delete(int position);
  /// First 1-based position holding node, or -1.
  int IndexOf(const Tnode* node) const;

  /// Capacity + 100, limited to MaxNodes.
  void Grow();
  /// Sets the capacity to n, raised to Count when smaller and lowered to MaxNodes when larger.
  void SetCapacity(int n);
  /// Sets the number of entries: new entries are nullptr, entries beyond n are dropped (not
  /// freed). Throws "To many nodes" for n > MaxNodes and "No access to node <n>" for n < 0.
  void SetCount(int n);
  /// Empties the list and its capacity; frees no node.
  void Clear();
  /// Removes the nullptr entries, keeping the order of the others.
  void Pack();

  /// Iteration over the entries in list order (Tnode*).
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  [[noreturn]] static void ThrowNoAccess(int position);
  [[noreturn]] static void ThrowTooMany();

  std::vector<Tnode*> items_;  ///< the entries, Count of them; not owned
  int capacity_ = 0;           ///< logical capacity, Count .. MaxNodes
};

}  // namespace aquarond
