/*
 * Builds an employee's month list, adds the extended descriptions to it, and shows the result on a
 * canvas or on paper. The entries are text lines with fixed columns, and the functions here cut
 * dates, times, kind and text out of them by position. BuildMonthOverview leaves the finished list
 * in the session, while PaintMonthList and PrintMonthList take the lines they are given. Extended
 * lines are sorted in behind the entry they belong to, and both outputs rely on that order when
 * they hide a description. Printing runs the same layout twice, first to count the pages and then
 * to draw them.
 */
#include "printing/monthoverview.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/colours.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/shownmonth.h"
#include "core/textcut.h"
#include "core/texts.h"
#include "planner/fonts.h"
#include "planner/viewinputs.h"
#include "printing/printingsession.h"
#include "printing/printpage.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"
#include "staff/passwords.h"

namespace {

using namespace MonthListColumn;

// Stands in stored texts where a line ends; it is two characters long, which matters wherever
// positions are counted.
const QString kLineBreakMark = QStringLiteral("$§");
// Counted in characters by LeftCharacters. Numbering and wrapping both cut to this limit, so they
// work on the same part of the text.
constexpr int kStoredTextLimit = 270;
// A first line longer than this is numbered as if the following lines began there.
constexpr int kLongestFirstLine = 60, kFollowingLineBase = 70;
// The width decides where long texts wrap, and so how many extended lines a description gets and
// how they are numbered.
constexpr int kDetailFieldWidth = 440;

// The detail field's lines: its own breaks, then word wrap at its width in its font.
QStringList WrapLikeDetailField(const QString& text) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStretch(QFont::Condensed);
    font.setPixelSize(13);
    // The field's inner width: its frame and text margins take a few pixels.
    return WrappedParagraphs(text, QStringLiteral("\r\n"), font, kDetailFieldWidth - 8);
}

// Lines may end before the column asked for; a space then stands for "not set" instead of a read
// past the end.
QChar At(const QString& line, int column) {
    return column < line.size() ? line[column] : QChar(u' ');
}

bool IsWeekLine(const QString& line) {
    return line.mid(WeekMark, 2) == QLatin1String("KW");
}
bool IsRecurringLine(const QString& line) {
    return At(line, RecurringMark) == u'W';
}

// The recurring entry a recurring month line stands for: the first of the
// employee's entries with the line's times, kind and text that falls on its day.
const RecurringSlot* SlotOfLine(PrintingLayer& session, const QString& line, const QString& employee,
                                int year, int month) {
    // The result points into this vector, so it is valid only as long as the session's entries are
    // not changed or reloaded.
    const QVector<RecurringSlot>& entries = session.recurring.loadedSlots.entries;
    const QDate date(year, month, line.left(2).toInt());
    // The line carries just a day number; one that the given month does not have matches no entry.
    if (!date.isValid()) return nullptr;
    const RecurrenceDay day = DescribeRecurrenceDay(date);
    for (int i = 0; i < entries.size(); ++i) {
        const RecurringSlot& s = entries[i];
        if (s.FromHour + u':' + s.FromMinute != line.mid(From, 5) ||
            s.ToHour + u':' + s.ToMinute != line.mid(To, 5) || s.TypeLetter != line.mid(Kind, 1) ||
            s.Description != line.mid(Text))
            continue;
        // Reached only when times, kind and text agree. Entries alike in all of these are told
        // apart by whether their rule falls on this day.
        if (SlotFallsOn(session, s, i, employee, day)) return &s;
    }
    return nullptr;
}

