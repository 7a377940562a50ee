/*
 * Builds the gradient images the views draw as backgrounds and keeps them in the session's tiles.
 * Sizes come from the grid's edges, the ticker's layout and the shown hours, so the tiles have to
 * be built again when one of these changes. Some tiles take a colour out of another tile's image,
 * which fixes the order inside BuildGradientBitmaps. BuildPlannerBitmaps makes everything except
 * the month's day header, whose width the caller of BuildHeaderBitmap supplies.
 */
#include "planner/tiles.h"

#include "core/mainlayout.h"
#include "core/systemsettings.h"
#include "core/tileimages.h"
#include "planner/fonts.h"
#include "planner/plannersession.h"
#include "planner/plannerstate.h"
#include "planner/viewinputs.h"

namespace {

TColor LineColour(const QImage& img, int y) {
    // One pixel is enough because the gradients run from top to bottom, so a line has a single
    // colour.
    const QRgb p = img.pixel(0, y);
    return WinRgb(qRed(p), qGreen(p), qBlue(p));
}

Tile Make(const char* name, QImage image) {
    return Tile{QString::fromLatin1(name), std::move(image)};
}

// The name field and the ticker's mark: light grey to near white with a white
// left edge and a right edge in the last line's colour; plain white on shallow screens.
QImage NameFieldImage(int width, int height, bool cornerPixels) {
    // This branch returns early, so cornerPixels has no effect on shallow screens.
    if (!DeepScreen()) {
        QImage img = GradientImage(width, height, clWhite, clWhite);
        VLine(img, width - 1, 0, height - 1, kNameEdgeColour);
        HLine(img, height - 1, 0, width - 1, kNameEdgeColour);
        return img;
    }
    QImage img = GradientImage(width, height, kLightGrey, kTileEndColour);
    VLine(img, 0, 0, height - 1, clWhite);
    VLine(img, width - 1, 0, height - 1, LineColour(img, height - 1));
    // Silver corners make the tile look rounded on the silver background.
    if (cornerPixels) {
        for (QPoint p :
             {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1), QPoint(width - 1, height - 1)})
            img.setPixel(p, Rgb(clSilver));
    }
    return img;
}

void SetWeekDayColumnWidth(PlannerLayer& session) {
    PlannerGeometry& g = session.planner.geometry;
    // Whole pixels only: 710 pixels give seven columns of 101, and the 3 left over stay unused at
    // the right.
    g.WeekDayColumnWidth = (g.GridRight - session.windowLayout.gridLeft - NameColumnWidth) / 7;
}

}  // namespace

