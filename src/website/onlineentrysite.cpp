/*
 * Builds the online-entry part of the web site and writes it into the web root: HTML pages, PHP
 * scripts, the PIN file, the attempt counts and the access rules. WriteOnlineEntryScripts drives
 * it. A page is a list of lines made from PageHead, PageTableOpen, its own rows and a closing
 * part, and for a script the tables and PHP logic are set in front. Form names come from
 * EntryField and record values from $f, so pages, receiver and record must agree on names and
 * field numbers. The PIN file is built from its earlier version, which has to be read before it is
 * overwritten.
 */
#include "website/onlineentrysite.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "core/coresession.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/textcut.h"
#include "website/onlineentry.h"
#include "website/onlineentryphp.h"
#include "website/picturequeue.h"
#include "website/pinhash.h"

namespace {

// A missing file and one that cannot be opened both read as empty, so on a first run there are
// simply no earlier hashes.
QByteArray FileBytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kFont = QStringLiteral("Helvetica, Arial, sans-serif");

// What differs between the frames of the pages. The page functions fill it by position, so a new
// or moved member has to be followed in each of them.
struct PageLook {
    QString marker;  // empty: an empty line in its place
    QString expires;
    enum class Button { None, Large, Small } button = Button::Large;
    bool textArea = false;
    // Picks entry 1 of the colour fragments for the table tag in place of entry 0.
    bool singleQuotedFrame = false;
    QString caption;
    QString back;  // empty: the previous page
    bool notePrefix = false;
};

// Returns everything up to the opened body. The head that EntryPageHead begins is closed here,
// after the style block, and the script stands between head and body; an empty script list adds no
// line. Entries 4 and 6 of the colours go in as finished style lines.
QStringList PageHead(const PageLook& look, const ColourFragments& c, const QStringList& script = {}) {
    QStringList l = EntryPageHead(look.marker, look.expires);
    l << QString() << QStringLiteral("<style>") << QStringLiteral("  #body_1") << QStringLiteral("    {")
      << QStringLiteral("    background-color: #FFFFFF;") << QStringLiteral("    color: black;")
      << QStringLiteral("    margin:0px;") << QStringLiteral("    padding:5px;")
      << QStringLiteral("    font-family: %1;").arg(kFont) << QStringLiteral("    font-size: 14px;")
      << QStringLiteral("    }");
    if (look.button != PageLook::Button::None) {
        const bool large = look.button == PageLook::Button::Large;
        l << QStringLiteral("  #button_1") << QStringLiteral("    {")
          << QStringLiteral("    font-family: %1;").arg(kFont) << QStringLiteral("    font-size: 14px;")
          << c[6] << c[4] << QStringLiteral("    height: %1px;").arg(large ? 40 : 30)
          << QStringLiteral("    width: %1px;").arg(large ? 140 : 70) << QStringLiteral("    }");
    }
    if (look.textArea)
        l << QStringLiteral("  textarea") << QStringLiteral("    {") << QStringLiteral("    width: 260px;")
          << QStringLiteral("    height: 80px;") << QStringLiteral("    border: 1px solid #727272;")
          << QStringLiteral("    padding: 2px;") << QStringLiteral("    resize: none;")
          << QStringLiteral("    font-family: %1;").arg(kFont) << QStringLiteral("    font-size: 12px;")
          << QStringLiteral("    }");
    l << QStringLiteral("</style>") << QString() << QStringLiteral("</head>") << QString() << script
      << QStringLiteral("<body id=\"body_1\">") << QString();
    return l;
}

// The page table with its title and header rows; the page's rows follow.
QStringList PageTableOpen(const PageLook& look, const ColourFragments& c) {
    const QString back = look.back.isEmpty() ? QStringLiteral("javascript:history.back()") : look.back;
    // Table and tbody stay open for the page's rows. The title line closes two font elements but
    // opens only one itself, so entry 2 of the colours has to open the outer one.
    return {
        QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"340\" ") +
            (look.singleQuotedFrame ? c[1] : c[0]),
        QStringLiteral("<tbody>"),
        QStringLiteral("<tr>"),
        QStringLiteral("  <td valign=\"middle\">"),
        QStringLiteral("  <img alt=\"Velorin Icon\" src=\"dir_bilder/velorin_ico.png\" border=\"0\" "
                       "height=\"16\" width=\"16\">"),
        c[2] + QStringLiteral("<font face=\"%1\"><big>&nbsp;&nbsp;VELORIN PRO WEB</big></font></font></td>")
                   .arg(kFont),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("  <td bgcolor=\"#e6e6e6\">"),
        QStringLiteral(
            "  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\"><tbody><tr>"),
        QStringLiteral(
            "  <td width=\"60\"><a href=\"%1\"><img alt=\"zur&uuml;ck\" src=\"dir_bilder/gdi_zurueck.png\" "
            "align=\"top\" border=\"0\" width=\"36\" height=\"36\"></a></td>")
            .arg(back),
        QStringLiteral("  <td valign=\"middle\"><small><b>%1</b></small><br><small>%2</small></td>")
            .arg(look.caption, look.notePrefix ? QStringLiteral("&nbsp;") : QString()),
        QStringLiteral("  </tr></tbody></table>"),
        QStringLiteral("  </td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr><td height=\"8\"></td></tr>")};
}

// The order mirrors the opening: the form starts before the table, so it ends after it. Pass false
// on a page that opened no form.
QStringList PageEnd(bool form) {
    QStringList l{QStringLiteral("</tbody>"), QStringLiteral("</table>")};
    if (form) l << QStringLiteral("</form>");
    l << QStringLiteral("</body>") << QStringLiteral("</html>");
    return l;
}

