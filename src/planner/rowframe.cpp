/*
 * Draws the parts that the views share around their rows: name fields, frame, title, page range
 * and the neighbour toggle, all placed relative to windowLayout and the planner's geometry. Name
 * fields and row ends also go into the display list, with the same text rectangle for both.
 * UpdatePageState draws nothing; it derives the caption and the paging buttons from the current
 * page. The tiles used here must have been built before.
 */
#include "planner/rowframe.h"

#include "core/employeelists.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/viewdate.h"
#include "planner/displaylist.h"
#include "planner/fonts.h"
#include "planner/plannersession.h"
#include "planner/plannerstate.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "staff/employees.h"

QString PaintNameField(PlannerLayer& session, int r, const QString& key, TColor rowColour, char stepLetter) {
    Canvas& c = session.planner.canvas;
    const int yr = RowBaseLine(session, r);
    c.PenColor = clGray;
    c.SetBrush(clSilver);
    // The grey ring is drawn in any case, and the lamp fills its inside only when there is a
    // presence list. Without one the lamp stays silver, the same look as an absent employee.
    c.Ellipse(session.windowLayout.gridLeft - 11, yr, session.windowLayout.gridLeft - 1, yr + 10);
    if (!session.employeeLists.presenceList.IsEmpty()) {
        c.SetColour(IsPresent(session, key) ? clLime : clSilver);
        c.Ellipse(session.windowLayout.gridLeft - 10, yr + 1, session.windowLayout.gridLeft - 2, yr + 9);
    }
    // Rows without an employee have an empty key; the check keeps them from matching a workstation
    // that has no employee either.
    if (!key.isEmpty() && key == WorkstationEmployee(session)) {
        c.SetColour(FrameColour(session));
        c.FillRect(session.windowLayout.gridLeft - 3, yr + 11, session.windowLayout.gridLeft, yr + 15);
    }
    // Only white rows use the ready-made tile. A coloured row gets the same kind of raised box
    // drawn by hand, since its colour varies from row to row.
    if (rowColour == clWhite) {
        c.Draw(session.windowLayout.gridLeft, yr - 4, session.planner.tiles.NameTileBitmap);
    } else {
        // The last pixel column inside the filled box, one less than the fill's right edge, so
        // that the darker edge lies on the box and not beside it.
        const int right = session.windowLayout.gridLeft + NameColumnWidth - 17;
        c.SetColour(rowColour);
        c.FillRect(session.windowLayout.gridLeft, yr - 5,
                   session.windowLayout.gridLeft + NameColumnWidth - 16, yr + 15);
        c.PenColor = clWhite;
        c.Polyline({{session.windowLayout.gridLeft, yr + 14},
                    {session.windowLayout.gridLeft, yr - 5},
                    {session.windowLayout.gridLeft + NameColumnWidth - 16, yr - 5}});
        c.PenColor = kNameEdgeColour;
        c.Polyline({{right, yr - 4}, {right, yr + 15}, {session.windowLayout.gridLeft - 1, yr + 15}});
    }
    const Box name = NameTextRectOf(session, r);
    const QString text = DisplayNameOf(session, key);
    // Set before the text so that the name lies on the tile or box without a background of its
    // own.
    c.BrushClear = true;
    c.Font = NormalFont(clBlack);
    c.TextRect(name, name.left, name.top, text);
    // Records the text as drawn with its rectangle; lamp, mark and row colour are not part of the
    // step.
    RecordStep(session, stepLetter, name.left, name.top, name.right, name.bottom, kUnusedField, kUnusedField,
               text);
    return text;
}

void RecordRowEnd(PlannerLayer& session, int r, const QString& name) {
    const Box box = NameTextRectOf(session, r);
    RecordStep(session, 's', box.left, box.top, box.right, box.bottom, kUnusedField, kUnusedField, name);
}

