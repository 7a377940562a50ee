// The employee card and the time-recording menu as the program builds them.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/mainform.h"
#include "appointments/forms/hourpickerform.h"
#include "appointments/forms/timerangepickerform.h"
#include "appointments/hourpicker.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "core/forms/storetelling.h"
#include "core/lockfiles.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "planner/hover.h"
#include "staff/adminpages.h"
#include "staff/forms/settingsform.h"
#include "staff/passwords.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "timerec/bookingdisplay.h"
#include "timerec/forms/bookinglimitsform.h"
#include "timerec/forms/breakwindowsform.h"
#include "timerec/forms/employeecardform.h"
#include "timerec/forms/externalkindsform.h"
#include "timerec/forms/timerecordingmenuform.h"
#include "timerec/timerecordingsession.h"

namespace {

// Fixture on the program's own main window: March 2024 is the month shown, anna has a password
// entry, and the clock probe answers 10:30 on 12 March 2024. The booking files of the tests carry
// the same month in their names, as in zz202403.vld, so a change of month here has to be made
// there too.
class EmployeeCard : public ProgramWindowsTest {
  protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        session().dataFolder.path = dataFolder;
        session().view.shownYear = 2024;
        session().view.shownMonth = 3;
        BuildCatalogue(session());
        session().staff.passwords.passwordLines = StringList{QStringLiteral("anna=mivo")};
        // The proposed export name and the reference time in the export follow this answer, so the
        // results do not depend on the day the tests run.
        session().timeRecording.probeClock = [](const QString&) -> std::optional<QDateTime> {
            return QDateTime(QDate(2024, 3, 12), QTime(10, 30));
        };
        card = mainWindow->findChild<TMaAnzTelForm*>();
        ASSERT_NE(card, nullptr);
        // The program's windows took the messages over; record them again.
        shown.emplace();
    }
    void TearDown() override {
        // The recorder goes before the base takes the windows down, the reverse of the order in
        // SetUp.
        shown.reset();
        ProgramWindowsTest::TearDown();
    }
    std::optional<MessageRecorder> shown;
    // Opens the card for anna and runs body while it shows.
    void WithCard(const std::function<void()>& body) {
        // The hook compares addresses because other modal dialogs reach it as well. A fatal
        // assertion inside body leaves body alone, and the test carries on after WithCard.
        ScopedModalHook hook([&](QDialog& d) {
            if (&d == card) body();
        });
        session().view.currentEmployeeKey = QStringLiteral("anna");
        card->ShowFor(ContactCardOf(session(), QStringLiteral("anna")));
    }
    // Belongs to the main window, among whose children SetUp finds it.
    TMaAnzTelForm* card = nullptr;
};

// Keeps empty parts, so separator lines keep their index and a file ending in a line break yields
// one more empty entry. A file that cannot be opened is reported as a failure and gives a list
// with one empty string, where index 0 alone can be read.
QStringList FileLines(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
}

}  // namespace

