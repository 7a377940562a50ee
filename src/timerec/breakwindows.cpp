/*
 * Converts break windows between dialog rows and 16-character setting values, checks them, and
 * stores them together with the flags of the external kinds. BreakRowOf takes a value apart and
 * CheckBreakRow builds one after its checks. Both savers follow one order: prepare the values,
 * copy the settings list, store, then either take the values into the system settings or put the
 * copy back.
 */
#include "timerec/breakwindows.h"

#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/systemsettings.h"
#include "timerec/timerecordingsession.h"

namespace {

// A field as a decimal number; an empty or non-numeric text counts 0.
int NumberOf(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Only quarter hours can result: any tens digit other than 1, 3 or 4 reads as "00".
QString MinuteOfTens(QChar tens) {
    if (tens == u'1') return QStringLiteral("15");
    if (tens == u'3') return QStringLiteral("30");
    if (tens == u'4') return QStringLiteral("45");
    return QStringLiteral("00");
}

}  // namespace

QString DefaultBreakWindow(int index) {
    return QString::fromLatin1(kDefaultBreakWindows[index]);
}

BreakRow BreakRowOf(const QString& value) {
    // Padding with zeros and cutting to 16 keeps the fixed positions below within the text, even
    // for an empty value.
    const QString v = value.leftJustified(16, u'0', true);
    BreakRow r;
    r.active = v[1] == u'1';
    // "0103012001400090" reads as active, 30 minutes, from 12:00 to 14:00. The last three
    // characters are not read, as BreakFreeMinutes works them out again.
    r.duration = QString::number(NumberOf(v.mid(2, 3)));
    r.fromHour = QString::number(NumberOf(v.mid(5, 2)));
    r.fromMinute = MinuteOfTens(v[7]);
    r.toHour = QString::number(NumberOf(v.mid(9, 2)));
    r.toMinute = MinuteOfTens(v[11]);
    return r;
}

int BreakFreeMinutes(const BreakRow& r) {
    return (NumberOf(r.toHour) * 60 + NumberOf(r.toMinute)) -
           (NumberOf(r.fromHour) * 60 + NumberOf(r.fromMinute)) - NumberOf(r.duration);
}

BreakRowCheck CheckBreakRow(int row, const BreakRow& in) {
    const QString n = QString::number(row);
    BreakRowCheck c;
    if (in.duration.isEmpty()) {
        c.error = QStringLiteral("Keine Pausendauer %1 eingegeben").arg(n);
    } else if (in.duration.startsWith(u'-')) {
        c.error = QStringLiteral("Pausendauer %1 muss > 0 und <= 300 sein").arg(n);
    } else if (IsDigitString(in.duration) != 1) {
        c.error = QStringLiteral("Pausendauer %1 ist kein Ganzzahlwert").arg(n);
    } else if (in.fromHour.isEmpty() || in.toHour.isEmpty()) {
        c.error = QStringLiteral("Pausen-Zeitraum %1 : Bitte in alle Felder Werte eingeben !").arg(n);
    } else if (NumberOf(in.duration) > 300) {
        c.error = QStringLiteral("Pausendauer %1 muss >= 0 und <= 300 sein").arg(n);
    } else {
        // Both times become minutes since midnight, so 12:30 is 750. A window past midnight is
        // refused because its end is smaller than its start.
        const int start = NumberOf(in.fromHour) * 60 + NumberOf(in.fromMinute);
        const int end = NumberOf(in.toHour) * 60 + NumberOf(in.toMinute);
        if (end < start)
            c.error = QStringLiteral("Pausen-Zeitraum %1 'bis' muss >= L'von' sein !").arg(n);
        else if (end - start < NumberOf(in.duration))
            c.error = row == 1 ? QStringLiteral("Pausen-Zeitraum 1 muss >= Pausendauer 1 sein !")
                               : QStringLiteral("Pausen-Zeitraum %1 muss >= Pausendauer sein !").arg(n);
    }
    if (!c.error.isEmpty()) return c;
    // The range checks have passed, so the free minutes are not negative and their field carries
    // no minus sign. 30 minutes within 12:00 to 14:00 leave 120 - 30 = 90, written as "090".
    c.value = QString::asprintf("%2.2s%3.3i%4.4i%4.4i%3.3i", in.active ? "01" : "00", NumberOf(in.duration),
                                NumberOf(in.fromHour) * 100 + NumberOf(in.fromMinute),
                                NumberOf(in.toHour) * 100 + NumberOf(in.toMinute), BreakFreeMinutes(in));
    return c;
}

BreakSaveResult SaveBreakWindows(TimeRecordingLayer& session, const std::array<BreakRow, 3>& rows) {
    std::array<QString, 3> values;
    // All three rows must pass before anything is stored; the first failing row ends the save with
    // its text.
    for (int i = 0; i < 3; ++i) {
        const BreakRowCheck c = CheckBreakRow(i + 1, rows[i]);
        if (!c.error.isEmpty()) return {BreakSave::Refused, c.error};
        values[i] = c.value;
    }
    const StringList before = session.folderSettings.settingsLines;
    MarkedSave stored = StoreSettings(session, {{QStringLiteral("pausenzeit1"), values[0]},
                                                {QStringLiteral("pausenzeit2"), values[1]},
                                                {QStringLiteral("pausenzeit3"), values[2]}});
    if (!stored.saved) {
        session.folderSettings.settingsLines = before;
        return {BreakSave::SaveFailed, QString(), stored.refusal};
    }
    SystemSettingsState& s = session.systemSettings;
    s.breakWindow1 = values[0];
    s.breakWindow2 = values[1];
    s.breakWindow3 = values[2];
    return {BreakSave::Saved, QString(), stored.refusal};
}

QString NormalizedExternalFlags(const QString& flags) {
    // "1111111" is padded to "111111100000" and, with indexes 4 and 5 cleared, returned as
    // "111100100000". Padding first also makes those two indexes valid for short input.
    QString f = flags.leftJustified(12, u'0', true);
    for (QChar& c : f)
        if (c != u'1') c = u'0';
    f[4] = f[5] = u'0';
    return f;
}

MarkedSave SaveExternalKinds(TimeRecordingLayer& session, const QString& flags) {
    const QString value = NormalizedExternalFlags(flags);
    const StringList before = session.folderSettings.settingsLines;
    MarkedSave stored = StoreSettings(session, {{QStringLiteral("extzeitbox"), value}});
    if (stored.saved)
        session.systemSettings.externalTimeTypeFlags = value;
    else
        session.folderSettings.settingsLines = before;
    return stored;
}
