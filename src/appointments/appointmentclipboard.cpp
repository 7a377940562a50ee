/*
 * Fills, re-times, edits and empties a one-slot appointment clipboard kept as strings in
 * session.appointments.clipboard. A cut writes a planner item straight into that state, while the
 * editor works on a copy in quickEntries and writes back only when a save passes its checks.
 * AppointmentClipboardEntry is built from the other strings and does not follow them by itself, so
 * a change of times, kind or description must be followed by a rebuild. The caption is separate
 * state too: its colours, text and hint are set first, then ShowClipboardCaption refreshes the
 * main window. For a whole-day absence the entry carries the all-day codes while the time strings
 * carry the working hours.
 */
#include "appointments/appointmentclipboard.h"

#include <algorithm>

#include "appointments/appointmentssession.h"
#include "appointments/dayeditgates.h"
#include "appointments/dayeditorsave.h"
#include "appointments/daystore.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/monthfile.h"
#include "appointments/timerangepicker.h"
#include "core/commands.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "core/texts.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "core/workstationstate.h"
#include "platform/registry.h"
#include "staff/passwords.h"

namespace {

// Two characters long, just like CR LF, so swapping one for the other in a stored description
// never changes its length.
const QString kSeparator = QStringLiteral("$§");
const QString kCrLf = QStringLiteral("\r\n");

ClipboardCaptionState EmptyCaption() {
    ClipboardCaptionState c;
    c.Text = QString::fromLatin1(kEmptyClipboardCaption);
    c.Hint = QStringLiteral("Li=ZwAblage Re=Terminzeit");
    return c;
}

bool IsAbsenceLetter(const QString& letter) {
    return letter.size() == 1 && IsAbsenceKind(letter[0]);
}

// Item of a single kind letter among the twenty kinds; -1 for anything else.
int KindPosition(const QString& letter) {
    return letter.size() == 1 ? KindNumberOfLetter(letter[0]) - 1 : -1;
}

// The range check lets callers pass -1 for "no kind"; they then get the colour they chose as none.
int KindColourOfPosition(AppointmentsLayer& session, int position, TColor none) {
    return position >= 0 && position < kKindSlots ? session.folderSettings.KindColour[position] : none;
}

// The working day as the editor's time fields show it after a kind change.
void FillWorkingDayTwoDigits(AppointmentsLayer& session, ClipboardEntryState& s) {
    // Working hours are one number, hour times 100 plus minute: 830 gives hour 8 by division and
    // minute 30 by remainder.
    s.fromHour = TwoDigits(session.systemSettings.workHoursFrom / 100);
    s.toHour = TwoDigits(session.systemSettings.workHoursTo / 100);
    s.fromMinute = TwoDigits(session.systemSettings.workHoursFrom % 100);
    s.toMinute = TwoDigits(session.systemSettings.workHoursTo % 100);
}

// Place and detail of a stored extended description, the detail's line breaks as "\n".
void SplitIntoFields(const QString& text, ClipboardEntryState& s) {
    // Stops at a "$" or just before a "§", or at the end if neither occurs, which makes the whole
    // text the place and leaves the detail empty. "Raum 5$§Akte$§Stift" stops at 6, so the detail
    // starts at 6 + 2 = 8 and becomes "Akte", line break, "Stift".
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'$' && !(end + 1 < text.size() && text[end + 1] == u'§')) ++end;
    s.extendedPlace = LeftCharacters(text.left(end), MaxPlaceLength);
    const qsizetype detailStart = s.extendedPlace.size() + kSeparator.size();
    QString detail = LeftCharacters(text, kExtDescriptionBuffer).mid(detailStart);
    detail.replace(kSeparator, QStringLiteral("\n"));
    s.extendedDetail = detail;
}

// One time field judged as the save check does; empty when it passes.
struct TimeRule {
    QString ClipboardEntryState::*field;
    bool minute;
    int highest;
    ClipboardEntryField focus;
    TimeFieldWords words;
};

