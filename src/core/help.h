#pragma once
// The help pages: one Qt binary resource file (viraruvevo_help.rcc) whose
// master copy lies in the data folder and which is opened from a local copy,
// at the page and anchor of a topic number.
#include <QList>
#include <QString>

#include "core/upwardcalls.h"

struct CoreSession;

inline constexpr char kHelpFileName[] = "viraruvevo_help.rcc";
// Where the registered help file is mapped in the resource tree.
inline constexpr char kHelpResourceRoot[] = "/velorinhelp";
// The program's own copy, for a new data folder when none is open yet.
inline constexpr char kBuiltInHelpFile[] = ":/viraruvevo_help.rcc";
// The title that marks the help window as open.
inline constexpr char kHelpWindowTitle[] = "VELORIN PRO";
constexpr int kMaxCommonFolderLength = 170;

// The page of a topic ("html/vel095_system.htm#backup"); empty for topic 0 and
// every number not in the table (the start page).
QString HelpPageOfTopic(int topic);
// Every topic number of the table, in table order.
QList<int> HelpTopics();
// "html/vel010_inhalt.htm".
QString HelpStartPage();

// The folder under which the local copy lies (".../viraruvevo/"); empty when
// it cannot be determined.
QString CommonHelpFolder();

// The help of one run: the help file registered last, given back before the next.
struct HelpState {
    QString registeredFile;
};

// The help window; the program installs it at start-up.
class HelpWindow {
  public:
    virtual ~HelpWindow() = default;
    // True while a help window is shown.
    virtual bool IsOpen() = 0;
    // Shows the pages mapped at kHelpResourceRoot at page (with its anchor).
    virtual void Show(const QString& page) = 0;
    // Tells the user, in the message box, what the opening met on its way:
    // the local copy set up or refreshed, or why nothing opens. Told at the
    // moment it is met, before the pages show.
    virtual void Tell(const QString& text) = 0;
};

// Unconnected: no window is open, and none is shown; what would be told goes to stderr.
class IdleHelpWindow : public HelpWindow {
  public:
    bool IsOpen() override { return false; }
    void Show(const QString&) override {}
    void Tell(const QString& text) override;
};

// Steps 2 to 5 of opening the help: sets up or updates the local copy under
// commonFolder from the data folder's copy and names the file to open; empty
// when there is none. What it meets it tells through window. commonFolder as
// CommonHelpFolder gives it.
[[nodiscard]] QString PrepareHelpFile(HelpWindow& window, const QString& commonFolder,
                                      const QString& dataFolder);

using HelpWindowSlot = UpwardSlot<HelpWindow, IdleHelpWindow>;

enum class HelpOpenResult { Shown, AlreadyOpen, NoHelpFile, NotRegistered };
// The whole opening: the open-window check, the local copy, the registration
// of the file (the one registered before given back) and the window.
// registeredFile is the file registered so far; it names the new one after.
[[nodiscard]] HelpOpenResult OpenHelpTopic(HelpWindow& window, int topic, const QString& commonFolder,
                                           const QString& dataFolder, QString& registeredFile);

// Opens the help pages at topic, in session's help window.
void ShowHelpTopic(CoreSession& session, int topic);

// The message of "Hilfe - Ordner und Dateinamen anzeigen" for commonFolder.
QString HelpFileLocationText(const QString& commonFolder);

enum class HelpCopyResult { Copied, CopyFailed, SourceMissing };
// A new data folder receives the help file: from openFolder when another
// folder is open (ends with "/"), else from the program's own copy.
[[nodiscard]] HelpCopyResult CopyHelpFileIntoNewFolder(const QString& newFolder, const QString& openFolder);
// What the user is told of a copy that failed; empty for Copied.
QString HelpCopyText(HelpCopyResult result);