// Rebuilds the key under which the long text is stored, as recurring and single appointments keep
// theirs in different stores. The key must match the stored one character for character.
QString ExtendedTextOf(PrintingLayer& session, const QString& line, const QString& employee, int year,
                       int month) {
    // The colons are left out: 08:00 to 09:30 becomes 08000930.
    const QString hhmm = line.mid(From, 2) + line.mid(From + 3, 2) + line.mid(To, 2) + line.mid(To + 3, 2);
    if (IsRecurringLine(line)) {
        const RecurringSlot* slot = SlotOfLine(session, line, employee, year, month);
        // Without the entry its rule is unknown and no key can be formed, so the line simply gets
        // no extended text.
        if (!slot) return {};
        const QString key = employee + QStringLiteral("_erw") + hhmm + slot->RuleLetter.left(1) +
                            slot->RuleParams.left(2) + slot->TypeLetter;
        return LeftCharacters(session.recurring.store.RecurringList.Value(key), kStoredTextLimit);
    }
    // A single appointment is found by its date turned round: a line starting "05.03." in 2024
    // gives a key starting 20240305, followed by employee, times and kind.
    const QString key = QString::asprintf("%4.4i", year) + line.mid(3, 2) + line.left(2) + employee + hhmm +
                        QStringLiteral("---") + line.mid(Kind, 1);
    return session.shownMonth.monthDescriptions.Value(key);
}

}  // namespace

// The number of an extended text's first line is the count of characters before its first break,
// so "Raum 5$§Tisch" gives 6. A text without a break gives its full length within the limit, which
// can exceed two digits.
int FirstExtendedLineNumber(const QString& text) {
    const QString scanned = LeftCharacters(text, kStoredTextLimit);
    int from = 0;
    // A mark at the very beginning is no break between lines, so the search goes on behind it. Its
    // characters still count towards the place.
    int position = -1;
    while ((position = scanned.indexOf(kLineBreakMark, from)) == 0) from = position + kLineBreakMark.size();
    if (position < 0) return int(CharacterCount(scanned));
    const int place = int(CharacterCount(QStringView(scanned).left(position)));
    return place > kLongestFirstLine ? kFollowingLineBase : place;
}

// Turns one stored text into month list lines that repeat the date and end time of their owner,
// with 'e' and a line number where the start time continues. An empty text gives no lines.
QStringList ExtendedDescriptionLines(const QString& ownerLine, const QString& text) {
    QStringList out;
    if (text.isEmpty()) return out;
    QString scanned = LeftCharacters(text, kStoredTextLimit);
    // A leading or trailing mark breaks no line.
    while (scanned.startsWith(kLineBreakMark)) scanned.remove(0, kLineBreakMark.size());
    while (scanned.endsWith(kLineBreakMark)) scanned.chop(kLineBreakMark.size());
    scanned.replace(kLineBreakMark, QStringLiteral("\r\n"));
    const QStringList wrapped = WrapLikeDetailField(scanned);
    // Padding to the text column lets the cuts below work on an owner line that ends early.
    const QString owner = ownerLine.leftJustified(Text, u' ');
    int first = FirstExtendedLineNumber(text);
    // The list orders a description's lines by their numbers: a first number
    // above the second line's (a long first line that wraps) takes the number
    // the following lines begin at, so the description still reads from its
    // first line.
    const bool followed = std::any_of(wrapped.begin() + std::min<qsizetype>(1, wrapped.size()), wrapped.end(),
                                      [](const QString& line) { return !line.isEmpty(); });
    // A text of 100 characters without a break that wraps into two lines would be numbered 100 and
    // 71; the first becomes 70 here. If it fits on one line it keeps its 100.
    if (followed && first > kFollowingLineBase + 1) first = kFollowingLineBase;
    for (int k = 0; k < wrapped.size(); ++k) {
        // An empty line is dropped but its number stays used: if the second of three lines is
        // empty, the third still gets 72.
        if (wrapped[k].isEmpty()) continue;
        const int number = k == 0 ? first : kFollowingLineBase + k;
        // A number of three digits moves the rest of its line one column on
        // (TextColumnOf finds it).
        out << owner.left(ExtendedMark) + u'e' + QString::asprintf("%2.2i", number) + owner.mid(To, 5) +
                   owner.mid(RecurringMark, 2) + u' ' + wrapped[k];
    }
    return out;
}

