/*
 * Keeps each top-system data set as a flat list of doubles, in per-node blocks, so one value is
 * found with BlockStart(node, valuesPerNode) plus the quantity's offset. Locate turns a (kind,
 * index) pair into the list, block size and offset; GetTop, SetTop, ListOf and List all build on
 * it. Creating or removing a set also reports to the optional registry link, one file at a time
 * through FileOfQuantity. ForEachList visits every existing list with its block size, which lets
 * node insertion, deletion, reordering and averaging keep all sets aligned to the same node
 * numbering.
 */
#include "model/TTopSystem.h"

#include <algorithm>

#include "model/TParamLaag.h"
#include "model/TRegistryLink.h"

namespace aquarond {

namespace {
constexpr int DrainValues = 2;  // DH, DC
constexpr int RiverValues = 3;  // RH, RC, RI
constexpr int ThreeValues = 3;  // evaporation L, H, M; wadi L, H, C
constexpr int MaxDrainSystems = 3;
constexpr int MaxRiverSystems = 2;
const char* const NewXtraName = "...";

std::size_t At(int position) { return static_cast<std::size_t>(position); }
}  // namespace

// Gives the block size of the list holding kind: 1 for precipitation and registers, 2 for drains,
// 3 for rivers, evaporation and wadi.
int TTopSystem::ValuesPerNode(int kind) {
  switch (kind) {
    case ParamKind::Precipitation:
    case ParamKind::Xtra: return 1;
    case ParamKind::DrainLevel:
    case ParamKind::DrainResistance: return DrainValues;
    case ParamKind::RiverLevel:
    case ParamKind::RiverResistance:
    case ParamKind::RiverInfiltration:
    case ParamKind::EvaporationL:
    case ParamKind::EvaporationH:
    case ParamKind::EvaporationM:
    case ParamKind::WadiL:
    case ParamKind::WadiH:
    case ParamKind::WadiC: return ThreeValues;
    default: return 0;
  }
}

// Returns an empty slot (null List) when the system or register does not exist. The offset is the
// kind's place within its block, so RiverInfiltration (23) minus RiverLevel (21) gives offset 2.
// Precipitation, evaporation and wadi ignore index.
TTopSystem::TSlotRef TTopSystem::Locate(int kind, int index) {
  switch (kind) {
    case ParamKind::Precipitation: return precipitationCount_ > 0 ? TSlotRef{&precipitation_, 1, 0} : TSlotRef{};
    case ParamKind::DrainLevel:
    case ParamKind::DrainResistance:
      if (index < 1 || index > drainCount_) return {};
      return {&drains_[ZeroBased(index)], DrainValues, kind - ParamKind::DrainLevel};
    case ParamKind::RiverLevel:
    case ParamKind::RiverResistance:
    case ParamKind::RiverInfiltration:
      if (index < 1 || index > riverCount_) return {};
      return {&rivers_[ZeroBased(index)], RiverValues, kind - ParamKind::RiverLevel};
    case ParamKind::EvaporationL:
    case ParamKind::EvaporationH:
    case ParamKind::EvaporationM:
      return evaporationCount_ > 0 ? TSlotRef{&evaporation_, ThreeValues, kind - ParamKind::EvaporationL} : TSlotRef{};
    case ParamKind::WadiL:
    case ParamKind::WadiH:
    case ParamKind::WadiC: return wadiCount_ > 0 ? TSlotRef{&wadi_, ThreeValues, kind - ParamKind::WadiL} : TSlotRef{};
    case ParamKind::Xtra:
      if (index < 1 || index > XtraCount()) return {};
      return {&xtra_[ZeroBased(index)], 1, 0};
    default: return {};
  }
}

const std::vector<double>* TTopSystem::ListOf(int kind, int index) const {
  // The const_cast is only used to reach Locate; the list is returned read-only.
  return const_cast<TTopSystem*>(this)->Locate(kind, index).List;
}

double TTopSystem::GetTop(int node, int index, int kind) const {
  const TSlotRef slot = const_cast<TTopSystem*>(this)->Locate(kind, index);
  // Returns 0 for a missing set or a node below 1. A node past the list's end also returns 0,
  // through the bounds check below.
  if (slot.List == nullptr || node < 1) return 0.0;
  // For RI of river system 1 at node 4: BlockStart(4, 3) = 9, plus offset 2, gives position 11.
  const std::size_t position = BlockStart(node, slot.ValuesPerNode) + At(slot.Offset);
  return position < slot.List->size() ? (*slot.List)[position] : 0.0;
}

void TTopSystem::SetTop(int node, int index, double value, int kind) {
  const TSlotRef slot = Locate(kind, index);
  if (slot.List == nullptr || node < 1) return;
  const std::size_t position = BlockStart(node, slot.ValuesPerNode) + At(slot.Offset);
  if (position < slot.List->size()) (*slot.List)[position] = value;
}

const std::vector<double>& TTopSystem::List(int kind, int index) const {
  // A static empty list lets the caller receive a reference even when the set is absent.
  static const std::vector<double> none;
  const std::vector<double>* list = ListOf(kind, index);
  return list ? *list : none;
}

// Registers one file per kind in firstKind .. lastKind. FileOfQuantity ignores number for
// precipitation, evaporation and wadi, so 0 or 1 serves there.
void TTopSystem::RegisterFilesOf(int firstKind, int lastKind, int number) {
  if (registry_ == nullptr) return;
  for (int kind = firstKind; kind <= lastKind; ++kind)
    if (auto file = FileOfQuantity(kind, number)) registry_->RegisterUntitled(*file);
}

bool TTopSystem::AddDrainSystem(int nodeCount) {
  if (drainCount_ >= MaxDrainSystems) return false;
  // Reuses the array slot of the next system. Slot drainCount_ is the new system's 0-based
  // position, and assign overwrites any values left over.
  drains_[At(drainCount_)].assign(At(DrainValues * nodeCount), 0.0);
  ++drainCount_;
  // Registers after the increment, so the number passed is the new system's 1-based number.
  RegisterFilesOf(ParamKind::DrainLevel, ParamKind::DrainResistance, drainCount_);
  return true;
}

bool TTopSystem::AddRiverSystem(int nodeCount) {
  if (riverCount_ >= MaxRiverSystems) return false;
  rivers_[At(riverCount_)].assign(At(RiverValues * nodeCount), 0.0);
  ++riverCount_;
  RegisterFilesOf(ParamKind::RiverLevel, ParamKind::RiverInfiltration, riverCount_);
  return true;
}

bool TTopSystem::CreateEvaporation(int nodeCount) {
  if (evaporationCount_ > 0) return false;
  evaporation_.assign(At(ThreeValues * nodeCount), 0.0);
  evaporationCount_ = 1;
  RegisterFilesOf(ParamKind::EvaporationL, ParamKind::EvaporationM, 1);
  return true;
}

bool TTopSystem::CreateWadiRecharge(int nodeCount) {
  if (wadiCount_ > 0) return false;
  wadi_.assign(At(ThreeValues * nodeCount), 0.0);
  wadiCount_ = 1;
  RegisterFilesOf(ParamKind::WadiL, ParamKind::WadiC, 1);
  return true;
}

bool TTopSystem::CreatePrecipitation(int nodeCount) {
  if (precipitationCount_ > 0) return false;
  precipitation_.assign(At(nodeCount), 0.0);
  precipitationCount_ = 1;
  RegisterFilesOf(ParamKind::Precipitation, ParamKind::Precipitation, 0);
  return true;
}

void TTopSystem::Remove(int kind, int index) {
  const auto tell = [this](TFileKind fileKind, int number) {
    if (registry_ != nullptr) registry_->UnregisterDataSet(fileKind, number);
  };
  switch (kind) {
    case ParamKind::Precipitation:
      if (precipitationCount_ == 0) return;
      precipitation_.clear();
      precipitationCount_ = 0;
      tell(TFileKind::Precipitation, 0);
      break;
    case ParamKind::DrainLevel:
    case ParamKind::DrainResistance:
      if (index < 1 || index > drainCount_) return;
      // Moves systems index + 1 .. count down one slot, then clears the freed last slot. This
      // renumbering matches the registry's own move-down for UnregisterDataSet.
      std::move(drains_.begin() + index, drains_.begin() + drainCount_, drains_.begin() + Offset(index));
      drains_[ZeroBased(drainCount_)].clear();
      --drainCount_;
      tell(TFileKind::Drain, index);
      break;
    case ParamKind::RiverLevel:
    case ParamKind::RiverResistance:
    case ParamKind::RiverInfiltration:
      if (index < 1 || index > riverCount_) return;
      std::move(rivers_.begin() + index, rivers_.begin() + riverCount_, rivers_.begin() + Offset(index));
      rivers_[ZeroBased(riverCount_)].clear();
      --riverCount_;
      tell(TFileKind::River, index);
      break;
    case ParamKind::EvaporationL:
    case ParamKind::EvaporationH:
    case ParamKind::EvaporationM:
      if (evaporationCount_ == 0) return;
      evaporation_.clear();
      evaporationCount_ = 0;
      tell(TFileKind::Evaporation, 0);
      break;
    case ParamKind::WadiL:
    case ParamKind::WadiH:
    case ParamKind::WadiC:
      if (wadiCount_ == 0) return;
      wadi_.clear();
      wadiCount_ = 0;
      tell(TFileKind::Wadi, 0);
      break;
    case ParamKind::Xtra:
      // Registers and names are dropped together, and the registry is told only if either one
      // existed.
      if (xtra_.empty() && xtraNames_.empty()) return;
      xtra_.clear();
      xtraNames_.clear();
      tell(TFileKind::Extra, 0);
      break;
    default: break;
  }
}

// Drains and rivers are removed highest first, so no system has to shift down. The registry gets
// one unregister call per removed set.
void TTopSystem::RemoveAll() {
  while (drainCount_ > 0) Remove(ParamKind::DrainLevel, drainCount_);
  while (riverCount_ > 0) Remove(ParamKind::RiverLevel, riverCount_);
  Remove(ParamKind::Precipitation, 0);
  Remove(ParamKind::EvaporationL, 1);
  Remove(ParamKind::WadiL, 1);
  Remove(ParamKind::Xtra, 0);
}

void TTopSystem::SetXtraCount(int nodeCount, int count) {
  const bool hadNone = xtra_.empty();
  // A negative count is treated as 0, which frees every register.
  count = std::max(count, 0);
  while (XtraCount() > count) xtra_.pop_back();
  while (XtraCount() < count) xtra_.emplace_back(At(nodeCount), 0.0);
  // One name per register: names set ahead of the registers are kept.
  xtraNames_.resize(At(count), NewXtraName);
  // The extra file is registered only on the change from no registers to some.
  if (hadNone && count > 0 && registry_ != nullptr) registry_->RegisterUntitled({TFileKind::Extra, 0, 0});
}

void TTopSystem::InsertXtraRegister(int nodeCount, int index) {
  if (index < 1 || index > XtraCount() + 1) return;
  const bool hadNone = xtra_.empty();
  xtra_.insert(xtra_.begin() + Offset(index), std::vector<double>(At(nodeCount), 0.0));
  // Pads the names out to index - 1 first, so the inserted name lands at the same position as its
  // register.
  if (xtraNames_.size() < ZeroBased(index)) xtraNames_.resize(ZeroBased(index), NewXtraName);
  xtraNames_.insert(xtraNames_.begin() + Offset(index), NewXtraName);
  if (hadNone && registry_ != nullptr) registry_->RegisterUntitled({TFileKind::Extra, 0, 0});
}

void TTopSystem::DeleteXtraRegister(int index) {
  if (index < 1 || index > XtraCount()) return;
  xtra_.erase(xtra_.begin() + Offset(index));
  // Erases the name only if one exists at that position, since the names can be shorter than the
  // registers.
  if (ZeroBased(index) < xtraNames_.size()) xtraNames_.erase(xtraNames_.begin() + Offset(index));
}

std::string TTopSystem::XtraName(int index) const {
  return index >= 1 && ZeroBased(index) < xtraNames_.size() ? xtraNames_[ZeroBased(index)] : std::string();
}

void TTopSystem::SetXtraName(int index, const std::string& name) {
  if (index < 1) return;
  // Naming a register past the present names pads them with "..." up to index. This may name
  // registers that do not exist yet, which SetXtraCount then keeps.
  if (xtraNames_.size() < At(index)) xtraNames_.resize(At(index), NewXtraName);
  xtraNames_[ZeroBased(index)] = name;
}

int TTopSystem::CountNonZeroXtra(int index) const {
  if (index < 1 || index > XtraCount()) return 0;
  const auto& list = xtra_[ZeroBased(index)];
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](double v) { return v != 0.0; }));
}

