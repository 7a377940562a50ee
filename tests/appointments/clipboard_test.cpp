/*
 * Exercises the appointment clipboard through the session: copying, cutting, editing, emptying,
 * picking times and pasting into a day editor row. The fixture sets a working day of 08:00 to
 * 16:30 and connects recording views, so the tests can call free functions on session() and then
 * read the state these leave behind. One appointment is held there in several forms that have to
 * agree: the entry string, the separate time parts, the extended description and the caption. A
 * refused action hands back a Refusal and leaves the earlier content in place, which the tests
 * confirm by reading the clipboard again.
 */
#include <gtest/gtest.h>

#include "appointments/appointmentclipboard.h"
#include "appointments/daystore.h"
#include "core/colours.h"
#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "core/shownmonth.h"
#include "core/viewwindows.h"
#include "core/workstationstate.h"
#include "editorfixture.h"
#include "office/officesession.h"
#include "office/preparedmail.h"
#include "recurring/daydialogactions.h"
#include "support/upwardfakes.h"

namespace {

// Tail of the message that a copy shows. For a recurring item the text about its rule follows
// after this tail.
const QString kPasteHint = QStringLiteral(
    "\n\n_______________________________________________________\nEinfügen mit Strg + linke Maustaste in "
    "Übersichten aller Mitarbeiter");

class Clipboard : public EditorTest {
  protected:
    // Answers the password dialog. A test that needs it calls Answer() with a lambda that plays
    // the user.
    ScriptedPasswordPrompt passwordPrompt;
    void SetUp() override {
        EditorTest::SetUp();
        // Times of day are numbers in the form HHMM, so 800 is 08:00. All-day absences are shown
        // with these two limits, which is where the "08001630" in the tests comes from.
        session().systemSettings.workHoursFrom = 800;
        session().systemSettings.workHoursTo = 1630;
        views.ConnectTo(session());
    }
    void TearDown() override {
        // An answer lambda may refer to locals of the test body, which are gone by now, so the
        // session lets go of the prompt before the base fixture is torn down.
        session().staff.passwordPrompt.Disconnect();
        EditorTest::TearDown();
    }

    // Returns a reference, so a test that assigns through it changes the session's own clipboard.
    AppointmentClipboardState& Board() { return session().appointments.clipboard; }
    // Joins the four time parts to HHMMHHMM, for example "09301000"; an empty result means that
    // all four parts are empty.
    QString Times() {
        const AppointmentClipboardState& c = Board();
        return c.ClipboardHourFrom + c.ClipboardMinuteFrom + c.ClipboardHourTo + c.ClipboardMinuteTo;
    }
    // The clipboard as a copy of row r of the loaded day leaves it.
    // What the day dialog does with a press of its list: tells the refusal and
    // the message; false when refused.
    bool Told(const DayListPress& press) {
        // An empty refusal adds no message, so a successful copy leaves just its own text among
        // the recorded ones.
        ShowRefusal(press.refusal);
        if (!press.message.isEmpty()) ShowMessageDialog(press.message);
        return !press.refusal;
    }
    // Rows count from 1. The list rows are built first because the copy refers to a row of that
    // list. A failed ASSERT_TRUE leaves just this helper, and the calling test runs on.
    void CopyRow(int row) {
        DayListPageRows(session());
        ASSERT_TRUE(Told(CopyDayItem(session(), row)));
    }
    // Stores the password without anyone entering it, so items whose description starts with "~"
    // count as hidden from then on.
    void GivePassword(const QString& key, const QString& password) {
        WriteStoredPassword(session().staff.passwords.passwordLines, key, password);
    }
    // The clipboard holding a planner item ("HHMMHHMM", "T", kind letter, description).
    void Hold(const QString& item, const QString& entry, const QString& ext = QString()) {
        // 9 and 10 are the zero-based positions of the kind letter and the description: in
        // "10001130TIKunde" the times fill 0 to 7, "T" is at 8, "I" at 9 and "Kunde" starts at 10.
        TakeClipboardParts(session(), item, 9, 10);
        Board().AppointmentClipboardExtDescription = ext;
        Board().AppointmentClipboardEntry = entry;
    }
    // Fields of the clipboard editor that pass every check.
    static ClipboardEntryState ValidFields() {
        // A valid hour from 10:00 to 11:00. A case spoils one field of it, so the text that comes
        // back belongs to that field.
        ClipboardEntryState s;
        s.kindIndex = 0;
        s.fromHour = QStringLiteral("10");
        s.fromMinute = QStringLiteral("00");
        s.toHour = QStringLiteral("11");
        s.toMinute = QStringLiteral("00");
        s.description = QStringLiteral("Termin");
        return s;
    }

    RecordingViews views;
};

}  // namespace

