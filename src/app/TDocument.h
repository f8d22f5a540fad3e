#pragma once
/// The one model of the program with its file registry, options and file commands, as the
/// windows see it: every change that views must follow is announced by a signal.

#include <QObject>
#include <QString>
#include <optional>

#include "TQtPrompt.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

namespace aquarond {

/// Owns the model, the registry of its files, the program options and the file commands over
/// them. The file commands ask the user through Qt dialogs until a window sets another prompt.
/// Emits networkChanged when a model, network or project was opened or the model cleared, and
/// dataChanged when other data was read, created or closed. Lives on the user-interface thread.
class TDocument : public QObject {
  Q_OBJECT
public:
  explicit TDocument(QObject* parent = nullptr);

  TModel& Model() { return model_; }
  const TModel& Model() const { return model_; }
  TBestanden& Registry() { return registry_; }
  TGlobalOptions& Options() { return options_; }
  /// The file commands (open by extension, save all, the save-changes query, ...).
  TEFileInOut& FileInOut() { return fileInOut_; }
  /// The Qt dialogs the file commands ask by default.
  TQtPrompt& Dialogs() { return dialogs_; }

signals:
  /// The network or the whole model was replaced.
  void networkChanged();
  /// Data of the model was read, created or closed.
  void dataChanged();

private:
  TModel model_;
  TBestanden registry_;
  TGlobalOptions options_;
  TQtPrompt dialogs_;
  TEFileInOut fileInOut_;
};

}  // namespace aquarond
