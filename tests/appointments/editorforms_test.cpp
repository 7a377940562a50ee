/*
 * Plays whole editing sessions through the real windows: clicks and keystrokes go to the widgets
 * of a main window built over the test session, and the checks then read the data files, the
 * session state and the recorded messages. The dialogs are modal, so a test blocks while one is
 * open and acts from inside a ScopedModalHook callback, which tells the dialogs apart by their
 * address. A click in the callback that opens a further dialog runs the callback again, nested,
 * and returns once that dialog has closed. Expected answers to questions must therefore be queued
 * before the click that raises them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include "app/mainform.h"
#include "app/wiring.h"
#include "appointments/forms/dayeditorform.h"
#include "appointments/forms/extendeddescriptionform.h"
#include "appointments/forms/timerangepickerform.h"
#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/storetelling.h"
#include "core/modaldialog.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/textcut.h"
#include "core/useridentity.h"
#include "core/workstationstate.h"
#include "editorfixture.h"
#include "planner/clickdispatch.h"
#include "platform/clock.h"
#include "recurring/daydialogeditors.h"
#include "recurring/forms/daydialogform.h"

namespace {

// Adds the windows to the editor fixture. The base SetUp must run first, because the main window
// takes a reference to the session it resets; the owned forms must exist before the tests look
// them up by their accessors.
class EditorForms : public EditorTest {
  protected:
    // Destroyed with the fixture object, so it is still there while TearDown runs.
    std::unique_ptr<TMainForm> mainWindow;
    void SetUp() override {
        EditorTest::SetUp();
        mainWindow = std::make_unique<TMainForm>(session());
        mainWindow->CreateOwnedForms();
        ConnectUpwardCalls(session(), *mainWindow);
        ShowDay(15);  // the main window starts on today
        session().appointments.dayEditGates.shownDayCaption = QStringLiteral("Freitag, 15.03.2024");
    }
    void TearDown() override { EditorTest::TearDown(); }
    static void Click(QWidget* w, const QPoint& at) { QTest::mouseClick(w, Qt::LeftButton, {}, at); }
    // The tiles are addressed as areas of the picker form, in its own coordinates, so a click
    // needs the tile's rectangle and no child widget.
    void ClickTile(const QRect& tile) { Click(mainWindow->auswZeitForm(), tile.center()); }
    // Clicks the middle of the indicator square as the current style places it. A click on the
    // widget's centre could land beside the caption, where a check box does not react.
    static void ClickBox(QCheckBox* box) {
        QStyleOptionButton o;
        o.initFrom(box);
        Click(box, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, box).center());
    }
};

}  // namespace

TEST_F(EditorForms, AnAppointmentEnteredWithThePickerIsSavedAndSeenByAnotherWorkstation) {
    WriteDataFile(QStringLiteral("dvma3.vld"), {QStringLiteral("AB"), QStringLiteral("CD")});
    session().dataFolder.employeeFilePath = DataPath(QStringLiteral("dvma3.vld"));
    WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240315CD=E08000900Andere#")});
    // Sets both files back an hour so that the later save surely gives a different modification
    // time. The file has to be open for setFileTime, and ReadWrite without Truncate leaves its
    // content as it is.
    for (const QString& name : {QStringLiteral("dvma3.vld"), QStringLiteral("dv202403.vld")}) {
        QFile f(DataPath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ForgetPolledFiles(session());
    // The first poll reads the month, and what it loads is the state the child process inherits.
    // An empty result does not mean that nothing changed: the child expects it as well, after the
    // month file has been rewritten.
    ASSERT_TRUE(PollChangedFiles(session()).empty());
    ASSERT_EQ(session().shownMonth.monthEntries.Lines(), QStringList{"20240315CD=E08000900Andere#"});

    // The other workstation has the month as it was; it polls when told to.
    int toChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    // Split off before the dialog opens, so the child's copy of the session holds only the line of
    // CD, and the parent's save can reach it through the file alone. It blocks on the pipe until
    // told to poll. Exit code 2 means no byte came, 3 that the poll returned something, 1 that the
    // entry is missing or different, 0 that it arrived.
    const pid_t other = RunInChild([&] {
        char c = 0;
        if (read(toChild[0], &c, 1) != 1) return 2;
        // These changes stay in the child process; the parent keeps its own computer name and
        // clock.
        session().user.computerName = QStringLiteral("PC-ANDERS");
        Clock::Advance(6000);
        if (!PollChangedFiles(session()).empty()) return 3;
        return session().shownMonth.monthEntries.Value(QStringLiteral("20240315AB")) ==
                       QStringLiteral("E09301000Besprechung#")
                   ? 0
                   : 1;
    });

    QString shownBefore, shownAfter;
    // The dialogs nest: the day dialog opens the editor, and the editor opens first the picker and
    // then the extended description. Each branch ends by closing its own dialog, which lets the
    // click in the branch outside it return.
    const ScopedModalHook hook([&](QDialog& d) {
        if (&d == mainWindow->maTerminForm()) {
            // grab() paints the dialog at once, without waiting for a paint event, so the text is
            // read from a dialog that has drawn itself.
            mainWindow->maTerminForm()->grab();
            shownBefore = mainWindow->maTerminForm()->StaticText2->text();
            QTest::mouseClick(mainWindow->maTerminForm()->NeuTermBtn, Qt::LeftButton);
            mainWindow->maTerminForm()->grab();
            // Runs only after the editor has saved and closed, so the new item must already be in
            // the day's list.
            shownAfter = session().appointments.dayEditGates.dayItems.join(u'|');
            QTest::mouseClick(mainWindow->maTerminForm()->CloseBtn, Qt::LeftButton);
        } else if (&d == mainWindow->termNeuForm()) {
            TTermNeuRow* row = mainWindow->termNeuForm()->Rows[0];
            EXPECT_EQ(mainWindow->termNeuForm()->StaticText6->text(), QStringLiteral("Anna Berg"));
            QTest::keyClick(row->ArtCBox, Qt::Key_Down);
            EXPECT_EQ(row->ArtCBox->currentText(), QStringLiteral("Externer Termin"));
            QTest::mouseClick(row->UzvEdit, Qt::LeftButton);  // opens the picker
            // The click above returns when the picker has closed, so the four fields are filled by
            // now: "09", "30", "10" and "00" joined.
            EXPECT_EQ(
                row->UzvEdit->text() + row->UmvEdit->text() + row->UzbEdit->text() + row->UmbEdit->text(),
                QStringLiteral("09301000"));
            QTest::keyClicks(row->BesEdit, "Besprechung");
            QTest::mouseClick(row->TextBtn, Qt::LeftButton);  // the extended description
            EXPECT_EQ(row->TextBtn->text(), QStringLiteral("+Text"));
            QTest::mouseClick(mainWindow->termNeuForm()->SaveBtn, Qt::LeftButton);
        } else if (&d == mainWindow->auswZeitForm()) {
            ClickTile(HourTileRect(PickerSide::From, 9));
            // The last argument is the tile's index, not the minute: tile 6 gives 30, so the tiles
            // are five minutes apart here.
            ClickTile(MinuteTileRect(session(), PickerSide::From, 6));  // 30
            ClickTile(HourTileRect(PickerSide::To, 10));
            ClickTile(MinuteTileRect(session(), PickerSide::To, 0));
            EXPECT_EQ(mainWindow->auswZeitForm()->ZeitraumLabel->text(), QStringLiteral("09:30 - 10:00"));
            EXPECT_EQ(mainWindow->auswZeitForm()->DauerLabel->text(), QStringLiteral("Dauer  0:30"));
            QTest::mouseClick(mainWindow->auswZeitForm()->SaveBtn, Qt::LeftButton);
        } else if (&d == mainWindow->erwBesForm()) {
            QTest::keyClicks(mainWindow->erwBesForm()->ErwBesOrtEdit, "Raum 1");
            QTest::keyClicks(mainWindow->erwBesForm()->ErwBesDetailREdit, "Zeile eins");
            QTest::keyClick(mainWindow->erwBesForm()->ErwBesDetailREdit, Qt::Key_Return);
            QTest::keyClicks(mainWindow->erwBesForm()->ErwBesDetailREdit, "Zeile zwei");
            // Counts the detail text without the place: 10 characters, 2 for the line break and 10
            // more make 22. The break is also stored as two characters, "$§".
            EXPECT_EQ(mainWindow->erwBesForm()->Label7->text(), QStringLiteral("22"));
            QTest::mouseClick(mainWindow->erwBesForm()->CloseBtn, Qt::LeftButton);
        }
    });
    ShowModal(*mainWindow->maTerminForm());

    EXPECT_EQ(shownBefore, QStringLiteral("Anna Berg"));
    EXPECT_EQ(shownAfter, QStringLiteral("09301000---E---------------------Besprechung"));
    // The line of CD stays untouched and the new day is appended after it. In the value, E is the
    // kind's letter, followed by 0930 and 1000 as start and end, the text and a closing "#".
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(),
              (QStringList{"20240315CD=E08000900Andere#", "20240315AB=E09301000Besprechung#"}));
    // The key is the date, the employee and the first twelve characters of the day item,
    // "09301000---E", so the description is tied to the appointment's times and kind. The value
    // starts with the place, and "$§" precedes each detail line.
    EXPECT_EQ(Lines(QStringLiteral("de202403.vld")).Lines(),
              QStringList{"20240315AB09301000---E=Raum 1$§Zeile eins$§Zeile zwei"});
    // The change record carries the test clock's time, 12.03. 10:30, beside the appointment's own
    // date, 15.03.24, and names the kind in words where the month file has only its letter.
    EXPECT_EQ(
        Lines(QStringLiteral("gv202403.vld")).Lines(),
        QStringList{"200000#12.03. 10:30#tester#9#FE#AB#15.03.24#Externer Termin#09:30-10:00#Besprechung#"});
    EXPECT_EQ(Lines(QStringLiteral("lockterm.vld")).Lines(), QStringList());
    EXPECT_TRUE(messages.Shown().empty()) << messages.Texts().join(u'\n').toStdString();

    // Sent only now that the month file has been checked, so the child polls a finished save.
    ASSERT_EQ(write(toChild[1], "G", 1), 1);
    EXPECT_EQ(ExitCodeOf(other), 0);
    close(toChild[0]);
    close(toChild[1]);
}

TEST_F(EditorForms, TheEditorsCheckBoxesAndErrorsShowInTheWindow) {
    // Has to be set before the editor opens, as the hook expects the 15 minute caption straight
    // away.
    session().folderSettings.fiveMinuteGrid = false;
    const ScopedModalHook hook([&](QDialog& d) {
        if (&d == mainWindow->auswZeitForm()) {
            ADD_FAILURE() << "keyboard mode opens no picker";
            return;
        }
        if (&d != mainWindow->termNeuForm()) return;
        EXPECT_EQ(mainWindow->termNeuForm()->Label32->text(), QStringLiteral("Termine 15min genau"));
        ClickBox(mainWindow->termNeuForm()->ManEingabeCBox);
        // Here 1 goes with typing the times by hand: the fields become writable and a click on
        // them must not open the picker.
        EXPECT_EQ(session().workstation.timeButtonsEnabled, 1);
        // Index 9 is the tenth row, which the error text below counts from one as "10. Termin".
        TTermNeuRow* row = mainWindow->termNeuForm()->Rows[9];
        EXPECT_FALSE(row->UzvEdit->isReadOnly());
        QTest::keyClick(row->ArtCBox, Qt::Key_Down);
        QTest::mouseClick(row->UzvEdit, Qt::LeftButton);
        QTest::keyClicks(row->UzvEdit, "10");
        QTest::keyClick(row->UzvEdit, Qt::Key_Return);  // on to the next field
        // A widget has focus only in an active window, and a test platform may not activate one;
        // in that case the move to the next field cannot be checked.
        EXPECT_TRUE(row->UmvEdit->hasFocus() || !mainWindow->termNeuForm()->isActiveWindow());
        QTest::keyClicks(row->UmvEdit, "05");
        QTest::keyClicks(row->UzbEdit, "11");
        QTest::keyClicks(row->UmbEdit, "00");
        QTest::mouseClick(mainWindow->termNeuForm()->SaveBtn, Qt::LeftButton);
        // Minute 05 is not a multiple of 15, so the save is refused. The error goes to the label
        // in the window, which stays open with its rows.
        EXPECT_EQ(mainWindow->termNeuForm()->ErrLabel->text(),
                  QStringLiteral("10. Termin Uhrzeit von : Minuten-Wert nur 15 Minuten genau"));
        EXPECT_TRUE(mainWindow->termNeuForm()->isVisible());
        // "X" empties the row; cancelling keeps the day as stored.
        QTest::mouseClick(row->DelTSBtn, Qt::LeftButton);
        EXPECT_EQ(row->UzvEdit->text(), QString());
        // The two boxes exclude each other: ticking this one clears the manual entry ticked above.
        ClickBox(mainWindow->termNeuForm()->ZeitVorbelCBox);
        EXPECT_FALSE(mainWindow->termNeuForm()->ManEingabeCBox->isChecked());
        QTest::mouseClick(mainWindow->termNeuForm()->CancelBtn, Qt::LeftButton);
    });
    LoadDay(QStringLiteral("E08000900bleibt#"));
    // Returns only after the editor has closed, so the checks below see the state after
    // cancelling.
    ShowRefusal(StartOneTimeEdit(session()));
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(), QStringList{"20240315AB=E08000900bleibt#"});
    EXPECT_EQ(Lines(QStringLiteral("lockterm.vld")).Lines(), QStringList());
    // Cancelling discards the rows but not the check boxes: both choices remain in the workstation
    // settings.
    EXPECT_TRUE(session().workstation.presetTimeFromWorkingHours);
    EXPECT_EQ(session().workstation.timeButtonsEnabled, 0);
}

TEST_F(EditorForms, TheDayDialogPagesThroughElevenItems) {
    QString value;
    // Ten half-hour items, one at each full hour from 7 to 16; h = 7 gives "E07000730T7#".
    for (int h = 7; h < 17; ++h) value += QString::asprintf("E%2.2i00%2.2i30T%i#", h, h, h);
    // The recurring entry is valid through 2024 and falls on this day as the eleventh item. From
    // 07:15 to 08:00 it overlaps only the item from 07:00 to 07:30; the one starting at 08:00
    // merely touches it, hence the single overlap expected below.
    session().recurring.store.RecurringList =
        StringList{QStringLiteral("AB=W500101202431122024E07150800Runde#")};
    WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240315AB=") + value});
    const ScopedModalHook hook([&](QDialog& d) {
        if (&d != mainWindow->maTerminForm()) return;
        mainWindow->maTerminForm()->grab();
        // The first index counts from zero, the caption from one: index 0 reads "1-10 / 11".
        EXPECT_EQ(DayListPageCaption(11, session().appointments.dayEditGates.DayListFirstIndex),
                  QStringLiteral("1-10 / 11  "));
        EXPECT_EQ(mainWindow->maTerminForm()->TermUeberSText->text(),
                  QStringLiteral("1 Terminüberschneidung !"));
        // The paging area lies below the ten rows of a full page and is hit by position, so the
        // point is derived from the list's layout constants and follows a change of the row
        // height.
        const int pageTop = DayListLayout::kTop + 10 * DayListLayout::kRowHeight;
        Click(mainWindow->maTerminForm(), QPoint(DayListLayout::kLeft + 520, pageTop + 34));
        mainWindow->maTerminForm()->grab();
        // A page step moves the index by ten, from 0 to 10, which leaves 11 - 10 = 1 row to show.
        EXPECT_EQ(session().appointments.dayEditGates.DayListFirstIndex, 10);
        EXPECT_EQ(DayListPageRows(session()).size(), 1);
        QTest::keyClick(mainWindow->maTerminForm(), Qt::Key_Escape);
    });
    ShowModal(*mainWindow->maTerminForm());
    EXPECT_FALSE(mainWindow->maTerminForm()->isVisible());
}

// The month file was cut to a few bytes while the editor was open: the save
// refuses, the window tells why and then where the lines it held were kept
// (also on the clipboard), and stays open with its rows for another try.
TEST_F(EditorForms, AMonthFileCutWhileEditingIsToldAndItsLinesAreKept) {
    LoadDay(QStringLiteral("E08000900bleibt#"));
    // The name of the copy is the month file's name plus the test clock's date and time, 12 March
    // 2024 10:30.
    const QString copy = tempRoot.path() + QStringLiteral("/Documents/dv202403_20240312_1030.vld");
    const ScopedModalHook hook([&](QDialog& d) {
        if (&d != mainWindow->termNeuForm()) return;
        QFile f(DataPath(QStringLiteral("dv202403.vld")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The literal is split on purpose: a hex escape takes in all hex digits that follow, so
        // "\xBF2024" in one piece would be read as a single, too large escape.
        f.write(
            "\xEF\xBB\xBF"
            "2024");
        f.close();
        // Drops whatever was recorded before, so the list below holds just the messages of this
        // save, in the order shown.
        messages.Clear();
        QTest::mouseClick(mainWindow->termNeuForm()->SaveBtn, Qt::LeftButton);
        const QString text =
            QStringLiteral(
                "Wegen eines Netzwerkfehlers wurde eine Sicherung der Termindatei erstellt:\n\n%1\n\n"
                "Informieren Sie den System-Administrator !\nDiese Meldung wurde in die "
                "Zwischenablage kopiert !\nAnwender: tester    Computer: PC-TEST")
                .arg(copy);
        EXPECT_EQ(messages.Texts(),
                  (QStringList{QStringLiteral("Datei dv202403.vld ist unvollständig oder leer und wird nicht "
                                              "überschrieben.\n\nBitte versuchen Sie es gleich noch einmal."),
                               text}));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
        EXPECT_TRUE(mainWindow->termNeuForm()->isVisible());
        QTest::mouseClick(mainWindow->termNeuForm()->CancelBtn, Qt::LeftButton);
    });
    ShowRefusal(StartOneTimeEdit(session()));
    // The kept copy must hold the day as it was loaded, not the few bytes now in the month file.
    StringList kept;
    ASSERT_EQ(LoadDataFile(session(), copy, kept), 1);
    EXPECT_EQ(kept.Lines(), QStringList{"20240315AB=E08000900bleibt#"});
}

// While the editor was open the month on the share lost its last lines, with
// nothing recorded of their deletion: the save tells what is wrong and asks
// whether to keep the month as this workstation holds it. "Ja" stores it with
// every line and closes the editor.
TEST_F(EditorForms, AMonthShorterThanReadAsksWhetherToKeepTheHeldMonth) {
    const QString mine = QStringLiteral("20240315AB=E08000900bleibt#");
    const QStringList others{QStringLiteral("20240301CD=E08000900eins#"),
                             QStringLiteral("20240302CD=E08000900zwei#"),
                             QStringLiteral("20240303CD=E08000900drei#")};
    // The day under edit is put first on purpose: after the save it must stand last, which shows
    // that its line was taken out and appended anew.
    WriteDataFile(QStringLiteral("dv202403.vld"), QStringList{mine} + others);
    // Forgetting the seen time makes the list's build read the file again, so this workstation
    // holds all four lines before the file shrinks.
    session().poll.monthFileSeenTime.clear();
    BuildDayList(session());
    bool closed = false;
    const ScopedModalHook hook([&](QDialog& d) {
        if (&d != mainWindow->termNeuForm()) return;
        // Leaves two of the four lines, which is the "2 Zeilen" in the question. The edited day
        // itself stays, so only days of another employee are missing.
        WriteDataFile(QStringLiteral("dv202403.vld"), {mine, others[0]});
        messages.Clear();
        messages.Answer(1);
        QTest::mouseClick(mainWindow->termNeuForm()->SaveBtn, Qt::LeftButton);
        EXPECT_EQ(
            messages.Texts(),
            QStringList{QStringLiteral(
                "Die Datei dv202403.vld im Datenordner ist um 2 Zeilen kürzer, als dieser Arbeitsplatz sie "
                "zuletzt vollständig gelesen hat, und das Löschen dieser Zeilen ist nirgends vermerkt. Sie "
                "wird nicht überschrieben.\n\nWarten Sie, bis der Datenordner wieder vollständig ist, "
                "stellen Sie die Datei aus der Datensicherung wieder her oder behalten Sie den Monat dieses "
                "Arbeitsplatzes.\n\nMonat dieses Arbeitsplatzes behalten und mit allen Zeilen speichern?")});
        closed = !mainWindow->termNeuForm()->isVisible();
        // Should the save leave the editor open, cancelling ends the modal loop, and the test
        // fails at the check below instead of hanging.
        if (!closed) QTest::mouseClick(mainWindow->termNeuForm()->CancelBtn, Qt::LeftButton);
    });
    ShowRefusal(StartOneTimeEdit(session()));
    EXPECT_TRUE(closed);
    StringList month;
    ASSERT_EQ(LoadDataFile(session(), DataPath(QStringLiteral("dv202403.vld")), month), 1);
    EXPECT_EQ(month.Lines(), others + QStringList{mine});
}

// A month lacking a day only the change records tell of: the day dialog's
// "Einmalige Termine ändern" asks with "Ja" and "Nein" whether to store the
// month with the day as the records leave it. "Nein" opens and stores
// nothing; "Ja" stores the day and opens the editor. Once the day is held
// here and a copy drops it again, the quick entry asks as the editor's save
// does, and "Ja" keeps the month with its own entry.
TEST_F(EditorForms, AMonthLackingADayIsOfferedToBeKeptWithJaAndNein) {
    // Taken from the kind table, so the record below names the kind just as the settings do for
    // the letter E.
    const QString kind = LeftCharacters(KindNameOfLetterInUse(session().folderSettings, u'E'), 16);
    // Records a saved appointment for Bernd on 20.03.24 for which the month file has no line. From
    // it the line "20240320Bernd=E10001100Kunde#" has to be rebuilt: the kind's name becomes the
    // letter E again and the times lose their separators.
    WriteDataFile(QStringLiteral("gv202403.vld"),
                  {QStringLiteral("200000#11.03. 09:00#kollege#9#FE#Bernd#20.03.24#") + kind +
                   QStringLiteral("#10:00-11:00#Kunde#")});
    const QString mine = QStringLiteral("20240315AB=E08000900bleibt#");
    const QString recorded = QStringLiteral("20240320Bernd=E10001100Kunde#");
    LoadDay(QStringLiteral("E08000900bleibt#"));
    int editorShown = 0;
    const ScopedModalHook hook([&](QDialog& d) {
        if (&d != mainWindow->termNeuForm()) return;
        ++editorShown;
        QTest::mouseClick(mainWindow->termNeuForm()->CancelBtn, Qt::LeftButton);
    });
    const QString offered = QStringLiteral(
        "In der Datei dv202403.vld im Datenordner fehlen Termine, die laut Änderungshistorie gespeichert "
        "und nicht wieder gelöscht wurden: Bernd am 20.03.24. Sie wird nicht überschrieben.\n\n"
        "Warten Sie, bis der Datenordner wieder vollständig ist, oder fügen Sie die Termine so ein, wie "
        "die Änderungshistorie sie vermerkt.\n\n"
        "Monat speichern und die genannten Termine so einfügen, wie die Änderungshistorie sie zuletzt "
        "vermerkt? Was eingefügt oder weggelassen wird, wird in der Änderungshistorie vermerkt.");
    // Pairs each text with the kind of its box, so the right words in a different kind of box
    // would still fail.
    const auto shown = [this] {
        std::vector<std::pair<QString, int>> boxes;
        for (const RecordedMessage& m : messages.Shown()) boxes.emplace_back(m.text, m.kind);
        return boxes;
    };
    const std::vector<std::pair<QString, int>> askedOnce{{offered, 10}};
    // A day dialog of its own that is never shown; click() works without a visible window. The
    // editor it opens is still the main window's, which is what the hook compares with.
    TMaTerminForm dialog(session(), nullptr);
    // "Nein" has to come first: "Ja" stores the missing day, and after that there would be nothing
    // left to ask.
    for (const int answer : {int(DialogAnswer::No), int(DialogAnswer::Yes)}) {
        SCOPED_TRACE(answer);
        messages.Clear();
        messages.Answer(answer);
        dialog.NeuTermBtn->click();
        EXPECT_EQ(shown(), askedOnce);
        // The counter runs across both rounds: still 0 after "Nein", 1 after "Ja".
        EXPECT_EQ(editorShown, answer == int(DialogAnswer::Yes) ? 1 : 0);
        EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(),
                  (answer == int(DialogAnswer::Yes) ? QStringList{mine, recorded} : QStringList{mine}));
    }

    WriteDataFile(QStringLiteral("dv202403.vld"), {mine});
    // Gives the shortened file a time later than the test clock's, so that it counts as changed
    // since the save.
    SetModified(QStringLiteral("dv202403.vld"), fixedNow.addSecs(5));
    // Another day than the one stored, so the quick entry adds a line of its own and leaves the
    // line of the 15th alone.
    ShowDay(16);
    session().user.userPrivilege = 1;
    session().staff.passwords.enteredPassword = kNoPasswordMarker;
    messages.Clear();
    messages.Answer(int(DialogAnswer::Yes));
    // Collects the texts instead of a count, so a failing check prints why the entry was refused.
    QStringList refused;
    for (const Refusal& r : session().planner.clickActions->QuickFullDayEntry(session()))
        refused << RefusalText(r);
    EXPECT_EQ(refused, QStringList());
    // This workstation now holds two lines and the file has one, so the question is about the
    // shorter file and no longer about the day missing from the records.
    EXPECT_EQ(
        shown(),
        (std::vector<std::pair<QString, int>>{
            {QStringLiteral(
                 "Die Datei dv202403.vld im Datenordner ist um 1 Zeile kürzer, als dieser Arbeitsplatz sie "
                 "zuletzt vollständig gelesen hat, und das Löschen dieser Zeile ist nirgends vermerkt. Sie "
                 "wird nicht überschrieben.\n\nWarten Sie, bis der Datenordner wieder vollständig ist, "
                 "stellen Sie die Datei aus der Datensicherung wieder her oder behalten Sie den Monat "
                 "dieses Arbeitsplatzes.\n\nMonat dieses Arbeitsplatzes behalten und mit allen Zeilen "
                 "speichern?"),
             10}}));
    // All three lines must be there: the stored day, the day dropped by the copy and the new entry
    // of the 16th.
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(),
              (QStringList{mine, recorded, QStringLiteral("20240316AB=U01150130#")}));
}