// Returns a reference to the list held in the session, so the next build replaces what an earlier
// caller still refers to. The employee's name is noted there as well.
const QStringList& BuildMonthOverview(PrintingLayer& session, const MonthOverviewRequest& request) {
    session.printing.reportEmployeeName = request.employee;
    QStringList lines = BuildEmployeeMonthList(session, request.employee, request.year, request.month,
                                               session.shownMonth.monthEntries);
    if (request.extendedDescriptions) {
        // Entries whose text starts with '~' get extended lines only when the employee has no
        // password. It is asked once, before the loop, since the answer is the same for all lines.
        const bool privateShown = EmployeeHasNoPassword(session, request.employee);
        // Collected apart from the list, because appending to it while the loop runs over it would
        // invalidate the iteration.
        QStringList extended;
        for (const QString& line : lines) {
            if (IsWeekLine(line) || IsExtendedMonthLine(line)) continue;
            if (line.mid(Text).startsWith(u'~') && !privateShown) continue;
            extended << ExtendedDescriptionLines(
                line, ExtendedTextOf(session, line, request.employee, request.year, request.month));
        }
        if (!extended.isEmpty()) {
            lines << extended;
            // Brings the extended lines from the end of the list to their entries. The stable sort
            // keeps lines that compare equal in the order they were built.
            std::stable_sort(lines.begin(), lines.end(), MonthListLess);
        }
    }
    session.printing.monthList = lines;
    return session.printing.monthList;
}

QString ReportMonthYearOf(const QString& monthName, int year) {
    return monthName + QString::asprintf(" %i", year);
}

QString LongNameOrKey(PrintingLayer& session, const QString& key) {
    // The key stands in when no long name is found, so the heading is not left blank.
    const QString name = session.employeeLists.longNames.Value(key, kEmployeeLineMatch);
    return name.isEmpty() ? key : name;
}

// A week line takes three rows, just as PaintMonthList advances by three: ten entries and four
// week lines make 22. If one changes, the other must follow.
int MonthListRowCount(const QStringList& lines) {
    int rows = 0;
    for (const QString& line : lines) rows += IsWeekLine(line) ? 3 : 1;
    return rows;
}

