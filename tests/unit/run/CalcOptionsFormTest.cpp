// The calculation options form: filling the controls, the rules that keep them consistent,
// storing them, the steps of "C&alculate", the word lists and the batch files.

#include <gtest/gtest.h>

#include "NetworkBuilders.h"
#include "TestSupport.h"
#include "calc/run/TCalcOptionsForm.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "files/TPrompt.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TGlobalOptions.h"
#include "support/Errors.h"

using namespace aquarond;
using namespace aquarond::test;

namespace {

class CalcOptionsFormTest : public ::testing::Test {
protected:
  CalcOptionsFormTest() : io(model, registry, options.CalcOptions, prompt), form(options, io) {
    BuildRectangle(model, 3, 3);
    for (int n = 1; n <= model.NodeCount(); ++n) model.Node(n)->SetValue(ParamKind::Transmissivity, 1, 100.0);
  }

  /// Thickness data with a free top aquifer: a phreatic top aquifer is possible.
  void MakePhreaticPossible() {
    model.CreateThickness();
    for (int n = 1; n <= model.NodeCount(); ++n) {
      model.SetValue(*model.Node(n), 1, 0.0, ParamKind::Resistance);
      model.SetValue(*model.Node(n), 1, 10.0, ParamKind::AquiferThickness);
    }
    ASSERT_TRUE(model.PhreaticPossible());
  }

  void SetHeads(double head) {
    for (int n = 1; n <= model.NodeCount(); ++n) model.SetValue(*model.Node(n), 1, head, ParamKind::Head);
  }
  double Head(int n) { return model.GetValue(*model.Node(n), 1, ParamKind::Head); }

