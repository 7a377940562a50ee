/*
 * Runs saves, reloads and edit locks of the recurring appointments against real files in a test
 * folder and checks both the disk and the session afterwards. A typical test writes dvwtermin.vld,
 * puts the editor's state into the session with Edit, calls Save, and then compares the file, the
 * list in memory, the refusals and the leftover lock files. Locks are files whose names start with
 * ~, so a test plays another workstation by creating one. In cloud mode the shared file stays as
 * it is and a save produces numbered dx_ files instead, which needs a recently touched dxnum.vld.
 * Change records wait in PendingChangeLines and are written together with the appointments.
 */
#include "recurring/recurringstore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <thread>

#include "appointments/daystore.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changehistory.h"
#include "core/eventlogswitches.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "platform/clock.h"
#include "recurring/recurringslots.h"
#include "session/session.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

// Expected when the lock file is old, here 120 seconds. For a fresh lock the text asks the user to
// try again instead.
const QString kHeldText = QStringLiteral(
    "Fehler bei Termindatei sperren (exists ~datei)\n\nInformieren Sie Ihren System-Administrator.\n\n"
    "Die gesperrte Datei kann mit Schalter 'Dateisperren aufheben' bei den System-Einstellungen wieder "
    "freigegeben werden.");

// Lines of two employees whose keys prefix one another, and one whose key holds "_erw".
const QStringList kFile = {
    QStringLiteral("AB=W100101202431122024E08001000Teamrunde#T000101202431122024S12001230Mittag#"),
    QStringLiteral("_AB=0801202415012024##"),
    QStringLiteral("AB_erw08001000W10E=Raum 3$§Agenda"),
    QStringLiteral("ABC=M550101202431122024R14001500Abschluss#"),
    QStringLiteral("_ABC=#"),
    QStringLiteral("ABC_erw14001500M55R=Büro$§Zahlen"),
    QStringLiteral("A_erwB=J001503202431122030O00000100Jahrestag#"),
    QStringLiteral("_A_erwB=#"),
};

// Gives the tests a session with fresh recurring and history state, plus helpers that stand in for
// the editor, the synchronisation and the window that shows refusals.
class RecurringStore : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        session().recurring.store = RecurringAppointmentsState{};
        session().changeHistory = ChangeHistoryState{};
    }

    // The editor's new state for key: entries, their exception fields, extended lines.
    void Edit(const QString& key, const QStringList& entries, const QStringList& exceptionFields,
              const QStringList& extLines = {}) {
        // Sets the counts and the ready-made lines together, since the save takes over both. One
        // entry X with one empty exception field gives "AB=X#" and "_AB=#". Without entries the
        // counts are 0 and the lines are just "AB=" and "_AB=", which the save treats as removing
        // the employee.
        RecurringAppointmentsState& w = session().recurring.store;
        w.editedEmployeeKey = key;
        w.editedEmployeeName = QStringLiteral("Lang ") + key;
        w.NewEntryCount = static_cast<int>(entries.size());
        w.NewExceptionFieldCount = static_cast<int>(exceptionFields.size());
        w.NewRecurringLine = key + u'=';
        for (const QString& e : entries) w.NewRecurringLine += e + u'#';
        w.NewExceptionLine = u'_' + key + u'=';
        for (const QString& f : exceptionFields) w.NewExceptionLine += f + u'#';
        w.ExtDescriptionLines = StringList(extLines);
    }

    // dxnum.vld as the running synchronisation keeps it: touched a minute ago.
    void SynchronisingCounterFile(const QStringList& lines) {
        WriteDataFile(QStringLiteral("dxnum.vld"), lines);
        // Opened for reading and writing because WriteOnly alone would truncate the lines just
        // written, and setFileTime needs an open file. A failing ASSERT leaves only this helper,
        // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        QFile counter(DataPath(QStringLiteral("dxnum.vld")));
        ASSERT_TRUE(counter.open(QIODevice::ReadWrite));
        ASSERT_TRUE(counter.setFileTime(QDateTime::currentDateTime().addSecs(-60),  // by the folder's clock
                                        QFileDevice::FileModificationTime));
    }

    // The save of the editor's state: true when written; refusals holds what it refused, in order.
    bool Save() {
        RecurringWriteOutcome out = SaveRecurringAppointments(session());
        // The refusals are moved out before Written() is asked, so its answer must not depend on
        // that list. They replace those of the previous save, so a test sees the latest call's
        // refusals.
        refusals = std::move(out.refusals);
        return out.Written();
    }
    QStringList RefusalTexts() const {
        QStringList texts;
        for (const Refusal& r : refusals) texts << RefusalText(r);
        return texts;
    }
    std::vector<Refusal> refusals;

    StringList FileLines() {
        StringList l;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failed read the lines are still returned and the comparison in
        // the test goes on.
        EXPECT_EQ(LoadDataFile(session(), session().catalogue.RecurringFilePath, l), 1);
        return l;
    }
};

}  // namespace

