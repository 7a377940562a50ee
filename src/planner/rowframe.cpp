#include "planner/rowframe.h"
#include "core/employeelists.h"

#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/viewdate.h"
#include "planner/displaylist.h"
#include "planner/fonts.h"
#include "planner/plannerstate.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "session/session.h"
#include "staff/employees.h"

QString PaintNameField(int r, const QString& key, TColor rowColour, char stepLetter) {
    Canvas& c = ViewCanvas();
    const int yr = RowBaseLine(r);
    c.PenColor = clGray;
    c.SetBrush(clSilver);
    c.Ellipse(WindowLayout().gridLeft - 11, yr, WindowLayout().gridLeft - 1, yr + 10);
    if (!EmployeeLists().presenceList.IsEmpty()) {
        c.SetColour(IsPresent(key) ? clLime : clSilver);
        c.Ellipse(WindowLayout().gridLeft - 10, yr + 1, WindowLayout().gridLeft - 2, yr + 9);
    }
    if (!key.isEmpty() && key == WorkstationEmployee()) {
        c.SetColour(FrameColour());
        c.FillRect(WindowLayout().gridLeft - 3, yr + 11, WindowLayout().gridLeft, yr + 15);
    }
    if (rowColour == clWhite) {
        c.Draw(WindowLayout().gridLeft, yr - 4, Tiles().NameTileBitmap);
    } else {
        const int right = WindowLayout().gridLeft + NameColumnWidth - 17;
        c.SetColour(rowColour);
        c.FillRect(WindowLayout().gridLeft, yr - 5, WindowLayout().gridLeft + NameColumnWidth - 16, yr + 15);
        c.PenColor = clWhite;
        c.Polyline({{WindowLayout().gridLeft, yr + 14}, {WindowLayout().gridLeft, yr - 5}, {WindowLayout().gridLeft + NameColumnWidth - 16, yr - 5}});
        c.PenColor = kNameEdgeColour;
        c.Polyline({{right, yr - 4}, {right, yr + 15}, {WindowLayout().gridLeft - 1, yr + 15}});
    }
    const Box name = NameTextRectOf(r);
    const QString text = DisplayNameOf(ActiveSession(), key);
    c.BrushClear = true;
    c.Font = NormalFont(clBlack);
    c.TextRect(name, name.left, name.top, text);
    RecordStep(stepLetter, name.left, name.top, name.right, name.bottom, kUnusedField, kUnusedField, text);
    return text;
}

void RecordRowEnd(int r, const QString& name) {
    const Box box = NameTextRectOf(r);
    RecordStep('s', box.left, box.top, box.right, box.bottom, kUnusedField, kUnusedField, name);
}

void PaintViewFrame(const Tile& header) {
    Canvas& c = ViewCanvas();
    const PlannerGeometry& g = Geometry();
    const int bottom = WindowLayout().gridRowsTop + View().rowsPerPage * WindowLayout().rowHeight + 42;
    c.PenColor = clWhite;
    c.SetBrush(clSilver);
    c.Rectangle(WindowLayout().gridLeft - 14, WindowLayout().gridRowsTop - 24, g.GridRight + 8, bottom);
    c.SetColour(kShadowColour);
    c.Rectangle(WindowLayout().gridLeft - 12, bottom, g.GridRight + 10, bottom + 2);
    c.Rectangle(g.GridRight + 8, WindowLayout().gridRowsTop - 22, g.GridRight + 10, bottom);
    c.Draw(WindowLayout().gridLeft - 13, WindowLayout().gridRowsTop - 23, header);
}

void EraseNeighbourNames(int leftFrom) {
    Canvas& c = ViewCanvas();
    const int x0 = DayAreaLeft(), cw = Geometry().MonthCellWidth;
    c.SetColour(clSilver);
    c.Rectangle(x0 - leftFrom, WindowLayout().gridRowsTop - 42, x0 + 72, WindowLayout().gridRowsTop - 26);
    c.Rectangle(x0 + 28 * cw, WindowLayout().gridRowsTop - 42, x0 + 44 * cw, WindowLayout().gridRowsTop - 26);
}

void PaintViewTitle(const QString& title) {
    Canvas& c = ViewCanvas();
    c.BrushClear = true;
    c.Font = SmallFont(kCaptionColour);
    c.TextOut(WindowLayout().gridLeft + 2, WindowLayout().gridRowsTop - 14, title);
}

void UpdatePageState() {
    MainState& m = Main();
    Planner().SeiteSText = PageCaption();
    DisplayList().pageCaption = Planner().SeiteSText;
    m.status.nextPageEnabled = m.status.lastPageEnabled =
        View().currentPage * View().rowsPerPage < EmployeeLists().shownEmployees.Count();
}

void PaintPageRange(int rows) {
    Canvas& c = ViewCanvas();
    c.BrushClear = true;
    c.Font = CanvasFont{kSansSerifFace, 8, false, FrameColour()};
    c.TextOut(WindowLayout().gridLeft + 4, WindowLayout().gridRowsTop + WindowLayout().rowHeight * rows + 24, PageRangeText());
}

void PaintNeighbourToggle(int x, bool shown) {
    Canvas& c = ViewCanvas();
    c.BrushClear = true;
    c.Font = NormalFont(clGray);
    c.TextOut(shown ? x + 1 : x, WindowLayout().gridRowsTop - 20, shown ? QStringLiteral("-") : QStringLiteral("+"));
}