  TModel model;
  TBestanden registry;
  TGlobalOptions options;
  TScriptedPrompt prompt;
  TEFileInOut io;
  TCalcOptionsForm form;
  TTempDir dir;
};

TEST_F(CalcOptionsFormTest, OpenShowsTheStoredOptionsByTheWindowsRules) {
  TCalcOptions& calc = options.CalcOptions;
  calc.ITMIN = 50;
  calc.ITMAX = 700;
  calc.ERROR = 0.00012345678;
  calc.M3ERROR = 2.5;
  form.Open(TCalcOptionsPage::BatchEditor);
  EXPECT_EQ(form.Page, TCalcOptionsPage::BatchEditor);
  EXPECT_EQ(form.MinIterations, 20);  // whatever was stored
  EXPECT_EQ(form.MaxIterations, 700);
  EXPECT_EQ(form.ErrorText, "0.0001234568");  // seven significant digits
  EXPECT_EQ(form.M3ErrorText, "2.5");
  form.Accept();
  EXPECT_EQ(calc.ITMIN, 20);

  // The relaxation factor shows only when it is used as typed.
  const struct {
    double Stored;
    const char* Shown;
  } relaxCases[] = {{2.5, "0"}, {2.0, "0"}, {1.999, "1.999"}, {0.5, "0.5"}, {0.49, "0"}, {0.0, "0"}};
  for (const auto& row : relaxCases) {
    SCOPED_TRACE(row.Stored);
    calc.RELAX = row.Stored;
    form.Open(TCalcOptionsPage::Options);
    EXPECT_EQ(form.RelaxText, row.Shown);
  }
}

TEST_F(CalcOptionsFormTest, TransientNeedsABatchTextAndThePhreaticBoxATransientRunOfAPossibleModel) {
  MakePhreaticPossible();
  TCalcOptions& calc = options.CalcOptions;
  calc.Steady = false;
  calc.Phreatic = 1;

  // Without a batch text a transient choice cannot be made or kept.
  form.Open(TCalcOptionsPage::Options);
  EXPECT_TRUE(form.Steady);
  EXPECT_FALSE(form.TransientEnabled);
  EXPECT_FALSE(form.PhreaticEnabled);
  form.ChooseSteady(false);
  EXPECT_TRUE(form.Steady);
  form.Accept();
  EXPECT_TRUE(calc.Steady);
  EXPECT_EQ(calc.Phreatic, 0);  // ticked, but not enabled

  calc.BatchText = "TIME DAYS=1\nRUN";
  calc.Steady = false;
  calc.Phreatic = 1;
  form.Open(TCalcOptionsPage::Options);
  EXPECT_FALSE(form.Steady);
  EXPECT_TRUE(form.TransientEnabled);
  EXPECT_TRUE(form.PhreaticEnabled);
  EXPECT_TRUE(form.PhreaticChecked);
  form.ChooseSteady(true);
  EXPECT_FALSE(form.PhreaticEnabled);
  form.ChooseSteady(false);
  form.Accept();
  EXPECT_FALSE(calc.Steady);
  EXPECT_EQ(calc.Phreatic, 1);

  // Turning to the options page follows the editor's text.
  form.BatchText.clear();
  form.TurnToPage(TCalcOptionsPage::Options);
  EXPECT_TRUE(form.Steady);
  EXPECT_FALSE(form.TransientEnabled);
  form.BatchText = "RUN";
  form.ChooseSteady(true);
  form.TurnToPage(TCalcOptionsPage::Options);
  EXPECT_FALSE(form.Steady);
}

TEST_F(CalcOptionsFormTest, TheLogNameIsProposedOnlyIntoAnEmptyFieldOfATitledProject) {
  const std::string project = (dir / "polder.fpr").string();
  const std::string proposed = (dir / "polder.log").string();
  options.CalcOptions.BatchText = "RUN";
  options.CalcOptions.Steady = false;

  // An untitled project proposes nothing (no "*.log" in the working folder).
  options.CalcOptions.SaveLogFile = true;
  form.Open(TCalcOptionsPage::Options);
  EXPECT_TRUE(form.LogNameVisible);
  EXPECT_EQ(form.LogFileName, "");

  registry.RegisterProject(project, true);
  options.CalcOptions.SaveLogFile = false;
  form.Open(TCalcOptionsPage::Options);
  EXPECT_TRUE(form.SaveLogEnabled);
  EXPECT_FALSE(form.LogNameVisible);
  form.SetSaveLog(true);
  EXPECT_TRUE(form.LogNameVisible);
  EXPECT_EQ(form.LogFileName, proposed);

  // A name chosen with "&Browse..." survives every later update of the log controls.
  const std::string chosen = (dir / "elsewhere" / "run.log").string();
  form.SetLogFileName(chosen);
  form.ChooseSteady(true);
  EXPECT_FALSE(form.SaveLogEnabled);  // only a transient run writes a log
  form.ChooseSteady(false);
  form.TurnToPage(TCalcOptionsPage::BatchEditor);
  form.TurnToPage(TCalcOptionsPage::Options);
  form.SetSaveLog(false);
  EXPECT_FALSE(form.LogNameVisible);
  form.SetSaveLog(true);
  EXPECT_EQ(form.LogFileName, chosen);
  form.Accept();
  EXPECT_TRUE(options.CalcOptions.SaveLogFile);
  EXPECT_EQ(options.CalcOptions.LogFileName, chosen);

  // A stored name is shown as it is.
  form.Open(TCalcOptionsPage::BatchEditor);
  EXPECT_EQ(form.LogFileName, chosen);
}

TEST_F(CalcOptionsFormTest, AMaximumBelowTheMinimumTakesTheMinimumsValue) {
  form.Open(TCalcOptionsPage::Options);
  form.MinIterations = 300;
  form.MaxIterations = 250;
  form.LeaveIterationField();
  EXPECT_EQ(form.MaxIterations, 300);
  form.MaxIterations = 400;
  form.LeaveIterationField();
  EXPECT_EQ(form.MaxIterations, 400);
  form.Accept();
  EXPECT_EQ(options.CalcOptions.ITMIN, 300);
  EXPECT_EQ(options.CalcOptions.ITMAX, 400);
}

TEST_F(CalcOptionsFormTest, TheUndoRequestRestoresThenDropsThenIsSpent) {
  options.CalcOptions.UndoEnabled = true;
  SetHeads(1.0);
  ASSERT_TRUE(model.SaveUndo());
  SetHeads(5.0);  // the calculation's heads

  form.Open(TCalcOptionsPage::Options);
  EXPECT_TRUE(form.UndoButtonEnabled);
  form.RequestUndo();
  EXPECT_FALSE(form.UndoButtonEnabled);
  EXPECT_EQ(Head(1), 5.0);  // nothing yet: only leaving the window puts the heads back
  // Undo switched off in the same visit: the heads still come back before the snapshot goes.
  form.SetUndoEnabled(false);
  const TCalcOptionsStored stored = form.Accept();
  EXPECT_TRUE(stored.HeadsRestored);
  EXPECT_EQ(Head(1), 1.0);
  EXPECT_FALSE(model.UndoValid());
  EXPECT_FALSE(options.CalcOptions.UndoRequested);
  EXPECT_FALSE(options.CalcOptions.UndoEnabled);

  // A request is spent once stored: a later "&OK" never restores a later snapshot unasked.
  options.CalcOptions.UndoEnabled = true;
  form.Open(TCalcOptionsPage::Options);
  form.RequestUndo();  // no snapshot: the button is disabled and nothing is requested
  EXPECT_FALSE(form.UndoRequested);
  ASSERT_TRUE(model.SaveUndo());
  SetHeads(7.0);
  form.Open(TCalcOptionsPage::Options);
  EXPECT_FALSE(form.Accept().HeadsRestored);
  EXPECT_EQ(Head(1), 7.0);
  EXPECT_TRUE(model.UndoValid());  // undo stays on: the snapshot stays
}

TEST_F(CalcOptionsFormTest, TheBatchFileIsModifiedOnlyByAChangedTextAndANewTextIsRegisteredUntitled) {
  TCalcOptions& calc = options.CalcOptions;
  TFebfile& batch = registry.BatchFile();

  // An empty text registers nothing; a new text registers an untitled, modified batch file.
  form.Open(TCalcOptionsPage::BatchEditor);
  EXPECT_FALSE(form.Accept().BatchRegistered);
  EXPECT_FALSE(batch.InUse);
  form.BatchText = "TIME DAYS=10\nRUN";
  EXPECT_TRUE(form.Accept().BatchRegistered);
  EXPECT_TRUE(batch.InUse);
  EXPECT_TRUE(batch.IsUntitled());
  EXPECT_TRUE(batch.Modified);
  EXPECT_EQ(calc.BatchText, "TIME DAYS=10\nRUN");

  // A saved batch file stays unmodified when the text comes back unchanged.
  registry.Register(batch, (dir / "run.feb").string(), true);
  ASSERT_FALSE(batch.Modified);
  form.Open(TCalcOptionsPage::BatchEditor);
  EXPECT_FALSE(form.Accept().BatchRegistered);
  EXPECT_FALSE(batch.Modified);
  form.BatchText += "\nEND";
  form.Accept();
  EXPECT_TRUE(batch.Modified);
}

TEST_F(CalcOptionsFormTest, CancelStoresNothing) {
  options.CalcOptions.BatchText = "RUN";
  options.CalcOptions.BuildQuantityCodes(model.LayerCount());  // as every loaded model has them
  const TGlobalOptions before = options;
  form.Open(TCalcOptionsPage::Options);
  form.ChooseSteady(false);
  form.MaxIterations = 999;
  form.RelaxText = "1.5";
  form.BatchText = "CLEAR";
  form.SetSaveLog(true);
  form.Placement = {1, 2, 3, 4, TWindowState::Normal};
  // The window drops the form without Accept.
  EXPECT_EQ(options, before);
  EXPECT_FALSE(registry.BatchFile().InUse);
}

TEST_F(CalcOptionsFormTest, AFieldThatCannotBeStoredIsNamed) {
  const struct {
    const char* Relax;
    const char* Error;
    const char* M3Error;
    int Max;
    const char* Message;
  } cases[] = {
      {"abc", "0.001", "0", 5000, "Relaxation factor: \"abc\" is not a number"},
      {"10.5", "0.001", "0", 5000, "Relaxation factor must lie between 0 and 10"},
      {"1", "", "0", 5000, "Error of heads: \"\" is not a number"},
      {"1", "0", "0", 5000, "Error of heads must be greater than 0"},
      {"1", "0.001", "-1", 5000, "Water balance error must not be negative"},
      {"1", "0.001", "1,5", 5000, "Water balance error: \"1,5\" is not a number"},
      {"1", "0.001", "0", 100001, "Maximum iterations must lie between 20 and 100000"},
  };
  form.Open(TCalcOptionsPage::Options);
  const TGlobalOptions before = options;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Message);
    form.RelaxText = row.Relax;
    form.ErrorText = row.Error;
    form.M3ErrorText = row.M3Error;
    form.MaxIterations = row.Max;
    EXPECT_EQ(form.Check().value_or(""), row.Message);
    EXPECT_THROW(form.Accept(), TDataError);
    EXPECT_EQ(options, before);
  }
  form.RelaxText = " 2.5 ";  // up to 10 may be typed; blanks around it do no harm
  form.ErrorText = "1e-5";
  form.M3ErrorText = "0.1";
  form.MaxIterations = 100000;
  EXPECT_FALSE(form.Check().has_value());
  form.Placement = {10, 20, 600, 400, TWindowState::Normal};
  form.Accept();
  EXPECT_EQ(options.CalcOptions.RELAX, 2.5);
  EXPECT_EQ(options.CalcOptions.ERROR, 1e-5);
  EXPECT_EQ(options.CalcOptions.M3ERROR, 0.1);
  EXPECT_EQ(options.CalcOptionsWindow, (TWindowPlacement{10, 20, 600, 400, TWindowState::Normal}));
}

