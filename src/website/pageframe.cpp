/*
 * Supplies the parts from which the site's pages are put together, and the way they reach the
 * disk. The block functions append HTML lines to the caller's list and leave elements open for the
 * next one: the head opens the body, the frame opening leaves an outer and an inner table open,
 * panels and gaps add rows to the inner table, and the closing ends both tables and the document.
 * They therefore have to be called in that order. SaveSitePage then turns a finished list into
 * bytes and writes them below the site's root.
 */
#include "website/pageframe.h"

#include <QByteArray>
#include <QFileInfo>
#include <QUrl>

#include "website/picturequeue.h"
#include "website/sitelayout.h"
#include "website/sitewriters.h"

// The path is split first so that its slashes are not encoded themselves. "../a b/c&d.html"
// becomes "../a%20b/c%26d.html", and an umlaut becomes the encoded bytes of its UTF-8 form. The
// encoded result is plain ASCII, so reading it as Latin-1 loses nothing.
QString HtmlPath(const QString& relative) {
    QStringList parts = relative.split(u'/');
    for (QString& part : parts)
        if (part != QLatin1String("..")) part = QString::fromLatin1(QUrl::toPercentEncoding(part));
    return HtmlEscape(parts.join(u'/'));
}

// Does nothing when the site has no tell function or the refusal is empty, so callers need not
// test either.
void TellSite(const SiteContext& site, const Refusal& refusal) {
    if (site.tell && refusal) site.tell(refusal);
}

// OutsideSite has already been told when it is returned; Failed comes back without a notice from
// here, so the caller has to act on the result.
PageSave SaveSitePage(const SiteContext& site, const QString& relative, const QStringList& lines) {
    const QString path = PathInsideSite(site.root, relative);
    if (path.isEmpty()) {
        TellSite(site, Refusal::Stated(
                           QStringLiteral("Datei '%1' liegt nicht im WEB-Ordner und wurde nicht geschrieben")
                               .arg(relative)));
        return PageSave::OutsideSite;
    }
    // The byte order mark is there even without lines: an empty list gives a file of just these
    // three bytes.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return WriteGeneratedFile(path, bytes) ? PageSave::Written : PageSave::Failed;
}

