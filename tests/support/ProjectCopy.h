#pragma once
/// A copy of the project fixtures in a temporary folder, with the file commands over a model of
/// its own and a scripted prompt: the ground of the tests of project and file commands.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "files/TPrompt.h"
#include "model/TModel.h"
#include "options/TCalcOptions.h"

namespace aquarond::test {

/// The files of tests/fixtures/project copied into a fresh temporary folder, and a model,
/// registry, options and scripted prompt of its own under the file commands Io. square.fpr
/// lists a file of every kind.
struct TProjectCopy {
  TTempDir Dir;
  TModel Model;
  TBestanden Registry;
  TCalcOptions Options;
  TScriptedPrompt Prompt;
  TEFileInOut Io{Model, Registry, Options, Prompt};

  TProjectCopy() {
    std::filesystem::copy(FixturePath("project"), Dir.Path(), std::filesystem::copy_options::recursive);
  }

  /// Full path of a file in the copy.
  std::string Path(const std::string& name) const { return (Dir / name).string(); }

  /// Value of (kind, index) at node number node.
  double Value(int node, int index, int kind) const { return Model.GetValue(*Model.Node(node), index, kind); }

  /// Opens square.fpr; every file matches the model, so nothing is asked.
  void OpenSquare() {
    ASSERT_TRUE(Io.OpenByExtension(Path("square.fpr")));
    ASSERT_TRUE(Prompt.Log.empty()) << Prompt.Log.front();
  }

  /// File names of the registry's files in use, in its order.
  std::vector<std::string> InUseNames() const {
    std::vector<std::string> names;
    for (const TCustomfile* file : Registry.InUseList()) names.push_back(file->FileName);
    return names;
  }
};

}  // namespace aquarond::test