TEST_F(CalcOptionsFormTest, CalculateChoosesTheRunAndAfterwardsFollowsWhatTheRunLeft) {
  // An empty text runs a steady calculation; a text on the batch editor a transient one.
  options.CalcOptions.BatchText = "RUN";
  form.Open(TCalcOptionsPage::Options);
  form.ChooseSteady(true);
  form.BatchText.clear();
  form.PrepareCalculation();
  EXPECT_TRUE(form.Steady);
  form.BatchText = "RUN";
  form.PrepareCalculation();
  EXPECT_TRUE(form.Steady);  // on the options page the choice stands
  form.TurnToPage(TCalcOptionsPage::BatchEditor);
  form.ChooseSteady(true);
  form.PrepareCalculation();
  EXPECT_FALSE(form.Steady);

  // A run that set RELAX 2.5 shows 0; one with a snapshot enables the undo button.
  options.CalcOptions.UndoEnabled = true;
  form.Open(TCalcOptionsPage::Options);
  EXPECT_FALSE(form.UndoButtonEnabled);
  options.CalcOptions.RELAX = 2.5;
  ASSERT_TRUE(model.SaveUndo());
  EXPECT_FALSE(form.AfterCalculation());
  EXPECT_EQ(form.RelaxText, "0");
  EXPECT_TRUE(form.UndoButtonEnabled);
  options.CalcOptions.RELAX = 2.0;
  form.AfterCalculation();
  EXPECT_EQ(form.RelaxText, "2");

  // A batch run that cleared the model closes the window.
  model.Clear();
  EXPECT_TRUE(form.AfterCalculation());
}

