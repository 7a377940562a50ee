/*
 * Turns the change records of a month into the rows and the text version the overview shows. A
 * record is one line of fields separated by '#'; the lines are read and reversed, then masked,
 * then filtered, and only after that split into cells, so a search runs over what is shown and not
 * over a hidden description. Nothing is kept between the calls: each step takes the list the step
 * before it returned. List and text version get their lines from the same row function and so
 * agree column by column. Saving adds a date line and leaves the writing to the export module.
 */
#include "recurring/changehistoryviewer.h"

#include <QFile>

#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/textcut.h"
#include "recurring/monthexport.h"
#include "recurring/recurringsession.h"

namespace {

// Fields 0 to 9: code digits, change time, user, password digit, function, employee, date, kind,
// time and description.
constexpr int kFieldCount = 10;

// Lets ChangeRowOf index f[0] to f[9] without a size check: "3#a" becomes "3", "a" and eight empty
// strings, and even an empty record gives ten fields.
QStringList FieldsOf(const QString& record) {
    QStringList fields = record.split(u'#');
    while (fields.size() < kFieldCount) fields << QString();
    return fields;
}

// Only the first character decides. An empty field or another character gives "-", which differs
// from the "---" of digit 9; the legend in ChangeHistoryText explains these abbreviations and has
// to change with them.
QString PasswordAbbreviation(const QString& field) {
    switch (field.isEmpty() ? 0 : field[0].unicode()) {
        case u'0':
            return QStringLiteral("Ma");
        case u'1':
            return QStringLiteral("TAd");
        case u'2':
            return QStringLiteral("KAd");
        case u'3':
            return QStringLiteral("UAd");
        case u'5':
            return QStringLiteral("SAd");
        case u'9':
            return QStringLiteral("---");
        default:
            return QStringLiteral("-");
    }
}

// As wide as a textLine of ChangeRowOf: padded fields of 12, 10, 3, 2, 10, 10, 16, 14 and 60
// characters make 137, six single marks and fifteen blanks bring it to 158.
QString Dashes() {
    return QString(158, u'-');
}

}  // namespace

// The name for March 2024 is "gv202403.vld". It is appended to the folder path without a
// separator, so the path must already end in one.
Outcome<QStringList> ChangeRecordsOfMonth(RecurringLayer& session, int year, int month) {
    const QString path = session.dataFolder.path + QString::asprintf("gv%4.4i%2.2i.vld", year, month);
    StringList lines;
    if (QFile::exists(path))
        if (Refusal r = LoadData(session, path, lines)) return r;
    QStringList newestFirst;
    // The file is taken to hold its records in the order the changes were made; walking it
    // backwards needs no comparison of times.
    for (auto it = lines.Lines().crbegin(); it != lines.Lines().crend(); ++it) newestFirst << *it;
    return newestFirst;
}

// Field 9 is the description and field 5 the employee whose rule decides. A record with fewer than
// ten fields has no description to mask and passes unchanged.
QStringList ShownChangeRecords(const QStringList& records, const ShowsPrivate& showsPrivate) {
    QStringList shown;
    for (const QString& record : records) {
        QStringList fields = record.split(u'#');
        // An empty ShowsPrivate counts as "does not show"; calling it without this test would
        // throw.
        if (fields.size() > 9 && IsPrivateDescription(fields[9]))
            fields[9] = MaskedDescription(fields[9], showsPrivate && showsPrivate(fields[5]));
        shown << fields.join(u'#');
    }
    return shown;
}

QStringList FilterChangeRecords(const QStringList& shownRecords, const QString& searchText) {
    if (searchText.isEmpty()) return shownRecords;
    // Both sides are cut before comparing: of a search text of 20 characters the first 14 decide.
    // The record is searched as one string, with its code digits and '#' signs.
    const QString wanted = LeftCharacters(searchText, 14).toLower();
    QStringList hits;
    for (const QString& record : shownRecords)
        if (LeftCharacters(record, 160).toLower().contains(wanted)) hits << record;
    return hits;
}

