/*
 * Names, reads and rewrites the lines of a year's target file. WriteTargetFile is given the change
 * as a function, so that it works on lines read while the lock is held and not on an older copy.
 */
#include "timerec/targetfile.h"

#include "core/filestore.h"
#include "timerec/lockedwrite.h"

// The length decides how many fields count, the words supply them: 30 characters holding 164.25,
// mivo and 2.50 give target 164.25, an empty carry-over and correction 2.50.
TargetFields ReadTargetValue(const QString& value) {
    const QString text = value.left(50);
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    const int fields = text.size() <= 10 ? 1 : text.size() <= 20 ? 2 : 3;
    auto field = [&](int i) {
        if (i >= fields || i >= words.size() || words[i] == QLatin1String("mivo")) return QString();
        return words[i];
    };
    return {field(0), field(1), field(2)};
}

QString TargetFileName(int year) {
    return QString::asprintf("msz%.4i.vld", year);
}
QString TargetLockName(int year) {
    return QString::asprintf("~msz%.4i.vld", year);
}
QString TargetLineName(int year, int month, const QString& employee) {
    return QString::asprintf("%.4i%.2i", year, month) + employee;
}

Written<TargetWrite> WriteTargetFile(CoreSession& session, const QString& folder, int year,
                                     const std::function<void(StringList&)>& change, StringList* written) {
    // Lives until the function returns, so the lock covers the read, the change and the save.
    OwnedLockFile lock(folder + TargetLockName(year));
    if (Refusal refused = LockRefusalIn(folder, TargetLockName(year), lock.Take()))
        return {TargetWrite::Locked, refused};
    const QString path = folder + TargetFileName(year);
    if (!CreateDataFile(path, StringList()))
        return {TargetWrite::CreateFailed,
                Refusal::Stated(QStringLiteral("Monats-Sollzeiten-Datei kann nicht angelegt werden !"))};
    StringList saved;
    const Written<ReadChangeSave> w = ReadChangeAndSave(session, path, change, saved);
    switch (w.result) {
        case ReadChangeSave::ReadFailed:
            return {TargetWrite::ReadFailed, w.refusal};
        case ReadChangeSave::SaveFailed:
            return {TargetWrite::SaveFailed, w.refusal};
        case ReadChangeSave::Saved:
            break;
    }
    // Reached only after a successful save; on a failure the caller's list stays as it was.
    if (written) *written = saved;
    return {TargetWrite::Saved, {}};
}
