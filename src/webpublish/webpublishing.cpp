/*
 * Sends the local web site to its server, lists and deletes remote folders, measures the site and
 * runs the update that regenerates and then uploads it. The operations share the log, folder
 * listing and pending upload in webUpload, and the flag webBusy, which stays set while an FTP
 * thread is still sending. Both upload buttons and RunWebUpdate meet in UploadChanges, which
 * compares the site with the web database and hands the result to FTP or SFTP. FinishUpload then
 * records the run and clears the flag for FTP, while SFTP is recorded in place. A deletion needs a
 * listing made beforehand and uses it up.
 */
#include "webpublish/webpublishing.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/catalogue.h"
#include "office/officesession.h"
#include "planner/navigation.h"
#include "platform/clock.h"
#include "webpublish/onlineintake.h"
#include "webpublish/sftpweb.h"
#include "webpublish/webdatabase.h"
#include "webpublish/webftp.h"
#include "webpublish/webpublishsession.h"
#include "webpublish/webwindow.h"

// Apart from the data folder's path, the context refers into session and must not outlive it.
// siteIcon and serverKeys stay empty here, so a caller that needs them sets them afterwards.
WebPublishContext WebPublishContextOf(WebPublishLayer& session) {
    return {session, session.webPublish, session.office.transferBounds, session.webPublish.webBusy,
            session.dataFolder.path};
}

// The leading :: picks the free function, which the member of the same name would otherwise hide.
// The session's own webBusy goes along, so the recording frees the flag that the upload left set.
void PublishingUploadSteps::FinishUpload(WebUploadState& state, const QStringList& uploadList,
                                         WebTransferKind kind) {
    ::FinishUpload(session_, state, uploadList, kind, session_.webPublish.webBusy);
}

// The script's result is dropped here, so a caller cannot tell from this call whether the upload
// worked.
void PublishingUploadSteps::UploadProtectionHelper(SftpConnection& connection) {
    (void)UploadProtectionScript(session_.webPublish.webProtection, session_.dataFolder.path, connection);
}

void PublishingUploadSteps::UploadFtpProtectionHelper(FtpConnection& connection) {
    (void)UploadProtectionScript(session_.webPublish.webProtection, session_.dataFolder.path, connection);
}

void PublishingUploadSteps::DownloadOnlineEntries(WebPublishContext& ctx) {
    ::DownloadOnlineEntries(session_, ctx);
}

// The site depends on today's date as well as on the settings, so two calls on different days can
// give different periods. A run that needs one period throughout takes the site once and passes it
// on.
SiteContext CurrentSite(const WebPublishContext& ctx) {
    SiteContext site = WebSiteOf(ctx.web.webSettings, Clock::Today());
    NameSiteEmployees(ctx.session, site);
    return site;
}

namespace {
// Checks that the three details are filled in, not that a server accepts them.
bool AccountComplete(const WebSettingsState& s) {
    return !s.ftpServer.isEmpty() && !s.ftpUser.isEmpty() && !s.storedPassword.isEmpty();
}
// Any value other than 1 means FTP, so an unexpected setting does not select SFTP.
WebTransferKind TransferKind(const WebSettingsState& s) {
    return s.transferKind == 1 ? WebTransferKind::Sftp : WebTransferKind::Ftp;
}
void Log(WebUploadState& state, const QString& text = QString(), LogColour colour = LogColour::Black) {
    AppendWebLog(state, text, colour);
}
void LogButton(WebUploadState& state, const QString& button) {
    Log(state);
    Log(state, QStringLiteral("  > Schalter '%1' wurde betätigt <").arg(button));
    Log(state);
}
// Closes the block that LogButton opened; an operation that returns early has to call it itself if
// its block is to end with the rule.
void LogEnd(WebUploadState& state, const QString& what) {
    Log(state);
    Log(state, WebStampLine(what));
    Log(state);
    Log(state, WebLogRule());
}
// An upload that sends nothing of an incomplete site closes its block
// without the summary, which would count files as sent.
void RefuseIncompleteSite(WebUploadState& state) {
    Log(state, QStringLiteral("  kein Upload , da die lokalen WEB-Dateien unvollständig sind"),
        LogColour::Red);
    LogEnd(state, QStringLiteral("Upload von Dateien beendet"));
}
}  // namespace

