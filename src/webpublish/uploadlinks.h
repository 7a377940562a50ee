#pragma once
// Which pages of an upload run may go up while the server refuses files. A
// file the server lacked before the run is new. No page reaches the server
// while a file it leads to is missing there, directly or through new pages
// of the run: a page the server holds in a former version waits until every
// new file was tried, and stays back (the server keeping its former
// version) when one it leads to failed or stays back; it goes with the next
// upload. New pages may go ahead of the new files they link to (they link to
// one another, and no page a visitor reaches leads to them yet); the run's
// links are read before anything is sent, so that a refused file holds back
// every page still to come that leads to it, and only new pages sent ahead
// of it are taken off the server again.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class UploadLinkGate {
  public:
    // The names a remote folder holds; nullopt when it could not be listed.
    using FolderLister = std::function<std::optional<QStringList>(const QString& folder)>;
    // base is the local folder above the site, uploadList the run's list,
    // recorded the file names the web database holds as sent. A folder is
    // listed once, before the run puts anything into it, when it is to get
    // a file the database does not know.
    UploadLinkGate(const QString& base, const QStringList& uploadList, QSet<QString> recorded,
                   FolderLister lister);

    // The run came to a folder's "dir=" line: made tells a folder it made,
    // which held nothing before, from one that was there.
    void FolderEntered(const QString& folder, bool made);

    enum class Step { Send, Hold, Later };
    // For the remote path of a "dat=" line before it is sent. Later: it comes
    // again once the list was worked through; at that pass (last) it is
    // never Later.
    [[nodiscard]] Step Before(const QString& path, bool last = false);
    void Sent(const QString& path);
    // The file failed or stays back: every page of the run leading to it
    // through new pages now stays back; those of them sent ahead are returned,
    // to be taken off the server again.
    [[nodiscard]] QStringList Failed(const QString& path);
    // The missing file a page that stays back links to (itself missing, or
    // held back for what it leads to).
    [[nodiscard]] QString MissingTarget(const QString& page) const { return missing_.value(page); }

  private:
    enum class State { Pending, Sent, Failed };
    [[nodiscard]] bool IsNew(const QString& path);
    const std::optional<QSet<QString>>& Listing(const QString& folder);

    QString base_;
    QSet<QString> recorded_;
    FolderLister lister_;
    QSet<QString> unrecordedFolders_;  // folders to get a file the database does not know
    QSet<QString> madeFolders_;
    QSet<QString> foldersAhead_;  // folders whose "dir=" line the run has not come to
    QHash<QString, std::optional<QSet<QString>>> listings_;
    QHash<QString, QStringList> targets_;    // page -> the files of the run it links to
    QHash<QString, QStringList> referrers_;  // file -> the pages of the run that link to it
    QHash<QString, State> state_;
    QHash<QString, bool> isNew_;
    QHash<QString, QString> missing_;
};

// The files of the site a page leads a visitor to (href, src, a form's
// action, a receiver's "Location" header), as remote paths resolved from
// the page's folder; links to other sites, mail addresses, scripts and
// anchors are left out.
[[nodiscard]] QStringList PageLinks(const QString& pagePath, const QByteArray& bytes);

// Puts the "dat=" lines so that each page comes after the files of the lines
// it leads to, as far as pages leading to one another allow; the others keep
// their order. base is the local folder above the site.
void OrderByLinks(QStringList& datLines, const QString& base);

// The uploader's side of a run through the gate.
struct GatedUploader {
    // Sends the local file to the remote path; true when it is there.
    std::function<bool(const QString& local, const QString& path)> put;
    // Takes a remote file off the server; true when it is gone.
    std::function<bool(const QString& path)> remove;
    // Writes a red line into the log.
    std::function<void(const QString& text)> warn;
    // True once the run was asked to stop: a failed put is then no failure of the file.
    std::function<bool()> cancelled = [] { return false; };
};
enum class GatedSend { Sent, NotSent, Cancelled };
// Sends the file of a "dat=" line as step (from gate.Before) says, or holds
// it back; takes the pages off the server that then lead to a missing file.
// Failed files and pages go into failed with their folders, and into the log
// by name.
GatedSend SendThroughGate(UploadLinkGate& gate, UploadLinkGate::Step step, const QString& base,
                          const QString& line, const GatedUploader& uploader, QStringList& failed);