TEST_F(Clipboard, TheSaveCheckRefusesWithTheFirstFailingText) {
    struct Case {
        // A pointer to member lets one table row name the field that it overwrites.
        QString ClipboardEntryState::*field;
        const char* value;
        bool fiveMinuteGrid;
        const char* text;
        ClipboardEntryField focus;
    };
    using S = ClipboardEntryState;
    using F = ClipboardEntryField;
    // The rows probe the limits of each rule. The start hour ends at 23 and the end hour at 24;
    // "07" misses the five-minute grid, and "10" passes that grid but misses the quarter-hour one.
    // Start hours "11" and "12" against the end 11:00 show that an equal start is refused like a
    // later one. The last two rows pass and expect an empty text.
    const Case cases[] = {
        {&S::fromHour, "-1", true, "Uhrzeit von : Stunde muss >= 0 sein", F::FromHour},
        {&S::fromHour, "1a", true, "Uhrzeit von : Stunde ist kein Ganzzahlwert", F::FromHour},
        {&S::fromHour, "24", true, "Uhrzeit von : Stunde muss >= 0 und <= 23 sein", F::FromHour},
        {&S::toHour, "-2", true, "Uhrzeit bis : Stunde muss >= 0 sein", F::ToHour},
        {&S::toHour, "x", true, "Uhrzeit bis : Stunde ist kein Ganzzahlwert", F::ToHour},
        {&S::toHour, "25", true, "Uhrzeit bis : Stunde muss >= 0 und <= 24 sein", F::ToHour},
        {&S::fromMinute, "-5", true, "Uhrzeit von : Minuten-Wert muss >= 0 sein", F::FromMinute},
        {&S::fromMinute, "5x", true, "Uhrzeit von : Minuten-Wert ist kein Ganzzahlwert", F::FromMinute},
        {&S::fromMinute, "60", true, "Uhrzeit von : Minuten-Wert muss >= 0 und <= 55 sein", F::FromMinute},
        {&S::fromMinute, "07", true, "Uhrzeit von : Minuten-Wert nur 5 Minuten genau möglich", F::FromMinute},
        {&S::fromMinute, "10", false, "Uhrzeit von : Minuten-Wert nur 15 Minuten genau möglich",
         F::FromMinute},
        {&S::toMinute, "-5", true, "Uhrzeit bis : Minuten-Wert muss >= 0 sein", F::ToMinute},
        {&S::toMinute, "a", true, "Uhrzeit bis : Minuten-Wert ist kein Ganzzahlwert", F::ToMinute},
        {&S::toMinute, "60", true, "Uhrzeit bis : Minuten-Wert muss >= 0 und <= 55 sein", F::ToMinute},
        {&S::toMinute, "07", true, "Uhrzeit bis : Minuten-Wert in 5 Minuten genau möglich", F::ToMinute},
        {&S::toMinute, "10", false, "Uhrzeit bis : Minuten-Wert nur 15 Minuten genau möglich", F::ToMinute},
        {&S::fromHour, "11", true, "   Termin : Uhrzeit von-Wert muss < bis-Wert sein !", F::None},
        {&S::fromHour, "12", true, "   Termin : Uhrzeit von-Wert muss < bis-Wert sein !", F::None},
        {&S::description, "a#b", true, "   Beschreibung : Das Zeichen # darf nicht verwendet werden !",
         F::None},
        {&S::description, "a\tb", true, "   Beschreibung : Steuerzeichen dürfen nicht verwendet werden !",
         F::Description},
        {&S::fromMinute, "15", false, "", F::None},
        {&S::toHour, "24", true, "", F::None},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so that no spoiled value reaches the next one.
        ClipboardEntryState s = ValidFields();
        s.*c.field = QString::fromUtf8(c.value);
        const ClipboardCheckFailure f = CheckClipboardFields(s, c.fiveMinuteGrid);
        // The streamed value names the failing row, as the loop itself would not show it.
        EXPECT_EQ(f.text, QString::fromUtf8(c.text)) << c.value;
        EXPECT_EQ(f.focus, c.focus) << c.value;
    }

    // Hour 24 and minute 30 are each in range alone; the combination is refused because the day
    // ends at 24:00.
    ClipboardEntryState s = ValidFields();
    s.toHour = QStringLiteral("24");
    s.toMinute = QStringLiteral("30");
    EXPECT_EQ(CheckClipboardFields(s, true).text,
              QStringLiteral("Uhrzeit bis : bei Stunde 24 nur Minuten-Wert 00 möglich"));
    s = ValidFields();
    // 179 characters and a break counted as two make 181, one over the limit. Counted as one, the
    // break would give exactly 180 and pass.
    s.extendedDetail = QString(179, u'x') + u'\n';  // a line break counts two
    EXPECT_EQ(CheckClipboardFields(s, true).text,
              QStringLiteral("Erweiterte Beschreibung Detail hat mehr als 180 Zeichen!"));
    EXPECT_EQ(CheckClipboardFields(s, true).focus, ClipboardEntryField::Detail);
}