TEST_F(RecurringStore, RoundTripKeepsOtherEmployeesExceptionsAndExtendedDescriptions) {
    WriteDataFile(QStringLiteral("dvwtermin.vld"), kFile);
    // Edit AB (its second entry deleted: the third's exception field moves up with it).
    Edit(QStringLiteral("AB"), {QStringLiteral("W100101202431122024E08001000Teamrunde")},
         {QStringLiteral("0801202415012024")}, {QStringLiteral("AB_erw08001000W10E=Raum 4$§Agenda neu")});
    ASSERT_TRUE(Save());

    // The three old AB lines are taken out wherever they stood and the new ones go to the end, so
    // the other employees move up in their old order. The ABC lines must survive although their
    // key begins with AB.
    const QStringList expected = {kFile[3],
                                  kFile[4],
                                  kFile[5],
                                  kFile[6],
                                  kFile[7],
                                  QStringLiteral("AB=W100101202431122024E08001000Teamrunde#"),
                                  QStringLiteral("_AB=0801202415012024#"),
                                  QStringLiteral("AB_erw08001000W10E=Raum 4$§Agenda neu")};
    EXPECT_EQ(FileLines().Lines(), expected);
    EXPECT_EQ(session().recurring.store.RecurringList.Lines(), expected);
    const QByteArray raw = ReadRaw(QStringLiteral("dvwtermin.vld"));
    // The file is UTF-8 with a byte order mark and CRLF line ends, the last line included.
    EXPECT_TRUE(raw.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(raw.endsWith("Agenda neu\r\n"));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dvwtermin.vld"))));
    EXPECT_EQ(session().appointments.dayStore.lastChangedEntry, QStringLiteral("Wdk.Termine von Lang AB"));
    EXPECT_TRUE(refusals.empty());
    // With event logging off no event line is written.
    EXPECT_FALSE(QFile::exists(session().catalogue.AppointmentLogFilePath));

    // What the views read back from the saved list.
    session().recurring.store.RecurringExceptionsEmployee.clear();
    LoadRecurringSlots(session(), QStringLiteral("AB"));
    QStringList items;
    // 8 and 15 January are the stored exception days, so the Monday rule yields nothing on the
    // 15th and matches again on the 22nd.
    MatchRecurringOnDay(session(), QStringLiteral("AB"), QDate(2024, 1, 15), items);
    EXPECT_TRUE(items.isEmpty());
    MatchRecurringOnDay(session(), QStringLiteral("AB"), QDate(2024, 1, 22), items);
    EXPECT_EQ(items, QStringList{"08001000W10ETeamrunde"});
}

TEST_F(RecurringStore, ASaveIsLoggedWhileEventLoggingIsOn) {
    // The switch decides whether a save leaves a line in the appointment log; the round trip test
    // above checks that no log file appears without it.
    session().eventLogSwitches.CBoxTermProto = true;
    WriteDataFile(QStringLiteral("dvwtermin.vld"), kFile);
    Edit(QStringLiteral("AB"), {QStringLiteral("T010101202431122024P07000730Früh")}, {QString()});
    ASSERT_TRUE(Save());
    StringList log;
    ASSERT_EQ(LoadDataFile(session(), session().catalogue.AppointmentLogFilePath, log), 1);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("W1 - Lang AB"))) << log[0].toStdString();
}

