/*
 * Loads the default options and routes the file commands' hooks: a replaced model emits
 * networkChanged, and changed data or top system emits dataChanged.
 */
#include "TDocument.h"

namespace aquarond {

TDocument::TDocument(QObject* parent)
    : QObject(parent), fileInOut_(model_, registry_, options_.CalcOptions, dialogs_) {
  options_.LoadDefaults();
  fileInOut_.Hooks.ModelReplaced = [this] { emit networkChanged(); };
  fileInOut_.Hooks.DataChanged = [this] { emit dataChanged(); };
  fileInOut_.Hooks.TopSystemChanged = [this] { emit dataChanged(); };
}

}  // namespace aquarond