TEST_F(Clipboard, TheEditorStoresTheClipboardAndItsCaption) {
    PrepareClipboardEditor(session());
    // A reference to the session's own state, so the later checks on s see each change made
    // through the session.
    const ClipboardEntryState& s = session().appointments.quickEntries;
    // With nothing in the clipboard the editor opens without a chosen kind and cannot save yet.
    EXPECT_EQ(s.kindIndex, -1);
    EXPECT_FALSE(s.canSave);
    EXPECT_EQ(s.timeGridCaption, QStringLiteral("Termine 5min genau"));

    // The save button waits for the kind, the four times and the description.
    session().appointments.quickEntries.description = QStringLiteral("Besprechung");
    // Index 1 is the kind whose letter "I" begins the stored entry further down.
    ChangeClipboardKind(session(), 1);
    EXPECT_FALSE(s.canSave);
    EXPECT_EQ(s.kindColour, session().folderSettings.KindColour[1]);
    session().appointments.quickEntries.extendedPlace = QStringLiteral("Raum 3");
    session().appointments.quickEntries.extendedDetail = QStringLiteral("Zeile 1\nZeile 2");
    ClipboardDetailEdited(session());
    // Two lines of 7 characters and a break counted as two: 7 + 2 + 7 = 16.
    EXPECT_EQ(s.detailLengthCaption, QStringLiteral("16"));
    session().appointments.quickEntries.fromHour = QStringLiteral("9");
    session().appointments.quickEntries.fromMinute = QStringLiteral("30");
    session().appointments.quickEntries.toHour = QStringLiteral("10");
    // The fields are assigned directly, which cannot change canSave by itself; this call evaluates
    // them again. The end minute is still empty here, so saving stays blocked.
    ClipboardFieldEdited(session());
    EXPECT_FALSE(s.canSave);
    session().appointments.quickEntries.toMinute = QStringLiteral("00");
    ClipboardFieldEdited(session());
    EXPECT_TRUE(s.canSave);

    // Cleared beforehand so that the check after the save shows that saving leaves the flag alone,
    // while emptying the clipboard sets it.
    session().appointments.clipboardOverwriteAllowed = false;
    ASSERT_TRUE(SaveClipboardEntry(session()).value);
    // Kind letter, start, end and description without separators. The typed hour "9" is padded to
    // "09", since the times are read by position.
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("I09301000Besprechung"));
    EXPECT_EQ(Times(), QStringLiteral("09301000"));
    // The first "$§" ends the place; the ones after it stand for the line breaks of the detail.
    EXPECT_EQ(Board().AppointmentClipboardExtDescription, QStringLiteral("Raum 3$§Zeile 1$§Zeile 2"));
    const ClipboardCaptionState& caption = session().appointments.clipboardCaption;
    EXPECT_EQ(caption.Text, QStringLiteral(" Besprechung"));
    EXPECT_EQ(caption.Hint, QStringLiteral(" 09:30 - 10:00 "));
    EXPECT_EQ(caption.Colour, session().folderSettings.KindColour[1]);
    EXPECT_EQ(caption.FontColour, session().folderSettings.KindTextColour[1]);
    EXPECT_FALSE(session().appointments.clipboardOverwriteAllowed);
    // The save has asked the views for one status update.
    EXPECT_EQ(views.Count("status"), 1);

    // Shown again: the detail comes back with its line breaks.
    PrepareClipboardEditor(session());
    EXPECT_EQ(s.extendedPlace, QStringLiteral("Raum 3"));
    EXPECT_EQ(s.extendedDetail, QStringLiteral("Zeile 1\nZeile 2"));

    // A place of sixty characters ending in an emoji comes back whole, its detail too.
    const QString place = QString(59, u'p') + QStringLiteral("\U0001F600");
    // The emoji takes two UTF-16 units, so the place has 61 units in the QString. A cut after 60
    // units would split the surrogate pair and spoil both the emoji and the separator behind it.
    Board().AppointmentClipboardExtDescription = place + QStringLiteral("$§Zeile 1");
    PrepareClipboardEditor(session());
    EXPECT_EQ(s.extendedPlace, place);
    EXPECT_EQ(s.extendedDetail, QStringLiteral("Zeile 1"));
    // Puts the earlier description back, because the refusal below is checked against exactly this
    // text.
    Board().AppointmentClipboardExtDescription = QStringLiteral("Raum 3$§Zeile 1$§Zeile 2");
    PrepareClipboardEditor(session());

    // A "$" in the place is refused; the clipboard stays.
    session().appointments.quickEntries.extendedPlace = QStringLiteral("Raum $3");
    // A "$" in the place could be confused with the start of the "$§" separator. The refusal comes
    // before the stored description is touched.
    const Outcome<bool> refused = SaveClipboardEntry(session());
    EXPECT_FALSE(refused.value);
    EXPECT_EQ(RefusalText(refused.refusal), " Das Zeichen $ kann nicht verwendet werden !");
    EXPECT_EQ(refused.refusal.shownAs, ShownAs::MessageBox);
    EXPECT_EQ(Board().AppointmentClipboardExtDescription, QStringLiteral("Raum 3$§Zeile 1$§Zeile 2"));

    // No place and no detail store the bare separator.
    session().appointments.quickEntries.extendedPlace.clear();
    session().appointments.quickEntries.extendedDetail.clear();
    ASSERT_TRUE(SaveClipboardEntry(session()).value);
    // The separator is stored even when both parts are empty, so this result is not an empty
    // string.
    EXPECT_EQ(Board().AppointmentClipboardExtDescription, QStringLiteral("$§"));
}

