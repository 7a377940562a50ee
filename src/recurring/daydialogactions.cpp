/*
 * Carries out a press in the day dialog's appointment list: a hit test turns the position into an
 * area and a row, and the row's item is copied, shown with its extended text, exported or
 * announced by mail. Items are strings with fixed positions, cut apart by index. Copying and the
 * mail notice both use the appointment clipboard as their workplace, taking the parts first and
 * then building entry and texts from them; copying leaves the clipboard filled, the notice puts
 * back what it held. Messages and the editor to open next go back to the caller in the returned
 * DayListPress.
 */
#include "recurring/daydialogactions.h"

#include "appointments/appointmentclipboard.h"
#include "appointments/dayeditgates.h"
#include "appointments/daystore.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/monthfile.h"
#include "core/foldersettings.h"
#include "core/shownmonth.h"
#include "core/textcut.h"
#include "core/viewwindows.h"
#include "office/mailconnection.h"
#include "office/officesession.h"
#include "platform/clock.h"
#include "recurring/daydialogeditors.h"
#include "recurring/daydialoglist.h"
#include "recurring/daypdfdelivery.h"
#include "recurring/recurringsession.h"
#include "recurring/recurringstore.h"

namespace {

const QString kSeparator = QStringLiteral("$§");
const QString kCrLf = QStringLiteral("\r\n");
// Positions in an item: 0 to 7 the times, 8 to 10 "---" or the recurrence rule, 11 the kind
// letter, 12 the index of the exception days, 13 to 22 the first and 23 to 32 the last day, from
// 33 the description.
constexpr int kDescriptionStart = 33;

// The item of page row r, padded to its fixed positions.
QString ItemOfRow(RecurringLayer& session, int row) {
    const DayEditGatesState& d = session.appointments.dayEditGates;
    // Rows count from 1 on the current page: with a first index of 20, row 3 is item 22. A row
    // without an item gives an empty string, which the copy, export and notice actions take as
    // nothing to do.
    const int index = d.DayListFirstIndex + row - 1;
    if (row < 1 || index < 0 || index >= d.dayItems.size()) return {};
    return d.dayItems[index].leftJustified(kDescriptionStart, u' ');
}

// The item's extended description as stored (at most 270); false when it has none.
bool LookUpExtText(RecurringLayer& session, const QString& item, QString& text) {
    // The marker picks both list and key. A one-time description belongs to the day, a recurring
    // one to the employee under "_erw", so the latter is found from whichever day the appointment
    // is shown on.
    const bool oneTime = item.mid(8, 3) == QLatin1String("---");
    const StringList& list =
        oneTime ? session.shownMonth.monthDescriptions : session.recurring.store.RecurringList;
    const QString key =
        oneTime ? session.appointments.dayStore.dayEntryKey + item.left(12)
                : session.appointments.dayEditGates.shownEmployeeKey + QStringLiteral("_erw") + item.left(12);
    const int i = list.IndexOfName(key);
    // Leaves text untouched, so a caller that reuses a string has to clear it first, as
    // CompleteClipboard does.
    if (i < 0) return false;
    text = LeftCharacters(list.ValueFromIndex(i), kExtDescriptionBuffer);
    return true;
}

// Separators beyond the first kExtDescriptionBuffer characters stay as they are. The split comes
// before the replacing because the replacement changes positions.
QString WithLineBreaks(const QString& text) {
    const qsizetype within = UnitsOfLeadingCharacters(text, kExtDescriptionBuffer);
    QString head = text.left(within);
    head.replace(kSeparator, kCrLf);
    return head + text.mid(within);
}

// Name of a kind item, "???" for none.
QString KindNameOf(RecurringLayer& session, int item) {
    const QString name = item >= 0 ? KindName(session.folderSettings, item) : QString();
    return name.isEmpty() ? QStringLiteral("???") : name;
}

// An empty or longer kind string gives a null character instead of an index outside the string.
QChar LetterOf(const QString& kindLetter) {
    return kindLetter.size() == 1 ? kindLetter[0] : QChar();
}

// The item's kind, times and description into the clipboard; refused with
// refusal for a private description the employee's password hides.
Refusal TakeItemIntoClipboard(RecurringLayer& session, const QString& item, const QString& refusal) {
    // A refusal keeps what the clipboard held, so that it still agrees with
    // its caption and a cut appointment waiting to be pasted is not lost.
    const AppointmentClipboardState before = session.appointments.clipboard;
    // The parts have to be taken before the test, which reads the description from the clipboard;
    // that is why the old state is saved first. 11 is the position of the kind letter.
    TakeClipboardParts(session, item, 11, kDescriptionStart);
    if (!DescriptionHiddenForCurrentEmployee(session,
                                             session.appointments.clipboard.AppointmentClipboardDescription))
        return {};
    session.appointments.clipboard = before;
    return Refusal::Stated(refusal);
}

// The extended description and the entry; an all-day absence keeps its marker
// in the entry while the times become the working day. Returns the kind's name.
QString CompleteClipboard(RecurringLayer& session, const QString& item) {
    AppointmentClipboardState& c = session.appointments.clipboard;
    // LookUpExtText writes nothing when there is no description, and its result is not checked;
    // without clearing, the text of the previously copied appointment would remain.
    c.AppointmentClipboardExtDescription.clear();
    LookUpExtText(session, item, c.AppointmentClipboardExtDescription);
    // Must run before the times are set to the working day, because the entry is built from the
    // same clipboard parts.
    c.AppointmentClipboardEntry = ClipboardEntryFromParts(session);
    const QString kindName = KindNameOf(session, OneTimeKindItem(LetterOf(c.AppointmentClipboardType)));
    if (IsAllDayListItem(item)) SetClipboardTimesToWorkingDay(session);
    return kindName;
}

// The recurring clipboard: the entry and its "_erw" line as dvwtermin.vld
// holds them, the entry's exception days, a display line and the rule in words.
void FillRecurringClipboard(RecurringLayer& session, const QString& item) {
    // Relies on CompleteClipboard having run: times, kind and both descriptions come from the
    // clipboard, while rule, days and exception index are cut from the item. The lines are read by
    // place: 0 the entry, 1 the "_erw" line, 2 the exceptions, 3 the display line, then the rule
    // in words.
    const AppointmentClipboardState& c = session.appointments.clipboard;
    StringList& lines = session.appointments.dayEditGates.RecurringClipboard;
    lines.Clear();
    // The entry holds the days without dots: "05.03.2024" becomes "05032024".
    QString firstDay = item.mid(13, 10), lastDay = item.mid(23, 10);
    firstDay.remove(u'.');
    lastDay.remove(u'.');
    const QString times =
        c.ClipboardHourFrom + c.ClipboardMinuteFrom + c.ClipboardHourTo + c.ClipboardMinuteTo;
    const QString rule = item.mid(8, 3);
    const QString entry =
        rule + firstDay + lastDay + c.AppointmentClipboardType + times + c.AppointmentClipboardDescription;
    lines.Add(entry);
    lines.Add(QStringLiteral("_erw") + times + rule + c.AppointmentClipboardType + u'=' +
              c.AppointmentClipboardExtDescription);
    // Always an exception line, so that the display and rule lines keep their places.
    QString exceptions;
    const StringList& recurring = session.recurring.store.RecurringList;
    if (const int i =
            recurring.IndexOfName(u'_' + CutEmployeeKey(session.appointments.dayEditGates.shownEmployeeKey));
        i >= 0) {
        // The employee's line holds the exception days of his recurring appointments separated by
        // '#', and the digit at position 12 picks the part, counted from 0: '2' takes the third.
        // If there is no digit or no such part, the exceptions stay empty.
        const QStringList parts = recurring.ValueFromIndex(i).split(u'#');
        bool isNumber = false;
        const int position = item.mid(12, 1).toInt(&isNumber);
        if (isNumber && position < parts.size()) exceptions = parts[position];
    }
    lines.Add(QStringLiteral("atage=") + exceptions);
    // KindNameOf takes an item index, which is one below the kind number.
    lines.Add(QStringLiteral(" %1   %2:%3 - %4:%5   %6")
                  .arg(KindNameOf(session, KindNumberOfLetter(LetterOf(c.AppointmentClipboardType)) - 1),
                       c.ClipboardHourFrom, c.ClipboardMinuteFrom, c.ClipboardHourTo, c.ClipboardMinuteTo,
                       c.AppointmentClipboardDescription));
    // The first 19 characters are the rule (3) and the two days (8 each). The exceptions passed on
    // for the wording are limited to 99 characters; the "atage=" line above keeps them in full.
    FormatRuleWithExceptions(entry.left(19), exceptions.left(99), lines);
}

void SetExtText(RecurringLayer& session) {
    session.recurring.dayDialogActions.entryExtendedText =
        WithLineBreaks(session.appointments.clipboard.AppointmentClipboardExtDescription);
}

}  // namespace