TEST_F(RecurringStore, RemovingTheLastEntryRemovesEveryLineOfTheEmployeeOnly) {
    WriteDataFile(QStringLiteral("dvwtermin.vld"), kFile);
    // A plain prefix test would go wrong here: "A_erwB=" starts with "A_erw", which looks like an
    // extended description line of A. The key has to be matched as a whole, so the file stays the
    // same.
    Edit(QStringLiteral("A"), {}, {});  // nothing of "A_erwB" belongs to "A"
    ASSERT_TRUE(Save());
    EXPECT_EQ(FileLines().Lines(), kFile);
    // Keys are compared without regard to case: "ab" removes the three AB lines at indexes 0 to 2.
    // Removing A_erwB next leaves the three ABC lines.
    Edit(QStringLiteral("ab"), {}, {});
    ASSERT_TRUE(Save());
    EXPECT_EQ(FileLines().Lines(), kFile.mid(3));
    Edit(QStringLiteral("A_erwB"), {}, {});
    ASSERT_TRUE(Save());
    EXPECT_EQ(FileLines().Lines(), kFile.mid(3, 3));
}

TEST_F(RecurringStore, SavesEncipheredAndCreatesAMissingFile) {
    // No data file is written beforehand, so this save also has to create it. The raw bytes must
    // not show the text, while FileLines reads it back in plain form, including the ~ inside the
    // description.
    session().folderSettings.encipherAppointmentFiles = true;
    Edit(QStringLiteral("AB"), {QStringLiteral("T010101202431122024P07000730Früh ~privat")}, {QString()});
    ASSERT_TRUE(Save());
    EXPECT_FALSE(ReadRaw(QStringLiteral("dvwtermin.vld")).contains("Früh"));
    EXPECT_EQ(FileLines().Lines(), (QStringList{"AB=T010101202431122024P07000730Früh ~privat#", "_AB=#"}));
    EXPECT_EQ(session().recurring.store.RecurringList.Lines(), FileLines().Lines());
}

// The advice to clear every lock only for a lock left long ago (on the
// folder's clock); one another workstation's save holds means: try again.
TEST_F(RecurringStore, AHeldLockRefusesAndLeavesEverythingAlone) {
    const QString busy = QStringLiteral(
        "Die wiederkehrenden Termine werden gerade an einem anderen Arbeitsplatz gespeichert. Bitte "
        "versuchen "
        "Sie es gleich noch einmal.");
    // The same lock is tried at two ages, 5 and 120 seconds, which lie on either side of the limit
    // between "try again" and the advice to clear locks. The file's age is set from the system
    // time, not from the test clock.
    for (const auto& [age, text] : {std::pair{5, busy}, std::pair{120, kHeldText}}) {
        messages.Clear();
        WriteDataFile(QStringLiteral("dvwtermin.vld"), kFile);
        WriteDataFile(QStringLiteral("~dvwtermin.vld"), {});
        SetModified(QStringLiteral("~dvwtermin.vld"), QDateTime::currentDateTime().addSecs(-age));
        const QByteArray before = ReadRaw(QStringLiteral("dvwtermin.vld"));
        Edit(QStringLiteral("AB"), {}, {});
        // A pending record is there so that the missing history file below proves something: a
        // refused save must not write the record without the appointments.
        session().changeHistory.PendingChangeLines.Add(
            QStringLiteral("100000#12.03. 10:30#tester#9#FW#AB#wdk.Ter#x#y#z#"));
        const QDateTime start = Clock::Now();
        EXPECT_FALSE(Save());
        EXPECT_EQ(start.secsTo(Clock::Now()), 2);  // two one-second waits
        EXPECT_EQ(RefusalTexts(), QStringList{text});
        EXPECT_TRUE(messages.Shown().empty());  // the window tells it
        EXPECT_EQ(ReadRaw(QStringLiteral("dvwtermin.vld")), before);
        EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~dvwtermin.vld"))));  // the other's lock stays
        EXPECT_FALSE(QFile::exists(HistoryFilePath(session(), 2024, 3)));
    }
}

