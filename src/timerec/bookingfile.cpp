/*
 * Reads, interprets and changes the monthly booking files. For showing, a month is loaded, change
 * files are merged in cloud mode, and the two halves of a night shift are joined in memory, while
 * the file keeps both halves. Changes take another path: the month's lock is taken, the file is
 * read afresh, the caller's change is applied and saved, and the lock is released. A change
 * therefore has to work on the lines handed to it and not on a list loaded earlier. The folder's
 * clock is read separately and left in the session.
 */
#include "timerec/bookingfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <functional>

#include "core/bookingduration.h"
#include "core/changemerge.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/textcut.h"
#include "platform/clock.h"
#include "timerec/lockedwrite.h"
#include "timerec/monthevaluation.h"
#include "timerec/timerecordingsession.h"

namespace {

// -1 stands for an empty text or one with a non-digit, so a caller can tell "not a number" from a
// real 0.
int Digits(QStringView text) {
    int v = 0;
    for (QChar c : text) {
        if (!c.isDigit()) return -1;
        v = v * 10 + c.digitValue();
    }
    return text.isEmpty() ? -1 : v;
}

// Lies above every HHMM time, so it cannot be mistaken for a stamp.
constexpr int kNoTime = 9999;

// Cancelled or not: a shift cancelled whole stays one line, shown cancelled.
bool IsLoneGo(const Booking& b) {
    return b.valid && b.number > 0 && b.come == kNoTime && b.go != kNoTime;
}

bool IsOpenCome(const Booking& b) {
    return b.valid && b.number > 0 && b.come != kNoTime && b.go == kNoTime;
}

// The date has a fixed width of eight characters, so date and employee cannot run into each other
// in the hash key.
QString DayOf(const QString& employee, const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd")) + employee;
}

}  // namespace

// Returns with valid false as soon as a part does not fit, but with the parts read so far filled
// in. Callers must test valid before they use the times, and number as well, because the day's
// counter is valid too.
Booking ParseBookingLine(const QString& line) {
    Booking b;
    const int eq = line.indexOf(u'=');
    if (eq < 10) return b;
    b.key = line.left(eq);
    b.value = line.mid(eq + 1);
    const QStringView key(b.key);
    b.year = Digits(key.left(4));
    b.month = Digits(key.mid(4, 2));
    b.day = Digits(key.mid(6, 2));
    b.number = Digits(key.mid(8, 2));
    b.employee = CutEmployeeKey(b.key.mid(10));
    if (b.year < 0 || b.month < 0 || b.day < 0 || b.number < 0) return b;
    if (b.number == 0) {
        b.valid = true;  // the day's counter
        return b;
    }
    // A damaged line stays not valid, so the search for night shifts passes over it, while its
    // key, value and employee are there to be shown.
    if (b.value.size() < 18) {
        b.damaged = true;
        return b;
    }
    const QStringView v(b.value);
    b.cancelled = v[0] == u'S';
    b.come = Digits(v.mid(2, 4));
    b.go = Digits(v.mid(8, 4));
    b.duration = Digits(v.mid(14, 4));
    // A time that is not four digits counts as not stamped, which makes the booking a lone come or
    // a lone go.
    if (b.come < 0) b.come = 9999;
    if (b.go < 0) b.go = 9999;
    // A night shift's go lies before its come; files written before it was
    // valued hold 0 or a negative figure there.
    const bool closed = b.come != 9999 && b.go != 9999;
    // A stored "-960" is no number for Digits and arrives here as -1, so a closed booking gets its
    // minutes worked out again from the two times.
    if (closed && (b.go < b.come || b.duration < 0)) b.duration = BookingMinutes(b.come, b.go);
    if (b.duration < 0) b.duration = 0;
    b.valid = true;
    return b;
}

QString BookingFileName(int year, int month) {
    return QString::asprintf("zz%.4i%.2i.vld", year, month);
}
QString BookingLockName(int year, int month) {
    return QString::asprintf("~zz%.4i%.2i.vld", year, month);
}

QString BookingKey(int year, int month, int day, int number, const QString& employee) {
    return QString::asprintf("%.4i%.2i%.2i%.2i", year, month, day, number) + employee;
}

// 08:00 to 16:30 with 510 minutes gives "0K08000K1630030510": come at 2-5, go at 8-11, minutes at
// 14-17, the positions ParseBookingLine reads. The 18 characters are the least it accepts.
QString ManualBookingValue(int comeHhmm, int goHhmm) {
    return QString::asprintf("0K%.2i%.2i0K%.2i%.2i03%.4i", comeHhmm / 100, comeHhmm % 100, goHhmm / 100,
                             goHhmm % 100, BookingMinutes(comeHhmm, goHhmm));
}