// The order of the rows decides which message the user sees, because CheckClipboardFields stops at
// the first failure. Only the end hour may reach 24. Minutes end at 55, the last step of the
// five-minute grid; hours have no grid, hence their two null texts.
const TimeRule kTimeRules[] = {
    {&ClipboardEntryState::fromHour, false, 23, ClipboardEntryField::FromHour,
     u"Uhrzeit von : Stunde muss >= 0 sein", u"Uhrzeit von : Stunde ist kein Ganzzahlwert",
     u"Uhrzeit von : Stunde muss >= 0 und <= 23 sein", nullptr, nullptr},
    {&ClipboardEntryState::toHour, false, 24, ClipboardEntryField::ToHour,
     u"Uhrzeit bis : Stunde muss >= 0 sein", u"Uhrzeit bis : Stunde ist kein Ganzzahlwert",
     u"Uhrzeit bis : Stunde muss >= 0 und <= 24 sein", nullptr, nullptr},
    {&ClipboardEntryState::fromMinute, true, 55, ClipboardEntryField::FromMinute,
     u"Uhrzeit von : Minuten-Wert muss >= 0 sein", u"Uhrzeit von : Minuten-Wert ist kein Ganzzahlwert",
     u"Uhrzeit von : Minuten-Wert muss >= 0 und <= 55 sein",
     u"Uhrzeit von : Minuten-Wert nur 5 Minuten genau möglich",
     u"Uhrzeit von : Minuten-Wert nur 15 Minuten genau möglich"},
    {&ClipboardEntryState::toMinute, true, 55, ClipboardEntryField::ToMinute,
     u"Uhrzeit bis : Minuten-Wert muss >= 0 sein", u"Uhrzeit bis : Minuten-Wert ist kein Ganzzahlwert",
     u"Uhrzeit bis : Minuten-Wert muss >= 0 und <= 55 sein",
     u"Uhrzeit bis : Minuten-Wert in 5 Minuten genau möglich",
     u"Uhrzeit bis : Minuten-Wert nur 15 Minuten genau möglich"},
};

// Hours are read whole, minutes by their first two characters.
QString FieldText(const ClipboardEntryState& s, const TimeRule& rule) {
    // The rule holds a pointer to a member, so one loop can read all four time fields of whichever
    // state it is given.
    const QString& text = s.*rule.field;
    return rule.minute ? text.left(2) : text;
}

// Turns the null pointer that stands for "passed" into an empty string, which the caller tests
// with isEmpty.
QString TimeFailure(const TimeRule& rule, const QString& text, bool fiveMinuteGrid) {
    const char16_t* words =
        TimeFieldFailure(text, CAtoi(text), rule.highest, rule.minute, fiveMinuteGrid, rule.words);
    return words ? QString::fromUtf16(words) : QString();
}

// The extended description of the fields: place, "$§", detail with CR LF; the
// refusal when it holds a character the stored form cannot.
Outcome<QString> BuildExtendedDescription(const ClipboardEntryState& s) {
    // Counterpart of SplitIntoFields: place "Raum 5" with the detail lines "Akte" and "Stift" is
    // stored as "Raum 5$§Akte$§Stift".
    QString place = LeftCharacters(s.extendedPlace, MaxPlaceLength);
    // The place is one line.
    place.replace(u'\r', u' ').replace(u'\n', u' ');
    QString detail = s.extendedDetail;
    // Existing CR LF pairs are reduced to LF first; expanding directly would turn them into CR CR
    // LF.
    detail.replace(kCrLf, QStringLiteral("\n")).replace(u'\n', kCrLf);
    // The "xx" holds the place of the separator during the character check, which would otherwise
    // refuse the program's own "$§". It has the same length, so the check already sees each
    // character at its final position.
    QString text = place + QStringLiteral("xx") + LeftCharacters(detail, MaxDetailLength);
    for (qsizetype i = 0; i < text.size() && i < kExtDescriptionBuffer; ++i) {
        const QChar c = text[i];
        if (c == u'#' || c == u'$' || c == u'§')
            return Refusal::Stated(QStringLiteral(" Das Zeichen %1 kann nicht verwendet werden !").arg(c));
    }
    // Replaces by position, not by search, so an "xx" typed by the user stays as it is.
    text.replace(place.size(), 2, kSeparator);
    text = LeftCharacters(text, kExtDescriptionBuffer);
    // Must come after the check, since the separators put in for line breaks contain the very
    // characters it refuses.
    text.replace(kCrLf, kSeparator);
    return text;
}

}  // namespace