// Runs as the last step of an FTP upload, with the list and kind the transfer was started with.
// The inner block fixes the order: recording first, then the refusals, then the flag.
void FinishUpload(WebPublishLayer& session, WebUploadState& state, const QStringList& uploadList,
                  WebTransferKind kind, int& webBusy) {
    {
        // Destroyed at the end of this block, before webBusy is cleared. Without the block it
        // would live until the function returns, and the window could see a free guard too early.
        const RunRefusalsIntoLog refusalsIntoLog(session.refusalsMet, state);
        (void)RecordFinishedUpload(session, state, uploadList, kind);
    }
    // The upload thread ends after the action that started it: what it
    // refused waits in state until the web window sees the guard free.
    webBusy = 0;
}

// Works in a fixed order: guard, site marker, mending, web database, comparison, transfer. Each
// stage that fails returns its own outcome before anything is sent. The upload list and the
// pending run are kept in state, because an FTP transfer goes on after this function has returned.
UploadOutcome UploadChanges(WebPublishContext& ctx, const SiteContext& site, UploadMode mode,
                            bool guardHeld) {
    WebBusyScope guard(ctx.webBusy);
    // With guardHeld the flag is already set by the caller, so failing to take it here is expected
    // and does not mean Busy.
    if (!guardHeld && !guard.Taken()) return UploadOutcome::Busy;
    WebUploadState& state = ctx.web.webUpload;
    const RunRefusalsIntoLog refusalsIntoLog(ctx.session.refusalsMet, state);
    const WebSettingsState& settings = ctx.web.webSettings;
    // Pages of a run stopped part way would link the server's visitors to
    // pages that are gone: such a site is mended, or none of it is sent. One
    // that another workstation's run is making is neither mended nor sent.
    SiteRunMarker working(site, state);
    // The order of the test matters: mending is tried only while the marker is held, so pages
    // another run is writing are left alone.
    if (!working.Held() || !MendStoppedSiteRuns(site, state)) {
        RefuseIncompleteSite(state);
        return UploadOutcome::SiteIncomplete;
    }
    StringList lines;
    // Tried only after loading has failed: it saves a database without entries, so that a first
    // upload can start from nothing. The upload stops only if this fails as well.
    const auto created = [&] {
        const WebDbSaving saved = SaveWebDbEntries(ctx.session, {}, true);
        LogRefusal(state, saved.refusal);
        return saved.result == WebDbSave::Saved;
    };
    if (LoadWebDatabase(ctx.session, lines) != WebDbLoad::Loaded && !created()) {
        // A file that is there, only held or unreadable, is not missing: its refusal says what.
        if (!QFileInfo(ctx.session.catalogue.WebDataFilePath).isFile())
            Log(state, QStringLiteral("  Keine WEB-Datenbankdatei gefunden ! Upload nicht möglich"),
                LogColour::Red);
        return UploadOutcome::NoWebDatabase;
    }
    // Built from the recorded entries before AllFiles clears them, so OrderForUpload is given what
    // was sent earlier in both modes.
    const WebDatabase sent(lines);
    PendingUpload& run = state.pending;
    // run refers into state, where the recording finds it. Resetting it drops the entries,
    // counters and names of the previous upload, which would otherwise be mixed into this one.
    run = PendingUpload{};
    run.kind = TransferKind(settings);
    // Collects the names whose value is not "0": of a.html=0 and b.html=17, only b.html is taken.
    // This has to come before the lines are cleared, or an upload of all files would find none.
    for (int i = 0; i < lines.Count(); ++i)
        if (lines.ValueFromIndex(i) != QLatin1String("0")) run.recorded.insert(lines.Name(i));
    // With no entries left to compare against, the collection below has no file it could take for
    // unchanged.
    if (mode == UploadMode::AllFiles) lines.Clear();
    WebDatabase db(lines);
    // The list holds the password: it lives in memory only and is never logged.
    QStringList list{QStringLiteral("ftpserver=") + settings.ftpServer,
                     QStringLiteral("ftpbenutzer=") + settings.ftpUser,
                     QStringLiteral("ftppasswort=") + WebPassword(settings),
                     QStringLiteral("velorindir=") + settings.localWebFolder};
    // Appends the files to send behind the four account lines and fills the pending run's entries
    // and counters, from which the size and duration below are worked out.
    CollectChangedFiles(site.root, state.remoteStartFolder, db, list, run.entries, run.counters);
    OrderForUpload(list, sent);
    state.uploadList = list;
    // 1048576 bytes make one MB here, so 3145728 bytes are logged as 3.000 MB.
    Log(state, QString::asprintf("  Gesamtgröße der hochzuladenden Dateien = %6.3f MB",
                                 run.counters.bytes / 1048576));
    Log(state, EstimateUpload(run.counters.bytes, settings.uploadSpeed).line);
    Log(state);
    // The first four entries are the account lines, so a list of four holds no file and a list of
    // five holds one. A new account line would have to change this limit and the 4 given to
    // AddUntransferred.
    if (list.size() < 5) {
        Log(state, QStringLiteral("  kein Upload , da keine Änderungen vorhanden sind"));
        (void)RecordFinishedUpload(ctx.session, state, list, run.kind);
        return UploadOutcome::NothingChanged;
    }
    run.startTime = Clock::Now();
    Log(state, QStringLiteral("  ") + run.startTime.toString(QStringLiteral("HH:mm:ss")) +
                   QStringLiteral("  Upload beginnt ...."));
    Log(state);
    if (run.kind == WebTransferKind::Ftp) {
        // The guard stays set until the thread's recording frees it, so that
        // no generation, reset or second upload works on the lists meanwhile;
        // the site's marker goes with the thread, so that no other
        // workstation's run rewrites the pages it is sending.
        ctx.web.uploads.Start(list, state, ctx.bounds, ctx.web.uploadOwners, working.HandOver());
        // Keeps the flag set after this scope ends. When the caller holds the guard, its own scope
        // has to do this, as RunWebUpdate does on Started.
        if (!guardHeld) guard.Keep();
        ctx.webBusy = 1;
        return UploadOutcome::Started;
    }
    // SFTP runs to its end inside this call, so the guard and the site marker can go when the
    // function returns.
    TSshSftpForm sftp(state, settings, ctx.dataFolder, ctx.bounds, ctx.serverKeys);
    sftp.UploadList = list;
    // If the connection fails, everything from index 4 on, that is all files but no account line,
    // is noted as failed before the run is recorded.
    if (sftp.SftpOpen())
        sftp.SftpUploadWeb();
    else
        AddUntransferred(state.failedUploads, list, 4);
    sftp.SftpClose();
    (void)RecordFinishedUpload(ctx.session, state, list, run.kind);
    return UploadOutcome::Done;
}

