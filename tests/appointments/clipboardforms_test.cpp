// The clipboard's windows: its editor opened from the main window, the
// caption that mirrors it, and the day dialog's boxes under the mouse.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include "app/mainform.h"
#include "app/wiring.h"
#include "appointments/appointmentclipboard.h"
#include "appointments/forms/clipboardeditorform.h"
#include "appointments/forms/dayeditorform.h"
#include "appointments/forms/timerangepickerform.h"
#include "core/forms/modal.h"
#include "core/forms/onscreen.h"
#include "core/viewwindows.h"
#include "editorfixture.h"
#include "exchange/forms/icalendarform.h"
#include "recurring/daydialogactions.h"
#include "recurring/forms/daydialogform.h"

namespace {

// Runs the real main window and its modal dialogs against the fixture's session, then checks the
// clipboard fields in session().appointments.clipboard and the caption label that shows them. Each
// test first installs a ScopedModalHook and only then triggers the command or ShowModal that opens
// a dialog, because the clicking and typing has to happen inside the hook while the dialog is up.
// Hooks tell the dialogs apart by address and must close the ones they handle. Results that exist
// only while a dialog is open are copied to locals and checked afterwards. CaptionLook and Look
// build the same string, one from the label and one from expected values.
class ClipboardForms : public EditorTest {
  protected:
    std::unique_ptr<TMainForm> mainWindow;
    void SetUp() override {
        EditorTest::SetUp();
        session().systemSettings.workHoursFrom = 800;
        session().systemSettings.workHoursTo = 1630;
        mainWindow = std::make_unique<TMainForm>(session());
        mainWindow->CreateOwnedForms();
        ConnectUpwardCalls(session(), *mainWindow);
        ShowDay(15);  // the main window starts on today
    }
    // The window was built on session(), so it is destroyed before the base fixture's own teardown
    // runs.
    void TearDown() override {
        mainWindow.reset();
        EditorTest::TearDown();
    }
    QLabel* Caption() { return mainWindow->ZwAblSText; }
    // Joins text, tooltip, background and text colour with '|' so that one comparison covers all
    // four. Look must keep the same order.
    QString CaptionLook() {
        const QPalette p = Caption()->palette();
        return Caption()->text() + u'|' + Caption()->toolTip() + u'|' +
               QString::number(FromQColor(p.color(QPalette::Window))) + u'|' +
               QString::number(FromQColor(p.color(QPalette::WindowText)));
    }
    static QString Look(const QString& text, const QString& hint, int colour, int fontColour) {
        return text + u'|' + hint + u'|' + QString::number(colour) + u'|' + QString::number(fontColour);
    }
    static void Click(QWidget* w, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(w, button, {}, at);
    }
    // A point inside a box of page row r of the day dialog.
    static QPoint InRow(int r, int x) { return {x, DayListLayout::TextLine(r) + 7}; }
};

}  // namespace