QString Gap() {
    return QStringLiteral("<tr><td height=\"8\"></td></tr>");
}
// attributes needs its own leading blank, as it is set directly behind the colour. Both texts go
// in with one arg call, so a marker inside one of them is not filled with the other.
QString GreyRow(const QString& attributes, const QString& content) {
    return QStringLiteral("<tr><td bgcolor=\"#e6e6e6\"%1>%2</td></tr>").arg(attributes, content);
}

// Neither argument is escaped here. Callers pass text that is already markup, such as "A
// &Auml;ndern", or a PHP echo that escapes when the page is requested.
QString Hidden(const QString& name, const QString& value) {
    return QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">").arg(name, value);
}

QString Options(const QStringList& values, bool withEmpty = true) {
    // The empty first option makes a required list refuse to be sent until a choice is made, and
    // the all-day script returns to it when the box is cleared.
    QString out = withEmpty ? QStringLiteral("<option value=\"\"></option>") : QString();
    for (const QString& v : values)
        out += QStringLiteral("<option value=\"%1\">%1</option>").arg(HtmlEscape(v));
    return out;
}

// Hours 6 to 23; callers append the early hours, so these come last in the list.
QStringList StartHours() {
    QStringList h;
    for (int i = 6; i <= 23; ++i) h << QString::number(i);
    return h;
}
QStringList EndHours() {
    QStringList h;
    for (int i = 10; i <= 23; ++i) h << QString::number(i);
    return h;
}
QStringList Minutes(int step) {
    // Two digits each: step 15 gives 00, 15, 30 and 45. vel_minute_ok accepts nothing but two
    // digits, and the all-day script selects by the same text.
    QStringList m;
    for (int i = 0; i < 60; i += step) m << QString::asprintf("%2.2i", i);
    return m;
}

QString KindName(const OnlineEntrySiteInput& in, int index) {
    return index < in.kindNames.size() ? in.kindNames[index] : QStringLiteral("???");
}

// Ticking the box fills the four time lists, and clearing it sets them back to the empty option.
// The page must give the box the id ganztags and the lists the ids VonStd, VonMin, BisStd and
// BisMin. Each time passed in has to be spelled like an option, an hour as "7" and not "07",
// because a list that is given a value it does not have ends up with no selection.
QStringList AllDayScript(const QString& fromHour, const QString& fromMinute, const QString& toHour,
                         const QString& toMinute) {
    // The script stands before the body, so it waits for DOMContentLoaded; earlier, getElementById
    // would find no box.
    return {
        QStringLiteral("<script type=\"text/javascript\">"),
        QStringLiteral("document.addEventListener('DOMContentLoaded', function () {"),
        QStringLiteral("  var box = document.getElementById('ganztags');"),
        QStringLiteral("  var lists = ['VonStd', 'VonMin', 'BisStd', 'BisMin'];"),
        QStringLiteral("  var allDay = ['%1', '%2', '%3', '%4'];")
            .arg(fromHour, fromMinute, toHour, toMinute),
        QStringLiteral("  box.addEventListener('click', function () {"),
        QStringLiteral("    for (var i = 0; i < lists.length; i++) {"),
        QStringLiteral("      var list = document.getElementById(lists[i]);"),
        QStringLiteral("      if (box.checked) { list.value = allDay[i]; } else { list.selectedIndex = 0; }"),
        QStringLiteral("    }"),
        QStringLiteral("  });"),
        QStringLiteral("});"),
        QStringLiteral("</script>")};
}

