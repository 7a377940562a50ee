#pragma once
// zzYYYYMM.vld: the come and go bookings of a month, one line per booking
// keyed YYYYMMDD + two digits of booking number + employee key (number 00 is
// the day's counter), and the folder's clock that judges open bookings.
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "core/stringlist.h"
#include "timerec/monthaccount.h"
#include "timerec/written.h"

struct TimeRecordingSession;
class OwnedLockFile;

// One line of the booking file, taken apart.
struct Booking {
    bool valid = false;    // a key of 10+ characters and a value of at least 18
    bool damaged = false;  // a booking's key with a value shorter than 18: shown, never counted
    QString key, value, employee;
    int year = 0, month = 0, day = 0, number = 0;
    int come = 9999, go = 9999;  // HHMM; 9999 = none
    int duration = 0;            // minutes; a go before the come ends on the next day
    bool cancelled = false;
};
[[nodiscard]] Booking ParseBookingLine(const QString& line);

[[nodiscard]] QString BookingFileName(int year, int month);  // "zz%.4i%.2i.vld"
[[nodiscard]] QString BookingLockName(int year, int month);  // "~zz%.4i%.2i.vld"
// Key of a booking line: "%.4i%.2i%.2i%.2i" + employee.
[[nodiscard]] QString BookingKey(int year, int month, int day, int number, const QString& employee);
// A booking entered by hand: "0K%.2i%.2i0K%.2i%.2i03%.4i" (both times, duration).
[[nodiscard]] QString ManualBookingValue(int comeHhmm, int goHhmm);

// A night shift stamped with the clock: the come, the last booking of its
// day, stays open, and the go stamp after midnight finds no open come on its
// own day, so it stands alone as that day's first booking. Joined, the come's
// line takes the go (a go before the come ends on the next day) and the lone
// go leaves the list. Not joined: a go not before the come (a day or more), a
// come older than the previous day, one half cancelled without the other (a
// shift cancelled whole is joined and shows cancelled). context holds lines of
// the neighbouring months' files: looked at, never changed.
void JoinNightShifts(StringList& list, const QStringList& context = {});
// The key of the go that JoinNightShifts joins to the line named comeKey of
// lines, found in lines or in nextMonth (the next month's file); none when
// that come is no joined shift's.
[[nodiscard]] std::optional<QString> JoinedGoOf(const QStringList& lines, const QString& comeKey,
                                                const QStringList& nextMonth);

// Whether the line named key of lines is an open come and its day's last
// booking: the come of a night shift whose go, once stamped, stands on the
// next day. No other booking can be joined to a go there.
[[nodiscard]] bool MayOpenANightShift(const StringList& lines, const QString& key);

// Loads the month's file of folder into list (a missing file is no bookings);
// in cloud mode the change files of kind 8 are merged into the list (never
// into the file). Night shifts are joined, also across the month's ends.
// Refused with the file store's reason when the file cannot be read; list stays then.
[[nodiscard]] Refusal LoadBookingList(CoreSession& session, const QString& folder, int year, int month,
                                      bool cloudMode, StringList& list);

// The data folder's clock: the last-write time of the probe file. Outside
// cloud mode the probe dvstamp.vld is rewritten first; in cloud mode it is
// dxnum.vld, which is only read. session.probeClock, when set, stands for the
// file system. The result (all 0 when unavailable) is kept in session.referenceTime.
ReferenceTime ReadServerTime(TimeRecordingSession& session, const QString& folder, bool cloudMode);

enum class BookingWrite { Saved, CreateFailed, Held, LockFailed, ReadFailed, SaveFailed, DayFull };
enum class BookingChangeKind { Add, CancelOrDelete };
// The booking file's write protocol: the file created when adding to a
// missing one, its own lock "~zz…" created exclusively (a refused create
// counts as held; two tries one second apart), the file re-read inside the
// lock, change applied, saved through the file store, the lock given back on
// every path. list holds the file's lines afterwards. The refusal says why
// it was not saved, or that the lock stayed behind after it was.
[[nodiscard]] Written<BookingWrite> WriteBookingFile(CoreSession& session, const QString& folder, int year,
                                                     int month, BookingChangeKind kind,
                                                     const std::function<void(StringList& lines)>& change,
                                                     StringList& list);

// Takes the lock of the booking file of year and month (two tries); the
// refusal of a lock not taken, which names the month and its file.
[[nodiscard]] std::optional<Written<BookingWrite>> TakeBookingLock(OwnedLockFile& lock, int year, int month);
// Gives the lock back; one that stays behind is told in refusal, unless it already holds one.
void ReleaseBookingLock(OwnedLockFile& lock, BookingChangeKind kind, Refusal& refusal);

// The key holds two digits of booking number: 99 bookings per employee and day.
inline constexpr int kMaxBookingsPerDay = 99;
inline const QString kDayFullMessage =
    QStringLiteral("Für diesen Tag sind keine weiteren Buchungen möglich (maximal 99) !");

// Adds a booking with the next number of that employee-day and raises the
// day's counter; the number given is returned through *number. A day whose
// counter reached 99 is refused with kDayFullMessage and keeps its lines.
[[nodiscard]] Written<BookingWrite> AddBooking(CoreSession& session, const QString& folder, int year,
                                               int month, int day, const QString& employee,
                                               const QString& value, StringList& list, int* number = nullptr);

// The lines of one employee (number 00 included), found without a scan of
// other employees' lines once the index is built.
class BookingIndex {
  public:
    explicit BookingIndex(const StringList& list);
    [[nodiscard]] QStringList LinesOf(const QString& employee) const;

  private:
    QHash<QString, QStringList> byEmployee_;
};
