/*
 * Implements the scripted prompt, which answers from the queued lists of the front and records
 * each call in Log, with file dialogs also recorded in Dialogs. The front of a list is consumed by
 * one call. An entry of nothing in Files or Integers acts as a cancelled dialog.
 */
#include "files/TPrompt.h"

namespace aquarond {

TAnswer TScriptedPrompt::Ask(const std::string& question, TButtons buttons) {
  Log.push_back("ask: " + question);
  if (Answers.empty()) return DefaultAnswer;
  TAnswer answer = Answers.front();
  Answers.pop_front();
  // A scripted Cancel is turned into No when only Yes and No are offered, so one script also fits
  // questions without a Cancel button.
  if (answer == TAnswer::Cancel && buttons == TButtons::YesNo) answer = TAnswer::No;
  return answer;
}

void TScriptedPrompt::Show(TMessageKind kind, const std::string& message) {
  const char* prefix = kind == TMessageKind::Error     ? "error: "
                       : kind == TMessageKind::Warning ? "warning: "
                                                       : "information: ";
  Log.push_back(prefix + message);
}

std::optional<std::string> TScriptedPrompt::ChooseOpenFile(const TFileDialogRequest& request) {
  Log.push_back("open: " + request.Title);
  Dialogs.push_back(request);
  if (Files.empty()) return std::nullopt;
  auto file = Files.front();
  Files.pop_front();
  return file;
}

std::optional<std::string> TScriptedPrompt::ChooseSaveFile(const TFileDialogRequest& request) {
  Log.push_back("save: " + request.Title);
  Dialogs.push_back(request);
  if (Files.empty()) return std::nullopt;
  auto file = Files.front();
  Files.pop_front();
  return file;
}

// The label and the range are not used: an empty list gives the proposed value, and a queued value
// is returned as it stands.
std::optional<int> TScriptedPrompt::AskInteger(const std::string& title, const std::string&, int, int, int proposed) {
  Log.push_back("integer: " + title);
  if (Integers.empty()) return proposed;
  auto value = Integers.front();
  Integers.pop_front();
  return value;
}

}  // namespace aquarond