// Returns false when there was nothing to list and just the notice was painted.
bool PaintMonthList(PrintingLayer& session, Canvas& c, const QStringList& lines, const QString& employee,
                    int width, int height) {
    constexpr int x0 = 10, y0 = 6;
    c.SetColour(clSilver);
    c.FillRect(0, 0, width, height);
    if (lines.isEmpty()) {
        c.BrushClear = true;
        c.Font = CanvasFont{QStringLiteral("Tahoma"), 11, false, 0x0000B9};
        c.TextOut(x0 + 180, y0 + 50, kNoAppointmentsText);
        return false;
    }
    int r = 0;
    // No real date looks like this, so the first entry prints its date.
    QString previousDate = QStringLiteral("00.00.");
    // Carries over from an entry to the extended lines that follow it, which depends on the sorted
    // order of the list.
    bool previousHidden = false;
    for (const QString& raw : lines) {
        const QString line = raw.leftJustified(Text, u' ');
        if (IsWeekLine(line)) {
            // The band sits in the middle one of its three rows, leaving a blank row above and
            // below.
            const int y = y0 + (r + 1) * kMonthListLinePitch;
            c.SetColour(clGray);
            c.FillRect(x0 + 8, y + 2, width + x0 - 20, y + 3);
            c.SetColour(clWhite);
            c.FillRect(x0 + 6, y, width + x0 - 22, y + 1);
            c.SetColour(clGray);
            c.Rectangle(x0 + 8, y + 2, x0 + 52, y + 20);
            c.SetBrush(clWhite);
            c.Font = NormalFont(clGray);
            c.TextOut(x0 + 6, y + 2, QStringLiteral(" KW ") + line.mid(WeekNumber, 2) + u' ');
            r += 3;
            continue;
        }
        const int y = y0 + r * kMonthListLinePitch;
        c.BrushClear = true;
        c.Font = NormalFont();
        if (IsExtendedMonthLine(line)) {
            // A hidden line is not drawn but still uses its row below, so the painted height
            // agrees with MonthListRowCount.
            if (!previousHidden)
                c.TextRect(Box{x0 + 288, y, width - 10, y + 16}, x0 + 288, y, MonthListText(line));
        } else {
            const KindColours colours = KindColoursOf(session, line[Kind]);
            c.SetColour(colours.fill);
            c.Rectangle(x0 + 76, y + 3, x0 + 84, y + 13);
            if (IsRecurringLine(line)) {
                c.SetColour(colours.text);
                c.FillRect(x0 + 78, y + 7, x0 + 82, y + 9);
            }
            c.PenColor = clBlack;
            c.BrushClear = true;
            // Weekday and date appear just at the first entry of a day.
            if (line.left(6) != previousDate) {
                c.TextOut(x0 + 10, y, line.mid(Weekday, 2) + u',');
                c.TextOut(x0 + 34, y, line.left(6));
            }
            c.TextOut(x0 + 90, y, line.mid(From, 13));
            c.TextRect(Box{x0 + 174, y, x0 + 280, y + 16}, x0 + 174, y,
                       KindNameOfLetterInUse(session.folderSettings, line[Kind]));
            const QString description = line.mid(Text);
            const QString shown = ShownDescription(session, employee, description);
            // If ShownDescription returned something other than the text itself, the text is being
            // withheld, and the extended lines that follow must not reveal it.
            previousHidden = shown != description;
            c.TextRect(Box{x0 + 288, y, width - 10, y + 16}, x0 + 288, y, shown);
        }
        previousDate = line.left(6);
        ++r;
    }
    return true;
}

namespace {

// The printout's measures, in printer pixels cut toward zero.
struct PrintGeometry {
    // The layout is given in shares of the page: u is 3.5 % of its height, v 4.9 % of its width
    // and pitch the distance between rows. They stay fractional, so that rounding does not add up
    // from row to row.
    double u = 0, v = 0, pitch = 0;
    int left = 0, top = 0, right = 0, bottom = 0, bodyTop = 0, bodyHeight = 0;
    int X(double a) const { return static_cast<int>(a); }
};

// On a page 7000 pixels high u is 245, the body starts at 980 and is 5529 high. With a pitch of
// 122.5 that holds 45 rows, with the large font's 147 it holds 37.
PrintGeometry GeometryOf(const QPagedPaintDevice& device, bool largeFont) {
    PrintGeometry g;
    const double h = device.height(), w = device.width();
    g.u = h * 0.035;
    g.v = w * 0.049;
    g.pitch = g.u * (largeFont ? 0.6 : 0.5);
    g.left = static_cast<int>(g.v);
    g.top = static_cast<int>(g.u);
    g.right = static_cast<int>(w - 0.5 * g.v);
    g.bottom = static_cast<int>(h - 0.5 * g.u);
    g.bodyTop = static_cast<int>(g.top + 3 * g.u);
    g.bodyHeight = static_cast<int>(g.bottom - 1.5 * g.u) - g.bodyTop;
    return g;
}

QFont Arial(int points) {
    return PrintArial(points);
}

void TextAt(QPainter& p, int x, int y, const QString& text, const QRect& clip = QRect()) {
    PrintTextAt(p, x, y, text, clip);
}

// Lays out the list page by page. With a null painter it goes through the same rows and page
// breaks without drawing, so each change of row or page must stay outside the painter checks;
// otherwise the counted total and the printed pages would differ. It keeps references to the
// session, device and printout, which must outlive it.
class MonthPrinter {
  public:
    MonthPrinter(PrintingLayer& session, QPagedPaintDevice& device, const MonthPrintout& printout,
                 QPainter* painter)
        : session_(session),
          device_(device),
          out_(printout),
          p_(painter),
          g_(GeometryOf(device, printout.largeFont)) {}