namespace {

struct Filed {
    Booking booking;
    int index;  // in the lines; -1 for a context line
};
struct NightShift {
    Filed come, go;
};

// First notes the first and last booking of each employee-day, then looks for days that begin with
// a lone go and checks the last booking of the day before. A come on the 5th at 22:00 and a go on
// the 6th at 06:00 match, as 600 < 2200; a go at 23:00 does not. Since a day has one first and one
// last booking, no half lands in two shifts. The order of the result is that of the hash and means
// nothing.
QList<NightShift> FindNightShifts(const QStringList& lines, const QStringList& context) {
    // Each employee-day's first and last booking by number.
    struct Day {
        std::optional<Filed> first, last;
    };
    QHash<QString, Day> days;
    auto file = [&days](const QString& line, int index) {
        Booking b = ParseBookingLine(line);
        const QDate date(b.year, b.month, b.day);
        if (!b.valid || b.number == 0 || !date.isValid()) return;
        Day& d = days[DayOf(b.employee, date)];
        // With equal numbers the booking read first stays. The month's own lines are filed before
        // the context, so they win over a context line.
        if (!d.first || b.number < d.first->booking.number) d.first = Filed{b, index};
        if (!d.last || b.number > d.last->booking.number) d.last = Filed{b, index};
    };
    for (int i = 0; i < lines.size(); ++i) file(lines[i], i);
    for (const QString& line : context) file(line, -1);

    QList<NightShift> shifts;
    for (const Day& day : std::as_const(days)) {
        const Booking& go = day.first->booking;
        if (!IsLoneGo(go)) continue;
        // Date arithmetic carries the search over month and year ends: the day before 1 January is
        // 31 December, found when the context holds that month.
        const auto before = days.constFind(DayOf(go.employee, QDate(go.year, go.month, go.day).addDays(-1)));
        if (before == days.cend()) continue;
        const Filed& come = *before->last;
        // A half cancelled alone is no shift: each half shows as it stands.
        if (!IsOpenCome(come.booking) || go.go >= come.booking.come || come.booking.cancelled != go.cancelled)
            continue;
        shifts << NightShift{come, *day.first};
    }
    return shifts;
}

}  // namespace

void JoinNightShifts(StringList& list, const QStringList& context) {
    QStringList lines = list.Lines();
    const QList<NightShift> shifts = FindNightShifts(lines, context);
    if (shifts.isEmpty()) return;
    QList<int> gone;
    for (const auto& [come, go] : shifts) {
        // The new value is the come's first seven characters, the go's mark and time, then "03"
        // and the minutes. "0K22000K9999030000" and "0K99990K0600030000" give "0K22000K060003"
        // plus four digits. A come from the context has no line here to rewrite.
        if (come.index >= 0)
            lines[come.index] = come.booking.key + u'=' + come.booking.value.left(7) + go.booking.value[7] +
                                go.booking.value.mid(8, 4) +
                                QString::asprintf("03%.4i", BookingMinutes(come.booking.come, go.booking.go));
        // The go leaves the list even when its come lies in the context, so a shift over the
        // month's end shows in the month of its come only.
        if (go.index >= 0) gone << go.index;
    }
    // Removed from the highest index down, because each removal shifts the lines behind it; the
    // shifts arrive in no fixed order.
    std::sort(gone.begin(), gone.end(), std::greater<int>());
    for (int i : gone) lines.removeAt(i);
    list = StringList(lines);
}

// Uses the same search as JoinNightShifts, so a correction reaches exactly the go that was shown
// joined. lines must be the file's unjoined lines, since a joined come is no longer open. A come
// found in nextMonth does not count.
std::optional<QString> JoinedGoOf(const QStringList& lines, const QString& comeKey,
                                  const QStringList& nextMonth) {
    for (const auto& [come, go] : FindNightShifts(lines, nextMonth))
        if (come.index >= 0 && come.booking.key == comeKey) return go.booking.key;
    return std::nullopt;
}

