/*
 * Checks the event log window and the functions behind it. ReadEventList turns the log file into a
 * list, either of events or of computers with their latest event, and EmptyEventLog clears the
 * file under its "~" lock. The window tests open a real TTermProtoForm with ShowModal and act on
 * it through a modal hook, which has to be set before the form is shown. They then compare the
 * files on disk with their earlier bytes, to show that a refused, declined or needless action
 * wrote nothing.
 */
#include "appointments/eventlogview.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "appointments/forms/eventlogform.h"
#include "core/forms/modal.h"
#include "editorfixture.h"

namespace {

// A log line: date and time (19), " - ", the computer padded to 12, then the rest.
QString Event(const QString& when, const QString& computer, const QString& text) {
    // leftJustified pads but does not shorten, so a name of 14 characters stays whole in the line
    // and pushes the rest to the right.
    return when + QStringLiteral(" - ") + computer.leftJustified(12, u' ') +
           QStringLiteral(" - debian 12 64Bit    - 12.3.24     - tester - ") + text;
}

// Oldest first, as in the file. The last two names differ only after their twelfth character.
const QStringList kLog = {
    Event("01.03.2024 08:00:00", "PC-EINS", "alt"),      Event("01.03.2024 09:00:00", "PC-ZWEI", "alt"),
    Event("01.03.2024 10:00:00", "PC-EINS", "neu"),      Event("01.03.2024 11:00:00", "PC-DREI", "neu"),
    Event("01.03.2024 12:00:00", "PC-ZWEI", "neu"),      Event("01.03.2024 13:00:00", "PC-LANGERNAME1", "x"),
    Event("01.03.2024 14:00:00", "PC-LANGERNAME2", "y"),
};

class EventLogView : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("farbe=1")});
        // Puts the switches back to their defaults, so that a test knows which clicks are changes.
        session().eventLogSwitches = EventLogSwitchesState{};
    }
    void TearDown() override {
        // Hooks capture local variables of a test, so none may outlive it.
        SetModalHook(nullptr);
        EditorTest::TearDown();
    }
};

}  // namespace

TEST_F(EventLogView, ComputersAreListedOnceWithTheirNewestEvent) {
    WriteDataFile(QStringLiteral("dvtproto.vld"), kLog);
    const EventListView computers = ReadEventList(session(), EventListKind::Computers);
    // Names equal in their first 12 characters fall together.
    ASSERT_EQ(computers.count, 4);
    EXPECT_EQ(computers.shown[0], kLog[6].left(84));
    EXPECT_EQ(computers.shown[1], kLog[4].left(84));
    EXPECT_EQ(computers.shown[2], kLog[3].left(84));
    EXPECT_EQ(computers.shown[3], kLog[2].left(84));
    const EventListView events = ReadEventList(session(), EventListKind::Events);
    EXPECT_EQ(events.shown.first(), kLog.last());
    // The file is written oldest first.
    EXPECT_EQ(EventListFileLines(EventListKind::Events, events).mid(2), kLog);

    WriteDataFile(QStringLiteral("dvtproto.vld"), {});
    // count covers events only. The list still shows a line saying that there are none, so it must
    // not be used as the number of shown lines.
    EXPECT_EQ(ReadEventList(session(), EventListKind::Events).count, 0);
    EXPECT_EQ(ReadEventList(session(), EventListKind::Events).shown.last(),
              QStringLiteral("       Keine Ereignisliste vorhanden!"));
}

TEST_F(EventLogView, EmptyingWaitsForTheLog) {
    WriteDataFile(QStringLiteral("dvtproto.vld"), kLog);
    WriteDataFile(QStringLiteral("~dvtproto.vld"), {});
    const QByteArray before = ReadRaw(QStringLiteral("dvtproto.vld"));
    // A held lock refuses at once and leaves both the log and the other holder's lock file as they
    // were.
    EXPECT_EQ(EmptyEventLog(session()).reason, RefusalReason::LockHeld);
    EXPECT_EQ(ReadRaw(QStringLiteral("dvtproto.vld")), before);
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~dvtproto.vld"))));
    QFile::remove(DataPath(QStringLiteral("~dvtproto.vld")));
    // A result that tests false carries no refusal: the log was emptied.
    EXPECT_FALSE(EmptyEventLog(session()));
    EXPECT_EQ(Lines(QStringLiteral("dvtproto.vld")).Count(), 0);
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dvtproto.vld"))));
}

