#include "planner/navigation.h"

#include <QRect>

#include "core/calendar.h"
#include "core/publicholidays.h"
#include "core/mainstate.h"
#include "core/openinghooks.h"
#include "core/refresh.h"
#include "core/viewhooks.h"
#include "planner/daybar.h"
#include "planner/minicalendar.h"
#include "planner/plannerstate.h"
#include "planner/viewcanvas.h"

TickerState& Ticker() {
    static TickerState state;
    return state;
}
void ResetTickerState() {
    Ticker() = TickerState{};
}

namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2030;

void ToPreviousMonth() {
    StepShownMonthBy(-1);
}
void ToNextMonth() {
    StepShownMonthBy(1);
}

void ClearHolidayLabel() {
    if (!PublicHolidays().caption.isEmpty()) ClearHolidayName();
}

void SilverStripLeftOfCaption() {
    const QRect caption = LayoutRectOf("ZeigTagSText");
    Canvas& c = ViewCanvas();
    c.SetColour(clSilver);
    c.FillRect(caption.left() - 2, caption.top(), caption.left(), caption.top() + caption.height());
}

void CaptionRefresh() {
    ClearHolidayLabel();
    UpdateDateCaptions();
    SilverStripLeftOfCaption();
}

// The year steps paint the month view before the captions, the month steps after them.
void ToFirstOfMonthView(bool captionsFirst) {
    ShownDay = 1;
    PaintMiniCalendar();
    MonthFileSeenTime = QStringLiteral("0");
    ViewMode = 1;
    if (captionsFirst) CaptionRefresh();
    PaintMonthView();
    if (!captionsFirst) CaptionRefresh();
}

void AfterDayStep() {
    ViewMode = 0;
    ClearHolidayLabel();
    PaintMiniCalendar();
    PaintDayView();
    SetDayMonthNames();
    UpdateDateCaptions();
}

int FirstDayOfRow(int r) {
    return Main().shownMonth.Rows[r][1];
}

// The view of ViewMode with the paging buttons set afterwards.
void RepaintPage() {
    MainState& m = Main();
    Ticker().mainPaintSuppressed = 1;
    RepaintByViewMode();
    if (CurrentPage == 1) m.AnfangSBtnEnabled = m.LastSBtnEnabled = false;
    if (m.ShownEmployees.Count() < CurrentPage * RowsPerPage) m.NextSBtnEnabled = m.EndeSBtnEnabled = false;
    Ticker().mainPaintSuppressed = 0;
    ShowMainStatus();
}

void StepMonthForClicks(bool back) {
    const int month = ShownMonth;
    if (back)
        ToPreviousMonth();
    else
        ToNextMonth();
    ComputeMonthLayout(1);
    if (month != ShownMonth && (back ? month == 1 : month == 12)) LoadYearCalendar();
    RefreshChangedFiles();
}

}  // namespace

void StepShownMonthBy(int direction) {
    if (direction < 0) {
        if (ShownMonth > 1) {
            --ShownMonth;
        } else if (ShownYear > kFirstYear) {
            ShownMonth = 12;
            --ShownYear;
        }
    } else if (ShownMonth < 12) {
        ++ShownMonth;
    } else if (ShownYear < kLastYear) {
        ShownMonth = 1;
        ++ShownYear;
    }
}

int WeekRowOfDay(int day) {
    for (int r = 0; r < 6; ++r)
        if (Main().shownMonth.Rows[r][1] <= day && day <= Main().shownMonth.Rows[r][3]) return r;
    return 0;
}

void ResetTickerLine() {
    if (TickerHeight <= 0) return;
    TickerState& t = Ticker();
    t.LastHoveredRow = 99;
    t.LastHoveredDay = 0;
    t.ZeigTag2SText.clear();
    t.StaticText1.clear();
    PaintDayBar(99, ViewMode == 0 ? 1 : 0);
}

void ClearTickerStrip() {
    ResetTickerLine();
}

void JahrM_SBtnClick() {
    if (ShownYear < kFirstYear + 1) return;
    --ShownYear;
    ToFirstOfMonthView(false);
}

void JahrP_SBtnClick() {
    if (ShownYear > kLastYear - 1) return;
    ++ShownYear;
    ToFirstOfMonthView(false);
}

void MonatM_SBtnClick() {
    ToPreviousMonth();
    ToFirstOfMonthView(true);
}

