#pragma once
/// How file commands talk to the user: questions, file choices and messages. The window
/// implements it with dialogs; the batch runner and the tests answer from a script.

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace aquarond {

/// Buttons of a question.
enum class TButtons { YesNo, YesNoCancel };
/// The answer to a question.
enum class TAnswer { Yes, No, Cancel };
/// Kind of a message box.
enum class TMessageKind { Error, Warning, Information };

/// What a file dialog shows: title, filter ("Text (*.ext)|*.ext|..."), proposed name, folder.
struct TFileDialogRequest {
  std::string Title;
  std::string Filter;
  int FilterIndex = 1;     ///< 1-based entry of Filter selected at first
  std::string FileName;    ///< proposed name (without folder)
  std::string InitialDir;  ///< folder shown at first, may be empty
  std::string DefaultExt;  ///< added to a name without extension (with its dot), may be empty
  int HelpContext = 0;     ///< help topic, 0 none
  bool operator==(const TFileDialogRequest&) const = default;
};

/// The user's side of a file command. Texts are complete and shown as given (UTF-8; a "\n"
/// starts a new line).
class TPrompt {
public:
  virtual ~TPrompt() = default;
  /// A confirmation question; answers Yes, No or (with YesNoCancel) Cancel.
  virtual TAnswer Ask(const std::string& question, TButtons buttons) = 0;
  /// A message box of the given kind with an OK button.
  virtual void Show(TMessageKind kind, const std::string& message) = 0;
  /// An open dialog for an existing file; the chosen full path, or nothing when cancelled.
  virtual std::optional<std::string> ChooseOpenFile(const TFileDialogRequest& request) = 0;
  /// A save dialog (asks before overwriting); the chosen full path, or nothing when cancelled.
  virtual std::optional<std::string> ChooseSaveFile(const TFileDialogRequest& request) = 0;
  /// A small dialog asking a whole number in minimum .. maximum; nothing when cancelled.
  virtual std::optional<int> AskInteger(const std::string& title, const std::string& label, int minimum, int maximum,
                                        int proposed) = 0;
};

/// A prompt that answers from prepared lists and records everything it was asked, in order.
/// With an empty list a question is answered with DefaultAnswer, a dialog with nothing (as if
/// cancelled) and an integer question with its proposed value.
class TScriptedPrompt : public TPrompt {
public:
  std::deque<TAnswer> Answers;                   ///< next answers to Ask
  std::deque<std::optional<std::string>> Files;  ///< next answers to ChooseOpenFile / ChooseSaveFile
  std::deque<std::optional<int>> Integers;       ///< next answers to AskInteger
  TAnswer DefaultAnswer = TAnswer::Yes;

  /// One record per call: "ask: <question>", "error: <message>", "warning: ...",
  /// "information: ...", "open: <title>", "save: <title>", "integer: <title>".
  std::vector<std::string> Log;
  std::vector<TFileDialogRequest> Dialogs;  ///< every file dialog request, in order

  TAnswer Ask(const std::string& question, TButtons buttons) override;
  void Show(TMessageKind kind, const std::string& message) override;
  std::optional<std::string> ChooseOpenFile(const TFileDialogRequest& request) override;
  std::optional<std::string> ChooseSaveFile(const TFileDialogRequest& request) override;
  std::optional<int> AskInteger(const std::string& title, const std::string& label, int minimum, int maximum,
                                int proposed) override;
};

}  // namespace aquarond