namespace {
// The flag is tested before the first log line, so a click during another action leaves no half
// block in the log. It is not taken here: UploadChanges does that, and would answer Busy if it
// were already set.
UploadOutcome UploadButton(WebPublishContext& ctx, UploadMode mode) {
    if (ctx.webBusy) return UploadOutcome::Busy;
    WebUploadState& state = ctx.web.webUpload;
    const bool all = mode == UploadMode::AllFiles;
    LogButton(state, all ? QStringLiteral("Alle Dateien uploaden")
                         : QStringLiteral("Neue oder geänderte Dateien uploaden"));
    Log(state, WebStampLine(all ? QStringLiteral("Upload aller Dateien gestartet")
                                : QStringLiteral("Upload von Änderungen gestartet")));
    Log(state);
    return UploadChanges(ctx, CurrentSite(ctx), mode);
}
}  // namespace

UploadOutcome UploadAllFilesButton(WebPublishContext& ctx) {
    return UploadButton(ctx, UploadMode::AllFiles);
}

UploadOutcome UploadChangedFilesButton(WebPublishContext& ctx) {
    return UploadButton(ctx, UploadMode::ChangedFiles);
}

// The result tells whether a test was started, not whether the connection worked: true is also
// returned after a failed connection, whose course is in the log.
bool TestWebConnectionButton(WebPublishContext& ctx) {
    WebUploadState& state = ctx.web.webUpload;
    const WebSettingsState& settings = ctx.web.webSettings;
    LogButton(state, QStringLiteral("Verbindung testen + WEB-Startordner erstellen"));
    if (!AccountComplete(settings)) {
        Log(state);
        Log(state,
            QStringLiteral("  Eingabe Adresse Server, Benutzername oder Passwort fehlt!\n"
                           "  Verbindung kann nicht hergestellt werden!"),
            LogColour::Red);
        Log(state);
        return false;
    }
    // The SFTP form gets the upload steps and the view and does the whole test itself; the lines
    // below it are the FTP way.
    if (TransferKind(settings) == WebTransferKind::Sftp) {
        TSshSftpForm sftp(state, settings, ctx.dataFolder, ctx.bounds, ctx.serverKeys);
        sftp.TestWebConnection(ctx.web.uploadOwners, ctx.session.view);
        return true;
    }
    Log(state, WebStampLine(QStringLiteral("FTP-Verbindung herstellen gestartet")));
    Log(state);
    std::unique_ptr<FtpConnection> ftp = WebFtpConnect(state, settings, ctx.bounds);
    if (ftp) {
        ctx.web.uploadOwners->UploadFtpProtectionHelper(*ftp);
        state.protectionUploaded = true;
    }
    // Also reached with an empty pointer after a failed connection, so WebFtpClose has to accept
    // one.
    WebFtpClose(state, ftp);
    LogEnd(state, QStringLiteral("FTP-Verbindung herstellen beendet"));
    return true;
}