bool MayOpenANightShift(const StringList& lines, const QString& key) {
    const int i = lines.IndexOfName(key);
    if (i < 0) return false;
    const Booking come = ParseBookingLine(lines[i]);
    if (!IsOpenCome(come)) return false;
    const QStringList& all = lines.Lines();
    // The day's counter has number 0 and the come is not greater than itself, so neither stands in
    // the way. Damaged lines are passed over, as in FindNightShifts.
    return std::none_of(all.cbegin(), all.cend(), [&come](const QString& line) {
        const Booking b = ParseBookingLine(line);
        return b.valid && b.employee == come.employee && b.year == come.year && b.month == come.month &&
               b.day == come.day && b.number > come.number;
    });
}

Refusal LoadBookingList(CoreSession& session, const QString& folder, int year, int month, bool cloudMode,
                        StringList& list) {
    // Loaded into a local list first, so that a refusal leaves the caller's list as it was.
    StringList lines;
    if (Refusal refused = LoadData(session, folder + BookingFileName(year, month), lines)) return refused;
    list = lines;
    // Merged before the search below, since a merged booking can be one half of a night shift.
    if (cloudMode) MergeTimeChangeFiles(session, list);
    // A shift across the month's end has its other half in the neighbour's file.
    const QDate first(year, month, 1);
    // These two flags keep the neighbours' files closed unless a half at the month's edge could
    // need them. They are only a rough test; FindNightShifts decides whether the halves belong
    // together.
    bool lastDayOpen = false, firstDayLoneGo = false;
    for (const QString& line : list.Lines()) {
        const Booking b = ParseBookingLine(line);
        if (b.year != year || b.month != month) continue;
        lastDayOpen = lastDayOpen || (IsOpenCome(b) && b.day == first.daysInMonth());
        firstDayLoneGo = firstDayLoneGo || (IsLoneGo(b) && b.day == 1);
    }
    QStringList context;
    auto neighbour = [&](const QDate& date) {
        StringList file;
        // Only looked at: a neighbour that cannot be read leaves its half alone.
        if (LoadTextFileOnce(folder + BookingFileName(date.year(), date.month()), file))
            context << file.Lines();
    };
    // For March the lone go of the 1st needs February's file, and the open come of the 31st needs
    // April's.
    if (firstDayLoneGo) neighbour(first.addDays(-1));
    if (lastDayOpen) neighbour(first.addMonths(1));
    JoinNightShifts(list, context);
    return {};
}

ReferenceTime ReadServerTime(TimeRecordingSession& session, const QString& folder, bool cloudMode) {
    const QString probe = folder + (cloudMode ? QStringLiteral("dxnum.vld") : QStringLiteral("dvstamp.vld"));
    std::optional<QDateTime> stamp;
    if (session.probeClock) {
        stamp = session.probeClock(probe);
    } else {
        // Writing the file lets the file system that holds the folder set the time. The block
        // closes the file before its time is read below.
        if (!cloudMode) {
            QFile f(probe);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write("\xEF\xBB\xBFvarious\r\n");
        }
        const QFileInfo info(probe);
        if (info.exists()) stamp = info.lastModified().toLocalTime();
    }
    ReferenceTime r;
    if (stamp && stamp->isValid()) {
        r.year = stamp->date().year();
        r.month = stamp->date().month();
        r.day = stamp->date().day();
        r.hhmm = stamp->time().hour() * 100 + stamp->time().minute();
    }
    // Stored also when no time was found, so a failed reading replaces an earlier one with zeros.
    session.referenceTime = r;
    return r;
}

// The result and the refusal have to be looked at separately: Saved can come with a refusal when
// the lock could not be removed.
Written<BookingWrite> WriteBookingFile(CoreSession& session, const QString& folder, int year, int month,
                                       BookingChangeKind kind, const std::function<void(StringList&)>& change,
                                       StringList& list) {
    const QString path = folder + BookingFileName(year, month);
    if (kind == BookingChangeKind::Add && !CreateDataFile(path, StringList()))
        return {BookingWrite::CreateFailed,
                Refusal::Stated(QStringLiteral("Zeiterfassungsdatei kann nicht angelegt werden !"))};
    OwnedLockFile lock(folder + BookingLockName(year, month));
    if (std::optional<Written<BookingWrite>> refused = TakeBookingLock(lock, year, month)) return *refused;
    // Reading inside the lock keeps bookings saved by other workstations in the meantime; a list
    // read before the lock would write over them.
    const Written<ReadChangeSave> saved = ReadChangeAndSave(session, path, change, list);
    Written<BookingWrite> w{BookingWrite::Saved, saved.refusal};
    if (saved == ReadChangeSave::ReadFailed) w.result = BookingWrite::ReadFailed;
    if (saved == ReadChangeSave::SaveFailed) w.result = BookingWrite::SaveFailed;
    ReleaseBookingLock(lock, kind, w.refusal);
    return w;
}