TEST_F(Clipboard, AnAllDayAbsenceKeepsItsMarkerThroughTheEditor) {
    // The times 0115 to 0130 mark an absence that lasts the whole day; they are not its real
    // hours.
    LoadDay(QStringLiteral("U01150130Ferien#"));
    CopyRow(1);
    // The two forms differ on purpose: the entry keeps the marker, while the time parts and the
    // caption carry the working day.
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("U01150130Ferien"));
    EXPECT_EQ(Times(), QStringLiteral("08001630"));
    EXPECT_EQ(session().appointments.clipboardCaption.Hint, QStringLiteral(" 08:00 - 16:30 "));

    PrepareClipboardEditor(session());
    const ClipboardEntryState& s = session().appointments.quickEntries;
    // The letter "U" belongs to index 4 and "K" to index 5.
    EXPECT_EQ(s.kindIndex, 4);
    EXPECT_EQ(s.fromHour + s.fromMinute + s.toHour + s.toMinute, QStringLiteral("08001630"));
    ClipboardFieldEdited(session());
    ASSERT_TRUE(SaveClipboardEntry(session()).value);
    // The editor showed 08:00 to 16:30 and nobody changed it, so the save writes the marker back
    // and not "U08001630".
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("U01150130Ferien"));

    // Another absence kind overwrites typed times with the working day.
    session().appointments.quickEntries.fromHour = QStringLiteral("10");
    // The start hour "10" typed just before is lost: the change of kind fills in all four fields
    // again, and the entry gets the marker once more.
    ChangeClipboardKind(session(), 5);
    EXPECT_EQ(s.fromHour + s.fromMinute + s.toHour + s.toMinute, QStringLiteral("08001630"));
    ASSERT_TRUE(SaveClipboardEntry(session()).value);
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("K01150130Ferien"));
}

// Emptying takes effect before any save, so closing the editor by cancel cannot bring the copied
// item back.
TEST_F(Clipboard, XEmptiesAtOnceAndCancelKeepsItEmpty) {
    LoadDay(QStringLiteral("E10001100Kunde#"));
    CopyRow(1);
    // Set to false so that the check at the end of the first round proves that the flag was
    // switched on along the way.
    session().appointments.clipboardOverwriteAllowed = false;
    PrepareClipboardEditor(session());
    EmptyClipboardAtOnce(session());
    EXPECT_TRUE(session().appointments.quickEntries.emptiedByX);
    // Saving is possible here although no kind is chosen, because after the emptying the save has
    // no fields to check.
    EXPECT_TRUE(session().appointments.quickEntries.canSave);
    EXPECT_EQ(session().appointments.quickEntries.kindIndex, -1);
    CloseClipboardEditor(session());  // "&Abbrechen"
    EXPECT_FALSE(session().appointments.quickEntries.emptiedByX);
    EXPECT_EQ(Board().AppointmentClipboardEntry, QString());
    // Joined into one string, so a leftover in the type, the times or the description would make
    // the check fail.
    EXPECT_EQ(Board().AppointmentClipboardType + Times() + Board().AppointmentClipboardDescription,
              QString());
    EXPECT_EQ(session().appointments.clipboardCaption.Text, QStringLiteral("  Zwischenablage ist leer"));
    EXPECT_EQ(session().appointments.clipboardCaption.Hint, QStringLiteral("Li=ZwAblage Re=Terminzeit"));
    EXPECT_EQ(session().appointments.clipboardCaption.Colour, 14211288);
    EXPECT_EQ(session().appointments.clipboardCaption.FontColour, Colour::Gray);
    EXPECT_TRUE(session().appointments.clipboardOverwriteAllowed);

    // After "X" the save button only closes.
    PrepareClipboardEditor(session());
    EmptyClipboardAtOnce(session());
    // The fields are empty and would fail the usual checks; the save still succeeds because
    // emptiedByX is set, and it clears that mark.
    EXPECT_TRUE(SaveClipboardEntry(session()).value);
    EXPECT_EQ(Board().AppointmentClipboardEntry, QString());
    EXPECT_FALSE(session().appointments.quickEntries.emptiedByX);
}