// Opens the editor twice: the first pass fills an empty clipboard, the second, with emptying set,
// finds the stored entry and clears it.
TEST_F(ClipboardForms, TheEditorFromTheMainWindowFillsAndEmptiesTheClipboardAndItsCaption) {
    // The test calls RunCommand with the button's name instead of clicking it, so whether a user
    // could press it is checked here.
    ASSERT_TRUE(mainWindow->findChild<QWidget*>(QStringLiteral("ZwiAblageSBtn"))->isEnabled());
    // A fixed position makes the expected place of the editor computable: (40, 30) plus (172, 152)
    // gives (212, 182), before KeptInside fits it to the screen.
    mainWindow->move(40, 30);
    QPoint shownAt;
    QSize shownSize;
    bool emptying = false;
    // Called for the editor and, nested within that call, for the time picker which the click on
    // UzvEdit1 opens. The locals are captured by reference, so setting emptying later changes what
    // the second pass does.
    const ScopedModalHook hook([&](QDialog& d) {
        if (&d == mainWindow->auswZeitForm()) {
            // Picks 09:30 to 10:00: hour tile 9 with minute tile 6, then hour tile 10 with minute
            // tile 0. SaveBtn hands the times back to the editor's fields.
            Click(mainWindow->auswZeitForm(), HourTileRect(PickerSide::From, 9).center());
            Click(mainWindow->auswZeitForm(), MinuteTileRect(session(), PickerSide::From, 6).center());  // 30
            Click(mainWindow->auswZeitForm(), HourTileRect(PickerSide::To, 10).center());
            Click(mainWindow->auswZeitForm(), MinuteTileRect(session(), PickerSide::To, 0).center());
            QTest::mouseClick(mainWindow->auswZeitForm()->SaveBtn, Qt::LeftButton);
            return;
        }
        if (&d != mainWindow->schnellForm()) return;
        // Recorded here since the editor is closed again by the time RunCommand returns.
        shownAt = mainWindow->schnellForm()->pos();
        shownSize = mainWindow->schnellForm()->size();
        if (emptying) {
            EXPECT_EQ(
                mainWindow->schnellForm()->UzvEdit1->text() + mainWindow->schnellForm()->UmvEdit1->text(),
                QStringLiteral("0930"));
            EXPECT_EQ(mainWindow->schnellForm()->ArtCBox1->currentText(), QStringLiteral("Externer Termin"));
            // The pass ends with CancelBtn, yet the clipboard is expected empty afterwards:
            // emptying takes effect without SaveBtn.
            QTest::mouseClick(mainWindow->schnellForm()->DelT1SBtn, Qt::LeftButton);
            EXPECT_EQ(mainWindow->schnellForm()->BesEdit1->text(), QString());
            QTest::mouseClick(mainWindow->schnellForm()->CancelBtn, Qt::LeftButton);
            return;
        }
        // Saving stays disabled while the form is blank and still after kind and times are chosen;
        // it is enabled once subject and details are typed too.
        EXPECT_FALSE(mainWindow->schnellForm()->SaveBtn->isEnabled());
        QTest::keyClick(mainWindow->schnellForm()->ArtCBox1, Qt::Key_Down);
        QTest::mouseClick(mainWindow->schnellForm()->UzvEdit1, Qt::LeftButton);  // the picker
        EXPECT_EQ(mainWindow->schnellForm()->UzbEdit1->text() + mainWindow->schnellForm()->UmbEdit1->text(),
                  QStringLiteral("1000"));
        EXPECT_FALSE(mainWindow->schnellForm()->SaveBtn->isEnabled());
        QTest::keyClicks(mainWindow->schnellForm()->BesEdit1, "Besprechung");
        QTest::keyClicks(mainWindow->schnellForm()->SchnellErwBesDetailREdit, "Zeile");
        // "Zeile" has five characters.
        EXPECT_EQ(mainWindow->schnellForm()->Label7->text(), QStringLiteral("5"));
        ASSERT_TRUE(mainWindow->schnellForm()->SaveBtn->isEnabled());
        // A character the stored form cannot hold: told, and the editor stays open.
        QTest::keyClicks(mainWindow->schnellForm()->SchnellErwBesDetailREdit, "$");
        // Drops earlier messages so that the exact comparison below sees what this save attempt
        // reports and nothing else.
        messages.Clear();
        QTest::mouseClick(mainWindow->schnellForm()->SaveBtn, Qt::LeftButton);
        EXPECT_EQ(messages.Texts(), QStringList{" Das Zeichen $ kann nicht verwendet werden !"});
        EXPECT_EQ(session().appointments.clipboard.AppointmentClipboardEntry, QString());
        QTest::keyClick(mainWindow->schnellForm()->SchnellErwBesDetailREdit, Qt::Key_Backspace);
        QTest::mouseClick(mainWindow->schnellForm()->SaveBtn, Qt::LeftButton);
    });
    mainWindow->RunCommand(QStringLiteral("ZwiAblageSBtn"));
    EXPECT_FALSE(mainWindow->schnellForm()->isVisible());
    // Below the main window's clipboard caption, as far as the screen lets it.
    EXPECT_EQ(shownAt, KeptInside(QRect(mainWindow->pos() + QPoint(172, 152), shownSize),
                                  QGuiApplication::primaryScreen()->availableGeometry())
                           .topLeft());
    // The entry is the kind letter, start, end and subject run together: E, 0930, 1000,
    // Besprechung. The details are kept apart, each line opened by "$§", which is why a typed $ is
    // refused.
    EXPECT_EQ(session().appointments.clipboard.AppointmentClipboardEntry,
              QStringLiteral("E09301000Besprechung"));
    EXPECT_EQ(session().appointments.clipboard.AppointmentClipboardExtDescription, QStringLiteral("$§Zeile"));
    EXPECT_EQ(CaptionLook(), Look(" Besprechung", " 09:30 - 10:00 ", session().folderSettings.KindColour[0],
                                  session().folderSettings.KindTextColour[0]));

    emptying = true;
    // Set to false first, so that the check for true at the end proves that emptying the clipboard
    // sets it.
    session().appointments.clipboardOverwriteAllowed = false;
    mainWindow->RunCommand(QStringLiteral("ZwiAblageSBtn"));
    EXPECT_EQ(session().appointments.clipboard.AppointmentClipboardEntry, QString());
    EXPECT_EQ(CaptionLook(),
              Look("  Zwischenablage ist leer", "Li=ZwAblage Re=Terminzeit", 0xD8D8D8, 0x808080));
    EXPECT_TRUE(session().appointments.clipboardOverwriteAllowed);
}