// The code in field 0 drives the row: digit 0 says what happened (1 deleted, 2 new, 3 changed), a
// '1' at position 1, 2, 3, 4 or 5 marks kind, time, description, extended description or date.
// With "300001" the row gets 'Ø' and a '>' in cell 5, before the date in cell 6.
ChangeHistoryRow ChangeRowOf(const QString& record) {
    const QStringList f = FieldsOf(record);
    const QString code = f[0];
    // A code shorter than six digits is allowed; the missing positions count as unchanged.
    auto codeAt = [&](int i) { return code.size() > i && code[i] == u'1'; };
    ChangeHistoryRow row;
    // The array's own initial value is 0, which is ChangeSymbol::Deleted, so cells without a
    // symbol need None set explicitly.
    row.cellSymbols.fill(ChangeSymbol::None);
    QChar first = u' ';
    switch (code.isEmpty() ? 0 : code[0].unicode()) {
        case u'1':
            row.symbol = ChangeSymbol::Deleted;
            first = u'-';
            break;
        case u'2':
            row.symbol = ChangeSymbol::New;
            first = u'+';
            break;
        case u'3':
            row.symbol = ChangeSymbol::Changed;
            first = QChar(0x00D8);
            break;
        default:
            break;
    }
    row.cells[0] = f[1];
    row.cells[1] = f[2];
    row.cells[2] = PasswordAbbreviation(f[3]);
    row.cells[3] = f[4];
    row.cells[4] = f[5];
    // Date, kind, time and description, each behind its marker.
    const int codeIndex[] = {5, 1, 2, 3};
    std::array<QChar, 5> markers;
    for (int i = 0; i < 4; ++i) {
        const bool changed = codeAt(codeIndex[i]);
        row.cellSymbols[5 + 2 * i] = changed ? ChangeSymbol::Property : ChangeSymbol::None;
        row.cells[5 + 2 * i] = changed ? QStringLiteral(">") : QStringLiteral(" ");
        row.cells[6 + 2 * i] = f[6 + i];
        markers[i] = changed ? u'>' : u' ';
    }
    // The record has no field for the extended description, so column 13 carries only the mark
    // that it changed.
    const bool extended = codeAt(4);
    row.cellSymbols[13] = extended ? ChangeSymbol::Changed : ChangeSymbol::None;
    row.cells[13] = extended ? QStringLiteral(">") : QStringLiteral(" ");
    markers[4] = extended ? u'>' : u' ';
    auto pad = [](const QString& s, int n) { return FitCharacters(s, n); };
    // The widths here must stay in step with the column heading in ChangeHistoryText and with the
    // length of Dashes.
    row.textLine = QString(first) + u' ' + pad(f[1], 12) + u' ' + pad(f[2], 10) + u' ' +
                   pad(row.cells[2], 3) + u' ' + pad(f[4], 2) + QStringLiteral("  ") + pad(f[5], 10) + u' ' +
                   markers[0] + u' ' + pad(f[6], 10) + u' ' + markers[1] + u' ' + pad(f[7], 16) + u' ' +
                   markers[2] + u' ' + pad(f[8], 14) + u' ' + markers[3] + u' ' + pad(f[9], 60) + u' ' +
                   markers[4];
    return row;
}

QString ChangeMonthCaption(int year, int month) {
    return QString::asprintf("%2.2i / %4.4i", month, year);
}

// A step that would leave the range returns the date unchanged, so December 2030 plus one stays
// December 2030. Starting from the first of a month, addMonths never has to shorten the day.
QDate StepChangeMonth(const QDate& firstOfMonth, int step) {
    const QDate next = firstOfMonth.addMonths(step);
    if (next.year() < 1980 || next.year() > 2030) return firstOfMonth;
    return next;
}