TEST_F(EmployeeCard, ShowsTwoDaysMarksTheOverlapAndExportsThem) {
    // The key is date, two-digit number and name; the value is 01 with the come, 02 with the go
    // and 03 with the minutes: 010800021200030240 is 08:00 to 12:00, 240 minutes. Number 00 holds
    // the day's count of bookings. On the 5th, 08:00 to 12:00 and 11:30 to 15:00 overlap; on the
    // 6th the two bookings touch; bert's line must not turn up on anna's card.
    WriteDataFile(QStringLiteral("zz202403.vld"),
                  {QStringLiteral("2024030500anna=2"), QStringLiteral("2024030501anna=010800021200030240"),
                   QStringLiteral("2024030502anna=011130021500030210"), QStringLiteral("2024030600anna=2"),
                   QStringLiteral("2024030601anna=010800021200030240"),
                   QStringLiteral("2024030602anna=011200021600030240"),
                   QStringLiteral("2024030501bert=010600022200030960")});
    const QString exportPath = tempRoot.path() + QStringLiteral("/export.txt");
    card->AskExportPath = [&](const QString& proposed) {
        EXPECT_TRUE(proposed.startsWith(QStringLiteral("zbuch_202403_12032024_10h30_anna")));
        return exportPath;
    };
    WithCard([&] {
        // Nothing can be exported until the bookings have been shown.
        EXPECT_FALSE(card->ExportBuchungBtn->isEnabled());
        card->AnzeigeBtn->click();
        // Newest day first, its last booking carrying the date; one separator row.
        ASSERT_EQ(card->MaAnzTelListView->topLevelItemCount(), 5);
        EXPECT_EQ(card->MaAnzTelListView->topLevelItem(0)->text(0), QStringLiteral("06.03."));
        EXPECT_EQ(card->MaAnzTelListView->topLevelItem(0)->text(2).trimmed(), QStringLiteral("12:00"));
        EXPECT_EQ(card->MaAnzTelListView->topLevelItem(1)->text(0).trimmed(), QString());
        EXPECT_EQ(card->MaAnzTelListView->topLevelItem(2)->text(0), QString());
        EXPECT_TRUE(card->StaticText2->isVisible());
        // 240 + 210 + 240 + 240 = 930 minutes: the half hour that overlaps on the 5th counts in
        // both bookings.
        EXPECT_EQ(card->StaticText17->text(), QStringLiteral("  15:30"));
        EXPECT_TRUE(card->ExportBuchungBtn->isEnabled());
        card->ExportBuchungBtn->click();
    });
    // An overlap is reported but does not keep the export from being written.
    EXPECT_EQ(shown->Texts(), (QStringList{kOverlapMessage, QStringLiteral("Daten wurden gespeichert!")}));
    const QStringList lines = FileLines(exportPath);
    EXPECT_EQ(lines[0], QStringLiteral("Programm VELORIN PRO - Zeiterfassung"));
    EXPECT_EQ(lines[7], QStringLiteral("Bezugszeit: 10:30"));
    EXPECT_EQ(lines[14], QString(65, u'-'));
    EXPECT_EQ(lines[16].left(6), QStringLiteral("06.03."));
    EXPECT_EQ(lines.mid(16, 5).count(QString()), 1);  // one empty line between the days
}

TEST_F(EmployeeCard, TouchingBookingsDoNotOverlapAndKindOCountsOnlyWhenFlagged) {
    WriteDataFile(QStringLiteral("zz202403.vld"),
                  {QStringLiteral("2024030600anna=2"), QStringLiteral("2024030601anna=010800021200030240"),
                   QStringLiteral("2024030602anna=011200021600030240")});
    // The item is of kind O and lasts from 10:00 to 11:00, inside the first booking. File and
    // month in memory hold the same entry, so they agree whichever of them is read.
    WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240306anna=O10001100Kurs#")});
    session().shownMonth.monthEntries = StringList{QStringLiteral("20240306anna=O10001100Kurs#")};
    WithCard([&] {
        card->AnzeigeBtn->click();
        EXPECT_FALSE(card->StaticText2->isVisible());
        // The seventh place of the flags belongs to kind O. The next click works with the new
        // flags: the item now overlaps the booking from 08:00 to 12:00 and adds its hour.
        session().systemSettings.externalTimeTypeFlags = QStringLiteral("000000100000");
        card->AnzeigeBtn->click();
        EXPECT_TRUE(card->StaticText2->isVisible());
        EXPECT_EQ(card->StaticText31->text(), QStringLiteral("   1:00"));
    });
}