// Fills remoteFolders and sets remoteFoldersListed, without which DeleteRemoteFolders refuses to
// work. If the SFTP connection fails, both keep their earlier values.
void ListRemoteFoldersButton(WebPublishContext& ctx) {
    WebUploadState& state = ctx.web.webUpload;
    const WebSettingsState& settings = ctx.web.webSettings;
    const WebBusyScope guard(ctx.webBusy);
    if (!guard.Taken()) return;
    LogButton(state, QStringLiteral("Remote-Ordner ermitteln"));
    Log(state, WebStampLine(QStringLiteral("'Remote-Ordner ermitteln' gestartet")));
    Log(state);
    if (TransferKind(settings) == WebTransferKind::Sftp) {
        TSshSftpForm sftp(state, settings, ctx.dataFolder, ctx.bounds, ctx.serverKeys);
        if (sftp.SftpOpen()) {
            sftp.SftpListWebFolders();
            // The listing counts "dir" folders of the start folder only, by name.
            state.remoteFolders.clear();
            for (const QString& path : sftp.RemoteFolders) {
                // Keeps the part after the last slash; a path without a slash gives -1 + 1 = 0 and
                // so stays whole.
                const QString name = path.mid(path.lastIndexOf(u'/') + 1);
                // Rebuilds the form that FoldersToDelete expects: with the start folder /web,
                // /web/dir_2024_03 becomes ./web/dir_2024_03. Names that SafeRemoteName refuses
                // are left out and so cannot be deleted through this listing.
                if (SafeRemoteName(name)) state.remoteFolders << u'.' + state.remoteStartFolder + u'/' + name;
            }
            state.remoteFoldersListed = true;
        }
        sftp.SftpClose();
    } else if (std::unique_ptr<FtpConnection> ftp = WebFtpConnect(state, settings, ctx.bounds)) {
        ListRemoteFolders(state, *ftp);
        WebFtpClose(state, ftp);
    }
    LogEnd(state, QStringLiteral("'Remote-Ordner ermitteln' beendet"));
}