void MonatP_SBtnClick() {
    ToNextMonth();
    ToFirstOfMonthView(true);
}

void TagM_SBtnClick() {
    if (ShownDay > 1) {
        --ShownDay;
    } else {
        const bool stays = ShownYear == kFirstYear && ShownMonth == 1;
        ToPreviousMonth();
        ComputeMonthLayout(0);
        ShownDay = stays ? 1 : Main().shownMonth.DayCount;
        MonthFileSeenTime = QStringLiteral("0");
    }
    AfterDayStep();
}

void TagP_SBtnClick() {
    if (ShownDay < Main().shownMonth.DayCount) {
        ++ShownDay;
    } else if (!(ShownMonth == 12 && ShownYear >= kLastYear)) {
        ToNextMonth();
        ShownDay = 1;
        MonthFileSeenTime = QStringLiteral("0");
    }
    AfterDayStep();
}

void WocM_SBtnClick() {
    int r = WeekRowOfDay(ShownDay);
    if (r == 0) {
        ToPreviousMonth();
        ComputeMonthLayout(0);
        r = 0;
        while (r < 5 && Main().shownMonth.Rows[r + 1][1] != kUnusedRow) ++r;
        MonthFileSeenTime = QStringLiteral("0");
    } else {
        --r;
    }
    ShownDay = FirstDayOfRow(r);
    PaintMiniCalendar();
    ShowWeekViewMode();
}

void WocP_SBtnClick() {
    const int r = WeekRowOfDay(ShownDay);
    if (r < 5 && FirstDayOfRow(r + 1) != kUnusedRow) {
        ShownDay = FirstDayOfRow(r + 1);
    } else {
        ToNextMonth();
        ShownDay = 1;
        MonthFileSeenTime = QStringLiteral("0");
    }
    PaintMiniCalendar();
    ShowWeekViewMode();
}

void HeuteSBtnClick() {
    ShownYear = TodayYear;
    ShownMonth = TodayMonth;
    ShownDay = TodayDay;
    ViewMode = 0;
    PaintMiniCalendar();
    PaintDayView();
    SetDayMonthNames();
    UpdateDateCaptions();
}

void ShowMonthViewMode() {
    ViewMode = 1;
    ClearHolidayLabel();
    PaintMonthView();
    UpdateDateCaptions();
    ResetTickerLine();
    SilverStripLeftOfCaption();
}

void ShowWeekViewMode() {
    ViewMode = 2;
    ClearHolidayLabel();
    PaintWeekView();
    UpdateDateCaptions();
    ResetTickerLine();
    SilverStripLeftOfCaption();
}

void ShowDayViewMode() {
    AfterDayStep();
    ResetTickerLine();
}

void AnfangSBtnClick() {
    CurrentPage = 1;
    RepaintPage();
}

void LastSBtnClick() {
    if (CurrentPage > 1) --CurrentPage;
    RepaintPage();
}

void NextSBtnClick() {
    MainState& m = Main();
    if (CurrentPage * RowsPerPage < m.ShownEmployees.Count()) ++CurrentPage;
    m.AnfangSBtnEnabled = m.LastSBtnEnabled = true;
    RepaintPage();
}

void EndeSBtnClick() {
    MainState& m = Main();
    CurrentPage = Planner().PageCount;
    m.AnfangSBtnEnabled = m.LastSBtnEnabled = true;
    RepaintPage();
}

int GotoPage(const QString& input) {
    if (input.isEmpty() || input.size() > 3) return 0;
    for (const QChar ch : input)
        if (ch < u'0' || ch > u'9') return 0;
    const int page = input.toInt();
    if (page < 1 || page > Planner().PageCount) return 0;
    MainState& m = Main();
    CurrentPage = page;
    RepaintByViewMode();
    m.NextSBtnEnabled = m.EndeSBtnEnabled = CurrentPage < Planner().PageCount;
    m.AnfangSBtnEnabled = m.LastSBtnEnabled = CurrentPage != 1;
    ShowMainStatus();
    return 1;
}

void StepMonthBackToFirst() {
    StepMonthForClicks(true);
    ShownDay = 1;
    ViewMode = 1;
}

void StepMonthForwardToFirst() {
    StepMonthForClicks(false);
    ShownDay = 1;
    ViewMode = 1;
}

void StepMonthBack() {
    StepMonthForClicks(true);
}

void StepMonthForward() {
    StepMonthForClicks(false);
}