TEST_F(RecurringStore, ALockHeldUnderASecondIsWaitedFor) {
    // This test needs real time to pass, because the other thread removes the lock after 300 real
    // milliseconds. With instant waits the retries would be used up before that.
    Clock::SetInstantWaits(false);
    Clock::ClearFixed();
    WriteDataFile(QStringLiteral("~dvwtermin.vld"), {});
    std::thread other([path = DataPath(QStringLiteral("~dvwtermin.vld"))] {
        QThread::msleep(300);
        QFile::remove(path);
    });
    Edit(QStringLiteral("AB"), {QStringLiteral("T010101202431122024P07000730Früh")}, {QString()});
    // EXPECT, not ASSERT: returning early would destroy the thread before join, and destroying a
    // joinable std::thread ends the whole program.
    EXPECT_TRUE(Save());
    other.join();
    EXPECT_TRUE(refusals.empty());
    EXPECT_EQ(FileLines().Count(), 2);
}

TEST_F(RecurringStore, AFailedReReadWritesNothing) {
    // A folder where the file should be: it exists but cannot be read.
    ASSERT_TRUE(QDir().mkpath(DataPath(QStringLiteral("dvwtermin.vld"))));
    // The list in memory is filled first, so a save that went on with an empty or half-read list
    // would show up in the comparison below. The lock taken for the save must be gone again as
    // well.
    session().recurring.store.RecurringList = StringList(kFile);
    Edit(QStringLiteral("AB"), {}, {});
    session().changeHistory.PendingChangeLines.Add(QStringLiteral("x#"));
    EXPECT_FALSE(Save());
    EXPECT_EQ(RefusalTexts().size(), 1);
    EXPECT_EQ(session().recurring.store.RecurringList.Lines(), kFile);  // nothing emptied, nothing changed
    EXPECT_FALSE(QFile::exists(HistoryFilePath(session(), 2024, 3)));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dvwtermin.vld"))));
    EXPECT_EQ(session().appointments.dayStore.lastChangedEntry, QString());
}

TEST_F(RecurringStore, CloudModeWritesNoChangeFileWhenTheSharedFileCannotBeRead) {
    session().folderSettings.cloudMode = true;
    // The counter file is fresh, so the save is not turned away for lack of synchronisation and
    // gets as far as the unreadable shared file.
    ASSERT_NO_FATAL_FAILURE(SynchronisingCounterFile({}));
    ASSERT_TRUE(QDir().mkpath(DataPath(QStringLiteral("dvwtermin.vld"))));
    session().recurring.store.RecurringList = StringList(kFile);
    Edit(QStringLiteral("AB"), {}, {});
    session().changeHistory.PendingChangeLines.Add(QStringLiteral("x#"));
    EXPECT_FALSE(Save());
    EXPECT_FALSE(refusals.empty());
    EXPECT_EQ(session().recurring.store.RecurringList.Lines(), kFile);
    // The pattern needs the underscore after dx, so dxnum.vld itself is not counted. No change
    // file may exist, and the pending record has to stay for a later attempt.
    EXPECT_EQ(QDir(dataFolder).entryList({QStringLiteral("dx_*")}), QStringList());
    EXPECT_EQ(session().changeHistory.PendingChangeLines.Lines(), QStringList{"x#"});
}

TEST_F(RecurringStore, ChangeRecordsAreAppendedToTodaysHistoryInOrder) {
    // The history already holds a line, which has to stay in front. File names carry year and
    // month, so with the test clock in March 2024 the records go to gv202403.vld.
    WriteDataFile(QStringLiteral("gv202403.vld"), {QStringLiteral("alt#")});
    Edit(QStringLiteral("AB"), {QStringLiteral("T010101202431122024P07000730Früh")}, {QString()});
    session().changeHistory.PendingChangeLines = StringList{QStringLiteral("eins#"), QStringLiteral("zwei#")};
    ASSERT_TRUE(Save());
    session().changeHistory.PendingChangeLines = StringList{QStringLiteral("drei#")};
    ASSERT_TRUE(Save());
    StringList history;
    ASSERT_EQ(LoadDataFile(session(), HistoryFilePath(session(), 2024, 3), history), 1);
    EXPECT_EQ(history.Lines(), (QStringList{"alt#", "eins#", "zwei#", "drei#"}));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~gv202403.vld"))));
}