// An empty return means that the lock is taken, and the caller then has to give it back through
// ReleaseBookingLock.
std::optional<Written<BookingWrite>> TakeBookingLock(OwnedLockFile& lock, int year, int month) {
    switch (lock.Take()) {
        case MarkerFile::Failed:
            return Written<BookingWrite>{
                BookingWrite::LockFailed,
                Refusal::Stated(QStringLiteral("~Zeiterfassungsdatei kann nicht angelegt werden !"))};
        case MarkerFile::Held:
            // A booking holds the lock for moments: only one grown old was left behind.
            // A correction may wait for the next month's file, so the month is named.
            return Written<BookingWrite>{
                BookingWrite::Held,
                Refusal::Stated(HeldLockText(
                    lock.Path(),
                    QStringLiteral("Fehler bei Zeiterfassungsdatei sperren (exists ~datei) !\n\n") +
                        LockResetAdvice(),
                    QStringLiteral("Die Zeiterfassung des Monats %1 %2 (Datei %3) wird gerade an einem "
                                   "anderen Arbeitsplatz gespeichert. Bitte versuchen Sie es gleich noch "
                                   "einmal.")
                        .arg(MonthNameOf(month), QString::number(year), BookingFileName(year, month))))};
        case MarkerFile::Created:
            break;
    }
    return std::nullopt;
}

// Release stands first in the condition so that it runs even when refusal is already filled; the
// other way round, a failed save would skip it. An earlier refusal is kept, as it says why nothing
// was saved.
void ReleaseBookingLock(OwnedLockFile& lock, BookingChangeKind kind, Refusal& refusal) {
    // A lock left behind blocks every later booking of the month: the user
    // hears of it, after a failed write's own refusal, also when all was saved.
    if (lock.Release() || refusal) return;
    const QString code = kind == BookingChangeKind::Add ? QStringLiteral("16") : QStringLiteral("17");
    refusal =
        Refusal::Stated(lock.Path() + QStringLiteral("\n\nkonnte nicht gelöscht werden [%1]").arg(code));
}

Written<BookingWrite> AddBooking(CoreSession& session, const QString& folder, int year, int month, int day,
                                 const QString& employee, const QString& value, StringList& list,
                                 int* number) {
    // Both are set by the change while the lock is held, so the number comes from the file as it
    // is then and not from the caller's list.
    int given = 0;
    bool full = false;
    Written<BookingWrite> r = WriteBookingFile(
        session, folder, year, month, BookingChangeKind::Add,
        [&](StringList& lines) {
            const QString counter = BookingKey(year, month, day, 0, employee);
            // A counter without a readable number gives 0 and so booking number 1. A counter of 98
            // still gives 99; one of 99 gives 100 and is refused, and a negative one is refused
            // too.
            given = lines.Value(counter).toInt() + 1;
            // A third digit would run into the employee key.
            if (given > kMaxBookingsPerDay || given < 1) {
                full = true;
                return;
            }
            // The booking and the raised counter go into the same save, so that the next booking
            // of the day gets a new number.
            lines.Add(BookingKey(year, month, day, given, employee) + u'=' + value);
            lines.SetValue(counter, QString::number(given));
        },
        list);
    // For the write protocol a full day looks like a saved one, as the change merely left the
    // lines alone. It becomes DayFull here; a failed lock, read or save keeps its own result.
    if (r == BookingWrite::Saved && full) r = {BookingWrite::DayFull, Refusal::Stated(kDayFullMessage)};
    if (number) *number = r == BookingWrite::Saved ? given : 0;
    return r;
}

// Only the length of the key is checked, so counters and damaged lines are indexed too, and each
// employee's lines keep the list's order. The key is cut as in ParseBookingLine, so
// Booking::employee fits it.
BookingIndex::BookingIndex(const StringList& list) {
    for (const QString& line : list.Lines()) {
        const int eq = line.indexOf(u'=');
        if (eq < 10) continue;
        byEmployee_[CutEmployeeKey(line.mid(10, eq - 10))] << line;
    }
}

// The employee is looked up as given, so it must already be in the cut form; an unknown one gives
// an empty list.
QStringList BookingIndex::LinesOf(const QString& employee) const {
    return byEmployee_.value(employee);
}
