/*
 * Turns the day lines of a year into a chart with one row per employee, a day count per row and,
 * for vacation, account figures beside it. Input is first gathered from the session, which also
 * settles per row whether the figures may be shown; building the overview from it then needs no
 * session. The sick-day list reads the same day lines again and takes names and row order from the
 * finished overview. Both readers drop a repeated day by comparing it with the previous one, so
 * the day lines must arrive sorted.
 */
#include "vacation/absenceoverview.h"

#include <QHash>

#include "appointments/dayeditgates.h"
#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/listedit.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "staff/passwords.h"
#include "vacation/vacationaccounts.h"
#include "vacation/vacationsession.h"

namespace {
constexpr int kMaxKeyLength = 20;

// One drawn part of a day: whole (start 0, width 10) or a half (start 0 or 5, width 5).
struct DayPart {
    int start = 0, width = 10;
};

// A whole-day entry fills the cell; otherwise each covered half is drawn.
QVector<DayPart> PartsOf(const AbsenceHalves& h) {
    // This test comes first because a whole-day entry sets both half flags too. It yields one
    // part, whereas two separate half entries yield two parts that meet at 5.
    if (h.wholeEntry) return {DayPart{0, 10}};
    QVector<DayPart> parts;
    if (h.morning) parts.append(DayPart{0, 5});
    if (h.afternoon) parts.append(DayPart{5, 5});
    return parts;
}

QChar LetterOf(AbsenceYearKind kind) {
    return kind == AbsenceYearKind::Sick ? u'K' : u'U';
}

// Row (from 1) by key cut to the row key length, case ignored.
QHash<QString, int> RowsByKey(const QStringList& employees) {
    QHash<QString, int> rows;
    for (int i = 0; i < employees.size(); ++i) {
        const QString key = CutEmployeeKey(employees[i]).toLower();
        // The first row keeps a key that occurs twice after cutting. Rows start at 1 so that a
        // lookup can use 0 for an employee who is not shown.
        if (!rows.contains(key)) rows.insert(key, i + 1);
    }
    return rows;
}

struct Listing {
    int month = 0, day = 0;
    QString key;
    QString dayKey;  // date and key: the same day line however often it is listed
};

// Splits a line such as "20240305MEIER=..." into month 3, day 5 and key "MEIER", with
// "20240305MEIER" as the day key.
std::optional<Listing> ReadListing(const QString& line) {
    const int eq = line.indexOf(u'=');
    // The date fills positions 0 to 7, so a "=" before position 9 means an empty key. A line
    // without "=" gives -1 and is dropped here as well.
    if (eq < 9) return std::nullopt;
    Listing l;
    l.month = line.mid(4, 2).toInt();
    l.day = line.mid(6, 2).toInt();
    l.key = line.mid(8, std::min(eq - 8, kMaxKeyLength));
    l.dayKey = line.left(eq);
    // Text that is no number converts to 0 and fails this range check. Day 31 passes for every
    // month; the chart checks the month's real length itself.
    if (l.month < 1 || l.month > 12 || l.day < 1 || l.day > 31) return std::nullopt;
    return l;
}
}  // namespace

std::optional<double> AccountTotalOf(const StringList& accounts, const QString& key) {
    const int i = accounts.IndexOfName(key);
    if (i < 0) return std::nullopt;
    const AccountFigures f = ReadAccountFigures(accounts.ValueFromIndex(i).left(30));
    return f.CarryOver + f.Correction + f.Entitlement;
}

// Ist is filled in every mode, while Haben and Rest stay empty for sick days. A refused right is
// tested before a missing total, so such a row reads "pw" whether or not an account exists. With a
// total of 30 and a count of 12.5 the row shows 30.0, 12.5 and 17.5.
AbsenceRowFigures FiguresOfRow(AbsenceFigureMode mode, bool allowed, std::optional<double> total,
                               double count) {
    AbsenceRowFigures f;
    f.ist = QString::asprintf("%4.1f", count);
    if (mode == AbsenceFigureMode::SickOnly) return f;
    if (mode == AbsenceFigureMode::NoVacationRights) {
        f.haben = f.rest = QStringLiteral("kA");
    } else if (!allowed) {
        f.haben = f.rest = QStringLiteral("pw");
    } else if (!total) {
        f.haben = f.rest = QStringLiteral(" ??");
    } else {
        // The whole total, however many places it takes, and the rest from it.
        f.haben = QString::asprintf("%4.1f", *total);
        f.rest = QString::asprintf("%4.1f", *total - count);
    }
    return f;
}

