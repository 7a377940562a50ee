#pragma once
// A folder picker component: a caller sets a title, a root folder and a start
// folder, runs Execute and reads the chosen folder. The dialog itself is the
// program's (connected by the windows); tests connect a scripted one.
#include <QString>
#include <optional>

#include "core/upwardcalls.h"

struct CoreSession;

class TSelectDir {
  public:
    TSelectDir() = default;

    QString GetTitel() const { return titel_; }
    void SetTitel(const QString& titel) { titel_ = titel; }
    QString GetRootDir() const { return rootDir_; }
    void SetRootDir(const QString& root) { rootDir_ = root; }
    QString GetStartDir() const { return startDir_; }
    void SetStartDir(const QString& start) { startDir_ = start; }

    // Options kept for callers that set them; the dialog does not use them.
    bool GetReturnOnlyFSDirs() const { return Bit(kReturnOnlyFSDirs); }
    void SetReturnOnlyFSDirs(bool on) { SetBit(kReturnOnlyFSDirs, on); }
    bool GetDontGlobelOWDomain() const { return Bit(kDontGlobelOWDomain); }
    void SetDontGlobelOWDomain(bool on) { SetBit(kDontGlobelOWDomain, on); }
    bool GetReturnFSAncestors() const { return Bit(kReturnFSAncestors); }
    void SetReturnFSAncestors(bool on) { SetBit(kReturnFSAncestors, on); }
    bool GetBrowseForComputer() const { return Bit(kBrowseForComputer); }
    void SetBrowseForComputer(bool on) { SetBit(kBrowseForComputer, on); }
    bool GetBrowseForPrinter() const { return Bit(kBrowseForPrinter); }
    void SetBrowseForPrinter(bool on) { SetBit(kBrowseForPrinter, on); }
    int Options() const { return options_; }

    // Shows the picker; true with SelectedFolder set when a folder of the file
    // system was chosen, false (SelectedFolder empty) otherwise.
    bool Execute(CoreSession& session);

    QString SelectedFolder;

    static constexpr int kReturnOnlyFSDirs = 0x1;
    static constexpr int kDontGlobelOWDomain = 0x2;
    static constexpr int kReturnFSAncestors = 0x8;
    static constexpr int kBrowseForComputer = 0x1000;
    static constexpr int kBrowseForPrinter = 0x2000;

  private:
    bool Bit(int bit) const { return (options_ & bit) != 0; }
    void SetBit(int bit, bool on) { options_ = on ? options_ | bit : options_ & ~bit; }

    QString titel_, rootDir_, startDir_;
    int options_ = 0;
};

// The program's folder picker dialog.
class FolderPickerWindow {
  public:
    virtual ~FolderPickerWindow() = default;
    // Shows a folder picker with title, root and start folder; the chosen path,
    // or nothing when the user cancelled.
    virtual std::optional<QString> PickFolder(const QString& title, const QString& root,
                                              const QString& start) = 0;
};

// Unconnected: nothing shows and nothing is chosen.
class IdleFolderPickerWindow : public FolderPickerWindow {
  public:
    std::optional<QString> PickFolder(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

using FolderPickerSlot = UpwardSlot<FolderPickerWindow, IdleFolderPickerWindow>;

// The folder a picker opens in: start when it is a folder; else the root, where
// "Desktop" is the user's desktop folder; else the home folder.
QString PickerStartFolder(const QString& root, const QString& start);