ClipboardCaptionState EmptyClipboardCaption() {
    return EmptyCaption();
}

// With kindAt 9 and descriptionAt 10, "08300915TGZahnarzt" gives 08:30 to 09:15, kind "G" and
// "Zahnarzt". The entry and the extended description are left as they were, so the caller has to
// set them. An item that is too short yields empty strings, as mid does past the end.
void TakeClipboardParts(AppointmentsLayer& session, const QString& item, int kindAt, int descriptionAt) {
    AppointmentClipboardState& c = session.appointments.clipboard;
    c.ClipboardHourFrom = item.mid(0, 2);
    c.ClipboardMinuteFrom = item.mid(2, 2);
    c.ClipboardHourTo = item.mid(4, 2);
    c.ClipboardMinuteTo = item.mid(6, 2);
    c.AppointmentClipboardType = item.mid(kindAt, 1);
    c.AppointmentClipboardDescription = MidCharacters(item, descriptionAt, MaxDescriptionLength);
}

void ClearClipboardStrings(AppointmentsLayer& session) {
    session.appointments.clipboard = {};
}

// The caption state is replaced before the refresh, so that the main window does not show the old
// appointment again.
void EmptyClipboard(AppointmentsLayer& session) {
    ClearClipboardStrings(session);
    session.appointments.clipboardCaption = EmptyCaption();
    session.appointments.clipboardOverwriteAllowed = true;
    ShowClipboardCaption(session);
}

void ShowClipboardCaption(AppointmentsLayer& session) {
    ShowMainStatus(session);
}

// The letter is looked up among the one-time kinds; an empty or longer string counts as unknown
// and never reaches the colour arrays.
void ColourCaptionByKind(AppointmentsLayer& session, const QString& kindLetter, const QString& description) {
    ClipboardCaptionState& c = session.appointments.clipboardCaption;
    const int position = kindLetter.size() == 1 ? OneTimeKindItem(kindLetter[0]) : -1;
    c.Colour = position >= 0 ? session.folderSettings.KindColour[position] : clSilver;
    c.FontColour = position >= 0 ? session.folderSettings.KindTextColour[position] : clBlack;
    c.Text = u' ' + description;
}

QString ClipboardTimesText(AppointmentsLayer& session) {
    const AppointmentClipboardState& c = session.appointments.clipboard;
    return QStringLiteral(" %1:%2 - %3:%4 ")
        .arg(c.ClipboardHourFrom, c.ClipboardMinuteFrom, c.ClipboardHourTo, c.ClipboardMinuteTo);
}

QString ClipboardEntryFromParts(AppointmentsLayer& session) {
    const AppointmentClipboardState& c = session.appointments.clipboard;
    return c.AppointmentClipboardType + c.ClipboardHourFrom + c.ClipboardMinuteFrom + c.ClipboardHourTo +
           c.ClipboardMinuteTo + c.AppointmentClipboardDescription;
}

// A leading "~" marks the description as private. Without it the password is not looked up at all.
bool DescriptionHiddenForCurrentEmployee(AppointmentsLayer& session, const QString& description) {
    return description.startsWith(u'~') && !EmployeeHasNoPassword(session, session.view.currentEmployeeKey);
}

