// The month pages for all employees (with the start page) and the employee
// group pages of the web root.
#include <QHash>

#include "core/calendar.h"
#include "core/employeelists.h"
#include "website/pageframe.h"
#include "website/sitewriters.h"

namespace {

// An empty cell holds a non-breaking space, so that no empty font element is written.
const QString kBlankCell = QStringLiteral("&nbsp;");

// March 2024 gives "x2024__03_monat_a.html". The name serves both for saving the page and for
// finding it as a link target, so both uses must go through this function.
QString MonthPageName(int year, int month) {
    return QString::asprintf("x%4.4i__%2.2i_monat_a.html", year, month);
}
// Group 2 in March 2024 gives "x2024__03_monat_e2.html"; the group number is not padded.
QString GroupPageName(int year, int month, int group) {
    return QString::asprintf("x%4.4i__%2.2i_monat_e%i.html", year, month, group);
}

// The gap is the text between the src and border attributes and must hold at least one blank, or
// the two would run together. All three values go into one arg call, so a percent sign in one of
// them is not taken for a placeholder.
QString ButtonImage(const QString& alt, const QString& picture, const QString& gap = QStringLiteral(" ")) {
    return QStringLiteral(
               "<img alt=\"%1\" src=\"dir_bilder/%2\"%3border=\"0\" align=\"middle\" width=\"36\" "
               "height=\"36\">")
        .arg(alt, picture, gap);
}

// The online entry panel's four cells, the same on month and group pages.
QStringList EntryCells(const SiteFiles& site) {
    // Both links use the same arrow picture. Each is written only if its page exists in the site;
    // otherwise the cell keeps a non-breaking space and the panel keeps its four cells.
    const QString vor = ButtonImage(QStringLiteral("vor"), QStringLiteral("gdi_vor.png"));
    const QString entry = site.Exists(QStringLiteral("termin_erfassen.html"))
                              ? Link(QStringLiteral("termin_erfassen.html"), vor) + QStringLiteral("<br>")
                              : QStringLiteral("&nbsp;");
    const QString change = site.Exists(QStringLiteral("termine_anzeigen.html"))
                               ? Link(QStringLiteral("termine_anzeigen.html"), vor)
                               : QStringLiteral("&nbsp;");
    return {QStringLiteral("  <td valign=\"middle\" align=\"center\" width=\"25%\"><small>") + kFontTag +
                QStringLiteral("&nbsp;&nbsp;Termin neu</font></small></td>"),
            QStringLiteral("  <td valign=\"middle\" align=\"left\"   width=\"15%\"><small>") + kFontTag +
                entry + QStringLiteral("</font></small></td>"),
            QStringLiteral("  <td valign=\"middle\" align=\"center\" width=\"30%\"><small>") + kFontTag +
                QStringLiteral("&nbsp;&nbsp;Termin &auml;ndern oder l&ouml;schen</font></small></td>"),
            QStringLiteral("  <td valign=\"middle\" align=\"left\"   width=\"30%\"><small>") + kFontTag +
                change + QStringLiteral("</font></small></td>")};
}

// The month navigation panel's seven cells; pageOf names the page of a month
// the buttons lead to (the month page or the same group's page).
QStringList MonthNavigationCells(const SiteContext& ctx, const SiteFiles& site, int year, int month,
                                 bool group, const std::function<QString(int, int)>& pageOf) {
    const WebPeriod& p = ctx.period;
    // Year and month as one number compare in date order, 202312 before 202401. Differences
    // between such numbers are not month counts, which is why the counts below work with twelve
    // months a year.
    const int ym = year * 100 + month;
    // Two copies, because StepMonth changes the variables it is given and the shown month is still
    // needed.
    int py = year, pm = month, ny = year, nm = month;
    StepMonth(py, pm, -1);
    StepMonth(ny, nm, 1);
    struct Button {
        QString target;
        bool allowed;
        QString picture, linkedAlt;
        QString dimmedGap;
    };
    // The group pages put align before border in the linked previous-month tag.
    const auto linkedTag = [group](const QString& picture, bool previous) {
        if (group && previous)
            return QStringLiteral(
                       "<img alt=\"vor\" src=\"dir_bilder/%1\" align=\"middle\" border=\"0\" width=\"36\" "
                       "height=\"36\">")
                .arg(picture);
        return ButtonImage(QStringLiteral("vor"), picture);
    };
    // A button becomes a link only if the step is allowed and the target page exists; otherwise
    // the dimmed "_dis" picture stands there without a link. A page that is written later than
    // this one is therefore not linked until this one is written again.
    const auto button = [&](const QString& target, bool allowed, const QString& name, bool previous,
                            const QString& dimmedGap) {
        if (allowed && site.Exists(target))
            return Link(target, linkedTag(name + QStringLiteral(".png"), previous)) + QStringLiteral("<br>");
        return ButtonImage(QStringLiteral("leer"), name + QStringLiteral("_dis.png"), dimmedGap);
    };
    const QString three = QStringLiteral("   ");
    // Allowed only after the first month of the period, so the first month's page does not link to
    // itself.
    const QString first =
        button(pageOf(p.startYear, p.startMonth), p.start < ym, QStringLiteral("gdi_anfang"), false, three);
    // Previous and next pass true, so the existence of the neighbour's page alone decides. The gap
    // changes nothing but the blanks inside the dimmed tag.
    const QString prev = button(pageOf(py, pm), true, QStringLiteral("gdi_zurueck"), true,
                                group ? three : QStringLiteral(" "));
    const QString next = button(pageOf(ny, nm), true, QStringLiteral("gdi_vor"), false, three);
    const QString last = button(pageOf(p.endYear, p.endMonth), ym < p.end, QStringLiteral("gdi_ende"), false,
                                group ? QStringLiteral(" ") : three);
    // Months back to the start of the period: from November 2023 to February 2024 it is 12 + 2 -
    // 11 = 3. In the first month the cell stays blank instead of showing 0.
    const QString back =
        ym > p.start ? QString::number((year - p.startYear) * 12 + month - p.startMonth) : kBlankCell;
    // The same count towards the end: from February 2024 to December 2024 it is 0 + 12 - 2 = 10.
    const QString ahead =
        ym < p.end ? QString::number((p.endYear - year) * 12 + p.endMonth - month) : kBlankCell;
    const QString caption = WebMonthName(month) + u' ' + QString::number(year);
    // From left to right: months back, first, previous, caption, next, last, months ahead. The
    // widths add up to 100%, so a change to one needs a change to another.
    return {QStringLiteral("  <td valign=\"middle\" align=\"center\" width=\"6%\"> <small>") + kFontTag +
                back + QStringLiteral("</font></small></td>"),
            QStringLiteral("  <td valign=\"middle\" align=\"center\" width=\"10%\"><small>") + first +
                QStringLiteral("</small></td>"),
            QStringLiteral("  <td valign=\"middle\" align=\"center\" width=\"10%\"><small>") + prev +
                QStringLiteral("</small></td>"),
            QStringLiteral("  <td valign=\"middle\" align=\"center\" width=\"48%\"><b>") + kFontTag +
                caption + QStringLiteral("</font></b></td>"),
            QStringLiteral("  <td valign=\"middle\" align=\"center\" width=\"10%\"><small>") + next +
                QStringLiteral("</small></td>"),
            QStringLiteral("  <td valign=\"middle\" align=\"center\" width=\"10%\"><small>") + last +
                QStringLiteral("</small></td>"),
            QStringLiteral("  <td valign=\"middle\" align=\"center\" width=\"6%\"> <small>") + kFontTag +
                ahead + QStringLiteral("</font></small></td>")};
}

// Puts the name into exactly one of the two lists. Any outcome other than Written counts as
// failed, and the caller can merge several such results with Add.
SiteWriteResult Save(const SiteContext& ctx, const QString& name, const QStringList& lines) {
    SiteWriteResult r;
    if (SaveSitePage(ctx, name, lines) == PageSave::Written)
        r.written << name;
    else
        r.failed << name;
    return r;
}

// Opens a cell and its small element but closes neither; each use adds the font tag and ends with
// the three closing tags.
const QString kSmallCell = QStringLiteral("<td align=\"center\" valign=\"top\" bgcolor=\"#e6e6e6\"><small>");

}  // namespace

