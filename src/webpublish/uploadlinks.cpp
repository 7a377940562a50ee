#include "webpublish/uploadlinks.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include "webpublish/webupload.h"

namespace {
QString FolderOf(const QString& path) {
    return path.left(path.lastIndexOf(u'/'));
}
QString NameOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}
bool IsPage(const QString& path) {
    for (const char* ending : {".html", ".htm", ".php"})
        if (path.endsWith(QLatin1String(ending), Qt::CaseInsensitive)) return true;
    return false;
}
// An attribute's value as the browser takes it: entities, then the percent escapes of the path.
QString LinkTarget(QString value) {
    value.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return QUrl::fromPercentEncoding(value.section(u'#', 0, 0).section(u'?', 0, 0).toUtf8());
}
}  // namespace

QStringList PageLinks(const QString& pagePath, const QByteArray& bytes) {
    static const QRegularExpression link(QStringLiteral("\\b(?:href|src)\\s*=\\s*([\"'])(.*?)\\1"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString folder = FolderOf(pagePath);
    QStringList out;
    for (QRegularExpressionMatchIterator m = link.globalMatch(QString::fromUtf8(bytes)); m.hasNext();) {
        const QString target = LinkTarget(m.next().captured(2));
        if (target.isEmpty() || target.contains(u':') || target.contains(u'$')) continue;
        const QString path = QDir::cleanPath(target.startsWith(u'/') ? target : folder + u'/' + target);
        if (!out.contains(path)) out << path;
    }
    return out;
}

UploadLinkGate::UploadLinkGate(const QString& base, const QStringList& uploadList, QSet<QString> recorded,
                               FolderLister lister)
    : base_(base), recorded_(std::move(recorded)), lister_(std::move(lister)) {
    for (const QString& line : uploadList) {
        if (line.startsWith(QLatin1String("dir="))) foldersAhead_.insert(line.mid(4));
        if (!line.startsWith(QLatin1String("dat="))) continue;
        const QString path = line.mid(4);
        state_.insert(path, State::Pending);
        if (!recorded_.contains(NameOf(path))) unrecordedFolders_.insert(FolderOf(path));
    }
}

void UploadLinkGate::FolderEntered(const QString& folder, bool made) {
    foldersAhead_.remove(folder);
    if (made) madeFolders_.insert(folder);
    // What was taken for new ahead of the folder is looked up now that it is there.
    listings_.remove(folder);
    for (auto it = isNew_.begin(); it != isNew_.end();)
        it = FolderOf(it.key()) == folder ? isNew_.erase(it) : std::next(it);
}

const std::optional<QSet<QString>>& UploadLinkGate::Listing(const QString& folder) {
    auto it = listings_.find(folder);
    if (it == listings_.end()) {
        std::optional<QSet<QString>> names;
        if (!madeFolders_.contains(folder))
            if (const std::optional<QStringList> listed = lister_(folder))
                names = QSet<QString>(listed->cbegin(), listed->cend());
        it = listings_.insert(folder, names);
    }
    return *it;
}

bool UploadLinkGate::IsNew(const QString& path) {
    if (const auto it = isNew_.constFind(path); it != isNew_.cend()) return *it;
    // A folder the database takes for new is not listed before the run
    // comes to it: it may not be there yet.
    if (foldersAhead_.contains(FolderOf(path))) return !recorded_.contains(NameOf(path));
    bool fresh = false;
    if (!recorded_.contains(NameOf(path))) {
        // A folder that cannot be listed is taken for one that holds nothing:
        // some servers refuse to list an empty or missing folder.
        const std::optional<QSet<QString>>& names = Listing(FolderOf(path));
        fresh = !names || !names->contains(NameOf(path));
    }
    isNew_.insert(path, fresh);
    return fresh;
}

UploadLinkGate::Step UploadLinkGate::Before(const QString& path, bool last) {
    const QString folder = FolderOf(path);
    // What the folder held is read before the run puts the first file into it.
    if (unrecordedFolders_.contains(folder) && !foldersAhead_.contains(folder)) (void)Listing(folder);
    if (!IsPage(path)) return Step::Send;
    auto known = targets_.find(path);
    if (known == targets_.end()) {
        QStringList targets;
        QFile page(LocalUploadPath(base_, path));
        if (page.open(QIODevice::ReadOnly))
            for (const QString& target : PageLinks(path, page.readAll()))
                if (target != path && state_.contains(target)) {
                    targets << target;
                    referrers_[target] << path;
                }
        known = targets_.insert(path, targets);
    }
    bool waits = false;
    for (const QString& target : *known) {
        if (!IsNew(target)) continue;
        const State state = state_.value(target);
        if (state == State::Failed || (last && state == State::Pending)) {
            missing_.insert(path, target);
            return Step::Hold;
        }
        waits = waits || state == State::Pending;
    }
    return waits && !IsNew(path) && !last ? Step::Later : Step::Send;
}

void UploadLinkGate::Sent(const QString& path) {
    state_.insert(path, State::Sent);
}

QStringList UploadLinkGate::Failed(const QString& path) {
    QStringList takenBack, failed{path};
    state_.insert(path, State::Failed);
    while (!failed.isEmpty()) {
        const QString file = failed.takeFirst();
        // The server keeps the former version of a file it held: the pages leading to it stay whole.
        if (!IsNew(file)) continue;
        for (const QString& page : referrers_.value(file)) {
            if (state_.value(page) != State::Sent || !IsNew(page)) continue;
            state_.insert(page, State::Failed);
            missing_.insert(page, file);
            takenBack << page;
            failed << page;
        }
    }
    return takenBack;
}

GatedSend SendThroughGate(UploadLinkGate& gate, UploadLinkGate::Step step, const QString& base,
                          const QString& line, const GatedUploader& uploader, QStringList& failed) {
    const QString path = line.mid(4);
    const QString local = LocalUploadPath(base, path);
    bool sent = false;
    if (step == UploadLinkGate::Step::Hold) {
        uploader.warn(QStringLiteral("  Datei %1 zurückgehalten, da sie auf die fehlende Datei %2 verweist")
                          .arg(path, gate.MissingTarget(path)));
        AddFailedFile(failed, line);
    } else if (local.isEmpty()) {
        AddFailedFile(failed, line);
    } else if (QFile::exists(local)) {
        sent = uploader.put(local, path);
        if (!sent && uploader.cancelled()) return GatedSend::Cancelled;
        if (!sent) {
            uploader.warn(QStringLiteral("  Datei %1 konnte nicht hochgeladen werden").arg(path));
            AddFailedFile(failed, line);
        }
    }
    if (sent) {
        gate.Sent(path);
        return GatedSend::Sent;
    }
    // A file gone from the local site since the collection is missing on the server as well.
    for (const QString& page : gate.Failed(path)) {
        const QString missing = gate.MissingTarget(page);
        uploader.warn(
            uploader.remove(page)
                ? QStringLiteral("  Datei %1 wieder gelöscht, da sie auf die fehlende Datei %2 verweist")
                      .arg(page, missing)
                : QStringLiteral(
                      "  Datei %1 verweist auf die fehlende Datei %2 und konnte nicht gelöscht werden")
                      .arg(page, missing));
        AddFailedFile(failed, QStringLiteral("dat=") + page);
    }
    return GatedSend::NotSent;
}
