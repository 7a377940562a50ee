/*
 * Exercises the locks that keep two workstations from editing the same day or the same employee's
 * recurring entries. A held lock is a line in a list file of the data folder, lockterm.vld for
 * days and wlockterm.vld for recurring entries, and a "~" file beside the day list serves as mutex
 * while that list is changed. Other workstations are played by real child processes or by files
 * written by hand. TakeDayLock and GiveBackDayLock find the day through dayStore.dayEntryKey, so
 * that key has to be set before either call.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <functional>

#include "appointments/dayeditgates.h"
#include "appointments/daystore.h"
#include "appointmentstest.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/refusalview.h"
#include "core/forms/storetelling.h"
#include "core/viewdate.h"
#include "platform/clock.h"
#include "recurring/daydialogeditors.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/passwords.h"
#include "support/upwardfakes.h"

namespace {

// The day dialog's opening of the recurring editor: the refusal told, whether it was shown.
bool TellShown(const Outcome<bool>& shown) {
    // Called after a success too, when the refusal is empty; the last test's single message over
    // one success and one refusal shows that an empty one puts up nothing.
    ShowRefusal(shown.refusal);
    return shown.value;
}

const QString kHeldMutex = QStringLiteral(
    "Fehler bei Termindatei sperren (exists ~datei)\n\nInformieren Sie Ihren System-Administrator. Die "
    "gesperrte "
    "Datei kann mit Schalter 'Dateisperren aufheben' bei den System-Einstellungen wieder freigegeben "
    "werden.");

// Acquire and Release play the part of the day dialog, and the tests compare the lock file itself.
class DayLocks : public AppointmentStore {
  protected:
    ScriptedPasswordPrompt passwordPrompt;
    void SetUp() override {
        AppointmentStore::SetUp();
        // No editor is connected at first; a test that expects one to open scripts it.
        session().appointments.windows.editors = {};
        // MA1 is a prefix of MA10, so a lock or month line looked up by prefix instead of by its
        // whole name would show up as a mix-up of the two. With these lines Acquire meets no
        // password prompt.
        session().staff.passwords.passwordLines =
            StringList{QStringLiteral("MA1=mivo"), QStringLiteral("MA10=mivo"), QStringLiteral("MA2=mivo")};
        session().employeeLists.longNames = StringList{QStringLiteral("MA1=Anna Berg")};
        WriteDataFile(QStringLiteral("lockterm.vld"), {});
    }

    // Returns whether the gate opened and keeps the refusal apart, because a cancelled password
    // closes the gate with an empty refusal. With DayWriter::Paste the lock is simply held
    // afterwards; with DayWriter::Editor the one-time editor opens inside this call.
    bool Acquire(const QString& key, DayWriter writer = DayWriter::Paste) {
        session().view.currentEmployeeKey = key;
        session().appointments.dayStore.dayEntryKey = QStringLiteral("20240315") + key;
        const EditGate gate = TakeDayLock(session(), writer);
        refused = gate.refusal;
        return gate.open;
    }
    void Release(const QString& key) {
        // The day key alone decides which lock is given back, so the current employee may be a
        // different one.
        session().appointments.dayStore.dayEntryKey = QStringLiteral("20240315") + key;
        refused = GiveBackDayLock(session());
    }
    Refusal refused;  // what the last Acquire or Release refused
    // Reads the file anew at each call and so sees what other processes wrote.
    QStringList LockLines() { return Lines(QStringLiteral("lockterm.vld")).Lines(); }
};

// Waits are instant here: a workstation that finds a lock held tries again at once.
constexpr int kTries = 10000;

// Asks the file, not the session, whether the lock still stands. The name is the whole day key, so
// 20240315MA1 does not match 20240315MA10.
bool DayLockListed(Session& session, const QString& dayKey) {
    StringList locks;
    LoadDataFile(session, session.catalogue.DayLocksFilePath, locks);
    return locks.IndexOfName(dayKey) >= 0;
}

// One workstation's rounds of taking its day lock, saving and releasing. Each
// round first checks that its day still holds what it saved the round before.
int SaveRounds(Session& session, const QString& key, int rounds) {
    int faults = 0;
    const QString dayKey = QStringLiteral("20240315") + key;
    QString lastValue;
    for (int r = 1; r <= rounds; ++r) {
        StringList month;
        LoadDataFile(session, MonthFilePath(session, 2024, 3), month);
        // In round 1 both sides are empty, as the day has no line yet. Later a difference means
        // that the other process wrote back a month it had read before this one's save.
        if (month.Value(dayKey) != lastValue) ++faults;
        session.view.currentEmployeeKey = key;
        session.appointments.dayStore.dayEntryKey = dayKey;
        int tries = 0;
        // The bound makes a lock that is never freed end the test instead of hanging it.
        while (!TakeDayLock(session, DayWriter::Paste).open && ++tries < kTries) {
        }
        const QString value = QStringLiteral("E08000900Runde %1#").arg(r);
        DayChange change;
        change.key = dayKey;
        change.newLine = dayKey + u'=' + value;
        change.itemCount = 1;
        change.writer = DayWriter::Paste;
        tries = 0;
        // A save can be refused while the other process is busy with the same month file; the day
        // lock does not cover that file, so the save is tried again.
        while (!StoreDay(session, change).Stored() && ++tries < kTries) {
        }
        tries = 0;
        // A release can be refused while the other process holds the mutex. The refusal is dropped
        // and the list itself tells whether another try is needed.
        do (void)GiveBackDayLock(session);
        while (DayLockListed(session, dayKey) && ++tries < kTries);
        lastValue = value;
    }
    StringList month;
    LoadDataFile(session, MonthFilePath(session, 2024, 3), month);
    // The loop checks the round before, so the last round's value is checked here.
    return faults + (month.Value(dayKey) == lastValue ? 0 : 1);
}

}  // namespace

TEST_F(DayLocks, TwoWorkstationsSavingDaysOfOneMonthLoseNone) {
    constexpr int kRounds = 300;
    // The child saves MA10's day while this process saves MA1's, both in dv202403.vld. Its count
    // of faults comes back as its exit code.
    const pid_t other = RunInChild([this] { return SaveRounds(session(), QStringLiteral("MA10"), kRounds); });
    EXPECT_EQ(SaveRounds(session(), QStringLiteral("MA1"), kRounds), 0);
    EXPECT_EQ(ExitCodeOf(other), 0);
    const StringList month = Lines(QStringLiteral("dv202403.vld"));
    EXPECT_EQ(month.Count(), 2);
    EXPECT_EQ(month.Value(QStringLiteral("20240315MA1")), QStringLiteral("E08000900Runde %1#").arg(kRounds));
    EXPECT_EQ(month.Value(QStringLiteral("20240315MA10")), QStringLiteral("E08000900Runde %1#").arg(kRounds));
    EXPECT_EQ(LockLines(), QStringList());
    // Neither a mutex nor another "~" file may be left after 300 rounds from each side.
    EXPECT_EQ(QDir(dataFolder).entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DayLocks, TheSecondWorkstationOnTheSameDayIsRefused) {
    // The two pipes fix the order: the child writes L once it holds the lock, waits for G,
    // releases, and writes R. Without them the parent could try before the lock is taken or after
    // it is gone.
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    // Exit codes 1, 2 and 3 tell which step of the child failed.
    const pid_t other = RunInChild([&] {
        char c = 0;
        if (!Acquire(QStringLiteral("MA1"))) return 1;
        if (write(toParent[1], "L", 1) != 1 || read(toChild[0], &c, 1) != 1) return 2;
        Release(QStringLiteral("MA1"));
        return write(toParent[1], "R", 1) == 1 ? 0 : 3;
    });
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    EXPECT_FALSE(Acquire(QStringLiteral("MA1")));
    EXPECT_EQ(RefusalText(refused), "Tagestermine von  Anna Berg  werden im Moment bearbeitet !");
    EXPECT_EQ(refused.shownAs, ShownAs::MessageBox);
    // The refused attempt also fills in the employee's name, which its message needs.
    EXPECT_EQ(session().appointments.dayEditGates.shownEmployeeName, QStringLiteral("Anna Berg"));
    EXPECT_TRUE(Acquire(QStringLiteral("MA10")));  // another employee's day on the same date
    ASSERT_EQ(write(toChild[1], "G", 1), 1);
    // Blocks until the child has released, so the next Acquire cannot come too early.
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    EXPECT_EQ(ExitCodeOf(other), 0);
    EXPECT_TRUE(Acquire(QStringLiteral("MA1")));
    // MA10 stands first because its lock was taken while the child still held MA1; new locks go to
    // the end.
    EXPECT_EQ(LockLines(), (QStringList{"20240315MA10=xxx", "20240315MA1=xxx"}));
    Release(QStringLiteral("MA10"));
    EXPECT_EQ(LockLines(), QStringList{"20240315MA1=xxx"});
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST_F(DayLocks, TheEditorOpensUnderTheLockAndItsClosingReleasesIt) {
    session().appointments.dayEditGates.shownDayCaption = QStringLiteral("Freitag, 15.03.2024");
    QStringList duringEdit;
    ScriptedEditor editor;
    // The list has to be copied first, since the script gives the lock back as its last step. An
    // empty refusal counts as false, so EXPECT_FALSE means the release went through.
    editor.Answer(session().appointments.windows.editors.oneTime, [&] {
        duringEdit = LockLines();
        EXPECT_EQ(session().appointments.dayStore.editorEmployeeKey, QStringLiteral("MA2"));
        EXPECT_EQ(session().appointments.dayStore.editorDayCaption, QStringLiteral("Freitag, 15.03.2024"));
        EXPECT_FALSE(GiveBackDayLock(session()));
    });
    QFile::remove(session().catalogue.DayLocksFilePath);  // a missing list is created
    EXPECT_TRUE(Acquire(QStringLiteral("MA2"), DayWriter::Editor));
    EXPECT_EQ(duringEdit, QStringList{"20240315MA2=xxx"});
    EXPECT_EQ(LockLines(), QStringList());
}

// The advice to clear every lock only for a mutex left long ago (on the
// folder's clock); one another workstation holds now means: try again.
TEST_F(DayLocks, ALeftMutexRefusesAfterTwoSecondsAndStays) {
    const QString busy = QStringLiteral(
        "Die Terminsperren werden gerade an einem anderen Arbeitsplatz geändert. Bitte versuchen Sie es "
        "gleich "
        "noch einmal.");
    // The mutex file's time is set back by 5 and by 120 seconds: the younger one asks for another
    // try, the older one names the switch that clears all locks.
    for (const auto& [age, text] : {std::pair{5, busy}, std::pair{120, kHeldMutex}}) {
        messages.Clear();
        WriteDataFile(QStringLiteral("~lockterm.vld"), {});
        SetModified(QStringLiteral("~lockterm.vld"), QDateTime::currentDateTime().addSecs(-age));
        const QDateTime start = Clock::Now();
        EXPECT_FALSE(Acquire(QStringLiteral("MA1")));
        // Measured on the test clock, which the instant waits still move forward.
        EXPECT_EQ(start.secsTo(Clock::Now()), 2);
        EXPECT_EQ(RefusalText(refused), text);
        // Even the old mutex is not removed, as it belongs to someone else, and the list stays
        // unchanged.
        EXPECT_TRUE(QFile::exists(session().catalogue.DayLocksLockPath));
        EXPECT_EQ(LockLines(), QStringList());
    }

    Release(QStringLiteral("MA1"));
    EXPECT_EQ(RefusalText(refused), "Fehler bei Termin freigeben (exists ~TerminLockdatei)");
    // Taking and giving back only return the refusal; showing it is left to the caller.
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(DayLocks, AReleaseWithoutItsEntryLeavesTheListAlone) {
    QFile f(session().catalogue.DayLocksFilePath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the raw bytes below proves that the file was not even rewritten with the same
    // content, for instance with other line ends.
    f.write("20240315MA2=xxx\n");  // as another program wrote it
    f.close();
    Release(QStringLiteral("MA1"));
    EXPECT_FALSE(refused);
    EXPECT_EQ(ReadRaw(QStringLiteral("lockterm.vld")), QByteArray("20240315MA2=xxx\n"));
    // The mutex is cleared away also when there was nothing to remove.
    EXPECT_FALSE(QFile::exists(session().catalogue.DayLocksLockPath));
}

TEST_F(DayLocks, ARefusedRightLocksNothing) {
    session().staff.passwords.passwordLines =
        StringList{QStringLiteral("MA1=") + InvertWideChars(QStringLiteral("geheim"))};
    passwordPrompt.Answer(session(), [this] { PromptCancel(session()); });
    EXPECT_FALSE(Acquire(QStringLiteral("MA1")));
    EXPECT_FALSE(refused);  // a password not given is the answer
    EXPECT_EQ(LockLines(), QStringList());
    session().staff.passwordPrompt.Disconnect();
}

TEST_F(DayLocks, CloudModeKeepsNoLockLists) {
    session().folderSettings.cloudMode = true;
    // Both lists are absent beforehand, so their absence at the end shows that neither call
    // created one, although both editors opened.
    QFile::remove(session().catalogue.DayLocksFilePath);
    ScriptedEditor oneTime, recurring;
    oneTime.Answer(session().appointments.windows.editors.oneTime);
    recurring.Answer(session().appointments.windows.editors.recurring);
    EXPECT_TRUE(Acquire(QStringLiteral("MA1"), DayWriter::Editor));
    session().appointments.dayEditGates.shownEmployeeKey = QStringLiteral("MA1");
    EXPECT_TRUE(TellShown(LockAndShowRecurringEditor(session())));
    EXPECT_EQ(oneTime.shown + recurring.shown, 2);
    EXPECT_FALSE(QFile::exists(session().catalogue.DayLocksFilePath));
    EXPECT_FALSE(QFile::exists(session().catalogue.RecurringEditLocksPath));
}

TEST_F(DayLocks, RecurringAndDayLocksOfOneEmployeeAreIndependent) {
    QStringList duringEdit;
    ScriptedEditor editor;
    // As with the day editor, the list is read before the script releases the lock.
    editor.Answer(session().appointments.windows.editors.recurring, [&] {
        duringEdit = Lines(QStringLiteral("wlockterm.vld")).Lines();
        EXPECT_FALSE(ReleaseRecurringLock(session()));
    });
    // Held through the whole test: the recurring lock of the same employee neither meets it nor
    // removes it, and it is still listed at the end.
    ASSERT_TRUE(Acquire(QStringLiteral("MA1")));
    session().view.currentEmployeeKey = QStringLiteral("MA1");
    session().appointments.dayEditGates.shownEmployeeKey = QStringLiteral("MA1");
    session().appointments.dayEditGates.shownEmployeeName = QStringLiteral("Anna Berg");
    EXPECT_TRUE(TellShown(LockAndShowRecurringEditor(session())));
    // A recurring lock is named by the employee alone, without a date, because the rules apply to
    // all days.
    EXPECT_EQ(duringEdit, QStringList{"MA1=wdh"});
    EXPECT_EQ(Lines(QStringLiteral("wlockterm.vld")).Lines(), QStringList());
    EXPECT_EQ(LockLines(), QStringList{"20240315MA1=xxx"});

    // Held elsewhere: refused with the dialog's name.
    WriteDataFile(QStringLiteral("wlockterm.vld"), {QStringLiteral("MA1=wdh")});
    EXPECT_FALSE(TellShown(LockAndShowRecurringEditor(session())));
    EXPECT_EQ(messages.Texts(),
              QStringList{"Wiederkehrende Termine von Anna Berg  werden im Moment bearbeitet !"});
}
