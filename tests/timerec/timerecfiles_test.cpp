// The booking, target and settings files of time recording as two
// workstations share them.
#include <QDir>
#include <QFile>
#include <functional>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "core/systemsettings.h"
#include "platform/clock.h"
#include "support/childprocess.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "timerec/bookingfile.h"
#include "timerec/bookinglimits.h"
#include "timerec/breakwindows.h"
#include "timerec/targetfile.h"
#include "timerec/timerecordingsession.h"

namespace {

// Tests the month booking files, the yearly target files and the settings file, each guarded by a
// lock file that puts "~" before its name. Most cases follow one path: write the file as another
// workstation would leave it, call the load or save function on the fixture's session, then
// compare the result, the returned refusal and the file's bytes or lines. The session and the data
// folder are shared state, so a test that changes a file after loading it plays the second
// workstation. Two tests start real child processes for that part. The break row and target value
// tests need no files and run without the fixture.
class TimeRecordingFiles : public VelorinTest {
  protected:
    // The base set-up has to come first. The folder goes into the session before the catalogue is
    // built from it, so that both the session and the explicit folder arguments in the tests mean
    // the same place.
    void SetUp() override {
        VelorinTest::SetUp();
        session().dataFolder.path = dataFolder;
        BuildCatalogue(session());
    }
    // Reads a file back through the store and not as raw bytes. The check is an EXPECT because a
    // GoogleTest ASSERT cannot stand in a function that returns a value; after a failed load the
    // test goes on with whatever the list holds.
    StringList Lines(const QString& name) {
        StringList l;
        EXPECT_EQ(LoadDataFile(session(), DataPath(name), l), 1);
        return l;
    }
};

}  // namespace

TEST_F(TimeRecordingFiles, TwoWorkstationsAddingOnOneDayBothKeepTheirBooking) {
    // Starts a process of its own that adds five bookings for the same employee and day, so both
    // children compete for one counter line. The result travels as the exit code: 1 as soon as one
    // booking is not saved, 0 when all five are.
    auto add = [this](int come) {
        return RunInChild([this, come] {
            // The child has to run on real time. With instant waits the second try after a held
            // lock would follow at once, and the other process would have no time to let the lock
            // go.
            Clock::ClearFixed();
            Clock::SetInstantWaits(false);
            StringList list;
            int number = 0;
            for (int i = 0; i < 5; ++i) {  // several writes to make them meet inside the lock
                // The come values differ between the children, 800 to 804 in one and 900 to 904 in
                // the other, so no two bookings have the same value.
                if (!(AddBooking(session(), dataFolder, 2024, 3, 5, QStringLiteral("anna"),
                                 ManualBookingValue(come + i, 1700), list, &number) == BookingWrite::Saved))
                    return 1;
            }
            return 0;
        });
    };
    // Both children are started before either is waited for; waiting in between would run them one
    // after the other and they would never meet at the lock.
    const pid_t a = add(800), b = add(900);
    EXPECT_EQ(ExitCodeOf(a), 0);
    EXPECT_EQ(ExitCodeOf(b), 0);
    const StringList l = Lines(QStringLiteral("zz202403.vld"));
    // Ten bookings and the one counter line of the day. A write based on an old reading would lose
    // a booking and leave fewer lines.
    EXPECT_EQ(l.Count(), 11);
    // Booking number 00 is the counter line, which holds the highest number given so far.
    EXPECT_EQ(l.Value(QStringLiteral("2024030500anna")), QStringLiteral("10"));
    // Which child got which number depends on timing, so the test asks only that each number from
    // 1 to 10 is there.
    for (int n = 1; n <= 10; ++n)
        EXPECT_GE(l.IndexOfName(BookingKey(2024, 3, 5, n, QStringLiteral("anna"))), 0) << n;
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~zz202403.vld"))));
}

