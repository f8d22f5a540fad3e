/*
 * Manages up to MaxResultSlots result files of a transient run. Open takes the first free slot,
 * marks its node group by label on the nodes (output-file bit k) and creates the file. SetUpper
 * and SetLower adjust the aquifer range of the slot opened last until its header is written.
 * PeriodStarted and WriteStep write each open slot's header once, then one record per call. The
 * column width is chosen by the run's first header and shared by all files. Writing and closing
 * are bound to one thread, fixed by the first checked call and released by CloseAll.
 */
#include "calc/results/TResultFiles.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "calc/TLogSink.h"
#include "calc/results/ResultNumberText.h"
#include "model/TModel.h"
#include "support/Errors.h"
#include "support/FileErrorText.h"
#include "support/Index.h"
#include "support/NumberText.h"
#include "support/Rounding.h"
#include "support/TextFile.h"

namespace aquarond {

namespace {

// Files always get CRLF line ends; the streams are binary, so no line-end translation happens.
constexpr const char* LineEnd = "\r\n";
/// Values after which a header block or a heads record starts a new line.
constexpr int ValuesPerLine = 250;
/// Characters of the group name kept with a slot.
constexpr std::size_t GroupNameLength = 14;
/// Characters of a label in the header of a heads file.
constexpr std::size_t HeaderLabelLength = 9;

// Upper case for ASCII letters only, independent of the locale; every other byte passes unchanged.
std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

/// The first count characters of UTF-8 text, counted as the file's Windows-1252 characters.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  // The cut is made on the Windows-1252 text, which is then converted back to UTF-8.
  return Cp1252ToUtf8(Utf8ToCp1252(text).substr(0, count));
}

// Never truncates: a text of width characters or more comes back unchanged.
std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

/// Forward slashes for both separators, "." and ".." resolved: the form two names of one file
/// share.
std::string NormalName(const std::string& name) {
  std::string text = name;
  std::replace(text.begin(), text.end(), '\\', '/');
  // lexically_normal works on the text alone, without the file system, so a relative and an
  // absolute name of one file still differ here.
  return std::filesystem::path(text).lexically_normal().generic_string();
}

/// True when the two names denote one file: the same name, or two existing names of one file.
bool SameFile(const std::string& a, const std::string& b) {
  // equivalent gives false when a name does not exist, so a file not yet created matches only by
  // its normalized name.
  if (NormalName(a) == NormalName(b)) return true;
  std::error_code error;
  return std::filesystem::equivalent(std::filesystem::path(NormalName(a)), std::filesystem::path(NormalName(b)), error);
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  // Used by Close when no name matches exactly; only ASCII case is ignored.
  return Upper(NormalName(a)) == Upper(NormalName(b));
}

/// "1 2 ": the aquifer numbers first .. last, each followed by a blank.
std::string AquiferLine(int first, int last) {
  std::string text;
  // Example: first 2, last 3 gives "2 3 ".
  for (int n = first; n <= last; ++n) text += FormatInt(n) + " ";
  return text;
}

/// Coordinate field of the header: fixed-point, W wide, with the group's decimals; a
/// coordinate far beyond the group's mean gets fewer decimals so that a blank still separates
/// it from the field before.
std::string CoordinateField(double value, int width, int decimals) {
  // Example: width 10, 3 decimals, 123456789.25 gives "123456789.250" (13 characters); decimals
  // drop until "123456789" (9 = width - 1) fits. Decimals stop at 0, so a value still too wide
  // stays wider than the field.
  std::string text = FormatFixed(value, decimals);
  while (decimals > 0 && static_cast<int>(text.size()) > width - 1) text = FormatFixed(value, --decimals);
  return PadLeft(std::move(text), width);
}

/// The message of a failed write or close: the system's reason where it left one, else a
/// full disk; the message always names the file.
std::string WriteErrorText(const std::string& fileName) {
  // errno is set to 0 before each write and close, so a nonzero value comes from that operation; 0
  // is reported as a full disk.
  std::string message = errno != 0 ? FileErrorText(std::error_code(errno, std::generic_category()), fileName)
                                   : FileErrorText(FileErrorCode::DiskFullOnWrite, fileName);
  // Compose adds the file name only when the message lacks it.
  if (message.find(fileName) == std::string::npos) message = TFileError::Compose(message, fileName, 0);
  return message;
}

}  // namespace

