/*
 * Feeds calendar files to the iCal window by drag and drop and follows the events into the day and
 * recurring files, then writes files the other way from the export page and for the day dialog. A
 * drop lists the events, newest change first, and shows the first one; choosing a kind enables the
 * import button if the event passes, and the button stores it. Verdicts on an event appear in
 * labels, while refused files and failed stores raise recorded messages. The fixture fixes the
 * time zone and answers the save question, so expected times and paths do not depend on the
 * machine.
 */
#include "exchange/forms/icalendarform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include "appointments/editorfixture.h"
#include "core/viewwindows.h"
#include "recurring/daydialogactions.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/passwords.h"

namespace {

// Holds one window for employee AB, connected to the session as its exporter, and a temporary
// folder for the files dropped and saved.
class IcalDialog : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        session().staff.passwords.enteredPassword = kNoPasswordMarker;
        // The recurring file must exist and be read in, empty, before the form is built, so that a
        // series found there later was put there by the test.
        WriteDataFile(QStringLiteral("dvwtermin.vld"), {});
        ASSERT_FALSE(RereadRecurringList(session()));
        form = std::make_unique<TIcalTerminForm>(session(), nullptr);
        session().views.icsExport.Connect(*form);
        form->MaNameSText->setText(QStringLiteral("AB"));
        // Fixed so that 08:00 UTC on 15.03.2024 is 09:00 here on whatever machine the test runs.
        form->Zone = QTimeZone("Europe/Berlin");
        // Takes the place of the save dialog: it notes the suggested name and returns the path the
        // test has set, read at the time of the call.
        form->AskSavePath = [this](const QString& suggested) {
            suggestedNames << suggested;
            return savePath;
        };
    }
    void TearDown() override {
        // The form goes first, then the session's link to it, and both before the base class takes
        // the session down.
        form.reset();
        session().views.icsExport.Disconnect();
        EditorTest::TearDown();
    }

    // Local files dragged in and dropped, through the list's own drag events.
    void Drop(const QStringList& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        // An item view receives its drag events on the viewport, not on the list widget itself.
        QWidget* target = form->DropListBox->viewport();
        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // A drop is preceded by a drag enter. It is accepted for unsuitable files too, because
        // their check and message come with the drop. sendEvent returns after handling, so the
        // local mime data lives long enough.
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The file is closed as f leaves scope, so the bytes are on disk before the caller uses
        // the path.
        return path;
    }

    QTemporaryDir dir;
    std::unique_ptr<TIcalTerminForm> form;
    QStringList suggestedNames;
    QString savePath;
};

// Two events on the same day, starting at 08:00 and 08:10 UTC. The second was changed a day later,
// so it is listed first although it comes last in the file.
const QByteArray kTwo =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
    "BEGIN:VEVENT\r\nLAST-MODIFIED:20240301T100000Z\r\nDTSTART:20240315T080000Z\r\nDTEND:20240315T090000Z\r\n"
    "SUMMARY:Teambesprechung\r\nLOCATION:Raum 3\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nLAST-MODIFIED:20240302T100000Z\r\nDTSTART:20240315T081000Z\r\nDTEND:20240315T090000Z\r\n"
    "SUMMARY:Kurz\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

}  // namespace