// The day is built so that row 5 is the 10:00 entry with details, row 4 has none, and the list
// runs past one page.
TEST_F(ClipboardForms, TheDayDialogsBoxesCopyShowAndPage) {
    WriteDataFile(QStringLiteral("de202403.vld"),
                  {QStringLiteral("20240315AB10001100---E=$§Zeile 1$§Zeile 2")});
    // The entry's range covers the whole of 2024 and so the day shown. It takes row 1, which puts
    // the 07:00 entry on row 2 and the 10:00 entry on row 5.
    session().recurring.store.RecurringList =
        StringList{QStringLiteral("AB=W500101202431122024E06150700Runde#")};
    QString value;
    // Ten half-hour entries from 07:00 to 16:30, such as E07000730T7#. The 10:00 one then becomes
    // 10:00 to 11:00 "Kunde", matching the times in the key of the details written above.
    for (int h = 7; h < 17; ++h) value += QString::asprintf("E%2.2i00%2.2i30T%i#", h, h, h);
    LoadDay(value.replace(QStringLiteral("E10001030T10"), QStringLiteral("E10001100Kunde")));
    using namespace DayListLayout;
    const ScopedModalHook hook([&](QDialog& d) {
        if (&d != mainWindow->maTerminForm()) return;
        // Grabbing makes the dialog paint itself, so the list has been drawn before the mouse is
        // sent to its boxes.
        mainWindow->maTerminForm()->grab();
        QTest::mouseMove(mainWindow->maTerminForm(), InRow(5, kRight - 86));
        EXPECT_EQ(mainWindow->maTerminForm()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(mainWindow->maTerminForm(), InRow(4, kRight - 86));  // no text: no box
        EXPECT_EQ(mainWindow->maTerminForm()->cursor().shape(), Qt::ArrowCursor);

        Click(mainWindow->maTerminForm(), InRow(5, kLeft + 28),
              Qt::RightButton);  // the kind chip, any button
        EXPECT_EQ(CaptionLook(), Look(" Kunde", " 10:00 - 11:00 ", session().folderSettings.KindColour[0],
                                      session().folderSettings.KindTextColour[0]));
        Click(mainWindow->maTerminForm(), InRow(5, kLeft + 16));  // the chip's outline
        // One message has been shown by now; the later comparison skips it with mid(1).
        EXPECT_EQ(messages.Shown().size(), 1u);

        Click(mainWindow->maTerminForm(), InRow(5, kRight - 86));  // "+T"
        EXPECT_EQ(mainWindow->maTerminForm()->ErwBesMemo->toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));
        EXPECT_EQ(session().appointments.dayEditGates.DayListSelectedIndex, 5);
        // "iCal" offers the save dialog (cancelled here); " @ " writes the notice's file.
        mainWindow->icalTerminForm()->AskSavePath = [](const QString&) { return QString(); };
        Click(mainWindow->maTerminForm(), InRow(5, kRight - 56));  // "iCal"
        Click(mainWindow->maTerminForm(), InRow(5, kRight - 26));  // " @ "
        EXPECT_EQ(messages.Texts().mid(1),
                  (QStringList{"Speichern in ics-Datei abgebrochen",
                               "Die E-Mail-Funktion ist nicht aktiviert! (Administrator informieren)"}));
        EXPECT_TRUE(
            session().recurring.dayDialogActions.noticeIcsFileName.startsWith(QStringLiteral("etermin_")));

        Click(mainWindow->maTerminForm(),
              QPoint(kLeft + 520, kTop + 10 * kRowHeight + 34));  // the page button
        // A page holds ten rows, so the next starts at index 10, the 15:00 entry. Paging also
        // drops the selection and the details shown for it.
        EXPECT_EQ(session().appointments.dayEditGates.DayListFirstIndex, 10);
        EXPECT_EQ(session().appointments.dayEditGates.DayListSelectedIndex, -1);
        EXPECT_EQ(mainWindow->maTerminForm()->ErwBesMemo->toPlainText(), QString());
        QTest::keyClick(mainWindow->maTerminForm(), Qt::Key_Escape);
    });
    ShowModal(*mainWindow->maTerminForm());
    EXPECT_FALSE(mainWindow->maTerminForm()->isVisible());
    // The copy outlasts both the paging and the closing of the dialog.
    EXPECT_EQ(session().appointments.clipboard.AppointmentClipboardEntry, QStringLiteral("E10001100Kunde"));
}

