#pragma once
/// The registry of the model's files: one file object per file the model can have, which of
/// them are in use and in what order, their names and modified flags, and the model identity.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/TRegistryLink.h"

namespace aquarond {

class TBestanden;

/// Name of a file that has not been saved yet.
inline constexpr const char* UntitledName = "untitled";

/// One file of the model as the registry keeps it: what kind of data it holds, how it is shown
/// and chosen in the dialogs, its name and whether its data changed since it was last read or
/// written. The registry owns every file object for its whole life; only the registration
/// changes. Subclasses fix the kind's titles, extension and filter.
class TCustomfile {
 public:
  virtual ~TCustomfile() = default;
  TCustomfile(const TCustomfile&) = delete;
  TCustomfile& operator=(const TCustomfile&) = delete;

  // --- fields, in declared order -----------------------------------------------------------
  TBestanden* Registry;                 ///< the owner, never null
  int SortKey;                          ///< base of the position in the registry's list
  TFileKind Kind;                       ///< the kind of data the file holds
  std::string ShortTitle;               ///< used in dialog titles ("Open a <ShortTitle> file")
  std::string Title;                    ///< shown to the user
  std::string ProjectKey;               ///< key of the file in the project file
  std::string FileName = UntitledName;  ///< full path (UTF-8), or "untitled"
  bool InUse = false;                   ///< the data set exists and the file is in the registry's list
  bool Modified = false;                ///< the data changed since the file was last read or written
  bool UseDefaultExt;                   ///< the save dialog adds DefaultExt
  std::string Filter;                   ///< dialog filter ("Description (*.ext)|*.ext|...")
  int FilterIndex = 1;                  ///< chosen entry of Filter, 1-based
  std::string DefaultExt;               ///< default extension with its dot (".fem")
  int Number = 0;                       ///< label set or system number; 0 for the other kinds
  int QuantityKind = 0;                 ///< parameter kind of the quantity held (top-system files), else 0

  /// Title shown to the user.
  virtual std::string TitleOf() const { return Title; }
  /// Position key in the registry's list of files in use (smaller first).
  virtual int OrderKey() const { return SortKey; }
  /// Back to the state of a file never used: named "untitled", not modified, not in use.
  virtual void Reset();
  /// True while the file has no name yet.
  bool IsUntitled() const { return FileName == UntitledName; }
  /// The reference the model uses for this file.
  TFileRef Ref() const { return TFileRef{Kind, Number, QuantityKind}; }

 protected:
  /// A file of the given kind owned by registry; all names and texts as the kind fixes them.
  TCustomfile(TBestanden& registry, int sortKey, TFileKind kind, std::string shortTitle, std::string title,
              std::string projectKey, bool useDefaultExt, std::string filter, std::string defaultExt);
};

/// The model file (".fem"): the network, the parameters of every aquifer, the wells and label
/// set 1.
class TFemFile : public TCustomfile {
 public:
  /// The model file of registry.
  explicit TFemFile(TBestanden& registry);
};

/// The registry of the model's files. The model reports its data-set changes through the
/// TRegistryLink interface (calls about files the registry does not keep are ignored).
/// Owns its file objects; the list of files in use only refers to them.
class TBestanden : public TRegistryLink {
 public:
  /// A registry with every file untitled and nothing in use, identity 0.
  TBestanden();
  TBestanden(const TBestanden&) = delete;
  TBestanden& operator=(const TBestanden&) = delete;

  // --- fields ------------------------------------------------------------------------------
  double ModelIdentity = 0.0;  ///< date-time number (days since 1899-12-30) of the model; 0 none
  std::string OpenDir;         ///< folder of the file opened last
  std::string SaveDir;         ///< folder of the file saved last

  /// The files in use, in the order of their OrderKey (refers, the registry owns them).
  const std::vector<TCustomfile*>& InUseList() const { return inUse_; }

  // --- files -------------------------------------------------------------------------------
  /// The model file.
  TFemFile& ModelFile() { return model_; }
  /// The model file.
  const TFemFile& ModelFile() const { return model_; }
  /// The file object of a reference, or null for a file this registry does not keep.
  TCustomfile* FileOf(const TFileRef& ref);

  /// Registers the model file under fileName: puts it in the list of files in use (when it is
  /// not there yet) and names it; it counts as modified when fileName is "untitled" or the file
  /// did not match the model (matched false).
  void RegisterModel(const std::string& fileName, bool matched);
  /// True while the model file is in use.
  bool IsModelInUse() const { return model_.InUse; }

  /// Remembers the folder of a file just opened (OpenDir).
  void RememberOpenDir(const std::filesystem::path& fileName);
  /// Remembers the folder of a file just saved (SaveDir).
  void RememberSaveDir(const std::filesystem::path& fileName);

  // --- model identity ----------------------------------------------------------------------
  /// A new identity for the model from the current date and time (see CurrentIdentity).
  void NewIdentity();
  /// Text of the identity: "0" or ten characters (see IdentityTextOf).
  std::string IdentityText() const;
  /// Sets the identity from its text (see IdentityOfText).
  void SetIdentityText(std::string_view text);

  // --- TRegistryLink -----------------------------------------------------------------------
  /// Flags the file as modified when it is in use.
  void MarkFileModified(const TFileRef& file) override;
  /// Registers the file as "untitled" and modified unless it is in use already.
  void RegisterUntitled(const TFileRef& file) override;
  /// Removes the data set's files from the list of files in use.
  void UnregisterDataSet(TFileKind kind, int number) override;
  /// Removes the model file and the files of the model's optional data sets from the list.
  void CloseModelFiles() override;

 private:
  /// Inserts file into the list before the first entry with a larger OrderKey, unless it is
  /// there already.
  void AddToInUse(TCustomfile& file);
  /// Takes file out of the list and resets it.
  void Unregister(TCustomfile& file);

  std::vector<TCustomfile*> inUse_;  ///< refers to the owned file objects below
  TFemFile model_;
};

}  // namespace aquarond
