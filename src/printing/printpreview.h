#pragma once
// The print preview page of the main view: header, colour legend, title and
// footer around the drawing steps that the planner recorded while it painted
// (planner/displaylist.h). The same routine draws the page for the window, the
// printer and the web export.
#include <QString>
#include <QStringList>
#include <array>

#include "core/stringlist.h"
#include "planner/canvas.h"
#include "planner/fonts.h"
#include "planner/viewinputs.h"

struct PrintingLayer;

enum class PreviewView { Day = 0, Month = 1, Week = 2, Other = 3 };

// Everything the page shows besides the recorded lines, read when it is drawn.
struct PreviewPage {
    int width = 842, height = 416;  // the window's client area
    PreviewView view = PreviewView::Month;
    int layout = 0;  // 0 tool bar on top, 1 tool panel at the left
    bool fiveMinuteGrid = false;
    PrintFontSettings fonts;
    QString programTitle;
    QString dateCaption;     // the main window's date caption
    QString holidayCaption;  // the holiday label
    QString pageCaption;     // " %i von %i " of the recorded paint
    QString companyCaption, departmentCaption, employeeCountCaption, todayCaption, clockCaption;
    QString monthCaption;  // the month field's caption
    int shownMonth = 0;
    QString previousMonthHint, nextMonthHint;
    std::array<KindColours, 12> kindColours{};
    QStringList kindNames;  // item n-1 is kind n

    // A picture for the web site instead of the preview: the name buttons as
    // rounded buttons in the site's button colour, the row names repeated
    // across the rows, Arial captions and the picture's own footer.
    bool webPicture = false;
    TColor webButton = 0x7DBA5F, webButtonText = clBlack;
    int previewWidth = 842;  // the preview window's width: the header lines' and row names' measure
};

// Where the name buttons of a replay lay: the last button's left, width and
// height, the topmost button's top; nothing without a name button.
struct ReplayedNameButtons {
    bool found = false;
    int left = 0, top = 0, width = 0, height = 0;
};

// The page as session shows it now, for a window of that size.
PreviewPage CurrentPreviewPage(PrintingLayer& session, int width, int height);

constexpr int kPreviewLegendLeft = 366;
constexpr int kPreviewHeaderTop = 66;
constexpr int kPreviewButtonRow = 8;

// Offsets that move the recorded main-window coordinates onto the page.
struct PreviewOffsets {
    int x = 0, y = 0;
};
PreviewOffsets PreviewOffsetsFor(int layout);

// Draws the page with the recorded lines onto canvas.
ReplayedNameButtons ReplayDisplayList(Canvas& canvas, const StringList& lines, const PreviewPage& page);

// The window's fixed size for the rows per page and the extra width.
struct PreviewWindowSize {
    int width = 842, height = 416;
};
PreviewWindowSize PreviewWindowSizeFor(int rowsPerPage, int rowHeight, int extraWidth);

inline const QString kPrintJobTitle = QStringLiteral("velorin");