QStringList EntryPage(const OnlineEntrySiteInput& in) {
    const PageLook look{QStringLiteral("<!-- Z4570 -->"),
                        QStringLiteral("10"),
                        PageLook::Button::Large,
                        true,
                        false,
                        QStringLiteral("Termin neu"),
                        QStringLiteral("index.html"),
                        false};
    // Work hours are hours times 100 plus minutes: 730 gives "7" and "30", 1700 gives "17" and
    // "00". The hour has no leading zero because the options have none.
    QStringList l = PageHead(look, in.colours,
                             AllDayScript(QString::number(in.workHoursFrom / 100),
                                          QString::asprintf("%2.2i", in.workHoursFrom % 100),
                                          QString::number(in.workHoursTo / 100),
                                          QString::asprintf("%2.2i", in.workHoursTo % 100)));
    QStringList keys;
    for (const auto& e : in.employees) keys << e.key;
    QString kinds = QStringLiteral("<option value=\"\"></option>");
    // Only the first twelve kind letters, E to R, are offered. The value holds the letter, two
    // blanks and the whole name, the form that vel_kind_ok takes apart.
    for (int i = 0; i < kOnlineKindCount; ++i)
        kinds += QStringLiteral("<option value=\"%1\">%2</option>")
                     .arg(HtmlEscape(QString(kKindLetters.at(i)) + QStringLiteral("  ") + KindName(in, i)),
                          HtmlEscape(KindName(in, i)));
    const QString minutes = Options(Minutes(in.fiveMinuteGrid ? 5 : 15));
    l << QStringLiteral("<form method=\"post\" action=\"termin_senden.php\">")
      << Hidden(EntryField::Capture, kOnlineCapture)
      << Hidden(EntryField::Action, EntryActionMarkup(EntryAction::New)) << PageTableOpen(look, in.colours)
      << QStringLiteral(
             "<tr><td bgcolor=\"#e6e6e6\"><table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" "
             "width=\"100%\"><tbody>");
    // Appends to l through the reference and puts a spacer below each row. In "%1%" only the first
    // "%" belongs to the marker: a width of 30 becomes 30%.
    auto row = [&l](const QString& label, const QString& control, int width = 40) {
        l << QStringLiteral("<tr><td width=\"%1%\">%2</td><td>%3</td></tr>")
                 .arg(QString::number(width), label, control)
          << QStringLiteral("<tr><td height=\"8\" colspan=\"2\"></td></tr>");
    };
    row(QStringLiteral("Mitarbeiter"),
        QStringLiteral("<select name=\"%1\" required>%2</select>").arg(EntryField::Employee, Options(keys)));
    row(QStringLiteral("PIN - Code"),
        QStringLiteral("<input type=\"text\" name=\"%1\" size=\"10\" maxlength=\"10\" required>")
            .arg(EntryField::Pin));
    // A date input sends YYYY-MM-DD whatever it displays, which is the form vel_date_ok reads.
    row(QStringLiteral("Datum"),
        QStringLiteral("<input type=\"date\" name=\"%1\" required>").arg(EntryField::Date));
    row(QStringLiteral("Terminart"),
        QStringLiteral("<select name=\"%1\" size=\"1\" required>%2</select>").arg(EntryField::Kind, kinds));
    // Browsers send nothing for an empty checkbox, so a stored entry has one line more when it is
    // ticked.
    row(QStringLiteral("Termin ganztags"),
        QStringLiteral("<input type=\"checkbox\" name=\"%1\" id=\"ganztags\">").arg(EntryField::AllDay));
    // The lists stay required for an all-day appointment too; the script meets this by filling
    // them in.
    row(QStringLiteral("Beginn"),
        QStringLiteral(
            "<select name=\"%1\" id=\"VonStd\" required>%2</select><b>&nbsp;&nbsp;:&nbsp;&nbsp;</b>"
            "<select name=\"%3\" id=\"VonMin\" required>%4</select>")
            .arg(EntryField::FromHour, Options(StartHours() + QStringList{"1", "2", "3", "4", "5"}),
                 EntryField::FromMinute, minutes));
    row(QStringLiteral("Ende"),
        QStringLiteral(
            "<select name=\"%1\" id=\"BisStd\" required>%2</select><b>&nbsp;&nbsp;:&nbsp;&nbsp;</b>"
            "<select name=\"%3\" id=\"BisMin\" required>%4</select>")
            .arg(EntryField::ToHour,
                 Options(EndHours() + QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}),
                 EntryField::ToMinute, minutes),
        30);
    // The lengths 60, 60 and 180 are the limits that the record and vel_record_fields use for the
    // same texts, so they have to change together.
    l << QStringLiteral("</tbody></table></td></tr>") << Gap()
      << GreyRow(QStringLiteral(" align=\"center\""),
                 QStringLiteral("&nbsp;Beschreibung<br><input type=\"text\" "
                                "name=\"%1\" size=\"40\" maxlength=\"60\">")
                     .arg(EntryField::Description))
      << Gap()
      << GreyRow(
             QStringLiteral(" align=\"center\""),
             QStringLiteral("&nbsp;Erweiterte Beschreibung<br><input type=\"text\" name=\"%1\" size=\"40\" "
                            "maxlength=\"60\" placeholder=\"Ort\">")
                 .arg(EntryField::Place))
      << GreyRow(QStringLiteral(" align=\"center\""),
                 QStringLiteral("<textarea name=\"%1\" maxlength=\"180\" placeholder=\"Detail\"></textarea>")
                     .arg(EntryField::Detail))
      << Gap()
      << GreyRow(QStringLiteral(" align=\"center\""),
                 QStringLiteral("<input id=\"button_1\" type=\"submit\" value=\"Termin senden\">"))
      << PageEnd(true);
    return l;
}

