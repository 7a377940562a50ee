/*
 * Draws one employee's month as a picture and writes it to the site together with the month page
 * and the appointment choice page. The session is needed only at the start, where
 * ShownDescriptions settles the text to show for each line; drawing and writing then work on
 * copied values and can run on another thread. Without a picture queue everything happens within
 * the call. With one, a first function draws and a second finishes, sharing an EmployeePicture.
 * The picture's size goes into the month page, so drawing has to come before writing.
 */
#include "website/employeemonthimage.h"

#include <QDir>
#include <QPainter>
#include <memory>
#include <optional>

#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "planner/fonts.h"
#include "planner/viewinputs.h"
#include "staff/employeekeys.h"
#include "website/choicepage.h"
#include "website/picturequeue.h"
#include "website/sitelayout.h"
#include "website/websitesession.h"

namespace {

// Converts points to pixels at the given resolution, so the size does not depend on the image's
// own: 10 points at 96 per inch give 13.33, rounded to 13. The lower limit of 1 is there because
// setPixelSize needs a positive value.
QFont Font(const QString& name, int size, int pixelsPerInch) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStretch(QFont::Condensed);
    (void)name;  // the faces map to DejaVu as in the planner
    f.setPixelSize(std::max(1, int(std::lround(size * pixelsPerInch / 72.0))));
    return f;
}

void Text(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QRect(x, y, 2000, 100), Qt::AlignLeft | Qt::AlignTop, text);
}

// save() and restore() confine the clip to this one text; otherwise whatever is drawn next would
// be cut to the same box.
void ClippedText(QPainter& p, const QRect& box, const QString& text) {
    p.save();
    p.setClipRect(box);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    p.restore();
}

// x2 and y2 lie just outside the rectangle. drawRect with a one-pixel outline covers one pixel
// more than the given width, hence the minus one: 96 to 104 fills pixels 96 to 103. Pen and brush
// stay changed afterwards, which is why callers set the pen to black again before drawing text.
void Rect(QPainter& p, int x1, int y1, int x2, int y2, const QColor& outline, const QColor& fill) {
    p.setPen(outline);
    p.setBrush(fill);
    p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

}  // namespace

