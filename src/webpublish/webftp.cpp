/*
 * Opens an FTP connection into a start folder, lists and empties remote folders over it, and turns
 * the outcomes into lines of the web log. OpenStartFolder runs the protocol steps and reports how
 * far it came; WebFtpConnect puts the settings check before it and the log text after it, then
 * hands the connection to its caller, who ends it with WebFtpClose. ListRemoteFolders and
 * FtpDeleteFolderTree work on that open connection. Names the server lists pass SafeRemoteName
 * before they are built into a path.
 */
#include "webpublish/webftp.h"

#include "webpublish/websettings.h"
#include "webpublish/webupload.h"

// OpenStartFolder hands out its connection on this verdict alone, so a step added to the enum
// without a case here falls into default and yields no connection.
bool StartFolderUsable(StartFolderStep step) {
    switch (step) {
        case StartFolderStep::NoCurrentFolder:
        case StartFolderStep::NotRoot:
        case StartFolderStep::Existed:
        case StartFolderStep::Created:
            return true;
        default:
            return false;
    }
}

StartFolderOpened OpenStartFolder(const UploadFields& fields, const QString& startFolder,
                                  const TransferBounds& bounds, const std::atomic_bool* cancel) {
    // The default step is NoInternet with a null connection, which is what the early return below
    // reports when the connection object is not valid.
    StartFolderOpened out;
    auto connection = std::make_unique<FtpConnection>(fields, bounds);
    if (!connection->valid()) return out;
    // The flag is handed over before the first command, so it is already set when PWD makes the
    // connection.
    if (cancel) connection->SetCancel(cancel);
    bool connectFailed = false;
    const bool answered = connection->Commands({QStringLiteral("PWD")}, &connectFailed);
    // connectFailed separates a failed connection from a refused PWD, which goes on below as
    // NoCurrentFolder. A cancel raised in the meantime is reported as NoConnection too, and the
    // local connection is destroyed on return.
    if (connectFailed || (cancel && *cancel)) {
        out.step = StartFolderStep::NoConnection;
        return out;
    }
    const QString current = answered ? connection->CurrentFolder() : QString();
    if (current.isEmpty()) {
        out.step = StartFolderStep::NoCurrentFolder;
    } else if (current != QLatin1String("/")) {
        out.step = StartFolderStep::NotRoot;
    } else {
        // From the root a missing folder runs CWD (refused), MKD, CWD and ends as Created; a
        // refused MKD ends as NotCreated without another CWD.
        const QString cwd = QStringLiteral("CWD ") + startFolder;
        if (connection->Commands({cwd}))
            // The second entry tells a folder that exists from one that can be entered.
            out.step =
                connection->Commands({cwd}) ? StartFolderStep::Existed : StartFolderStep::ExistedNotEntered;
        else if (!connection->Commands({QStringLiteral("MKD ") + startFolder}))
            out.step = StartFolderStep::NotCreated;
        else
            out.step =
                connection->Commands({cwd}) ? StartFolderStep::Created : StartFolderStep::CreatedNotEntered;
    }
    // For the other steps the connection stays in the local pointer and is destroyed on return.
    if (StartFolderUsable(out.step)) out.connection = std::move(connection);
    return out;
}

namespace {
const QString kFtpClosed = QStringLiteral("  FTP-Verbindung geschlossen");
}

// The three settings are checked before anything touches the network, and a missing one returns
// null. After that the result is null exactly when StartFolderUsable rejects the step.
std::unique_ptr<FtpConnection> WebFtpConnect(WebUploadState& state, const WebSettingsState& settings,
                                             const TransferBounds& bounds) {
    const auto red = [&](const QString& text) { AppendWebLog(state, text, LogColour::Red); };
    if (settings.ftpServer.isEmpty() || settings.ftpUser.isEmpty() || settings.storedPassword.isEmpty()) {
        AppendWebLog(state, QString());
        red(
            QStringLiteral("  Eingabe Adresse FTP-Server, Benutzername oder Passwort fehlt!\n"
                           "  FTP-Verbindung kann nicht hergestellt werden!"));
        AppendWebLog(state, QString());
        return nullptr;
    }
    // The check above only needs to know that a password is stored; the connection gets the value
    // WebPassword makes from the settings.
    const UploadFields fields{0, settings.ftpServer, settings.ftpUser, WebPassword(settings), {}, {}};
    StartFolderOpened opened = OpenStartFolder(fields, state.remoteStartFolder, bounds);
    switch (opened.step) {
        case StartFolderStep::NoInternet:
            red(QStringLiteral("  R81: Keine Internetverbindung möglich (Open = NULL)"));
            break;
        case StartFolderStep::NoConnection:
            red(
                QStringLiteral("  R71: Eine Internetverbindung besteht, jedoch ist keine\n"
                               "  Verbindung zum FTP-Server möglich (Connection = NULL)"));
            break;
        // This step and NotRoot log in red, yet the caller still receives a connection, because
        // StartFolderUsable accepts both.
        case StartFolderStep::NoCurrentFolder:
            red(
                QStringLiteral("  R61: Verbindung zum FTP-Server besteht, jedoch konnte\n"
                               "  der aktuelle WEB-Ordner nicht ermittelt werden"));
            break;
        case StartFolderStep::NotRoot:
            red(
                QStringLiteral("  R51: Verbindung zum FTP-Server besteht, jedoch\n"
                               "  ist aktueller WEB-Ordner nicht Root-Ordner"));
            break;
        case StartFolderStep::Existed:
            AppendWebLog(state,
                         QStringLiteral("  R41: FTP-Verbindung hergestellt, WEB-Startordner 'velorinweb' war "
                                        "bereits vorhanden\n  und ist jetzt aktueller Ordner"));
            break;
        case StartFolderStep::ExistedNotEntered:
            red(QStringLiteral(
                "  R42: FTP-Verbindung hergestellt, WEB-Startordner 'velorinweb' war bereits vorhanden\n"
                "  konnte aber nicht zum aktuellen Ordner gemacht werden"));
            break;
        case StartFolderStep::Created:
            AppendWebLog(state, QStringLiteral(
                                    "  R31: Verbindung zum FTP-Server besteht, WEB-Startordner 'velorinweb' "
                                    "wurde erstellt\n  und ist aktueller Ordner"));
            break;
        case StartFolderStep::CreatedNotEntered:
            red(QStringLiteral(
                "  R32: Verbindung zum FTP-Server besteht, WEB-Startordner 'velorinweb' wurde erstellt,\n"
                "  konnte aber nicht zum aktuellen Ordner gemacht werden"));
            break;
        // The closing line is written here because opened.connection is null for this step, and
        // WebFtpClose stays silent on a null pointer.
        case StartFolderStep::NotCreated:
            red(
                QStringLiteral("  R21: Verbindung zum FTP-Server besteht jedoch konnte\n"
                               "  der WEB-Startordner 'velorinweb' nicht erstellt werden"));
            AppendWebLog(state, QString());
            AppendWebLog(state, kFtpClosed);
            break;
    }
    AppendWebLog(state, QString());
    // The explicit move is required: a member of a local object is not moved implicitly, and a
    // unique_ptr cannot be copied.
    return std::move(opened.connection);
}