// The model is held by reference and must outlive this object; a null log means nothing is logged.
TResultFiles::TResultFiles(TModel& model, TLogSink* log) : model_(model), log_(log) {}

TResultFiles::~TResultFiles() {
  // Closes without logging, and any close failure goes unreported.
  for (int k = 1; k <= MaxResultSlots; ++k) {
    if (!slots_[ZeroBased(k)].Open) continue;
    ClearGroup(k);  // no node stays in the group of a file that is gone
    if (streams_[ZeroBased(k)]) streams_[ZeroBased(k)]->close();
  }
}

void TResultFiles::Log(const std::string& line) const {
  if (log_ != nullptr) log_->WriteLine(line);
}

void TResultFiles::CheckThread() {
  // The first checked call fixes the owning thread; CloseAll releases it again.
  if (!ownerSet_) {
    owner_ = std::this_thread::get_id();
    ownerSet_ = true;
  }
  // The assert checks only in builds where assert is active.
  assert(owner_ == std::this_thread::get_id() && "result files are written and closed by one thread");
}

const TResultSlot& TResultFiles::Slot(int k) const {
  assert(k >= 1 && k <= MaxResultSlots);
  return slots_[ZeroBased(k)];
}

int TResultFiles::OpenCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const TResultSlot& s) { return s.Open; }));
}

// Numbers follow the order of model_.Nodes, skipping null entries. The group is read anew at every
// call, so it reflects the nodes as they are then.
std::vector<int> TResultFiles::GroupNodes(int k) const {
  std::vector<int> numbers;
  for (const Tnode* node : model_.Nodes) {
    if (node != nullptr && node->InOutputFile(k)) numbers.push_back(node->Number);
  }
  return numbers;
}

// Clears bit k on every node, whether or not it was set.
void TResultFiles::ClearGroup(int k) {
  for (Tnode* node : model_.Nodes) {
    if (node != nullptr) node->SetOutputFile(k, false);
  }
}

// Returns the number of nodes marked. A node is taken when the text of any label set equals the
// key, ignoring case. Only when no node matches exactly does a second pass take nodes whose text
// contains the key. Example: labels "WELL" and "WELL2" with key "WELL" select only the first;
// "WELL2" and "WELL3" alone select both. A node counts once even when several sets match.
int TResultFiles::SelectGroup(int k, const std::string& labelText) {
  ClearGroup(k);
  const std::string key = Upper(labelText);
  if (key.empty()) return 0;  // an empty text names no group
  const auto matching = [&](bool exact) {
    int count = 0;
    for (Tnode* node : model_.Nodes) {
      if (node == nullptr) continue;
      for (int set = 1; set <= model_.LabelSetCount(); ++set) {
        const std::string text = Upper(model_.LabelText(*node, set));
        if (exact ? text == key : text.find(key) != std::string::npos) {
          node->SetOutputFile(k, true);
          ++count;
          break;
        }
      }
    }
    return count;
  };
  const int exactCount = matching(true);
  return exactCount > 0 ? exactCount : matching(false);
}

