#include "planner/navigation.h"
#include "core/employeelists.h"
#include "core/shownmonth.h"

#include <algorithm>

#include <QRect>

#include "core/calendar.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/mainstate.h"
#include "core/openinghooks.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/viewhooks.h"
#include "planner/daybar.h"
#include "planner/minicalendar.h"
#include "planner/plannerstate.h"
#include "planner/viewcanvas.h"
#include "planner/plannersession.h"
#include "session/session.h"

TickerState& Ticker() {
    return ActivePlannerSession().ticker;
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
    UpdateDateCaptions(ActiveSession());
    SilverStripLeftOfCaption();
}

// The year steps paint the month view before the captions, the month steps after them.
void ToFirstOfMonthView(bool captionsFirst) {
    View().shownDay = 1;
    PaintMiniCalendar(ActiveSession());
    Poll().monthFileSeenTime = QStringLiteral("0");
    View().viewMode = 1;
    if (captionsFirst) CaptionRefresh();
    PaintMonthView();
    if (!captionsFirst) CaptionRefresh();
}

void AfterDayStep() {
    View().viewMode = 0;
    ClearHolidayLabel();
    PaintMiniCalendar(ActiveSession());
    PaintDayView();
    SetDayMonthNames(ActiveSession());
    UpdateDateCaptions(ActiveSession());
}

int FirstDayOfRow(int r) {
    return DisplayedMonth().grid.Rows[r][1];
}

// The view of View().viewMode with the paging buttons set afterwards.
void RepaintPage() {
    MainState& m = Main();
    Ticker().mainPaintSuppressed = 1;
    RepaintByViewMode();
    if (View().currentPage == 1) m.status.firstPageEnabled = m.status.previousPageEnabled = false;
    if (EmployeeLists().shownEmployees.Count() < View().currentPage * View().rowsPerPage)
        m.status.nextPageEnabled = m.status.lastPageEnabled = false;
    Ticker().mainPaintSuppressed = 0;
    ShowMainStatus();
}

void StepMonthForClicks(bool back) {
    const int month = View().shownMonth;
    if (back)
        ToPreviousMonth();
    else
        ToNextMonth();
    ComputeMonthLayout(ActiveSession(), DateCaptions::Keep);
    if (month != View().shownMonth && (back ? month == 1 : month == 12)) LoadYearCalendar();
    RefreshChangedFiles(ActiveSession());
}

}  // namespace

void StepShownMonthBy(int direction) {
    if (direction < 0) {
        if (View().shownMonth > 1) {
            --View().shownMonth;
        } else if (View().shownYear > kFirstYear) {
            View().shownMonth = 12;
            --View().shownYear;
        }
    } else if (View().shownMonth < 12) {
        ++View().shownMonth;
    } else if (View().shownYear < kLastYear) {
        View().shownMonth = 1;
        ++View().shownYear;
    }
}

void ShowMonthAt(int year, int month) {
    View().shownYear = std::clamp(year, kFirstYear, kLastYear);
    View().shownMonth = std::clamp(month, 1, 12);
    ToFirstOfMonthView(true);
}

int WeekRowOfDay(int day) {
    for (int r = 0; r < 6; ++r)
        if (DisplayedMonth().grid.Rows[r][1] <= day && day <= DisplayedMonth().grid.Rows[r][3]) return r;
    return 0;
}

void ResetTickerLine() {
    if (WindowLayout().tickerHeight <= 0) return;
    TickerState& t = Ticker();
    t.LastHoveredRow = 99;
    t.LastHoveredDay = 0;
    t.ZeigTag2SText.clear();
    t.StaticText1.clear();
    PaintDayBar(ActiveSession(), 99, View().viewMode == 0 ? 1 : 0);
}

void ClearTickerStrip() {
    ResetTickerLine();
}

void JahrM_SBtnClick() {
    if (View().shownYear < kFirstYear + 1) return;
    --View().shownYear;
    ToFirstOfMonthView(false);
}

void JahrP_SBtnClick() {
    if (View().shownYear > kLastYear - 1) return;
    ++View().shownYear;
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
    if (View().shownDay > 1) {
        --View().shownDay;
    } else {
        const bool stays = View().shownYear == kFirstYear && View().shownMonth == 1;
        ToPreviousMonth();
        ComputeMonthLayout(ActiveSession(), DateCaptions::Update);
        View().shownDay = stays ? 1 : DisplayedMonth().grid.DayCount;
        Poll().monthFileSeenTime = QStringLiteral("0");
    }
    AfterDayStep();
}