namespace {
// The descriptions as the month list shows them to the viewer, one per line
// of the list (private ones masked); drawing needs no session then.
QStringList ShownDescriptions(WebsiteLayer& session, const EmployeeMonthInputs& in) {
    // The result has exactly one entry per list line, with empty ones for week headings and
    // extension lines, because the drawing looks it up by the same index. Padding to 87 characters
    // makes the column access valid on short lines.
    QStringList shown;
    shown.reserve(in.monthList.size());
    for (const QString& listed : in.monthList) {
        const QString line = listed.leftJustified(87, u' ');
        const bool described = line.mid(8, 2) != QLatin1String("KW") && line[16] != u'e';
        shown << (described ? ShownDescription(session, in.key, MidCharacters(line, 27, 60).trimmed())
                            : QString());
    }
    return shown;
}

QImage DrawEmployeeMonthImage(const EmployeeMonthInputs& in, const QStringList& shownDescriptions) {
    const QString title = in.monthCaption + u' ' + QString::number(in.year);
    const int dpi = in.pixelsPerInch;
    const QColor black(Qt::black), white(Qt::white), grey(0x80, 0x80, 0x80), silver(0xC0, 0xC0, 0xC0);
    // An empty month gets a small fixed picture of 330 by 400 pixels with a notice in place of the
    // list.
    if (in.monthList.isEmpty()) {
        QImage image(330, 400, QImage::Format_RGB32);
        image.fill(white);
        QPainter p(&image);
        p.setFont(Font(QStringLiteral("Arial"), 10, dpi));
        p.setPen(black);
        Text(p, 40, 20, in.programTitle);
        p.drawLine(20, 40, 310, 40);
        Rect(p, 34, 64, 304, 144, grey, grey);
        Rect(p, 30, 60, 300, 140, black, white);
        p.setFont(Font(QStringLiteral("Arial"), 14, dpi));
        p.setPen(black);
        Text(p, 40, 70, title);
        Text(p, 40, 104, in.displayName);
        p.setFont(Font(kSansSerifFace, 10, dpi));
        Text(p, 40, 170, QStringLiteral("Keine Termine vorhanden"));
        p.drawLine(20, 336, 310, 336);
        Text(p, 30, 352, in.todayCaption);
        Text(p, 100, 352, in.clockCaption);
        Text(p, 210, 352, in.applicationTitle);
        return image;
    }
    const int n = int(in.monthList.size());
    // Each line takes 20 pixels and each week heading 40 more, which the 24 per line and the fixed
    // part leave room for. Ten lines with five headings give a height of 615: the last row is
    // drawn at 485, above the footer rule at 575.
    const int height = 24 * n + 375;
    QImage image(780, height, QImage::Format_RGB32);
    image.fill(white);
    QPainter p(&image);
    Rect(p, 11, 51, 749, 24 * n + 324, white, white);
    p.setFont(Font(QStringLiteral("Arial"), 10, dpi));
    p.setPen(black);
    Text(p, 60, 20, in.programTitle);
    p.drawLine(10, 40, 750, 40);
    p.drawLine(10, height - 40, 750, height - 40);
    p.setFont(Font(kSansSerifFace, 10, dpi));
    Text(p, 60, height - 32, in.todayCaption);
    Text(p, 140, height - 32, in.clockCaption);
    Text(p, 500, height - 32, in.applicationTitle);
    Rect(p, 24, 61, 744, 96, grey, grey);
    Rect(p, 20, 57, 740, 92, black, white);
    p.setPen(black);
    // Positions are fixed in pixels while fonts grow with the resolution. Above 96 per inch the
    // heading therefore uses the shorter setting of 10 points, with the key in place of the
    // display name: at 144 that is 20 pixels instead of 32.
    if (dpi <= 96) {
        p.setFont(Font(QStringLiteral("Arial"), 16, dpi));
        Text(p, 40, 63, in.displayName);
        Text(p, 370, 63, title);
    } else {
        p.setFont(Font(QStringLiteral("Arial"), 10, dpi));
        Text(p, 40, 66, in.key);
        Text(p, 370, 66, title);
    }
    const int lineSize = dpi <= 96 ? 10 : 8;
    p.setFont(Font(QStringLiteral("Arial"), lineSize, dpi));
    Text(p, 300, 69, QStringLiteral("Termine im"));

    // No real date equals this starting value, so the first appointment prints its weekday and
    // date. Later ones print them only when the date differs from the line before.
    QString previousDate = QStringLiteral("00.00.");
    bool lastHidden = false;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const QString line = in.monthList[i].leftJustified(87, u' ');
        // Reads i and k at the moment of the call. A heading raises k once before and once after
        // it is drawn: as the first line it gets 75, and the line after it 115 instead of 75.
        const auto rowTop = [&] { return 55 + 20 * (i + k); };
        if (line.mid(8, 2) == QLatin1String("KW")) {
            ++k;
            const int r = rowTop();
            Rect(p, 26, r + 50, 738, r + 51, grey, silver);
            Rect(p, 28, r + 52, 72, r + 70, black, grey);
            p.setPen(black);
            // The opaque white background lets the caption cover part of the grey box behind it.
            // It must be switched back, or later texts would paint white over their surroundings.
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(white);
            Text(p, 26, r + 52, QStringLiteral(" KW ") + line[11] + line[12] + u' ');
            p.setBackgroundMode(Qt::TransparentMode);
            ++k;
            continue;
        }
        const int r = rowTop();
        p.setPen(black);
        const QString date = line.left(6);
        // An extension line adds only its text in the description column. That text comes straight
        // from the month list, so it is left out when the appointment it belongs to is hidden.
        if (line[16] == u'e') {
            if (!lastHidden)
                ClippedText(p, QRect(308, r + 50, 422, 16), MidCharacters(line, 27, 60).trimmed());
            previousDate = date;
            continue;
        }
        const int kind = KindNumberOfLetter(line[25]);
        const bool known = kind >= 1 && kind <= 12 && kind - 1 < in.kindNames.size();
        const QColor fill = known ? ToQColor(in.kindColours[kind - 1]) : QColor(0, 255, 0);
        const QColor mark = known ? ToQColor(in.kindTextColours[kind - 1]) : black;
        Rect(p, 96, r + 53, 104, r + 63, fill, fill);
        if (line[24] == u'W') Rect(p, 98, r + 57, 102, r + 59, mark, mark);
        p.setPen(black);
        if (date != previousDate) {
            Text(p, 30, r + 50, line.mid(7, 2) + u',');
            Text(p, 54, r + 50, date);
        }
        Text(p, 110, r + 50, line.mid(11, 13));
        ClippedText(p, QRect(194, r + 50, 106, 16), known ? in.kindNames[kind - 1] : QStringLiteral("???"));
        const QString description = MidCharacters(line, 27, 60).trimmed();
        const QString& shown = shownDescriptions[i];
        // Hidden means a description starting with '~' whose shown form differs from it. The flag
        // holds for all extension lines up to the next appointment.
        lastHidden = description.startsWith(u'~') && shown != description;
        ClippedText(p, QRect(308, r + 50, 422, 16), shown);
        previousDate = date;
    }
    return image;
}
}  // namespace

QImage DrawEmployeeMonthImage(WebsiteLayer& session, const EmployeeMonthInputs& in) {
    return DrawEmployeeMonthImage(in, ShownDescriptions(session, in));
}