TOpenResult TResultFiles::Open(TResultKind kind, const std::string& labelText, const std::string& fileName) {
  CheckThread();
  TOpenResult result;
  int k = 1;
  while (k <= MaxResultSlots && slots_[ZeroBased(k)].Open) ++k;
  if (k > MaxResultSlots) {
    Log("\tMaximum number of files is open!");
    result.Status = TOpenStatus::NoFreeSlot;
    return result;
  }

  // The group bits of slot k are set before the file exists; the create failure below clears them
  // again.
  result.NodeCount = SelectGroup(k, labelText);
  if (result.NodeCount == 0) {
    Log("\tLabel " + labelText + " not found !");
    result.Status = TOpenStatus::LabelNotFound;
    return result;
  }

  // Two streams on one file would overwrite each other's records.
  for (int other = 1; other <= MaxResultSlots; ++other) {
    if (other != k && slots_[ZeroBased(other)].Open && SameFile(slots_[ZeroBased(other)].FileName, fileName)) {
      // The error text CloseSlot returns is not used here.
      CloseSlot(other, true);
    }
  }

  // Only the open below can set errno; a failed open that leaves errno at 0 is reported as access
  // denied.
  errno = 0;
  auto stream = std::make_unique<std::ofstream>(std::filesystem::path(fileName), std::ios::binary | std::ios::trunc);
  if (!stream->is_open()) {
    const int code = errno != 0 ? errno : EACCES;
    ClearGroup(k);
    Log("\t" + OneLine(FileErrorText(std::error_code(code, std::generic_category()), fileName)));
    result.Status = TOpenStatus::CreateFailed;
    return result;
  }

  TResultSlot& slot = slots_[ZeroBased(k)];
  // Resets every field, including aquifer ranges and columns left by an earlier file in this slot.
  slot = TResultSlot{};
  slot.Open = true;
  slot.Kind = kind;
  slot.GroupName = FirstCharacters(labelText, GroupNameLength);
  slot.FileName = fileName;
  // A model without layers still gets aquifer 1 as its range.
  const int layers = std::max(model_.LayerCount(), 1);
  slot.LastHeadAquifer = layers;
  slot.LastFluxAquifer = layers;
  streams_[ZeroBased(k)] = std::move(stream);
  // The newest file becomes the one SetUpper and SetLower change.
  current_ = k;

  // Example: 1 gives "1 node", 3 gives "3 nodes".
  const std::string count = FormatInt(result.NodeCount) + " node" + (result.NodeCount > 1 ? "s" : "");
  Log("\t" + fileName + (kind == TResultKind::Heads ? " opened for " : " is a flux file for ") + count);
  result.Slot = k;
  return result;
}

TRangeStatus TResultFiles::SetUpper(double value) {
  CheckThread();
  // Refused when no file is current or its header is out: once written, the range is fixed.
  if (current_ == 0 || !slots_[ZeroBased(current_)].Open || slots_[ZeroBased(current_)].HeaderWritten) {
    Log("\tNo file specified ! ");
    return TRangeStatus::NoSlot;
  }
  TResultSlot& slot = slots_[ZeroBased(current_)];
  const bool heads = slot.Kind == TResultKind::Heads;
  int& first = heads ? slot.FirstHeadAquifer : slot.FirstFluxAquifer;
  const int last = heads ? slot.LastHeadAquifer : slot.LastFluxAquifer;
  // Non-finite values become 0, which fails the range check below and is corrected to 1.
  const double n = std::isfinite(value) ? RoundHalfEven(value) : 0.0;
  // The upper aquifer must lie in 1 .. the current lower one; anything else sets it to 1 and
  // leaves lower unchanged.
  if (n >= 1.0 && n <= last) {
    first = static_cast<int>(n);
    return TRangeStatus::Set;
  }
  first = 1;
  Log(heads ? "\tupper = 1 !" : "\tqupper = 1 !");
  return TRangeStatus::Corrected;
}

TRangeStatus TResultFiles::SetLower(double value) {
  CheckThread();
  if (current_ == 0 || !slots_[ZeroBased(current_)].Open || slots_[ZeroBased(current_)].HeaderWritten) {
    Log("\tNo file specified ! ");
    return TRangeStatus::NoSlot;
  }
  TResultSlot& slot = slots_[ZeroBased(current_)];
  const bool heads = slot.Kind == TResultKind::Heads;
  const int first = heads ? slot.FirstHeadAquifer : slot.FirstFluxAquifer;
  int& last = heads ? slot.LastHeadAquifer : slot.LastFluxAquifer;
  const int layers = std::max(model_.LayerCount(), 1);
  const double n = std::isfinite(value) ? RoundHalfEven(value) : 0.0;
  // The lower aquifer must lie in the current upper one .. the model's layer count; otherwise it
  // becomes the layer count. Example: 3 layers, upper 2, value 1 gives lower 3 and a log line.
  if (n <= layers && n >= first) {
    last = static_cast<int>(n);
    return TRangeStatus::Set;
  }
  last = layers;
  Log((heads ? "\tlower = " : "\tqlower = ") + FormatInt(layers) + " !");
  return TRangeStatus::Corrected;
}