TEST_F(CalcOptionsFormTest, WordListsAndWhatADoubleClickTypes) {
  options.CalcOptions.BuildQuantityCodes(2);
  const TCalcOptions& calc = options.CalcOptions;
  const std::vector<std::string> none;
  const struct {
    const char* Command;
    std::vector<std::string> Words;
  } lists[] = {
      {"TIME", {"DAYS", "YEARS", "MINUTES", "STEPS", "FACTOR", "SETMINUTES", "SETDAYS", "SETYEARS"}},
      {"OPEN-H", {"UPPER", "LOWER"}},
      {"OPEN-Q", {"UPPER", "LOWER"}},
      {"DRAW", {"OFF"}},
      {"RUN", {"OMEGA", "RELAX", "ERROR", "M3ERROR", "ITMAX", "ITMIN", "PHREAT"}},
      {"PATH", none},
      {"CLEAR", none},
  };
  for (const auto& row : lists) {
    SCOPED_TRACE(row.Command);
    EXPECT_EQ(TCalcOptionsForm::ItemWords(row.Command, calc), row.Words);
  }
  for (const char* command : {"LOAD", "SAVE"}) {
    const std::vector<std::string> words = TCalcOptionsForm::ItemWords(command, calc);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), "DIR");
    EXPECT_EQ(words.back(), "X99");
  }
  const std::vector<std::string> eval = TCalcOptionsForm::ItemWords("EVAL", calc);
  ASSERT_FALSE(eval.empty());
  EXPECT_EQ(eval.front(), "H0");
  EXPECT_EQ(eval.back(), "AF2");

  const struct {
    bool Empty;
    const char* Word;
    const char* Command;
    const char* Typed;
  } insertions[] = {
      {false, "DAYS", "TIME", "\n        DAYS="},
      {true, "DAYS", "TIME", "        DAYS="},
      {false, "OFF", "DRAW", "\n        OFF"},
      {false, "T1", "EVAL", "\n        T1="},
      {false, "RUN", "", "\nRUN"},
      {true, "LOAD", "", "LOAD"},
  };
  for (const auto& row : insertions) {
    SCOPED_TRACE(row.Typed);
    EXPECT_EQ(TCalcOptionsForm::WordInsertion(row.Empty, row.Word, row.Command), row.Typed);
  }
}