// The appointments and their records are one save: with the history held
// elsewhere neither is written, and the records stay pending.
TEST_F(RecurringStore, AHeldHistoryLockStoresNothingAndKeepsTheRecordsPending) {
    WriteDataFile(QStringLiteral("dvwtermin.vld"), kFile);
    // The lock is on the history file, not on the appointments. The save must find this out before
    // it changes dvwtermin.vld, since otherwise the change would be stored without its record.
    WriteDataFile(QStringLiteral("~gv202403.vld"), {});
    Edit(QStringLiteral("AB"), {QStringLiteral("T010101202431122024P07000730Früh")}, {QString()});
    session().changeHistory.PendingChangeLines = StringList{QStringLiteral("eins#")};
    EXPECT_FALSE(Save());
    EXPECT_EQ(FileLines().Lines(), kFile);
    EXPECT_EQ(
        RefusalTexts(),
        QStringList{QStringLiteral(
            "Datei ist momentan gesperrt ! ( ~gv202403.vld )\n\nDie wiederkehrenden Termine wurden nicht "
            "gespeichert: Die Änderungshistorie gv202403.vld konnte die Änderung nicht aufnehmen, und ohne "
            "ihren Vermerk darf die Datei der wiederkehrenden Termine nicht geändert werden. Die Datei der "
            "wiederkehrenden Termine ist unverändert. Bitte versuchen Sie es gleich noch einmal.")});
    EXPECT_EQ(session().changeHistory.PendingChangeLines.Lines(), QStringList{"eins#"});
    EXPECT_FALSE(QFile::exists(HistoryFilePath(session(), 2024, 3)));
    // The lock belongs to the other side, so the refused save may not delete it.
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~gv202403.vld"))));
}

TEST_F(RecurringStore, CloudModeRefusesWithTheNoSynchronisationNotice) {
    session().folderSettings.cloudMode = true;
    // There is no dxnum.vld here, which counts as no running synchronisation. The refusal is shown
    // as a notice, and the shared file is left alone.
    WriteDataFile(QStringLiteral("dvwtermin.vld"), kFile);
    Edit(QStringLiteral("AB"), {}, {});
    EXPECT_FALSE(Save());
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].shownAs, ShownAs::Notice);
    EXPECT_TRUE(RefusalText(refusals[0]).startsWith(u"Im Moment erfolgt keine Synchronisierung"));
    EXPECT_EQ(FileLines().Lines(), kFile);
}

TEST_F(RecurringStore, CloudModeWritesTheChangeAsChangeFilesAndKeepsTheSharedFile) {
    session().folderSettings.cloudMode = true;
    WriteDataFile(QStringLiteral("dvwtermin.vld"), kFile);
    ASSERT_NO_FATAL_FAILURE(SynchronisingCounterFile({QStringLiteral("0120")}));
    // Loads the shared list into memory first, so that the other employees' lines are there when
    // the save merges its change into it.
    ASSERT_FALSE(RereadRecurringList(session()).Refused());
    Edit(QStringLiteral("AB"), {QStringLiteral("T010101202431122024P07000730Früh")}, {QString()});
    session().changeHistory.PendingChangeLines = StringList{QStringLiteral("eins#")};

    EXPECT_TRUE(Save());
    EXPECT_TRUE(refusals.empty());
    EXPECT_EQ(FileLines().Lines(), kFile);  // the shared file is the synchroniser's business
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dvwtermin.vld"))));

    const QString user = QStringLiteral("tester_PC-TES");
    StringList delta;
    // The counter stood at 0120, so this save takes 0121 for the appointments and 0122 for the
    // change records.
    ASSERT_EQ(
        LoadDataFile(session(),
                     DataPath(QStringLiteral("dx_0121_6202403_") + user + QStringLiteral("_wdk_01AB.vld")),
                     delta),
        1);
    EXPECT_EQ(delta.Lines(), (QStringList{"vorher_bis_Zeile=4", kFile[0], kFile[1], kFile[2],
                                          "AB=T010101202431122024P07000730Früh#", "_AB=#"}));
    EXPECT_TRUE(
        QFile::exists(DataPath(QStringLiteral("dx_0122_A202403_") + user + QStringLiteral("_wdkAB.vld"))));
    // The records are handed over in the second file, so they must leave the pending list;
    // otherwise the next save would write them again.
    EXPECT_TRUE(session().changeHistory.PendingChangeLines.IsEmpty());
    // The list in memory has the change at once; other employees keep theirs.
    EXPECT_EQ(session().recurring.store.RecurringList.Lines(),
              (QStringList{kFile[3], kFile[4], kFile[5], kFile[6], kFile[7],
                           "AB=T010101202431122024P07000730Früh#", "_AB=#"}));
}