// Frees slot k; returns "" on success, otherwise the error text of a failed close.
std::string TResultFiles::CloseSlot(int k, bool logIt) {
  TResultSlot& slot = slots_[ZeroBased(k)];
  ClearGroup(k);
  // Moving the stream out leaves the slot without a stream even when the close below fails.
  std::unique_ptr<std::ofstream> stream = std::move(streams_[ZeroBased(k)]);
  slot.Open = false;
  slot.HeaderWritten = false;
  slot.Kind = TResultKind::Heads;
  slot.GroupName.clear();  // the file name stays: a later CLOSE of it answers "NOT open"
  if (current_ == k) current_ = 0;
  if (logIt) Log("\t" + slot.FileName + " is closed");
  if (!stream) return "";
  // A stream whose write failed has reported that failure already.
  const bool failedBefore = stream->fail();
  errno = 0;
  // Closing the buffer directly gives the result of the close itself, separate from the stream's
  // earlier state.
  const bool closed = stream->rdbuf()->close() != nullptr;
  return closed || failedBefore ? "" : WriteErrorText(slot.FileName);
}

// Matches by normalized or equivalent name first, then by name ignoring case. A closed slot keeps
// its name, so it answers NotOpen rather than NotFound. Every open slot with the name is closed.
TCloseStatus TResultFiles::Close(const std::string& fileName) {
  CheckThread();
  std::vector<int> named;
  for (int k = 1; k <= MaxResultSlots; ++k) {
    if (!slots_[ZeroBased(k)].FileName.empty() && SameFile(slots_[ZeroBased(k)].FileName, fileName)) named.push_back(k);
  }
  if (named.empty()) {
    for (int k = 1; k <= MaxResultSlots; ++k) {
      if (!slots_[ZeroBased(k)].FileName.empty() && SameNameIgnoringCase(slots_[ZeroBased(k)].FileName, fileName)) {
        named.push_back(k);
      }
    }
  }
  if (named.empty()) {
    Log("\t" + fileName + " not found !");
    return TCloseStatus::NotFound;
  }
  bool closed = false;
  bool notOpenLogged = false;
  for (int k : named) {
    if (slots_[ZeroBased(k)].Open) {
      const std::string failure = CloseSlot(k, true);
      // A failed close throws at once, and slots later in the list are not reached.
      if (!failure.empty()) throw TFileError(failure);
      closed = true;
    } else if (!notOpenLogged) {
      // Logged once, however many closed slots share the name.
      Log("\t" + fileName + " NOT open !");
      notOpenLogged = true;
    }
  }
  return closed ? TCloseStatus::Closed : TCloseStatus::NotOpen;
}

void TResultFiles::CloseAll() {
  CheckThread();
  for (int k = 1; k <= MaxResultSlots; ++k) {
    if (!slots_[ZeroBased(k)].Open) continue;
    const std::string failure = CloseSlot(k, true);
    // Failures are logged instead of thrown, so every open slot is still closed.
    if (!failure.empty()) Log("\t" + OneLine(failure));
  }
  current_ = 0;
  ownerSet_ = false;  // with every file closed, the next run may come from another thread
}

void TResultFiles::StartRun() {
  CloseAll();
  // Zero means no width has been chosen yet; the run's first WriteHeader sets it.
  width_ = 0;  // the run's first header sets its column width
}

// Only slots whose header is not out are reset, closed slots included; written ranges stay.
void TResultFiles::ResetLayerRanges() {
  const int layers = std::max(model_.LayerCount(), 1);
  for (TResultSlot& slot : slots_) {
    if (slot.HeaderWritten) continue;
    slot.FirstHeadAquifer = slot.FirstFluxAquifer = 1;
    slot.LastHeadAquifer = slot.LastFluxAquifer = layers;
  }
}

// Keeps the criterion for headers that WriteStep writes later. Each open slot without a header
// gets the header and a first record at time, with a step of 0.
void TResultFiles::PeriodStarted(double time, double errorCriterion) {
  CheckThread();
  errorCriterion_ = errorCriterion;
  for (int k = 1; k <= MaxResultSlots; ++k) {
    const TResultSlot& slot = slots_[ZeroBased(k)];
    if (!slot.Open || slot.HeaderWritten) continue;
    WriteHeader(k, errorCriterion);
    WriteRecord(k, time, 0.0);  // no step yet: no storage
  }
}

