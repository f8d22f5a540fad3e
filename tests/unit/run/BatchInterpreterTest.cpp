// The interpreter against a fake of its services: the order of the service calls, and the way a
// failing command pauses, skips or stops the run.

#include <gtest/gtest.h>

#include "BatchFixture.h"
#include "FakeBatchServices.h"
#include "calc/run/TBatchInterpreter.h"

using namespace aquarond;
using namespace aquarond::test;

namespace {

// Same ending as with the real host: the fake also reports a running time of 0.00.
const std::string Total = "\tTotal running time : 0.00 seconds";

// The fake services record log lines and bracketed service calls in one Trace, so one list checks
// their order.
class BatchInterpreterTest : public ::testing::Test {
protected:
  TTempDir dir;
  TFakeBatchServices services;
  // Members are built in declaration order, so services exists before the interpreter is bound to
  // it.
  TBatchInterpreter interpreter{services};

  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(SmallModelFolder())) {
      std::filesystem::copy_file(entry.path(), dir / entry.path().filename().string());
    }
    services.registry.RegisterProject((dir / "run.fpr").string(), false);
  }

  std::string D() const { return FolderText(dir.Path()); }
};

}  // namespace

TEST_F(BatchInterpreterTest, AStressPeriodIsCalculatedWhenTheNextCommandWordIsRead) {
  // The period writes a head the SAVE after it must find in the model file.
  services.DuringPeriod = [&] { services.model.Node(6)->Layers[1].H = 7.25; };
  // The answer to the stop dialog raised by the second RUN, which has no period. The trace shows
  // the run going on to VELUWE.
  services.StopAnswer = TStopChoice::SkipStressPeriod;
  interpreter.RunBatch(
      "LOAD FEM=small.fem STORATIVITY=sto\n"
      "TIME DAYS=2 STEPS=3 FACTOR=1.5\n"
      "RUN OMEGA=0.5\n"
      "SAVE FEM=copy\n"
      "RUN\n"
      "VELUWE OFF");
  // "[period ...]" shows DAYS, STEPS, FACTOR and OMEGA as they reach the service. It comes after
  // the RUN items but before SAVE is read.
  EXPECT_EQ(services.Trace, (std::vector<std::string>{
                                "\tReading from " + D(),
                                "\tWriting to " + D(),
                                "[time 0.000000]",
                                "LOAD",
                                "[read small.fem]",
                                "\tFem=" + D() + "small.fem",
                                "[refresh 0]",
                                "[unchanged 1]",
                                "[changed 8]",
                                "\t" + D() + "small.sto is loaded into STORATIVITY",
                                "TIME",
                                "\tDAYS=2",
                                "\tSTEPS=3",
                                "\tFACTOR=1.5",
                                "RUN",
                                "\tOMEGA=0.5",
                                "\tCalculating stress period 1",
                                "\t12 nodes   12 elements",
                                "[period 2.000000 3 1.500000 0.500000]",
                                "\tRunning time : 0.00 seconds",
                                "SAVE",
                                "\tSaving " + D() + "copy.fem",
                                // DAYS and STEPS start again after a period: the next RUN has no period to run
                                "RUN",
                                "\tNo stress period specified",
                                "[stop 1 \tNo stress period specified]",
                                "VELUWE",
                                "\toption is disabled",
                                "",
                                Total,
                            }));
  TModel copy;
  TBestanden copyRegistry;
  ReadModelFile(copy, copyRegistry, dir / "copy.fem");
  // Shows that the period ran before SAVE wrote the file.
  EXPECT_EQ(copy.Node(6)->Layers[1].H, 7.25);
}

TEST_F(BatchInterpreterTest, AFailingCommandPausesAndGoesOnOrStopsTheRestOfTheText) {
  struct Case {
    const char* Name;
    std::string Text;
    bool ContinueAfterPause;
    std::string From;  ///< the trace from this line on is compared
    std::vector<std::string> Rest;
  };
  const std::string next = "VELUWE OFF";
  // THICKNESS=none cannot be read. Going on loads the rest of the line and the next line; stopping
  // ends everything. ANISO before FEM beeps, pauses and stops. "oops" has no '=', so the rest of
  // the line becomes a remark without a pause, and the next line still runs.
  const std::vector<Case> cases = {
      {"a file that cannot be read, then go on",
       "LOAD FEM=small.fem THICKNESS=none STORATIVITY=sto\n" + next,
       true,
       "[pause]",
       {"[pause]", "[changed 8]", "\t" + D() + "small.sto is loaded into STORATIVITY", "VELUWE", "\toption is disabled",
        "", Total}},
      {"a file that cannot be read, then stop",
       "LOAD FEM=small.fem THICKNESS=none STORATIVITY=sto\n" + next,
       false,
       "[pause]",
       {"[pause]", "", Total}},
      {"an unknown load item, then stop",
       "LOAD ANISO=x.ani FEM=small.fem\n" + next,
       false,
       "\tUnknown load command : ANISO",
       {"\tUnknown load command : ANISO", "[beep]", "[pause]", "", Total}},
      {"a malformed item ends only its line",
       "LOAD FEM=small.fem oops STORATIVITY=sto\n" + next,
       false,
       "[unchanged 1]",
       {"[unchanged 1]", "\toops STORATIVITY=sto", "VELUWE", "\toption is disabled", "", Total}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh fake and interpreter for each case, so traces and answers do not carry over.
    TFakeBatchServices fresh;
    fresh.registry.RegisterProject((dir / "run.fpr").string(), false);
    fresh.ContinueAfterPause = c.ContinueAfterPause;
    TBatchInterpreter run(fresh);
    run.RunBatch(c.Text);
    // Compares from the first line equal to From. The ASSERT keeps an end iterator out of the
    // vector.
    const auto from = std::find(fresh.Trace.begin(), fresh.Trace.end(), c.From);
    ASSERT_NE(from, fresh.Trace.end());
    EXPECT_EQ(std::vector<std::string>(from, fresh.Trace.end()), c.Rest);
  }
}
