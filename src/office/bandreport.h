#pragma once
// A band report on A4 PDF pages, as the day, week and month PDFs are made: a
// page header, group bands kept with their rows, rows that grow with their
// text, values not repeated under an equal one, the appointment kind's square
// and a footer with "page / pages". Each report is a template of boxes in
// millimetres on the printable area and a table of rows; the pages are laid
// out first and drawn afterwards, so every footer knows the total.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class QPaintDevice;
class QPainter;
class QPdfWriter;

// The report fonts: Arial at a size in pixels of 96 dpi, and the report's default Arial 10 pt.
[[nodiscard]] QFont ReportFont(double pixelsAt96, bool bold = false);
[[nodiscard]] QFont DefaultReportFont();
// A report page: A4 portrait, 10 mm margins, 300 dots per inch.
constexpr int kReportDpi = 300;
inline const QString kPdfCreator = QStringLiteral("VELORIN");
void SetUpReportWriter(QPdfWriter& writer, const QString& title);
// Millimetres of a length given in pixels of 96 dpi.
constexpr double PixelsAt96(double pixels) {
    return pixels * 25.4 / 96.0;
}

// Left, top, width and height in millimetres within a band.
struct ReportBox {
    double left = 0, top = 0, width = 0, height = 0;
};
struct ReportText {
    ReportBox box;
    QString text;
    QFont font = DefaultReportFont();
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
};

// The page header: the firm's line and the date and time at the top, a frame
// whose left side is drawn thicker, and the report's own texts.
struct ReportPageHeader {
    double top = 0;     // below the top margin
    double height = 0;  // the rows start at top + height
    double frameHeight = 0;
    QVector<ReportText> texts;
};

// A band opening every run of rows with the same group value.
enum class GroupBandLine { Frame, TopLine };
struct ReportGroupBand {
    double height = 0;
    ReportBox box;  // holds the group value
    GroupBandLine line = GroupBandLine::Frame;
    double textGap = 0;
    QFont font = ReportFont(19);
};

// A column of the rows. The columns with suppressRepeated are left out of a
// row whose values there equal those of the row before in the same group and
// on the same page.
struct ReportColumn {
    ReportBox box;
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
    bool suppressRepeated = false;
};
// The kind's square: 10 x 10 pixels of 96 dpi centred in its box; a recurring
// appointment gets the white mark, given in those pixels.
struct ReportKindSquare {
    ReportBox box;
    QRect recurringMark{2, 4, 4, 4};
};

struct ReportTemplate {
    QString title;     // the PDF's title
    QString firm;      // the header's first line
    QString program;   // the footer's first text
    QString dateTime;  // at the right of header and footer
    ReportPageHeader header;
    std::optional<ReportGroupBand> group;
    double rowHeight = 7;  // the least height of a row
    QVector<ReportColumn> columns;
    int growingColumn = -1;  // the column whose text makes its row grow, word-wrapped
    std::optional<ReportKindSquare> kindSquare;
};

struct ReportRow {
    QString group;
    QStringList cells;  // one per column
    QColor kind = Qt::white;
    bool recurring = false;
};

struct PlacedBand {
    enum class Kind { Group, Row } kind = Kind::Row;
    int row = 0;
    int top = 0, height = 0;  // dots on the page's printable area
    QVector<bool> shown;      // per column: false where the value repeats the one before
};
using ReportPage = QVector<PlacedBand>;

// The pages as the rows fill them on device.
[[nodiscard]] QVector<ReportPage> LayOutReport(QPaintDevice& device, const ReportTemplate& report,
                                               const QVector<ReportRow>& rows);
// The PDF's bytes (empty when it could not be drawn) and its page count.
[[nodiscard]] QByteArray RenderReport(const ReportTemplate& report, const QVector<ReportRow>& rows,
                                      int* pageCount = nullptr);
