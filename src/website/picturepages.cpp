// The pages beside the pictures of a month folder: the employee month page and
// the month, week and day overview pages.
#include "website/picturepages.h"

#include <QDir>

#include "core/calendar.h"
#include "staff/employeekeys.h"
#include "website/pageframe.h"
#include "website/sitewriters.h"

namespace {

// Changes the caller's year and month in place. The leading :: is needed because the name inside
// this namespace hides the global function of the same name.
void StepMonth(int& year, int& month, Step step) {
    ::StepMonth(year, month, step == Step::Next ? 1 : -1);
}

// Year and month become one number that sorts by date: December 2024 is 202412 and January 2025 is
// 202501. Both ends of the period belong to it: with a start of 202401, February may step back to
// January, but January may not. The test has to be made with the month before the step.
bool MonthStepAllowed(const WebPeriod& p, int year, int month, Step step) {
    const int ym = year * 100 + month;
    return step == Step::Previous ? ym > p.start : ym < p.end;
}

// The pages lie in month folders, so a link to another month goes up one level first. Links within
// the month are the bare file name.
QString OtherFolder(int year, int month) {
    return QStringLiteral("../") + MonthFolderName(year, month) + u'/';
}

// Pads the week to two digits, so 5 becomes kw05. PageFile puts the week text in as it stands, so
// that text needs two digits as well for a link to meet the page.
QString WeekFile(int year, int month, int week, int page) {
    return QString::asprintf("x%4.4i_%2.2i_kw%2.2i_wochenue_am%i.html", year, month, week, page);
}

QString DayFile(int year, int month, int day, int page) {
    return QString::asprintf("x%4.4i_%2.2i_%2.2i_tague_am%i.html", year, month, day, page);
}

}  // namespace

// Returns nothing when the step would leave the period, and the page then shows the arrow without
// a link. Year and month are parameters by value, so stepping them does not touch the caller's,
// and the folder and file name below are both built from the stepped month.
std::optional<QString> EmployeeMonthTarget(const WebPeriod& p, int year, int month, const QString& webName,
                                           Step step) {
    if (!MonthStepAllowed(p, year, month, step)) return std::nullopt;
    StepMonth(year, month, step);
    return OtherFolder(year, month) + EmployeeMonthFile(year, month, webName, ".html");
}

// The page number is carried over unchanged, so page 2 leads to page 2 of the neighbouring month.
std::optional<QString> MonthOverviewTarget(const WebPeriod& p, int year, int month, int page, Step step) {
    if (!MonthStepAllowed(p, year, month, step)) return std::nullopt;
    StepMonth(year, month, step);
    return OtherFolder(year, month) + QString::asprintf("x%4.4i_%2.2i__monatue_am%i.html", year, month, page);
}