// Another process leaves the booking file emptied or cut while this
// workstation adds a booking: the file is neither taken nor written
// back, the notice names it, and the lock goes.
TEST_F(TimeRecordingFiles, ABookingFileFoundEmptiedOrCutIsNotWrittenBack) {
    // 28 days with three employees, each with a counter line and three bookings, make 28 * 3 * 4 =
    // 336 lines. That leaves plenty of whole lines ahead of the cut in the second case.
    QStringList bookings;
    for (int day = 1; day <= 28; ++day)
        for (const char* who : {"anna", "bert", "cora"}) {
            bookings << BookingKey(2024, 3, day, 0, QLatin1String(who)) + QStringLiteral("=3");
            for (int n = 1; n <= 3; ++n)
                bookings << BookingKey(2024, 3, day, n, QLatin1String(who)) + u'=' +
                                ManualBookingValue(700 + n * 100, 1700);
        }
    WriteDataFile(QStringLiteral("zz202403.vld"), bookings);
    StringList list;
    int number = 0;
    // The file gets one regular save first, so that the bytes taken as whole below are what the
    // store itself writes, line ends included.
    ASSERT_EQ(AddBooking(session(), dataFolder, 2024, 3, 29, QStringLiteral("anna"),
                         ManualBookingValue(800, 1700), list, &number),
              BookingWrite::Saved);
    const QByteArray whole = ReadRaw(QStringLiteral("zz202403.vld"));
    // The cut looks for the first line end from the middle of the file on and stops four bytes
    // before it. The last line is then broken off without a line end, while the lines ahead of it
    // are still good.
    const std::pair<const char*, QByteArray> cases[] = {
        {"emptied", QByteArray()},
        {"cut inside a line", whole.left(whole.indexOf("\r\n", whole.size() / 2) - 4)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // A structured binding cannot be captured directly in C++17, hence the copy under the same
        // name. The child exits with 0 only if the open worked and the full number of bytes was
        // taken.
        const pid_t other = RunInChild([&, bytes = bytes] {
            QFile f(DataPath(QStringLiteral("zz202403.vld")));
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() ? 0
                                                                                                        : 1;
        });
        ASSERT_EQ(ExitCodeOf(other), 0);
        // Cleared before the call so that the check for no messages below speaks of this booking
        // alone: the refusal goes back to the caller and AddBooking shows nothing itself.
        messages.Clear();
        const Written<BookingWrite> w = AddBooking(session(), dataFolder, 2024, 3, 30, QStringLiteral("anna"),
                                                   ManualBookingValue(800, 1700), list, &number);
        EXPECT_EQ(w.result, BookingWrite::ReadFailed);
        // Compared byte for byte, because the other process may still be writing; a file rebuilt
        // from the lines that could be read would make the loss permanent.
        EXPECT_EQ(ReadRaw(QStringLiteral("zz202403.vld")), bytes);
        EXPECT_TRUE(messages.Texts().isEmpty());
        EXPECT_EQ(RefusalText(w.refusal), QStringLiteral("Datei zz202403.vld ist unvollständig oder leer "
                                                         "und wird nicht überschrieben.\n\nBitte "
                                                         "versuchen Sie es gleich noch einmal."));
        EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~zz202403.vld"))));
    }
}

TEST_F(TimeRecordingFiles, NumbersFollowTheCounterAndAHeldLockChangesNothing) {
    // The counter says 3 although only booking 01 is present. The next number must come from the
    // counter and be 4; counting the lines would give 2.
    WriteDataFile(QStringLiteral("zz202403.vld"),
                  {QStringLiteral("2024030500anna=3"), QStringLiteral("2024030501anna=0K08000K1200030240")});
    StringList list;
    int number = 0;
    EXPECT_EQ(AddBooking(session(), dataFolder, 2024, 3, 5, QStringLiteral("anna"),
                         ManualBookingValue(800, 1630), list, &number),
              BookingWrite::Saved);
    EXPECT_EQ(number, 4);
    // The value ends in 510, the minutes from 08:00 to 16:30; the line written above ends in 240
    // for 08:00 to 12:00.
    EXPECT_EQ(list.Value(QStringLiteral("2024030504anna")), QStringLiteral("0K08000K1630030510"));
    EXPECT_EQ(AddBooking(session(), dataFolder, 2024, 3, 6, QStringLiteral("anna"),
                         ManualBookingValue(800, 900), list, &number),
              BookingWrite::Saved);
    // Numbers run per day: the 6th has no counter line yet, so its first booking gets 1 and the
    // counter line is created with it.
    EXPECT_EQ(number, 1);
    EXPECT_EQ(list.Value(QStringLiteral("2024030600anna")), QStringLiteral("1"));

    // A lock a second old is a booking being saved; one two hours old was left behind.
    const QByteArray before = ReadRaw(QStringLiteral("zz202403.vld"));
    // The outcome is Held at either age. The age decides only the text, whether to try again or to
    // clear the lock in the settings.
    const struct {
        qint64 lockAgeSeconds;
        QString text;
    } cases[] = {
        {1, QStringLiteral("Die Zeiterfassung des Monats März 2024 (Datei zz202403.vld) wird gerade an einem "
                           "anderen Arbeitsplatz gespeichert. Bitte versuchen Sie es gleich noch einmal.")},
        {7200,
         QStringLiteral("Fehler bei Zeiterfassungsdatei sperren (exists ~datei) !\n\nDie gesperrte Datei "
                        "kann mit Schalter 'Dateisperren aufheben' bei den System-Einstellungen wieder "
                        "freigegeben werden.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lockAgeSeconds);
        WriteDataFile(QStringLiteral("~zz202403.vld"), {});
        // The age of a lock is its modification time, set back here from the system's time, which
        // is also what the file system stamps files with.
        SetModified(QStringLiteral("~zz202403.vld"), QDateTime::currentDateTime().addSecs(-c.lockAgeSeconds));
        // The span is compared with exactly 1000 ms further down, which holds only while the test
        // clock moves by the waits and not by the time the call really takes.
        const QDateTime start = Clock::Now();
        const Written<BookingWrite> held = AddBooking(
            session(), dataFolder, 2024, 3, 5, QStringLiteral("anna"), ManualBookingValue(800, 900), list);
        EXPECT_EQ(held.result, BookingWrite::Held);
        EXPECT_EQ(RefusalText(held.refusal), c.text);
        EXPECT_EQ(start.msecsTo(Clock::Now()), 1000);  // two tries one second apart
        EXPECT_EQ(ReadRaw(QStringLiteral("zz202403.vld")), before);
        EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~zz202403.vld"))));  // not ours to remove
    }
}

// The key has two digits of booking number: the 100th booking of an employee
// on one day is refused with a message and the file keeps its lines.
TEST_F(TimeRecordingFiles, TheHundredthBookingOfADayIsRefused) {
    // A counter of 98 is enough to bring the day to its limit; the 98 bookings themselves are not
    // needed, since the number comes from the counter line.
    WriteDataFile(QStringLiteral("zz202403.vld"), {QStringLiteral("2024031200MA1=98")});
    StringList list;
    int number = 0;
    const Written<BookingWrite> last = AddBooking(session(), dataFolder, 2024, 3, 12, QStringLiteral("MA1"),
                                                  ManualBookingValue(800, 900), list, &number);
    ASSERT_EQ(last.result, BookingWrite::Saved);
    EXPECT_EQ(number, 99);
    EXPECT_FALSE(last.refusal);
    const QByteArray before = ReadRaw(QStringLiteral("zz202403.vld"));

    // Number 100 would not fit the two digits: 20240312, 100 and MA1 run together would read back
    // as booking 10 of an employee "0MA1".
    const Written<BookingWrite> full = AddBooking(session(), dataFolder, 2024, 3, 12, QStringLiteral("MA1"),
                                                  ManualBookingValue(900, 1000), list, &number);
    EXPECT_EQ(full.result, BookingWrite::DayFull);
    // The number still holds 99 from the booking before, so 0 shows that a refusal resets it and
    // the caller is not left with an old number.
    EXPECT_EQ(number, 0);
    EXPECT_EQ(RefusalText(full.refusal),
              QStringLiteral("Für diesen Tag sind keine weiteren Buchungen möglich (maximal 99) !"));
    EXPECT_EQ(ReadRaw(QStringLiteral("zz202403.vld")), before);
    const StringList l = Lines(QStringLiteral("zz202403.vld"));
    // The counter line and booking 99; the refused booking has added nothing, and the counter
    // stays at 99.
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Value(QStringLiteral("2024031200MA1")), QStringLiteral("99"));
    // Every line still reads back as MA1's.
    for (const QString& line : l.Lines())
        EXPECT_EQ(ParseBookingLine(line).employee, QStringLiteral("MA1")) << line.toStdString();
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~zz202403.vld"))));
}

TEST_F(TimeRecordingFiles, ServerTimeComesFromTheProbe) {
    TimeRecordingSession& s = session().timeRecording;
    QString asked;
    s.probeClock = [&](const QString& probe) -> std::optional<QDateTime> {
        asked = probe;
        return QDateTime(QDate(2024, 3, 12), QTime(11, 15, 40));
    };
    const ReferenceTime r = ReadServerTime(s, dataFolder, false);
    EXPECT_EQ(asked, DataPath(QStringLiteral("dvstamp.vld")));
    // Hours and minutes as one number, with the seconds dropped: 11:15:40 becomes 1115.
    EXPECT_EQ(r.hhmm, 1115);
    // The time is kept in the session as well as returned.
    EXPECT_EQ(s.referenceTime.day, 12);
    (void)ReadServerTime(s, dataFolder, true);
    // The last argument is the cloud mode, which asks about a different probe file.
    EXPECT_EQ(asked, DataPath(QStringLiteral("dxnum.vld")));
    // A probe without an answer gives year 0, which is how a caller tells that there is no server
    // time.
    s.probeClock = [](const QString&) -> std::optional<QDateTime> { return std::nullopt; };
    EXPECT_EQ(ReadServerTime(s, dataFolder, false).year, 0);

    s.probeClock = nullptr;  // the file system: the probe is written outside cloud mode only
    EXPECT_GT(ReadServerTime(s, dataFolder, false).year, 2000);
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("dvstamp.vld"))));
    // In cloud mode a missing probe file is not created, so there is no time to read and the year
    // is 0 again.
    EXPECT_EQ(ReadServerTime(s, dataFolder, true).year, 0);  // no dxnum.vld
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("dxnum.vld"))));
}

