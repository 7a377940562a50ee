/*
 * Prepares text for the generated pages and hands each finished page to WriteGeneratedFile in one
 * piece. HtmlEscape and PhpLiteral serve different places and neither does the other's work.
 * SavePageLines writes its lines as they are, so values must be escaped before they go into a
 * line.
 */
#include "website/sitetext.h"

#include "website/pageframe.h"
#include "website/picturequeue.h"

QString HtmlEscape(const QString& text) {
    QString out;
    out.reserve(text.size());
    // A single pass over the source means that the "&" of an entity just added is never escaped
    // again.
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '"':
                out += QLatin1String("&quot;");
                break;
            case '\'':
                out += QLatin1String("&#039;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

QString PhpLiteral(const QString& text) {
    QString out = text;
    // Backslashes are doubled first; in the other order, the one added before an apostrophe would
    // be doubled and the literal would end early.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

bool SavePageLines(const QString& path, const QStringList& lines, PageEncoding encoding) {
    QByteArray bytes;
    if (encoding == PageEncoding::Utf8WithBom) bytes = "\xEF\xBB\xBF";
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    return WriteGeneratedFile(path, bytes);
}

// marker and expires go in unescaped. The head element is left open for the caller to complete.
QStringList EntryPageHead(const QString& marker, const QString& expires) {
    return QStringList{QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                      "\"http://www.w3.org/TR/html4/strict.dtd\">"),
                       QStringLiteral("<html>"),
                       marker,
                       QStringLiteral("<head>"),
                       QString(),
                       QStringLiteral("  <title>VELORIN PRO WEB</title>")} +
           HeadMetaLines().mid(0, 8) +
           QStringList{QStringLiteral("  <meta http-equiv=\"Expires\" content=\"%1\">").arg(expires)};
}
