/*
 * Runs the deletion of old appointments on real files in a temporary data folder and its backup
 * folders. The tests write month files (dv) and their extended descriptions (de) directly to disk,
 * pass a request for a range of months to the deletion, and compare the remaining files, the
 * counts and the protocol. The later tests drive the same deletion through its window, where
 * message boxes are answered in advance and recorded. Throughout, a month that is locked, damaged
 * or cannot be removed has to be reported and left as it is, while the other months go on.
 */
#include "recurring/appointmentdeletion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "recurring/forms/appointmentdeletionform.h"
#include "session/session.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

class AppointmentDeletion : public VelorinTest {
  protected:
    // A backup base folder with terminbkp<n>, named in dvbackup.vld.
    QString AddBackupFolder(int n) {
        const QString base = tempRoot.path() + QStringLiteral("/bkp%1").arg(n);
        QDir().mkpath(base + QStringLiteral("/terminbkp%1").arg(n));
        // The list grows with each call and dvbackup.vld is rewritten as a whole, so folders added
        // earlier stay named in it.
        backupLog << QStringLiteral("%1b=%2").arg(n).arg(base);
        WriteDataFile(QStringLiteral("dvbackup.vld"), backupLog);
        // The path ends with a slash because the tests append file names to it directly.
        return base + QStringLiteral("/terminbkp%1/").arg(n);
    }
    // Writes plain UTF-8 past the program's own saving, so no enciphering or locking is involved.
    // A failed ASSERT leaves only this function, and the test goes on.
    static void Write(const QString& path, const QStringList& lines) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Utf8FileBytes(lines));
    }
    // Reads through the program's own loading, so an enciphered file comes back as plain lines
    // too. A result other than 1 is reported as a failure, but the lines are still returned.
    QStringList Read(const QString& path) {
        StringList l;
        EXPECT_EQ(LoadDataFile(session(), path, l), 1);
        return l.Lines();
    }
    // Covers January to December 2020, both included. The key also serves as the shown name;
    // without a key the request for one employee is incomplete, which some tests use on purpose.
    static DeletionRequest Year2020(DeletionScope scope, const QString& key = QString()) {
        DeletionRequest r;
        r.fromYear = r.toYear = 2020;
        r.fromMonth = 1;
        r.toMonth = 12;
        r.scope = scope;
        r.employeeKey = key;
        r.shownName = key;
        return r;
    }
    QStringList backupLog;
};

}  // namespace

TEST_F(AppointmentDeletion, WholeYearInDataAndBackupFoldersCountsOnlyRealDeletions) {
    const QString b1 = AddBackupFolder(1);
    // Number 2 is left out on purpose: a gap in the numbering must not end the search for backup
    // folders.
    AddBackupFolder(3);
    const QString b3 = tempRoot.path() + QStringLiteral("/bkp3/terminbkp3/");
    for (const QString& folder : {dataFolder, b1, b3}) {
        Write(folder + "dv202001.vld", {"20200101ANNA=E08000900Neujahr#"});
        Write(folder + "de202001.vld", {"20200101ANNA08000900---E=x"});
        Write(folder + "dv202012.vld", {"20201224ANNA=E08000900Fest#"});
        // This file and the next lie one month outside either end of the range and have to
        // survive.
        Write(folder + "dv202101.vld", {"20210101ANNA=E08000900bleibt#"});
        Write(folder + "dv201912.vld", {"20191231ANNA=E08000900bleibt#"});
    }
    // A month that cannot be deleted: a directory of that name.
    QDir().mkdir(b3 + "dv202006.vld");
    WriteDataFile("dvconfig.vld", {"x=1"});

    DeletionRequest r = Year2020(DeletionScope::AllEmployees);
    r.includeBackupFolders = true;
    EXPECT_EQ(CheckDeletion(r), DeletionCheck::Ready);
    const DeletionResult res = DeleteAppointmentData(session(), dataFolder, r);

    for (const QString& folder : {dataFolder, b1, b3}) {
        EXPECT_FALSE(QFile::exists(folder + "dv202001.vld")) << folder.toStdString();
        EXPECT_FALSE(QFile::exists(folder + "de202001.vld")) << folder.toStdString();
        EXPECT_FALSE(QFile::exists(folder + "dv202012.vld")) << folder.toStdString();
        EXPECT_TRUE(QFile::exists(folder + "dv202101.vld")) << folder.toStdString();
        EXPECT_TRUE(QFile::exists(folder + "dv201912.vld")) << folder.toStdString();
    }
    EXPECT_TRUE(QFile::exists(DataPath("dvconfig.vld")));
    // Months are counted, not files: January and December in each of three folders make six. The
    // de file of January adds nothing, and neither do June, which could not be deleted, or the
    // months that have no file.
    EXPECT_EQ(res.monthsDeleted, 6);
    // The data folder counts along with the two backup folders.
    EXPECT_EQ(res.folders, 3);
    ASSERT_GE(res.protocol.size(), 3);
    // The summary stands at the top of the protocol, although its numbers are known only once the
    // deletion has ended.
    EXPECT_EQ(res.protocol.mid(0, 3), (QStringList{"", "  6 Monat(e) in 3 Ordnern gelöscht", ""}));
    EXPECT_TRUE(res.protocol.contains("Datei dv202006.vld konnte nicht gelöscht werden."));
    // The heading says 2 although the folders on disk are named 1 and 3.
    EXPECT_TRUE(res.protocol.contains("--- Löschen in Sicherungsordner 2 ---"));
    EXPECT_EQ(res.protocol.count("Alle Termine in 01/2020 gelöscht"), 3);
    EXPECT_EQ(res.protocol.last(), "--- Löschen beendet -------------------------");
    // The lock file taken for the month has to be gone again, or the month would look as if it
    // were in use.
    EXPECT_FALSE(QFile::exists(DataPath("~dv202001.vld")));
}