TEST_F(EmployeeCard, MenuOpensNoDialogWhileTheSettingsAreLockedElsewhere) {
    auto* menu = mainWindow->findChild<TZeitVerwForm*>();
    ASSERT_NE(menu, nullptr);
    // The existing lock file stands for another workstation that has the settings open.
    WriteDataFile(QStringLiteral("~dvconfig.vld"), {});
    bool opened = false;
    ScopedModalHook hook([&](QDialog& d) {
        if (&d == menu) {
            menu->ChgMPauseBtn->click();
            menu->ChgExtZeitenBtn->click();
        } else {
            opened = true;
        }
    });
    ShowModal(*menu);
    EXPECT_FALSE(opened);
    EXPECT_EQ(shown->Texts(),
              (QStringList{QStringLiteral("Datei ist momentan gesperrt ! ( ~dvconfig.vld )\n\nBitte "
                                          "versuchen Sie es gleich noch einmal."),
                           QStringLiteral("Datei ist momentan gesperrt ! ( ~dvconfig.vld )\n\nBitte "
                                          "versuchen Sie es gleich noch einmal.")}));
    // The refused dialogs must leave the lock in place, since it belongs to its holder.
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~dvconfig.vld"))));
    // The window is centred across the screen: (1280 - 904) / 2 = 188.
    EXPECT_EQ(EvaluationWindowGeometry(1280, 1024), QRect(188, 8, 904, 964));
}

TEST_F(EmployeeCard, BreakDialogRefusesBadRowsAndKeepsTheLockUntilItCloses) {
    auto* breaks = mainWindow->findChild<TZeitPauseForm*>();
    ASSERT_NE(breaks, nullptr);
    WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("dbversion=13081")});
    ScopedModalHook hook([&](QDialog& d) {
        if (&d != breaks) return;
        EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~dvconfig.vld"))));
        // One above the upper bound. Rows counts from 0 and the message from 1, so Rows[1] is
        // reported as number 2. The dialog stays open after the refusal, which lets the corrected
        // value be saved in the same modal call.
        breaks->Rows[1].DauerEdit->setText(QStringLiteral("301"));
        breaks->SaveBtn->click();
        EXPECT_EQ(breaks->ErrLabel->text(), QStringLiteral("Pausendauer 2 muss >= 0 und <= 300 sein"));
        breaks->Rows[1].DauerEdit->setText(QStringLiteral("60"));
        breaks->SaveBtn->click();
    });
    EXPECT_EQ(breaks->ShowModalLocked(), 1);
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dvconfig.vld"))));
    StringList saved;
    ASSERT_EQ(LoadDataFile(session(), DataPath(QStringLiteral("dvconfig.vld")), saved), 1);
    // A row that was not edited is written too, here with its window from 08:45 to 10:30. The
    // dbversion entry was in the file before, and saving the breaks must not lose it.
    EXPECT_EQ(saved.Value(QStringLiteral("pausenzeit1")), QStringLiteral("0001508451030090"));
    EXPECT_EQ(saved.Value(QStringLiteral("dbversion")), QStringLiteral("13081"));
}

// The hour picker on a break's hour field: the picked hour goes into the
// field, Abbrechen leaves it as it was.
TEST_F(EmployeeCard, BreakHourFieldsTakeThePickedHour) {
    auto* breaks = mainWindow->findChild<TZeitPauseForm*>();
    ASSERT_NE(breaks, nullptr);
    WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("dbversion=13081")});
    int pick = 0;  // the hour to click; 0: Abbrechen
    QStringList seen;
    ScopedModalHook hook([&](QDialog& d) {
        // The click on the field opens the picker modally, so the hook is entered a second time,
        // nested in its call for the break dialog, before mouseClick returns. That is why pick is
        // set ahead of the click.
        if (auto* hours = qobject_cast<TAuswStdForm*>(&d)) {
            if (pick > 0)
                QTest::mouseClick(hours, Qt::LeftButton, {}, HourCell(pick).center());
            else
                hours->CancelBtn->click();
            return;
        }
        if (&d != breaks) return;
        QLineEdit* field = breaks->Rows[0].VonEdit;
        // 9 is taken, cancelling keeps it, and 8 then replaces it, which gives 9, 9, 8.
        for (const int hour : {9, 0, 8}) {
            pick = hour;
            QTest::mouseClick(field, Qt::LeftButton);
            seen << field->text();
        }
        breaks->CancelBtn->click();
    });
    (void)breaks->ShowModalLocked();
    EXPECT_EQ(seen, QStringList({"9", "9", "8"}));
}