void PaintViewFrame(PlannerLayer& session, const Tile& header) {
    Canvas& c = session.planner.canvas;
    const PlannerGeometry& g = session.planner.geometry;
    // The rows end at gridRowsTop plus all row heights, and 42 pixels follow below. With
    // gridRowsTop 100 and 10 rows of 25 the bottom is 392. It uses rowsPerPage, so a page with few
    // employees keeps the full frame.
    const int bottom =
        session.windowLayout.gridRowsTop + session.view.rowsPerPage * session.windowLayout.rowHeight + 42;
    c.PenColor = clWhite;
    c.SetBrush(clSilver);
    c.Rectangle(session.windowLayout.gridLeft - 14, session.windowLayout.gridRowsTop - 24, g.GridRight + 8,
                bottom);
    c.SetColour(kShadowColour);
    // Both shadow strips are two pixels wide and start two pixels in from the frame's corner,
    // which makes the frame look raised.
    c.Rectangle(session.windowLayout.gridLeft - 12, bottom, g.GridRight + 10, bottom + 2);
    c.Rectangle(g.GridRight + 8, session.windowLayout.gridRowsTop - 22, g.GridRight + 10, bottom);
    // Drawn last and one pixel inside the frame, so the white border stays visible around the
    // header.
    c.Draw(session.windowLayout.gridLeft - 13, session.windowLayout.gridRowsTop - 23, header);
}

void EraseNeighbourNames(PlannerLayer& session, int leftFrom) {
    Canvas& c = session.planner.canvas;
    const int x0 = DayAreaLeft(session), cw = session.planner.geometry.MonthCellWidth;
    c.SetColour(clSilver);
    c.Rectangle(x0 - leftFrom, session.windowLayout.gridRowsTop - 42, x0 + 72,
                session.windowLayout.gridRowsTop - 26);
    // The second name's place is measured in month cells: at 20 pixels a cell it reaches from 560
    // to 880 right of the day area's left edge.
    c.Rectangle(x0 + 28 * cw, session.windowLayout.gridRowsTop - 42, x0 + 44 * cw,
                session.windowLayout.gridRowsTop - 26);
}

void PaintViewTitle(PlannerLayer& session, const QString& title) {
    Canvas& c = session.planner.canvas;
    c.BrushClear = true;
    c.Font = SmallFont(kCaptionColour);
    c.TextOut(session.windowLayout.gridLeft + 2, session.windowLayout.gridRowsTop - 14, title);
}

void UpdatePageState(PlannerLayer& session) {
    MainState& m = session.main;
    session.planner.view.pageCaption = PageCaption(session);
    // The display list keeps its own copy, which has to change together with the view's caption.
    session.planner.displayList.pageCaption = session.planner.view.pageCaption;
    // Pages count from 1. With 10 rows a page, page 2 still has a next page for 21 employees but
    // none for 20. Both buttons share the one condition.
    m.status.nextPageEnabled = m.status.lastPageEnabled =
        session.view.currentPage * session.view.rowsPerPage < session.employeeLists.shownEmployees.Count();
}

void PaintPageRange(PlannerLayer& session, int rows) {
    Canvas& c = session.planner.canvas;
    c.BrushClear = true;
    c.Font = CanvasFont{kSansSerifFace, 8, false, FrameColour(session)};
    // Placed below the number of rows passed in, not below rowsPerPage, so it moves up when fewer
    // rows are given.
    c.TextOut(session.windowLayout.gridLeft + 4,
              session.windowLayout.gridRowsTop + session.windowLayout.rowHeight * rows + 24,
              PageRangeText(session));
}

void PaintNeighbourToggle(PlannerLayer& session, int x, bool shown) {
    Canvas& c = session.planner.canvas;
    c.BrushClear = true;
    c.Font = NormalFont(clGray);
    c.TextOut(shown ? x + 1 : x, session.windowLayout.gridRowsTop - 20,
              shown ? QStringLiteral("-") : QStringLiteral("+"));
}
