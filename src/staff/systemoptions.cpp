/*
 * Moves the system options between the stored name=value lines, the live values in the session and
 * the texts of the input fields. ShowSystemOptions fills the fields, and SaveSystemOptions checks
 * them group by group, taking over each accepted group into the live state and the list before it
 * stores the list. A refusal can therefore come after earlier groups are already live; the
 * snapshot functions keep and put back colours, hour ranges and switches. Switches and kind
 * colours are not read from the input but from the live settings, so they must be set there before
 * saving.
 */
#include "staff/systemoptions.h"

#include <QFile>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "staff/employees.h"
#include "staff/staffsession.h"

namespace {
QString Key(const char* stem, int n) {
    return QString::fromLatin1(stem) + QString::number(n);
}
QString OnOff(bool on) {
    return on ? QStringLiteral("an") : QStringLiteral("aus");
}

// The last value is the kind number, 0 because these refusals concern no kind name.
OptionsSaveResult Refused(const QString& text, OptionsField focus) {
    return {OptionsSaveOutcome::Invalid, text, focus, 0};
}

// The digit test and range of one hour field; empty when it passes.
QString CheckHour(const QString& text, int low, int high, const char* which) {
    const int test = IsDigitString(text);
    // toInt gives 0 for text that is no number, and 0 lies within the range 0 to 12. The digit
    // test must therefore pass as well, or "abc" would count as hour 0.
    const int value = text.toInt();
    if (test == 1 && value >= low && value <= high) return {};
    const QString name = QString::fromLatin1(which);
    if (test == -1) return QStringLiteral("Zeitraum %1  muss >= 0 sein").arg(name);
    if (test == 0) return QStringLiteral("Zeitraum %1  ist kein Ganzzahlwert").arg(name);
    return QStringLiteral("Zeitraum %1 muss >= %2 und <= %3 sein").arg(name).arg(low).arg(high);
}

// C's atoi for the HHMM text.
int LeadingNumber(const QString& text) {
    // Stops at the first character that is not a digit and ignores the rest: "0730" gives 730,
    // "8x30" gives 8, and a text without a leading digit gives 0.
    int i = 0, value = 0;
    while (i < text.size() && text[i].isDigit()) value = value * 10 + text[i++].digitValue();
    return value;
}
}  // namespace

ShownWorkTime ShowWorkTime(int hhmm, const QString& fallbackHour) {
    // The time is split by its decimal digits: 730 has three, so the hour is "7"; 1645 has four,
    // so it is "16". Other lengths, such as the single digit of 0, return the fallback hour with
    // minute item 0.
    const QString digits = QString::number(hhmm);
    int hourDigits = 0;
    if (digits.size() == 3)
        hourDigits = 1;
    else if (digits.size() == 4)
        hourDigits = 2;
    else
        return {fallbackHour, 0};
    const QChar minute = digits[hourDigits];
    // The tens digit of the minutes decides: 730 gives item 2 ("30") and 1645 gives item 3 ("45").
    // Minutes starting with another digit fall to item 0, so 1650 shows as "00".
    const int item = minute == u'1' ? 1 : minute == u'3' ? 2 : minute == u'4' ? 3 : 0;
    return {digits.left(hourDigits), item};
}

QString MinuteItemText(int item) {
    static const char* const texts[4] = {"00", "15", "30", "45"};
    // The order matches the items ShowWorkTime returns; an index outside 0 to 3 gives "00".
    return QString::fromLatin1(item >= 0 && item < 4 ? texts[item] : texts[0]);
}

DecimalText CheckDecimalText(QString& text) {
    if (text.startsWith(u'-')) return DecimalText::Negative;
    text.replace(u',', u'.');
    int points = 0;
    for (QChar c : text) {
        if (c == u'.')
            ++points;
        else if (!c.isDigit())
            return DecimalText::NotDecimal;
    }
    // "7.5.3" is no number, though every character would pass.
    return points <= 1 ? DecimalText::Decimal : DecimalText::NotDecimal;
}