template <typename F>
void TTopSystem::ForEachList(F&& visit) {
  // Visits only existing sets, in the order drains, rivers, evaporation, precipitation, wadi,
  // registers, each with its block size.
  for (int s = 0; s < drainCount_; ++s) visit(drains_[At(s)], DrainValues);
  for (int s = 0; s < riverCount_; ++s) visit(rivers_[At(s)], RiverValues);
  if (evaporationCount_ > 0) visit(evaporation_, ThreeValues);
  if (precipitationCount_ > 0) visit(precipitation_, 1);
  if (wadiCount_ > 0) visit(wadi_, ThreeValues);
  for (auto& registerValues : xtra_) visit(registerValues, 1);
}

void TTopSystem::InsertNodeSlot(int position) {
  ForEachList([position](std::vector<double>& list, int perNode) {
    // A position up to nodes + 1 is allowed and appends at the end. With 2 river nodes (size 6),
    // position 3 gives BlockStart 6, which is not past the size, so the block goes at the end.
    if (position < 1 || BlockStart(position, perNode) > list.size()) return;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(BlockStart(position, perNode)), At(perNode), 0.0);
  });
}

void TTopSystem::DeleteNodeSlot(int position) {
  ForEachList([position](std::vector<double>& list, int perNode) {
    // Checks that the whole block exists: the end of the block, BlockStart(position + 1), must not
    // be past the list size.
    if (position < 1 || BlockStart(position + 1, perNode) > list.size()) return;
    const auto start = list.begin() + static_cast<std::ptrdiff_t>(BlockStart(position, perNode));
    list.erase(start, start + perNode);
  });
}