// A slot opened after PeriodStarted gets its header here, with the criterion of the last period
// start.
void TResultFiles::WriteStep(double time, double timeStep) {
  CheckThread();
  for (int k = 1; k <= MaxResultSlots; ++k) {
    const TResultSlot& slot = slots_[ZeroBased(k)];
    if (!slot.Open) continue;
    if (!slot.HeaderWritten) WriteHeader(k, errorCriterion_);
    WriteRecord(k, time, timeStep);
  }
}

// Flushes after every block so each record reaches the file at once. Any stream failure throws
// TFileError naming the file. The fail state is never cleared, so later writes to this slot throw
// as well.
void TResultFiles::WriteBytes(int k, const std::string& bytes) {
  std::ofstream& stream = *streams_[ZeroBased(k)];
  errno = 0;
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  stream.flush();
  if (!stream) throw TFileError(WriteErrorText(slots_[ZeroBased(k)].FileName));
}

void TResultFiles::WriteHeader(int k, double errorCriterion) {
  TResultSlot& slot = slots_[ZeroBased(k)];
  // All files of a run share the width of the first header, even when a later period brings
  // another criterion.
  if (width_ == 0) width_ = ResultColumnWidth(errorCriterion);
  const int w = width_;

  // The aquifer range is fixed from here on; it must name aquifers of the model.
  const int layers = std::max(model_.LayerCount(), 1);
  // Bounds are clamped to 1 .. layers and last is raised to first, so at least one aquifer is
  // written. Example: 2 layers, upper 3, lower 2 give 2 .. 2.
  for (int* bound : {&slot.FirstHeadAquifer, &slot.LastHeadAquifer, &slot.FirstFluxAquifer, &slot.LastFluxAquifer}) {
    *bound = std::clamp(*bound, 1, layers);
  }
  slot.LastHeadAquifer = std::max(slot.LastHeadAquifer, slot.FirstHeadAquifer);
  slot.LastFluxAquifer = std::max(slot.LastFluxAquifer, slot.FirstFluxAquifer);

  // The header's node count is the group as it is at this moment.
  const std::vector<int> nodes = GroupNodes(k);
  slot.NodeCount = static_cast<int>(nodes.size());
  std::string text;
  // Every block line starts with the quote placeholder in the time column.
  const auto newBlockLine = [&] { text += LineEnd + ResultPlaceholder(w); };

  if (slot.Kind == TResultKind::Heads) {
    const int aquifers = slot.LastHeadAquifer - slot.FirstHeadAquifer + 1;
    // More than 250 values per record put every aquifer on lines of its own in each record.
    slot.ManyValues = aquifers * slot.NodeCount > ValuesPerLine;
    text += "Aquarond  Transient Flow  -  File of Times & Heads";
    text += LineEnd;
    text += FormatInt(aquifers) + " " + FormatInt(slot.NodeCount) + "   1" + LineEnd;
    text += AquiferLine(slot.FirstHeadAquifer, slot.LastHeadAquifer);

    double sum = 0.0;
    for (int number : nodes) sum += std::abs(model_.Node(number)->X) + std::abs(model_.Node(number)->Y);
    const double mean = nodes.empty() ? 0.0 : sum / static_cast<double>(nodes.size());
    // Decimals follow the mean of |X| + |Y| over the group: above 1e6 none, above 1e5 one, above
    // 1e4 two, else three. Example: a mean of 250000 gives one decimal.
    const int decimals = mean > 1e6 ? 0 : mean > 1e5 ? 1 : mean > 1e4 ? 2 : 3;

    // Four blocks: node numbers, labels of set 1, X, Y; each block starts a new line every 250
    // nodes.
    for (int block = 1; block <= 4; ++block) {
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i % ValuesPerLine == 0) newBlockLine();
        const Tnode& node = *model_.Node(nodes[i]);
        switch (block) {
          case 1: text += FormatInt(node.Number, w); break;
          case 2:
            // The label is converted to Windows-1252 before the cut to 9 characters, and a blank
            // always separates it from the field before.
            text += " " + PadLeft(Utf8ToCp1252(model_.LabelText(node, 1)).substr(0, HeaderLabelLength), w - 1);
            break;
          case 3: text += CoordinateField(node.X, w, decimals); break;
          default: text += CoordinateField(node.Y, w, decimals); break;
        }
      }
    }
  } else {
    // The columns are fixed when the header is written; later top-system changes do not alter this
    // file.
    slot.Columns = PresentFluxColumns(model_.TopSystem);
    const int aquifers = slot.LastFluxAquifer - slot.FirstFluxAquifer + 1;
    const int columns = static_cast<int>(slot.Columns.size());
    slot.ManyValues = aquifers * columns > ValuesPerLine;
    text += Utf8ToCp1252("Aquarond  Transient Flow  -  File of Times & Fluxes  -  Label = " + slot.GroupName + "  (" +
                         FormatInt(slot.NodeCount) + " nodes)");
    text += LineEnd;
    text += FormatInt(aquifers) + " " + FormatInt(columns) + "   1" + LineEnd;
    text += AquiferLine(slot.FirstFluxAquifer, slot.LastFluxAquifer);
    // Four lines of one field per column: block 2 holds the names, the other blocks the numbers.
    for (int block = 1; block <= 4; ++block) {
      newBlockLine();
      for (int column : slot.Columns) {
        text += block == 2 ? PadLeft(FluxColumnName(column), w) : FormatInt(column, w);
      }
    }
  }
  text += LineEnd;
  WriteBytes(k, text);
  slot.HeaderWritten = true;
}