// The "before" lines of a kind-6 file are the employee's lines of the shared
// file as it is now, whatever this workstation merged over it meanwhile.
TEST_F(RecurringStore, CloudBeforeLinesComeFromTheSharedFileReadAfresh) {
    session().folderSettings.cloudMode = true;
    WriteDataFile(QStringLiteral("dvwtermin.vld"), kFile);
    ASSERT_NO_FATAL_FAILURE(SynchronisingCounterFile({}));
    ASSERT_FALSE(RereadRecurringList(session()).Refused());
    const QString first = QStringLiteral("AB=T010101202431122024P07000730Früh#");
    // First of two own saves, which take numbers 0001 and 0002 from the empty counter. Without
    // pending records a save uses up just one number, so the third save below is 0003.
    Edit(QStringLiteral("AB"), {QStringLiteral("T010101202431122024P07000730Früh")}, {QString()});
    ASSERT_TRUE(Save());
    const QString ownOther = QStringLiteral("A_erwB=J001503202431122030O00000100Neu#");
    Edit(QStringLiteral("A_erwB"), {QStringLiteral("J001503202431122030O00000100Neu")}, {QString()});
    ASSERT_TRUE(Save());
    ASSERT_TRUE(session().recurring.store.RecurringList.Lines().contains(first));

    // Meanwhile another workstation's change of ABC reached the shared file;
    // the main site has not folded in this user's files yet.
    QStringList file = kFile;
    // ABC moves to 15:00 while the AB lines in the shared file are still the old ones, because
    // this user's change files have not been folded in.
    file[3] = QStringLiteral("ABC=M550101202431122024R15001600Verlegt#");
    WriteDataFile(QStringLiteral("dvwtermin.vld"), file);

    Edit(QStringLiteral("AB"), {QStringLiteral("T010101202431122024P09000930Spät")}, {QString()});
    ASSERT_TRUE(Save());
    StringList delta;
    ASSERT_EQ(LoadDataFile(session(), DataPath(QStringLiteral("dx_0003_6202403_tester_PC-TES_wdk_01AB.vld")),
                           delta),
              1);
    // The old state is kFile[0] to kFile[2], not the AB line of the first save, although memory
    // already held that one. Taking it from memory would describe a state the shared file never
    // had.
    EXPECT_EQ(delta.Lines(), (QStringList{"vorher_bis_Zeile=4", kFile[0], kFile[1], kFile[2],
                                          "AB=T010101202431122024P09000930Spät#", "_AB=#"}));
    // In memory: the shared file as it is now, the user's other change, this save.
    EXPECT_EQ(session().recurring.store.RecurringList.Lines(),
              (QStringList{file[3], kFile[4], kFile[5], ownOther, "_A_erwB=#",
                           "AB=T010101202431122024P09000930Spät#", "_AB=#"}));
}

