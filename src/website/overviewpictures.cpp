/*
 * Turns the planner's current view into a JPEG and an HTML page whose link map leads from the name
 * rows to the employees' month pages. The view's painters are first recorded as a display list; a
 * drawing step replays those lines into an image, and a writing step then saves the picture and
 * has its page written. Both steps share one object with the JPEG bytes and the position of the
 * name buttons, so drawing has to finish before writing starts. With a picture queue the two steps
 * are submitted as jobs, without one they run in turn on the caller's thread.
 */
#include "website/overviewpictures.h"

#include <QDir>
#include <QImage>
#include <memory>
#include <optional>

#include "core/employeelists.h"
#include "core/mainlayout.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "planner/canvas.h"
#include "planner/displaylist.h"
#include "planner/navigation.h"
#include "planner/plannerstate.h"
#include "printing/printpreview.h"
#include "website/pageframe.h"
#include "website/picturequeue.h"
#include "website/sitelayout.h"
#include "website/sitewriters.h"
#include "website/websitesession.h"

// With no extra width and 20 rows of 25 the picture is 832 wide and 246 + 500 = 746 high.
QSize OverviewPictureSize(int extraWindowWidth, int rowsPerPage, int rowHeight) {
    return {extraWindowWidth + 832, 246 + rowsPerPage * rowHeight};
}

// The overview pages use the same stem with .html, so a change of pattern here has to be made
// there too. Day 5 of March 2024, page 2, gives x2024_03_05_tague_am2.jpg.
QString OverviewPictureName(OverviewKind kind, int year, int month, int day, const QString& weekText,
                            int page) {
    switch (kind) {
        case OverviewKind::Day:
            return QString::asprintf("x%4.4i_%2.2i_%2.2i_tague_am%i.jpg", year, month, day, page);
        case OverviewKind::Month:
            return QString::asprintf("x%4.4i_%2.2i__monatue_am%i.jpg", year, month, page);
        case OverviewKind::Week:
            // The week text is joined with + because a QString cannot be passed through the
            // variable arguments of asprintf.
            return QString::asprintf("x%4.4i_%2.2i_kw", year, month) + weekText +
                   QString::asprintf("_wochenue_am%i.jpg", page);
    }
    return {};
}

QStringList BuildSvgLinkMap(OverviewKind kind, int year, int month, const QSize& size,
                            const QString& pictureName, const QStringList& shown, int page, int rowsPerPage,
                            const LinkGeometry& links, const SiteEmployeeNames& names, int rowHeight) {
    // Indexed by int(kind), so the order has to follow the values of OverviewKind.
    static const char* const kTitles[] = {"Tagesuebersicht", "Monatsuebersicht", "Wochenuebersicht"};
    QStringList map;
    map << QStringLiteral("  <svg viewBox=\"0 0 %1 %2\">")
               .arg(QString::number(size.width()), QString::number(size.height()));
    // The arg call with several strings fills all places in one pass, so the percent signs of an
    // encoded path, such as %20, are not taken for places.
    map << (pictureName.isEmpty()
                ? QStringLiteral("  <!-- -->")
                : QStringLiteral("  <image href=\"%1\" width=\"%2\" height=\"%3\"><title>%4</title></image>")
                      .arg(HtmlPath(pictureName), QString::number(size.width()),
                           QString::number(size.height()), QLatin1String(kTitles[int(kind)])));
    // Pages count from 1: with 20 rows per page and 27 employees, page 2 starts at index 20 and
    // ends after 7 rows. The second condition keeps the index inside the list on a last page that
    // is not full.
    for (int row = 0; row < rowsPerPage && (page - 1) * rowsPerPage + row < shown.size(); ++row) {
        const QString target =
            EmployeeMonthFile(year, month, names.Of(shown[(page - 1) * rowsPerPage + row]), ".html");
        map << QStringLiteral(
                   "  <a href=\"%1\"><rect x=\"%2\" y=\"%3\" opacity=\"0\" width=\"%4\" "
                   "height=\"%5\"></rect></a>")
                   .arg(HtmlPath(target), QString::number(links.left),
                        QString::number(links.top + row * rowHeight), QString::number(links.width),
                        QString::number(links.height));
    }
    map << QStringLiteral("  </svg>");
    return map;
}