// The whole record is built in memory and written only when every value is finite. Otherwise the
// record is skipped and a line is logged.
void TResultFiles::WriteRecord(int k, double time, double timeStep) {
  const TResultSlot& slot = slots_[ZeroBased(k)];
  const int w = width_;
  const std::vector<int> nodes = GroupNodes(k);
  bool finite = std::isfinite(time);
  std::string text;
  bool firstField = true;
  const auto startLine = [&] {
    if (!firstField) text += LineEnd;
    firstField = false;
    // A non-finite time is shown as 0; the record is then dropped in any case.
    text += ResultTimeField(finite ? time : 0.0, w);
  };
  const auto addValue = [&](double value) {
    if (!std::isfinite(value)) {
      finite = false;
      return;
    }
    text += ResultValueField(value, w);
  };

  if (slot.Kind == TResultKind::Heads) {
    for (int aquifer = slot.FirstHeadAquifer; aquifer <= slot.LastHeadAquifer; ++aquifer) {
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A line starts at the first node of the first aquifer and every 250 nodes after it. With
        // ManyValues, every aquifer starts anew as well.
        if (i % ValuesPerLine == 0 && (aquifer == slot.FirstHeadAquifer || slot.ManyValues)) startLine();
        const Tnode& node = *model_.Node(nodes[i]);
        // An aquifer the node does not have gives no value, and with it no record.
        addValue(aquifer <= node.LayerCount() ? node.Layers[static_cast<std::size_t>(aquifer)].H : std::nan(""));
      }
    }
  } else {
    // Without a flux source every value is 0. The balance is computed once per record with this
    // step, which is 0 for the record PeriodStarted writes.
    const TFluxRecord record = fluxSource_ != nullptr ? fluxSource_->GroupBalance(model_, k, timeStep) : TFluxRecord{};
    for (int aquifer = slot.FirstFluxAquifer; aquifer <= slot.LastFluxAquifer; ++aquifer) {
      // Without ManyValues all aquifers follow one time on a single line; with it, each aquifer
      // gets its own line and time.
      if (aquifer == slot.FirstFluxAquifer || slot.ManyValues) startLine();
      for (int column : slot.Columns) addValue(FluxColumnValue(record, aquifer, column));
    }
  }
  if (!finite) {
    // Values that are not numbers never reach the file as if they were results.
    Log("\tValues not finite, nothing written to " + slot.FileName + " at time " + FormatGeneral(time, 7));
    return;
  }
  // One CRLF ends the record, written in one call.
  text += LineEnd;
  WriteBytes(k, text);
}

}  // namespace aquarond
