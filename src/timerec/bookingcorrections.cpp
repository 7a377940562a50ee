#include "timerec/bookingcorrections.h"

#include <QFile>
#include <optional>

#include "core/filereread.h"
#include "core/textcut.h"
#include "timerec/lockedwrite.h"

namespace {

enum Fault { Fine = 0, Negative = -1, NotWhole = -2, OutOfRange = -3, Missing = -4 };

Fault JudgeField(const QString& text, int highest) {
    if (text.isEmpty()) return Missing;
    if (text.startsWith(u'-')) return Negative;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return NotWhole;
    const int v = text.toInt();
    return v < 0 || v > highest ? OutOfRange : Fine;
}

QString FaultMessage(int field, Fault fault) {
    const QString who = field < 2 ? QStringLiteral("Kommen") : QStringLiteral("Gehen");
    const bool hour = field % 2 == 0;
    const QString unit = hour ? QStringLiteral("Stundenwert") : QStringLiteral("Minutenwert");
    switch (fault) {
        case Negative:
            return QStringLiteral("Der eingegebene %1-%2 ist nicht nummerisch").arg(who, unit);
        case NotWhole:
            return QStringLiteral("Der eingegebene %1-%2 ist kein Ganzzahlwert").arg(who, unit);
        case OutOfRange:
            return QStringLiteral("Der eingegebene %1-%2 muss zwischen 0 und %3 Uhr liegen")
                .arg(who, unit, hour ? QStringLiteral("23") : QStringLiteral("59"));
        case Missing:
            return QStringLiteral("Kein %1-%2 eingetragen").arg(who, unit);
        case Fine:
            break;
    }
    return QString();
}

// Cancels line i or makes it valid again, or deletes it.
void ChangeLine(StringList& lines, int i, BookingCorrection kind) {
    if (kind == BookingCorrection::DeleteManual) {
        lines.Delete(i);
        return;
    }
    QString value = lines.ValueFromIndex(i);
    if (value.isEmpty()) return;
    value[0] = value[0] == u'S' ? u'0' : u'S';
    lines[i] = lines.Name(i) + u'=' + value;
}

}  // namespace

ManualTimesCheck CheckManualTimes(const ManualTimeFields& f) {
    ManualTimesCheck r;
    for (int i = 0; i < 4; ++i) {
        const Fault fault = JudgeField(f[i], i % 2 == 0 ? 23 : 59);
        if (fault != Fine) {
            r.field = i;
            r.message = FaultMessage(i, fault);
            return r;
        }
    }
    r.comeHhmm = f[0].toInt() * 100 + f[1].toInt();
    r.goHhmm = f[2].toInt() * 100 + f[3].toInt();
    // A go before the come is on the next day (a night shift); the same time
    // would be no time or a whole day.
    if (r.comeHhmm == r.goHhmm) {
        r.field = 0;
        r.message = QStringLiteral("Gehen-Wert ist kleiner als Kommen-Wert");
        return r;
    }
    r.nextDay = r.goHhmm < r.comeHhmm;
    r.ok = true;
    return r;
}

Written<CorrectionResult> AddManualBooking(CoreSession& session, const QString& folder, const QDate& day,
                                           const QString& employee, int comeHhmm, int goHhmm,
                                           StringList& list) {
    const Written<BookingWrite> w =
        AddBooking(session, folder, day.year(), day.month(), day.day(), LeftCharacters(employee, 20),
                   ManualBookingValue(comeHhmm, goHhmm), list);
    switch (w.result) {
        case BookingWrite::Saved:
            return {CorrectionResult::Saved, w.refusal};
        case BookingWrite::DayFull:
            return {CorrectionResult::DayFull, w.refusal};
        default:
            return {CorrectionResult::Failed, w.refusal};
    }
}

Written<CorrectionResult> CorrectBooking(CoreSession& session, const QString& folder, int year, int month,
                                         const QString& key, BookingCorrection kind, StringList& list) {
    // A joined night shift is one booking to the user: its go changes with its
    // come. Only the come that may open a shift on the month's last day can
    // have its go in the next month's file: for it alone that file's lock is
    // taken, inside this month's lock, and the file re-read, so that neither
    // half changes without the other; no other booking waits for that file.
    const QDate next = QDate(year, month, 1).addMonths(1);
    const QString nextPath = folder + BookingFileName(next.year(), next.month());
    std::optional<OwnedLockFile> nextLock;
    StringList nextLines;
    Refusal nextRefused;
    bool found = false, nextChanged = false;
    const Written<BookingWrite> w = WriteBookingFile(
        session, folder, year, month, BookingChangeKind::CancelOrDelete,
        [&](StringList& lines) {
            const int i = lines.IndexOfName(key);
            if (i < 0) return;
            const Booking b = ParseBookingLine(lines[i]);
            if (QDate(b.year, b.month, b.day).addDays(1) == next && MayOpenANightShift(lines, key) &&
                QFile::exists(nextPath)) {
                nextLock.emplace(folder + BookingLockName(next.year(), next.month()));
                if (const std::optional<Written<BookingWrite>> refused =
                        TakeBookingLock(*nextLock, next.year(), next.month())) {
                    nextRefused = refused->refusal;
                    return;
                }
                nextRefused = RereadData(session, nextPath, nextLines);
                if (nextRefused) return;
            }
            found = true;
            const std::optional<QString> go = JoinedGoOf(lines.Lines(), key, nextLines.Lines());
            ChangeLine(lines, i, kind);
            if (!go) return;
            // Both halves of a joined shift stand in the same state: the go changes as the come did.
            StringList& goFile = lines.IndexOfName(*go) >= 0 ? lines : nextLines;
            const int g = goFile.IndexOfName(*go);
            if (g < 0) return;
            ChangeLine(goFile, g, kind);
            nextChanged = &goFile == &nextLines;
        },
        list);
    if (nextRefused) return {CorrectionResult::Failed, nextRefused};
    if (!(w == BookingWrite::Saved)) return {CorrectionResult::Failed, w.refusal};
    Refusal refusal = w.refusal;
    if (nextChanged)
        if (Refusal refused = SaveList(session, nextPath, nextLines))
            return {CorrectionResult::Failed, refused};
    if (nextLock) ReleaseBookingLock(*nextLock, BookingChangeKind::CancelOrDelete, refusal);
    return {found ? CorrectionResult::Saved : CorrectionResult::NotFound, refusal};
}