// With a queue, true means only that the jobs were handed over; without one it is the result of
// the writing.
bool RenderOverviewImages(WebsiteLayer& session, const SiteContext& site, int page) {
    const ViewState& v = session.view;
    RecordDisplayList(session, [&session, mode = v.viewMode] {
        if (mode == ViewMode::Day)
            PaintDayView(session);
        else if (mode == ViewMode::Week)
            PaintWeekView(session);
        else
            PaintMonthView(session);
    });
    const int extraWidth = session.windowLayout.extraWidth;
    const QSize size = OverviewPictureSize(extraWidth, v.rowsPerPage);
    PreviewPage preview = CurrentPreviewPage(session, size.width(), size.height());
    preview.webPicture = true;
    preview.webButton = site.buttonColour;
    preview.webButtonText = ReadableFontColour(site.buttonColour, 160);
    preview.previewWidth = extraWidth + 842;
    struct Picture {
        QByteArray jpeg;
        ReplayedNameButtons buttons;
    };
    // Shared because draw and write are copied into jobs that can outlive this call; their copies
    // still meet in the same picture.
    const auto picture = std::make_shared<Picture>();
    // The recorded lines are captured by value after the recording above, so a queued drawing does
    // not depend on what the session records next.
    const auto draw = [picture, size, preview, lines = session.planner.displayListLines] {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // Backend and canvas live in a block of their own so that both are gone, after the
            // flush, before the image is encoded.
            PainterBackend backend(&image);
            Canvas canvas(&backend);
            picture->buttons = ReplayDisplayList(canvas, lines, preview);
            backend.Flush();
        }
        picture->jpeg = EncodedPicture(image, "JPEG");
    };

    const OverviewKind kind = v.viewMode == ViewMode::Day    ? OverviewKind::Day
                              : v.viewMode == ViewMode::Week ? OverviewKind::Week
                                                             : OverviewKind::Month;
    // The row is needed for the week view alone, whose file name carries the week number.
    const int row = WeekRowOfDay(session, v.shownDay);
    const QString weekText =
        kind == OverviewKind::Week ? session.shownMonth.grid.WeekNumbers[row] : QString();
    const QString folder = PathInsideSite(site.root, MonthFolderName(v.shownYear, v.shownMonth));
    const QString name = OverviewPictureName(kind, v.shownYear, v.shownMonth, v.shownDay, weekText, page);
    PicturePageInputs in;
    in.year = v.shownYear;
    in.month = v.shownMonth;
    in.day = v.shownDay;
    in.page = page;
    in.pageCount = session.planner.view.PageCount;
    in.width = size.width();
    in.height = size.height();
    in.weekText = weekText;
    // Mutable because it fills the link map into its own copy of the page inputs.
    auto write = [picture, site, folder, name, in, kind, size, rowsPerPage = v.rowsPerPage,
                  shown = session.employeeLists.shownEmployees.Lines()]() mutable {
        if (folder.isEmpty() || !QDir().mkpath(folder)) {
            TellSite(site,
                     Refusal::Stated(QStringLiteral("Ordner dir_... konnte nicht angelegt werden (1001)!")));
            return false;
        }
        // The picture is saved first, so no page is written for a picture that could not be
        // encoded or saved.
        if (picture->jpeg.isEmpty() || !WriteGeneratedFile(folder + u'/' + name, picture->jpeg)) return false;
        // The button positions are known only after the replay, which is why the link map is built
        // here and not with the other inputs.
        const ReplayedNameButtons& buttons = picture->buttons;
        const LinkGeometry links{buttons.left, buttons.top, buttons.width, buttons.height};
        in.svgLinkMap = BuildSvgLinkMap(kind, in.year, in.month, size, name, shown, in.page, rowsPerPage,
                                        links, site.names);
        SiteWriteResult written;
        switch (kind) {
            case OverviewKind::Day:
                written = WriteDayOverviewPage(site, in);
                break;
            case OverviewKind::Month:
                written = WriteMonthOverviewPage(site, in);
                break;
            case OverviewKind::Week:
                written = WriteWeekOverviewPage(site, in);
                break;
        }
        return written.failed.isEmpty();
    };
    if (site.pictures) {
        // Written beside the drawing, off the run's thread, when no notice
        // can come of it: its folder is inside the site and there. Otherwise
        // the run's thread writes it and tells of the failure.
        const auto written = std::make_shared<std::optional<bool>>();
        site.pictures->Submit(
            [draw, write, written, folder]() mutable {
                draw();
                if (!folder.isEmpty() && QDir().mkpath(folder)) *written = write();
            },
            [write, written]() mutable { return written->has_value() ? **written : write(); });
        return true;
    }
    draw();
    return write();
}
