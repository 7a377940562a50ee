/*
 * Searches the planner's rows for an employee name and the appointments of a period for a text,
 * then lists, saves, lays out for print or jumps to the hits. CheckSearchPeriod turns typed fields
 * into a SearchPeriod, whose monthCount drives both collectors of SearchAppointments. They append
 * year-first lines to one list, which is sorted as text and rewritten into working and shown
 * lines. These lines have fixed columns, so a changed width must be followed in WorkingLine,
 * ShownLine and FoundDayOf.
 */
#include "planner/employeesearch.h"

#include <QDate>
#include <QFile>
#include <QStringConverter>
#include <QStringMatcher>
#include <QTextStream>
#include <algorithm>
#include <string>

#include "appointments/monthfile.h"
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/textcut.h"
#include "core/texts.h"
#include "core/viewdate.h"
#include "planner/navigation.h"
#include "planner/plannersession.h"
#include "planner/viewinputs.h"
#include "platform/wholefile.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"
#include "staff/employees.h"
#include "staff/employeeselection.h"

namespace {
constexpr int kFirstFileYear = 1980, kLastFileYear = 2030;  // no month file lies outside

// A hit while collected: year first, so that the text order is the date order.
QString CollectedLine(const QDate& date, const QString& key, bool recurring, const QString& fromHour,
                      const QString& fromMinute, const QString& toHour, const QString& toMinute,
                      const QString& kindName, const QString& description) {
    // The description goes in with the last arg call, which fills its three places at once, so a
    // percent sign in it is not taken for a placeholder. The date takes columns 0 to 9, the key
    // with its '=' starts at 11 and the time at 35; the functions that read the line cut there.
    return QStringLiteral("%1/%2/%3 %4 %5%6%7:%8-%9:%10 %11 %12")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(TwoDigits(date.month()), TwoDigits(date.day()))
        .arg(FitWithinUnits(key + u'=', 20), WeekdayAbbreviation(date),
             recurring ? QStringLiteral("~") : QStringLiteral(" "), fromHour, fromMinute, toHour)
        .arg(toMinute, FitCharacters(kindName, 16), LeftCharacters(description, 60));
}

// Calls visit for monthCount months in date order: from 11/2023 with a count of 3 it visits
// 11/2023, 12/2023 and 1/2024. The end of the period is not read, so monthCount must be set, and
// fromMonth must lie in 1 to 12.
template <typename Visit>
void ForEachMonth(const SearchPeriod& period, Visit visit) {
    int year = period.fromYear, month = period.fromMonth;
    for (int i = 0; i < period.monthCount; ++i) {
        visit(year, month);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

// Works from the rules, not from stored days: an entry whose shown description holds the text is
// tested against every day of the period, and each day it falls on becomes a hit of its own.
void CollectRecurringHits(PlannerLayer& session, const AppointmentSearchRequest& request,
                          QStringList& collected) {
    const StringList& list = session.recurring.store.RecurringList;
    for (int i = 0; i < list.Count(); ++i) {
        const QString name = list.Name(i);
        // Exception and extended-description lines carry no entries.
        if (name.isEmpty() || name.startsWith(u'_') || name.contains(QStringLiteral("_erw"))) continue;
        const QString key = CutEmployeeKey(name);
        if (!request.employeeKey.isEmpty() && key != request.employeeKey) continue;
        const QVector<RecurringSlot> entries = ParseRecurringEntries(list.ValueFromIndex(i));
        for (int j = 0; j < entries.size(); ++j) {
            const RecurringSlot& entry = entries[j];
            const QString description = ShownDescription(session, key, entry.Description);
            if (!ContainsFolded(description, request.text)) continue;
            // Loaded only once an entry has matched, which spares the employees without a hit. The
            // lists go by the entry's position in the employee's line; an entry beyond their end
            // has no exceptions.
            LoadRecurringExceptions(session, key);
            const auto& numbers = session.recurring.store.RecurringExceptionDayNumbers;
            const QVector<int> exceptions = j < numbers.size() ? numbers[j] : QVector<int>();
            const QString kind =
                SearchKindName(session, entry.TypeLetter.isEmpty() ? QChar() : entry.TypeLetter[0], true);
            ForEachMonth(request.period, [&](int year, int month) {
                const int days = QDate(year, month, 1).daysInMonth();
                for (int d = 1; d <= days; ++d) {
                    const QDate date(year, month, d);
                    if (!RecurringFallsOn(entry.Rule, exceptions, date)) continue;
                    collected.append(CollectedLine(date, key, true, entry.FromHour, entry.FromMinute,
                                                   entry.ToHour, entry.ToMinute, kind, description));
                }
            });
        }
    }
}

// Qt's case-insensitive containment, with the needle folded once: the search
// runs it over every line of every month file of the period.
class FoldedNeedle {
  public:
    // Folds the needle one UTF-16 unit at a time. A character outside the basic plane takes two
    // units, which cannot be folded singly, so such a needle leaves folded_ empty and In falls
    // back to the Qt matcher.
    explicit FoldedNeedle(const QString& needle) : matcher_(needle, Qt::CaseInsensitive) {
        for (const QChar c : needle) {
            if (c.isSurrogate()) {
                folded_.clear();
                return;
            }
            folded_.push_back(Fold(c.unicode()));
        }
    }
    bool In(const QString& haystack) const {
        if (folded_.empty()) return matcher_.indexIn(haystack) >= 0;
        const qsizetype m = folded_.size();
        const char16_t* h = reinterpret_cast<const char16_t*>(haystack.constData());
        const char16_t first = folded_[0];
        // A haystack shorter than the needle makes last negative, so the loop does not run: 3
        // units against 5 give -2.
        for (qsizetype i = 0, last = haystack.size() - m; i <= last; ++i) {
            if (Fold(h[i]) != first) continue;
            qsizetype j = 1;
            while (j < m && Fold(h[i + j]) == folded_[j]) ++j;
            if (j == m) return true;
        }
        return false;
    }

  private:
    static char16_t Fold(char16_t c) {
        if (c < 128) return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        return QChar::toCaseFolded(c);
    }
    QStringMatcher matcher_;
    std::u16string folded_;
};

// Adds the one-time hits of one month. An empty Refusal means that the month was read or has no
// file; a year outside the file range counts as no file. A failed load adds no hits.
Refusal CollectMonthHits(PlannerLayer& session, const AppointmentSearchRequest& request, int year, int month,
                         QStringList& collected) {
    if (year < kFirstFileYear || year > kLastFileYear) return {};
    const QString path = MonthFilePath(session, year, month);
    if (!QFile::exists(path)) return {};
    StringList lines;  // one month at a time
    if (Refusal refused = LoadData(session, path, lines)) return refused;
    // A line can hold a hit only where the text stands in it or where a hidden
    // private text would show it; most lines fail this one cheap test.
    const bool hiddenTextMatches = ContainsFolded(HiddenDescriptionText(), request.text);
    const FoldedNeedle text(request.text);
    for (int i = 0; i < lines.Count(); ++i) {
        if (!hiddenTextMatches && !text.In(lines[i])) continue;
        const QString dayKey = lines.Name(i);
        const QString key = dayKey.mid(8, 20);
        if (!request.employeeKey.isEmpty() && key != request.employeeKey) continue;
        // The key of a line is YYYYMMDD followed by the employee key: 20240307 gives 7 March 2024.
        // A line whose digits form no date is passed over.
        const QDate date(dayKey.left(4).toInt(), dayKey.mid(4, 2).toInt(), dayKey.mid(6, 2).toInt());
        if (!date.isValid()) continue;
        const QString read = EntriesRead(lines.ValueFromIndex(i)).toString();
        // An item is one kind letter, four digits for the start, four for the end and the
        // description from position 9: 08000930 after the letter reads 08:00 to 09:30.
        for (const QString& item : read.split(u'#', Qt::SkipEmptyParts)) {
            const QString description = ShownDescription(session, key, item.mid(9));
            if (!ContainsFolded(description, request.text)) continue;
            collected.append(CollectedLine(date, key, false, item.mid(1, 2), item.mid(3, 2), item.mid(5, 2),
                                           item.mid(7, 2), SearchKindName(session, item[0], false),
                                           description));
        }
    }
    return {};
}

// The working line (day first, key and "=" kept) of a collected one.
QString WorkingLine(const QString& collected) {
    return collected.mid(8, 2) + u'.' + collected.mid(5, 2) + u'.' + collected.left(4) + collected.mid(10);
}

// The employee key is read before the display name overwrites its 20 columns; afterwards the line
// no longer holds it, so FoundDayOf needs the working line. The time 01:15-01:30 stands for a
// whole day; three blanks after the word keep its 11 columns.
QString ShownLine(PlannerLayer& session, const QString& working) {
    const FoundDay found = FoundDayOf(working);
    QString line = working;
    line.replace(11, 20, FitWithinUnits(DisplayNameOf(session, found.employeeKey), 20));
    line[31] = u' ';
    if (line.mid(35, 11) == QStringLiteral("01:15-01:30"))
        line.replace(35, 11, QStringLiteral("ganztags   "));
    return line;
}
}  // namespace

bool ContainsFolded(const QString& text, const QString& part) {
    return !part.isEmpty() && text.size() >= part.size() && text.contains(part, Qt::CaseInsensitive);
}

// Stops at the first match and does not wrap round; a search goes on by passing position + 1 as
// from. With 10 rows per page, position 25 is page 3, row 5.
EmployeeSearchHit FindEmployee(PlannerLayer& session, const StringList& rows, int from, const QString& text,
                               int rowsPerPage) {
    EmployeeSearchHit hit;
    for (int i = std::max(0, from); i < rows.Count(); ++i) {
        const QString name = DisplayNameOf(session, rows[i]);
        if (!ContainsFolded(name, text)) continue;
        hit.found = true;
        hit.position = i;
        hit.page = i / std::max(1, rowsPerPage) + 1;
        hit.row = i % std::max(1, rowsPerPage);
        hit.displayName = name;
        break;
    }
    return hit;
}

// currentPage is set to the page beside the target so that a single paging step arrives there.
// Page 1 has no page before it and is reached backwards from 2.
void TurnToEmployeePage(PlannerLayer& session, int page) {
    // The paging steps repaint and set the paging buttons as their buttons do.
    if (page == 1) {
        session.view.currentPage = 2;
        ShowPreviousPage(session);
    } else {
        session.view.currentPage = page - 1;
        ShowNextPage(session);
    }
}

// Checks the months, then the years, and returns at the first bad field; the comparisons between
// fields run only when all four hold numbers.
PeriodCheck CheckSearchPeriod(const QString& fromMonth, const QString& fromYear, const QString& toMonth,
                              const QString& toYear) {
    PeriodCheck check;
    struct Field {
        const QString& text;
        PeriodField field;
        const char* name;
        bool month;
    } fields[] = {{fromMonth, PeriodField::FromMonth, "von Monat", true},
                  {toMonth, PeriodField::ToMonth, "bis Monat", true},
                  {fromYear, PeriodField::FromYear, "von Jahr", false},
                  {toYear, PeriodField::ToYear, "bis Jahr", false}};
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const Field& f = fields[i];
        const QString name = QString::fromLatin1(f.name);
        if (f.text.isEmpty()) {
            check.error = QStringLiteral("Der Wert '%1' darf nicht leer sein !").arg(name);
        } else {
            // Only the digits 0 to 9 pass, so signs and blanks are refused. Zero is refused for a
            // month but is a valid year, 2000.
            const bool digits =
                std::all_of(f.text.begin(), f.text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            values[i] = digits ? f.text.toInt() : -1;
            if (!digits || (f.month && values[i] == 0))
                check.error = QStringLiteral("Der Wert '%1' ist nicht positiv nummerisch !").arg(name);
        }
        if (!check.error.isEmpty()) {
            check.field = f.field;
            return check;
        }
    }
    SearchPeriod& p = check.period;
    p.fromMonth = values[0];
    p.toMonth = values[1];
    p.fromYear = values[2] < 60 ? values[2] + 2000 : values[2] + 1900;
    p.toYear = values[3] < 60 ? values[3] + 2000 : values[3] + 1900;
    if (p.fromMonth > 12) {
        check.error = QStringLiteral("'von Monat' muss kleiner oder gleich 12 sein !");
        check.field = PeriodField::FromMonth;
    } else if (p.toMonth > 12) {
        check.error = QStringLiteral("'bis Monat' muss kleiner oder gleich 12 sein !");
        check.field = PeriodField::ToMonth;
    } else if (p.toYear < p.fromYear) {
        check.error = QStringLiteral("'bis Jahr' muss größer als oder gleich 'von Jahr' sein !");
        check.field = PeriodField::ToYear;
    } else if (p.toYear == p.fromYear && p.toMonth < p.fromMonth) {
        check.error = QStringLiteral("'bis Monat' muss größer oder gleich 'von Monat' sein !");
        check.field = PeriodField::ToMonth;
    }
    if (!check.error.isEmpty()) return check;
    // Both end months count: 11/2023 to 02/2024 gives 12 + 2 - 11 + 1 = 4.
    p.monthCount = (p.toYear - p.fromYear) * 12 + p.toMonth - p.fromMonth + 1;
    return check;
}

QString PeriodLabel(int month, int year) {
    return QString::asprintf("%2.2i / %4.4i", month, year);
}

QString SearchKindName(PlannerLayer& session, QChar letter, bool recurring) {
    // The place of the letter in kKindLetters is also the index of its name. A recurring entry
    // without a type letter passes a null letter and gets the question marks, as an unknown letter
    // does.
    const int index = kKindLetters.indexOf(letter);
    if (letter.isNull() || index < 0) return QStringLiteral("???");
    if (recurring && (letter == u'G' || letter == u'U' || letter == u'K')) return QStringLiteral("???");
    return LeftCharacters(KindName(session.folderSettings, index), 16);
}

// Recurring and one-time hits go into one list, sorted once at the end. A month file that cannot
// be read adds a Refusal and the loop continues, so hits can be present while the result is
// incomplete.
AppointmentSearchResult SearchAppointments(PlannerLayer& session, const AppointmentSearchRequest& request,
                                           bool monthMode) {
    AppointmentSearchResult result;
    QStringList collected;
    CollectRecurringHits(session, request, collected);
    ForEachMonth(request.period, [&](int year, int month) {
        if (Refusal refused = CollectMonthHits(session, request, year, month, collected))
            result.unread.push_back(std::move(refused));
    });
    // The lines start with the year, so text order is date order, then employee key, then one-time
    // before recurring, then time. The loop below runs backwards and turns all of this round.
    std::stable_sort(collected.begin(), collected.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    result.hitCount = collected.size();
    for (auto it = collected.crbegin(); it != collected.crend(); ++it) {
        result.workingLines.append(WorkingLine(*it));
        result.shownLines.append(ShownLine(session, result.workingLines.back()));
    }
    const SearchPeriod& p = request.period;
    if (result.hitCount > 0)
        result.resultText = QStringLiteral("%1 Termin(e) gefunden").arg(result.hitCount);
    else
        result.resultText = monthMode ? QStringLiteral("Keinen entsprechenden Termin im Monat gefunden")
                                      : QStringLiteral("Keinen entsprechenden Termin im Zeitraum gefunden");
    const QString word =
        result.hitCount < 2 ? QStringLiteral("gefundener Termin") : QStringLiteral("gefundene Termine");
    const QString range =
        QString::asprintf("%2.2i/%4.4i - %2.2i/%4.4i", p.fromMonth, p.fromYear, p.toMonth, p.toYear);
    // The count is passed as a string so that one arg call fills every place; with chained calls a
    // %2 typed into the search text would be replaced.
    if (!request.employeeKey.isEmpty())
        result.summaryText =
            QStringLiteral("%1 %2 für  %3  mit  '%4'  im Zeitraum von %5")
                .arg(QString::number(result.hitCount), word, request.employeeLabel, request.text, range);
    else
        result.summaryText = QStringLiteral("%1 %2 mit  '%3'  im Zeitraum von %4")
                                 .arg(QString::number(result.hitCount), word, request.text, range);
    return result;
}

QString FoundDay::EntryKey() const {
    return QString::asprintf("%4.4i%2.2i%2.2i", year, month, day) + employeeKey;
}

// Reads the date from fixed columns and the key from column 11 up to the '='. Expects a working
// line: a shown line carries the display name there.
FoundDay FoundDayOf(const QString& workingLine) {
    FoundDay found;
    found.day = workingLine.mid(0, 2).toInt();
    found.month = workingLine.mid(3, 2).toInt();
    found.year = workingLine.mid(6, 4).toInt();
    const QString rest = workingLine.mid(11);
    found.employeeKey = CutEmployeeKey(rest.left(rest.indexOf(u'=')));
    return found;
}

QString SearchHitsFileName(const QString& text, const QDateTime& now) {
    QString cleaned;
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control && !QStringLiteral("/\\:*?\"<>|").contains(c))
            cleaned.append(c);
    const QDate d = now.date();
    return QString::asprintf("gef_%s_%.2i%.2i%.4i_%.2ih%.2i.txt", cleaned.toUtf8().constData(), d.day(),
                             d.month(), d.year(), now.time().hour(), now.time().minute());
}

QStringList SearchHitsFileLines(const AppointmentSearchRequest&, const AppointmentSearchResult& result,
                                const QDateTime& now) {
    const QString dashes(72, u'-');
    QStringList lines{QString(), QString(), result.summaryText, dashes, QString()};
    for (const QString& line : result.shownLines) lines << line << QString();
    const QDate d = now.date();
    lines << dashes
          << QStringLiteral("%1 %2 %3")
                 .arg(ApplicationTitle(),
                      QString::asprintf("%2.2i.%2.2i.%4.4i", d.day(), d.month(), d.year()),
                      QString::asprintf("%2.2i:%2.2i", now.time().hour(), now.time().minute()))
          << QString();
    return lines;
}

bool WriteSearchHitsFile(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + '\n';
    return WriteWholeFile(path, bytes);
}

// The date is checked before the session is touched, so a refused day leaves the view as it was.
// The employee is looked up after ShowAllEmployees, because the rows shown before may be a
// selection without them. False therefore has two meanings: nothing changed, or the day is shown
// without the employee.
bool ShowFoundDayInPlanner(PlannerLayer& session, const FoundDay& found) {
    if (found.year < kFirstFileYear || found.year > kLastFileYear ||
        !QDate(found.year, found.month, found.day).isValid())
        return false;
    session.view.shownYear = found.year;
    session.view.shownMonth = found.month;
    session.view.shownDay = found.day;
    ComputeMonthLayout(session, DateCaptions::Keep);
    LoadYearCalendar(session);
    ShowAllEmployees(session);
    session.view.currentPage = 1;
    ShowDayViewMode(session);
    const int position = session.employeeLists.shownEmployees.Lines().indexOf(found.employeeKey);
    if (position < 0) return false;
    TurnToEmployeePage(session, position / std::max(1, session.view.rowsPerPage) + 1);
    return true;
}

// Each size is cut to a whole pixel before the next is derived from it. A height of 3500 gives v =
// 122, a line height of 61 and a body from 488 to 3353; three line heights are held back, so (2865
// - 183) / 61 leaves 43 lines. The lower limit of 1 on the line height keeps the division from
// failing on a tiny page.
SearchPrintLayout LayOutSearchPrint(int pageWidth, int pageHeight) {
    SearchPrintLayout l;
    l.v = static_cast<int>(pageHeight * 0.035);
    l.h = static_cast<int>(pageWidth * 0.049);
    l.lineHeight = std::max(1, static_cast<int>(l.v * 0.5));
    l.left = l.h;
    l.right = static_cast<int>(pageWidth - l.h * 0.5);
    l.top = l.v;
    l.bottom = static_cast<int>(pageHeight - l.v * 0.5);
    l.bodyTop = static_cast<int>(l.v * 3 + l.top);
    l.bodyBottom = static_cast<int>(l.bottom - l.v * 0.7);
    l.linesPerPage = std::max(1, (l.bodyBottom - l.bodyTop - 3 * l.lineHeight) / l.lineHeight);
    return l;
}

int SearchPrintPageCount(int lineCount, int linesPerPage) {
    // Rounds up: 44 lines at 43 per page give 86 / 43 = 2 pages. An empty list still gives one
    // page.
    const int n = std::max(1, linesPerPage);
    return std::max(1, (lineCount + n - 1) / n);
}