TEST(TargetValue, ReadingRule) {
    // A full value has three fields of ten characters, right-aligned: target, carry-over and
    // correction. In the second case characters 0 to 9 hold 160 and 10 to 19 hold 12.50, and the
    // missing third field reads as empty. "mivo" marks a field without a value and also reads as
    // empty.
    const struct {
        const char* value;
        const char* target;
        const char* carry;
        const char* correction;
    } cases[] = {
        {"       160", "160", "", ""},
        {"       160     12.50", "160", "12.50", ""},
        {"      mivo     -3.25      1.15", "", "-3.25", "1.15"},
        {"160 12 7", "160", "", ""},  // 8 characters: the target alone
        {"      mivo      mivo      mivo", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const TargetFields f = ReadTargetValue(QString::fromLatin1(c.value));
        EXPECT_EQ(f.target, QString::fromLatin1(c.target)) << c.value;
        EXPECT_EQ(f.carryOver, QString::fromLatin1(c.carry)) << c.value;
        EXPECT_EQ(f.correction, QString::fromLatin1(c.correction)) << c.value;
    }
}

TEST_F(TimeRecordingFiles, ALimitSaveKeepsTargetLinesSavedMeanwhile) {
    WriteDataFile(QStringLiteral("msz2024.vld"),
                  {QStringLiteral("202403anna=       160      mivo      mivo")});
    StringList targets;
    BookingLimits limits = LoadBookingTimeLimits(session(), dataFolder, 2024, targets);
    // The file exists but has only a target line, so the limits are the defaults, starting at
    // 02:00, and are flagged as not coming from the file.
    EXPECT_FALSE(limits.fromFile);
    EXPECT_EQ(limits.from[0], QStringLiteral("02:00"));
    // Another workstation changes a target line while the dialog is open.
    WriteDataFile(QStringLiteral("msz2024.vld"),
                  {QStringLiteral("202403anna=       150      mivo      mivo"),
                   QStringLiteral("202403bert=        80      mivo      mivo")});
    limits.from[2] = QStringLiteral("06:30");
    limits.to[2] = QStringLiteral("18:00");
    // Clearing both ends takes the limit away altogether, unlike the entries left at their
    // defaults.
    limits.from[4].clear();
    limits.to[4].clear();
    const QString line = BookingLimitsLine(2024, limits.from, limits.to);
    // The line has a head of 14 characters and then ten for each entry, from and to as five each.
    // Entry 2 therefore starts at 14 + 2 * 10 = 34.
    EXPECT_EQ(line.mid(14 + 20, 10), QStringLiteral("06:3018:00"));
    // The cleared entry 4, at 14 + 4 * 10 = 54, is filled with dashes, so the entries after it
    // keep their positions.
    EXPECT_EQ(line.mid(14 + 40, 10), QStringLiteral("----------"));
    // The list passed in still has anna at 160 and no bert. The save has to take the target lines
    // from the file as it is now and replace only the limits line; writing the passed list would
    // undo the other workstation's change.
    EXPECT_EQ(SaveBookingLimits(session(), dataFolder, 2024, line, targets), TargetWrite::Saved);
    const StringList saved = Lines(QStringLiteral("msz2024.vld"));
    EXPECT_EQ(saved.Value(QStringLiteral("202403anna")), QStringLiteral("       150      mivo      mivo"));
    EXPECT_EQ(saved.Value(QStringLiteral("202403bert")), QStringLiteral("        80      mivo      mivo"));
    EXPECT_EQ(saved.Count(), 3);
    // The list is also an output: after the save it holds what the file holds, so the caller goes
    // on with current targets.
    EXPECT_EQ(targets, saved);
    const BookingLimits again = LoadBookingTimeLimits(session(), dataFolder, 2024, targets);
    EXPECT_EQ(again.from[2], QStringLiteral("06:30"));
    // The dashes come back as an entry without a limit and are not replaced by the default.
    EXPECT_FALSE(BookingLimitShown(again.from[4]));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~msz2024.vld"))));
}

// A target file that cannot be read keeps the targets as they were and says
// why, for the window to tell.
TEST_F(TimeRecordingFiles, AnUnreadableTargetFileKeepsTheTargets) {
    ASSERT_TRUE(QDir().mkpath(DataPath(QStringLiteral("msz2024.vld"))));  // a folder cannot be read
    StringList targets{QStringLiteral("202403anna=       150      mivo      mivo")};
    const BookingLimits limits = LoadBookingTimeLimits(session(), dataFolder, 2024, targets);
    // The failed read is reported in the returned limits, with no message shown, and the target
    // line passed in survives.
    EXPECT_EQ(limits.unread.reason, RefusalReason::ReadFailed);
    EXPECT_EQ(targets.Count(), 1);
    EXPECT_FALSE(limits.fromFile);
    EXPECT_TRUE(messages.Texts().isEmpty());
    ASSERT_TRUE(QDir(DataPath(QStringLiteral("msz2024.vld"))).removeRecursively());
}

// A young lock says try again, one left behind two hours ago the advice to clear it.
TEST_F(TimeRecordingFiles, AHeldTargetLockWritesNothing) {
    const QString held = QStringLiteral("Datei ist momentan gesperrt ! ( ~msz2024.vld )\n\n");
    const struct {
        qint64 lockAgeSeconds;
        QString text;
    } cases[] = {
        {1, held + QStringLiteral("Bitte versuchen Sie es gleich noch einmal.")},
        {7200, held + QStringLiteral("Die gesperrte Datei kann mit Schalter 'Dateisperren aufheben' bei den "
                                     "System-Einstellungen wieder freigegeben werden.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lockAgeSeconds);
        WriteDataFile(QStringLiteral("~msz2024.vld"), {});
        SetModified(QStringLiteral("~msz2024.vld"), QDateTime::currentDateTime().addSecs(-c.lockAgeSeconds));
        // A line that could not come from the file, so any reload or clearing of the list by the
        // refused save would show.
        StringList targets{QStringLiteral("x=y")};
        const Written<TargetWrite> w =
            SaveBookingLimits(session(), dataFolder, 2024, BookingLimitsLine(2024, {}, {}), targets);
        EXPECT_EQ(w.result, TargetWrite::Locked);
        EXPECT_EQ(RefusalText(w.refusal), c.text);
        // There was no target file before the save, and a refused one must not create it.
        EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("msz2024.vld"))));
        EXPECT_EQ(targets, (StringList{QStringLiteral("x=y")}));
        // The lock belongs to another workstation; removing it here would let two of them write at
        // once.
        EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~msz2024.vld"))));
    }
}