TEST_F(RecurringStore, OneEditorPerEmployee) {
    auto enter = [this](const char* key, const char* name) {
        // Both strings go through fromUtf8. The key is what gets locked, and the name appears in
        // the refusal text.
        return EnterRecurringEditLock(session(), QString::fromUtf8(key), QString::fromUtf8(name));
    };
    EXPECT_TRUE(enter("AB", "Anna Berg").value);
    EXPECT_TRUE(enter("ABC", "ABC").value);
    const Outcome<bool> second = enter("AB", "Anna Berg");
    EXPECT_FALSE(second.value);
    EXPECT_EQ(RefusalText(second.refusal),
              QStringLiteral("Wiederkehrende Termine von Anna Berg  werden im Moment bearbeitet !"));
    EXPECT_TRUE(messages.Shown().empty());
    // The literal is split on purpose: a hex escape takes as many hex digits as follow, so \xBF
    // directly before AB would be read as one longer escape. The refused second attempt must not
    // have added another AB line.
    EXPECT_EQ(ReadRaw(QStringLiteral("wlockterm.vld")), QByteArray("\xEF\xBB\xBF"
                                                                   "AB=wdh\r\nABC=wdh\r\n"));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~wlockterm.vld"))));

    // From here the short lock that guards the lock list itself is held elsewhere. A fresh one
    // asks for a retry, one of 120 seconds gives the error text, and neither is removed.
    WriteDataFile(QStringLiteral("~wlockterm.vld"), {});
    const Outcome<bool> busy = enter("XY", "XY");
    EXPECT_FALSE(busy.value);
    EXPECT_EQ(RefusalText(busy.refusal),
              "Die Sperren der wiederkehrenden Termine werden gerade an einem "
              "anderen Arbeitsplatz geändert. Bitte versuchen Sie es gleich noch "
              "einmal.");
    SetModified(QStringLiteral("~wlockterm.vld"), QDateTime::currentDateTime().addSecs(-120));
    const Outcome<bool> stale = enter("XY", "XY");
    EXPECT_FALSE(stale.value);
    EXPECT_TRUE(
        RefusalText(stale.refusal).startsWith(u"Fehler bei Sperren von lockwterm.vld (exists ~datei) \n\n"));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~wlockterm.vld"))));

    session().folderSettings.cloudMode = true;  // cloud mode keeps no entries
    // AB is still entered in the file and the ~ file still exists, yet the editor opens, because
    // this mode looks at neither.
    EXPECT_TRUE(enter("AB", "Anna Berg").value);
}

TEST_F(RecurringStore, ReleasingTheEditorLockRemovesOnlyThisEmployee) {
    WriteDataFile(QStringLiteral("wlockterm.vld"), {QStringLiteral("AB=wdh"), QStringLiteral("ABC=wdh")});
    session().recurring.store.editedEmployeeKey = QStringLiteral("AB");
    // The call returns the refusal itself, so false means the entry was released. The employee
    // comes from editedEmployeeKey, which therefore must still be set when the editor closes.
    EXPECT_FALSE(ReleaseRecurringLock(session()));
    StringList locks;
    ASSERT_EQ(LoadDataFile(session(), session().catalogue.RecurringEditLocksPath, locks), 1);
    EXPECT_EQ(locks.Lines(), QStringList{"ABC=wdh"});
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~wlockterm.vld"))));

    // Blocked for two seconds: the entry stays.
    WriteDataFile(QStringLiteral("~wlockterm.vld"), {});
    session().recurring.store.editedEmployeeKey = QStringLiteral("ABC");
    EXPECT_EQ(RefusalText(ReleaseRecurringLock(session())),
              "Fehler bei Wdh.Termin freigeben (exists ~datei) !");
    ASSERT_EQ(LoadDataFile(session(), session().catalogue.RecurringEditLocksPath, locks), 1);
    EXPECT_EQ(locks.Lines(), QStringList{"ABC=wdh"});
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~wlockterm.vld"))));
}