// False for a folder and for a path that leaves the root, so neither gets a link. The disk is
// asked on each call, so a file counts only once it has been written.
bool SiteFiles::Exists(const QString& relative) const {
    const QString path = PathInsideSite(root_, relative);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Only the path is encoded. The content goes in as HTML, which lets callers pass an image or a
// font tag, so plain text has to be escaped beforehand.
QString Link(const QString& relative, const QString& content) {
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(HtmlPath(relative), content);
}

// Pages keep their file names when they are written again, so the cache lines ask the browser to
// fetch them anew.
QStringList HeadMetaLines() {
    return {QStringLiteral("  <meta content=\"text/html; charset=utf-8\" http-equiv=\"content-type\">"),
            QStringLiteral("  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
            QStringLiteral("  <meta name=\"robots\" content=\"noindex, nofollow\">"),
            QStringLiteral("  <meta name=\"author\" content=\"VELORIN PRO\">"),
            QStringLiteral("  <meta name=\"description\" content=\"Kornbek Software-Entwicklung\">"),
            QStringLiteral("  <meta name=\"keywords\" lang=\"de\" content=\"Terminplaner\">"),
            QStringLiteral(
                "  <meta http-equiv=\"Cache-Control\" content=\"no-cache, no-store, must-revalidate\">"),
            QStringLiteral("  <meta http-equiv=\"Pragma\" content=\"no-cache\">"),
            QStringLiteral("  <meta http-equiv=\"Expires\" content=\"10\">")};
}

// Gives 5 + 9 + 4 = 18 lines; a line more or less in HeadMetaLines moves all that follow. The two
// kinds differ in the marker comment and in whether the line after the head holds a blank.
void AddNavigationHead(QStringList& l, NavPageKind kind) {
    const bool group = kind == NavPageKind::Group;
    l << kDocType << QStringLiteral("<html>")
      << (group ? QStringLiteral("<!-- Z3986 -->") : QStringLiteral("<!-- Z3262 -->"))
      << QStringLiteral("<head>") << QStringLiteral("  <title>VELORIN PRO WEB</title>");
    l << HeadMetaLines();
    l << QStringLiteral("</head>") << (group ? QStringLiteral(" ") : QString())
      << QStringLiteral("<body style=\"background-color:#FFFFFF; margin:0px; padding:5px;\">")
      << QStringLiteral(" ");
}

// The image paths have no "../" in front, so pages with this frame have to lie directly in the
// site's root.
void AddFrameOpening(QStringList& l, NavPageKind kind, const HtmlColourFragments& c) {
    const bool group = kind == NavPageKind::Group;
    // The table tag is left unfinished here: c[0] has to bring the rest of it with the closing
    // bracket. In the title line below, c[2] has to open a font element, since two are closed
    // there and kFontTag opens just one.
    l << QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"340\" ") + c[0]
      << QStringLiteral("<tbody>") << QStringLiteral("<tr>") << QStringLiteral("<td valign=\"top\">")
      << QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\">")
      << QStringLiteral("<tbody>");
    if (!group) l << QStringLiteral(" ");
    l << QStringLiteral("<tr>") << QStringLiteral("<td valign=\"top\">")
      << QStringLiteral("  <table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\">")
      << QStringLiteral("  <tbody>") << QStringLiteral("  <tr>")
      << QStringLiteral("  <td valign=\"middle\" align=\"left\">")
      << QStringLiteral(
             "  <img alt=\"Velorin Icon\" src=\"dir_bilder/velorin_ico.png\" border=\"0\" height=\"16\" "
             "width=\"16\">")
      << c[2] + kFontTag + QStringLiteral("&nbsp;&nbsp;VELORIN PRO WEB</font></font>")
      << QStringLiteral("  </td>") << QStringLiteral("  </tr>") << QStringLiteral("  </tbody>")
      << QStringLiteral("  </table>") << QStringLiteral("</td>") << QStringLiteral("</tr>")
      << QStringLiteral(" ") << (group ? QStringLiteral("<tr> ") : QStringLiteral("<tr>"))
      << QStringLiteral("<td bgcolor=\"#e6e6e6\">")
      << QStringLiteral("  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">")
      << QStringLiteral("  <tbody>") << QStringLiteral("  <tr>")
      << QStringLiteral("  <td bgcolor=\"#e6e6e6\" valign=\"middle\"><small><b>") + kFontTag +
             QStringLiteral("&nbsp;&nbsp;Termine</font></b></small></td>")
      << QStringLiteral(
             "  <td bgcolor=\"#e6e6e6\" valign=\"middle\" align=\"right\"><img title=\"Aktualität zuletzt "
             "geprüft\" alt=\"Grafik Aktualität\" src=\"akt_stand.jpg\" border=\"0\" height=\"16\" "
             "width=\"100\"></td>")
      << QStringLiteral("  </tr>") << QStringLiteral("  </tbody>") << QStringLiteral("  </table>")
      << QStringLiteral("  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">")
      << QStringLiteral("  <tbody>") << QStringLiteral("  <tr>")
      << QStringLiteral("  <td bgcolor=\"#e6e6e6\" valign=\"middle\"><small>") + kFontTag +
             QStringLiteral("&nbsp;</font></small></td>")
      << QStringLiteral("  </tr>") << QStringLiteral("  </tbody>") << QStringLiteral("  </table>")
      << QStringLiteral("</td>") << QStringLiteral("</tr>");
    // The month pages' first gap holds blanks in its empty lines.
    AddGap(l, QStringLiteral("<tr><td height=\"6\"></td> </tr>"), group ? QString() : QStringLiteral(" "));
}

// The blank goes in twice, before and after the row, so a gap is three lines long.
void AddGap(QStringList& l, const QString& gapRow, const QString& blank) {
    l << blank << gapRow << blank;
}

// The panel is one row of the frame's inner table with a table of its own inside. Its row is
// already open when the cells are added, so they have to be complete td elements.
void AddPanel(QStringList& l, const QStringList& cells, const QString& gapRow) {
    l << QStringLiteral("<tr>") << QStringLiteral("<td bgcolor=\"#e6e6e6\">")
      << QStringLiteral("  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">")
      << QStringLiteral("  <tbody>") << QStringLiteral("  <tr>");
    l << cells;
    l << QStringLiteral("  </tr>") << QStringLiteral("  </tbody>") << QStringLiteral("  </table>")
      << QStringLiteral("</td>") << QStringLiteral("</tr>");
    AddGap(l, gapRow);
}

// Closes the inner table, then the cell, row and table around it, then the document, so nothing
// may be appended afterwards.
void AddFrameClosing(QStringList& l) {
    l << QStringLiteral("</tbody>") << QStringLiteral("</table>") << QStringLiteral("</td>")
      << QStringLiteral("</tr>") << QStringLiteral("</tbody>") << QStringLiteral("</table>")
      << QStringLiteral("</body>") << QStringLiteral("</html>");
}