TEST_F(Clipboard, TheEditorsTimeFieldsPrefillOrOpenThePicker) {
    PrepareClipboardEditor(session());
    SetClipboardWorkingDayPreset(session(), true);
    // The four fields are empty, so the first click fills in the working day. The second click
    // finds them filled and opens the picker.
    EXPECT_EQ(StartClipboardTimeEntry(session()), ClipboardTimeClick::Prefilled);
    const ClipboardEntryState& s = session().appointments.quickEntries;
    // The prefilled hour is "8" without a leading zero, unlike the padded hours that a copied item
    // brings.
    EXPECT_EQ(s.fromHour + u'|' + s.fromMinute + u'|' + s.toHour + u'|' + s.toMinute,
              QStringLiteral("8|00|16|30"));
    EXPECT_EQ(StartClipboardTimeEntry(session()), ClipboardTimeClick::OpenPicker);
    EXPECT_EQ(session().appointments.timeRangePicker.target, 21u);
    // Joins hour and minute to one number, 16 * 100 + 30 = 1630, to compare both at once.
    EXPECT_EQ(
        session().appointments.timeRangePicker.hourTo * 100 + session().appointments.timeRangePicker.minuteTo,
        1630);
    // Typing and the preset exclude each other: switching one on switches the other off, and
    // timeButtonsEnabled follows the typing choice. While typing is on, a click neither fills the
    // fields nor opens the picker.
    SetClipboardKeyboardTimeEntry(session(), true);
    EXPECT_FALSE(s.presetTimes);
    EXPECT_EQ(session().workstation.timeButtonsEnabled, 1);
    EXPECT_EQ(StartClipboardTimeEntry(session()), ClipboardTimeClick::None);
    SetClipboardWorkingDayPreset(session(), true);
    EXPECT_FALSE(s.keyboardTimeEntry);
    EXPECT_EQ(session().workstation.timeButtonsEnabled, 0);
}

TEST_F(Clipboard, TheDayDialogCopiesOneTimeItemsAndRefusesHiddenOnes) {
    // Written before the day is loaded. The key consists of the day, the employee, both times,
    // "---" and the kind letter, so the description belongs to the item from 10:00 to 11:00 and
    // not to the one at 12:00.
    WriteDataFile(QStringLiteral("de202403.vld"),
                  {QStringLiteral("20240315AB10001100---E=Praxis$§2. Stock")});
    LoadDay(QStringLiteral("E10001100Kunde#E12001300~Arzt#"));
    CopyRow(1);
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("E10001100Kunde"));
    EXPECT_EQ(Board().AppointmentClipboardExtDescription, QStringLiteral("Praxis$§2. Stock"));
    // For display the separator becomes a line break, while the clipboard keeps "$§".
    EXPECT_EQ(session().recurring.dayDialogActions.entryExtendedText, QStringLiteral("Praxis\r\n2. Stock"));
    EXPECT_EQ(messages.Texts(),
              QStringList{" 10:00 - 11:00  Externer Termin  Kunde\n\nPraxis\r\n2. Stock" + kPasteHint});
    EXPECT_EQ(session().appointments.clipboardCaption.Text, QStringLiteral(" Kunde"));
    EXPECT_EQ(session().appointments.clipboardCaption.Hint, QStringLiteral(" 10:00 - 11:00 "));
    EXPECT_EQ(session().appointments.clipboardCaption.Colour, session().folderSettings.KindColour[0]);
    EXPECT_EQ(views.Count("status"), 1);

    // Without the password a private item is refused: the clipboard and its caption keep the copy before.
    messages.Clear();
    GivePassword(QStringLiteral("AB"), QStringLiteral("geheim"));
    // The rows are built again after the password was stored, so that the second item is now
    // listed as hidden.
    DayListPageRows(session());
    EXPECT_FALSE(Told(CopyDayItem(session(), 2)));
    EXPECT_EQ(messages.Texts(),
              QStringList{"Termine mit ausgeblendeter Beschreibung können nicht kopiert werden!"});
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("E10001100Kunde"));
    EXPECT_EQ(Board().AppointmentClipboardExtDescription, QStringLiteral("Praxis$§2. Stock"));
    EXPECT_EQ(session().appointments.clipboardCaption.Text, QStringLiteral(" Kunde"));
    // Still the one update from the first copy: a refused copy does not touch the status display.
    EXPECT_EQ(views.Count("status"), 1);

    // The change notice refuses alike; with change notices off it says so, and the clipboard stays.
    // The notice writes the item's .ics file for its attachment, the iCal mark asks where to save it.
    messages.Clear();
    // Stands in for the file export and notes, for each call, whether it was direct and for which
    // employee.
    RecordingIcsExport icsExports;
    session().views.icsExport.Connect(icsExports);
    EXPECT_FALSE(Told(NoticeDayItemChange(session(), 2)));
    // The mail function is off, yet this counts as success: the hint arrives as a message of the
    // press and not as a refusal.
    EXPECT_TRUE(Told(NoticeDayItemChange(session(), 1)));
    ExportDayItemToIcs(session(), 1);
    session().views.icsExport.Disconnect();
    // Three calls but two exports, as the hidden item stopped before its file was written. The
    // notice exports directly (true), the iCal mark does not (false).
    EXPECT_EQ(icsExports.directs, (QList<bool>{true, false}));
    EXPECT_EQ(icsExports.employeeKeys, (QStringList{"AB", "AB"}));
    EXPECT_EQ(messages.Texts(),
              (QStringList{"Funktion steht für Termine mit ausgeblendeter Beschreibung nicht zur Verfügung !",
                           "Die E-Mail-Funktion ist nicht aktiviert! (Administrator informieren)"}));
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("E10001100Kunde"));

    // Switched on, the notice goes to the mail dialog; the clipboard and its caption still stay.
    session().office.mailConnection.appointmentMailEnabled = true;
    // Connected only now, so that the prepared mail lands in its list instead of a real dialog.
    RecordingDayDialog dialog;
    dialog.ConnectTo(session());
    EXPECT_TRUE(Told(NoticeDayItemChange(session(), 1)));
    // ASSERT, not EXPECT, because the next line reads the first element.
    ASSERT_EQ(dialog.mails.size(), 1);
    const PreparedMail& shown = dialog.mails[0];
    ASSERT_EQ(shown.lines.size(), 11);
    EXPECT_EQ(shown.lines[3], QStringLiteral("Der folgende Termin wurde geändert oder neu erfasst !"));
    EXPECT_TRUE(shown.lines[5].startsWith(QStringLiteral("15.03.2024   "))) << shown.lines[5].toStdString();
    EXPECT_EQ(shown.deletedCaption, QStringLiteral("  Text: ... Termin wurde gelöscht"));
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("E10001100Kunde"));
    EXPECT_EQ(session().appointments.clipboardCaption.Text, QStringLiteral(" Kunde"));
}