// Changes the time strings only. An entry built earlier keeps its own times, which
// CutSelectedAppointment relies on for whole-day absences.
void SetClipboardTimesToWorkingDay(AppointmentsLayer& session) {
    AppointmentClipboardState& c = session.appointments.clipboard;
    c.ClipboardHourFrom = TwoDigits(session.systemSettings.workHoursFrom / 100);
    c.ClipboardMinuteFrom = TwoDigits(session.systemSettings.workHoursFrom % 100);
    c.ClipboardHourTo = TwoDigits(session.systemSettings.workHoursTo / 100);
    c.ClipboardMinuteTo = TwoDigits(session.systemSettings.workHoursTo % 100);
}

// Fills the clipboard in a fixed order: raw parts, extended description, entry, caption, and only
// then the working hours for a whole-day absence. The lookup key and the entry both need the times
// as they stand in the item. Only the first selected line is taken, and removing the appointment
// from the day is not done here.
Refusal CutSelectedAppointment(AppointmentsLayer& session) {
    const StringList& handed = session.appointments.dayEditGates.DayDescriptionKeys;
    if (handed.IsEmpty()) return {};
    const QString item = handed[0];
    // Character 8 follows the eight time digits and tells recurring "W" from one-time "T". It is
    // tested before the clipboard is touched, so this refusal needs no rollback.
    if (item.mid(8, 1) == QLatin1String("W"))
        return Refusal::Stated(QStringLiteral("Wiederkehrende Termine können nicht ausgeschnitten werden"),
                               ShownAs::Notice);
    // A refusal keeps the clipboard as its caption shows it.
    const AppointmentClipboardState before = session.appointments.clipboard;
    // The privacy test below works on the description once it is cut out, so the clipboard is
    // overwritten first and put back from the copy on refusal.
    TakeClipboardParts(session, item, 9, 10);
    AppointmentClipboardState& c = session.appointments.clipboard;
    if (DescriptionHiddenForCurrentEmployee(session, c.AppointmentClipboardDescription)) {
        c = before;
        return Refusal::Stated(
            QStringLiteral("Termine mit ausgeblendeter Beschreibung können nicht ausgeschnitten werden!"));
    }
    // Extended descriptions are stored per month under day entry key, eight time digits, "---" and
    // kind letter. The times must still be those of the item here, all-day codes included, or the
    // name would not be found.
    const QString key = session.appointments.dayStore.dayEntryKey + c.ClipboardHourFrom +
                        c.ClipboardMinuteFrom + c.ClipboardHourTo + c.ClipboardMinuteTo +
                        QStringLiteral("---") + c.AppointmentClipboardType;
    const StringList& descriptions = session.shownMonth.monthDescriptions;
    const int found = descriptions.IndexOfName(key);
    c.AppointmentClipboardExtDescription =
        found >= 0 ? LeftCharacters(descriptions.ValueFromIndex(found), kExtDescriptionBuffer) : QString();
    c.AppointmentClipboardEntry = ClipboardEntryFromParts(session);
    ColourCaptionByKind(session, c.AppointmentClipboardType, c.AppointmentClipboardDescription);

    // The day entry key starts with the date as YYYYMMDD and continues with the employee from
    // position 8: "20240305" is shown as 05.03.2024. Passing all values to one arg call keeps a
    // "%" in the employee part from being taken for a placeholder.
    const QString origin = QStringLiteral(" von %1  %2.%3.%4")
                               .arg(CutEmployeeKey(session.appointments.dayStore.dayEntryKey.mid(8)),
                                    session.appointments.dayStore.dayEntryKey.mid(6, 2),
                                    session.appointments.dayStore.dayEntryKey.mid(4, 2),
                                    session.appointments.dayStore.dayEntryKey.left(4));
    // The entry is already built and keeps the all-day codes; from here on the hint and the time
    // picker get real working hours instead.
    if (item.left(8) == kAllDayFrom + kAllDayTo && IsAbsenceLetter(c.AppointmentClipboardType))
        SetClipboardTimesToWorkingDay(session);
    session.appointments.clipboardCaption.Hint =
        QString::asprintf("%s  %s:%s - %s:%s", qUtf8Printable(origin), qUtf8Printable(c.ClipboardHourFrom),
                          qUtf8Printable(c.ClipboardMinuteFrom), qUtf8Printable(c.ClipboardHourTo),
                          qUtf8Printable(c.ClipboardMinuteTo));
    ShowClipboardCaption(session);
    return {};
}