TEST_F(EventLogView, TheWindowAsksBeforeItEmptiesAndTellsALogItCannotEmpty) {
    WriteDataFile(QStringLiteral("dvtproto.vld"), kLog);
    const QByteArray before = ReadRaw(QStringLiteral("dvtproto.vld"));
    // One showing of the window in which the delete button is clicked and the question gets the
    // given answer, 0 for no and 1 for yes. Messages are cleared first, so the texts checked
    // afterwards belong to this showing alone.
    auto empty = [&](int answer) {
        messages.Clear();
        messages.Answer(answer);
        SetModalHook([&](QDialog& d) {
            if (auto* f = qobject_cast<TTermProtoForm*>(&d)) f->SBtnListeLoe->click();
        });
        TTermProtoForm form(session());
        ShowModal(form);
        SetModalHook(nullptr);
    };
    empty(0);
    EXPECT_EQ(messages.Texts(), QStringList{EmptyEventLogQuestion()});
    EXPECT_EQ(ReadRaw(QStringLiteral("dvtproto.vld")), before);

    WriteDataFile(QStringLiteral("~dvtproto.vld"), {});
    // The user agrees but the log is locked, so a second message follows the question and names
    // the lock file.
    empty(1);
    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(messages.Texts()[1].contains(QStringLiteral("~dvtproto.vld")))
        << messages.Texts()[1].toStdString();
    EXPECT_EQ(ReadRaw(QStringLiteral("dvtproto.vld")), before);
    QFile::remove(DataPath(QStringLiteral("~dvtproto.vld")));

    empty(1);
    // Success adds no message of its own.
    EXPECT_EQ(messages.Texts(), QStringList{EmptyEventLogQuestion()});
    EXPECT_EQ(Lines(QStringLiteral("dvtproto.vld")).Count(), 0);
}

TEST_F(EventLogView, SwitchesAreWrittenOnlyWhenChangedAndOnlyWhenTheSettingsCanBeRead) {
    const QByteArray config = ReadRaw(QStringLiteral("dvconfig.vld"));
    // Shows the window once, lets act work on it while it is open, and returns when it has closed.
    // Changed switches are saved within this span.
    auto openAndClose = [&](const std::function<void(TTermProtoForm&)>& act) {
        SetModalHook([&](QDialog& d) {
            if (auto* f = qobject_cast<TTermProtoForm*>(&d)) act(*f);
        });
        TTermProtoForm form(session());
        ShowModal(form);
        SetModalHook(nullptr);
    };
    // Listing the computers touches no switch, so the settings file must stay the same byte for
    // byte.
    openAndClose([](TTermProtoForm& f) { f.CompListeSBtn->click(); });
    EXPECT_EQ(ReadRaw(QStringLiteral("dvconfig.vld")), config);

    // Another workstation holds the settings: nothing is written.
    WriteDataFile(QStringLiteral("~dvconfig.vld"), {});
    openAndClose([](TTermProtoForm& f) { f.CBoxVersControl->setChecked(false); });
    EXPECT_EQ(ReadRaw(QStringLiteral("dvconfig.vld")), config);
    QFile::remove(DataPath(QStringLiteral("~dvconfig.vld")));

    // The run before may have left its change in memory; from the defaults, both clicks count as
    // changes again.
    session().eventLogSwitches = EventLogSwitchesState{};
    openAndClose([](TTermProtoForm& f) {
        f.CBoxVersControl->setChecked(false);
        f.CBoxTermProto->setChecked(true);
    });
    // Lines that do not belong to the window, here "farbe=1", survive the save.
    EXPECT_EQ(Lines(QStringLiteral("dvconfig.vld")).Lines(),
              (QStringList{"farbe=1", "termproto=an", "verscontrol=aus", "version_akt=01.01.01"}));
    EXPECT_TRUE(session().eventLogSwitches.CBoxTermProto);

    // An unreadable settings file: nothing written, the settings in memory kept.
    session().folderSettings.settingsLines = StringList{QStringLiteral("farbe=2")};
    QFile::remove(DataPath(QStringLiteral("dvconfig.vld")));
    // A folder under the file's name exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkdir(DataPath(QStringLiteral("dvconfig.vld"))));
    session().eventLogSwitches = EventLogSwitchesState{};
    openAndClose([](TTermProtoForm& f) { f.CBoxTermProto->setChecked(true); });
    EXPECT_EQ(session().folderSettings.settingsLines.Lines(), QStringList{"farbe=2"});
    EXPECT_TRUE(QFileInfo(DataPath(QStringLiteral("dvconfig.vld"))).isDir());
    // The lock must not stay behind after the failed read, or later saves would find the settings
    // held.
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dvconfig.vld"))));
}