TEST_F(IcalDialog, ADroppedFileListsItsEventsAndStoresTheChosenOne) {
    form->show();
    // Both files are good, so it is their number alone that is refused.
    Drop({Write(QStringLiteral("a.ics"), kTwo), Write(QStringLiteral("b.ics"), kTwo)});
    EXPECT_EQ(messages.Texts(), QStringList{"iCal-Dateien (*.ics) können nur einzeln eingelesen werden!"});
    // Same content under a name in capitals: the extension is compared with case.
    Drop({Write(QStringLiteral("A.ICS"), kTwo)});
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("Keine iCal-Datei (*.ics)"));
    // The two bytes are ü and ß in Latin-1 and form no valid UTF-8, so the file is refused whole
    // instead of being shown with damaged letters.
    Drop({Write(QStringLiteral("latin.ics"), QByteArray("BEGIN:VCALENDAR\r\nSUMMARY:Gr\xfc\xdf\r\n"))});
    EXPECT_EQ(messages.Texts().last(),
              QStringLiteral("Die iCal-Datei ist nicht UTF-8-kodiert und kann nicht eingelesen werden!"));

    // With the five-minute grid off, the start at 09:10 local time does not fit while 09:00 does.
    session().folderSettings.fiveMinuteGrid = false;
    Drop({Write(QStringLiteral("t.ics"), kTwo)});
    ASSERT_EQ(form->DropListBox->count(), 2);
    EXPECT_EQ(form->AnzIcalTermineLabel->text(), QStringLiteral(" 2 Termine in Datei vorhanden"));
    // Newest change first: the off-grid event, refused whatever kind is chosen.
    EXPECT_TRUE(form->DropListBox->item(0)->text().contains(QStringLiteral("Kurz")));
    EXPECT_EQ(form->KompatibelSText->text(), QStringLiteral("Termin ist nicht kompatibel "));
    form->ArtCBox1->setCurrentIndex(0);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so it is emitted by hand.
    emit form->ArtCBox1->activated(0);
    EXPECT_FALSE(form->ImportierenBtn->isEnabled());

    form->SelectEvent(1);
    EXPECT_EQ(form->KompatibelSText->text(), QStringLiteral("Termin ist kompatibel"));
    // 08:00 UTC plus one hour, as Berlin is still on winter time on 15 March.
    EXPECT_EQ(form->UzVonEdit->text(), QStringLiteral("09:00"));
    form->ArtCBox1->setCurrentIndex(0);
    emit form->ArtCBox1->activated(0);
    ASSERT_TRUE(form->ImportierenBtn->isEnabled());
    form->ImportierenBtn->click();
    EXPECT_EQ(form->KompatibelSText->text(), QStringLiteral("Termin in VELORIN gespeichert"));
    // Off after a successful store, so a second click cannot enter the event twice.
    EXPECT_FALSE(form->ImportierenBtn->isEnabled());
    // Day and employee form the key, then come letter, 0900, 1000 and the subject.
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(),
              QStringList{"20240315AB=E09001000Teambesprechung#"});
    form->grab().save(QStringLiteral("/tmp/i33-form-import.png"));

    // Chosen again, the probe finds it under its kind.
    form->SelectEvent(1);
    EXPECT_EQ(form->KompatibelSText->text(), QStringLiteral("Termin in VELORIN vorhanden"));
    EXPECT_EQ(form->ArtCBox1->currentIndex(), 0);
}