// Turns listed entries into remote paths without the leading dot. Entries outside the start
// folder, and names that are neither a month folder nor the picture folder, are passed over.
QStringList FoldersToDelete(const QStringList& remoteFolders, const QString& startFolder, RemoteDeletion mode,
                            const WebPeriod& period) {
    QStringList out;
    const QString prefix = u'.' + startFolder + u'/';
    for (const QString& entry : remoteFolders) {
        if (!entry.startsWith(prefix)) continue;
        const QString name = entry.mid(prefix.size());
        // The year stands at position 4, behind "dir_", and the month at position 9. Only years
        // beginning with 20 count as month folders.
        if (name.mid(4, 2) == QLatin1String("20")) {
            // Year and month become one comparable number: dir_2023_12 gives 202312, which lies
            // before a period starting at 202401 and is therefore deleted. Both ends of the period
            // are kept.
            const int ym = name.mid(4, 4).toInt() * 100 + name.mid(9, 2).toInt();
            if (mode == RemoteDeletion::Everything || ym < period.start || ym > period.end)
                out << QString::asprintf("%s/dir_%4.4i_%2.2i", qPrintable(startFolder), ym / 100, ym % 100);
        } else if (mode == RemoteDeletion::Everything && name.mid(4, 3) == QLatin1String("bil")) {
            out << startFolder + QStringLiteral("/dir_bilder");
        }
    }
    // The start folder comes last, after the folders inside it. It also means that the list for
    // Everything is never empty.
    if (mode == RemoteDeletion::Everything) out << startFolder;
    return out;
}

namespace {
// A month's navigation pages lie in the start folder beside its folder, and
// go with it when it leaves the period: nothing of it is left to link to it.
bool NavigationPageOutside(const QString& name, const WebPeriod& period) {
    // Matches names such as x2023__12_monat_a.html or x2023__12_monat_e7.html. A name of another
    // form gives false below and is kept, so other pages in the start folder survive the filter.
    static const QRegularExpression page(QStringLiteral("^x(\\d{4})__(\\d{2})_monat_(a|e\\d+)\\.html$"));
    const QRegularExpressionMatch m = page.match(name);
    return m.hasMatch() && !period.Contains(m.captured(1).toInt(), m.captured(2).toInt());
}
}  // namespace