namespace {
// The position here is the switch's index in OptionSwitches, for reading and writing alike.
// Reordering the entries changes which setting an index means to code that uses the array.
constexpr std::array<bool FolderSettings::*, kOptionSwitchCount> kSwitchFields = {
    &FolderSettings::fiveMinuteGrid,
    &FolderSettings::vacationInYearOverview,
    &FolderSettings::vacationByAdministratorOnly,
    &FolderSettings::sickLeaveByAdministratorOnly,
    &FolderSettings::employeeReadOnlyInForce,
    &FolderSettings::encipherAppointmentFiles,
    &FolderSettings::cloudMode,
};
}  // namespace

OptionSwitches CurrentSwitches(const FolderSettings& s) {
    OptionSwitches on{};
    for (int i = 0; i < kOptionSwitchCount; ++i) on[i] = s.*kSwitchFields[i];
    return on;
}

void SetSwitches(FolderSettings& s, const OptionSwitches& on) {
    for (int i = 0; i < kOptionSwitchCount; ++i) s.*kSwitchFields[i] = on[i];
}

SystemOptionsSnapshot TakeOptionsSnapshot(const CoreSession& core) {
    const FolderSettings& f = core.folderSettings;
    const SystemSettingsState& s = core.systemSettings;
    // The values fill the snapshot in the order its members are declared, so a new member must
    // take the same place in both.
    return {f.KindColour,  f.KindTextColour, f.frameColour, s.viewHoursFrom,
            s.viewHoursTo, s.workHoursFrom,  s.workHoursTo, CurrentSwitches(f)};
}

// Puts back the live values alone; the settings lines are not touched.
void RestoreOptionsSnapshot(CoreSession& core, const SystemOptionsSnapshot& snap) {
    FolderSettings& f = core.folderSettings;
    SystemSettingsState& s = core.systemSettings;
    f.KindColour = snap.kindColour;
    f.KindTextColour = snap.kindTextColour;
    f.frameColour = snap.frameColour;
    s.viewHoursFrom = snap.viewHoursFrom;
    s.viewHoursTo = snap.viewHoursTo;
    s.workHoursFrom = snap.workHoursFrom;
    s.workHoursTo = snap.workHoursTo;
    SetSwitches(f, snap.switches);
}

SystemOptionsShown ShowSystemOptions(const CoreSession& core) {
    const SettingsReader r(core.folderSettings.settingsLines);
    SystemOptionsShown shown;
    shown.viewFrom = r.Text(QStringLiteral("zeitraum_von"), QStringLiteral("7"));
    shown.viewTo = r.Text(QStringLiteral("zeitraum_bis"), QStringLiteral("17"));
    // A work time that cannot be split into hour and minutes shows the view hour of the same end,
    // with minute item 0.
    shown.workFrom = ShowWorkTime(core.systemSettings.workHoursFrom, shown.viewFrom);
    shown.workTo = ShowWorkTime(core.systemSettings.workHoursTo, shown.viewTo);
    shown.fullDayHours = r.Text(QStringLiteral("ganztags_std"), QStringLiteral("8.0"));
    // Kind numbers start at 1 in the keys and at 0 in the array. A kind in use without a stored
    // name shows its standard name, a spare slot shows "...".
    for (int n = 1; n <= kKindSlots; ++n)
        shown.kindNames[n - 1] =
            r.Text(Key("terminart", n), n <= kKindsInUse ? MissingKind(n).name : QStringLiteral("..."));
    return shown;
}