// Fills the clipboard, then the summary and extended text shared through dayDialogActions, and
// last the caption. The refusal comes before all of these, so a hidden description leaves summary,
// text and caption as they were.
DayListPress CopyDayItem(RecurringLayer& session, int row) {
    const QString item = ItemOfRow(session, row);
    if (item.isEmpty()) return {};
    if (Refusal r = TakeItemIntoClipboard(
            session, item,
            QStringLiteral("Termine mit ausgeblendeter Beschreibung können nicht kopiert werden!")))
        return {r};
    const QString kindName = CompleteClipboard(session, item);
    const AppointmentClipboardState& c = session.appointments.clipboard;
    session.recurring.dayDialogActions.entrySummary =
        QStringLiteral(" %1:%2 - %3:%4  %5  %6")
            .arg(c.ClipboardHourFrom, c.ClipboardMinuteFrom, c.ClipboardHourTo, c.ClipboardMinuteTo, kindName,
                 c.AppointmentClipboardDescription);
    SetExtText(session);
    QString message =
        session.recurring.dayDialogActions.entrySummary + QStringLiteral("\n\n") +
        session.recurring.dayDialogActions.entryExtendedText + QStringLiteral("\n\n") + QString(55, u'_') +
        QStringLiteral("\nEinfügen mit Strg + linke Maustaste in Übersichten aller Mitarbeiter");
    const bool recurring = !IsOneTimeListItem(item);
    if (recurring)
        message += QStringLiteral(
            "\n\n-----\n\nDer wdk.Termin wird als Einzeltermin in die Zwischenablage kopiert.\n\n"
            "Möchten Sie den kopierten Termin als wdk.Termin einfügen, öffnen\n"
            "Sie das Fenster 'Wdk.Termine ändern' des Mitarbeiters und wählen '... einfügen'.");
    // A recurring appointment is copied twice: as a single one in the clipboard and, here, in its
    // recurring form. Copying a one-time appointment leaves the recurring lines of an earlier copy
    // in place.
    if (recurring) FillRecurringClipboard(session, item);
    ColourCaptionByKind(session, c.AppointmentClipboardType, c.AppointmentClipboardDescription);
    // Colour and hint are set before the caption is shown, so that it appears with the values of
    // the new copy.
    session.appointments.clipboardCaption.Hint = ClipboardTimesText(session);
    ShowClipboardCaption(session);
    return {{}, message};
}