RemoteDeletionOutcome DeleteRemoteFolders(WebPublishContext& ctx, RemoteDeletion mode,
                                          const WebQuestion& confirm) {
    WebUploadState& state = ctx.web.webUpload;
    const WebSettingsState& settings = ctx.web.webSettings;
    // Tested before the listing is used up, so a click during another action leaves it valid for
    // the next try.
    if (ctx.webBusy) return RemoteDeletionOutcome::Busy;
    if (!state.remoteFoldersListed) {
        KeepRefusalToShow(state,
                          Refusal::Stated(QStringLiteral(
                              "Ermitteln Sie zuerst die vorhandenen Remote-Ordner auf dem WEB-Server")));
        return RemoteDeletionOutcome::NotListed;
    }
    // A listing serves one attempt, even one that the user declines, because the server's folders
    // may differ afterwards.
    state.remoteFoldersListed = false;
    const bool all = mode == RemoteDeletion::Everything;
    const WebPeriod period = CurrentSite(ctx).period;
    const QStringList folders = FoldersToDelete(state.remoteFolders, state.remoteStartFolder, mode, period);
    const auto outside = [&period](const QString& name) { return NavigationPageOutside(name, period); };
    const int monthFolders = int(folders.size()) - (all ? 1 : 0);
    // An empty list skips the question, since there is nothing to confirm. Asking comes before the
    // guard and the log block, so a declined deletion leaves no trace in the log.
    if (!folders.isEmpty() &&
        !confirm(all ? QStringLiteral(
                           "Sollen wirklich alle Remote-Ordner und Dateien der WEB-Seite gelöscht werden ?")
                     : QStringLiteral("Sollen %1 Remote-Ordner auf dem WEB-Server gelöscht werden ?")
                           .arg(monthFolders)))
        return RemoteDeletionOutcome::Declined;
    const WebBusyScope guard(ctx.webBusy);
    LogButton(state,
              all ? QStringLiteral("Alle Remote-Ordner löschen") : QStringLiteral("Remote-Ordner löschen"));
    Log(state, WebStampLine(QStringLiteral("'Remote-Ordner löschen' gestartet")));
    Log(state);
    const QString none =
        all ? QStringLiteral("  Es wurden keine Remote-Ordner gefunden")
            : QStringLiteral("  Es wurden keine Remote-Ordner außerhalb des WEB-Seiten - Zeitraums gefunden");
    const QString end = all ? QStringLiteral("'Alle Remote-Ordner löschen' beendet")
                            : QStringLiteral("'Remote-Ordner löschen' beendet");
    RemoteDeletionOutcome outcome = RemoteDeletionOutcome::Done;
    int deletedFolders = 0;
    // What the server no longer holds: folders by path, files by name, as the web database keys them.
    QStringList removed;
    // The parameter removed hides the list of the same name: here it only says whether the folder
    // itself went, not just files in it.
    const auto report = [&](const QString& folder, int files, bool removed) {
        if (files > 0)
            Log(state, QStringLiteral("  %1 Remote-Files in Ordner %2 gelöscht")
                           .arg(QString::number(files), folder));
        if (removed) Log(state, QStringLiteral("  Remote-Ordner .%1 wurde gelöscht").arg(folder));
        Log(state);
    };
    if (folders.isEmpty()) {
        Log(state, none);
        outcome = RemoteDeletionOutcome::NothingToDelete;
    } else if (TransferKind(settings) == WebTransferKind::Sftp) {
        TSshSftpForm sftp(state, settings, ctx.dataFolder, ctx.bounds, ctx.serverKeys);
        if (sftp.SftpOpen()) {
            Log(state);
            for (const QString& folder : folders) {
                // Serves as a counter for one folder inside this loop; the sum is kept in
                // deletedFolders and written back to state at the end.
                state.deletedFolderCount = 0;
                const bool gone = sftp.SftpDeleteFolder(folder);
                const bool start = folder == state.remoteStartFolder;
                deletedFolders += state.deletedFolderCount;
                report(folder, state.deletedFileCount, gone && !start);
                removed << sftp.DeletedFiles;
                // The start folder is neither reported nor noted as removed, even if its deletion
                // succeeded; the files deleted in it are.
                if (gone && !start) removed << folder;
            }
            // A second pass over the start folder with the filter takes the navigation pages of
            // months outside the period. Everything needs no such pass, as the start folder is
            // already in its list.
            if (!all && sftp.SftpDeleteFolder(state.remoteStartFolder, outside) && state.deletedFileCount > 0)
                report(state.remoteStartFolder, state.deletedFileCount, false);
            // The names are taken even if the pass failed, since files deleted before the failure
            // are gone all the same.
            if (!all) removed << sftp.DeletedFiles;
            if (deletedFolders == 0) Log(state, none);
        } else {
            outcome = RemoteDeletionOutcome::NoConnection;
        }
        sftp.SftpClose();
    } else if (std::unique_ptr<FtpConnection> ftp = WebFtpConnect(state, settings, ctx.bounds)) {
        Log(state);
        for (const QString& folder : folders) {
            const FolderTreeDeletion done = FtpDeleteFolderTree(state, *ftp, folder);
            // A folder that could not be entered is skipped without a report, and the remaining
            // ones are still tried.
            if (!done.entered) continue;
            if (done.folderRemoved) ++deletedFolders;
            report(folder, done.deletedFiles, done.folderRemoved);
            removed << done.deletedNames;
            if (done.folderRemoved) removed << folder;
        }
        if (!all)
            if (const FolderTreeDeletion pages =
                    FtpDeleteFolderTree(state, *ftp, state.remoteStartFolder, outside);
                pages.deletedFiles > 0) {
                report(state.remoteStartFolder, pages.deletedFiles, false);
                removed << pages.deletedNames;
            }
        if (deletedFolders == 0) Log(state, none);
        WebFtpClose(state, ftp);
    } else {
        outcome = RemoteDeletionOutcome::NoConnection;
    }
    state.deletedFolderCount = deletedFolders;
    // The database must forget what the server has lost, or a later upload of changes could take
    // those files as already sent. A failed save is logged but leaves the outcome as it is, since
    // the deletion itself has happened.
    if (!removed.isEmpty())
        if (const WebDbSaving saved = ForgetRemoved(ctx.session, removed); saved.result != WebDbSave::Saved) {
            LogRefusal(state, saved.refusal);
            Log(state, QStringLiteral("  WEB-Datenbank konnte nicht gespeichert werden !"), LogColour::Red);
        }
    LogEnd(state, end);
    return outcome;
}