void PickClipboardTime(AppointmentsLayer& session) {
    AppointmentClipboardState& c = session.appointments.clipboard;
    // Nothing to re-time: an entry built from empty strings would be no appointment.
    if (c.AppointmentClipboardEntry.isEmpty()) return;
    // The picker is driven through shared session state: target and start values go in here, and
    // the accepted range is read back from the same fields.
    session.appointments.timeRangePicker.target = 21;
    session.appointments.timeRangePicker.hourFrom = CAtoi(c.ClipboardHourFrom);
    session.appointments.timeRangePicker.minuteFrom = CAtoi(c.ClipboardMinuteFrom);
    session.appointments.timeRangePicker.hourTo = CAtoi(c.ClipboardHourTo);
    session.appointments.timeRangePicker.minuteTo = CAtoi(c.ClipboardMinuteTo);
    const QString before = ClipboardTimesText(session);
    // A cancelled pick changes nothing.
    if (!session.appointments.windows.captionTimePicker->ShowCaptionTimePicker()) return;
    c.ClipboardHourFrom = TwoDigits(session.appointments.timeRangePicker.hourFrom);
    c.ClipboardMinuteFrom = TwoDigits(session.appointments.timeRangePicker.minuteFrom);
    c.ClipboardHourTo = TwoDigits(session.appointments.timeRangePicker.hourTo);
    c.ClipboardMinuteTo = TwoDigits(session.appointments.timeRangePicker.minuteTo);
    const QString after = ClipboardTimesText(session);
    // An unchanged range must leave the entry alone. For a whole-day absence the strings hold
    // working hours, so a rebuild would replace the all-day codes in the entry with those hours.
    if (after == before) return;
    c.AppointmentClipboardEntry = ClipboardEntryFromParts(session);
    session.appointments.clipboardCaption.Hint = after;
    ShowClipboardCaption(session);
}

// With the window at (100, 50), a caption at left 200, top 200, width 300 and a picker 250 wide,
// layout 0 gives (354, 318) and any other layout (612, 146). Left plus width is used because
// QRect::right() is one pixel less.
QPoint CaptionPickerPosition(int layout, QPoint mainTopLeft, const QRect& caption, int pickerWidth) {
    if (layout == 0)
        return {mainTopLeft.x() + caption.left() + caption.width() - pickerWidth + 4,
                mainTopLeft.y() + caption.top() + 68};
    return {mainTopLeft.x() + caption.left() + caption.width() + 12, mainTopLeft.y() + caption.top() - 104};
}

// ---- The clipboard editor ---------------------------------------------------------