TEST_F(Clipboard, ARecurringItemIsCopiedAsOneTimeAndIntoTheRecurringClipboard) {
    // The list holds three kinds of line for employee AB: the rule itself, the days left out after
    // "_AB=", and the extended description after "AB_erw" with the times and the rhythm.
    session().recurring.store.RecurringList =
        StringList{QStringLiteral("AB=W500101202431122024E08000900Wochenrunde#"),
                   QStringLiteral("_AB=01032024#"), QStringLiteral("AB_erw08000900W50E=Saal$§Reihe 1")};
    // The day has no items of its own, so the single row below comes from the recurring rule.
    LoadDay(QString());
    ASSERT_EQ(session().appointments.dayEditGates.dayItems,
              QStringList{"08000900W50E001.01.202431.12.2024Wochenrunde"});
    CopyRow(1);
    // The rhythm and the date range are dropped; what remains has the same form as the entry of a
    // one-time item.
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("E08000900Wochenrunde"));
    EXPECT_EQ(Board().AppointmentClipboardExtDescription, QStringLiteral("Saal$§Reihe 1"));
    ASSERT_EQ(messages.Texts().size(), 1);
    // Compares just the beginning, because the description of the rule follows it.
    EXPECT_TRUE(
        messages.Texts()[0].startsWith(" 08:00 - 09:00  Externer Termin  Wochenrunde\n\nSaal\r\nReihe 1" +
                                       kPasteHint + "\n\n-----\n\nDer wdk.Termin"));
    const QStringList lines = session().appointments.dayEditGates.RecurringClipboard.Lines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 4),
              (QStringList{"W500101202431122024E08000900Wochenrunde", "_erw08000900W50E=Saal$§Reihe 1",
                           "atage=01032024", " Externer Termin   08:00 - 09:00   Wochenrunde"}));
    EXPECT_TRUE(lines[4].startsWith(" Rhythmus"));
    EXPECT_TRUE(lines[5].startsWith("Ausnahmetage 01.03.2024"));

    // The clipboard editor shows its display and rule lines.
    EXPECT_EQ(RecurringClipboardText(session()), lines.mid(3, 3).join(u'\n'));
    session().appointments.dayEditGates.RecurringClipboard.Clear();
    EXPECT_EQ(RecurringClipboardText(session()),
              QStringLiteral("\nEs befindet sich kein Wdk.Termin in der Zwischenablage\n"));
}