// Adds to info without resetting it, so the caller starts with a fresh one. The folder passed in
// is not counted itself: a root with one subfolder holding files of 1000 and 500 bytes gives 1
// folder, 2 files and 1500 bytes.
void SumFolderSizes(const QString& folder, SiteInformation& info) {
    const QFileInfoList infos = QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden |
                                                           QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& entry : infos) {
        // Following links could count files outside the site, or run in circles if a link leads
        // back to a parent folder.
        if (entry.fileName().startsWith(u'.') || entry.isSymLink()) continue;
        if (entry.isDir()) {
            ++info.folderCount;
            SumFolderSizes(entry.filePath(), info);
        } else if (entry.isFile()) {
            ++info.fileCount;
            info.byteTotal += double(entry.size());
        }
    }
}

SiteInformation RefreshSiteInformation(WebPublishLayer& session, const SiteContext& site,
                                       const QString& speedText) {
    SiteInformation info;
    // The test for an empty root matters, because QDir takes an empty path as the current
    // directory, whose files would then be counted.
    info.siteFound = !site.root.isEmpty() && QFileInfo(site.root).isDir();
    if (info.siteFound)
        SumFolderSizes(site.root, info);
    else
        info.messages << QStringLiteral("Keinen lokalen WEB-Ordner gefunden!");
    // 1572864 bytes give "1.500  "; the two trailing spaces belong to the text, as in the fields
    // below.
    info.megabytes = QString::asprintf("%.3f  ", info.byteTotal / 1048576);
    info.folders = QString::asprintf("%i  ", info.folderCount);
    info.files = QString::asprintf("%i  ", info.fileCount);
    // Covers the whole site, not just the changed files. 90 seconds are shown as "1.50  " minutes.
    const UploadEstimate estimate = EstimateUpload(info.byteTotal, speedText);
    info.speedAssumed = estimate.assumed;
    info.uploadMinutes = QString::asprintf("%.2f  ", estimate.seconds / 60);
    if (estimate.assumed)
        info.messages << (QStringLiteral(
            "Da keine Upload-Geschwindigkeit eingetragen ist,\nwurde die Berechnung der Upload-Dauer für 512 "
            "kBit/s "
            "durchgeführt!\n\nTragen Sie die Upload-Geschwindigkeit ein, um diese Meldung auszuschalten"));
    // A failed load is not reported here; a date without an entry in the lines shows as "kein
    // Eintrag".
    StringList lines;
    (void)LoadWebDatabase(session, lines);
    const WebDatabase db(lines);
    const QString none = QStringLiteral("kein Eintrag");
    info.lastLocalUpdate =
        db.Has(QStringLiteral("lastupdatelocal")) ? db.Value(QStringLiteral("lastupdatelocal")) : none;
    info.lastUpload =
        db.Has(QStringLiteral("lastupdateftp")) ? db.Value(QStringLiteral("lastupdateftp")) : none;
    return info;
}