void PrepareClipboardEditor(AppointmentsLayer& session) {
    ClipboardEntryState& s = session.appointments.quickEntries;
    const AppointmentClipboardState& c = session.appointments.clipboard;
    s.kindIndex = KindPosition(c.AppointmentClipboardType);
    s.fromHour = c.ClipboardHourFrom;
    s.toHour = c.ClipboardHourTo;
    s.fromMinute = c.ClipboardMinuteFrom;
    s.toMinute = c.ClipboardMinuteTo;
    s.description = c.AppointmentClipboardDescription;
    // Cleared first because the split runs only for a stored text; otherwise the fields would keep
    // the previous appointment's place and detail.
    s.extendedPlace.clear();
    s.extendedDetail.clear();
    if (!c.AppointmentClipboardExtDescription.isEmpty())
        SplitIntoFields(c.AppointmentClipboardExtDescription, s);
    // Sets the length counter for the fresh detail, but also recomputes canSave, which is why
    // canSave is set to false further down. An unedited entry thus cannot be saved.
    ClipboardDetailEdited(session);
    s.kindColour = KindColourOfPosition(session, s.kindIndex, clSilver);
    s.errorText.clear();
    s.Focus = ClipboardEntryField::None;
    s.canSave = false;
    s.timeGridCaption = session.folderSettings.fiveMinuteGrid ? QStringLiteral("Termine 5min genau")
                                                              : QStringLiteral("Termine 15min genau");
    s.keyboardTimeEntry = session.workstation.timeButtonsEnabled == 1;
    s.presetTimes = session.workstation.presetTimeFromWorkingHours;
}

void ClipboardFieldEdited(AppointmentsLayer& session) {
    ClipboardEntryState& s = session.appointments.quickEntries;
    // Tests only that the mandatory fields are filled; whether the values make sense is judged on
    // saving. A chosen kind is required because SaveClipboardEntry turns kindIndex into a letter
    // without a further test.
    s.canSave = s.kindIndex >= 0 && !s.fromHour.isEmpty() && !s.fromMinute.isEmpty() && !s.toHour.isEmpty() &&
                !s.toMinute.isEmpty() && !s.description.isEmpty();
}

// For the three kinds at positions 3 to 5 the working day replaces whatever times were in the
// fields, typed ones included.
void ChangeClipboardKind(AppointmentsLayer& session, int index) {
    ClipboardEntryState& s = session.appointments.quickEntries;
    s.kindIndex = index;
    if (index >= 3 && index <= 5) FillWorkingDayTwoDigits(session, s);  // G, U, K
    s.kindColour = KindColourOfPosition(session, index, clLime);
    ClipboardFieldEdited(session);
}

// A detail that is too long only raises the flag; the save button stays usable and
// CheckClipboardFields refuses later. It ends in ClipboardFieldEdited, so callers need not call
// both.
void ClipboardDetailEdited(AppointmentsLayer& session) {
    ClipboardEntryState& s = session.appointments.quickEntries;
    const int count = DetailCharacterCount(s.extendedDetail);
    s.detailLengthCaption = QString::number(count);
    s.detailTooLong = count > MaxDetailLength;
    ClipboardFieldEdited(session);
}

ClipboardTimeClick StartClipboardTimeEntry(AppointmentsLayer& session) {
    ClipboardEntryState& s = session.appointments.quickEntries;
    if (s.keyboardTimeEntry) return ClipboardTimeClick::None;
    // Only an empty start hour is prefilled, so the next click on a time field finds it filled and
    // opens the picker. Working hours from 805 give "8" and "05": the hour stays unpadded here,
    // and saving pads it.
    if (s.presetTimes && s.fromHour.isEmpty()) {
        s.fromHour = QString::number(session.systemSettings.workHoursFrom / 100);
        s.toHour = QString::number(session.systemSettings.workHoursTo / 100);
        s.fromMinute = QString::asprintf("%.2i", session.systemSettings.workHoursFrom % 100);
        s.toMinute = QString::asprintf("%.2i", session.systemSettings.workHoursTo % 100);
        ClipboardFieldEdited(session);
        return ClipboardTimeClick::Prefilled;
    }
    session.appointments.timeRangePicker.target = 21;
    session.appointments.timeRangePicker.hourFrom = CAtoi(s.fromHour);
    session.appointments.timeRangePicker.minuteFrom = CAtoi(s.fromMinute);
    session.appointments.timeRangePicker.hourTo = CAtoi(s.toHour);
    session.appointments.timeRangePicker.minuteTo = CAtoi(s.toMinute);
    return ClipboardTimeClick::OpenPicker;
}