// The picker is opened twice from the caption, first cancelled and then saved, on an appointment
// that was cut.
TEST_F(ClipboardForms, TheCaptionsRightClickPicksTimesAndThePasswordResetEmpties) {
    LoadDay(QStringLiteral("E10001100Kunde#"));
    DayListPageRows(session());
    session().appointments.dayEditGates.DayDescriptionKeys = StringList{QStringLiteral("10001100TEKunde")};
    // A false result means that nothing was refused.
    ASSERT_FALSE(CutSelectedAppointment(session()));
    // After a cut the tooltip also names the owner and date it came from. Once new times are saved
    // it shows the times alone.
    const QString cut =
        Look(" Kunde", " von AB  15.03.2024  10:00 - 11:00", session().folderSettings.KindColour[0],
             session().folderSettings.KindTextColour[0]);
    EXPECT_EQ(CaptionLook(), cut);

    bool accept = false;
    int pickerShown = 0;
    const ScopedModalHook hook([&](QDialog& d) {
        if (&d != mainWindow->auswZeitForm()) return;
        ++pickerShown;
        // Changing just the end hour leaves the rest as it was: 1000 to 1100 becomes 1000 to 1200.
        Click(mainWindow->auswZeitForm(), HourTileRect(PickerSide::To, 12).center());
        QTest::mouseClick(
            accept ? mainWindow->auswZeitForm()->SaveBtn : mainWindow->auswZeitForm()->CancelBtn,
            Qt::LeftButton);
    });
    QTest::mousePress(Caption(), Qt::RightButton, {}, QPoint(3, 3));
    // Without this count the two checks below would also pass if the press opened nothing.
    EXPECT_EQ(pickerShown, 1);
    EXPECT_EQ(session().appointments.clipboard.AppointmentClipboardEntry, QStringLiteral("E10001100Kunde"));
    EXPECT_EQ(CaptionLook(), cut);

    accept = true;
    QTest::mousePress(Caption(), Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(session().appointments.clipboard.AppointmentClipboardEntry, QStringLiteral("E10001200Kunde"));
    EXPECT_EQ(Caption()->toolTip(), QStringLiteral(" 10:00 - 12:00 "));

    EmptyAppointmentClipboard(session());  // as the reset of the password entered last does
    EXPECT_EQ(session().appointments.clipboard.AppointmentClipboardEntry, QString());
    EXPECT_EQ(Caption()->text(), QStringLiteral("  Zwischenablage ist leer"));
}

// The letters in a recurring entry's chip are explained beside the caption,
// each in a chip as the list draws it; an arrow above the chip column says
// that a click there copies.
TEST_F(ClipboardForms, TheDayDialogExplainsTheChipLettersAndTheCopyClick) {
    session().recurring.store.RecurringList =
        StringList{QStringLiteral("AB=W500101202431122024E06150700Runde#")};
    LoadDay(QString());
    using namespace DayListLayout;
    const QRgb grey = ToQColor(kCaptionColour).rgb();
    QImage shot;
    const ScopedModalHook hook([&](QDialog& d) {
        if (&d != mainWindow->maTerminForm()) return;
        // RGB32 pixels are read back fully opaque, so they compare directly with the value of
        // QColor::rgb().
        shot = mainWindow->maTerminForm()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        d.reject();
    });
    ShowModal(*mainWindow->maTerminForm());
    // The image stays null if the hook never ran for the day dialog.
    ASSERT_FALSE(shot.isNull());

    const QLabel* legend = mainWindow->maTerminForm()->findChild<QLabel*>(QStringLiteral("LegendeImage1"));
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->geometry(), QRect(657, 12, 156, 52));
    // Where a chip's letters cover it: the pixels that differ from its fill.
    auto letters = [&](const QPoint& chip) {
        // The fill is sampled near the lower left corner, clear of the letters. Comparing masks
        // instead of pixels lets chips of different colours match when their letters do.
        const QRgb fill = shot.pixel(chip.x() + 2, chip.y() + 13);
        QImage mask(24, 16, QImage::Format_Mono);
        // The loops skip the border of the mask, which would otherwise keep uninitialised bits and
        // spoil the comparison.
        mask.fill(0);
        for (int y = 1; y < 15; ++y)
            for (int x = 1; x < 23; ++x)
                mask.setPixel(x, y, shot.pixel(chip.x() + x, chip.y() - 1 + y) != fill);
        return mask;
    };
    QImage noLetters(24, 16, QImage::Format_Mono);
    noLetters.fill(0);
    for (int k = 0; k < 6; ++k) {
        const QPoint chip = legend->pos() + LegendChipPlace(k);
        EXPECT_EQ(shot.pixel(chip.x() + 2, chip.y() + 13), grey) << k;
        EXPECT_NE(letters(chip), noLetters) << k;
    }
    // Row 1 holds the weekly entry: its chip's "W" is the legend's second chip.
    EXPECT_EQ(letters(QPoint(kLeft + 16, TextLine(1))), letters(legend->pos() + LegendChipPlace(1)));
    // Shows that the masks can tell letters apart; otherwise the match with the second chip would
    // prove little.
    EXPECT_NE(letters(legend->pos() + LegendChipPlace(0)), letters(legend->pos() + LegendChipPlace(1)));

    const QLabel* copy =
        mainWindow->maTerminForm()->findChild<QLabel*>(QStringLiteral("TerminKopierenImage"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->geometry(), QRect(46, 45, 84, 18));
    // Samples the column where a click on the chip copies, kLeft + 28, from y 47 to 58.
    for (int y = copy->y() + 2; y < copy->y() + 14; ++y)
        EXPECT_EQ(shot.pixel(kLeft + 28, y), grey) << "the arrow above the chips at " << y;
}