QStringList ChooserPage(const OnlineEntrySiteInput& in) {
    const PageLook look{QStringLiteral("<!-- Z5070 -->"),
                        QStringLiteral("10"),
                        PageLook::Button::Large,
                        false,
                        false,
                        QStringLiteral("Termine anzeigen"),
                        QStringLiteral("index.html"),
                        false};
    // The form has no fixed target; the script builds it on submit. A month value
    // "dir_2405/x2405_monatue_" and the name "abc" give "dir_2405/x2405_monatue_abc_kt.html",
    // while the value GesendeteTermine leads to the sent-entries script. Only the name is
    // URL-encoded, since the slash in the month part has to stay one.
    const QStringList script{
        QStringLiteral("<script type=\"text/javascript\">"),
        QStringLiteral("function setAction() {"),
        QStringLiteral("  var form = document.forms['CHOSFORM'];"),
        QStringLiteral("  var month = form.elements['CMonat'].value;"),
        QStringLiteral("  var name = form.elements['CMitarbeiter'].value;"),
        QStringLiteral("  form.action = month === 'GesendeteTermine' ? 'termin_indatei.php'"),
        QStringLiteral("      : month + encodeURIComponent(name) + '_kt.html';"),
        QStringLiteral("}"),
        QStringLiteral("</script>")};
    QStringList l = PageHead(look, in.colours, script);
    QString employees = QStringLiteral("<option value=\"\"></option>");
    // The web name is the value because both targets need it: the month pages carry it in their
    // file names, and the sent-entries script compares it with the name part of the entry files.
    for (const auto& e : in.employees)
        employees +=
            QStringLiteral("<option value=\"%1\">%2</option>").arg(HtmlEscape(e.webName), HtmlEscape(e.key));
    QString months = QStringLiteral("<option value=\"\"></option>");
    // At most 15 months are listed, in the order given; with no months only the sent entries are
    // left to choose.
    for (int i = 0; i < in.months.size() && i < 15; ++i) {
        const auto& m = in.months[i];
        months += QStringLiteral("<option value=\"dir_%1/x%1_monatue_\">%2 %3</option>")
                      .arg(HtmlEscape(m.yearMonth), HtmlEscape(m.name.left(10)),
                           QStringLiteral("%1").arg(m.year, 4, 10, QLatin1Char('0')));
    }
    months += QStringLiteral("<option value=\"GesendeteTermine\">Gesendete Termine</option>");
    l << QStringLiteral("<form name=\"CHOSFORM\" method=\"post\" onsubmit=\"setAction()\">")
      << PageTableOpen(look, in.colours)
      << QStringLiteral(
             "<tr><td bgcolor=\"#e6e6e6\"><table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" "
             "width=\"100%\"><tbody>")
      << QStringLiteral("<tr><td height=\"40\" colspan=\"3\"></td></tr>")
      << QStringLiteral("<tr><td colspan=\"3\"><big>&nbsp;&nbsp;&nbsp;&nbsp;Termine anzeigen</big></td></tr>")
      << QStringLiteral("<tr><td height=\"20\" colspan=\"3\"></td></tr>")
      << QStringLiteral(
             "<tr><td width=\"10%\"></td><td width=\"40%\">von Mitarbeiter</td><td width=\"50%\">"
             "<select name=\"CMitarbeiter\" required>%1</select></td></tr>")
             .arg(employees)
      << QStringLiteral(
             "<tr><td width=\"10%\"></td><td width=\"40%\">in Monat oder<br>gesendete Termine</td>"
             "<td width=\"50%\"><select name=\"CMonat\" required>%1</select></td></tr>")
             .arg(months)
      << QStringLiteral("<tr><td height=\"16\" colspan=\"3\"></td></tr>")
      << QStringLiteral(
             "<tr><td colspan=\"3\" align=\"center\"><input id=\"button_1\" type=\"submit\" "
             "value=\"Anzeigen\"></td></tr>")
      << QStringLiteral("<tr><td height=\"80\" colspan=\"3\"></td></tr>")
      << QStringLiteral("</tbody></table></td></tr>") << Gap() << PageEnd(true);
    return l;
}

// The data tables in front of a script's logic.
QString PhpTables(const OnlineEntrySiteInput& in) {
    // These tables stand at top level because the shared functions reach them with global.
    // $velEmployees maps a key to web name and mail address. $velKinds maps a letter to the whole
    // name and to the name cut at 16 characters; vel_kind_ok accepts both, and the change page
    // sends the cut one.
    QString t =
        QStringLiteral("const VEL_NO_ADDRESS = %1;\r\n$velEmployees = [\r\n").arg(PhpLiteral(kNoMailAddress));
    for (const auto& e : in.employees)
        t += QStringLiteral("    %1 => [%2, %3],\r\n")
                 .arg(PhpLiteral(e.key), PhpLiteral(e.webName), PhpLiteral(e.mail));
    t += QStringLiteral("];\r\n$velKinds = [\r\n");
    for (int i = 0; i < kOnlineKindCount; ++i)
        t += QStringLiteral("    %1 => [%2, %3],\r\n")
                 .arg(PhpLiteral(QString(kKindLetters.at(i))), PhpLiteral(KindName(in, i)),
                      PhpLiteral(LeftCharacters(KindName(in, i), 16)));
    t += QStringLiteral("];\r\n");
    return t;
}