TEST_F(AppointmentDeletion, OneEmployeeComparesTheKeyExactlyAlsoInEncipheredMonths) {
    // ANNA is also the beginning of ANNABELLE, so comparing only the start of the key would delete
    // the wrong person's appointments.
    Write(DataPath("dv202003.vld"),
          {"20200301ANNA=E08000900a#", "20200301ANNABELLE=E08000900b#", "20200302ANNA=E10001100c#"});
    // In the de file the times follow the key directly, with no equals sign between them, so the
    // end of the name has to be found differently than in the dv file.
    Write(DataPath("de202003.vld"), {"20200301ANNA08000900---E=x", "20200301ANNABELLE08000900---E=y"});
    session().folderSettings.encipherAppointmentFiles = true;
    StringList enciphered{"20200405ANNA=E08000900d#", "20200405ANNABELLE=E08000900e#"};
    ASSERT_EQ(SaveDataFile(session(), DataPath("dv202004.vld"), enciphered), 1);
    // Switched off again before the deletion, so the April file has to be recognised as enciphered
    // while the setting says otherwise.
    session().folderSettings.encipherAppointmentFiles = false;

    const DeletionResult res =
        DeleteAppointmentData(session(), dataFolder, Year2020(DeletionScope::OneEmployee, "ANNA"));

    EXPECT_EQ(Read(DataPath("dv202003.vld")), QStringList{"20200301ANNABELLE=E08000900b#"});
    EXPECT_EQ(Read(DataPath("de202003.vld")), QStringList{"20200301ANNABELLE08000900---E=y"});
    EXPECT_EQ(Read(DataPath("dv202004.vld")), QStringList{"20200405ANNABELLE=E08000900e#"});
    // Two lines in March and one in April. The removed line of the de file is not counted.
    EXPECT_EQ(res.dayLinesDeleted, 3);
    EXPECT_EQ(res.protocol[1], "  3 Tag(e) mit Mitarbeiterterminen in 1 Ordnern gelöscht");
    EXPECT_TRUE(res.protocol.contains("Alle Termine von ANNA in 03/2020 gelöscht"));
}

