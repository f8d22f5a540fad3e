#pragma once
// A scripted prompt that also collects the texts of the messages it was shown.

#include <QString>
#include <QStringList>

#include "files/TPrompt.h"

namespace aquarond::test {

/// TScriptedPrompt whose shown messages (errors, warnings, information) are appended to texts.
class TMessagePrompt : public TScriptedPrompt {
public:
  explicit TMessagePrompt(QStringList& texts) : texts_(texts) {}
  void Show(TMessageKind kind, const std::string& message) override {
    TScriptedPrompt::Show(kind, message);
    texts_ << QString::fromStdString(message);
  }

private:
  QStringList& texts_;
};

}  // namespace aquarond::test
