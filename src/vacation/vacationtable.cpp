/*
 * Computes the yearly vacation accounts of all listed employees and brings them into several
 * forms: fixed-width text, a list of planned days, an Excel workbook and the account lines of the
 * next year. The table is built first and the other outputs read from it. Account lines are text
 * of the form key=value, where the value is made of seven-character figures each closed by #, so
 * the positions 0, 8 and 16 carry meaning throughout. Changes to account files go through a save
 * that reports a refusal, and the carry into the next year also runs under that year's lock.
 */
#include "vacation/vacationtable.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/listedit.h"
#include "core/lockfiles.h"
#include "core/presence.h"
#include "core/textcut.h"
#include "office/excel.h"
#include "vacation/accountdialog.h"

namespace {
const QString kGroupDash = u' ' + QString(89, u'-');

// The name goes through PadCharacters so that umlauts do not shift the columns. The signs between
// the figures spell out the sum: carry-over + correction + entitlement = total - planned =
// remaining.
QString TableLine(const QString& name, const VacationTableRow& r) {
    // printf's width counts bytes: the name is padded to 20 characters here.
    return QStringLiteral("  ") + PadCharacters(name, 20) +
           QString::asprintf("    %8.1f  +%8.1f  +%8.1f  =%8.1f  -%8.1f  =%8.1f", r.carryOver, r.correction,
                             r.entitlement, r.total, r.planned, r.remaining);
}

// Cuts one figure out of an account value; the # at position 7 or 15 is left out. A value that is
// too short or empty gives seven blanks, so lines put together from these parts keep their
// positions.
QString Field(const QString& value, int from) {
    return value.mid(from, 7).leftJustified(7, u' ');
}
}  // namespace

// employees and names run in parallel; where a name is missing the key is shown instead. The total
// and the remaining days are computed here and not read from the accounts.
VacationTable BuildVacationTable(int year, const QStringList& employees, const QStringList& names,
                                 const StringList& accounts, const RemainingVacationState& planned) {
    VacationTable t;
    t.year = year;
    for (int i = 0; i < employees.size(); ++i) {
        VacationTableRow r;
        r.key = employees[i];
        r.name = names.value(i, r.key);
        const AccountFigures f = AccountOf(accounts, r.key);
        r.carryOver = f.CarryOver;
        r.correction = f.Correction;
        r.entitlement = f.Entitlement;
        r.total = r.carryOver + r.correction + r.entitlement;
        r.planned = PlannedOf(planned, r.key);
        r.remaining = r.total - r.planned;
        // The line is set before a row and not after it: with 12 employees it stands before the
        // seventh, and the closing one below follows the twelfth without doubling.
        if (i > 0 && i % 6 == 0) t.TableText << kGroupDash;
        t.TableText << TableLine(r.name, r);
        // An intermediate format with its own order: entitlement at position 0, remaining days at
        // 8, as in "   30.0#   12.5#". CarriedAccounts reads it by these positions, so width and
        // order must change in both places.
        t.CarryOverFigures << r.key + QString::asprintf("=%7.1f#%7.1f#", r.entitlement, r.remaining);
        t.sums.carryOver += r.carryOver;
        t.sums.correction += r.correction;
        t.sums.entitlement += r.entitlement;
        t.sums.total += r.total;
        t.sums.planned += r.planned;
        t.sums.remaining += r.remaining;
        t.rows << r;
    }
    // The widths and signs repeat those of TableLine so that the sums stand below their columns.
    t.TableText << kGroupDash
                << QString::asprintf(
                       "  Summen                  %8.1f  +%8.1f  +%8.1f  =%8.1f  -%8.1f  =%8.1f",
                       t.sums.carryOver, t.sums.correction, t.sums.entitlement, t.sums.total, t.sums.planned,
                       t.sums.remaining)
                << kGroupDash;
    return t;
}