void TakeClipboardPickedTimes(AppointmentsLayer& session, const QStringList& texts) {
    // Fewer than four texts are no complete range, and the fields stay as they are.
    if (texts.size() < 4) return;
    ClipboardEntryState& s = session.appointments.quickEntries;
    s.fromHour = texts[0];
    s.fromMinute = texts[1];
    s.toHour = texts[2];
    s.toMinute = texts[3];
    ClipboardFieldEdited(session);
}

// Keyboard entry and the working-day preset exclude each other. The choice also goes to the
// workstation state, where PrepareClipboardEditor reads it the next time.
void SetClipboardKeyboardTimeEntry(AppointmentsLayer& session, bool ticked) {
    ClipboardEntryState& s = session.appointments.quickEntries;
    s.keyboardTimeEntry = ticked;
    if (ticked) s.presetTimes = false;
    session.workstation.timeButtonsEnabled = ticked ? 1 : 0;
}

void SetClipboardWorkingDayPreset(AppointmentsLayer& session, bool ticked) {
    ClipboardEntryState& s = session.appointments.quickEntries;
    s.presetTimes = ticked;
    // Switching keyboard entry off leaves presetTimes alone, so the tick just set survives this
    // call.
    if (ticked && s.keyboardTimeEntry) SetClipboardKeyboardTimeEntry(session, false);
}

void EmptyClipboardAtOnce(AppointmentsLayer& session) {
    ClipboardEntryState& s = session.appointments.quickEntries;
    s.kindIndex = -1;
    s.fromHour.clear();
    s.fromMinute.clear();
    s.toHour.clear();
    s.toMinute.clear();
    s.description.clear();
    s.extendedPlace.clear();
    s.extendedDetail.clear();
    // Recomputes canSave from the emptied fields and so turns it off; the line at the end has to
    // turn it on again, or the user could not close the editor by saving.
    ClipboardDetailEdited(session);
    s.kindColour = clSilver;
    EmptyClipboard(session);
    s.emptiedByX = true;
    s.canSave = true;
}

// Single fields come first, then the rules that join several of them, so the comparisons below
// work on hours and minutes that passed their own check. The range and "#" failures name no field
// to focus.
ClipboardCheckFailure CheckClipboardFields(const ClipboardEntryState& s, bool fiveMinuteGrid) {
    for (const TimeRule& rule : kTimeRules)
        if (QString text = TimeFailure(rule, FieldText(s, rule), fiveMinuteGrid); !text.isEmpty())
            return {text, rule.focus};
    const QString toMinute = s.toMinute.left(2);
    // Hour 24 exists only as 24:00.
    if (!s.toHour.isEmpty() && CAtoi(s.toHour) == 24 && !toMinute.isEmpty() && CAtoi(toMinute) != 0)
        return {QStringLiteral("Uhrzeit bis : bei Stunde 24 nur Minuten-Wert 00 möglich"),
                ClipboardEntryField::ToMinute};
    if (!s.fromHour.isEmpty() && !s.toHour.isEmpty()) {
        const int fromHour = CAtoi(s.fromHour), toHour = CAtoi(s.toHour);
        // Minutes count only when the hours are equal: 08:45 to 09:00 passes on 8 < 9, while 09:30
        // to 09:30 is refused, as an appointment needs some length.
        if (fromHour > toHour || (fromHour == toHour && CAtoi(s.fromMinute.left(2)) >= CAtoi(toMinute)))
            return {QStringLiteral("   Termin : Uhrzeit von-Wert muss < bis-Wert sein !")};
    }
    if (s.description.contains(u'#'))
        return {QStringLiteral("   Beschreibung : Das Zeichen # darf nicht verwendet werden !")};
    // Descriptions reach the month files from here: the typed rules hold.
    if (HasControlCharacter(s.description))
        return {QStringLiteral("   Beschreibung : Steuerzeichen dürfen nicht verwendet werden !"),
                ClipboardEntryField::Description};
    if (DetailCharacterCount(s.extendedDetail) > MaxDetailLength)
        return {QStringLiteral("Erweiterte Beschreibung Detail hat mehr als 180 Zeichen!"),
                ClipboardEntryField::Detail};
    return {};
}