void TTopSystem::SetCapacity(int nodeCount) {
  // Only reserves capacity, so the list sizes and values stay unchanged.
  ForEachList([nodeCount](std::vector<double>& list, int perNode) { list.reserve(At(nodeCount * perNode)); });
}

void TTopSystem::ApplyNodeOrder(const std::vector<int>& oldNumberOfNew) {
  ForEachList([&](std::vector<double>& list, int perNode) {
    const int nodes = static_cast<int>(list.size()) / perNode;
    // A list is left untouched if any old number falls outside its node count. The other lists are
    // still reordered.
    if (std::any_of(oldNumberOfNew.begin(), oldNumberOfNew.end(), [nodes](int n) { return n < 1 || n > nodes; }))
      return;
    std::vector<double> reordered;
    reordered.reserve(list.size());
    // For drains (2 per node), [a1,b1,a2,b2] with order {2,1} becomes [a2,b2,a1,b1]. The new
    // length is the order's size times the block size.
    for (int oldNumber : oldNumberOfNew) {
      const auto start = list.begin() + static_cast<std::ptrdiff_t>(BlockStart(oldNumber, perNode));
      reordered.insert(reordered.end(), start, start + perNode);
    }
    list = std::move(reordered);
  });
}

void TTopSystem::AverageNode(int newNode, int a, int b) {
  ForEachList([&](std::vector<double>& list, int perNode) {
    const int nodes = static_cast<int>(list.size()) / perNode;
    // Lists whose node count does not cover all three nodes are skipped.
    if (newNode < 1 || a < 1 || b < 1 || newNode > nodes || a > nodes || b > nodes) return;
    // Each value in the block is averaged on its own. For a river, RH, RC and RI of newNode each
    // become the mean of nodes a and b.
    for (int v = 0; v < perNode; ++v)
      list[BlockStart(newNode, perNode) + At(v)] =
          (list[BlockStart(a, perNode) + At(v)] + list[BlockStart(b, perNode) + At(v)]) / 2.0;
  });
}

}  // namespace aquarond
