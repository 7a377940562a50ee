/*
 * Builds the HTML page that lists a month's appointments by calendar week and lets one be picked
 * for change or deletion. ChoicePageLines appends the page line by line from top to bottom, with
 * RowOpen and RowClose bracketing the panels, and WriteAppointmentChoicePages saves the result
 * below the web root. The month list is read by fixed columns, so a change to its layout has to be
 * matched here. A radio button's value holds the whole appointment record. Because extension lines
 * follow their appointment in the list, that line is first written without them and replaced once
 * they have been read.
 */
#include "website/choicepage.h"

#include <QDate>
#include <QDir>

#include "core/coresession.h"
#include "core/textcut.h"
#include "website/onlineentry.h"
#include "website/sitelayout.h"

namespace {
const QString kMasked = QStringLiteral("ausgeblendet");
const QString kGreyTable = QStringLiteral(
    "    <table bgcolor=\"#e6e6e6\" id=\"schrift_14\" border=\"0\" cellpadding=\"2\" cellspacing=\"0\" "
    "width=\"100%\">");
const QString kLightTable = QStringLiteral(
    "    <table bgcolor=\"#f6f6f6\" id=\"schrift_12\" border=\"0\" cellpadding=\"2\" cellspacing=\"0\" "
    "width=\"100%\">");

QString KindName(QChar letter, const QStringList& kindNames) {
    const int index = kKindLetters.indexOf(letter);
    if (index < 0 || index >= kindNames.size() || index >= kOnlineKindCount) return QStringLiteral("???");
    return kindNames[index];
}

// Ends the head begun by EntryPageHead and opens the body, so callers go straight on with body
// content. Colour fragments 4 and 6 are placed in the button rule as they are and must therefore
// be complete declarations; with whiteButtonText set, fragment 6 is not used.
QStringList HeadLines(const QString& marker, const ColourFragments& c, bool whiteButtonText) {
    QStringList l = EntryPageHead(marker, QStringLiteral("10"));
    l << QString() << QStringLiteral("<style>");
    const QString font = QStringLiteral("    font-family: Helvetica, Arial, sans-serif;");
    auto rule = [&l](const QString& selector, const QStringList& declarations) {
        l << QStringLiteral("  ") + selector << QStringLiteral("    {") << declarations
          << QStringLiteral("    }") << QString();
    };
    rule(QStringLiteral("#schrift_16"),
         {font, QStringLiteral("    font-size: 16px;"), QStringLiteral("    color: white;")});
    rule(QStringLiteral("#schrift_14"),
         {font, QStringLiteral("    font-size: 14px;"), QStringLiteral("    color: black;")});
    rule(QStringLiteral("#schrift_12"),
         {font, QStringLiteral("    font-size: 12px;"), QStringLiteral("    color: black;")});
    rule(QStringLiteral("#button_1"),
         {font, QStringLiteral("    font-size: 14px;"),
          whiteButtonText ? QStringLiteral("    color: white;") : c[6], c[4],
          QStringLiteral("    height: 30px;"), QStringLiteral("    width: 120px;")});
    rule(QStringLiteral("input[type=radio]"),
         {QStringLiteral("    vertical-align: middle;"), QStringLiteral("    margin: 0;")});
    l << QStringLiteral("</style>") << QString() << QStringLiteral("</head>") << QString()
      << QStringLiteral("<body style=\"background-color:#ffffff; margin:0px; padding:5px;\">") << QString()
      << QStringLiteral("<!-- === Formular ======================================= -->");
    return l;
}

// Opens a table row, the given cell and a nested table down to its body. Each call needs one
// RowClose after the inner rows, which closes the same four levels in reverse; without it the
// following panels would end up nested inside this cell.
QStringList RowOpen(const QString& cell, const QString& table) {
    return {QStringLiteral("  <tr>"), cell, table, QStringLiteral("    <tbody>")};
}
QStringList RowClose() {
    return {QStringLiteral("    </tbody>"), QStringLiteral("    </table>"), QStringLiteral("  </td>"),
            QStringLiteral("  </tr>"), QString()};
}

// The heading is inserted as finished HTML, so the caller has to escape the name inside it. With
// nothing to choose, the form has neither an action nor buttons. The "../" paths work because the
// page lies one folder below the web root.
QStringList EmptyMonthPage(const ChoicePageInput& in, const QString& heading) {
    QStringList l = HeadLines(QStringLiteral("<!-- Z7633 -->"), in.colours, true);
    l << QStringLiteral("<form>")
      << QStringLiteral("<table border='0' cellpadding='2' cellspacing='0' width='340' bgcolor='#8080C0'>")
      << QStringLiteral("<tbody>") << QStringLiteral("<tr>") << QStringLiteral("<td valign='top'>")
      << QStringLiteral("  <table id='schrift_16' border='0' cellpadding='2' cellspacing='0' width='100%'>")
      << QStringLiteral("  <tbody>") << QStringLiteral("  <tr>")
      << QStringLiteral("  <td align='left' valign='middle'>")
      << QStringLiteral(
             "    <img alt='Velorin Icon' src='../dir_bilder/velorin_ico.png' border='0' height='16' "
             "width='16'>")
      << QStringLiteral(
             "    <font color='#FFFFFF'><font face='Helvetica, Arial, sans-serif'>&nbsp;&nbsp;VELORIN PRO "
             "WEB</font></font></td>")
      << QStringLiteral("  </tr>") << QString() << QStringLiteral("  <tr>")
      << QStringLiteral("  <td bgcolor='#e6e6e6'>")
      << QStringLiteral(
             "    <table bgcolor='#e6e6e6' border='0' cellpadding='2' cellspacing='0' width='100%'>")
      << QStringLiteral("    <tbody>") << QStringLiteral("    <tr>")
      << QStringLiteral("    <td width='50' bgcolor='#e6e6e6' align='left' valign='middle'>")
      << QStringLiteral(
             "    <a href='../index.html'><img alt='zur&uuml;ck' src='../dir_bilder/gdi_zurueck.png' "
             "align='top' border='0'></a></td>")
      << QStringLiteral("    <td valign='middle'>")
      << QStringLiteral("      <table border='0' cellpadding='0' cellspacing='0' width='100%'><tbody>")
      << QStringLiteral(
             "      <tr><td id='schrift_14' bgcolor='#e6e6e6' valign='middle'>Termin "
             "ausw&auml;hlen</td></tr>")
      << QStringLiteral("      <tr><td id='schrift_14' bgcolor='#e6e6e6' valign='middle'>") + heading +
             QStringLiteral("</td></tr>")
      << QStringLiteral("      <tr><td id='schrift_14' bgcolor='#e6e6e6' valign='middle'></td></tr>")
      << QStringLiteral("      </tbody></table>") << QStringLiteral("    </td>")
      << QStringLiteral("    </tr>") << QStringLiteral("    </tbody>") << QStringLiteral("    </table>")
      << QStringLiteral("  </td>") << QStringLiteral("  </tr>") << QStringLiteral("  <tr height='8'></tr>")
      << QStringLiteral("  <tr>") << QStringLiteral("  <td bgcolor='#e6e6e6'>")
      << QStringLiteral("    <table border='0' cellpadding='2' cellspacing='0' width='100%'>")
      << QStringLiteral("    <tbody>") << QStringLiteral("    <tr height='240' bgcolor='#e6e6e6'>")
      << QStringLiteral(
             "    <td id='schrift_14' valign='middle' align='center'><big>In diesem Monat sind<br><br>keine "
             "Termine vorhanden !</big></td>")
      << QStringLiteral("    </tr>") << QStringLiteral("    </tbody>") << QStringLiteral("    </table>")
      << QStringLiteral("  </td>") << QStringLiteral("  </tr>") << QStringLiteral("  </tbody>")
      << QStringLiteral("  </table>") << QStringLiteral("</td>") << QStringLiteral("</tr>")
      << QStringLiteral("</tbody>") << QStringLiteral("</table>") << QStringLiteral("</form>")
      << QStringLiteral("</body>") << QStringLiteral("</html>");
    return l;
}

// One appointment line of the month list, read by its columns.
struct ChoiceAppointment {
    QString weekday, day, timeText, description;
    // A mark of '-' gets a radio button and 'W' is listed without one. Both fields are null
    // characters when the line is too short to hold them.
    QChar kind, mark;
    bool allDay = false;
};

// Counted from 0, the day is in columns 0-1, the weekday in 7-8, the time in 11-23, the mark in
// 24, the kind in 25 and the description from 27 on, up to 60 characters. A short line is harmless
// to mid(), which returns less text, but at() needs the length checks.
ChoiceAppointment ReadAppointment(const QString& line, const ChoicePageInput& in) {
    ChoiceAppointment a;
    a.day = line.mid(0, 2);
    a.weekday = line.mid(7, 2);
    // A whole-day line has text starting with "gan" where others have their times. It is given the
    // working hours in the same 13-character form, so RecordOf can cut both alike: 800 and 1600
    // become "08:00 - 16:00".
    a.allDay = line.mid(11, 3) == QLatin1String("gan");
    a.timeText = a.allDay
                     ? QString::asprintf("%2.2i:%2.2i - %2.2i:%2.2i", in.workHoursFrom / 100,
                                         in.workHoursFrom % 100, in.workHoursTo / 100, in.workHoursTo % 100)
                     : line.mid(11, 13);
    a.mark = line.size() > 24 ? line.at(24) : QChar();
    a.kind = line.size() > 25 ? line.at(25) : QChar();
    a.description = MidCharacters(line, 27, 60);
    // The description is replaced here, before the label and the record are made from it, so both
    // show the same masked word.
    if (in.employeeHasPassword && a.description.startsWith(QLatin1Char('~'))) a.description = kMasked;
    return a;
}

// Builds the value of a radio button. x is the joined text of the extension lines and split the
// number of its leading characters that form the place; a split of 0 leaves place and detail
// unset.
QString RecordOf(const ChoiceAppointment& a, const ChoicePageInput& in, const QString& x, int split) {
    AppointmentRecord r;
    r.employee = in.employee;
    r.weekday = a.weekday + QLatin1Char(',');
    // The day is trimmed before conversion. Text that is not a number becomes day 0, which makes
    // the QDate invalid.
    r.date = QDate(in.year, in.month, a.day.trimmed().toInt());
    r.kindLetter = a.kind;
    r.kindName = KindName(a.kind, in.kindNames);
    r.allDay = a.allDay;
    // The cuts rely on the fixed time layout: in "08:00 - 16:00", positions 0, 3, 8 and 11 give
    // 08, 00, 16 and 00.
    r.fromHour = a.timeText.mid(0, 2);
    r.fromMinute = a.timeText.mid(3, 2);
    r.toHour = a.timeText.mid(8, 2);
    r.toMinute = a.timeText.mid(11, 2);
    r.description = a.description;
    // With a split of 12 and 40 characters in x, the first 12 become the place and the other 28
    // the detail. The limits of 60 and 180 characters apply after the split, so a long place does
    // not spill into the detail.
    if (split > 0) {
        r.place = LeftCharacters(x.left(split), 60);
        r.detail = LeftCharacters(x.mid(split), 180);
    }
    return BuildAppointmentRecord(r);
}

// Colour fragment 5 has to open the cell tag, since the text after it continues with that cell's
// attributes. Number and record go in through one arg() call with two values; with chained calls,
// a "%2" inside the first value would be replaced too. The record is escaped because it stands
// inside a quoted attribute.
QString RadioLine(const ChoicePageInput& in, int n, const QString& record) {
    return QStringLiteral("    ") + in.colours[5] +
           QStringLiteral(
               "width=\"18\" align=\"center\" valign=\"top\"><input type=\"radio\" id=\"idrb%1\" "
               "name=\"rbterm\" value=\"%2\" required=\"required\"></input></td>")
               .arg(QString::number(n), HtmlEscape(record));
}

// Uses the same "idrb" number as RadioLine, so a click on the text selects the matching button.
// The text is inserted as given, without escaping.
QString Label(int n, const QString& text) {
    return QStringLiteral("<label for=\"idrb%1\">%2</label>").arg(QString::number(n), text);
}
}  // namespace