// The checks run from the duration through the empty fields to the window, and the first that
// fails gives the message. 301 minutes in 11:00 to 15:45 breaks two rules, as the window has only
// 285 minutes, yet the message is about the duration.
TEST(BreakRows, ChecksInOrder) {
    auto row = [](const char* d, const char* fh, const char* fm, const char* th, const char* tm) {
        BreakRow r;
        r.duration = QString::fromLatin1(d);
        r.fromHour = QString::fromLatin1(fh);
        r.fromMinute = QString::fromLatin1(fm);
        r.toHour = QString::fromLatin1(th);
        r.toMinute = QString::fromLatin1(tm);
        return r;
    };
    // A good row becomes 16 digits: the duration in digits 3 to 5, from and to as four digits
    // each, then the minutes of the window left over. 0 minutes in 08:45 to 10:30 leave 105; 30
    // minutes in 10:00 to 10:30 leave 000, so a break that exactly fills its window is accepted.
    const struct {
        int row;
        BreakRow input;
        const char* error;
        const char* value;
    } cases[] = {
        {1, row("", "10", "00", "11", "00"), "Keine Pausendauer 1 eingegeben", ""},
        {2, row("-5", "12", "00", "13", "00"), "Pausendauer 2 muss > 0 und <= 300 sein", ""},
        {2, row("1a", "12", "00", "13", "00"), "Pausendauer 2 ist kein Ganzzahlwert", ""},
        {3, row("15", "", "00", "16", "00"), "Pausen-Zeitraum 3 : Bitte in alle Felder Werte eingeben !", ""},
        {2, row("301", "11", "00", "15", "45"), "Pausendauer 2 muss >= 0 und <= 300 sein", ""},
        {1, row("15", "10", "45", "10", "30"), "Pausen-Zeitraum 1 'bis' muss >= L'von' sein !", ""},
        {1, row("45", "10", "00", "10", "30"), "Pausen-Zeitraum 1 muss >= Pausendauer 1 sein !", ""},
        {2, row("45", "12", "00", "12", "30"), "Pausen-Zeitraum 2 muss >= Pausendauer sein !", ""},
        {1, row("0", "8", "45", "10", "30"), "", "0000008451030105"},
        {1, row("30", "10", "00", "10", "30"), "", "0003010001030000"},
        {2, row("300", "11", "00", "16", "00"), "", "0030011001600000"},
    };
    for (const auto& c : cases) {
        const BreakRowCheck r = CheckBreakRow(c.row, c.input);
        EXPECT_EQ(r.error, QString::fromLatin1(c.error)) << c.error << c.value;
        if (r.error.isEmpty()) EXPECT_EQ(r.value, QString::fromLatin1(c.value));
    }
    const BreakRow stored = BreakRowOf(QStringLiteral("0101508201030030"));
    EXPECT_TRUE(stored.active);
    EXPECT_EQ(stored.fromMinute, QStringLiteral("00"));  // a stored "20" shows as 00
}

