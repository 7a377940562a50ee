#pragma once
// The data-folder dialog's rules: choosing the shared data folder, setting a
// new one up with every file at its default content, and leaving the previous
// folder's state behind.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/refusal.h"
#include "core/usertalk.h"

class Registry;

struct CoreSession;

struct DataFolderDialogState {
    // 1 when the dialog sets a new data folder up, 0 when it chooses an existing one.
    int newFolderMode = 0;
};

// Longest folder path the dialog takes.
constexpr int kMaxFolderPathLength = 140;

// The prompt of the dialog's mode.
// The data folder this workstation chose last, without its closing "/"; none
// when the workstation never chose one.
std::optional<QString> StoredDataFolder(const Registry& registry);

QString DataFolderPrompt(const CoreSession& session);
// The path the dialog starts with: the open folder, if any.
QString InitialFolderText(const CoreSession& session);
// "Build <build caption> <file version>".
QString BuildNoticeText(CoreSession& session);

// The default files in their order, by bare name.
QStringList DefaultFileNames(CoreSession& session);
// Writes every default file that folder (ending with "/") lacks, then copies
// the help file in. False when a file could not be created (the files created
// before it stay). told receives, in order, what the user is to hear: the
// store's refusal and the file's own message, or why the help file did not
// come along (set-up goes on without it).
[[nodiscard]] bool SetUpDefaultFiles(CoreSession& session, const QString& folder, std::vector<Refusal>& told);
// SetUpDefaultFiles telling nothing: 1 when every file is there.
int CreateDefaultFiles(CoreSession& session, const QString& folder);

// "&Übernehmen" with the path in the edit: checks it, sets the folder up in
// new-folder mode, takes it (stored as "directory") and opens it in a fresh
// session, which startFreshSession gives the program before the opening reads
// the folder (the previous folder's state goes with the old one). 1 when the
// folder was taken (the dialog closes), 0 when the dialog stays open. Its
// question, what it refuses and what the opening meets go through talk.
int TakeDataFolder(CoreSession& session, const QString& typedPath,
                   const std::function<void()>& startFreshSession, const UserTalk& talk);

// "&Abbrechen": true when no folder is open, so the program ends (the main
// window is parked first, so it paints nothing more).
bool CancelDataFolderDialog(CoreSession& session);