// plannedDays holds up to two lines per employee: the key with the total, and the key with a
// leading underscore with the single days. Either may be missing and is then left out of the
// output.
QStringList PlannedDaysListLines(const VacationTable& table, const StringList& plannedDays) {
    const QString dash = u' ' + QString(72, u'-');
    QStringList lines{QString(), QString(),
                      dash,      QString::asprintf(" Übersicht verplante Urlaubstage %.4i", table.year),
                      dash,      QString()};
    for (int n = 1; n <= table.rows.size(); ++n) {
        const VacationTableRow& r = table.rows[n - 1];
        lines << QString::asprintf(" %-.3i  ", n) + r.name;
        const int total = plannedDays.IndexOfName(r.key);
        if (total >= 0)
            lines << QStringLiteral(" Verplante Urlaubstage = ") + plannedDays.ValueFromIndex(total)
                  << QString();
        const int codes = plannedDays.IndexOfName(u'_' + r.key);
        if (codes >= 0) {
            const QString value = plannedDays.ValueFromIndex(codes);
            // Five characters per day: the first gives the size, the next two pairs the date.
            // "21503" is printed as " 15.03.  1.0"; any first character but 2 counts as half a
            // day. An incomplete group at the end is dropped, so a value of 12 characters gives
            // two lines.
            for (int i = 0; i + 5 <= value.size(); i += 5) {
                const QString code = value.mid(i, 5);
                lines << QStringLiteral(" %1.%2.  %3")
                             .arg(code.mid(1, 2), code.mid(3, 2),
                                  code.startsWith(u'2') ? QStringLiteral("1.0") : QStringLiteral("0.5"));
            }
        }
        lines << QString() << dash;
    }
    return lines;
}

// For the year 2025, saved on 3 May 2024 at 09:05, this gives "urlaub_2025_03052024_09h05.xlsx". A
// second save within the same minute gets the same name.
QString VacationWorkbookName(int year, const QDateTime& now) {
    return QString::asprintf("urlaub_%.4i_%.2i%.2i%.4i_%.2ih%.2i.xlsx", year, now.date().day(),
                             now.date().month(), now.date().year(), now.time().hour(), now.time().minute());
}