// The values a and b give ['a', 'b'], and an empty list gives []. Callers hand in plain text, as
// the quoting happens here.
QString PhpList(const QStringList& values) {
    QStringList quoted;
    for (const QString& v : values) quoted << PhpLiteral(v);
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString ReceiverTables() {
    // Uses the plain action values, not the markup ones: the browser has already turned "&Auml;"
    // back into "Ä" when the form arrives.
    QString t = QStringLiteral("$velActions = ['N' => %1, 'A' => %2, 'L' => %3];\r\n$velOrders = [\r\n")
                    .arg(PhpLiteral(EntryActionValue(EntryAction::New)),
                         PhpLiteral(EntryActionValue(EntryAction::Change)),
                         PhpLiteral(EntryActionValue(EntryAction::Delete)));
    t += QStringLiteral("    'N' => %1,\r\n").arg(PhpList(EntryFieldOrder(EntryAction::New)));
    t += QStringLiteral("    'A' => %1,\r\n").arg(PhpList(EntryFieldOrder(EntryAction::Change)));
    t += QStringLiteral("    'L' => %1,\r\n];\r\n").arg(PhpList(EntryFieldOrder(EntryAction::Delete)));
    using namespace EntryField;
    // The words the pages show for a form name. Hour and minute share one label, as do the two
    // extended descriptions; the hidden capture and action fields have no caption and stand for
    // themselves. Separators and old values are not in the table.
    const QList<QPair<QString, QString>> labels{{Capture, Capture},
                                                {Action, Action},
                                                {Pin, "PIN - Code"},
                                                {Employee, "Mitarbeiter"},
                                                {Date, "Datum"},
                                                {Kind, "Terminart"},
                                                {AllDay, "Termin ganztags"},
                                                {FromHour, "Beginn"},
                                                {FromMinute, "Beginn"},
                                                {ToHour, "Ende"},
                                                {ToMinute, "Ende"},
                                                {Description, "Beschreibung"},
                                                {Place, "Erweiterte Beschreibung"},
                                                {Detail, "Erweiterte Beschreibung"}};
    t += QStringLiteral("$velLabels = [\r\n");
    for (const auto& [name, label] : labels)
        t += QStringLiteral("    %1 => %2,\r\n").arg(PhpLiteral(name), PhpLiteral(label));
    t += QStringLiteral("];\r\n");
    return t;
}

// A script: the opening tag on line 1, the tables, the logic, then its page.
QStringList Script(const OnlineEntrySiteInput& in, const QString& extraTables, const QString& logic,
                   const QStringList& page) {
    // The tables come first because the logic runs at top level and calls functions that read
    // them. Nothing may stand before the tag: it would be sent at once, and the session and
    // redirect headers would come too late.
    QString php = QStringLiteral("<?php\r\n") + PhpTables(in) + extraTables + PhpSharedFunctions() + logic;
    // The tables end their lines with CR LF. Without this step the split below would leave a CR at
    // the end of those lines.
    php.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = php.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    lines << QStringLiteral("?>") << page;
    return lines;
}

// Seen only when the dispatcher's logic found no valid record; otherwise the script has redirected
// or stopped before this HTML. The button is of type button, so it goes back without sending the
// form.
QStringList DispatcherPage(const OnlineEntrySiteInput& in) {
    const PageLook look{QStringLiteral("<!-- Z5430 -->"),
                        QStringLiteral("10"),
                        PageLook::Button::Large,
                        false,
                        false,
                        QStringLiteral("Termine anzeigen"),
                        QString(),
                        false};
    QStringList l = PageHead(look, in.colours);
    l << QStringLiteral("<form>") << PageTableOpen(look, in.colours)
      << GreyRow(QStringLiteral(" height=\"80\" align=\"center\""),
                 QStringLiteral("<small>Es wurde kein Termin ausgew&auml;hlt!</small>"))
      << Gap()
      << GreyRow(
             QStringLiteral(" height=\"60\" align=\"center\""),
             QStringLiteral(
                 "<input id=\"button_1\" type=\"button\" value=\"Zur&uuml;ck\" onclick=\"history.back()\">"))
      << Gap() << GreyRow(QStringLiteral(" height=\"60\""), QString()) << PageEnd(true);
    return l;
}

// The expression is pasted in as code and evaluated at each request: "$f[2]" becomes an echo of
// vel_h($f[2]). Pass only fixed text, never data.
QString PhpField(const QString& expression) {
    return QStringLiteral("<?= vel_h(%1) ?>").arg(expression);
}

QStringList ChangePage(const OnlineEntrySiteInput& in) {
    const PageLook look{QStringLiteral("<!-- Z5220 -->"),
                        QStringLiteral("0"),
                        PageLook::Button::Small,
                        true,
                        false,
                        QStringLiteral("Termin &auml;ndern"),
                        QString(),
                        false};
    QStringList l = PageHead(look, in.colours, AllDayScript("8", "00", "17", "30"));
    // These are PHP arrays in text form, since vel_options can mark the current value only when
    // the page is requested. Hour 0 is included here, unlike on the entry page, so an appointment
    // that starts at 0 finds its option.
    const QString startHours = PhpList(StartHours() + QStringList{"0", "1", "2", "3", "4", "5"});
    const QString endHours =
        PhpList(EndHours() + QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    // Steps of five, whatever fiveMinuteGrid says. A minute such as 07 has no option, so its list
    // opens on the empty one and has to be chosen anew.
    const QString minutes = PhpList(Minutes(5));
    using namespace EntryField;
    auto row = [&l](const QString& label, const QString& control) {
        l << QStringLiteral("<tr><td width=\"40%\">%1</td><td>%2</td></tr>").arg(label, control)
          << QStringLiteral("<tr><td height=\"8\" colspan=\"2\"></td></tr>");
    };
    // field is the index in the record: 5 and 6 for the start, 7 and 8 for the end. The last
    // argument makes vel_options compare numbers, so a stored "08" selects the option "8".
    auto timeList = [](const QString& name, const QString& id, const QString& values, int field) {
        return QStringLiteral(
                   "<select name=\"%1\" id=\"%2\" required><option value=\"\"></option>"
                   "<?= vel_options(%3, $f[%4], true) ?></select>")
            .arg(name, id, values, QString::number(field));
    };
    l << QStringLiteral("<form method=\"post\" action=\"termin_senden.php\">")
      << Hidden(Capture, kOnlineCapture) << Hidden(Action, EntryActionMarkup(EntryAction::Change))
      << PageTableOpen(look, in.colours)
      << QStringLiteral(
             "<tr><td bgcolor=\"#e6e6e6\"><table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" "
             "width=\"100%\"><tbody>");
    row(QStringLiteral("Mitarbeiter"), QStringLiteral("<b>%1</b>").arg(PhpField("$f[0]")));
    row(QStringLiteral("PIN - Code"),
        QStringLiteral("<input type=\"text\" name=\"%1\" size=\"10\" maxlength=\"10\" required>").arg(Pin));
    // The employee is shown as text and travels hidden, so the form offers no other choice. In the
    // stored order this separator divides the PIN from the new values.
    l << Hidden(Separator0, kEntrySeparator) << Hidden(Employee, PhpField("$f[0]"));
    row(QStringLiteral("Datum"), QStringLiteral("<input type=\"date\" name=\"%1\" value=\"%2\" required>")
                                     .arg(Date, PhpField("$f[2]")));
    row(QStringLiteral("Terminart"),
        QStringLiteral(
            "<select name=\"%1\" required><option value=\"\"></option><?= $velKindOptions ?></select>")
            .arg(Kind));
    row(QStringLiteral("Termin ganztags"),
        QStringLiteral(
            "<input type=\"checkbox\" name=\"%1\" id=\"ganztags\"<?= $f[4] === '1' ? ' checked' : '' ?>>")
            .arg(AllDay));
    row(QStringLiteral("Beginn"), timeList(FromHour, "VonStd", startHours, 5) +
                                      QStringLiteral("<b>&nbsp;&nbsp;:&nbsp;&nbsp;</b>") +
                                      timeList(FromMinute, "VonMin", minutes, 6));
    row(QStringLiteral("Ende"), timeList(ToHour, "BisStd", endHours, 7) +
                                    QStringLiteral("<b>&nbsp;&nbsp;:&nbsp;&nbsp;</b>") +
                                    timeList(ToMinute, "BisMin", minutes, 8));
    l << QStringLiteral("</tbody></table></td></tr>") << Gap()
      << GreyRow(QStringLiteral(" align=\"center\""),
                 QStringLiteral("&nbsp;Beschreibung<br><input type=\"text\" name=\"%1\" size=\"40\" "
                                "maxlength=\"60\" value=\"%2\">")
                     .arg(Description, PhpField("$f[9]")))
      << Gap()
      << GreyRow(
             QStringLiteral(" align=\"center\""),
             QStringLiteral("&nbsp;Erweiterte Beschreibung<br><input type=\"text\" name=\"%1\" size=\"40\" "
                            "maxlength=\"60\" placeholder=\"Ort\" value=\"%2\">")
                 .arg(Place, PhpField("$f[10]")))
      << GreyRow(
             QStringLiteral(" align=\"center\""),
             QStringLiteral("<textarea name=\"%1\" maxlength=\"180\" placeholder=\"Detail\">%2</textarea>")
                 .arg(Detail, PhpField("$f[11]")))
      << Gap()
      << GreyRow(QString(),
                 QStringLiteral(
                     "<table border=\"0\" width=\"100%\"><tbody><tr><td width=\"116\">Ge&auml;nderten<br>"
                     "Termin senden</td><td><input id=\"button_1\" type=\"submit\" value=\"Ja\"> "
                     "<input id=\"button_1\" type=\"button\" value=\"Nein\" onclick=\"history.back()\">"
                     "</td></tr></tbody></table>"))
      << QStringLiteral("</tbody>") << QStringLiteral("</table>") << Hidden(Separator1, kEntrySeparator);
    const QStringList old = OldValueFields();
    // Runs in step with old: entry 1, the old date, takes record field 2. Field 1, the weekday,
    // has no form field and is left out. The loop counts by old, so a name added there needs a
    // number here, or the array is read past its end.
    const int recordFields[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < old.size(); ++i)
        l << Hidden(old[i], PhpField(QStringLiteral("$f[%1]").arg(recordFields[i])));
    // PageEnd is not used because the old values stand between the table and the end of the form.
    l << Hidden(Separator2, kEntrySeparator) << QStringLiteral("</form>") << QStringLiteral("</body>")
      << QStringLiteral("</html>");
    return l;
}

QStringList DeletePage(const OnlineEntrySiteInput& in) {
    const PageLook look{QString(),
                        QStringLiteral("10"),
                        PageLook::Button::Small,
                        false,
                        true,
                        QStringLiteral("&nbsp;&nbsp;Termin l&ouml;schen"),
                        QString(),
                        true};
    QStringList l = PageHead(look, in.colours);
    using namespace EntryField;
    // The page offers no editing, so the appointment goes in as hidden fields filled from the
    // record. That is why a delete carries the all-day field even when it is "0".
    l << QStringLiteral("<form method=\"post\" action=\"termin_senden.php\">")
      << Hidden(Capture, kOnlineCapture) << Hidden(Action, EntryActionMarkup(EntryAction::Delete));
    const QStringList names{Employee, Date,     Kind,        AllDay, FromHour, FromMinute,
                            ToHour,   ToMinute, Description, Place,  Detail};
    // The same pairing as for the old values of a change, here for the names without a prefix:
    // Date takes field 2, Detail field 11.
    const int recordFields[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < names.size(); ++i)
        l << Hidden(names[i], PhpField(QStringLiteral("$f[%1]").arg(recordFields[i])));
    // The question shows the long name that the dispatcher took from the form, while the hidden
    // employee field sends the key from the record. The weekday in the row below is shown but not
    // sent.
    l << PageTableOpen(look, in.colours)
      << GreyRow(
             QStringLiteral(" height=\"120\" align=\"center\""),
             QStringLiteral(
                 "Soll dieser Termin von<br><br><b><big>%1</big></b><br><br>wirklich gel&ouml;scht werden?")
                 .arg(PhpField("$velLongName")))
      << Gap()
      << QStringLiteral(
             "<tr><td bgcolor=\"#f3f3f3\" align=\"center\">%1&nbsp;%2&nbsp;&nbsp;<?= $velSpan "
             "?>&nbsp;&nbsp;%3"
             "<br><br>%4<br><br>%5<br><br>%6</td></tr>")
             .arg(PhpField("$f[1]"), PhpField("$velDate"), PhpField("$velKindName"), PhpField("$f[9]"),
                  PhpField("$f[10]"), PhpField("$f[11]"))
      << Gap()
      << GreyRow(QString(),
                 QStringLiteral("PIN - Code&nbsp;&nbsp;<input type=\"text\" name=\"%1\" size=\"10\" "
                                "maxlength=\"10\" required>")
                     .arg(Pin))
      << Gap()
      << GreyRow(QStringLiteral(" align=\"center\""),
                 QStringLiteral(
                     "<input id=\"button_1\" type=\"submit\" value=\"Ja\"> "
                     "<input id=\"button_1\" type=\"button\" value=\"Nein\" onclick=\"history.back()\">"))
      << PageEnd(true);
    return l;
}

// The two result texts are set by the receiver's logic before this HTML begins. The back link
// names index.html, because the previous page would be the form that was just sent.
QStringList ReceiverPage(const OnlineEntrySiteInput& in) {
    const PageLook look{QStringLiteral("<!-- Z5967 -->"),
                        QStringLiteral("0"),
                        PageLook::Button::None,
                        false,
                        false,
                        QStringLiteral("&nbsp;&nbsp;Termin senden"),
                        QStringLiteral("index.html"),
                        true};
    QStringList l = PageHead(look, in.colours);
    l << PageTableOpen(look, in.colours) << QStringLiteral("<tr><td height=\"9\"></td></tr>")
      << GreyRow(QStringLiteral(" height=\"100\" align=\"center\""),
                 QStringLiteral("<br><br><br><br><?= vel_h($velResult1) ?><br><br><?= vel_h($velResult2) "
                                "?><br><br><br><br>"))
      << GreyRow(QStringLiteral(" height=\"80\""), QString()) << PageEnd(false);
    return l;
}

QStringList SentEntriesPage(const OnlineEntrySiteInput& in) {
    const PageLook look{QString(),
                        QStringLiteral("10"),
                        PageLook::Button::Small,
                        false,
                        true,
                        QStringLiteral("&nbsp;&nbsp;An Datenbank gesendete Termine"),
                        QString(),
                        true};
    QStringList l = PageHead(look, in.colours);
    // The rows between foreach and endforeach repeat for each waiting entry. Values are printed
    // without vel_h, because vel_sent_entries has already escaped the stored ones and some carry
    // entities of their own, which a second escaping would show as text. An empty list brings the
    // message that all entries were passed on, also for a name that fits no file.
    l << QStringLiteral("<form>") << PageTableOpen(look, in.colours)
      << GreyRow(QStringLiteral(" height=\"60\" align=\"center\""),
                 QStringLiteral("<br>Termine von <b><big><?= vel_h($velSearch) ?></big></b><br><br>"))
      << QStringLiteral("<?php foreach ($velEntries as $e): ?>")
      << QStringLiteral(
             "<tr><td bgcolor=\"#f3f3f3\" align=\"center\"><?= $e['heading'] ?> gesendet am <?= $e['sent'] "
             "?><br><br>"
             "<b><?= $e['date'] ?>&nbsp;&nbsp;<?= $e['span'] ?>&nbsp;&nbsp;<?= $e['kind'] ?></b><br><br>"
             "<?= $e['texts'][0] ?><br><br><?= $e['texts'][1] ?><br><br><?= $e['texts'][2] ?><br></td></tr>")
      << GreyRow(QStringLiteral(" height=\"8\""), QString()) << QStringLiteral("<?php endforeach; ?>")
      << QStringLiteral("<?php if (!$velEntries): ?>")
      << QStringLiteral(
             "<tr><td bgcolor=\"#f3f3f3\" align=\"center\">Alle gesendeten Termine sind<br>an die "
             "VELORIN-Datenbank weitergeleitet<br></td></tr>")
      << GreyRow(QStringLiteral(" height=\"8\""), QString()) << QStringLiteral("<?php endif; ?>")
      << PageEnd(true);
    return l;
}

// The hashes of an earlier file by key, so that a PIN that did not change
// keeps its hash and the file stays the same from run to run.
QHash<QString, QString> EarlierPinHashes(const QString& path) {
    QHash<QString, QString> hashes;
    // Has to match a line exactly as PinFile writes it: four blanks, the key, the hash and a
    // comma. If the layout changes on one side only, no earlier hash is found and each PIN is
    // hashed anew.
    const QRegularExpression line(
        QStringLiteral("^    '((?:[^'\\\\]|\\\\.)*)' => '(pbkdf2-sha256\\$[0-9a-f$]+)',$"));
    for (const QString& text : QString::fromUtf8(FileBytesOf(path)).split(QStringLiteral("\r\n"))) {
        const auto m = line.match(text);
        if (!m.hasMatch()) continue;
        const QString literal = m.captured(1);
        QString key;
        // Undoes the quoting: at a backslash the index moves on and the next character is taken,
        // so a\'b gives a'b. The pattern lets no backslash stand last, so the extra step stays
        // inside the text.
        for (int i = 0; i < literal.size(); ++i)
            key += literal.at(literal.at(i) == QLatin1Char('\\') ? ++i : i);
        hashes.insert(key, m.captured(2));
    }
    return hashes;
}

QStringList PinFile(const StringList& pins, const QString& earlierPath) {
    const QHash<QString, QString> earlier = EarlierPinHashes(earlierPath);
    QStringList l{QStringLiteral("<?php"), QStringLiteral("return [")};
    QStringList seen;
    for (const QString& line : pins.Lines()) {
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=", with an empty key or with an empty PIN; they bring no row.
        if (eq <= 0 || eq == line.size() - 1) continue;
        const QString key = line.left(eq);
        if (seen.contains(key)) continue;  // the first line of a key counts, as in every lookup
        seen << key;
        const QString pin = line.mid(eq + 1);
        // Empty for a new key. A hash that no longer fits the PIN is replaced by a new one.
        const QString kept = earlier.value(key);
        l << QStringLiteral("    %1 => %2,")
                 .arg(PhpLiteral(key), PhpLiteral(OnlinePinMatches(pin, kept) ? kept : HashOnlinePin(pin)));
    }
    l << QStringLiteral("];");
    return l;
}

}  // namespace

// WriteOnlineEntryScripts pairs these names with its pages by position, so both lists need the
// same order. The PIN file is not in this one and gets its name there.
QStringList OnlineEntryFileNames() {
    return {QStringLiteral("termin_erfassen.html"), QStringLiteral("termine_anzeigen.html"),
            QStringLiteral("termin_chgdel.php"),    QStringLiteral("termin_aendern.php"),
            QStringLiteral("termin_loeschen.php"),  QStringLiteral("termin_senden.php"),
            QStringLiteral("termin_indatei.php")};
}

bool WriteOnlinePinFile(const QString& webRoot, const StringList& pins) {
    const QString path = webRoot + QLatin1Char('/') + kPinFileName;
    // PinFile reads the old file while the arguments are evaluated, before SavePageLines writes to
    // the same path.
    return SavePageLines(path, PinFile(pins, path), PageEncoding::Utf8);
}

OnlineEntryWriteResult WriteOnlineEntryScripts(const OnlineEntrySiteInput& in) {
    const QStringList names = OnlineEntryFileNames();
    // All content is ready before the first file is written, including the PIN file, which reads
    // its predecessor. The HTML pages carry a byte order mark, but the scripts must not: its bytes
    // would precede the opening tag and be sent before the headers.
    const QList<QPair<QStringList, PageEncoding>> files{
        {EntryPage(in), PageEncoding::Utf8WithBom},
        {ChooserPage(in), PageEncoding::Utf8WithBom},
        {Script(in, QString(), PhpDispatcherLogic(), DispatcherPage(in)), PageEncoding::Utf8},
        {Script(in, QString(), PhpChangePageLogic(), ChangePage(in)), PageEncoding::Utf8},
        {Script(in, QString(), PhpDeletePageLogic(), DeletePage(in)), PageEncoding::Utf8},
        {Script(in, ReceiverTables(), PhpReceiverLogic(), ReceiverPage(in)), PageEncoding::Utf8},
        {Script(in, QString(), PhpSentEntriesLogic(), SentEntriesPage(in)), PageEncoding::Utf8},
        {PinFile(in.pins, in.webRoot + QLatin1Char('/') + kPinFileName), PageEncoding::Utf8}};
    OnlineEntryWriteResult result;
    for (int i = 0; i < files.size(); ++i) {
        const QString name = i < names.size() ? names[i] : kPinFileName;
        // The first failure ends the run and is named in the result. Files written before it stay
        // in the web root.
        if (!SavePageLines(in.webRoot + QLatin1Char('/') + name, files[i].first, files[i].second)) {
            result.failedFile = name;
            return result;
        }
    }
    // The attempt counts belong to the server; a new site starts with none.
    const QString attempts = in.webRoot + QLatin1Char('/') + kAttemptFileName;
    // When the file is requested from the web server, its first line ends the script, so the
    // counts below it are not sent.
    if (!QFile::exists(attempts) &&
        !SavePageLines(attempts, {QStringLiteral("<?php exit; ?>"), QStringLiteral("{}")},
                       PageEncoding::Utf8)) {
        result.failedFile = kAttemptFileName;
        return result;
    }
    // Goes up with the site, so the rules hold before the first entry arrives.
    if (!WriteGeneratedFile(in.webRoot + QLatin1Char('/') + kAccessFileName, kSiteAccessRules.toUtf8())) {
        result.failedFile = kAccessFileName;
        return result;
    }
    result.written = true;
    return result;
}

QString EmployeeMailAddress(const StringList& contactLines, const QString& key) {
    // Contact lines are named "e_" plus the first 20 characters of the key, so keys that agree
    // that far share one address.
    const int index =
        contactLines.IndexOfName(QStringLiteral("e_") + LeftCharacters(key, 20), kEmployeeLineMatch);
    if (index < 0) return kNoMailAddress;
    const QString address = LeftCharacters(contactLines.ValueFromIndex(index), 60);
    // Accepts one "@" with text on both sides and no blank, comma, semicolon, double quote,
    // bracket or control character. Two addresses parted by a comma therefore give kNoMailAddress,
    // while a domain without a dot passes.
    const QRegularExpression plain(
        QStringLiteral("^[^\\s@,;\"<>()\\x00-\\x1f\\x7f]+@[^\\s@,;\"<>()\\x00-\\x1f\\x7f]+$"));
    return plain.match(address).hasMatch() ? address : kNoMailAddress;
}

QList<OnlineEntryEmployee> OnlineEntryEmployees(const QStringList& shownEmployees,
                                                const StringList& contactLines,
                                                const std::function<QString(const QString&)>& webNameOf) {
    // Keeps the order of shownEmployees. webNameOf has to be set unless that list is empty, as
    // calling an empty std::function throws.
    QList<OnlineEntryEmployee> employees;
    for (const QString& key : shownEmployees)
        employees.append({key, webNameOf(key), EmployeeMailAddress(contactLines, key)});
    return employees;
}
