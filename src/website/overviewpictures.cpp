#include "website/overviewpictures.h"

#include "website/pageframe.h"
#include "website/sitelayout.h"

QSize OverviewPictureSize(int extraWindowWidth, int rowsPerPage, int rowHeight) {
    return {extraWindowWidth + 832, 246 + rowsPerPage * rowHeight};
}

QString OverviewPictureName(OverviewKind kind, int year, int month, int day, const QString& weekText, int page) {
    switch (kind) {
    case OverviewKind::Day: return QString::asprintf("x%4.4i_%2.2i_%2.2i_tague_am%i.jpg", year, month, day, page);
    case OverviewKind::Month: return QString::asprintf("x%4.4i_%2.2i__monatue_am%i.jpg", year, month, page);
    case OverviewKind::Week:
        return QString::asprintf("x%4.4i_%2.2i_kw", year, month) + weekText +
               QString::asprintf("_wochenue_am%i.jpg", page);
    }
    return {};
}

QStringList BuildSvgLinkMap(OverviewKind kind, int year, int month, const QSize& size, const QString& pictureName,
                            const QStringList& shown, int page, int rowsPerPage, const LinkGeometry& links,
                            int rowHeight) {
    static const char* const kTitles[] = {"Tagesuebersicht", "Monatsuebersicht", "Wochenuebersicht"};
    QStringList map;
    map << QStringLiteral("  <svg viewBox=\"0 0 %1 %2\">").arg(size.width()).arg(size.height());
    map << (pictureName.isEmpty()
                ? QStringLiteral("  <!-- -->")
                : QStringLiteral("  <image href=\"%1\" width=\"%2\" height=\"%3\"><title>%4</title></image>")
                      .arg(HtmlPath(pictureName))
                      .arg(size.width())
                      .arg(size.height())
                      .arg(QLatin1String(kTitles[int(kind)])));
    for (int row = 0; row < rowsPerPage && (page - 1) * rowsPerPage + row < shown.size(); ++row) {
        const QString target = QString::asprintf("x%4.4i_%2.2i_monatue_", year, month) +
                               EmployeeWebName(shown[(page - 1) * rowsPerPage + row]) + QStringLiteral(".html");
        map << QStringLiteral("  <a href=\"%1\"><rect x=\"%2\" y=\"%3\" opacity=\"0\" width=\"%4\" height=\"%5\"></rect></a>")
                   .arg(HtmlPath(target))
                   .arg(links.left)
                   .arg(links.top + row * rowHeight)
                   .arg(links.width)
                   .arg(links.height);
    }
    map << QStringLiteral("  </svg>");
    return map;
}