    // Returns the number of the last page, which is also the number of pages.
    int Run() {
        Header();
        QString previousDate = QStringLiteral("00.00.");
        bool hidden = false;
        for (const QString& raw : out_.lines) {
            const QString line = raw.leftJustified(Text, u' ');
            // The row is taken before anything is drawn, as this may start a new page and change
            // y_.
            NextRow();
            // Set again for each line, because a page break draws the header, which leaves its own
            // font behind.
            if (p_) p_->setFont(Arial(out_.largeFont ? 11 : 9));
            if (IsWeekLine(line)) {
                // A week line takes three rows here as on the screen: a blank one, the box and
                // another blank one.
                NextRow();
                if (p_) {
                    p_->setPen(Qt::black);
                    p_->setBrush(Qt::NoBrush);
                    p_->drawRect(QRect(
                        QPoint(g_.X(g_.left + 0.2 * g_.v), g_.X(y_ - 0.1 * g_.u)),
                        QPoint(g_.X(g_.right - 0.2 * g_.v), g_.X(y_ + (out_.largeFont ? 0.5 : 0.4) * g_.u))));
                    TextAt(*p_, g_.X(g_.left + 0.5 * g_.v), y_ - 2,
                           QStringLiteral(" KW ") + line.mid(WeekNumber, 2) + u' ');
                }
                NextRow();
                continue;
            }
            // The kind's name lies between k1 and k2, the description to the right of k2. Both are
            // clipped, so a long name cannot run into the text beside it.
            const int k1 = g_.X(g_.left + 5.2 * g_.v), k2 = g_.X(k1 + 2.7 * g_.v);
            const QRect descriptionClip(QPoint(g_.X(k2 + 0.4 * g_.v), y_),
                                        QPoint(g_.X(g_.right - 0.2 * g_.v), g_.X(y_ + 0.7 * g_.u)));
            if (IsExtendedMonthLine(line)) {
                if (p_ && !hidden)
                    TextAt(*p_, descriptionClip.left(), y_, MonthListText(line), descriptionClip);
            } else {
                const QString description = line.mid(Text);
                const QString shown = ShownDescription(session_, out_.employee, description);
                // Remembered for the extended lines that follow, which are left blank when the
                // entry's own text was replaced.
                hidden = shown != description;
                if (p_) {
                    const KindColours colours = KindColoursOf(session_, line[Kind]);
                    p_->setPen(ToQColor(colours.fill));
                    p_->setBrush(ToQColor(colours.fill));
                    p_->drawRect(QRect(QPoint(g_.X(g_.left + 2.4 * g_.v), g_.X(y_ + 0.06 * g_.u)),
                                       QPoint(g_.X(g_.left + 2.6 * g_.v), g_.X(y_ + 0.24 * g_.u))));
                    if (IsRecurringLine(line)) {
                        p_->setPen(ToQColor(colours.text));
                        p_->setBrush(ToQColor(colours.text));
                        p_->drawRect(QRect(QPoint(g_.X(g_.left + 2.45 * g_.v), g_.X(y_ + 0.13 * g_.u)),
                                           QPoint(g_.X(g_.left + 2.55 * g_.v), g_.X(y_ + 0.17 * g_.u))));
                    }
                    p_->setPen(Qt::black);
                    p_->setBrush(Qt::NoBrush);
                    if (line.left(6) != previousDate) {
                        TextAt(*p_, g_.X(g_.left + 0.5 * g_.v), y_, line.mid(Weekday, 2) + u',');
                        TextAt(*p_, g_.X(g_.left + 1.2 * g_.v), y_, line.left(6));
                    }
                    TextAt(*p_, g_.X(g_.left + 2.9 * g_.v), y_, line.mid(From, 13));
                    TextAt(*p_, k1, y_, KindNameOfLetterInUse(session_.folderSettings, line[Kind]),
                           QRect(QPoint(k1, y_), QPoint(k2, g_.X(y_ + 0.7 * g_.u))));
                    TextAt(*p_, descriptionClip.left(), y_, shown, descriptionClip);
                }
            }
            previousDate = line.left(6);
        }
        Footer();
        return page_;
    }