// The result is relative to the web root and uses '/' between folder and file.
// WriteAppointmentChoicePages depends on this when it takes the part before the first '/' as the
// folder.
QString ChoicePagePath(const QString& webName, int year, int month) {
    return MonthFolderName(year, month) + u'/' + EmployeeMonthFile(year, month, webName, "_kt.html");
}

// Goes through the month list twice: once for the row of week links at the top, then for the week
// panels and appointments. The long name is escaped once here and reused in the heading and the
// hidden field.
QStringList ChoicePageLines(const ChoicePageInput& in) {
    const QString longName = HtmlEscape(in.longName);
    // Month and two-digit year: month 3 of 2025 becomes "03/25".
    const QString monthText = QString::asprintf("%2.2i/%2.2i", in.month, in.year - 2000);
    const QString heading = QStringLiteral("von <b>") + longName + QStringLiteral("</b> in <b>") + monthText +
                            QStringLiteral("</b>");
    if (in.monthList.isEmpty()) return EmptyMonthPage(in, heading);

    QStringList l = HeadLines(QStringLiteral("<!-- Z6935 -->"), in.colours, false);
    l << QStringLiteral("<form method=\"post\" action=\"../termin_chgdel.php\">") << QString()
      << QStringLiteral("<input name=\"VelWebTerminMitarbeiter\" value=\"%1\" type=\"hidden\"></input>")
             .arg(HtmlEscape(in.employee))
      << QStringLiteral("<input name=\"VelWebTerminMitarbeiterL\" value=\"%1\" type=\"hidden\"></input>")
             .arg(longName)
      << QString()
      << QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"340\" ") +
             in.colours[0]
      << QStringLiteral("<tbody>") << QStringLiteral("<tr>") << QStringLiteral("<td valign=\"top\">")
      << QString()
      << QStringLiteral(
             "  <table id=\"schrift_16\" border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\">")
      << QStringLiteral("  <tbody>") << QString();
    // Title row.
    l << RowOpen(
             QStringLiteral("  <td>"),
             QStringLiteral("    <table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\">"))
      << QStringLiteral("    <tr>") << QStringLiteral("    <td align=\"left\" valign=\"middle\">")
      << QStringLiteral(
             "    <img alt=\"\" src=\"../dir_bilder/velorin_ico.png\" border=\"0\" height=\"16\" "
             "width=\"16\">")
      << QStringLiteral("    &nbsp;&nbsp;VELORIN PRO WEB</td>") << QStringLiteral("    </tr>") << RowClose();
    // Heading panel.
    l << RowOpen(QStringLiteral("  <td bgcolor=\"#e6e6e6\">"), kGreyTable) << QStringLiteral("    <tr>")
      << QStringLiteral("    <td width=\"50\" bgcolor=\"#e6e6e6\" align=\"left\" valign=\"middle\" >")
      << QStringLiteral(
             "    <a href=\"javascript:history.back()\"><img alt=\"zur&uuml;ck\" "
             "src=\"../dir_bilder/gdi_zurueck.png\" align=\"top\" border=\"0\"></a></td>")
      << QStringLiteral("    <td valign=\"middle\">")
      << QStringLiteral(
             "      <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\"><tbody>")
      << QStringLiteral("      <tr><td valign=\"middle\">Termin ausw&auml;hlen</td></tr>")
      << QStringLiteral("      <tr><td valign=\"middle\">") + heading + QStringLiteral("</td></tr>")
      << QStringLiteral("      <tr><td valign=\"middle\"></td></tr>")
      << QStringLiteral("      </tbody></table>") << QStringLiteral("    </td>")
      << QStringLiteral("    </tr>") << RowClose() << QStringLiteral("  <tr height=\"8\"></tr>");
    // Week links.
    l << QStringLiteral("<!-- === Alle KW's mit Referenz ======================= -->")
      << RowOpen(QStringLiteral("  <td bgcolor=\"#e6e6e6\">"), kGreyTable) << QStringLiteral("    <tr>");
    // A week heading has "KW" in columns 8-9 and its number in columns 11-12. The length check
    // guarantees both digits. The link target must be spelled like the anchor name written with
    // the week panel further down.
    for (const QString& line : in.monthList) {
        if (line.size() > 12 && line.at(8) == QLatin1Char('K') && line.at(9) == QLatin1Char('W')) {
            const QString ww = line.mid(11, 2);
            l << QStringLiteral("    <td align=\"center\"><a href=\"#KW%1\">KW %1</a></td>").arg(ww);
        }
    }
    l << QStringLiteral("    </tr>") << QStringLiteral("    <tr height=\"4\"></tr>") << RowClose();

    // Weeks and appointments.
    int weeks = 0, inWeek = 0, radio = 0;
    // pendingLine is the index in l of the radio line that may still be replaced, or -1 when there
    // is none. It stays valid because lines are only appended to l, never inserted or removed.
    int pendingLine = -1, pendingRadio = 0, split = 0;
    ChoiceAppointment pending;
    QString extended;
    // Rewrites the pending radio line with place and detail once the extension lines have been
    // read. Without a usable split the line first written stays as it is. The reset to -1 also
    // makes the loop ignore extension lines until the next appointment with a button.
    auto settlePending = [&]() {
        if (pendingLine >= 0 && split > 0)
            l[pendingLine] = RadioLine(in, pendingRadio, RecordOf(pending, in, extended, split));
        pendingLine = -1;
        split = 0;
    };
    auto emptyWeek = [&]() {
        l << QStringLiteral("<!-- ----- keine Termine in KW ----- -->")
          << RowOpen(QStringLiteral("  <td  bgcolor=\"#e6e6e6\">"), kLightTable) << QStringLiteral("    <tr>")
          << QStringLiteral("    <td align=\"left\" valign=\"middle\">&nbsp;&nbsp;&nbsp;&nbsp;-----</td>")
          << QStringLiteral("    </tr>") << RowClose();
    };
    for (const QString& line : in.monthList) {
        // Guarantees that columns 8 and 9 exist for the heading test below, as at() must not be
        // called past the end.
        if (line.size() <= 10) continue;
        const QChar at16 = line.size() > 16 ? line.at(16) : QChar();
        const QChar at24 = line.size() > 24 ? line.at(24) : QChar();
        if (line.at(8) == QLatin1Char('K') && line.at(9) == QLatin1Char('W')) {
            // Only the next heading shows that the week before it had no appointments. The test on
            // weeks keeps the placeholder from appearing ahead of the first heading.
            if (inWeek == 0 && weeks > 0) emptyWeek();
            const QString ww = line.mid(11, 2);
            l << QStringLiteral("<!-- ----- Neue KW ----- -->")
              << RowOpen(QStringLiteral("  <td  bgcolor=\"#e6e6e6\">"),
                         QStringLiteral("    <table bgcolor=\"#b6b6b6\" id=\"schrift_14\" border=\"0\" "
                                        "cellpadding=\"2\" cellspacing=\"0\" width=\"100%\">"))
              << QStringLiteral("    <tr>")
              << QStringLiteral("    <td width=\"160\"><a name=\"KW%1\"></a>&nbsp;&nbsp;KW %1</td>").arg(ww)
              << QStringLiteral("    </tr>") << RowClose();
            ++weeks;
            inWeek = 0;
            continue;
        }
        // An 'e' in column 16 marks an extension line. In a line with times this column is the
        // blank after the start time, as in "08:00 - 16:00" from column 11, so the two do not
        // collide. Extension lines get no row of their own; they only add to the pending record.
        if (at16 == QLatin1Char('e')) {
            if (at24 == QLatin1Char('-') && pendingLine >= 0) {
                const QString text = line.mid(27);
                // A piece that would bring the text to 270 characters or more is left out whole:
                // with 200 held, 69 more are added but 70 are not. The text is not trimmed,
                // because the split counts character positions in it.
                if (extended.size() + text.size() < 270) extended += text;
                // Columns 17-18 hold the length of the place. The first character must be 0 to 6,
                // so 69 is the highest possible value. If several extension lines carry a number,
                // the last one counts.
                const QString number = line.mid(17, 2);
                if (!number.isEmpty() && number.at(0) >= QLatin1Char('0') && number.at(0) <= QLatin1Char('6'))
                    split = number.toInt();
            }
            continue;
        }
        // Has to run before extended is cleared and pending is overwritten, since it still needs
        // both for the previous appointment.
        settlePending();
        ++inWeek;
        ++radio;
        extended.clear();
        const ChoiceAppointment a = ReadAppointment(line, in);
        const QString kindName = HtmlEscape(KindName(a.kind, in.kindNames));
        // A description of blanks only counts as empty and gets no row; otherwise its blanks are
        // kept.
        const QString description = HtmlEscape(a.description.trimmed().isEmpty() ? QString() : a.description);
        // The row is opened before the mark is examined and closed after both branches, so an
        // appointment with any other mark still leaves a well-formed, empty panel.
        l << QStringLiteral("<!-- --- Zeile RadioButton oder W  --- -->")
          << RowOpen(QStringLiteral("  <td bgcolor=\"#e6e6e6\">"), kLightTable);
        if (a.mark == QLatin1Char('-')) {
            l << QStringLiteral("    <tr>");
            // This is the index the next appended line will get, so the radio line must be the
            // very next one added to l. Anything put in between would later be overwritten by
            // settlePending.
            pendingLine = static_cast<int>(l.size());
            pendingRadio = radio;
            pending = a;
            // Writes a complete record without place and detail, which remains valid if no
            // extension line follows.
            l << RadioLine(in, radio, RecordOf(a, in, QString(), 0))
              << QStringLiteral("    <td  width=\"70\" valign=\"middle\">") +
                     Label(radio, a.weekday + QStringLiteral(", ") + a.day + QLatin1Char('.') +
                                      QString::asprintf("%2.2i.", in.month)) +
                     QStringLiteral("</td>")
              << QStringLiteral("    <td  width=\"90\" valign=\"middle\">") + Label(radio, a.timeText) +
                     QStringLiteral("</td>")
              << QStringLiteral("    <td valign=\"middle\">") + Label(radio, kindName) +
                     QStringLiteral("</td>")
              << QStringLiteral("    </tr>");
            if (!description.isEmpty())
                l << QStringLiteral("    <tr>") << QStringLiteral("    <td width=\"18\">")
                  << QStringLiteral("    <td id=\"schrift_12\" colspan=\"3\" valign=\"middle\">") +
                         Label(radio, description) + QStringLiteral("</td>")
                  << QStringLiteral("    </tr>");
        } else if (a.mark == QLatin1Char('W')) {
            // These appointments are shown for information only: without a radio button they
            // cannot be sent to the change and delete page, and pendingLine stays -1.
            l << QStringLiteral("    <tr>")
              << QStringLiteral("    <td width=\"18\" valign=\"middle\" align=\"center\">W</td>")
              << QStringLiteral("    <td width=\"70\" valign=\"middle\">") + a.weekday +
                     QStringLiteral(", ") + a.day + QLatin1Char('.') + QString::asprintf("%2.2i", in.month) +
                     QStringLiteral("</td>")
              << QStringLiteral("    <td  width=\"90\" valign=\"middle\">") + HtmlEscape(a.timeText) +
                     QStringLiteral("</td>")
              << QStringLiteral("    <td valign=\"middle\">") + kindName + QStringLiteral("</td>")
              << QStringLiteral("    </tr>");
            if (!description.isEmpty())
                l << QStringLiteral("    <tr>") << QStringLiteral("    <td width=\"18\">")
                  << QStringLiteral("    <td colspan=\"3\" valign=\"middle\">") + description +
                         QStringLiteral("</td>")
                  << QStringLiteral("    </tr>");
        }
        l << RowClose();
    }
    // The last appointment has no successor in the loop to settle it, and likewise the last week
    // has no following heading to reveal that it is empty.
    settlePending();
    if (weeks > 0 && inWeek == 0) emptyWeek();

    // Both buttons submit the same form. A browser sends only the name of the button pressed, so
    // "change" or "delete" tells the receiving page what was asked for.
    l << QStringLiteral("<!-- === Ende KW's ======================================== -->")
      << QStringLiteral("  <tr height=\"8\"></tr>")
      << RowOpen(QStringLiteral("  <td>"),
                 QStringLiteral("    <table bgcolor=\"#f6f6f6\" border=\"0\" cellpadding=\"2\" "
                                "cellspacing=\"0\" width=\"100%\">"))
      << QStringLiteral("    <tr>") << QStringLiteral("    <td align=\"center\" valign=\"middle\">")
      << QStringLiteral(
             "    <input id=button_1 name=\"change\" value=\"Termin &auml;ndern\"  type=\"submit\"></input>")
      << QStringLiteral(
             "    <input id=button_1 name=\"delete\" value=\"Termin l&ouml;schen\" type=\"submit\"></input>")
      << QStringLiteral("    </td>") << QStringLiteral("    </tr>") << RowClose()
      << QStringLiteral("  <tr height=\"8\"></tr>") << QStringLiteral("  </tbody>")
      << QStringLiteral("  </table>") << QStringLiteral("</td>") << QStringLiteral("</tr>")
      << QStringLiteral("</tbody>") << QStringLiteral("</table>") << QStringLiteral("</form>")
      << QStringLiteral("</body>") << QStringLiteral("</html>");
    return l;
}

// A failure to create the folder and a failure to save are reported separately. mkpath also
// succeeds when the folder is already there, so repeated runs simply write the page again.
ChoicePageResult WriteAppointmentChoicePages(const ChoicePageInput& in) {
    const QString relative = ChoicePagePath(in.webName, in.year, in.month);
    const QString folder = in.webRoot + QLatin1Char('/') + relative.section(QLatin1Char('/'), 0, 0);
    if (!QDir().mkpath(folder)) return ChoicePageResult::NoMonthFolder;
    return SavePageLines(in.webRoot + QLatin1Char('/') + relative, ChoicePageLines(in),
                         PageEncoding::Utf8WithBom)
               ? ChoicePageResult::Written
               : ChoicePageResult::NotSaved;
}
