/*
 * Finds month files by their names, cuts the employee out of data lines by position and holds a
 * marker file as a lock for as long as an object lives. The cutting works on the text alone and
 * touches no file. The lock is tried once in the constructor, and the destructor deletes the
 * marker only if that try created it.
 */
#include "recurring/monthfilescan.h"

#include <QDir>
#include <QFile>

#include "core/changehistory.h"

QVector<MonthFileEntry> ListMonthFiles(const QString& folder) {
    QVector<MonthFileEntry> found;
    const QDir dir(folder);
    const QStringList names = dir.entryList(
        {QStringLiteral("dv??????.vld")},
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::CaseSensitive,
        QDir::Unsorted);
    for (const QString& name : names) {
        // Tested again by hand, so that mid(2, 6) below is sure to yield six characters.
        if (name.size() != 12 || !name.startsWith(u"dv") || !name.endsWith(u".vld")) continue;
        MonthFileEntry e;
        e.six = name.mid(2, 6);
        int digits = 0;
        while (digits < 6 && e.six[digits].isDigit() && e.six[digits].unicode() < 128) ++digits;
        // "202403" gives 202403, "2024ab" gives 2024 and "abcdef" gives 0.
        e.number = digits ? e.six.left(digits).toInt() : 0;
        found.append(e);
    }
    return found;
}

QString DayLineEmployee(const QString& line) {
    const int eq = line.indexOf(u'=');
    const QString name = eq < 0 ? line : line.left(eq);
    return name.mid(8);
}

QString DescriptionLineEmployee(const QString& line) {
    const int eq = line.indexOf(u'=');
    const QString name = eq < 0 ? line : line.left(eq);
    // Eight date digits and a tail of twelve make 20; a shorter name has no employee part.
    if (name.size() < 20) return QString();
    return name.mid(8, name.size() - 20);
}

namespace {
bool TakeLock(const QString& path) {
    return TakeMarkerFile(path, 3, 1000, false) == MarkerFile::Created;
}
}  // namespace

// The folder and the name are joined without a separator, so dataFolder must already end in one.
DataFileLock::DataFileLock(CoreSession& session, const QString& dataFolder, const QString& fileName)
    : path_(dataFolder + u'~' + fileName) {
    if (TakeLock(path_)) held_.emplace(session, path_);
}

DataFileLock::~DataFileLock() {
    // The marker file goes first; held_ itself is destroyed after this body.
    if (held_) DeleteMarkerFile(path_);
}