Outcome<bool> SaveClipboardEntry(AppointmentsLayer& session) {
    ClipboardEntryState& s = session.appointments.quickEntries;
    // After "X" the clipboard is already empty and so are the fields; running the checks would
    // refuse them and keep the dialog open.
    if (s.emptiedByX) {
        s.emptiedByX = false;
        return true;
    }
    const ClipboardCheckFailure failure = CheckClipboardFields(s, session.folderSettings.fiveMinuteGrid);
    s.errorText = failure.text;
    s.Focus = failure.focus;
    if (!failure.text.isEmpty()) return false;
    // Built before the first write to the clipboard, so that a refused character leaves the old
    // contents whole.
    const Outcome<QString> built = BuildExtendedDescription(s);
    if (built.Refused()) return built.refusal;
    const QString& extended = built.value;

    AppointmentClipboardState& c = session.appointments.clipboard;
    c.AppointmentClipboardType = KindLetterOfItem(s.kindIndex);
    // Going through numbers gives typed times the stored two-digit form: "8" becomes "08".
    const int fromHour = CAtoi(s.fromHour), fromMinute = CAtoi(s.fromMinute.left(2));
    const int toHour = CAtoi(s.toHour), toMinute = CAtoi(s.toMinute.left(2));
    c.ClipboardHourFrom = TwoDigits(fromHour);
    c.ClipboardMinuteFrom = TwoDigits(fromMinute);
    c.ClipboardHourTo = TwoDigits(toHour);
    c.ClipboardMinuteTo = TwoDigits(toMinute);
    c.AppointmentClipboardDescription = LeftCharacters(s.description, MaxDescriptionLength);
    c.AppointmentClipboardExtDescription = extended;
    // An absence that covers exactly the working day is saved as a whole day, the reverse of what
    // a cut does. With working hours 800 to 1700, times of 8:00 and 17:00 give 800 and 1700 and
    // match; 8:05 gives 805 and is stored with its real times.
    const bool allDay = IsAbsenceLetter(c.AppointmentClipboardType) &&
                        fromHour * 100 + fromMinute == session.systemSettings.workHoursFrom &&
                        toHour * 100 + toMinute == session.systemSettings.workHoursTo;
    c.AppointmentClipboardEntry =
        allDay ? c.AppointmentClipboardType + kAllDayFrom + kAllDayTo + c.AppointmentClipboardDescription
               : ClipboardEntryFromParts(session);
    ColourCaptionByKind(session, c.AppointmentClipboardType, c.AppointmentClipboardDescription);
    session.appointments.clipboardCaption.Hint = ClipboardTimesText(session);
    ShowClipboardCaption(session);
    s.emptiedByX = false;
    return true;
}

// PrepareClipboardEditor does not reset this flag. Left set after "X" and a close without saving,
// it would make the next save close without storing anything.
void CloseClipboardEditor(AppointmentsLayer& session) {
    session.appointments.quickEntries.emptiedByX = false;
}

QString RecurringClipboardText(AppointmentsLayer& session) {
    ClipboardEntryState& s = session.appointments.quickEntries;
    const StringList& recurring = session.appointments.dayEditGates.RecurringClipboard;
    s.ScratchList.Clear();
    if (recurring.Count() < 5) {
        s.ScratchList.Add(QString());
        s.ScratchList.Add(QStringLiteral("Es befindet sich kein Wdk.Termin in der Zwischenablage"));
        s.ScratchList.Add(QString());
    } else {
        s.ScratchList.Add(recurring[3]);
        s.ScratchList.Add(recurring[4]);
        if (recurring.Count() > 5) s.ScratchList.Add(recurring[5]);
    }
    return s.ScratchList.Lines().join(u'\n');
}