TEST_F(EmployeeCard, AFailedExportSaysSoAndLeavesNoFile) {
    WriteDataFile(QStringLiteral("zz202403.vld"), {QStringLiteral("2024030501anna=010800021200030240")});
    // The folder fehlt is not there, so the file cannot be created.
    const QString path = tempRoot.path() + QStringLiteral("/fehlt/export.txt");
    card->AskExportPath = [&](const QString&) { return path; };
    WithCard([&] {
        card->AnzeigeBtn->click();
        card->ExportBuchungBtn->click();
    });
    // A single booking cannot overlap another, so the one message comes from the export. Its
    // wording is left open except that it must not report success.
    ASSERT_EQ(shown->Texts().size(), 1);
    EXPECT_FALSE(shown->Texts()[0].contains(QStringLiteral("gespeichert!")));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(EmployeeCard, PrefillCopiesJanuaryOnlyAfterAnAcceptedPick) {
    auto* limits = mainWindow->findChild<TZeitGrenzenForm*>();
    ASSERT_NE(limits, nullptr);
    // Index 0 is January; the first array holds the lower limits and the second the upper ones.
    limits->ZGvSText[0]->setText(QStringLiteral("06:30"));
    limits->ZGbSText[0]->setText(QStringLiteral("18:00"));
    // The program's picker, taken or cancelled on the range it opens with.
    TAuswZeitForm* picker = mainWindow->auswZeitForm();
    bool accept = false;
    // The flag is captured by reference, so the same hook cancels the first opening and accepts
    // the second.
    ScopedModalHook hook([&](QDialog& d) {
        if (&d == picker) (accept ? picker->SaveBtn : picker->CancelBtn)->click();
    });
    limits->MonateVorbelBtnClick();
    EXPECT_EQ(limits->ZGvSText[5]->text(), QString());
    accept = true;
    limits->MonateVorbelBtnClick();
    EXPECT_EQ(limits->ZGvSText[5]->text(), QStringLiteral("06:30"));
    EXPECT_EQ(limits->ZGbSText[11]->text(), QStringLiteral("18:00"));
}

// A year without a target file counts its bookings within 02:00 and 22:00:
// the dialog shows those limits in every month's two fields, while the file is
// written by "Speichern" alone.
TEST_F(EmployeeCard, LimitsOfAYearWithoutAFileShowTheDefaultsInForce) {
    auto* limits = mainWindow->findChild<TZeitGrenzenForm*>();
    ASSERT_NE(limits, nullptr);
    const QString file = DataPath(QStringLiteral("msz2024.vld"));
    // With a file for 2024 the dialog would have stored limits to show, and the test would say
    // nothing about the defaults.
    ASSERT_FALSE(QFile::exists(file));
    bool save = false;
    ScopedModalHook hook([&](QDialog& d) {
        if (&d != limits) return;
        for (int m = 1; m <= 12; ++m) {
            const auto* from = limits->findChild<QLabel*>(QStringLiteral("ZGv%1SText").arg(m));
            const auto* to = limits->findChild<QLabel*>(QStringLiteral("ZGb%1SText").arg(m));
            ASSERT_TRUE(from && to) << m;
            EXPECT_EQ(from->text(), QStringLiteral("02:00")) << m;
            EXPECT_EQ(to->text(), QStringLiteral("22:00")) << m;
        }
        (save ? limits->SaveBtn : limits->CancelBtn)->click();
    });
    // The first round cancels: showing the defaults must not turn them into a file.
    ShowModal(*limits);
    EXPECT_FALSE(QFile::exists(file));
    save = true;
    ShowModal(*limits);
    // One line holds the year: a lower and an upper limit of five characters each, repeated for
    // twelve months. A byte order mark at its start is dropped before the comparison.
    EXPECT_EQ(FileLines(file).value(0).remove(QChar(0xFEFF)),
              QStringLiteral("zeitgrenz2024=") + QStringLiteral("02:0022:00").repeated(12));
    EXPECT_TRUE(shown->Texts().isEmpty()) << shown->Texts().join(u'|').toStdString();
}

// Come stamped at 22:00 on the 8th, go at 06:00 on the 9th, from the booking
// file or, in cloud mode, from this workstation's change files: the card lists
// one booking on the 8th that lasts as long as the clock says.
TEST_F(EmployeeCard, AStampedNightShiftIsOneBooking) {
    const QDateTime come(QDate(2024, 3, 8), QTime(22, 0)), go(QDate(2024, 3, 9), QTime(6, 0));
    const int minutes = int(come.secsTo(go) / 60);
    // Hides the fixture's recorder of the same name within this test. It writes 480 minutes as
    // 8:00.
    auto shown = [](int m) { return QString::asprintf("%i:%.2i", m / 60, m % 60); };
    // The folder sets no booking limits of its own, so 02:00 to 22:00 hold.
    int inside = 0;
    // Counts minute by minute, with the come included and the go left out. 22:00 itself is already
    // outside the limits, so 02:00 to 06:00 remains, 240 minutes.
    for (QDateTime t = come; t < go; t = t.addSecs(60)) {
        const int m = t.time().hour() * 60 + t.time().minute();
        inside += m >= 2 * 60 && m < 22 * 60;
    }
    session().user.userName = QStringLiteral("tester");
    for (const bool cloud : {false, true}) {
        if (cloud) {
            // The round before wrote the month's file; once it is gone, the bookings can come from
            // the change files alone. Those hold name, date, kind of stamp (1 for come, 2 for go)
            // and time.
            QFile::remove(DataPath(QStringLiteral("zz202403.vld")));
            WriteDataFile(QStringLiteral("dx_0001_8202403_tester_PC-TES_anna.vld"),
                          {QStringLiteral("anna"), QStringLiteral("20240308"), QStringLiteral("1"),
                           QStringLiteral("2200")});
            WriteDataFile(QStringLiteral("dx_0002_8202403_tester_PC-TES_anna.vld"),
                          {QStringLiteral("anna"), QStringLiteral("20240309"), QStringLiteral("2"),
                           QStringLiteral("0600")});
        } else {
            // 9999 stands where a time was not stamped: the come has no go yet, and the go has no
            // come.
            WriteDataFile(
                QStringLiteral("zz202403.vld"),
                {QStringLiteral("2024030800anna=1"), QStringLiteral("2024030801anna=012200029999030000"),
                 QStringLiteral("2024030900anna=1"), QStringLiteral("2024030901anna=019999020600030000")});
        }
        session().folderSettings.cloudMode = cloud;
        WithCard([&] {
            card->AnzeigeBtn->click();
            // Stamps left apart would give bookings on two days, and so a separator row between
            // them.
            ASSERT_EQ(card->MaAnzTelListView->topLevelItemCount(), 1) << cloud;
            const QTreeWidgetItem* row = card->MaAnzTelListView->topLevelItem(0);
            EXPECT_EQ(row->text(0), QStringLiteral("08.03."));
            EXPECT_EQ(row->text(2).trimmed(), QStringLiteral("22:00"));
            EXPECT_EQ(row->text(4).trimmed(), QStringLiteral("6:00"));
            // This column shows the whole shift, 8:00, while the sum below leaves out the time
            // beyond the limits and shows 4:00.
            EXPECT_EQ(row->text(6).trimmed(), shown(minutes));
            EXPECT_EQ(card->StaticText17->text().trimmed(), shown(inside));
        });
    }
}