TEST_F(TimeRecordingFiles, SettingsDialogsSaveOnlyTheirKeys) {
    WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("azvon=0800")});
    // ReloadSettings returns something that counts as true on failure, so false means that the
    // settings were read.
    ASSERT_FALSE(ReloadSettings(session()));
    // Another workstation saves a key meanwhile; each dialog re-reads under the lock.
    WriteDataFile(QStringLiteral("dvconfig.vld"),
                  {QStringLiteral("azvon=0800"), QStringLiteral("terminart7=Kurs")});
    ASSERT_FALSE(ReloadSettings(session()));
    std::array<BreakRow, 3> rows{BreakRowOf(DefaultBreakWindow(0)), BreakRowOf(DefaultBreakWindow(1)),
                                 BreakRowOf(DefaultBreakWindow(2))};
    EXPECT_EQ(SaveBreakWindows(session(), rows).outcome, BreakSave::Saved);
    // Adds a key to the lines the break save has just written, so the next save has to keep both
    // that result and the new key.
    WriteDataFile(QStringLiteral("dvconfig.vld"), Lines(QStringLiteral("dvconfig.vld")).Lines() +
                                                      QStringList{QStringLiteral("farbe7=clRed")});
    ASSERT_FALSE(ReloadSettings(session()));
    // The fifth and sixth flags are set here but come back as 0 below, in the file and in memory
    // alike; the first and third are kept.
    const MarkedSave kinds = SaveExternalKinds(session(), QStringLiteral("101011000000"));
    EXPECT_TRUE(kinds.saved);
    EXPECT_FALSE(kinds.refusal);
    const StringList l = Lines(QStringLiteral("dvconfig.vld"));
    EXPECT_EQ(l.Value(QStringLiteral("terminart7")), QStringLiteral("Kurs"));
    EXPECT_EQ(l.Value(QStringLiteral("farbe7")), QStringLiteral("clRed"));
    // 15 minutes of break in 08:45 to 10:30: the window has 105 minutes, so 090 are left over at
    // the end.
    EXPECT_EQ(l.Value(QStringLiteral("pausenzeit1")), QStringLiteral("0001508451030090"));
    EXPECT_EQ(l.Value(QStringLiteral("pausenzeit2")), QStringLiteral("0006012001400060"));
    EXPECT_EQ(l.Value(QStringLiteral("extzeitbox")), QStringLiteral("101000000000"));
    // After a save the settings in memory match the file without another reload.
    EXPECT_EQ(session().systemSettings.externalTimeTypeFlags, QStringLiteral("101000000000"));
    EXPECT_EQ(session().systemSettings.breakWindow1, QStringLiteral("0001508451030090"));
}