AbsenceOverview BuildAbsenceOverview(const AbsenceOverviewInput& input, const QStringList& listings) {
    AbsenceOverview o;
    o.kind = input.kind;
    o.figures = input.figures;
    YearAppointmentsOverview& c = o.chart;
    c.kind = YearChartKind::Absences;
    c.chartTitle = QStringLiteral("Jahresübersicht ") + input.kindName;
    c.tables = LayOutYear(input.base.year, input.base.holidays);
    c.employees = input.base.employees;
    c.names = input.base.names;
    // Missing names are filled up with the keys, so each row has a name to index, which the
    // sick-day list relies on.
    for (int i = c.names.size(); i < c.employees.size(); ++i) c.names << c.employees[i];
    c.weekPlanApplies = input.base.weekPlanApplies;
    for (const QString& key : c.employees) c.weekPlanCodes << WeekPlanCodeOf(input.base.weekPlanList, key);
    c.weekRanges = WeekRangeLabelsOf(c.tables);
    c.schoolHolidays = SchoolHolidaySpans(input.base.schoolHolidays, input.base.year);

    const int n = c.RowCount();
    o.counts.fill(0.0, n);
    const QHash<QString, int> rows = RowsByKey(c.employees);
    const QChar letter = LetterOf(input.kind);
    QString lastDay;
    for (const QString& line : listings) {
        const std::optional<Listing> l = ReadListing(line);
        // A day line is valued once, whatever stands in the list.
        if (!l || l->dayKey == lastDay) continue;
        // Remembered before the row is looked up, so the first of several lines with the same date
        // and key decides, whatever the later ones hold.
        lastDay = l->dayKey;
        // Both sides are cut and lowered in the same way; otherwise a long key or different case
        // would miss its row.
        const int row = rows.value(CutEmployeeKey(l->key).toLower(), 0);
        // Skips employees without a row and days the month does not have, such as 30 February,
        // before either can reach the counts or the column lookup.
        if (row < 1 || l->day > c.tables.monthDays[l->month - 1]) continue;
        const AbsenceHalves halves = AbsenceHalvesOfDay(line, letter);
        o.counts[row - 1] += halves.Days();
        const int column = c.tables.Column(l->month, l->day);
        for (const DayPart& part : PartsOf(halves)) {
            // Of the 10 pixels per column a bar uses at most 8, leaving a gap of 2. For column 3,
            // x0 is 38: a morning runs from 38 to 42, an afternoon from 42 to 46. Multiplying by 8
            // before dividing by 10 matters, since 5 / 10 is 0 in integers.
            const int x0 = 8 + kAbsenceDayColumnWidth * column;
            c.screenBars.append({x0 + 8 * part.start / 10, x0 + 8 * (part.start + part.width) / 10,
                                 28 * row - 10, 28 * row, input.kindColour, false});
            c.outputBars.append(
                {l->month, l->day, part.start, part.width, row, 0, input.kindColour, OutputBarType::Absence});
        }
    }
    for (int r = 0; r < n; ++r) {
        // A row without an entry in rowAllowed counts as refused. The list stays empty outside the
        // account mode, where FiguresOfRow returns its texts without looking at the flag.
        const bool allowed = r < input.rowAllowed.size() ? input.rowAllowed[r] : false;
        const std::optional<double> total =
            input.accounts ? AccountTotalOf(*input.accounts, c.employees[r]) : std::nullopt;
        o.rowFigures.append(FiguresOfRow(input.figures, allowed, total, o.counts[r]));
    }
    return o;
}

// Goes through all day lines once per employee and always values the letter K, whatever kind the
// overview was built for.
QStringList SickDayListLines(const AbsenceOverview& o, const QStringList& listings) {
    const QString longDash = QStringLiteral(" ------------------------------------");
    const QString dash = QStringLiteral(" ------------------------------");
    QStringList lines{QString(), QString(),
                      longDash,  QString::asprintf(" Übersicht Krankheitstage %.4i", o.chart.tables.year),
                      longDash,  QString()};
    const YearAppointmentsOverview& c = o.chart;
    for (int r = 0; r < c.RowCount(); ++r) {
        lines << dash;
        // The sum is known only after the employee's days are listed, so this index marks the
        // heading line to be overwritten afterwards.
        const int nameLine = lines.size();
        lines << u' ' + c.names[r] << QString();
        const QString key = CutEmployeeKey(c.employees[r]).toLower();
        double sum = 0.0;
        QString lastDay;
        for (const QString& line : listings) {
            const std::optional<Listing> l = ReadListing(line);
            // Lines of other employees are skipped before lastDay is set, so repeats are
            // recognised within one employee's own lines.
            if (!l || l->dayKey == lastDay || CutEmployeeKey(l->key).toLower() != key) continue;
            lastDay = l->dayKey;
            const double value = AbsenceHalvesOfDay(line, u'K').Days();
            if (value <= 0.0) continue;
            lines << QString::asprintf(" %02d.%02d.    %.1f", l->day, l->month, value);
            sum += value;
        }
        // printf's width counts bytes; the name column counts characters.
        lines[nameLine] = FitCharacters(c.names[r], 20) + QString::asprintf(" %5.1f Tage ", sum);
        lines << QString();
    }
    lines << dash;
    return lines;
}