QStringList ChangeHistoryText(const QString& monthCaption, const QString& searchText,
                              const QStringList& filteredRecords) {
    QStringList text;
    // Without records there is no heading or legend either, and SaveChangeHistoryText then adds no
    // date line.
    if (filteredRecords.isEmpty()) return text;
    text << QString() << QString()
         << QStringLiteral("Termine mit Änderungs-Datum in Monat  %1").arg(monthCaption) << QString()
         << Dashes() << QString();
    if (!searchText.isEmpty()) text << QStringLiteral("Suchbegriff :  %1").arg(searchText) << QString();
    text << QStringLiteral(
                "Geändert am    von        PW Fkt. Geänderter Termin                            von-bis      "
                "    "
                "Beschreibung                                                +T")
         << QString();
    for (const QString& record : filteredRecords) text << ChangeRowOf(record).textLine;
    text << QString() << Dashes() << QString() << QStringLiteral("Erläuterungen zur Übersicht:") << QString()
         << QStringLiteral("Symbole in Spalte 'Geändert am'") << QString()
         << QStringLiteral("'+' = Termin neu erfasst") << QStringLiteral("'-' = Termin gelöscht")
         << QStringLiteral("'Ø' = Termin geändert (Angezeigt werden die Werte vor der Änderung)")
         << QStringLiteral("'>' = Die Termineigenschaft wurde geändert") << QString()
         << QStringLiteral("Geändert von : Es wird der Windows-Benutzername angezeigt.") << QString()
         << QStringLiteral("Spalte PW : Die Abkürzungen für verwendete Passworte bedeuten:") << QString()
         << QStringLiteral("Ma  = Mitarbeiter") << QStringLiteral("TAd = Termin-Administrator")
         << QStringLiteral("KAd = Krank-Administrator") << QStringLiteral("UAd = Urlaubsadministrator")
         << QStringLiteral("SAd = System-Administrator") << QStringLiteral("--- = Ohne Passwort möglich")
         << QString()
         << QStringLiteral("Spalte Fkt. : Die Abkürzungen für die Art der Terminbearbeitung bedeuten:")
         << QString() << QStringLiteral("SE = mit Fkt. Schnelleingabe")
         << QStringLiteral("KT = mit Fkt. Kranktermin")
         << QStringLiteral("TA = mit Fkt. 'Termin kopieren/ausschneiden/einfügen'")
         << QStringLiteral("TL = mit Fkt. 'Termine löschen'")
         << QStringLiteral("FE = im Formular 'Einmalige Termine'")
         << QStringLiteral("FW = im Formular 'Wdk.Termine'")
         << QStringLiteral("IC = mit Fkt. 'ics-Datei importieren' eingelesen ( iCal )") << QString()
         << QStringLiteral("OD = mit Erweiterung Outlook-Datenaustausch eingelesen")
         << QStringLiteral("WE = mit Erweiterung WEB eingelesen") << QString();
    return text;
}

// The 'h' stands between hour and minute because Windows file names cannot hold a colon: 5 March
// 2024, 14:07 ends in "_05032024_14h07.txt".
QString ChangeHistoryFileName(const QDateTime& now) {
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("Liste_TerminAenderungen_Stand_%2.2i%2.2i%4.4i_%2.2ih%2.2i.txt", d.day(),
                             d.month(), d.year(), t.hour(), t.minute());
}

bool SaveChangeHistoryText(const QString& path, QStringList text, const QDateTime& now) {
    const QDate d = now.date();
    const QTime t = now.time();
    const QString stamp = QString::asprintf("VELORIN PRO - Stand %2.2i.%2.2i.%4.4i %2.2i:%2.2i", d.day(),
                                            d.month(), d.year(), t.hour(), t.minute());
    // Goes in as the second line, between the two blank lines ChangeHistoryText starts with. The
    // list is a copy, so the caller's text stays without the stamp.
    if (!text.isEmpty()) text.insert(qMin(1, int(text.size())), stamp);
    return SaveExportText(path, text);
}

// Expects "DD.MM.YY"; years from 80 belong to the 1900s, those below to the 2000s. "05.03.24"
// gives 5 March 2024 and a key starting "20240305". Parts that are not numbers become 0 and fail
// the validity test.
std::optional<ChangedDay> DayOfChangeRecord(const QString& employee, const QString& date) {
    if (date.startsWith(u'w') || date.size() < 8) return std::nullopt;
    const int yy = date.mid(6, 2).toInt();
    const QDate day(yy >= 80 ? 1900 + yy : 2000 + yy, date.mid(3, 2).toInt(), date.left(2).toInt());
    if (!day.isValid()) return std::nullopt;
    return ChangedDay{day.toString(QStringLiteral("yyyyMMdd")) + CutEmployeeKey(employee), day};
}