TEST_F(AppointmentDeletion, HeldOrUnreadableMonthsStayUntouched) {
    const QStringList held = {"20200501ANNA=E08000900a#"};
    Write(DataPath("dv202005.vld"), held);
    WriteDataFile("~dv202005.vld", {});  // another workstation, also for a past month
    Write(DataPath("dv202006.vld"), {"20200601ANNA=E08000900b#"});
    QFile damaged(DataPath("de202006.vld"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The bytes FF and FE never occur in valid UTF-8, so the file cannot be read as text despite
    // its correct byte order mark.
    damaged.write("\xEF\xBB\xBF\xFF\xFE broken");
    damaged.close();
    // The raw bytes are kept, so even a rewrite with the same content but another form would be
    // noticed.
    const QByteArray month6 = ReadRaw("dv202006.vld");

    // One employee comes first, because that run has to leave June unchanged and the next starts
    // from the same files. For all employees nothing is checked about June.
    for (DeletionScope scope : {DeletionScope::OneEmployee, DeletionScope::AllEmployees}) {
        const DeletionResult res = DeleteAppointmentData(session(), dataFolder, Year2020(scope, "ANNA"));
        EXPECT_TRUE(
            res.protocol.contains("Datei dv202005.vld war in Benutzung und konnte nicht bearbeitet werden."));
        EXPECT_EQ(Read(DataPath("dv202005.vld")), held);
        // The lock belongs to another workstation, so the deletion must not clear it away.
        EXPECT_TRUE(QFile::exists(DataPath("~dv202005.vld")));
        if (scope == DeletionScope::OneEmployee) {
            // The dv file itself is readable, but its de file is not. Removing the lines from one
            // of them alone would leave the two out of step, so the month is skipped as a whole.
            EXPECT_TRUE(res.protocol.contains(
                "Datei dv202006.vld konnte nicht gelesen werden und wurde nicht bearbeitet."));
            EXPECT_EQ(ReadRaw("dv202006.vld"), month6);
            EXPECT_EQ(res.dayLinesDeleted, 0);
            // The damaged file itself is refused for the window to tell.
            ASSERT_EQ(res.refusals.size(), 1u);
            EXPECT_EQ(res.refusals[0].reason, RefusalReason::Damaged);
            EXPECT_EQ(res.refusals[0].path, DataPath("de202006.vld"));
        }
    }
}

TEST_F(AppointmentDeletion, ChecksQuestionsAndRangeSteps) {
    DeletionRequest r = Year2020(DeletionScope::OneEmployee);
    EXPECT_EQ(CheckDeletion(r), DeletionCheck::NoEmployee);
    r.fromMonth = 2;
    r.toMonth = 1;
    r.employeeKey = "ANNA";
    EXPECT_EQ(CheckDeletion(r), DeletionCheck::ReversedRange);
    EXPECT_EQ(DeletionCheckText(DeletionCheck::ReversedRange),
              "'bis Monat/Jahr' muss größer oder gleich 'von Monat/Jahr' sein !");
    r.shownName = "Anna Alt";
    r.includeBackupFolders = true;
    // The question uses the shown name, not the key. It doesn't check the range itself, which is
    // why the reversed months appear in it as they are.
    EXPECT_EQ(DeletionQuestion(r),
              "Wollen Sie wirklich alle VELORIN-Termine\n\nvon Mitarbeiter(in) Anna Alt\n\n"
              "im Zeitraum von 02/2020 bis einschl. 01/2020\n\nauch in den Sicherungsordnern\n\n"
              "unwiderruflich löschen ?");
    r.scope = DeletionScope::AllEmployees;
    r.includeBackupFolders = false;
    // For all employees the line with the name is dropped, although the request still carries one.
    EXPECT_EQ(DeletionQuestion(r),
              "Wollen Sie wirklich alle VELORIN-Termine\n\n"
              "im Zeitraum von 02/2020 bis einschl. 01/2020\n\nunwiderruflich löschen ?");
    // January 1980 is the lower limit and December 2030 the upper one. A step beyond either leaves
    // month and year as they were. Year times 100 plus month lets one comparison check both.
    int y = 1980, m = 1;
    StepDeletionMonth(y, m, -1);
    EXPECT_EQ(y * 100 + m, 198001);
    y = 2030, m = 12;
    StepDeletionMonth(y, m, +1);
    EXPECT_EQ(y * 100 + m, 203012);
    y = 2024, m = 12;
    StepDeletionMonth(y, m, +1);
    // Within the limits a step past December carries into January of the next year.
    EXPECT_EQ(y * 100 + m, 202501);
    StepDeletionYear(y, +1);
    EXPECT_EQ(y, 2026);
}

TEST_F(AppointmentDeletion, NotConfirmedChangesNothing) {
    Write(DataPath("dv202001.vld"), {"20200101ANNA=E08000900a#"});
    const QByteArray before = ReadRaw("dv202001.vld");
    // The last argument is the user's answer to the question, here a no.
    const DeletionRun no = StartDeletion(session(), dataFolder, Year2020(DeletionScope::AllEmployees), false);
    EXPECT_EQ(no.result.protocol, QStringList{"--- Löschen durch Anwender abgebrochen ------"});
    EXPECT_EQ(ReadRaw("dv202001.vld"), before);

    const DeletionRun refused =
        StartDeletion(session(), dataFolder, Year2020(DeletionScope::OneEmployee), true);
    // A confirmed request is still checked, and one that fails gives no protocol at all, not even
    // a line about an abort.
    EXPECT_EQ(refused.check, DeletionCheck::NoEmployee);
    EXPECT_TRUE(refused.result.protocol.isEmpty());

    const DeletionRun yes = StartDeletion(session(), dataFolder, Year2020(DeletionScope::AllEmployees), true);
    EXPECT_EQ(yes.result.monthsDeleted, 1);
    EXPECT_FALSE(QFile::exists(DataPath("dv202001.vld")));
    // StartDeletion shows no boxes itself; asking and telling are left to the window.
    EXPECT_TRUE(messages.Shown().empty());
}

// The window asks only a request its checks pass, deletes on "Ja", and tells
// a file it could not read before it shows the protocol.
TEST_F(AppointmentDeletion, TheWindowAsksBeforeDeletingAndTellsWhatItCouldNotRead) {
    // The window takes its first range from the shown year: 2022 leads to 2020. That range starts
    // out reversed, so the tests move the months before they press the start button.
    session().view.shownYear = 2022;
    Write(DataPath("dv202001.vld"), {"20200101ANNA=E08000900a#"});
    QFile damaged(DataPath("de202001.vld"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\xEF\xBB\xBF\xFF\xFE broken");
    damaged.close();
    const QByteArray before = ReadRaw("dv202001.vld");
    TTermDatDelForm form(session(), nullptr);
    form.show();                  // 02/2020 to 01/2020
    form.vMonMinusSBtn->click();  // 01/2020 to 01/2020

    form.StartBtn->click();
    // An incomplete request is told in the window's label, and the question is not asked.
    EXPECT_EQ(form.ErrLabel->text(), QStringLiteral("Es ist kein Mitarbeiter ausgewählt!"));
    EXPECT_TRUE(messages.Shown().empty());

    // The labels are filled directly instead of choosing an employee: MaNameLabel carries the key
    // used for the deletion, the other the name to show.
    form.MaNameLabel->setText(QStringLiteral("ANNA"));
    form.ViewMaNameLabel->setText(QStringLiteral("Anna"));
    // The answer has to be ready before the click, since the question is asked and answered while
    // click() runs. Here 0 stands for no, and 1 further down for yes.
    messages.Answer(0);
    form.StartBtn->click();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].kind, 10);
    EXPECT_TRUE(messages.Shown()[0].text.startsWith(u"Wollen Sie wirklich alle VELORIN-Termine"));
    EXPECT_EQ(form.ProtokollREdit->toPlainText(),
              QStringLiteral("--- Löschen durch Anwender abgebrochen ------"));

    messages.Clear();
    messages.Answer(1);
    form.StartBtn->click();
    // The first box is the question, the second names the damaged file.
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_TRUE(messages.Shown()[1].text.startsWith(u"Datei de202001.vld ist beschädigt"));
    EXPECT_TRUE(form.ProtokollREdit->toPlainText().contains(
        u"Datei dv202001.vld konnte nicht gelesen werden und wurde nicht bearbeitet."));
    EXPECT_EQ(ReadRaw("dv202001.vld"), before);
}

// A month that cannot be handled is told alike whoever's appointments go: a
// box that names the file and a protocol line, while the other months go on.
TEST_F(AppointmentDeletion, AFileThatStaysIsToldByBoxAndProtocolForOneAndForAll) {
    session().view.shownYear = 2022;
    struct Case {
        bool allEmployees;
        QString box;
        QString line;
    };
    // The texts differ because the work does: for one employee the month has to be read and
    // written back without the lines, so reading fails first, while for all employees the file is
    // simply removed.
    const Case cases[] = {
        {false, "Zugriffsfehler\n\nDatei dv202001.vld konnte nicht gelesen werden [Err15a]",
         "Datei dv202001.vld konnte nicht gelesen werden und wurde nicht bearbeitet."},
        {true, QDir::toNativeSeparators(DataPath("dv202001.vld")) + "\n\nkonnte nicht gelöscht werden !",
         "Datei dv202001.vld konnte nicht gelöscht werden."},
    };
    for (const Case& c : cases) {
        // Reading and deleting a file both fail on a folder of that name, so one obstacle serves
        // both cases.
        QDir().mkpath(DataPath("dv202001.vld"));  // a folder in the month file's place
        // Written anew for each case, because the run before has removed its appointment.
        Write(DataPath("dv202002.vld"), {"20200201ANNA=E08000900a#"});
        TTermDatDelForm form(session(), nullptr);
        form.show();                  // 02/2020 to 01/2020
        form.bJahrPlusSBtn->click();  // 02/2020 to 01/2021
        form.vMonMinusSBtn->click();  // 01/2020 to 01/2021
        (c.allEmployees ? form.AlleMaRBtn : form.NurMaRBtn)->click();
        form.MaNameLabel->setText(QStringLiteral("ANNA"));
        form.ViewMaNameLabel->setText(QStringLiteral("Anna"));
        messages.Clear();
        messages.Answer(1);
        form.StartBtn->click();

        // Exactly two boxes: the question and one message for the month that stayed.
        ASSERT_EQ(messages.Texts().size(), 2) << messages.Texts().join(u'\n').toStdString();
        EXPECT_EQ(messages.Texts()[1], c.box);
        const QString protocol = form.ProtokollREdit->toPlainText();
        EXPECT_TRUE(protocol.contains(c.line)) << protocol.toStdString();
        // The protocol begins with an empty line and then the count. The 1 stands for February, as
        // January failed and must not be counted.
        EXPECT_TRUE(protocol.startsWith(u"\n  1 ")) << protocol.toStdString();  // the other month went
        EXPECT_TRUE(QFileInfo(DataPath("dv202001.vld")).isDir());
        // Clears the folder away, so the next case starts from the same state.
        QDir(DataPath("dv202001.vld")).removeRecursively();
    }
}
