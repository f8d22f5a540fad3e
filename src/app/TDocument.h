#pragma once
/// The one model of the program with its file registry and options, as the windows see it:
/// every change that views must follow is announced by a signal.

#include <QObject>
#include <QString>

#include "files/TBestanden.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

namespace aquarond {

/// Owns the model, the registry of its files and the program options; emits networkChanged
/// when a model or network was opened or cleared. Lives on the user-interface thread.
class TDocument : public QObject {
  Q_OBJECT
public:
  explicit TDocument(QObject* parent = nullptr);

  TModel& Model() { return model_; }
  const TModel& Model() const { return model_; }
  TBestanden& Registry() { return registry_; }
  TGlobalOptions& Options() { return options_; }

  /// Opens a model (".fem") or network (".fen", with aquiferCount aquifers) by its extension.
  /// Throws TAquarondError with the message to show; the model is empty after a failure.
  void Open(const QString& fileName, int aquiferCount);

signals:
  /// The network or the whole model was replaced.
  void networkChanged();

private:
  TModel model_;
  TBestanden registry_;
  TGlobalOptions options_;
};

}  // namespace aquarond