TEST_F(TimeRecordingFiles, AFailedBreakSaveChangesNothingInMemory) {
    WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("azvon=0800")});
    ASSERT_FALSE(ReloadSettings(session()));
    const StringList before = session().folderSettings.settingsLines;
    // The settings file cannot be written: a folder stands in its place.
    QFile::remove(DataPath(QStringLiteral("dvconfig.vld")));
    QDir().mkpath(DataPath(QStringLiteral("dvconfig.vld")));
    std::array<BreakRow, 3> rows{BreakRowOf(DefaultBreakWindow(0)), BreakRowOf(DefaultBreakWindow(1)),
                                 BreakRowOf(DefaultBreakWindow(2))};
    // Makes the first row differ from its default. Otherwise a value wrongly taken into memory
    // would equal the old one and the check of breakWindow1 below could not notice it.
    rows[0].active = true;
    const BreakSaveResult failed = SaveBreakWindows(session(), rows);
    EXPECT_EQ(failed.outcome, BreakSave::SaveFailed);
    EXPECT_EQ(failed.refusal.reason, RefusalReason::WriteFailed);
    EXPECT_TRUE(messages.Texts().isEmpty());
    // Memory must stay with the last state that was really stored, or the session would work with
    // break times that no other workstation can see.
    EXPECT_EQ(session().folderSettings.settingsLines, before);
    EXPECT_EQ(session().systemSettings.breakWindow1, DefaultBreakWindow(0));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("dvchange.vld"))));
}