// The order of the steps matters: several tests compare the list's old entry with the live switch
// and must run before that entry is overwritten. Returns before StoreSettings leave the list
// unstored, though its lines and the live values may already have changed.
OptionsSaveResult SaveSystemOptions(StaffLayer& session, const SystemOptionsInput& in) {
    CoreSession& core = session;
    FolderSettings& f = core.folderSettings;
    SystemSettingsState& s = core.systemSettings;
    StringList& list = f.settingsLines;

    // A kind name ends up in a name=value line: no "#", "=" or control characters.
    for (int n = 1; n <= kKindSlots; ++n) {
        // Names are checked before anything is changed, and the result carries the number of the
        // offending slot.
        const QChar bad = FirstRefusedNameCharacter(in.kindNames[n - 1]);
        if (!bad.isNull())
            return {OptionsSaveOutcome::Invalid, RefusedCharacterText(bad), OptionsField::KindName, n};
    }

    if (in.viewFrom.isEmpty() || in.viewTo.isEmpty())
        return Refused(QStringLiteral("Bitte in beide Felder Werte eingeben !"), OptionsField::ViewHoursFrom);
    // Both bounds are inclusive: the view may start from 0 to 12 and end from 13 to 24, so the end
    // always lies after the start.
    if (QString m = CheckHour(in.viewFrom, 0, 12, "von"); !m.isEmpty())
        return Refused(m, OptionsField::ViewHoursFrom);
    if (QString m = CheckHour(in.viewTo, 13, 24, "bis"); !m.isEmpty())
        return Refused(m, OptionsField::ViewHoursTo);
    const int viewFrom = in.viewFrom.toInt(), viewTo = in.viewTo.toInt();
    // Writing the parsed number drops leading zeros, so "07" is stored as "7".
    SetSettingLine(list, QStringLiteral("zeitraum_von"), QString::asprintf("%i", viewFrom));
    SetSettingLine(list, QStringLiteral("zeitraum_bis"), QString::asprintf("%i", viewTo));
    // Whole hours become HHMM numbers, 7 giving 700 and 17 giving 1700, so that the work times
    // below can be compared with them. They must be set before those checks.
    s.viewHoursFrom = viewFrom * 100;
    s.viewHoursTo = viewTo * 100;

    if (in.workFrom.isEmpty() || in.workTo.isEmpty())
        return Refused(QStringLiteral("Arbeitszeit: Bitte in alle Felder Werte eingeben !"),
                       OptionsField::WorkHoursFrom);
    // Hour and minutes are joined as text, "7" and "30" giving "730". Empty minutes count as "00";
    // otherwise "7" would be read as 7 instead of 700.
    const QString workFromText =
        in.workFrom + (in.workFromMinutes.isEmpty() ? QStringLiteral("00") : in.workFromMinutes);
    const int workFrom = LeadingNumber(workFromText);
    // Tests the hour text by itself, because LeadingNumber would quietly cut "8x30" down to 8.
    const int fromTest = IsDigitString(in.workFrom);
    // The start may equal the view's start but must lie before noon: with a view from 7, 700
    // passes and 1200 does not.
    if (!(fromTest == 1 && workFrom >= s.viewHoursFrom && workFrom < 1200)) {
        const QString m =
            fromTest == -1 ? QStringLiteral("'Arbeitszeit von' muss >= L'Anzeigezeitraum von' sein")
            : fromTest == 0
                ? QStringLiteral("'Arbeitszeit von' ist kein Ganzzahlwert")
                : QStringLiteral("'Arbeitszeit von' muss >= L'Anzeigezeitraum von' und < 12:00 sein");
        return Refused(m, OptionsField::WorkHoursFrom);
    }
    const QString workToText =
        in.workTo + (in.workToMinutes.isEmpty() ? QStringLiteral("00") : in.workToMinutes);
    const int workTo = LeadingNumber(workToText);
    const int toTest = IsDigitString(in.workTo);
    // The mirror of the start: later than noon, and at most the view's end. With a view until 17,
    // 1700 passes while 1200 and 1715 do not.
    if (!(toTest == 1 && workTo > 1200 && workTo <= s.viewHoursTo)) {
        const QString m =
            toTest == -1 ? QStringLiteral("'Arbeitszeit bis' muss <= L'Anzeigezeitraum bis' sein")
            : toTest == 0
                ? QStringLiteral("'Arbeitszeit bis' ist kein Ganzzahlwert")
                : QStringLiteral("'Arbeitszeit bis' muss <= L'Anzeigezeitraum bis' und > 12:00 sein");
        return Refused(m, OptionsField::WorkHoursTo);
    }
    // The joined text is stored as entered, so "07" with "30" stays "0730", while the live value
    // is the number 730.
    SetSettingLine(list, QStringLiteral("arbzeit_von"), workFromText);
    SetSettingLine(list, QStringLiteral("arbzeit_bis"), workToText);
    s.workHoursFrom = workFrom;
    s.workHoursTo = workTo;

    // A copy, because CheckDecimalText rewrites its argument and the input is const.
    QString hours = in.fullDayHours;
    const auto hoursRefused = [](const QString& text) {
        // Unlike the refusals above, the text travels in the list of refusals and the message
        // field stays empty.
        return OptionsSaveResult{
            OptionsSaveOutcome::Invalid, {}, OptionsField::FullDayHours, 0, {Refusal::Stated(text)}};
    };
    if (hours.isEmpty()) return hoursRefused(QStringLiteral("Wert für Arbeitsstunden pro Tag ist leer!"));
    if (CheckDecimalText(hours) != DecimalText::Decimal)
        return hoursRefused(QStringLiteral("Wert für Arbeitsstunden pro Tag ist nicht nummerisch!"));
    const double fullDay = hours.toDouble();
    // Catches "0" and "0,00", and also a lone point, which passes the character test but converts
    // to 0.
    if (fullDay == 0.0)
        return hoursRefused(QStringLiteral("Wert für Arbeitsstunden pro Tag darf nicht 0.0 sein!"));
    const int point = hours.lastIndexOf(u'.');
    // Digits after the point: "7.75" has 2, "7.5" has 1, and "8" or "8." has 0.
    const int decimals = point < 0 ? 0 : int(hours.size()) - point - 1;
    if (decimals > 2)
        return hoursRefused(QStringLiteral("Maximal 2 Nachkommastellen sind möglich!\n( z.B. Bsp. 7,75 )"));
    // Removing the point and scaling gives exact hundredths: "7.75" becomes 775, "7.5" becomes 75
    // × 10 = 750 and "8" becomes 800. Whole numbers keep the step test free of binary rounding;
    // 775 is divisible by 5, whereas "7.77" gives 777 and is refused.
    const qint64 hundredths = QString(hours).remove(u'.').toLongLong() * (decimals == 0   ? 100
                                                                          : decimals == 1 ? 10
                                                                                          : 1);
    if (hundredths % 5 != 0)
        return hoursRefused(QStringLiteral(
            "Wert für Arbeitsstunden pro Tag nur in 0,05 - Schritten möglich!\n( z.Bsp. 7,75 )"));
    s.fullDayHours = fullDay;
    // Stores the text with its comma already turned into a point.
    SetSettingLine(list, QStringLiteral("ganztags_std"), hours);

    SetSettingLine(list, QStringLiteral("alle5min"), OnOff(f.fiveMinuteGrid));
    SetSettingLine(list, QStringLiteral("hir_urlaub"), OnOff(f.vacationInYearOverview));
    SetSettingLine(list, QStringLiteral("urladmin"), OnOff(f.vacationByAdministratorOnly));
    SetSettingLine(list, QStringLiteral("krankadmin"), OnOff(f.sickLeaveByAdministratorOnly));
    // The main site's synchronisation folds the change files into the shared
    // files and removes them; without cloud mode nobody reads them, so the
    // switch waits until none lies in the folder.
    const bool leavingCloudMode =
        !f.cloudMode && SettingsReader(list).Switch(QStringLiteral("cachemodus"), false);
    // True when the live switch is off but the list still says on, which is why the list's entry
    // must not be written before this point.
    if (leavingCloudMode) {
        if (const QStringList files = ChangeFilesInFolder(core); !files.isEmpty()) {
            // The list still holds the old "an", so the live switch is turned back to agree with
            // it. The method returns without storing anything.
            f.cloudMode = true;
            return {OptionsSaveOutcome::CloudModeKept,
                    {},
                    OptionsField::None,
                    0,
                    {Refusal::Stated(CloudModeInUseText(files))}};
        }
    }
    SetSettingLine(list, QStringLiteral("cachemodus"), OnOff(f.cloudMode));
    // What the main site had folded by now, as this folder's histories tell
    // it: no copy of the folder that lacks it is written after the switch.
    // Back in cloud mode, or with histories written in another form from now
    // on, their lengths tell nothing any more.
    const bool formChanges =
        SettingsReader(list).Switch(QStringLiteral("cryptmodus"), false) != f.encipherAppointmentFiles;
    // Leaving cloud mode with an unchanged file form records the histories; leaving with a changed
    // form sets an empty text. When cloud mode is on, or just the form changes, an entry already
    // present is emptied, but none is added for the purpose.
    if (leavingCloudMode || f.cloudMode || formChanges)
        if (leavingCloudMode || SettingsReader(list).Has(kHistoriesAtSwitchKey))
            SetSettingLine(list, kHistoriesAtSwitchKey,
                           leavingCloudMode && !formChanges ? HistoriesAtSwitch(core) : QString());
    if (f.cloudMode) {
        // The path is joined without a separator, so it must end with one. An existing counter
        // file keeps its content; a missing one is created empty. If another workstation creates
        // it between the test and the open, the exclusive open fails and the save is refused.
        const QString counter = core.dataFolder.path + QStringLiteral("dxnum.vld");
        QFile file(counter);
        // Created exclusively: an existing name, also a dangling link, is never followed.
        if (!QFile::exists(counter) && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            OptionsSaveResult failed{
                OptionsSaveOutcome::CloudCounterFailed,
                {},
                OptionsField::None,
                0,
                {Refusal::Stated(QStringLiteral("Datei für Cloud-Modus kann nicht angelegt werden"))}};
            // Nothing unsaved may stay live: the list is read afresh.
            if (Refusal r = ReloadSettings(session)) failed.refusals.push_back(r);
            return failed;
        }
    }
    // Written after formChanges was worked out, since that compares this entry's old value with
    // the live switch.
    SetSettingLine(list, QStringLiteral("cryptmodus"), OnOff(f.encipherAppointmentFiles));
    core.main.status.encipheredMarkVisible = f.encipherAppointmentFiles;
    SetSettingLine(list, QStringLiteral("erw_rechte"), OnOff(f.employeeReadOnlyInForce));
    for (int n = 1; n <= kKindSlots; ++n) {
        // The name comes from the input, whereas both colours come from the live settings.
        SetSettingLine(list, Key("terminart", n), in.kindNames[n - 1]);
        SetSettingLine(list, Key("farbe", n), QString::number(f.KindColour[n - 1]));
        SetSettingLine(list, Key("vfarbe", n), QString::number(f.KindTextColour[n - 1]));
    }
    // The frame colour is taken from the input, so here the live value follows the list.
    SetSettingLine(list, QStringLiteral("rahmenfarbe"), QString::number(in.frameColour));
    f.frameColour = in.frameColour;
    // The list is stored once, after all checks have passed, so a refused input never reaches this
    // call.
    MarkedSave stored = StoreSettings(session, {});
    OptionsSaveResult result{stored.saved ? OptionsSaveOutcome::Saved : OptionsSaveOutcome::WriteFailed,
                             {},
                             OptionsField::None,
                             0};
    // Reported separately from the outcome, so even a saved result can carry a refusal.
    if (stored.refusal) result.refusals.push_back(stored.refusal);
    // The second look for change files matters only once the switch-off has actually been stored.
    if (!stored.saved || !leavingCloudMode) return result;
    // A workstation that wrote a change file before it could see the switch
    // keeps it (one that saw the switch takes its file back): cloud mode
    // goes on, so that the file is folded and read; the rest stays saved.
    if (const QStringList files = ChangeFilesInFolder(core); !files.isEmpty()) {
        f.cloudMode = true;
        // The stored list now says "aus", so turning the live switch back is not enough: the entry
        // is set to "an" and the list stored again.
        SetSettingLine(list, QStringLiteral("cachemodus"), OnOff(true));
        MarkedSave again = StoreSettings(session, {});
        // If the second store succeeds, the outcome stays Saved, and the refusal added next tells
        // the user that cloud mode remained on.
        if (!again.saved) result.outcome = OptionsSaveOutcome::WriteFailed;
        result.refusals.push_back(Refusal::Stated(CloudModeInUseText(files)));
        if (again.refusal) result.refusals.push_back(again.refusal);
    }
    return result;
}
