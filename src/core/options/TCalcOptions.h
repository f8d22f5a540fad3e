#pragma once
/// The calculation options: solver criteria, the batch text and the word lists of the batch
/// editor.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace aquarond {

/// A per-node quantity addressed as (parameter kind, index): kind as in the table of parameter
/// kinds (0 C, 1 T, 2 H, 3 Q, 4 label, 5 TOP, 6 MT, 7 MC, 9 AD, 10 AF, 11 S, 17 F, 18 … 30 top
/// system), index usually the 1-based aquifer number (0 for the top head H0 and for TOP; the
/// label set, drain, river or register number for those kinds). Kind NoQuantityKind marks a
/// batch word that names no quantity ("DIR", "NAME", "FEM", a data set).
struct TKindIndex {
  int Kind = -1;  ///< parameter kind, or NoQuantityKind
  int Index = 0;  ///< aquifer, label-set, system or register number; 0 where the kind has none
  bool operator==(const TKindIndex&) const = default;
};

/// Kind of a batch word that is not a per-node quantity.
inline constexpr int NoQuantityKind = -1;

/// A quantity code of the batch language ("T1", "MC2", "lb3", "DIR") with the quantity it names.
struct TQuantityCode {
  std::string Code;     ///< the word as the batch editor offers it
  TKindIndex Quantity;  ///< what it addresses; Kind is NoQuantityKind for file and directory words
  bool operator==(const TQuantityCode&) const = default;
};

/// The options of a calculation: steady or transient, the solver criteria, the batch text, the
/// log-file switch and the undo switch, with the word lists the batch editor offers. Owned by the
/// global options; the solver criteria ITMAX, RELAX, ERROR, M3ERROR and the log switch are kept in
/// the user's settings.
class TCalcOptions {
public:
  /// The command words of the batch language; a word's position is its command index (0 "?" …
  /// 17 "EVAL"). Looked up without regard to case.
  static constexpr std::array<std::string_view, 18> CommandWords{"?",    "LOAD",   "TIME", "OPEN-H", "DRAW",  "RUN",
                                                                 "PATH", "SAVE",   "HELP", "CLOSE",  "CLEAR", "DOS",
                                                                 "END",  "VELUWE", "EXIT", "OPEN-Q", "OPEN",  "EVAL"};
  /// The command words the batch editor offers, in the order it lists them.
  static constexpr std::array<std::string_view, 14> EditorCommandWords{"LOAD",  "TIME",  "OPEN-H", "OPEN-Q", "DRAW",
                                                                       "RUN",   "PATH",  "EVAL",   "SAVE",   "HELP",
                                                                       "CLOSE", "CLEAR", "DOS",    "END"};
  /// The item words of the command TIME.
  static constexpr std::array<std::string_view, 8> TimeWords{"DAYS",   "YEARS",      "MINUTES", "STEPS",
                                                             "FACTOR", "SETMINUTES", "SETDAYS", "SETYEARS"};
  /// The item words of the command RUN (solver and iteration settings).
  static constexpr std::array<std::string_view, 7> IterationWords{"OMEGA", "RELAX", "ERROR", "M3ERROR",
                                                                  "ITMAX", "ITMIN", "PHREAT"};
  /// The item words of OPEN-H and OPEN-Q that choose the first and last aquifer written.
  static constexpr std::array<std::string_view, 2> LayerWords{"UPPER", "LOWER"};

  bool Steady = true;     ///< true: steady state; false: transient (run the batch text)
  int Phreatic = 0;       ///< phreatic top aquifer: 1 on, 0 off
  int ITMIN = 20;         ///< minimum number of iterations
  int ITMAX = 5000;       ///< maximum number of iterations (settings "MaxIterations")
  double RELAX = 0.0;     ///< relaxation factor; outside 0.5 … 2 the factor adapts (settings "RelaxFactor")
  double ERROR = 0.0001;  ///< head criterion, m; also fixes the head format of model files (settings "Error")
  double M3ERROR = 0.0;   ///< water-balance criterion, m3/d; 0 switches it off (settings "WaterbalanceError")
  std::string BatchText;  ///< text of the loaded batch file, lines separated by "\n"
  /// The quantity codes of the current model for LOAD and SAVE, from "DIR" to "X99".
  std::vector<TQuantityCode> QuantityCodes;
  /// The per-node quantity codes of the current model for EVAL, from "H0" to the last "AF<n>".
  std::vector<TQuantityCode> NodeQuantityCodes;
  bool UndoEnabled = false;    ///< keep a snapshot of the heads before every calculation
  bool UndoRequested = false;  ///< restore the snapshot when the options are stored
  bool SaveLogFile = false;    ///< write a log file of the calculation (settings "CalcSaveLogFile")
  std::string LogFileName;     ///< name of that log file; empty for none

  /// Sets the defaults: steady exactly when no batch file is registered, phreatic 0, ITMIN 20,
  /// ITMAX 5000, RELAX 0, ERROR 0.0001, M3ERROR 0, undo and log off, no log-file name. The batch
  /// text and the code lists are left as they are.
  void LoadDefaults(bool batchFileRegistered);

  /// Sets RELAX to 0 (the adaptive relaxation factor).
  void ResetRelax() { RELAX = 0.0; }

  /// Rebuilds QuantityCodes and NodeQuantityCodes for a model of aquiferCount (≥ 0) aquifers.
  void BuildQuantityCodes(int aquiferCount);

  /// The index of a command word (any case) in CommandWords, or -1 when it is none.
  static int CommandIndex(std::string_view word);

  /// Field-by-field comparison.
  bool operator==(const TCalcOptions&) const = default;
};

}  // namespace aquarond