TEST_F(IcalDialog, AnEventAfter2030IsRefusedOnThePageAndNotOfferedToTheStore) {
    form->show();
    Drop({Write(QStringLiteral("spaet.ics"),
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART:20310115T080000Z\r\n"
                "DTEND:20310115T090000Z\r\nSUMMARY:Zukunft\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")});
    ASSERT_EQ(form->DropListBox->count(), 1);
    EXPECT_EQ(form->KompatibelSText->text(), QStringLiteral("Termin ist nicht kompatibel "));
    EXPECT_EQ(form->ErrLabel->text(), QStringLiteral("   Termin : Jahr muss >= 1980 und <= 2030 sein !"));
    // Choosing a kind normally enables the import; here it must neither do so nor wipe the reason
    // from the label.
    form->ArtCBox1->setCurrentIndex(0);
    emit form->ArtCBox1->activated(0);
    EXPECT_FALSE(form->ImportierenBtn->isEnabled());
    EXPECT_EQ(form->ErrLabel->text(), QStringLiteral("   Termin : Jahr muss >= 1980 und <= 2030 sein !"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
    form->grab().save(QStringLiteral("/tmp/ical-verdict-2031.png"));
}

// Evening series of New York are night series here. The page shows the
// weekday and place in the month that hold every moved day, or says from
// which day none does and offers no import.
TEST_F(IcalDialog, AMonthlySeriesMovedToAnotherDayShowsWhereItFallsHereOrWhyItCannotBeTaken) {
    form->show();
    // 20:30 in New York is 02:30 of the next day in Berlin, so both series move by one weekday.
    Drop({Write(
        QStringLiteral("monatlich.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
        "BEGIN:VEVENT\r\nLAST-MODIFIED:20240102T100000Z\r\nSUMMARY:Vierter Mittwoch\r\n"
        "DTSTART;TZID=America/New_York:20240124T203000\r\nDTEND;TZID=America/New_York:20240124T213000\r\n"
        "RRULE:FREQ=MONTHLY;BYDAY=WE;BYSETPOS=4;COUNT=3\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nLAST-MODIFIED:20240101T100000Z\r\nSUMMARY:Zweiter Dienstag\r\n"
        "DTSTART;TZID=America/New_York:20240109T200000\r\nDTEND;TZID=America/New_York:20240109T210000\r\n"
        "RRULE:FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2;COUNT=6\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")});
    ASSERT_EQ(form->DropListBox->count(), 2);
    EXPECT_EQ(form->BetreffEdit->text(), QStringLiteral("Vierter Mittwoch"));
    // The Wednesdays 24.01., 28.02. and 27.03. become the Thursdays 25.01., 29.02. and 28.03.
    // Those are the fourth, fifth and fourth of their months, but each is the last, so only "last
    // Thursday" holds all three.
    EXPECT_EQ(form->PattDayOfWeekSText->text(), QStringLiteral(" Donnerstag"));
    EXPECT_EQ(form->PattDayOfWeekMonthSText->text(), QStringLiteral(" letzter i.Mon."));
    EXPECT_EQ(form->KompatibelSText->text(), QStringLiteral("Termin ist kompatibel"));
    form->ArtCBox1->setCurrentIndex(0);
    emit form->ArtCBox1->activated(0);
    ASSERT_TRUE(form->ImportierenBtn->isEnabled());
    form->ImportierenBtn->click();
    EXPECT_EQ(form->KompatibelSText->text(), QStringLiteral("Termin in VELORIN gespeichert"));
    // M45 is Thursday as 4 and last as 5. The series runs from its first local day, 25.01.2024, to
    // the end of the month of its third and last one, 31.03.2024.
    EXPECT_EQ(Lines(QStringLiteral("dvwtermin.vld")).Value(QStringLiteral("AB")),
              QStringLiteral("M452501202431032024E02300330Vierter Mittwoch#"));

    // The second Tuesdays become Wednesdays: 10.01., 14.02., 13.03. and 10.04. are second ones,
    // but 15.05. is the third, as May 2024 begins with a Wednesday. No single place fits, and the
    // reason names that first day.
    form->SelectEvent(1);
    EXPECT_EQ(form->PattDayOfWeekSText->text(), QStringLiteral(" Mittwoch"));
    EXPECT_EQ(form->KompatibelSText->text(), QStringLiteral("Serientyp ist nicht kompatibel "));
    const QString reason =
        QStringLiteral("Kein Serientyp trifft in dieser Zeitzone alle Tage der Serie (ab 15.05.2024)");
    EXPECT_EQ(form->ErrLabel->text(), reason);
    EXPECT_FALSE(form->ImportierenBtn->isEnabled());
    form->ArtCBox1->setCurrentIndex(0);
    emit form->ArtCBox1->activated(0);
    EXPECT_FALSE(form->ImportierenBtn->isEnabled());
    EXPECT_EQ(form->ErrLabel->text(), reason);
    // The series stored before must be all there is.
    EXPECT_EQ(Lines(QStringLiteral("dvwtermin.vld")).Value(QStringLiteral("AB")),
              QStringLiteral("M452501202431032024E02300330Vierter Mittwoch#"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

TEST_F(IcalDialog, TheExportPageAndTheDayDialogMarkWriteFiles) {
    WriteDataFile(QStringLiteral("dv202403.vld"), {"20240315AB=E09001000Termin#"});
    form->show();
    form->PageControl1->setCurrentIndex(1);
    form->TagEinzelnEdit->setText(QStringLiteral("15.03.2024"));
    // Enabled by hand, because the date was written into the edit without the picker.
    form->TagEinfuegBtn->setEnabled(true);
    form->TagEinfuegBtn->click();
    // The second click adds the same day again: it is turned down with a message and the table
    // keeps one row.
    form->TagEinfuegBtn->click();
    EXPECT_EQ(messages.Texts(), QStringList{"Der Tag ist bereits in der Export-Tabelle vorhanden !"});
    EXPECT_EQ(form->IcalDirectLBox->count(), 1);
    // Refused save: nothing counted.
    savePath = dir.filePath(QStringLiteral("missing/folder/x.ics"));
    form->EinmalUebertragBtn->click();
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("Die ics-Datei konnte nicht gespeichert werden!"));
    EXPECT_EQ(form->StaticText4->text(), QString());
    savePath = dir.filePath(QStringLiteral("t.ics"));
    form->EinmalUebertragBtn->click();
    EXPECT_EQ(form->StaticText4->text(), QStringLiteral(" 1 Termin(e) in ics-Datei gespeichert"));
    // The suggestion is built from the test clock, 12.03.2024 10:30, and the employee.
    EXPECT_EQ(suggestedNames.last(), QStringLiteral("termine_20240312_10h30_AB.ics"));
    EXPECT_TRUE(QFile::exists(savePath));
    form->grab().save(QStringLiteral("/tmp/i33-form-export.png"));

    // The day dialog's mark, directly into ics-dateien for the notice.
    session().recurring.dayDialogActions.noticeIcsFileName = QStringLiteral("alt.ics");
    session().views.icsExport->ExportItemToIcs(QStringLiteral("08001000---E---------------------Notiz"),
                                               QStringLiteral("20240315"), true, QStringLiteral("AB"));
    EXPECT_EQ(session().recurring.dayDialogActions.noticeIcsFileName,
              QStringLiteral("etermin_20240312_10h30_AB.ics"));
    EXPECT_TRUE(QFile::exists(session().recurring.dayDialogActions.noticeIcsFolder + u'/' +
                              session().recurring.dayDialogActions.noticeIcsFileName));
    // A refused one leaves nothing attached.
    session().views.icsExport->ExportItemToIcs(QStringLiteral("08001000T000E001.03.202431.12.2024Täglich"),
                                               QStringLiteral("20240315"), true, QStringLiteral("AB"));
    EXPECT_EQ(messages.Texts().last(),
              QStringLiteral("Wdk.Termin ist nicht iCal-kompatibel, ics-Export nicht möglich"));
    EXPECT_EQ(session().recurring.dayDialogActions.noticeIcsFileName, QString());
}

// A month held by another workstation refuses the store; the event is as
// importable as before, so the button stays for the next try.
TEST_F(IcalDialog, AHeldMonthLeavesImportierenUsableForTheNextTry) {
    form->show();
    Drop({Write(QStringLiteral("t.ics"), kTwo)});
    // The 09:00 event; the one listed first starts off the grid and could not be imported.
    form->SelectEvent(1);
    form->ArtCBox1->setCurrentIndex(0);
    emit form->ArtCBox1->activated(0);
    ASSERT_TRUE(form->ImportierenBtn->isEnabled());
    const QString verdict = form->KompatibelSText->text();
    // The file with the tilde marks the month as held, and its presence is enough.
    WriteDataFile(QStringLiteral("~dv202403.vld"), {});
    const QByteArray before = ReadRaw(QStringLiteral("dv202403.vld"));

    // Cleared so that the comparison proves one message and no other.
    messages.Clear();
    form->ImportierenBtn->click();
    EXPECT_EQ(messages.Texts(),
              QStringList{"Der Monat wird gerade an einem anderen Arbeitsplatz gespeichert. "
                          "Bitte versuchen Sie es gleich noch einmal."});
    EXPECT_TRUE(form->ImportierenBtn->isEnabled());
    EXPECT_EQ(form->KompatibelSText->text(), verdict);
    // Nothing stored: a new month holds its byte-order mark alone.
    const QByteArray after = ReadRaw(QStringLiteral("dv202403.vld"));
    // Either the file is untouched, or it did not exist and the attempt created it with nothing
    // but the mark.
    EXPECT_TRUE(after == before || (before.isEmpty() && after == QByteArray("\xEF\xBB\xBF")))
        << after.toHex().toStdString();

    ASSERT_TRUE(QFile::remove(DataPath(QStringLiteral("~dv202403.vld"))));
    // Neither event nor kind is chosen again: the refused attempt must have left both in place for
    // this click.
    form->ImportierenBtn->click();
    EXPECT_EQ(form->KompatibelSText->text(), QStringLiteral("Termin in VELORIN gespeichert"));
    EXPECT_FALSE(form->ImportierenBtn->isEnabled());
}