// The charted year comes first, then day, month, year, hour and minute of the picture. Sick days
// of 2024 taken on 5 March 2025 at 09:07 end in "krank-2024_050320250907.jpg". Two pictures of the
// same kind and year within one minute get the same name.
QString AbsencePictureName(AbsenceYearKind kind, int year, const QDateTime& taken) {
    const QDate d = taken.date();
    const QTime t = taken.time();
    const QString format = kind == AbsenceYearKind::Sick
                               ? QStringLiteral("jahresübersicht-krank-%1_%2%3%4%5%6.jpg")
                               : QStringLiteral("jahresübersicht-urlaub-%1_%2%3%4%5%6.jpg");
    auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    return format.arg(QString::number(year).rightJustified(4, u'0'), two(d.day()), two(d.month()),
                      QString::number(d.year()).rightJustified(4, u'0'), two(t.hour()), two(t.minute()));
}

namespace {
// Whether the account figures of key may be shown without asking: the
// employee's own or the appointment administrator's right, or with
// "urladmin" the vacation administrator's, all checked without a prompt.
bool FiguresAllowedSilently(VacationLayer& session, const QString& key) {
    // The check takes the session and no key, so the employee in question has to be set in the
    // view first.
    session.view.currentEmployeeKey = key;
    PasswordPromptState& prompt = session.staff.passwords;
    // Set before the first check and changed to FreeEntry only after the last, so both checks run
    // as a probe.
    prompt.purpose = PasswordPromptPurpose::Probe;
    // What a check refuses (an unreadable password list) the main window tells afterwards.
    auto granted = [&session](PasswordPromptMode mode) {
        EditGate gate = TestAppointmentEditRight(session, EditRightFor::ShownEmployee, mode);
        session.refusalsMet.Add(std::move(gate.refusal));
        return gate.open;
    };
    bool allowed = granted(PasswordPromptMode::EmployeeOrAppointmentAdmin);
    // The second right is tried only when the first was refused and the folder setting asks for
    // it.
    if (!allowed && session.folderSettings.vacationByAdministratorOnly)
        allowed = granted(PasswordPromptMode::VacationAdmin);
    prompt.purpose = PasswordPromptPurpose::FreeEntry;
    return allowed;
}
}  // namespace

AbsenceOverviewInput ShownAbsenceOverviewInput(VacationLayer& session, AbsenceYearKind kind) {
    AbsenceOverviewInput in;
    in.kind = kind;
    in.base = ShownYearAppointmentsInput(session);
    // Positions in the lists of kind names and colours, counted from 0.
    const int kindIndex = kind == AbsenceYearKind::Sick ? 5 : 4;
    in.kindName = session.folderSettings.KindNames.Count() > kindIndex
                      ? session.folderSettings.KindNames[kindIndex]
                      : QString();
    in.kindColour = session.folderSettings.KindColour[kindIndex];
    // Only the last branch runs the rights checks and loads the account file; the other two modes
    // show no account figures and need neither.
    if (kind == AbsenceYearKind::Sick) {
        in.figures = AbsenceFigureMode::SickOnly;
    } else if (!session.folderSettings.vacationInYearOverview) {
        in.figures = AbsenceFigureMode::NoVacationRights;
    } else {
        in.figures = AbsenceFigureMode::Accounts;
        // Appended in the order of the employees, because the overview reads the flags by row
        // number.
        for (const QString& key : in.base.employees)
            in.rowAllowed.append(FiguresAllowedSilently(session, key));
        StringList accounts;
        // A file that cannot be read now counts as missing: every total reads " ??".
        const Outcome<ListLoad> read =
            LoadList(session, VacationFilePathOf(session, session.view.shownYear), accounts);
        in.accountsRefusal = read.refusal;
        if (read.value == ListLoad::Loaded) in.accounts = accounts;
    }
    return in;
}