// Builds the page as a list of lines from top to bottom, so the order of the calls is the order on
// the page. Days, weeks and the overview are linked only where their files already exist, so those
// should be written before this page.
SiteWriteResult WriteNavigationPages(const SiteContext& ctx, int year, int month) {
    const SiteFiles site(ctx.root);
    const MonthGrid grid = LayOutMonth(year, month, 1, ShortFebruaryRow::KeepEmpty);
    // Relative to the web root, with the slash at its end, so the same string serves for the
    // existence check and as the link's address.
    const QString folder = MonthFolderName(year, month) + u'/';
    QStringList lines;
    AddNavigationHead(lines, NavPageKind::Month);
    AddFrameOpening(lines, NavPageKind::Month, ctx.colours);
    AddPanel(lines, EntryCells(site));
    AddPanel(lines, MonthNavigationCells(ctx, site, year, month, false, MonthPageName));
    // The button for single employees leads to the first group. The group page looks for this
    // month page in the same way, so of the two the one written later finds the other.
    const QString group1 = GroupPageName(year, month, 1);
    const QString person = ButtonImage(QStringLiteral("einzeln"), QStringLiteral("gdi_person.png"));
    const QString groupButton = site.Exists(group1) ? Link(group1, person) + QStringLiteral("<br>") : person;
    // The dimmed group picture has no link: it marks the choice that this page already shows.
    AddPanel(lines,
             {QStringLiteral("  <td valign=\"middle\" width=\"60%\"><small>") + kFontTag +
                  QStringLiteral("&nbsp;&nbsp;Auswahl Übersicht</font></small></td>"),
              QStringLiteral("  <td valign=\"middle\" width=\"20%\"><small>") + kFontTag +
                  ButtonImage(QStringLiteral("alle"), QStringLiteral("gdi_personen_dis.png")) +
                  QStringLiteral("</font></small></td>"),
              QStringLiteral("  <td valign=\"middle\" width=\"20%\"><small>") + kFontTag + groupButton +
                  QStringLiteral("</font></small></td>")},
             QStringLiteral("<tr><td height=\"6\"></td></tr>"));
    // The overview's name has two underscores before "monatue". Without the file the caption is
    // still written, as plain text.
    const QString overview = folder + QString::asprintf("x%4.4i_%2.2i__monatue_am1.html", year, month);
    const QString overviewText = QStringLiteral("Monatsübersicht Gruppe");
    AddPanel(lines,
             {QStringLiteral("  <td valign=\"middle\" width=\"60%\"><small>") + kFontTag +
                  QStringLiteral("&nbsp;&nbsp;") +
                  (site.Exists(overview) ? Link(overview, overviewText) : overviewText) +
                  QStringLiteral("</font></small></td>"),
              QStringLiteral("  <td valign=\"middle\" width=\"40%\"><img alt=\"leer\" "
                             "src=\"dir_bilder/gdi_leer.png\" border=\"0\" align=\"middle\" width=\"36\" "
                             "height=\"36\"></td>")});

    // The calendar: week column, seven day columns, six rows.
    lines << QStringLiteral("<tr>") << QStringLiteral("<td valign=\"top\" bgcolor=\"#e6e6e6\">")
          << QStringLiteral(
                 "  <table border=\"0\" cellpadding=\"1\" cellspacing=\"0\" width=\"100%\" "
                 "bgcolor=\"#ffffff\">")
          << QStringLiteral("  <tbody>") << QStringLiteral("  <tr>");
    lines << QStringLiteral("  ") + kSmallCell + kFontTag + QStringLiteral("KW</font></small></td>");
    for (const char* head : {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"})
        lines << QStringLiteral(
                     "  <td align=\"center\" valign=\"top\" width=\"11%\" bgcolor=\"#e6e6e6\"><small>") +
                     kFontTag + QLatin1String(head) + QStringLiteral("</font></small></td>");
    lines << QStringLiteral("  </tr>");
    // Counts on across the rows and moves only when a day has been written.
    int day = 1;
    // Six rows are needed for the longest case: 31 days starting on a Saturday begin in cell 6 and
    // end in cell 36, the Monday of the sixth row. Shorter months get the same six rows, with
    // blank cells.
    for (int row = 0; row < 6; ++row) {
        // The lines around the second row's spacer hold one blank instead of nothing; this affects
        // the page's source text, not its look.
        const QString blank = row == 1 ? QStringLiteral(" ") : QString();
        lines << blank << QStringLiteral("  <tr><td height=\"6\" bgcolor=\"#e6e6e6\"></td> </tr>") << blank;
        QStringList days;
        bool mondayBlank = false;
        for (int col = 1; col <= 7; ++col) {
            // Cells count from 1 to 42. If the month starts on a Wednesday, FirstWeekday is 3:
            // cells 1 and 2 stay blank, cell 3 gets day 1, and a 30th day lands in cell 32, the
            // Thursday of the fifth row.
            const int cell = row * 7 + col;
            QString text = kBlankCell;
            if (cell >= grid.FirstWeekday && day <= grid.DayCount) {
                const QString target =
                    folder + QString::asprintf("x%4.4i_%2.2i_%2.2i_tague_am1.html", year, month, day);
                text = site.Exists(target) ? Link(target, QString::number(day)) : QString::number(day);
                ++day;
            } else if (col == 1) {
                // Also set in the first row when the month does not begin on a Monday, but read
                // only for the last row.
                mondayBlank = true;
            }
            days << QStringLiteral("  <td align=\"center\" valign=\"top\" width=\"11%\"><small>") + kFontTag +
                        text + QStringLiteral("</font></small></td>");
        }
        // Read for each of the six rows, so the grid must hold six week entries in any month.
        const QString week = grid.WeekNumbers[row];
        QString weekText;
        // A sixth row without a Monday has no days at all, so it gets no week number. The first
        // row may lack its Monday and still show days, hence the test for row 5.
        if (row == 5 && mondayBlank)
            weekText = QStringLiteral("&nbsp;");
        else {
            // The week's text from the grid is both the label and a part of the file name, so it
            // must be written with the same digits as in the names of the week pages.
            const QString target = folder + QString::asprintf("x%4.4i_%2.2i_kw", year, month) + week +
                                   QStringLiteral("_wochenue_am1.html");
            weekText = site.Exists(target) ? Link(target, week) : week;
        }
        lines << QStringLiteral("  <tr>")
              << QStringLiteral("  ") + kSmallCell + kFontTag + weekText +
                     QStringLiteral("</font></small></td>");
        lines << days << QStringLiteral("  </tr>");
    }
    lines << QString() << QStringLiteral("  <tr><td height=\"6\" bgcolor=\"#e6e6e6\"></td> </tr>")
          << QString();
    // A closing grey row with eight blank cells, matching the week column and the seven day
    // columns.
    lines << QStringLiteral("  <tr>")
          << QStringLiteral("  ") + kSmallCell + kFontTag + QStringLiteral("&nbsp;</font></small></td>");
    for (int i = 0; i < 7; ++i)
        lines << QStringLiteral(
                     "  <td align=\"center\" valign=\"top\" bgcolor=\"#e6e6e6\" width=\"11%\"><small>") +
                     kFontTag + QStringLiteral("&nbsp;</font></small></td>");
    lines << QStringLiteral("  </tr>") << QStringLiteral("  </tbody>") << QStringLiteral("  </table>")
          << QStringLiteral(" ") << QStringLiteral("</td>") << QStringLiteral("</tr>");
    AddGap(lines);
    AddFrameClosing(lines);

    SiteWriteResult result = Save(ctx, MonthPageName(year, month), lines);
    // The current month's page is saved a second time as the start page. Both lie in the web root,
    // so the same relative links work in both. Writing any other month leaves index.html as it is.
    if (year == ctx.todayYear && month == ctx.todayMonth)
        result.Add(Save(ctx, QStringLiteral("index.html"), lines));
    return result;
}

// Writes the page of one group; groups count from 1, and a smaller number would give a negative
// index into the shown list. The order of that list decides who appears on which page.
SiteWriteResult WriteEmployeeGroupPages(const SiteContext& ctx, int year, int month, int group,
                                        const QStringList& shown, const StringList& longNames) {
    const SiteFiles site(ctx.root);
    const int groups = EmployeeGroupCount(int(shown.size()));
    const QString folder = MonthFolderName(year, month) + u'/';
    QStringList lines;
    AddNavigationHead(lines, NavPageKind::Group);
    AddFrameOpening(lines, NavPageKind::Group, ctx.colours);
    AddPanel(lines, EntryCells(site));
    // The month buttons keep the group number. If another month has no page for this group, its
    // button is dimmed.
    AddPanel(lines, MonthNavigationCells(ctx, site, year, month, true,
                                         [group](int y, int m) { return GroupPageName(y, m, group); }));
    const QString all = QStringLiteral(
        "<img alt=\"alle\" src=\"dir_bilder/gdi_personen.png\" align=\"middle\" "
        "border=\"0\" width=\"36\" height=\"36\">");
    const QString monthPage = MonthPageName(year, month);
    // The counterpart of the month page's panel: here the group picture is the link and the single
    // person is dimmed.
    AddPanel(lines, {QStringLiteral("  <td valign=\"middle\" width=\"60%\"><small>") + kFontTag +
                         QStringLiteral("&nbsp;&nbsp;Auswahl Übersicht</font></small></td>"),
                     QStringLiteral("  <td valign=\"middle\" width=\"20%\"><small>") + kFontTag +
                         (site.Exists(monthPage) ? Link(monthPage, all) + QStringLiteral("<br>") : all) +
                         QStringLiteral("</font></small></td>"),
                     QStringLiteral("  <td valign=\"middle\" width=\"20%\"><small>") + kFontTag +
                         QStringLiteral(
                             "<img alt=\"einzeln\" src=\"dir_bilder/gdi_person_dis.png\" align=\"middle\" "
                             "border=\"0\" width=\"36\" height=\"36\">") +
                         QStringLiteral("</font></small></td>")});
    const auto cellImage = [](const QString& alt, const QString& picture) {
        return QStringLiteral(
                   "<img alt=\"%1\" src=\"dir_bilder/%2\" align=\"middle\" border=\"0\" width=\"36\" "
                   "height=\"36\">")
            .arg(alt, picture);
    };
    const QString cell20 = QStringLiteral("  <td valign=\"middle\" width=\"20%\">");
    QString left, right;
    // With one group or none there is nothing to turn to, so both cells get the empty picture and
    // the panel keeps its shape.
    if (groups < 2) {
        left = right = cell20 + cellImage(QStringLiteral("leer"), QStringLiteral("gdi_leer.png")) +
                       QStringLiteral("</td>");
    } else {
        // Unlike the other links, those to the neighbouring groups are not checked for existence,
        // so a group can link to a page that is written after it. The caller therefore has to
        // write the pages of all groups. The first group gets the dimmed picture.
        left = group == 1
                   ? cell20 + cellImage(QStringLiteral("leer"), QStringLiteral("gdi_zurueck_dis.png")) +
                         QStringLiteral("</td>")
                   : cell20 +
                         Link(GroupPageName(year, month, group - 1),
                              cellImage(QStringLiteral("unten"), QStringLiteral("gdi_zurueck.png"))) +
                         QStringLiteral("</td>");
        // The last group has no successor; with three groups, page 3 shows the dimmed arrow here.
        right = group < groups
                    ? cell20 +
                          Link(GroupPageName(year, month, group + 1),
                               cellImage(QStringLiteral("oben"), QStringLiteral("gdi_vor.png"))) +
                          QStringLiteral("</td>")
                    : cell20 + cellImage(QStringLiteral("leer"), QStringLiteral("gdi_vor_dis.png")) +
                          QStringLiteral("</td>");
    }
    AddPanel(lines,
             {QStringLiteral("  <td valign=\"middle\" width=\"60%\"><small>") + kFontTag +
                  QStringLiteral("&nbsp;&nbsp;Monatsübersichten Einzeln</font></small></td>"),
              left, right},
             QStringLiteral("<tr><td height=\"6\"></td></tr>"));

    // The employee list: two names a row, six rows.
    lines << QStringLiteral("<tr>") << QStringLiteral("<td bgcolor=\"#e6e6e6\">")
          << QStringLiteral("  <table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\">")
          << QStringLiteral("  <tbody>");
    // Two spacers of 5% and two name cells of 45% fill the row.
    const QString spacer = QStringLiteral("  <td align=\"center\" valign=\"top\" width=\"5%\">&nbsp;</td>");
    const QString nameCell =
        QStringLiteral("  <td align=\"left\" valign=\"top\" width=\"45%\"><small>") + kFontTag;
    // Appends one row with two names and the spacer row above it. The flag changes only a blank in
    // the spacer's markup.
    const auto addRow = [&](const QString& a, const QString& b, bool filled) {
        lines << QString()
              << (filled ? QStringLiteral("  <tr><td height=\"6\"></td> </tr>")
                         : QStringLiteral("  <tr><td height=\"6\"></td></tr>"))
              << QString() << QStringLiteral("  <tr>") << spacer
              << nameCell + a + QStringLiteral("</font></small></td>") << spacer
              << nameCell + b + QStringLiteral("</font></small></td>") << QStringLiteral("  </tr>");
    };
    int rows = 0;
    bool rightColumn = false;
    QString leftCell;
    // Must be even, because a left cell waits for its right neighbour and would otherwise be lost
    // at the end of a full page. More than 12 would give more than the six rows that the padding
    // below aims at.
    const int perGroup = kEmployeesPerGroupPage;
    for (int i = 0; i < perGroup; ++i) {
        // With 12 names a page, group 2 starts at index 12 and ends at index 23.
        const int index = (group - 1) * perGroup + i;
        // Past the end of the list nothing more is added; an empty list leaves the table to the
        // blank rows below.
        if (index >= shown.size()) break;
        const QString key = shown[index];
        const int named = longNames.IndexOfName(key, kEmployeeLineMatch);
        // Without an entry among the long names the key itself is shown. Either text is escaped
        // here, before it goes into the markup.
        const QString label = HtmlEscape(named >= 0 ? longNames.ValueFromIndex(named) : key);
        // The file name is built from what ctx.names gives for the key, not from the label, so a
        // changed long name does not change the link.
        const QString target = folder + EmployeeMonthFile(year, month, ctx.names.Of(key), ".html");
        const QString cell = site.Exists(target) ? Link(target, label) : label;
        if (!rightColumn) {
            // Kept until the right name is known, since a row is written as a whole.
            leftCell = cell;
            // With an odd number of names the last one has no partner and is written here with a
            // blank right cell. Five names give two full rows and a third with one name.
            if (index == shown.size() - 1) {
                addRow(leftCell, QStringLiteral("&nbsp;"), true);
                ++rows;
                break;
            }
            rightColumn = true;
        } else {
            addRow(leftCell, cell, true);
            ++rows;
            rightColumn = false;
        }
    }
    // Fills up to six rows, so a short last group has as many rows as a full one: five names give
    // three rows and three blank ones.
    while (rows < 6) {
        addRow(QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;"), false);
        ++rows;
    }
    lines << QString() << QStringLiteral("  <tr> <td> &nbsp; </td> </tr>") << QString()
          << QStringLiteral("  </tbody>") << QStringLiteral("  </table>") << QStringLiteral("</td>")
          << QStringLiteral("</tr>");
    AddGap(lines, QStringLiteral("<tr> <td height=\"6\"></td> </tr>"));
    AddFrameClosing(lines);
    return Save(ctx, GroupPageName(year, month, group), lines);
}