// Carry-over, correction, entitlement and planned days are written as figures, while totals and
// remaining days are formulas, so the sheet recalculates when someone edits it. The result tells
// whether saving worked; if Excel could not be opened, nothing else is attempted.
bool SaveVacationWorkbook(TExcelRemoteControl& excel, const VacationTable& t, const QString& path,
                          const QDateTime& now) {
    excel.ExcelOpen(false);
    if (!excel.ExcelIsOpen) return false;
    const QString sheet = QString::asprintf("urlaub_%.4i", t.year);
    ExcelWorkbook* wb = excel.ExcelAddWorkbook(1);
    excel.ExcelAddSheet(sheet, wb);
    auto cell = [&](int row, int column, const QString& text) {
        excel.ExcelSetCell(sheet, row, column, text, wb);
    };
    auto formula = [&](const QString& range, const QString& text) {
        excel.ExcelSetFormula(sheet, range, text, wb);
    };
    // Column C holds names as text; set before the names are written.
    excel.ExcelFormatColumn(sheet, QStringLiteral("C:C"), QStringLiteral("@"), wb);
    cell(2, 3, QString::asprintf("Urlaubsübersicht %.4i", t.year));
    excel.ExcelSetFontSize(sheet, QStringLiteral("C2"), 12, wb);
    excel.ExcelSetBold(sheet, QStringLiteral("C2"), wb);
    cell(2, 7, QStringLiteral("[ Tage ]"));
    cell(2, 9,
         QString::asprintf("'Stand: %2.2i.%2.2i.%4.4i %.2i:%.2i", now.date().day(), now.date().month(),
                           now.date().year(), now.time().hour(), now.time().minute()));
    excel.ExcelAlignRight(sheet, QStringLiteral("I2"), wb);
    // The leading apostrophe makes Excel take the entry as text.
    cell(4, 1, QStringLiteral("'   "));
    cell(4, 2, QStringLiteral("'   "));
    const char* const head4[] = {"Mitarbeiter",    "Übertrag", "Korrektur-",  "Anspruch",
                                 "Gesamtsanpruch", "Verplant", "Restanspruch"};
    const char* const head5[] = {nullptr, "Vorjahr", "tage", "lfd.Jahr", "lfd.Jahr", "lfd.Jahr", "lfd.Jahr"};
    // Numbers the columns and shows how 4 and 6 are derived. Without the apostrophes "1" and its
    // like would be entered as numbers. A null entry leaves the cell untouched.
    const char* const head6[] = {nullptr, "'1", "'2", "'3", "'1+2+3 = 4", "'5", "'4-5 = 6"};
    for (int i = 0; i < 7; ++i) {
        cell(4, 3 + i, QString::fromUtf8(head4[i]));
        if (head5[i]) cell(5, 3 + i, QString::fromUtf8(head5[i]));
        if (head6[i]) cell(6, 3 + i, QString::fromUtf8(head6[i]));
    }
    const int first = 7;
    // With 10 employees the rows run from 7 to 16, row 17 stays free, the sums stand in 18 and the
    // check in 19.
    const int last = first + t.rows.size() - 1;
    auto figure = [](double v) { return QString::asprintf("%.1f", v); };
    for (int i = 0; i < t.rows.size(); ++i) {
        const VacationTableRow& r = t.rows[i];
        const int row = first + i;
        cell(row, 2, QString::number(i + 1));
        cell(row, 3, r.name.trimmed());
        cell(row, 4, figure(r.carryOver));
        cell(row, 5, figure(r.correction));
        cell(row, 6, figure(r.entitlement));
        cell(row, 8, figure(r.planned));
        formula(QString::asprintf("G%i", row), QString::asprintf("=D%i+E%i+F%i", row, row, row));
        formula(QString::asprintf("I%i", row), QString::asprintf("=G%i-H%i", row, row));
    }
    const int sums = last + 2, check = last + 3;
    cell(sums, 3, QStringLiteral("Summen vertikal"));
    for (char c = 'D'; c <= 'I'; ++c)
        formula(QString::asprintf("%c%i", c, sums),
                QString::asprintf("=SUMME(%c%i:%c%i)", c, first, c, last));
    cell(check, 3, QStringLiteral("Kontrolle horizontal"));
    // Calculates the total across the sums row, whereas the cell above adds column G downwards.
    // Both ways must give the same figure; the same holds for column I.
    formula(QString::asprintf("G%i", check), QString::asprintf("=D%i+E%i+F%i", sums, sums, sums));
    formula(QString::asprintf("I%i", check), QString::asprintf("=G%i-H%i", sums, sums));

    excel.ExcelSetPaletteColor(0xE7E7E7);
    for (const QString& range : {QStringLiteral("C4:I6"), QString::asprintf("C7:C%i", last),
                                 QString::asprintf("C%i:C%i", sums, check)})
        excel.ExcelSetRangeColor(sheet, range, 30, wb);
    excel.ExcelAlignCenter(sheet, QStringLiteral("C4:I6"), wb);
    excel.ExcelFormatCell(sheet, QString::asprintf("D7:I%i", check), QStringLiteral("0,00"), wb);
    excel.ExcelAutoFitColumn(sheet, QStringLiteral("A:I"), wb);
    constexpr int left = 1 << 1, right = 1 << 2, top = 1 << 3, bottom = 1 << 4;
    // The result of setting a border is dropped on purpose of the cast: a missing line does not
    // make the save count as failed.
    auto border = [&](const QString& range, int edges) {
        (void)excel.ExcelSetBorders(sheet, range, 15, 1, edges, wb);
    };
    border(QStringLiteral("C4:I4"), top);
    border(QStringLiteral("C6:I6"), bottom);
    for (int row = first; row <= last; ++row) border(QString::asprintf("C%i:K%i", row, row), bottom);
    border(QString::asprintf("C%i:I%i", last + 1, last + 1), bottom);
    border(QString::asprintf("C%i:I%i", sums, sums), bottom);
    border(QString::asprintf("C4:K%i", last), left);
    border(QString::asprintf("C%i:K%i", sums, check), left);
    border(QString::asprintf("K4:K%i", last), right);
    border(QString::asprintf("K%i:K%i", sums, check), right);

    // The outcome is kept first, so that the workbook is closed and Excel ended after a failed
    // save too.
    const bool saved = excel.ExcelSaveAs(path, false, wb) == 1;
    (void)excel.ExcelCloseWorkbook(path);
    excel.ExcelQuit();
    return saved;
}