namespace {
// Shared by the two queued functions. If written is empty after drawing, the finishing function
// still has to write the files.
struct EmployeePicture {
    QByteArray jpeg;
    QSize size;
    std::optional<SiteWriteResult> written;  // the files, when written beside the drawing
};

// Whether the files of a picture can be written without a notice: their
// folder is inside the site and there, and so is the page. Such files are
// written beside the drawing, off the run's thread; the others by the run's
// thread, which tells of the failure.
bool FilesNeedNoNotice(const SiteContext& site, const EmployeeMonthInputs& in) {
    // The check has a side effect: the month folder is created if it is missing.
    const QString folder = MonthFolderName(in.year, in.month);
    const QString folderPath = PathInsideSite(site.root, folder);
    const QString page = EmployeeMonthFile(in.year, in.month, site.names.Of(in.key), ".html");
    return !folderPath.isEmpty() && QDir().mkpath(folderPath) &&
           !PathInsideSite(site.root, folder + u'/' + page).isEmpty();
}

// Writes the picture, the choice page and the month page in turn. A failure is entered in the
// result without stopping the rest, and an empty encoding counts as a failed picture. A key the
// online entry cannot store appears in neither list for the choice page.
SiteWriteResult WriteEmployeeMonthFiles(const SiteContext& site, const EmployeeMonthInputs& in,
                                        int employeeGroup, const EmployeePicture& picture) {
    SiteWriteResult result;
    const QString folder = MonthFolderName(in.year, in.month);
    const QString file = EmployeeMonthFile(in.year, in.month, site.names.Of(in.key), ".jpg");
    const QString folderPath = PathInsideSite(site.root, folder);
    if (folderPath.isEmpty() || !QDir().mkpath(folderPath)) {
        TellSite(site,
                 Refusal::Stated(QStringLiteral("Ordner dir_... konnte nicht angelegt werden (1002)!")));
        result.failed << folder + u'/' + file;
    } else {
        const QString path = PathInsideSite(site.root, folder + u'/' + file);
        if (!path.isEmpty() && !picture.jpeg.isEmpty() && WriteGeneratedFile(path, picture.jpeg))
            result.written << folder + u'/' + file;
        else
            result.failed << folder + u'/' + file;
    }
    ChoicePageInput choice;
    choice.webRoot = site.root;
    choice.employee = in.key;
    choice.webName = site.names.Of(in.key);
    choice.longName = in.displayName;
    choice.employeeHasPassword = in.hasPassword;
    choice.year = in.year;
    choice.month = in.month;
    choice.monthList = in.monthList;
    choice.workHoursFrom = in.workHoursFrom;
    choice.workHoursTo = in.workHoursTo;
    choice.kindNames = in.kindNames;
    choice.colours = site.colours;
    const QString choicePage = ChoicePagePath(choice.webName, in.year, in.month);
    // A key the online entry does not take is offered no change or deletion.
    if (site.keyRule.Unstorable(in.key).isEmpty()) {
        if (WriteAppointmentChoicePages(choice) == ChoicePageResult::Written)
            result.written << choicePage;
        else
            result.failed << choicePage;
    }
    PicturePageInputs page;
    page.year = in.year;
    page.month = in.month;
    page.employeeKey = in.key;
    page.employeeGroup = employeeGroup;
    page.width = picture.size.width();
    page.height = picture.size.height();
    result.Add(WriteEmployeeMonthPage(site, page));
    return result;
}
}  // namespace

// With a queue the result comes back empty at once, and success is known only to the finishing
// function.
SiteWriteResult RenderEmployeeMonthImages(WebsiteLayer& session, const SiteContext& site,
                                          const EmployeeMonthInputs& in, int employeeGroup) {
    const auto picture = std::make_shared<EmployeePicture>();
    // The descriptions are worked out while this lambda is created, on the caller's thread, so the
    // drawing itself does not touch the session. The shared pointer keeps the picture alive until
    // the last function using it is gone.
    const auto draw = [picture, in, shown = ShownDescriptions(session, in)] {
        const QImage image = DrawEmployeeMonthImage(in, shown);
        picture->size = image.size();
        picture->jpeg = EncodedPicture(image, "JPEG");
    };
    if (site.pictures) {
        site.pictures->Submit(
            [draw, picture, site, in, employeeGroup] {
                draw();
                if (FilesNeedNoNotice(site, in))
                    picture->written = WriteEmployeeMonthFiles(site, in, employeeGroup, *picture);
            },
            [picture, site, in, employeeGroup] {
                // Reads the picture without a lock and so relies on the drawing function having
                // finished.
                const SiteWriteResult result =
                    picture->written ? *picture->written
                                     : WriteEmployeeMonthFiles(site, in, employeeGroup, *picture);
                return result.failed.isEmpty();
            });
        return {};
    }
    draw();
    return WriteEmployeeMonthFiles(site, in, employeeGroup, *picture);
}
