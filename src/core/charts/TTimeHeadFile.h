#pragma once
/// A "File of Times & Heads" or "File of Times & Fluxes" read back whole: the layers, the node
/// columns of its header and the values of every complete record, for the time curves.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace aquarond {

/// One column of a result file: a node of a heads file, or a balance column of a flux file
/// (whose x and y blocks repeat the column number).
struct TCurveColumn {
  int Number = 0;     ///< node number (flux file: balance column 1 .. 37)
  std::string Label;  ///< the label (flux file: the column name), UTF-8, without its padding; may be empty
  double X = 0.0;     ///< x of the node, m (flux file: the column number)
  double Y = 0.0;     ///< y of the node, m (flux file: the column number)
  bool operator==(const TCurveColumn&) const = default;
};

/// The contents of a result file. Layers, columns and times are numbered from 1 in the order of
/// the file; a value is addressed by (layer position, column, time). Times are model times in
/// days. Only complete records are kept: a file still being written, or cut, loses its last,
/// unfinished time.
class TTimeHeadFile {
public:
  std::string Title;                  ///< the first line of the file (UTF-8)
  bool Fluxes = false;                ///< the title names fluxes: values are balance terms, m3/d
  int LayoutCode = 1;                 ///< the layout code of the count line; 1 carries a label block
  int Width = 0;                      ///< column width W, taken from the placeholder of the header blocks
  std::vector<int> LayerNumbers;      ///< the aquifer numbers written, top first
  std::vector<TCurveColumn> Columns;  ///< the columns, in file order
  std::vector<double> Times;          ///< the time of every complete record, d

  /// Number of layers in the file.
  int LayerCount() const { return static_cast<int>(LayerNumbers.size()); }
  /// Number of node (or balance) columns.
  int ColumnCount() const { return static_cast<int>(Columns.size()); }
  /// Number of complete records.
  int TimeCount() const { return static_cast<int>(Times.size()); }
  /// True when the node list shows labels: the layout carries them.
  bool HasLabels() const { return LayoutCode == 1; }

  /// Aquifer number of layer position l (1 .. LayerCount()).
  int LayerNumber(int l) const;
  /// Column c (1 .. ColumnCount()).
  const TCurveColumn& Column(int c) const;
  /// Time t (1 .. TimeCount()), d.
  double Time(int t) const;
  /// The value of column c in layer position l at time t (head m, or flux m3/d).
  double Value(int l, int c, int t) const;

  /// Appends one complete record: time (d) and LayerCount() x ColumnCount() values, layer by
  /// layer, column by column (the order of the file).
  void AddRecord(double time, const double* values);
  /// Room for records of perRecord values each (a hint; nothing changes but the capacity).
  void Reserve(std::size_t records, std::size_t perRecord);

private:
  std::vector<double> values_;  ///< records one after the other, each layer-major
};

/// Called while reading with the number of complete records read so far.
using TLoadProgress = std::function<void(int timesRead)>;

/// Reads the result file at path. Throws TFileError: the system's failure to read it,
/// "Incomplete FTH file" when it ends inside the header, and a message naming the file and line
/// for a header or record that is not as written. progress, when given, hears the count of
/// times every few hundred records and at the end.
TTimeHeadFile ReadTimeHeadFile(const std::filesystem::path& path, const TLoadProgress& progress = {});

/// Reads a result file from its bytes (Windows-1252, CR LF or LF), named fileName in messages.
TTimeHeadFile ParseTimeHeadFile(std::string_view bytes, const std::string& fileName,
                                const TLoadProgress& progress = {});

}  // namespace aquarond