// The reset leaves the caller's own pointer null, so a second call returns without logging the
// closing again.
void WebFtpClose(WebUploadState& state, std::unique_ptr<FtpConnection>& connection) {
    if (!connection) return;
    connection.reset();
    AppendWebLog(state, QString());
    AppendWebLog(state, kFtpClosed);
}

bool SafeRemoteName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) return false;
    // Names end up inside FTP command text such as DELE, where a line break would end the command
    // early.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

void ListRemoteFolders(WebUploadState& state, FtpConnection& connection) {
    state.remoteFolders.clear();
    QStringList names;
    (void)connection.List(state.remoteStartFolder, names);
    for (const QString& name : names) {
        // Entries without the prefix are passed over silently; only a "dir" name that fails the
        // check below gets a log line.
        if (!name.startsWith(QLatin1String("dir"))) continue;
        if (!SafeRemoteName(name)) {
            AppendWebLog(state, QStringLiteral("  Remote-Ordner mit ungültigem Namen wurde übersprungen"));
            continue;
        }
        // A start folder "/rararidova" and an entry "dir1" give "./rararidova/dir1".
        state.remoteFolders << u'.' + state.remoteStartFolder + u'/' + name;
    }
    if (state.remoteFolders.isEmpty()) {
        AppendWebLog(state, QStringLiteral("  Keine Remote-Ordner vorhanden!"));
    } else {
        AppendWebLog(state, QStringLiteral("  auf Remote-Server vorhandene WEB-Ordner :"));
        AppendWebLog(state, QString());
        for (const QString& folder : state.remoteFolders) AppendWebLog(state, QStringLiteral("  ") + folder);
    }
    state.remoteFoldersListed = true;
}

FolderTreeDeletion FtpDeleteFolderTree(WebUploadState& state, FtpConnection& connection,
                                       const QString& folder,
                                       const std::function<bool(const QString&)>& which) {
    FolderTreeDeletion out;
    // The commands below name the full path, so this CWD serves as a test that the folder can be
    // entered. A refusal returns entered as false with both counts at zero.
    if (!connection.Commands({QStringLiteral("CWD ") + folder})) return out;
    out.entered = true;
    QStringList names;
    (void)connection.List(folder, names);
    for (const QString& name : names) {
        // Online entries not fetched yet and the server's own dot files stay.
        if (name.startsWith(u'.') || name.startsWith(QLatin1String("otermin_")) || (which && !which(name)))
            continue;
        // The filters above come first, so "." and ".." entries drop out there without a log line,
        // and which may be called with a name not yet checked. Skipped names count neither as
        // deleted nor as failed.
        if (!SafeRemoteName(name)) {
            AppendWebLog(state, QStringLiteral("  Remote-Datei mit ungültigem Namen wurde übersprungen"));
            continue;
        }
        // Each file gets its own command, so one refusal is counted and the loop goes on with the
        // rest.
        if (connection.Commands({QStringLiteral("DELE ") + folder + u'/' + name})) {
            ++out.deletedFiles;
            out.deletedNames << name;
        } else {
            ++out.failedFiles;
            // The two-argument arg fills both places in one pass, so a "%2" inside the folder name
            // is not replaced by the file name.
            AppendWebLog(
                state, QStringLiteral("  Remote-Datei %1/%2 konnte nicht gelöscht werden").arg(folder, name),
                LogColour::Red);
        }
    }
    // The comparison ignores case, so another spelling of the start folder is kept too. Files the
    // loop left behind can make the server refuse RMD, which then shows as folderRemoved false and
    // a red line.
    if (!which && folder.compare(state.remoteStartFolder, Qt::CaseInsensitive) != 0) {
        out.folderRemoved = connection.Commands({QStringLiteral("RMD ") + folder});
        if (!out.folderRemoved)
            AppendWebLog(state,
                         QStringLiteral("  Remote-Ordner .%1 konnte nicht gelöscht werden").arg(folder),
                         LogColour::Red);
    }
    return out;
}