// Finds the shown week's row in the month's grid and moves one row up or down. Only at the edge of
// the month does it lay out the neighbouring month and choose a row there. A week over the turn of
// the month stands in both grids, so the same week has to be skipped in the other month, or the
// arrow would lead to the same days again.
std::optional<QString> WeekOverviewTarget(const WebPeriod& p, int year, int month, const QString& weekText,
                                          int page, Step step) {
    // Laid out with MarkUnused because the step forward below tests the next row for kUnusedRow.
    const MonthGrid shown = LayOutMonth(year, month, 1, ShortFebruaryRow::MarkUnused);
    int r = -1;
    for (int i = 0; i < 6 && r < 0; ++i)
        if (shown.WeekNumbers[i].toInt() == weekText.toInt()) r = i;
    // A week that does not occur in this month has no neighbours to lead to.
    if (r < 0) return std::nullopt;
    if (step == Step::Previous) {
        // The target stays in the same month here, so the period needs no test.
        if (r >= 1) return WeekFile(year, month, shown.WeekNumbers[r - 1].toInt(), page);
        if (!MonthStepAllowed(p, year, month, step)) return std::nullopt;
        int py = year, pm = month;
        StepMonth(py, pm, step);
        const MonthGrid before = LayOutMonth(py, pm, 1, ShortFebruaryRow::KeepEmpty);
        // Looks for the row whose bounds in columns 1 and 3 enclose the month's last day. With 30
        // days, a row from 25 to 30 fits and one that ends at 24 does not. If no row fits, t stays
        // 0.
        int t = 0;
        for (int i = 0; i < 6; ++i)
            if (before.Rows[i][1] <= before.DayCount && before.Rows[i][3] >= before.DayCount) t = i;
        int w = before.WeekNumbers[t].toInt();
        if (t >= 1) {
            const int rowBefore = before.WeekNumbers[t - 1].toInt();
            // A larger number in the row before means that the last row already counts from 1
            // again at the turn of the year: with 52 before 1, the target is week 52. Within the
            // year, with rows 8 and 9, w stays 9 unless this month begins with week 9 too, and
            // then it becomes 8.
            if (rowBefore > w) w = rowBefore;
            // The week runs over the turn of the month: it is this month's own row 0.
            if (w == shown.WeekNumbers[0].toInt()) w = rowBefore;
        }
        return OtherFolder(py, pm) + WeekFile(py, pm, w, page);
    }
    // The test for r comes first because it keeps r + 1 inside the six rows. The next row is taken
    // only if this one ends before the month's last day and the next is in use; otherwise the step
    // goes on into the next month.
    if (r <= 4 && shown.Rows[r][3] < shown.DayCount && shown.Rows[r + 1][1] != kUnusedRow)
        return WeekFile(year, month, shown.WeekNumbers[r + 1].toInt(), page);
    if (!MonthStepAllowed(p, year, month, step)) return std::nullopt;
    int ny = year, nm = month;
    StepMonth(ny, nm, step);
    const MonthGrid after = LayOutMonth(ny, nm, 1, ShortFebruaryRow::KeepEmpty);
    // If this month ends in week 18 and the next begins with 18 as well, row 1 with week 19 is the
    // target; if it begins with 19, row 0 is.
    const int w = after.WeekNumbers[0] == shown.WeekNumbers[r] ? after.WeekNumbers[1].toInt()
                                                               : after.WeekNumbers[0].toInt();
    return OtherFolder(ny, nm) + WeekFile(ny, nm, w, page);
}

// Steps by one day and changes the folder only at the first or last day of the month, so the
// period is tested there alone. Within the month the link is the bare file name.
std::optional<QString> DayOverviewTarget(const WebPeriod& p, int year, int month, int day, int page,
                                         Step step) {
    if (step == Step::Next) {
        if (day < DaysInMonth(year, month)) return DayFile(year, month, day + 1, page);
        if (!MonthStepAllowed(p, year, month, step)) return std::nullopt;
        StepMonth(year, month, step);
        return OtherFolder(year, month) + DayFile(year, month, 1, page);
    }
    if (day >= 2) return DayFile(year, month, day - 1, page);
    if (!MonthStepAllowed(p, year, month, step)) return std::nullopt;
    StepMonth(year, month, step);
    // The length is that of the month stepped to, so the step has to come first: 1 March 2024
    // leads back to 29 February.
    return OtherFolder(year, month) + DayFile(year, month, DaysInMonth(year, month), page);
}