TEST_F(Clipboard, CuttingTakesOneTimeAppointmentsOnly) {
    // The date and the employee of this key reappear in the caption hint as " von AB  15.03.2024".
    session().appointments.dayStore.dayEntryKey = QStringLiteral("20240315AB");
    session().shownMonth.monthDescriptions = StringList{QStringLiteral("20240315AB10001100---E=Praxis$§")};
    // Hands over one item and cuts it. The result is a Refusal, so EXPECT_FALSE on it means that
    // the cut went through.
    auto cut = [this](const QString& item) {
        session().appointments.dayEditGates.DayDescriptionKeys = StringList{item};
        return CutSelectedAppointment(session());
    };
    // With no item there is neither a refusal nor a change to the clipboard.
    EXPECT_FALSE(CutSelectedAppointment(session()));  // nothing handed over
    EXPECT_EQ(Board().AppointmentClipboardEntry, QString());

    EXPECT_FALSE(cut(QStringLiteral("10001100TEKunde")));
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("E10001100Kunde"));
    EXPECT_EQ(Board().AppointmentClipboardExtDescription, QStringLiteral("Praxis$§"));
    EXPECT_EQ(session().appointments.clipboardCaption.Text, QStringLiteral(" Kunde"));
    EXPECT_EQ(session().appointments.clipboardCaption.Hint,
              QStringLiteral(" von AB  15.03.2024  10:00 - 11:00"));

    // The letter after the two times decides: "T" is a one-time item and "W" a recurring one. The
    // refusal is a plain notice here, while the hidden item further down asks for a message box.
    const Refusal recurring = cut(QStringLiteral("08000900WEWochenrunde"));
    EXPECT_EQ(recurring.shownAs, ShownAs::Notice);
    EXPECT_EQ(RefusalText(recurring),
              QStringLiteral("Wiederkehrende Termine können nicht ausgeschnitten werden"));
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("E10001100Kunde"));

    EXPECT_FALSE(cut(QStringLiteral("01150130TUFerien")));
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("U01150130Ferien"));
    // As with copying, the marker stays in the entry and the caption shows the working day.
    EXPECT_EQ(session().appointments.clipboardCaption.Hint,
              QStringLiteral(" von AB  15.03.2024  08:00 - 16:30"));

    GivePassword(QStringLiteral("AB"), QStringLiteral("geheim"));
    const Refusal hidden = cut(QStringLiteral("12001300TE~Arzt"));
    EXPECT_EQ(hidden.shownAs, ShownAs::MessageBox);
    EXPECT_EQ(RefusalText(hidden),
              "Termine mit ausgeblendeter Beschreibung können nicht ausgeschnitten werden!");
    // Cutting returns its refusals and shows none itself; telling the user is left to the caller.
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("U01150130Ferien"));
    EXPECT_EQ(session().appointments.clipboardCaption.Text, QStringLiteral(" Ferien"));
}

TEST_F(Clipboard, PickedTimesApplyOnlyWhenThePickerWasAccepted) {
    LoadDay(QStringLiteral("U01150130Ferien#"));
    CopyRow(1);
    bool accept = false;
    QString seen;
    ScriptedCaptionTimePicker picker;
    // The lambda runs in place of the dialog: it notes what the picker was given, changes the
    // start and returns whether the user accepted.
    picker.Answer(session(), [&] {
        seen = QString::asprintf("%u %i:%i-%i:%i", session().appointments.timeRangePicker.target,
                                 session().appointments.timeRangePicker.hourFrom,
                                 session().appointments.timeRangePicker.minuteFrom,
                                 session().appointments.timeRangePicker.hourTo,
                                 session().appointments.timeRangePicker.minuteTo);
        session().appointments.timeRangePicker.hourFrom = 9;
        session().appointments.timeRangePicker.minuteFrom = 0;
        return accept;
    });
    // Copies, not references, since they have to keep the state from before the picker ran.
    const AppointmentClipboardState before = Board();
    const ClipboardCaptionState captionBefore = session().appointments.clipboardCaption;
    PickClipboardTime(session());  // cancelled
    // The picker is offered the working day and not the marker times 01:15 to 01:30. Its changed
    // start of 9:00 is dropped because the answer was false.
    EXPECT_EQ(seen, QStringLiteral("21 8:0-16:30"));
    EXPECT_EQ(Board().AppointmentClipboardEntry, before.AppointmentClipboardEntry);
    EXPECT_EQ(Times(), QStringLiteral("08001630"));
    EXPECT_EQ(session().appointments.clipboardCaption.Hint, captionBefore.Hint);

    // Accepted unchanged: the all-day marker stays; changed: the entry is built from the times.
    accept = true;
    // This answer accepts without changing a time.
    picker.Answer(session(), [&] { return accept; });
    PickClipboardTime(session());
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("U01150130Ferien"));
    picker.Answer(session(), [&] {
        session().appointments.timeRangePicker.hourFrom = 9;
        return accept;
    });
    PickClipboardTime(session());
    // One changed hour is enough to give up the marker: the start 09:00 and the untouched end
    // 16:30 are now written out.
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("U09001630Ferien"));
    EXPECT_EQ(session().appointments.clipboardCaption.Hint, QStringLiteral(" 09:00 - 16:30 "));
    EXPECT_EQ(session().appointments.clipboardCaption.Text, captionBefore.Text);

    // An empty clipboard has no times to pick.
    EmptyClipboard(session());
    seen.clear();
    picker.Answer(session(), [&] {
        seen = QStringLiteral("shown");
        return true;
    });
    PickClipboardTime(session());
    // The lambda would have set the text, so an empty one proves that the picker was not opened.
    EXPECT_EQ(seen, QString());
    EXPECT_EQ(Board().AppointmentClipboardEntry, QString());
}

