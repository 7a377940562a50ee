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
    // A form's action posts to its receiver and a receiver's header sends the
    // browser on: both lead a visitor as far as a link does.
    static const QRegularExpression attribute(
        QStringLiteral("\\b(?:href|src|action|formaction)\\s*=\\s*([\"'])(.*?)\\1"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression redirect(
        QStringLiteral("\\bheader\\s*\\(\\s*([\"'])\\s*Location\\s*:\\s*(.*?)\\s*\\1"),
        QRegularExpression::CaseInsensitiveOption);
    const QString folder = FolderOf(pagePath);
    const QString text = QString::fromUtf8(bytes);
    QStringList out;
    QSet<QString> seen;
    for (const QRegularExpression* kind : {&attribute, &redirect})
        for (QRegularExpressionMatchIterator m = kind->globalMatch(text); m.hasNext();) {
            const QString target = LinkTarget(m.next().captured(2));
            if (target.isEmpty() || target.contains(u':') || target.contains(u'$')) continue;
            const QString path = QDir::cleanPath(target.startsWith(u'/') ? target : folder + u'/' + target);
            if (!seen.contains(path)) {
                seen.insert(path);
                out << path;
            }
        }
    return out;
}

void OrderByLinks(QStringList& datLines, const QString& base) {
    QHash<QString, QString> lineOf;
    for (const QString& line : datLines) lineOf.insert(line.mid(4), line);
    QStringList ordered;
    QSet<QString> seen;
    // Depth first, each file after what it leads to; a page met again on the way is a circle, left as met.
    std::function<void(const QString&)> place = [&](const QString& path) {
        if (seen.contains(path)) return;
        seen.insert(path);
        if (IsPage(path)) {
            QFile page(LocalUploadPath(base, path));
            if (page.open(QIODevice::ReadOnly))
                for (const QString& target : PageLinks(path, page.readAll()))
                    if (lineOf.contains(target)) place(target);
        }
        ordered << lineOf.value(path);
    };
    for (const QString& line : datLines) place(line.mid(4));
    datLines = ordered;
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
    // The whole run's links are known before anything is sent, so that a
    // refusal holds back every page leading to it before it is sent.
    for (auto it = state_.cbegin(); it != state_.cend(); ++it) {
        const QString& path = it.key();
        if (!IsPage(path)) continue;
        QStringList& targets = targets_[path];
        QFile page(LocalUploadPath(base_, path));
        if (page.open(QIODevice::ReadOnly))
            for (const QString& target : PageLinks(path, page.readAll()))
                if (target != path && state_.contains(target)) {
                    targets << target;
                    referrers_[target] << path;
                }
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
    if (missing_.contains(path)) return Step::Hold;
    bool leadsToNew = false;
    for (const QString& target : targets_.value(path)) {
        if (!IsNew(target)) continue;
        if (last && state_.value(target) == State::Pending) {
            missing_.insert(path, target);
            return Step::Hold;
        }
        leadsToNew = true;
    }
    // A page the server holds goes up once every new file was tried: only
    // then is it known that nothing it leads to, through new pages however
    // far, stays missing. New pages may go ahead, as no visitor reaches them.
    return leadsToNew && !last && !IsNew(path) ? Step::Later : Step::Send;
}

void UploadLinkGate::Sent(const QString& path) {
    state_.insert(path, State::Sent);
}

QStringList UploadLinkGate::Failed(const QString& path) {
    QStringList takenBack, missing{path};
    state_.insert(path, State::Failed);
    while (!missing.isEmpty()) {
        const QString file = missing.takeFirst();
        // The server keeps the former version of a file it held: the pages leading to it stay whole.
        if (!IsNew(file)) continue;
        for (const QString& page : referrers_.value(file)) {
            if (missing_.contains(page) || state_.value(page) == State::Failed) continue;
            missing_.insert(page, file);
            // A page the server held keeps its former version there, which leads to nothing missing.
            if (!IsNew(page)) continue;
            if (state_.value(page) == State::Sent) takenBack << page;
            state_.insert(page, State::Failed);
            missing << page;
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