TEST_F(RecurringStore, ReloadReadsAfreshAndCreatesAMissingFile) {
    // A missing file is no failure: it is created and the list is empty.
    EXPECT_FALSE(RereadRecurringList(session()).Refused());
    EXPECT_TRUE(QFile::exists(session().catalogue.RecurringFilePath));
    EXPECT_TRUE(session().recurring.store.RecurringList.IsEmpty());

    WriteDataFile(QStringLiteral("dvwtermin.vld"), kFile);
    // Caches an empty result for AB, as the list in memory has no lines yet. If the reload kept
    // this cache, the last check would still find no exception days.
    LoadRecurringExceptions(session(), QStringLiteral("AB"));  // cached before the file changed
    session().recurring.store.RecurringList.Clear();
    EXPECT_FALSE(RereadRecurringList(session()).Refused());
    EXPECT_EQ(session().recurring.store.RecurringList.Lines(), kFile);
    LoadRecurringExceptions(session(), QStringLiteral("AB"));
    // "_AB=0801202415012024##" holds one field for each of AB's two entries, and the empty second
    // one is kept so that the positions still match.
    EXPECT_EQ(session().recurring.store.RecurringExceptionDays, (QStringList{"0801202415012024", ""}));
}

TEST_F(RecurringStore, MutexFiles) {
    const QString name = QStringLiteral("~gv202403.vld");
    // 1 means this call created the file and now holds the lock, 0 that it does not. The 0 does
    // not say why: an existing lock and a missing folder give the same result.
    EXPECT_EQ(CreateMutexFile(session(), name), 1);
    EXPECT_EQ(ReadRaw(name), QByteArray());
    EXPECT_TRUE(QFile::exists(DataPath(name)));
    EXPECT_EQ(CreateMutexFile(session(), name), 0);
    DeleteMutexFile(session(), name);
    EXPECT_FALSE(QFile::exists(DataPath(name)));
    DeleteMutexFile(session(), name);  // missing: nothing happens
    session().dataFolder.path = dataFolder + QStringLiteral("fehlt/");
    EXPECT_EQ(CreateMutexFile(session(), name), 0);  // cannot be created: not held
}

namespace {

// Every writer of the recurring list forgets the exception days read from it.
TEST_F(RecurringStore, EveryWriterOfTheListDropsTheExceptionDaysReadBefore) {
    WriteDataFile(QStringLiteral("dvwtermin.vld"), kFile);
    ASSERT_FALSE(RereadRecurringList(session()).Refused());
    // Asks through the cache without emptying RecurringExceptionsEmployee, so days from before a
    // save come back unless the writer itself dropped them. The steps use different dates, so a
    // stale answer cannot pass.
    auto exceptionsOfAB = [this] {
        LoadRecurringExceptions(session(), QStringLiteral("AB"));
        return session().recurring.store.RecurringExceptionDays;
    };
    EXPECT_EQ(exceptionsOfAB(), (QStringList{QStringLiteral("0801202415012024"), QString()}));
    Edit(QStringLiteral("AB"), {QStringLiteral("T010101202431122024P07000730Früh")},
         {QStringLiteral("02012024")});
    ASSERT_TRUE(Save());
    EXPECT_EQ(exceptionsOfAB(), QStringList{QStringLiteral("02012024")});
    session().folderSettings.cloudMode = true;
    // The counter file must look freshly touched, or the cloud save would be refused and the
    // second writer not tested.
    ASSERT_NO_FATAL_FAILURE(SynchronisingCounterFile({QStringLiteral("0120")}));
    Edit(QStringLiteral("AB"), {QStringLiteral("T010101202431122024P07000730Früh")},
         {QStringLiteral("03012024")});
    ASSERT_TRUE(Save());
    EXPECT_EQ(exceptionsOfAB(), QStringList{QStringLiteral("03012024")});
}

}  // namespace

TEST_F(RecurringStore, ASaveJournalsTheEmployeeForTheWebSite) {
    WriteDataFile(QStringLiteral("dvwtermin.vld"), kFile);
    Edit(QStringLiteral("AB"), {QStringLiteral("T010101202431122024P07000730Früh")}, {QString()});
    ASSERT_TRUE(Save());
    // Saving the same employee twice must leave a single journal line, not two.
    ASSERT_TRUE(Save());
    StringList journal;
    ASSERT_EQ(LoadDataFile(session(), session().catalogue.LatestChangesFilePath, journal), 1);
    EXPECT_EQ(journal.Lines(), QStringList{"wdk_AB=1"});
}