TEST_F(CalcOptionsFormTest, OpeningABatchFileRegistersItAndAProjectOfItsName) {
  WriteBytes(dir / "run.feb", "TIME DAYS=5\r\nRUN\r\n");
  form.Open(TCalcOptionsPage::BatchEditor);

  prompt.Files.push_back((dir / "missing.feb").string());
  EXPECT_FALSE(form.OpenBatchFile());
  ASSERT_EQ(prompt.Log.size(), 2u);
  EXPECT_EQ(prompt.Log[0], "open: Open a Batch file");
  EXPECT_EQ(prompt.Log[1].rfind("error: ", 0), 0u);
  EXPECT_FALSE(registry.BatchFile().InUse);
  EXPECT_FALSE(registry.ProjectFile().InUse);

  prompt.Files.push_back((dir / "run.feb").string());
  ASSERT_TRUE(form.OpenBatchFile());
  EXPECT_EQ(form.BatchText, "TIME DAYS=5\nRUN");
  EXPECT_EQ(registry.BatchFile().FileName, (dir / "run.feb").string());
  EXPECT_FALSE(registry.BatchFile().Modified);
  EXPECT_TRUE(registry.ProjectFile().InUse);
  EXPECT_EQ(registry.ProjectFile().FileName, (dir / "run.fpr").string());
  EXPECT_TRUE(registry.ProjectFile().Modified);
  EXPECT_EQ(registry.OpenDir, dir.Path().string());

  // A registered project keeps its name.
  registry.RegisterProject((dir / "polder.fpr").string(), true);
  prompt.Files.push_back((dir / "run.feb").string());
  ASSERT_TRUE(form.OpenBatchFile());
  EXPECT_EQ(registry.ProjectFile().FileName, (dir / "polder.fpr").string());
}

TEST_F(CalcOptionsFormTest, SavingABatchFileWritesTheEditorsText) {
  form.Open(TCalcOptionsPage::BatchEditor);
  form.BatchText = "TIME DAYS=1\n\tRUN";
  prompt.Files.push_back((dir / "new.feb").string());
  ASSERT_TRUE(form.SaveBatchFile());
  EXPECT_EQ(prompt.Log[0], "save: Save a Batch file");
  EXPECT_EQ(ReadBytes(dir / "new.feb"), "TIME DAYS=1\r\n\tRUN\r\n");
  EXPECT_TRUE(registry.BatchFile().InUse);
  EXPECT_FALSE(registry.BatchFile().Modified);
  EXPECT_EQ(registry.SaveDir, dir.Path().string());
  // The saved text is the batch text: "&OK" then finds nothing changed.
  form.Accept();
  EXPECT_FALSE(registry.BatchFile().Modified);

  prompt.Files.push_back(std::nullopt);  // cancelled: nothing happens
  EXPECT_FALSE(form.SaveBatchFile());
  EXPECT_EQ(registry.BatchFile().FileName, (dir / "new.feb").string());
}

}  // namespace
