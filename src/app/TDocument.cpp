#include "TDocument.h"

#include "files/OpenModel.h"

namespace aquarond {

TDocument::TDocument(QObject* parent) : QObject(parent) {
  model_.SetRegistryLink(&registry_);
  options_.LoadDefaults();
}

void TDocument::Open(const QString& fileName, int aquiferCount) {
  try {
    OpenModelByExtension(model_, registry_, fileName.toStdString(), aquiferCount);
  } catch (...) {
    emit networkChanged();
    throw;
  }
  emit networkChanged();
}

}  // namespace aquarond