    // Must be called before Run, since the footers print the total while the pages are drawn. The
    // counting run leaves it at 0.
    void SetTotal(int total) { total_ = total; }

  private:
    // Moves to the next row and starts a new page when it would no longer fit in the body.
    void NextRow() {
        ++n_;
        if (n_ * g_.pitch > g_.bodyHeight) {
            // The order matters: the footer needs the old page number and has to be drawn before
            // newPage leaves that page, while the header belongs to the new one.
            Footer();
            // The counting run has no painter open on the device, so it just raises the page
            // number.
            if (p_) device_.newPage();
            ++page_;
            Header();
            // The row that did not fit becomes the first row of the new page.
            n_ = 1;
        }
        // Computed from the row number and not by adding to the last y_, so cutting to whole
        // pixels never accumulates.
        y_ = g_.X(g_.bodyTop + n_ * g_.pitch);
    }

    void Header() {
        if (!p_) return;
        const int left = g_.left, top = g_.top, right = g_.right;
        p_->setPen(Qt::black);
        p_->setBrush(Qt::NoBrush);
        p_->setFont(Arial(9));
        TextAt(*p_, g_.X(left + 0.5 * g_.v), g_.X(top + 0.5 * g_.u), out_.programTitle);
        p_->drawLine(left, g_.X(top + g_.u), right, g_.X(top + g_.u));
        p_->drawRect(QRect(QPoint(left, g_.X(top + 1.8 * g_.u)), QPoint(right, g_.X(top + 2.8 * g_.u))));
        p_->setFont(Arial(16));
        TextAt(*p_, g_.X(left + 2.5 * g_.v), g_.X(top + 2 * g_.u), out_.monthYear);
        TextAt(*p_, g_.X(left + 10.5 * g_.v), g_.X(top + 2 * g_.u), out_.longName);
        p_->setFont(Arial(9));
        TextAt(*p_, g_.X(left + 0.5 * g_.v), g_.X(top + 2.2 * g_.u), QStringLiteral("Termine im"));
        TextAt(*p_, g_.X(left + 7.5 * g_.v), g_.X(top + 2.2 * g_.u), QStringLiteral("von Mitarbeiter(in)"));
    }

    void Footer() {
        if (!p_) return;
        PrintPageFooter(*p_, {g_.left, g_.right, g_.bottom, g_.u, g_.v}, out_.programTitle, page_, total_,
                        out_.printedAt);
    }

    PrintingLayer& session_;
    QPagedPaintDevice& device_;
    const MonthPrintout& out_;
    QPainter* p_;
    PrintGeometry g_;
    int n_ = 0, y_ = 0, page_ = 1, total_ = 0;
};

}  // namespace

// Returns a default result when the list is empty or the device cannot be opened for painting. An
// empty list never opens the device, so no blank page comes out.
MonthPrintResult PrintMonthList(PrintingLayer& session, QPagedPaintDevice& device,
                                const MonthPrintout& printout) {
    MonthPrintResult result;
    if (printout.lines.isEmpty()) return result;
    // A dry run counts the pages the footers announce.
    MonthPrinter dry(session, device, printout, nullptr);
    // Both runs use the same device measures and the same printout, so their page breaks fall at
    // the same rows.
    const int total = dry.Run();
    QPainter painter;
    if (!painter.begin(&device)) return result;
    MonthPrinter printer(session, device, printout, &painter);
    printer.SetTotal(total);
    result.pagesPrinted = printer.Run();
    // Ends painting on the device before the result goes back, so the caller does not receive it
    // while the output is still open.
    painter.end();
    return result;
}