void TagP_SBtnClick() {
    if (View().shownDay < DisplayedMonth().grid.DayCount) {
        ++View().shownDay;
    } else if (!(View().shownMonth == 12 && View().shownYear >= kLastYear)) {
        ToNextMonth();
        View().shownDay = 1;
        Poll().monthFileSeenTime = QStringLiteral("0");
    }
    AfterDayStep();
}

void WocM_SBtnClick() {
    int r = WeekRowOfDay(View().shownDay);
    if (r == 0) {
        ToPreviousMonth();
        ComputeMonthLayout(ActiveSession(), DateCaptions::Update);
        r = 0;
        while (r < 5 && DisplayedMonth().grid.Rows[r + 1][1] != kUnusedRow) ++r;
        Poll().monthFileSeenTime = QStringLiteral("0");
    } else {
        --r;
    }
    View().shownDay = FirstDayOfRow(r);
    PaintMiniCalendar(ActiveSession());
    ShowWeekViewMode();
}

void WocP_SBtnClick() {
    const int r = WeekRowOfDay(View().shownDay);
    if (r < 5 && FirstDayOfRow(r + 1) != kUnusedRow) {
        View().shownDay = FirstDayOfRow(r + 1);
    } else {
        ToNextMonth();
        View().shownDay = 1;
        Poll().monthFileSeenTime = QStringLiteral("0");
    }
    PaintMiniCalendar(ActiveSession());
    ShowWeekViewMode();
}

void HeuteSBtnClick() {
    View().shownYear = View().todayYear;
    View().shownMonth = View().todayMonth;
    View().shownDay = View().todayDay;
    View().viewMode = 0;
    PaintMiniCalendar(ActiveSession());
    PaintDayView();
    SetDayMonthNames(ActiveSession());
    UpdateDateCaptions(ActiveSession());
}

void ShowMonthViewMode() {
    View().viewMode = 1;
    ClearHolidayLabel();
    PaintMonthView();
    UpdateDateCaptions(ActiveSession());
    ResetTickerLine();
    SilverStripLeftOfCaption();
}

void ShowWeekViewMode() {
    View().viewMode = 2;
    ClearHolidayLabel();
    PaintWeekView();
    UpdateDateCaptions(ActiveSession());
    ResetTickerLine();
    SilverStripLeftOfCaption();
}

void ShowDayViewMode() {
    AfterDayStep();
    ResetTickerLine();
}

void AnfangSBtnClick() {
    View().currentPage = 1;
    RepaintPage();
}

void LastSBtnClick() {
    if (View().currentPage > 1) --View().currentPage;
    RepaintPage();
}

void NextSBtnClick() {
    MainState& m = Main();
    if (View().currentPage * View().rowsPerPage < EmployeeLists().shownEmployees.Count()) ++View().currentPage;
    m.status.firstPageEnabled = m.status.previousPageEnabled = true;
    RepaintPage();
}

void EndeSBtnClick() {
    MainState& m = Main();
    View().currentPage = Planner().PageCount;
    m.status.firstPageEnabled = m.status.previousPageEnabled = true;
    RepaintPage();
}

int GotoPage(const QString& input) {
    if (input.isEmpty() || input.size() > 3) return 0;
    for (const QChar ch : input)
        if (ch < u'0' || ch > u'9') return 0;
    const int page = input.toInt();
    if (page < 1 || page > Planner().PageCount) return 0;
    MainState& m = Main();
    View().currentPage = page;
    RepaintByViewMode();
    m.status.nextPageEnabled = m.status.lastPageEnabled = View().currentPage < Planner().PageCount;
    m.status.firstPageEnabled = m.status.previousPageEnabled = View().currentPage != 1;
    ShowMainStatus();
    return 1;
}

void StepMonthBackToFirst() {
    StepMonthForClicks(true);
    View().shownDay = 1;
    View().viewMode = 1;
}

void StepMonthForwardToFirst() {
    StepMonthForClicks(false);
    View().shownDay = 1;
    View().viewMode = 1;
}

void StepMonthBack() {
    StepMonthForClicks(true);
}

void StepMonthForward() {
    StepMonthForClicks(false);
}
