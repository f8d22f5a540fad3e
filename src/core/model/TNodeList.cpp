/*
 * Bounds-checked 1-based list of node references. Each changing call checks the position and the
 * MaxNodes limit before it touches items_, so a throw leaves the list unchanged. capacity_ is only
 * a logical figure kept between Count and MaxNodes: Add and Insert raise it by 100 when it is
 * full, while std::vector handles the real storage.
 */
#include "model/TNodeList.h"

#include <algorithm>
#include <string>

#include "support/Errors.h"

namespace aquarond {

void TNodeList::ThrowNoAccess(int position) { throw TDataError("No access to node " + std::to_string(position)); }

void TNodeList::ThrowTooMany() { throw TDataError("To many nodes"); }

void TNodeList::Put(int position, Tnode* node) {
  if (position < 1 || position > Count()) ThrowNoAccess(position);
  items_[ZeroBased(position)] = node;
}

int TNodeList::Add(Tnode* node) {
  const int oldCount = Count();
  if (oldCount >= MaxNodes) ThrowTooMany();
  if (oldCount == capacity_) Grow();
  items_.push_back(node);
  // The old count is the 0-based position of the new entry, so the first Add returns 0.
  return oldCount;
}

void TNodeList::Insert(int position, Tnode* node) {
  // Count + 1 is allowed and appends the node at the end.
  if (position < 1 || position > Count() + 1) ThrowNoAccess(position);
  if (Count() >= MaxNodes) ThrowTooMany();
  if (Count() == capacity_) Grow();
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(ZeroBased(position)), node);
}

void TNodeList::Delete(int position) {
  if (position < 1 || position > Count()) ThrowNoAccess(position);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(ZeroBased(position)));
}

int TNodeList::IndexOf(const Tnode* node) const {
  const auto found = std::find(items_.begin(), items_.end(), node);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin()) + 1;
}

void TNodeList::Grow() { SetCapacity(capacity_ + 100); }

void TNodeList::SetCapacity(int n) {
  // Example: a request of 50 with 80 entries gives 80; the lower bound never exceeds MaxNodes
  // because no list holds more.
  capacity_ = std::clamp(n, Count(), MaxNodes);
  if (capacity_ == 0) {
    items_.shrink_to_fit();
  }
}

void TNodeList::SetCount(int n) {
  if (n > MaxNodes) ThrowTooMany();
  if (n < 0) ThrowNoAccess(n);
  // Capacity is only raised here and never lowered.
  if (n > capacity_) capacity_ = n;
  items_.resize(static_cast<std::size_t>(n), nullptr);
}

void TNodeList::Clear() {
  // The count drops to 0 first, so SetCapacity clamps to 0 and releases the storage.
  SetCount(0);
  SetCapacity(0);
}

void TNodeList::Pack() { std::erase(items_, nullptr); }

}  // namespace aquarond