// Replaces the carry-over, the entitlement or both, as chosen, and keeps the next year's
// correction in either case. With "    5.0#    1.0#   30.0#" there and 12.5 days remaining,
// choosing the remaining days alone gives "   12.5#    1.0#   30.0#". Lines of employees outside
// the table stay as they are; employees without a line get a new one, with blanks for what is not
// known.
StringList CarriedAccounts(const StringList& nextYear, const VacationTable& table,
                           const CarryChoice& choice) {
    StringList lines = nextYear;
    const StringList figures(table.CarryOverFigures);
    for (const VacationTableRow& r : table.rows) {
        const int i = lines.IndexOfName(r.key);
        const QString next = i >= 0 ? lines.ValueFromIndex(i) : QString();
        const QString nextCarry = Field(next, 0), nextCorrection = Field(next, 8),
                      nextEntitlement = Field(next, 16);
        const int f = figures.IndexOfName(r.key);
        const QString own = f >= 0 ? figures.ValueFromIndex(f) : QString();
        // The two sources differ in layout: the remaining days stand at 8 in the table's figures,
        // but the carry-over they become stands at 0 in the account line.
        const QString carry = choice.remaining ? Field(own, 8) : nextCarry;
        const QString entitlement = choice.entitlement ? Field(own, 0) : nextEntitlement;
        const QString value = carry + u'#' + nextCorrection + u'#' + entitlement + u'#';
        if (i >= 0)
            lines[i] = lines.Name(i) + u'=' + value;
        else
            lines.Add(r.key + u'=' + value);
    }
    return lines;
}

namespace {

// Expects the caller to hold the next year's lock. The list is read again here so that the change
// is applied to the file's current content; if that read is refused, nothing is written.
VacationCarry CarryUnderLock(CoreSession& session, const VacationTable& table, const CarryChoice& choice) {
    const QString path = VacationFilePathOf(session, table.year + 1);
    StringList next;
    const Outcome<ListLoad> read = RereadList(session, path, next);
    if (read.Refused()) return {VacationCarryResult::ReadFailed, read.refusal};
    MarkedSave saved = SaveListMarkingChange(session, path, CarriedAccounts(next, table, choice));
    return {saved.saved ? VacationCarryResult::Carried : VacationCarryResult::WriteFailed, saved.refusal};
}

}  // namespace

// An empty table returns before the lock is taken.
VacationCarry CarryIntoNextYear(CoreSession& session, const VacationTable& table, const CarryChoice& choice) {
    if (table.rows.isEmpty()) return {VacationCarryResult::NothingToCarry, {}};
    // An account dialog open on the next year elsewhere holds this lock and would write its own copy back.
    HeldLock lock(session, VacationLockName(table.year + 1));
    if (!lock.Held()) return {VacationCarryResult::Locked, lock.Refused()};
    VacationCarry carry = CarryUnderLock(session, table, choice);
    // Released by hand so that a refusal on release can be reported. It fills the refusal if the
    // carry left none, and the result code stays as it was: a carry can be done and still bring a
    // refusal to show.
    Refusal released = lock.Release();
    if (!carry.refusal) carry.refusal = released;
    return carry;
}

// Works on the text so that the other figures keep their exact characters: "   12.5#    1.0#
// 30.0#" becomes "    0.0#    1.0#   30.0#". The new figure must fill seven characters, or the
// positions behind it would shift.
StringList ZeroedCarryOvers(const StringList& accounts) {
    StringList lines = accounts;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString value = lines.ValueFromIndex(i);
        // Lines without a # at position 7 do not have the account layout and are left alone.
        if (value.size() > 7 && value[7] == u'#')
            lines[i] = lines.Name(i) + QStringLiteral("=    0.0") + value.mid(7);
    }
    return lines;
}

// The list in memory is replaced after the save has succeeded, so on a failure it still agrees
// with the file. Without an account file there is nothing to save: the step counts as done and the
// list in memory alone is zeroed.
ZeroCarry ZeroCarryOvers(CoreSession& session, StringList& accounts, const QString& accountFile) {
    const StringList zeroed = ZeroedCarryOvers(accounts);
    const MarkedSave saved = QFileInfo::exists(accountFile)
                                 ? SaveListMarkingChange(session, accountFile, zeroed)
                                 : MarkedSave{true};
    if (!saved.saved) return {ZeroResult::WriteFailed, saved.refusal};
    accounts = zeroed;
    return {ZeroResult::Zeroed, saved.refusal};
}