void BuildGradientBitmaps(PlannerLayer& session) {
    PlannerTiles& t = session.planner.tiles;
    const PlannerGeometry& g = session.planner.geometry;
    const TColor top = TileTopColour();
    const int gridWidth = g.GridRight - session.windowLayout.gridLeft + 20;

    t.GridHeaderBitmap = Make("GridHeaderBitmap", GradientImage(gridWidth, 32, top, clSilver));
    t.DayViewHeaderBitmap = Make("DayViewHeaderBitmap", GradientImage(gridWidth, 52, top, clSilver));
    // Must come before the two week headers, which take their width from it.
    SetWeekDayColumnWidth(session);
    t.WeekDayHeaderBitmap = Make("WeekDayHeaderBitmap", GradientImage(g.WeekDayColumnWidth - 7, 17, clSilver,
                                                                      DeepScreen() ? kLightGrey : clSilver));
    // Until the settings are saved, today's week header starts from the usual top colour.
    t.WeekTodayHeaderBitmap =
        Make("WeekTodayHeaderBitmap", GradientImage(g.WeekDayColumnWidth - 7, 17, top, FrameColour(session)));
    t.NameTileBitmap = Make("NameTileBitmap", NameFieldImage(NameColumnWidth - 16, 20, true));
    t.TickerMarkBitmap = Make("TickerMarkBitmap", NameFieldImage(NameColumnWidth - 16, 18, false));

    QImage legend = GradientImage(122, 54, top, clSilver);
    RaiseEdges(legend);
    t.LegendTileBitmap = Make("LegendTileBitmap", legend);
    QImage marker = GradientImage(6, 54, top, clSilver);
    // Only the top and bottom lines are drawn; the marker gets no side edges, unlike the legend
    // tile above.
    HLine(marker, 0, 0, 5, clWhite);
    HLine(marker, 53, 0, 5, kShadowColour);
    t.LegendMarkerBitmap = Make("LegendMarkerBitmap", marker);

    QImage caption;
    if (DeepScreen()) {
        caption = GradientImage(248, 26, kLightGrey, kTileEndColour);
        VLine(caption, 0, 0, 25, clWhite);
        VLine(caption, 247, 0, 25, LineColour(caption, 25));
    } else {
        caption = GradientImage(248, 26, clSilver, clSilver);
        RaiseEdges(caption, clGray);
    }
    t.DateCaptionBitmap = Make("DateCaptionBitmap", caption);

    t.QuickEntryBandBitmap =
        Make("QuickEntryBandBitmap",
             GradientImage(NameColumnWidth - 48, 6, LineColour(t.GridHeaderBitmap.Image, 25), clSilver));
    t.HeaderGradientBitmap = Make("HeaderGradientBitmap", HeaderGradientImage());

    // The ticker images are four pixels smaller than the bevel, which leaves room for its edges.
    const QRect bevel = LayoutRectOf(session, "TickerBevel");
    t.TickerBackgroundBitmap =
        Make("TickerBackgroundBitmap", GradientImage(bevel.width() - 4, bevel.height() - 4, top, clSilver));
    t.TickerEdgeBitmap = Make("TickerEdgeBitmap", GradientImage(12, bevel.height() - 4, top, clSilver));

    // Whole five-minute slots of the displayed period.
    const int slotCount =
        (session.systemSettings.viewHoursTo - session.systemSettings.viewHoursFrom) / 100 * 12;
    int barWidth = g.GridRight - session.windowLayout.gridLeft - NameColumnWidth - 8;
    // Trims the bar to a whole number of pixels per slot. From 800 to 1800 there are 120 slots, so
    // 1000 pixels become 960. A period under one hour gives 0 slots, and the check then avoids a
    // division by zero.
    if (slotCount > 0) barWidth -= barWidth % slotCount;
    t.DayBarBitmap =
        Make("DayBarBitmap",
             GradientImage(barWidth + 20, 10, LineColour(t.DayViewHeaderBitmap.Image, 41), clSilver));
}

void BuildButtonBitmaps(PlannerLayer& session) {
    PlannerTiles& t = session.planner.tiles;
    t.ButtonLightBitmap = Make("ButtonLightBitmap", ButtonLightImage());
    t.ButtonGreyBitmap = Make("ButtonGreyBitmap", ButtonGreyImage());
}

void BuildWeekHeaderBitmap(PlannerLayer& session) {
    // The width is worked out again so that the header also fits after the grid has changed.
    // Unlike the first build, this gradient starts from silver.
    SetWeekDayColumnWidth(session);
    session.planner.tiles.WeekTodayHeaderBitmap = Make(
        "WeekTodayHeaderBitmap",
        GradientImage(session.planner.geometry.WeekDayColumnWidth - 7, 17, clSilver, FrameColour(session)));
}

void BuildHeaderBitmap(PlannerLayer& session, int width) {
    QImage img = GradientImage(width, 17, TileTopColour(), clSilver);
    HLine(img, 16, 0, img.width() - 1, kLightGrey);
    session.planner.tiles.MonthDayHeaderBitmap = Make("MonthDayHeaderBitmap", img);
}

void BuildPlannerBitmaps(PlannerLayer& session) {
    BuildGradientBitmaps(session);
    BuildButtonBitmaps(session);
}