// A night shift over the month's end: the come in March's file, the go in
// April's. March holds the whole shift; April no longer shows the go. In cloud
// mode the stamps come as this workstation's change files, which every
// month's list takes in; each month counts only its own days.
TEST_F(TimeRecordingFiles, NightShiftsAreJoinedAcrossTheMonthsEndAndInCloudMode) {
    // 9999 stands where a stamp has no time: in the come line for the missing go, in the go line
    // for the missing come. The joined line takes 2200 from one and 0600 from the other and ends
    // in 480 minutes, two hours up to midnight and six after it.
    const QString come = QStringLiteral("2024033101anna=012200029999030000");
    const QString go = QStringLiteral("2024040101anna=019999020600030000");
    const QString joined = QStringLiteral("2024033101anna=012200020600030480");
    auto load = [this](int month, bool cloud) {
        StringList list;
        EXPECT_FALSE(LoadBookingList(session(), dataFolder, 2024, month, cloud, list));
        return list.Lines();
    };
    WriteDataFile(QStringLiteral("zz202403.vld"), {QStringLiteral("2024033100anna=1"), come});
    WriteDataFile(QStringLiteral("zz202404.vld"), {QStringLiteral("2024040100anna=1"), go});
    EXPECT_EQ(load(3, false), (QStringList{QStringLiteral("2024033100anna=1"), joined}));
    // The counter line of 1 April stays although its booking has moved into the March line.
    EXPECT_EQ(load(4, false), (QStringList{QStringLiteral("2024040100anna=1")}));

    // The files alone are as the stamps wrote them.
    EXPECT_EQ(Lines(QStringLiteral("zz202403.vld")).Value(QStringLiteral("2024033101anna")), come.mid(15));

    // With the month files gone, the stamps can reach the lists below only through the change
    // files.
    QFile::remove(DataPath(QStringLiteral("zz202403.vld")));
    QFile::remove(DataPath(QStringLiteral("zz202404.vld")));
    session().user.userName = QStringLiteral("tester");
    // A change file holds one stamp in four lines: the employee, the date, 1 for a come or 2 for a
    // go, and the time.
    WriteDataFile(
        QStringLiteral("dx_0001_8202403_tester_PC-TES_anna.vld"),
        {QStringLiteral("anna"), QStringLiteral("20240331"), QStringLiteral("1"), QStringLiteral("2200")});
    WriteDataFile(
        QStringLiteral("dx_0002_8202404_tester_PC-TES_anna.vld"),
        {QStringLiteral("anna"), QStringLiteral("20240401"), QStringLiteral("2"), QStringLiteral("0600")});
    // Both months' lists hold the joined line, so the account has to go by the date in it: 31
    // March gives March 480 minutes and April 0. Without that rule the shift would be counted
    // twice.
    for (int month : {3, 4}) {
        const QStringList list = load(month, true);
        EXPECT_TRUE(list.contains(joined)) << month;
        EXPECT_FALSE(list.contains(go)) << month;
        MonthAccountInput in;
        in.year = 2024;
        in.month = month;
        in.employee = QStringLiteral("anna");
        in.bookingLines = list;
        in.today = QDate(2024, 5, 2);
        EXPECT_EQ(ComputeMonthTimeAccount(in).bookedMinutes, month == 3 ? 480 : 0) << month;
    }
}
