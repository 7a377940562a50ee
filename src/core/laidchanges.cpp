/*
 * Describes a change file as a line of name and digest, and keeps such lines in one record file
 * per user and computer. Reading gathers the records of all computers in the data folder, while
 * writing touches only this computer's own.
 */
#include "core/laidchanges.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "core/useridentity.h"

namespace {

const QString kRecordPrefix = QStringLiteral("dxgelegt_");
const QString kRecordSuffix = QStringLiteral(".vlx");
// 128 bits of the digest tell two files apart.
constexpr int kDigestHexLength = 32;

QString OwnRecordPath(CoreSession& session) {
    return session.dataFolder.path + kRecordPrefix + FileNamePart(session.user.userName) + u'_' +
           FileNamePart(session.user.computerName) + kRecordSuffix;
}

}  // namespace

QString LaidRecordOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    // Checked after reading, because a read that breaks off still returns bytes, and their digest
    // would describe another file.
    if (file.error() != QFileDevice::NoError) return {};
    return QFileInfo(path).fileName() + u'=' + QString::fromLatin1(digest.toHex().left(kDigestHexLength));
}

Refusal ReadLaidRecords(CoreSession& session, QStringList& lines) {
    lines.clear();
    if (session.dataFolder.path.isEmpty()) return {};
    // A writer's temporary ("….vlx.~<hex>") is no record yet.
    const QStringList names = QDir(session.dataFolder.path)
                                  .entryList({kRecordPrefix + u'*' + kRecordSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        StringList record;
        const QString path = session.dataFolder.path + name;
        // A record removed since the listing is passed over; one still there but unreadable ends
        // the reading, with the lines gathered so far left in lines.
        if (!LoadTextFileOnce(path, record) && QFileInfo::exists(path))
            return Refusal::Of(RefusalReason::ReadFailed, path);
        lines += record.Lines();
    }
    return {};
}

QStringList LaidFileNames(CoreSession& session) {
    QStringList lines;
    (void)ReadLaidRecords(session, lines);
    // Cuts "name=digest" down to the name; a line without "=" becomes empty.
    for (QString& line : lines) line.truncate(line.indexOf(u'='));
    return lines;
}

Refusal RecordLaid(CoreSession& session, const QString& line) {
    const QString path = OwnRecordPath(session);
    StringList record;
    // Stops before saving, so that a record that could not be read is not overwritten with the new
    // line alone.
    if (!LoadTextFileOnce(path, record)) return Refusal::Of(RefusalReason::ReadFailed, path);
    QStringList lines = record.Lines();
    lines << line;
    // The oldest lines go first: of 2001 lines, the first is dropped.
    if (lines.size() > kLaidRecordsKept) lines.erase(lines.begin(), lines.end() - kLaidRecordsKept);
    return SaveList(path, StringList(lines));
}