// Prepares the local folder, fetches online entries, regenerates the pages and then uploads, all
// under one guard. The regeneration has to come before the upload, which compares the files as
// they then are.
UpdateRunOutcome RunWebUpdate(WebPublishContext& ctx, bool onlyLocal) {
    WebBusyScope guard(ctx.webBusy);
    if (!guard.Taken()) return UpdateRunOutcome::Busy;
    WebUploadState& state = ctx.web.webUpload;
    const RunRefusalsIntoLog refusalsIntoLog(ctx.session.refusalsMet, state);
    const MainViewKept userView(ctx.session);
    const WebSettingsState& settings = ctx.web.webSettings;
    // Passes the folder preparation's messages to the web log as refusals.
    const WebFolderTeller intoLog = [&state](const QString& text) {
        LogRefusal(state, Refusal::Stated(text));
    };
    // Any result other than 1 ends the run before its log block is opened.
    if (PrepareLocalWebFolder(ctx.session, ctx.web.webSettings, ctx.siteIcon, intoLog) != 1)
        return UpdateRunOutcome::NotPrepared;
    LogButton(state, QStringLiteral("Aktualisierung manuell starten"));
    Log(state, WebStampLine(QStringLiteral("Aktualisierung gestartet")));
    Log(state);
    // Fetched before the site is worked out and regenerated, so that the pages are made after the
    // entries have arrived.
    if (!onlyLocal) {
        ctx.web.uploadOwners->DownloadOnlineEntries(ctx);
        Clock::Wait(1000);
    }
    // Taken once, so both regenerations and the upload work on the same period even if the run
    // passes midnight.
    const SiteContext site = LoggingSite(ctx.session, CurrentSite(ctx), state);
    // Held through its upload too (an FTP upload's thread takes it over).
    SiteRunMarker working(site, state);
    if (!working.Held()) return UpdateRunOutcome::Busy;
    // A site that could not be mended does not stop the local regeneration; the result is kept and
    // blocks only the upload further down.
    const bool whole = MendStoppedSiteRuns(site, state, PeriodRunMark::MendedByCaller);
    Log(state, QStringLiteral("  Lokalen WEB-Ordner aktualisieren bei Zeitraumänderungen der WEB-Seite"));
    Log(state);
    (void)RegenerateForPeriodChange(ctx.session, state, site);
    Log(state);
    Log(state, QStringLiteral("  Lokalen WEB-Ordner aktualisieren bei Terminänderungen"));
    Log(state);
    (void)RegenerateForChanges(ctx.session, state, site);
    // An incomplete account turns the run into a local one instead of failing it.
    if (onlyLocal || !AccountComplete(settings)) {
        LogEnd(state, QStringLiteral("Aktualisierung lokaler WEB-Ordner beendet"));
        return UpdateRunOutcome::LocalOnly;
    }
    Log(state);
    Log(state, WebStampLine(QStringLiteral("Remote-Ordner synchronisieren mit lokalem WEB-Ordner")));
    Log(state);
    // Told in red at the run's start already.
    if (!whole) {
        RefuseIncompleteSite(state);
        return UpdateRunOutcome::SiteIncomplete;
    }
    // The guard taken above is passed on as held. If an FTP thread was started, it must stay set
    // beyond this function until FinishUpload clears it.
    if (UploadChanges(ctx, site, UploadMode::ChangedFiles, true) == UploadOutcome::Started) guard.Keep();
    // Returned whatever UploadChanges answered, also when nothing had changed: it means that the
    // upload step was reached, and the log holds its result.
    return UpdateRunOutcome::Uploaded;
}
