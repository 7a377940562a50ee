#include "timerec/targetfile.h"

#include <QFile>

#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/messages.h"
#include "platform/clock.h"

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

QString TargetFileName(int year) { return QString::asprintf("msz%.4i.vld", year); }
QString TargetLockName(int year) { return QString::asprintf("~msz%.4i.vld", year); }
QString TargetLineName(int year, int month, const QString& employee) {
    return QString::asprintf("%.4i%.2i", year, month) + employee;
}

TargetWrite WriteTargetFile(const QString& folder, int year, const std::function<void(StringList&)>& change,
                            StringList* written) {
    const QString lockPath = folder + TargetLockName(year);
    MarkerFile lock = CreateMarkerFile(lockPath);
    if (lock == MarkerFile::Held) {
        Clock::WaitOneSecond();
        lock = CreateMarkerFile(lockPath);
    }
    if (lock != MarkerFile::Created) {
        ShowMessageDialog((lock == MarkerFile::Held ? QStringLiteral("Datei ist momentan gesperrt ! ( %1 )")
                                                    : QStringLiteral("Sperrdatei kann nicht angelegt werden ! ( %1 )"))
                              .arg(TargetLockName(year)));
        return TargetWrite::Locked;
    }
    struct Release {
        QString path;
        ~Release() { QFile::remove(path); }
    } release{lockPath};

    const QString path = folder + TargetFileName(year);
    if (!CreateDataFile(path, StringList())) {
        ShowMessageDialog(QStringLiteral("Monats-Sollzeiten-Datei kann nicht angelegt werden !"));
        return TargetWrite::CreateFailed;
    }
    StringList lines;
    if (!LoadDataFile(path, lines)) return TargetWrite::ReadFailed;
    change(lines);
    if (!SaveListToFile(path, lines)) return TargetWrite::SaveFailed;
    if (written) *written = lines;
    return TargetWrite::Saved;
}
