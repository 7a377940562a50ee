#pragma once
#include <functional>
// The web window's own FTP connection into the web start folder, the
// listing of the remote folders and the deletion of a remote folder tree.
#include <QString>
#include <QStringList>
#include <memory>

#include "office/ftptransfer.h"

struct WebUploadState;
struct WebSettingsState;

// How far opening the start folder came; the upload thread and the web
// window name the same steps with their own codes.
enum class StartFolderStep {
    NoInternet,         // R81
    NoConnection,       // R71
    NoCurrentFolder,    // R61
    NotRoot,            // R51
    Existed,            // R41
    ExistedNotEntered,  // R42
    Created,            // R31
    CreatedNotEntered,  // R32
    NotCreated,         // R21
};
// Usable: the caller may transfer (in the current folder for R61 and R51).
[[nodiscard]] bool StartFolderUsable(StartFolderStep step);

struct StartFolderOpened {
    StartFolderStep step = StartFolderStep::NoInternet;
    std::unique_ptr<FtpConnection> connection;  // only when usable
};
// Connects, reads the current folder and enters the start folder, making it
// when it is missing.
[[nodiscard]] StartFolderOpened OpenStartFolder(const UploadFields& fields, const QString& startFolder,
                                                const TransferBounds& bounds,
                                                const std::atomic_bool* cancel = nullptr);

// FtpConnect: opens the web start folder with the account of the web
// settings and logs the step's R code; no connection when unusable.
[[nodiscard]] std::unique_ptr<FtpConnection> WebFtpConnect(WebUploadState& state,
                                                           const WebSettingsState& settings,
                                                           const TransferBounds& bounds);
// Closes the connection and says so in the log.
void WebFtpClose(WebUploadState& state, std::unique_ptr<FtpConnection>& connection);

// A name a server listed that may become a path: no "/", "\", control
// characters, "." or "..".
[[nodiscard]] bool SafeRemoteName(const QString& name);

// The "dir" entries of the start folder as "./rararidova/<name>" into
// state.remoteFolders, logged; permits one deletion run.
void ListRemoteFolders(WebUploadState& state, FtpConnection& connection);

// Empties a remote folder and removes it unless it is the start folder.
// Files beginning with "." or "otermin_" stay. Counts only what the server
// confirmed; a refusal gets a red line. false when the folder could not be
// entered.
struct FolderTreeDeletion {
    bool entered = false;
    int deletedFiles = 0;
    int failedFiles = 0;
    bool folderRemoved = false;
    QStringList deletedNames;  // of the files the server confirmed gone
};
// With which, only the files it names go and the folder stays.
[[nodiscard]] FolderTreeDeletion FtpDeleteFolderTree(WebUploadState& state, FtpConnection& connection,
                                                     const QString& folder,
                                                     const std::function<bool(const QString&)>& which = {});