void ShowDayItemExtText(RecurringLayer& session, int row) {
    QString text;
    // Without an extended description the text and selection shown so far stay.
    if (!LookUpExtText(session, ItemOfRow(session, row), text)) return;
    // Drops one leading line break so that the text does not open with a blank line; a text
    // consisting of the separator alone is kept.
    if (text.size() > 2 && text.startsWith(kSeparator)) text = text.mid(2);
    DayEditGatesState& d = session.appointments.dayEditGates;
    d.extendedDescriptionText = WithLineBreaks(text);
    // Set before the rebuild, so that the list is built with the new selection.
    d.DayListSelectedIndex = row;
    BuildDayAppointmentList(session);
}

void ExportDayItemToIcs(RecurringLayer& session, int row) {
    const QString item = ItemOfRow(session, row);
    if (item.isEmpty()) return;
    // The first eight characters of the day key are the date as YYYYMMDD. The flag is false for a
    // plain export and true where NoticeDayItemChange needs the file as an attachment.
    session.views.icsExport->ExportItemToIcs(item, session.appointments.dayStore.dayEntryKey.left(8), false,
                                             session.appointments.dayEditGates.shownEmployeeKey);
}

// Prepares summary, extended text and .ics file, puts the clipboard back and then opens the mail
// dialog. The appointment itself is not deleted here; the result can only ask for it and name the
// editor to open.
DayListPress NoticeDayItemChange(RecurringLayer& session, int row) {
    const QString item = ItemOfRow(session, row);
    if (item.isEmpty()) return {};
    // The notice reads the clipboard strings; the clipboard and its caption keep what they showed.
    const AppointmentClipboardState before = session.appointments.clipboard;
    if (Refusal r = TakeItemIntoClipboard(
            session, item,
            QStringLiteral(
                "Funktion steht für Termine mit ausgeblendeter Beschreibung nicht zur Verfügung !")))
        return {r};
    DayDialogActionState& actions = session.recurring.dayDialogActions;
    // '-' for a one-time appointment, whose marker is "---", otherwise the first character of the
    // rule. It is kept because it goes into the mail and decides the editor at the end.
    actions.selectedEntryKind = item[8];
    const QString kindName = CompleteClipboard(session, item);
    const AppointmentClipboardState& c = session.appointments.clipboard;
    actions.entrySummary = QStringLiteral(" %1:%2 - %3:%4  %5\n%6")
                               .arg(c.ClipboardHourFrom, c.ClipboardMinuteFrom, c.ClipboardHourTo,
                                    c.ClipboardMinuteTo, kindName, c.AppointmentClipboardDescription);
    SetExtText(session);
    // The notice attaches the appointment as an .ics file.
    session.views.icsExport->ExportItemToIcs(item, session.appointments.dayStore.dayEntryKey.left(8), true,
                                             session.appointments.dayEditGates.shownEmployeeKey);
    // Restored ahead of the returns below, so the clipboard is back whichever is taken. The mail
    // needs only the texts already stored in actions.
    session.appointments.clipboard = before;
    if (!session.office.mailConnection.appointmentMailEnabled)
        return {{}, QStringLiteral("Die E-Mail-Funktion ist nicht aktiviert! (Administrator informieren)")};
    // With no dialog window to show the mail from, the press ends without a message.
    if (!session.recurring.dayDialogWindow.HasOwner()) return {};
    const QString kind(actions.selectedEntryKind);
    // Read after the export. An empty name has to give an empty path, as the folder and a slash
    // alone would look like an attachment.
    const QString icsPath = actions.noticeIcsFileName.isEmpty()
                                ? QString()
                                : actions.noticeIcsFolder + u'/' + actions.noticeIcsFileName;
    const MailDialogOutcome outcome =
        session.recurring.dayDialogWindow->ShowChangeNoticeMail(ChangeNoticeMail(
            session, actions.entrySummary, actions.entryExtendedText, kind, icsPath, Clock::Now()));
    // The request to delete follows only if the mail was sent and its wording announced a
    // deletion; a cancelled mail or another wording ends quietly.
    if (!outcome.sent || !outcome.deletedWordingChosen) return {};
    return {{},
            QStringLiteral("Nach Mitteilung des stornierten Termins per E-Mail\njetzt den Termin löschen!"),
            kind == QLatin1String("-") ? EditorAfterPress::OneTime : EditorAfterPress::Recurring};
}

// Only copying and the mail notice have something to report and return directly; the other areas
// act on the session and end in the empty result below.
DayListPress PressDayList(RecurringLayer& session, int x, int y) {
    const DayListHit hit = DayListHitTest(session, x, y);
    switch (hit.area) {
        case DayListArea::KindChip:
            return CopyDayItem(session, hit.row);
        case DayListArea::PlusText:
            ShowDayItemExtText(session, hit.row);
            break;
        case DayListArea::ICal:
            ExportDayItemToIcs(session, hit.row);
            break;
        case DayListArea::Mail:
            return NoticeDayItemChange(session, hit.row);
        case DayListArea::PageButton:
            SwitchDayListPage(session);
            break;
        case DayListArea::None:
            break;
    }
    return {};
}

// Uses the same hit test as PressDayList, so the hand cursor shows exactly where a press finds an
// area.
bool DayListHandCursor(RecurringLayer& session, int x, int y) {
    return DayListHitTest(session, x, y).area != DayListArea::None;
}