namespace {

// The values index the marker and code tables in WritePicturePage, so a new kind or another order
// has to be carried through there.
enum class PictureKind { EmployeeMonth, MonthOverview, WeekOverview, DayOverview };

// webName: the employee's file name, for the employee month.
QString PageFile(PictureKind kind, const PicturePageInputs& in, int page, const QString& webName) {
    // Gives the page's own name and the names behind its "Seite" links. An employee month has a
    // single page, so the page number is ignored for it.
    switch (kind) {
        case PictureKind::EmployeeMonth:
            return EmployeeMonthFile(in.year, in.month, webName, ".html");
        case PictureKind::MonthOverview:
            return QString::asprintf("x%4.4i_%2.2i__monatue_am%i.html", in.year, in.month, page);
        case PictureKind::WeekOverview:
            return QString::asprintf("x%4.4i_%2.2i_kw", in.year, in.month) + in.weekText +
                   QString::asprintf("_wochenue_am%i.html", page);
        case PictureKind::DayOverview:
            return DayFile(in.year, in.month, in.day, page);
    }
    return {};
}

// The alternative text goes in as HTML, so entities such as &uuml; may be used. The path goes up
// one level because the pages lie in a month folder.
QString ArrowImage(const QString& alt, const QString& picture) {
    return QStringLiteral(
               "<img alt=\"%1\" src=\"../dir_bilder/%2\" align=\"middle\" border=\"0\" width=\"36\" "
               "height=\"36\">")
        .arg(alt, picture);
}

// Builds all four kinds of page: it finds the neighbours, collects the lines in one list and only
// then makes the folder and saves. The page's path relative to the root ends up in either written
// or failed, so callers need look only at failed.
SiteWriteResult WritePicturePage(const SiteContext& ctx, const PicturePageInputs& in, PictureKind kind) {
    const WebPeriod& p = ctx.period;
    const bool employee = kind == PictureKind::EmployeeMonth;
    // Links use the name form that ctx.names gives for the key; the overviews have no single
    // employee and leave it empty.
    const QString webName = employee ? ctx.names.Of(in.employeeKey) : QString();
    std::optional<QString> previous, next;
    switch (kind) {
        case PictureKind::EmployeeMonth:
            previous = EmployeeMonthTarget(p, in.year, in.month, webName, Step::Previous);
            next = EmployeeMonthTarget(p, in.year, in.month, webName, Step::Next);
            break;
        case PictureKind::MonthOverview:
            previous = MonthOverviewTarget(p, in.year, in.month, in.page, Step::Previous);
            next = MonthOverviewTarget(p, in.year, in.month, in.page, Step::Next);
            break;
        case PictureKind::WeekOverview:
            previous = WeekOverviewTarget(p, in.year, in.month, in.weekText, in.page, Step::Previous);
            next = WeekOverviewTarget(p, in.year, in.month, in.weekText, in.page, Step::Next);
            break;
        case PictureKind::DayOverview:
            previous = DayOverviewTarget(p, in.year, in.month, in.day, in.page, Step::Previous);
            next = DayOverviewTarget(p, in.year, in.month, in.day, in.page, Step::Next);
            break;
    }
    // Leads out of the month folder: March 2024 with group 2 gives ../x2024__03_monat_e2.html,
    // while the overviews go back to the month's page ending in _a.
    const QString back =
        employee ? QString::asprintf("../x%4.4i__%2.2i_monat_e%i.html", in.year, in.month, in.employeeGroup)
                 : QString::asprintf("../x%4.4i__%2.2i_monat_a.html", in.year, in.month);
    const QString own = PageFile(kind, in, in.page, webName);
    static const char* const kMarkers[] = {"<!-- Z8061 -->", "<!-- Z8357 -->", "<!-- Z8700 -->",
                                           "<!-- Z9015 -->"};
    // An overview's frame is 8 wider than its picture, so 832 gives 840. The employee page starts
    // from 300 and relies on a table growing with its content.
    const QString outerWidth = employee ? QStringLiteral("300") : QString::number(in.width + 8);

    QStringList l;
    l << kDocType << QStringLiteral("<html>") << QLatin1String(kMarkers[int(kind)])
      << QStringLiteral("<head>")
      << QStringLiteral("  <title>") + HtmlEscape(own) + QStringLiteral("</title>");
    l << HeadMetaLines() << QStringLiteral("</head>");
    if (employee) l << QString();
    // The width is filled in before colours[0] is appended, so a percent sign in that fragment
    // would not be taken for a place. The fragment has to finish the table tag.
    l << QStringLiteral("<body style=\"background-color:#FFFFFF; margin:0px; padding:5px;\">") << QString()
      << QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"%1\" ")
                 .arg(outerWidth) +
             ctx.colours[0]
      << QStringLiteral("<tbody>") << QStringLiteral("<tr>") << QStringLiteral("<td valign=\"top\">")
      << QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\">")
      << QStringLiteral("<tbody>") << QStringLiteral("<tr>") << QStringLiteral("<td valign=\"middle\">")
      << QStringLiteral(
             "<img alt=\"Velorin Icon\" src=\"../dir_bilder/velorin_ico.png\" border=\"0\" height=\"16\" "
             "width=\"16\">")
      << ctx.colours[2] + kFontTag + QStringLiteral("&nbsp;&nbsp;VELORIN PRO WEB</font></font>")
      << QStringLiteral("</td>") << QStringLiteral("</tr>") << QStringLiteral("<tr>")
      << QStringLiteral("<td valign=\"top\">")
      << QStringLiteral("  <table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\">")
      << QStringLiteral("  <tbody>") << QStringLiteral("  <tr>")
      << (employee
              ? QStringLiteral("  <td valign=\"middle\" align=\"left\" bgcolor=\"#ffffff\" width=\"200\">")
              : QStringLiteral("  <td valign=\"middle\" align=\"left\" bgcolor=\"#ffffff\">"))
      << QStringLiteral("  ") +
             Link(back, ArrowImage(QStringLiteral("zur&uuml;ck"), QStringLiteral("gdiw_zurueck.png"))) +
             QStringLiteral("&nbsp;&nbsp;");
    const QString indent = QStringLiteral("  &nbsp;&nbsp;&nbsp;&nbsp;");
    // Both arrows keep their place in the row: without a target the disabled picture is shown with
    // no link around it.
    l << (previous ? indent + Link(*previous,
                                   ArrowImage(QStringLiteral("unten"), QStringLiteral("gdiw_unten.png")))
                   : indent + ArrowImage(QStringLiteral("leer"), QStringLiteral("gdiw_unten_dis.png")));
    l << (next ? indent + Link(*next, ArrowImage(QStringLiteral("oben"), QStringLiteral("gdiw_oben.png")))
               : indent + ArrowImage(QStringLiteral("leer"), QStringLiteral("gdiw_oben_dis.png")));
    if (!employee) {
        // At least "Seite 1" is listed, even with a page count of 0. The page being shown is a
        // plain label, and the others link to files of the same folder.
        for (int i = 1; i <= std::max(1, in.pageCount); ++i) {
            const QString label =
                QStringLiteral("<small>") + kFontTag + QStringLiteral("Seite %1</font></small>").arg(i);
            l << (i == in.page
                      ? QStringLiteral("  &nbsp;&nbsp;&nbsp;") + label
                      : QStringLiteral("  &nbsp;&nbsp;&nbsp;") + Link(PageFile(kind, in, i, webName), label));
        }
    }
    // A key the online entry does not take gets no choice of its appointments.
    const bool choice = employee && in.width > 600 && ctx.keyRule.Unstorable(in.employeeKey).isEmpty();
    if (choice) {
        // The choice cells open cells of their own beside the navigation cell.
        l << QStringLiteral("  </td>");
        // Same stem and folder as the month page, with _kt before the ending, so the bare name is
        // enough as the link.
        const QString kt = EmployeeMonthFile(in.year, in.month, webName, "_kt.html");
        l << QStringLiteral(
                 "  <td align=\"right\" valign=\"middle\" bgcolor=\"#ffffff\" width=\"60\"><small>") +
                 Link(kt,
                      QStringLiteral("<img alt=\"vor\" src=\"../dir_bilder/gdiw_vor.png\" align=\"middle\" "
                                     "border=\"0\" height=\"36\" width=\"36\">")) +
                 QStringLiteral("</small></td>");
        l << QStringLiteral("  <td align=\"left\" valign=\"middle\" bgcolor=\"#ffffff\"><small>") + kFontTag +
                 QStringLiteral(
                     "Termin ausw&auml;hlen für<br>&auml;ndern oder l&ouml;schen</font></small></td>");
    } else {
        l << QStringLiteral("  </td>");
    }
    l << QStringLiteral("  </tr>") << QStringLiteral("  </tbody>") << QStringLiteral("  </table>")
      << QStringLiteral("</td>") << QStringLiteral("</tr>");
    l << QStringLiteral("<tr>") << QStringLiteral("<td valign=\"top\">")
      << QStringLiteral("  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">")
      << QStringLiteral("  <tbody>") << QStringLiteral("  <tr>")
      << QStringLiteral("  <td valign=\"middle\" bgcolor=\"#ffffff\">");
    // The picture is expected beside the page under the same stem with .jpg. It is not written
    // here.
    if (employee) {
        const QString picture = EmployeeMonthFile(in.year, in.month, webName, ".jpg");
        l << QStringLiteral("  <img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"\">")
                 .arg(HtmlPath(picture), QString::number(in.width), QString::number(in.height));
    } else {
        // The link map is finished HTML and goes in unescaped, so the caller has to fill it before
        // the page is written.
        l << QString() << in.svgLinkMap << QString();
    }
    l << QStringLiteral("  </td>") << QStringLiteral("  </tr>") << QStringLiteral("  </tbody>")
      << QStringLiteral("  </table>") << QStringLiteral("</td>") << QStringLiteral("</tr>")
      << QStringLiteral("</tbody>") << QStringLiteral("</table>") << QStringLiteral("</td>")
      << QStringLiteral("</tr>") << QStringLiteral("</tbody>") << QStringLiteral("</table>")
      << QStringLiteral("</body>") << QStringLiteral("</html>");

    SiteWriteResult result;
    const QString folder = MonthFolderName(in.year, in.month);
    const QString folderPath = PathInsideSite(ctx.root, folder);
    // mkpath also succeeds when the folder is already there, so writing a month again passes this
    // point.
    if (folderPath.isEmpty() || !QDir().mkpath(folderPath)) {
        // One code per kind in the order of PictureKind, so a week overview reports 1005.
        static const int kCodes[] = {1003, 1004, 1005, 1006};
        const QString message =
            QStringLiteral("Ordner dir_... konnte nicht angelegt werden (%1)!").arg(kCodes[int(kind)]);
        TellSite(ctx, Refusal::Stated(message));
        result.failed << folder + u'/' + own;
        return result;
    }
    // A refused path and a failed write both count as failed; only the refused path has already
    // been told by SaveSitePage.
    if (SaveSitePage(ctx, folder + u'/' + own, l) == PageSave::Written)
        result.written << folder + u'/' + own;
    else
        result.failed << folder + u'/' + own;
    return result;
}

}  // namespace

// Needs the employee's key and group and the picture's width and height; page, page count and link
// map are not read for this kind.
SiteWriteResult WriteEmployeeMonthPage(const SiteContext& site, const PicturePageInputs& in) {
    return WritePicturePage(site, in, PictureKind::EmployeeMonth);
}
// The overviews need the page, the page count, the width and a finished link map; the height is
// not read for them, as the map already holds it.
SiteWriteResult WriteMonthOverviewPage(const SiteContext& site, const PicturePageInputs& in) {
    return WritePicturePage(site, in, PictureKind::MonthOverview);
}
// Also needs the week text, which both names the page and locates the week's row for the arrows.
SiteWriteResult WriteWeekOverviewPage(const SiteContext& site, const PicturePageInputs& in) {
    return WritePicturePage(site, in, PictureKind::WeekOverview);
}
// Also needs the day, from which the page's name and both neighbours are made.
SiteWriteResult WriteDayOverviewPage(const SiteContext& site, const PicturePageInputs& in) {
    return WritePicturePage(site, in, PictureKind::DayOverview);
}
