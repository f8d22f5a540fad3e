// What the batch program promises a scheduler: its exit status tells whether the batch file did
// what it says, a stop signal ends every program it started, and a failed write is never
// passed over in silence.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CliSupport.h"
#include "TestSupport.h"

using namespace aquarond::test;
namespace fs = std::filesystem;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

/// True while the process pid exists and is not a zombie waiting to be reaped.
bool Running(int pid) {
  const std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
  if (stat.empty()) return false;
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

/// Waits a while for pid to end (a killed process needs a moment); true when it has.
bool Ends(int pid) {
  for (int i = 0; i < 100 && Running(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return !Running(pid);
}

class Runner : public ::testing::Test {
protected:
  TTempDir dir;
  fs::path settings;

  void SetUp() override {
    settings = dir / "settings";
    for (const auto& entry : fs::directory_iterator(FixturePath("batch/model")))
      fs::copy_file(entry.path(), dir / entry.path().filename().string());
  }
  TCliRun Run(const std::vector<std::string>& args, const std::string& prefix = {}) {
    return RunBatchIn(dir.Path(), settings, args, prefix);
  }
};

}  // namespace

TEST_F(Runner, UnstableStressPeriodsEndWithAFailureThatSaysHowMany) {
  // A well of 10^18 m3/d makes every time step diverge; the run goes on to its end.
  WriteBytes(dir / "unstable.feb",
             "FEM=small.fem Storativity=small.sto\r\nEVAL Q1=1000000*1000000*1000000\r\n"
             "TIME DAYS=1 STEPS=2\r\nRUN\r\nTIME DAYS=1\r\nRUN\r\nSAVE FEM=after.fem\r\n");
  const TCliRun run = Run({"unstable.feb"});
  EXPECT_EQ(run.Status, 1) << run.Errors;
  EXPECT_TRUE(Contains(run.Output, "\tProcess stopped due to unstable calculation\n")) << run.Output;
  EXPECT_TRUE(fs::exists(dir / "after.fem"));  // the rest of the batch file ran
  EXPECT_TRUE(
      Contains(run.Errors, "aquarond-batch: 2 stress periods not calculated to the end (2 unstable, 0 skipped)"))
      << run.Errors;
}

TEST_F(Runner, AStopSignalEndsTheProgramAndEverythingItStarted) {
  // The shell starts a grandchild and waits for it; the signal reaches the batch program only.
  WriteBytes(dir / "wait.feb", "DOS sh -c \"sleep 600 & echo $! > grandchild.pid; wait\"\r\nFEM=small.fem\r\n");
  for (const char* signalName : {"INT", "TERM", "HUP"}) {
    SCOPED_TRACE(signalName);
    fs::remove(dir / "grandchild.pid");
    const TCliRun run =
        Run({"wait.feb"}, std::string("timeout --foreground --preserve-status -s ") + signalName + " 2");
    EXPECT_EQ(run.Status, 1) << run.Errors;
    EXPECT_TRUE(Contains(run.Errors, "the calculation was stopped")) << run.Errors;
    EXPECT_FALSE(Contains(run.Output, "Fem=")) << run.Output;
    const std::string pid = ReadBytes(dir / "grandchild.pid");
    ASSERT_FALSE(pid.empty());
    EXPECT_TRUE(Ends(std::stoi(pid))) << "the grandchild " << pid << " still runs";
  }
}

TEST_F(Runner, AWriteProtectedFileIsNotReplaced) {
  WriteBytes(dir / "out.fem", "old");
  fs::permissions(dir / "out.fem", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const TCliRun run = Run({"--resave", "small.fem", "out.fem"});
  EXPECT_EQ(run.Status, 1) << run.Output;
  EXPECT_TRUE(Contains(run.Errors, "File access denied\n[out.fem]")) << run.Errors;
  EXPECT_EQ(ReadBytes(dir / "out.fem"), "old");
}

TEST_F(Runner, ALogFileThatCannotBeWrittenIsSaidOnceAndFailsTheRun) {
  fs::create_directories(settings / "Aqua-Rond");
  WriteBytes(settings / "Aqua-Rond" / "Aquarond.ini", "[Calculation]\nCalcSaveLogFile=true\n");
  fs::create_directory(dir / "run.log");  // a folder where the log file should be
  WriteBytes(dir / "run.feb", "FEM=small.fem\r\nTIME DAYS=1\r\n");
  const TCliRun run = Run({"run.feb"});
  EXPECT_EQ(run.Status, 1) << run.Errors;
  const std::string said = "\tCannot write the log file " + (dir / "run.log").string() + "\n";
  const std::size_t first = run.Output.find(said);
  EXPECT_NE(first, std::string::npos) << run.Output;
  EXPECT_EQ(run.Output.find(said, first + 1), std::string::npos) << run.Output;
  EXPECT_TRUE(Contains(run.Output, "\tFem=")) << run.Output;  // the run itself went on
  EXPECT_TRUE(Contains(run.Errors, "the log file " + (dir / "run.log").string() + " could not be written"))
      << run.Errors;
}