TEST_F(Clipboard, TheEditorInsertsIntoTheFirstFreeRow) {
    Hold(QStringLiteral("10001130TIKunde"), QStringLiteral("I10001130Kunde"), QStringLiteral("Raum$§"));
    struct Case {
        std::vector<int> filled;
        std::optional<int> landing;
    };
    // Rows count from 0 and there are ten. The cases are a gap after filled rows, the last row, a
    // free first row in front of filled ones, and no free row at all.
    const Case cases[] = {{{0, 1}, 2},
                          {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 9},
                          {{1, 2}, 0},
                          {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, std::nullopt}};
    for (const Case& c : cases) {
        // Both states are reset, as a text left from the case before would also show up in the
        // row's caption.
        session().appointments.dayEditorRows = DayEditorState{};
        session().appointments.extendedDescriptions = ExtendedDescriptionsState{};
        messages.Clear();
        for (int row : c.filled)
            session().appointments.dayEditorRows.Rows[row] = RowOf(0, "07:00", "08:00", "da");
        // A row with a kind and a description but no start counts as free.
        if (c.landing == 0) {
            // The paste has to replace these values, which the checks for kind 1 and "Kunde"
            // confirm.
            session().appointments.dayEditorRows.Rows[0].kindIndex = 3;
            session().appointments.dayEditorRows.Rows[0].description = QStringLiteral("ohne Zeit");
        }
        const Outcome<std::optional<int>> pasted = PasteClipboardIntoEditor(session());
        EXPECT_EQ(pasted.value, c.landing);
        if (!c.landing) {
            EXPECT_EQ(RefusalText(pasted.refusal),
                      "Termin kann nicht eingetragen werden, da keine freie Terminzeile vorhanden ist !");
            // There is no landing row to inspect, and reading the empty optional below would be
            // undefined.
            continue;
        }
        EXPECT_FALSE(pasted.Refused());
        const EditorRow& r = session().appointments.dayEditorRows.Rows[*c.landing];
        EXPECT_EQ(r.kindIndex, 1);
        EXPECT_EQ(r.fromHour + r.fromMinute + r.toHour + r.toMinute + r.description,
                  QStringLiteral("10001130Kunde"));
        EXPECT_EQ(r.colour, session().folderSettings.KindColour[1]);
        // The plus sign shows that the row has an extended text, here the place "Raum".
        EXPECT_EQ(ExtendedTextCaption(session(), *c.landing), QStringLiteral("+Text"));
        EXPECT_TRUE(messages.Shown().empty());
    }
    // The clipboard stays: a second click fills the next free row.
    session().appointments.dayEditorRows = DayEditorState{};
    EXPECT_EQ(PasteClipboardIntoEditor(session()).value, 0);
    EXPECT_EQ(PasteClipboardIntoEditor(session()).value, 1);
    EXPECT_EQ(Board().AppointmentClipboardEntry, QStringLiteral("I10001130Kunde"));
}

TEST_F(Clipboard, TheVacationAdministratorIsAskedBeforeTheFreeRowIsLookedFor) {
    session().folderSettings.vacationByAdministratorOnly = true;
    GivePassword(QStringLiteral("uadmin"), QStringLiteral("urlaub"));
    QString typed;
    int prompts = 0;
    // Reads typed by reference, so the same answer cancels while it is empty and checks the
    // password once it is set.
    passwordPrompt.Answer(session(), [&] {
        ++prompts;
        if (typed.isEmpty())
            PromptCancel(session());
        else
            PromptCheck(session(), typed);
    });
    Hold(QStringLiteral("08001630TUFerien"), QStringLiteral("U01150130Ferien"));
    // With no row free, a search made first would report that. One prompt and no message show that
    // the password comes earlier.
    for (int row = 0; row < kEditorRowCount; ++row)
        session().appointments.dayEditorRows.Rows[row] = RowOf(0, "07:00", "08:00", "da");
    EXPECT_EQ(PasteClipboardIntoEditor(session()).value, std::nullopt);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(session().staff.passwords.promptCaption,
              QStringLiteral("Passwort für  Urlaub-Administrator eingeben"));
    EXPECT_TRUE(messages.Shown().empty());  // never got as far as the rows
    EXPECT_EQ(session().staff.passwords.shownPromptMode, PasswordPromptMode::EmployeeOrAppointmentAdmin);

    session().appointments.dayEditorRows = DayEditorState{};
    EXPECT_EQ(PasteClipboardIntoEditor(session()).value,
              std::nullopt);  // cancelled: nothing, not even into a free row
    EXPECT_EQ(session().appointments.dayEditorRows.Rows[0].fromHour, QString());
    typed = QStringLiteral("urlaub");
    // Accepted this time, so the entry goes into row 0, which the cancelled attempt had left
    // empty.
    EXPECT_EQ(PasteClipboardIntoEditor(session()).value, 0);
    EXPECT_EQ(session().appointments.dayEditorRows.Rows[0].kindIndex, 4);
    // Just the hours are joined, 08 and 16: the row receives the working day and not the marker.
    EXPECT_EQ(session().appointments.dayEditorRows.Rows[0].fromHour +
                  session().appointments.dayEditorRows.Rows[0].toHour,
              QStringLiteral("0816"));
    // No plus sign, because the clipboard was filled without an extended description.
    EXPECT_EQ(ExtendedTextCaption(session(), 0), QStringLiteral("Text"));
}
