#include "files/TBestanden.h"

#include <algorithm>
#include <utility>

#include "files/ModelIdentity.h"

namespace aquarond {

// --- TCustomfile -------------------------------------------------------------------------------

TCustomfile::TCustomfile(TBestanden& registry, int sortKey, TFileKind kind, std::string shortTitle, std::string title,
                         std::string projectKey, bool useDefaultExt, std::string filter, std::string defaultExt)
    : Registry(&registry),
      SortKey(sortKey),
      Kind(kind),
      ShortTitle(std::move(shortTitle)),
      Title(std::move(title)),
      ProjectKey(std::move(projectKey)),
      UseDefaultExt(useDefaultExt),
      Filter(std::move(filter)),
      DefaultExt(std::move(defaultExt)) {}

void TCustomfile::Reset() {
  FileName = UntitledName;
  Modified = false;
  InUse = false;
}

TFemFile::TFemFile(TBestanden& registry)
    : TCustomfile(registry, 100, TFileKind::Model, "Base-model", "Base-model", "Base-model", true,
                  "Model files (*.fem)|*.fem|All files (*.*)|*.*", ".fem") {}

// --- TBestanden --------------------------------------------------------------------------------

TBestanden::TBestanden() : model_(*this) {}

TCustomfile* TBestanden::FileOf(const TFileRef& ref) {
  switch (ref.Kind) {
    case TFileKind::Model:
      return &model_;
    default:
      return nullptr;
  }
}

void TBestanden::AddToInUse(TCustomfile& file) {
  if (file.InUse) return;
  const auto before = std::find_if(inUse_.begin(), inUse_.end(),
                                   [&file](const TCustomfile* other) { return other->OrderKey() > file.OrderKey(); });
  inUse_.insert(before, &file);
  file.InUse = true;
}

void TBestanden::Unregister(TCustomfile& file) {
  std::erase(inUse_, &file);
  file.Reset();
}

void TBestanden::RegisterModel(const std::string& fileName, bool matched) {
  AddToInUse(model_);
  model_.FileName = fileName;
  model_.Modified = fileName == UntitledName || !matched;
}

void TBestanden::RememberOpenDir(const std::filesystem::path& fileName) {
  OpenDir = fileName.parent_path().string();
}

void TBestanden::RememberSaveDir(const std::filesystem::path& fileName) {
  SaveDir = fileName.parent_path().string();
}

void TBestanden::NewIdentity() {
  ModelIdentity = CurrentIdentity();
}

std::string TBestanden::IdentityText() const {
  return IdentityTextOf(ModelIdentity);
}

void TBestanden::SetIdentityText(std::string_view text) {
  ModelIdentity = IdentityOfText(text);
}

void TBestanden::MarkFileModified(const TFileRef& file) {
  if (TCustomfile* target = FileOf(file); target != nullptr && target->InUse) target->Modified = true;
}

void TBestanden::RegisterUntitled(const TFileRef& file) {
  TCustomfile* target = FileOf(file);
  if (target == nullptr || target->InUse) return;
  AddToInUse(*target);
  target->FileName = UntitledName;
  target->Modified = true;
}

void TBestanden::UnregisterDataSet(TFileKind kind, int number) {
  if (TCustomfile* target = FileOf(TFileRef{kind, number, 0}); target != nullptr && target->InUse) Unregister(*target);
}

void TBestanden::CloseModelFiles() {
  // The thickness, anisotropy, storativity and label files join here once the registry keeps them.
  if (model_.InUse) Unregister(model_);
}

}  // namespace aquarond
