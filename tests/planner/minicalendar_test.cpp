/*
 * Paints the small month calendar, the date captions and the legend of kinds onto a recording
 * canvas and checks the recorded drawing operations; a second group of tests steps through
 * departments and named filters as an employee selection. State goes into the shared session
 * first, then a paint or step call runs, and the result is read from recording.ops or back from
 * the session. Recorded operations pile up within a test, so one that looks at a second paint
 * alone clears them first. The repaint test swaps the recorder for real images and compares pixels
 * instead.
 */
#include "planner/minicalendar.h"

#include "core/employeelists.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/viewdate.h"
#include "planner/legend.h"
#include "plannerfixture.h"
#include "session/session.h"
#include "staff/contacts.h"
#include "staff/employeeselection.h"
#include "staff/namedfilters.h"

namespace {

class MiniCalendar : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        // The period starts on a Monday and takes in Easter, so the 25th is a school-holiday
        // weekday, the 30th a weekend day within the period and the 20th a day outside it.
        session().schoolHolidays.periods = StringList{"25.03.2024-05.04.2024"};
    }
    // Round rectangles inside the cell of day d (March 2024: the 1st is a Friday).
    QVector<DrawOp> ShapesAt(int d) {
        // Cells count from 0 at the Monday of the first row, and the 1st sits at index 4. Day 29
        // gives 32, so row 4, column 4. The 4 holds for March 2024 only; a test that paints
        // another month must work out its own cell.
        const int pos = d + 4 - 1;
        const QPoint o = MiniCalendarCellOrigin(session(), pos / 7, pos % 7);
        QVector<DrawOp> out;
        // An operation counts only if it lies wholly within the cell, give or take a pixel, which
        // keeps out larger background areas. Drawing order is kept, so index 0 is the shape
        // painted first.
        for (const DrawOp& op : recording.ops)
            if ((op.kind == DrawKind::RoundRect || op.kind == DrawKind::FillRect) && op.x1 >= o.x() &&
                op.x2 <= o.x() + 25 && op.y1 >= o.y() - 1 && op.y2 <= o.y() + 17)
                out.append(op);
        return out;
    }
};

}  // namespace

TEST_F(MiniCalendar, CaptionTexts) {
    ShowMonth(2024, 3, 5);
    ComputeMonthLayout(session(), DateCaptions::Keep);
    session().view.viewMode = ViewMode::Day;
    EXPECT_EQ(DateCaptionText(session()), QStringLiteral(" Dienstag  05.03.2024"));
    session().view.viewMode = ViewMode::Month;
    EXPECT_EQ(DateCaptionText(session()), QStringLiteral(" März 2024"));
    session().view.viewMode = ViewMode::Week;
    session().planner.view.ShownWeekNumber = QStringLiteral("10");
    EXPECT_EQ(DateCaptionText(session()), QStringLiteral(" KW 10 / 2024"));
    // A value that has no caption of its own must give the placeholder text.
    session().view.viewMode = static_cast<ViewMode>(7);
    EXPECT_EQ(DateCaptionText(session()), QStringLiteral("???"));

    session().view.viewMode = ViewMode::Month;
    UpdateDateCaptions(session());
    EXPECT_EQ(session().planner.view.dateCaption, QStringLiteral(" März 2024"));
    EXPECT_EQ(session().planner.view.dayCaption, QStringLiteral("   5."));
    EXPECT_EQ(session().planner.view.monthCaption, QStringLiteral("März"));
    EXPECT_EQ(session().planner.view.yearCaption, QStringLiteral("2024"));
    // Nothing was cleared since the start of the test, so a single text also shows that the
    // DateCaptionText calls above only build strings and draw nothing.
    const auto texts = OpsOf(DrawKind::Text);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].font.Name, kRoundedBoldFace);
    EXPECT_EQ(texts[0].font.Size, 14);
    EXPECT_EQ(texts[0].font.Color, kCaptionColour);
}

TEST_F(MiniCalendar, DaysWeeksHolidaysAndSchoolHolidays) {
    ShowMonth(2024, 3, 29);        // Good Friday is the shown day; today is the 12th
    // Moving today onto a holiday other than the shown day keeps the two markings in separate
    // cells: 29 is holiday and shown, 31 is holiday and today.
    session().view.todayDay = 31;  // Easter Sunday as today
    PaintMiniCalendar(session());

    // Five calendar rows: the sixth week number is written in the background colour.
    QVector<DrawOp> weekNumbers;
    // Week numbers are told from the day numbers only by their left edge, 26 pixels left of the
    // calendar.
    for (const DrawOp& op : OpsOf(DrawKind::Text))
        if (op.x1 == session().windowLayout.miniCalendarLeft - 26) weekNumbers.append(op);
    // Six numbers are written whatever the month needs. March 2024 fills 4 + 31 = 35 cells,
    // exactly five rows, so the last number has no days beside it.
    ASSERT_EQ(weekNumbers.size(), 6);
    EXPECT_EQ(weekNumbers[0].text, QStringLiteral("09"));
    EXPECT_EQ(weekNumbers[4].font.Color, kFrame);
    EXPECT_EQ(weekNumbers[5].font.Color, kLightGrey);

    // The shown holiday: yellow outline, then filled yellow.
    const auto friday = ShapesAt(29);
    // Only the first two shapes are fixed here, and their order matters: the outline comes before
    // the filled shape.
    ASSERT_GE(friday.size(), 2);
    EXPECT_FALSE(friday[0].filled);
    EXPECT_EQ(friday[0].pen, clYellow);
    EXPECT_TRUE(friday[1].filled);
    EXPECT_EQ(friday[1].brush, clYellow);
    // A holiday that is today: yellow outline and grey outline. Weekend: no underline.
    const auto sunday = ShapesAt(31);
    ASSERT_EQ(sunday.size(), 2);
    EXPECT_EQ(sunday[0].pen, clYellow);
    EXPECT_EQ(sunday[1].pen, clGray);
    EXPECT_TRUE(ShapesAt(30).isEmpty());
    // A school-holiday weekday is underlined in blue; a plain day has no shape at all.
    const auto monday = ShapesAt(25);
    ASSERT_EQ(monday.size(), 1);
    EXPECT_EQ(monday[0].brush, clBlue);
    EXPECT_TRUE(ShapesAt(20).isEmpty());
    EXPECT_EQ(OpsOf(DrawKind::Pixel).size(), 5 * 6);

    // The paint also stores where the shown day was drawn: the 29th is index 32, row 4, column 4.
    EXPECT_EQ(session().planner.geometry.MiniCalendarSelectedLeft,
              MiniCalendarCellOrigin(session(), 4, 4).x());
    EXPECT_TRUE(Texts().contains(QStringLiteral("Schnelleingabe")));  // the legend came along
}

TEST_F(MiniCalendar, NewYearComputesItsHolidaysFirst) {
    ShowMonth(2024, 3, 29);
    // The date is written straight into the view, without ShowMonth, so the paint itself has to
    // notice that the year has changed and compute the holidays before it draws the days.
    session().view.shownYear = 2025;
    session().view.shownMonth = 4;
    session().view.shownDay = 1;
    PaintMiniCalendar(session());
    EXPECT_EQ(session().publicHolidays.computedYear, 2025);
    // Good Friday 2025 is 18 April (April 2025 starts on a Tuesday).
    const QPoint o = MiniCalendarCellOrigin(session(), (18 + 2 - 2) / 7, (18 + 2 - 2) % 7);
    bool outlined = false;
    for (const DrawOp& op : OpsOf(DrawKind::RoundRect)) outlined |= op.x1 == o.x() + 3 && op.pen == clYellow;
    EXPECT_TRUE(outlined);
}

TEST_F(MiniCalendar, DaysOnlyPaintRedrawsOnlyTheDays) {
    ShowMonth(2024, 3, 12);
    PaintMiniCalendar(session());
    recording.ops.clear();
    session().view.shownDay = 14;
    // The flag holds for one paint only: the paint sets it back to 0, as checked below, so it must
    // be set again before each days-only repaint.
    session().planner.view.MiniCalendarDaysOnly = 1;
    PaintMiniCalendar(session());
    EXPECT_FALSE(Texts().contains(QStringLiteral("KW")));
    EXPECT_FALSE(Texts().contains(QStringLiteral("Schnelleingabe")));
    EXPECT_TRUE(Texts().contains(QStringLiteral("31")));
    EXPECT_EQ(session().planner.view.MiniCalendarDaysOnly, 0);
}

// Clicking through the days repaints the numbers again and again onto the
// same picture; what stays must be what one paint on a fresh picture gives.
TEST_F(MiniCalendar, RepaintsLeaveTheSamePictureAsOnePaint) {
    // The painter lives only inside this call, so the canvas must be flushed before it goes away,
    // and the canvas needs another backend before anything else is drawn.
    auto render = [this](QImage& image, const std::function<void()>& paint) {
        PainterBackend painter(&image);
        session().planner.canvas.SetBackend(&painter);
        paint();
        session().planner.canvas.Flush();
    };
    // A new QImage has undefined pixels; without the fill the two pictures could differ where
    // nothing was painted.
    auto blank = [] {
        QImage image(1000, 250, QImage::Format_RGB32);
        image.fill(QColor(0xC0, 0xC0, 0xC0));
        return image;
    };
    session().view.viewMode = ViewMode::Month;  // no holiday name under the calendar
    for (const int daysOnly : {0, 1}) {
        ShowMonth(2024, 3, 12);
        QImage once = blank();
        render(once, [&] { PaintMiniCalendar(session()); });
        QImage repainted = blank();
        render(repainted, [&] {
            PaintMiniCalendar(session());
            // The list ends on the 12th, the day of the single paint, so both pictures show the
            // same state. On the way it passes a Sunday, a holiday and a school-holiday day, and
            // the repeated 12 would reveal strokes that build up when painted over themselves.
            for (const int day : {3, 29, 25, 12, 12, 12}) {
                session().view.shownDay = day;
                session().planner.view.MiniCalendarDaysOnly = daysOnly;
                PaintMiniCalendar(session());
            }
        });
        // The backend set by render no longer exists at this point; the recorder must be back
        // before the next ShowMonth or test step uses the canvas.
        session().planner.canvas.SetBackend(&recording);
        EXPECT_TRUE(once == repainted) << "days only " << daysOnly;
    }
}

TEST_F(MiniCalendar, DayViewNamesTheShownHoliday) {
    session().view.viewMode = ViewMode::Day;
    ShowMonth(2024, 3, 29);
    PaintMiniCalendar(session());
    // Blanks around the name are not part of the check, hence trimmed.
    EXPECT_EQ(session().publicHolidays.caption.trimmed(), QStringLiteral("Karfreitag"));
}

TEST_F(MiniCalendar, LegendGroupsInBothLayouts) {
    PaintLegend(session());
    QVector<DrawOp> tiles = OpsOf(DrawKind::Image);
    ASSERT_EQ(tiles.size(), 4);
    for (int g = 0; g < 4; ++g) {
        // Groups lie 124 pixels apart, each tile one pixel inside its group: 333, 457, 581 and
        // 705.
        EXPECT_EQ(tiles[g].x1, 332 + 124 * g + 1) << g;
        EXPECT_EQ(tiles[g].y1, 94);
    }
    // Boxes left to right: P A R, O F T, E I S, G U K.
    QVector<TColor> boxes;
    // Width 16 tells the colour boxes from other rectangles. They come group by group, three rows
    // each, so box 10 is the second row of the fourth group, U.
    for (const DrawOp& op : OpsOf(DrawKind::Rectangle))
        if (op.x2 - op.x1 == 16) boxes.append(op.brush);
    ASSERT_EQ(boxes.size(), 12);
    EXPECT_EQ(boxes[0], kKindFill[9]);
    EXPECT_EQ(boxes[6], kKindFill[0]);
    EXPECT_EQ(boxes[10], kKindFill[4]);
    const QStringList texts = Texts();
    // Kind names count from 1 while kKindFill counts from 0, so the box with index 9 goes with
    // "Kind 10".
    EXPECT_EQ(texts.first(), QStringLiteral("Kind 10"));
    EXPECT_EQ(texts.last(), QStringLiteral("Schnelleingabe"));
    const auto names = OpsOf(DrawKind::Text);
    EXPECT_EQ(names[0].clip, QRect(332 + 34, 94 + 4, 84, 14));
    EXPECT_EQ(names[0].font.Name, kSansSerifFace);
    // The quick-kind dot sits in the U row before any kind was chosen.
    const auto dots = OpsOf(DrawKind::Ellipse);
    ASSERT_EQ(dots.size(), 1);
    // The fourth group starts at 332 + 3 * 124 = 704.
    EXPECT_EQ(dots[0].x1, 704 + 28);
    EXPECT_EQ(dots[0].y1, 94 + 24);

    recording.ops.clear();
    session().main.layout = ControlArrangement::Left;
    // The fourth group moves from 704, 94 to 704 - 690 = 14 and 94 + 320 = 414. The groups then
    // stand 60 pixels apart in reverse order, which puts the first one at 414 + 180 = 594.
    session().main.drawingOffsets = {-690, 320, 0, 60};
    Screen().PixelsPerInch = 120;
    PaintLegend(session());
    tiles = OpsOf(DrawKind::Image);
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[3].x1, 14 + 1);  // group 4 on top
    EXPECT_EQ(tiles[3].y1, 414);
    EXPECT_EQ(tiles[0].y1, 414 + 3 * 60);
    const DrawOp background = recording.ops[0];
    EXPECT_EQ(background.x2 - background.x1, 2);
    EXPECT_EQ(OpsOf(DrawKind::Text)[0].font.Name, kSmallFace);
}

TEST_F(MiniCalendar, StepSelectionWrapsThroughNone) {
    struct Case {
        int index, count;
        bool forward;
        int expected;
    };
    // Index -1 means nothing chosen and is one more stop in the cycle: with three entries, forward
    // from 2 gives -1 and back from -1 gives 2. With no entries the result is -1, even from an
    // index of 1 that no longer fits.
    const Case cases[] = {{-1, 3, true, 0},  {1, 3, true, 2},  {2, 3, true, -1},  {-1, 3, false, 2},
                          {0, 3, false, -1}, {2, 3, false, 1}, {-1, 0, true, -1}, {1, 0, false, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(StepSelection(c.index, c.count, c.forward), c.expected) << c.index << " " << c.forward;
}

namespace {

class Stepping : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        session().employeeLists.allEmployees = session().employeeLists.shownEmployees =
            StringList{"MAYER", "BRAUN", "KOCH"};
        // The entries are deliberately out of order: stepping offers them sorted by name, A before
        // B.
        session().staff.contacts.DepartmentColours = StringList{"B=clBlue", "keine=x", "A=clRed"};
        session().staff.contacts.EmployeeDepartments = StringList{"MAYER=A", "BRAUN=B", "KOCH=A"};
        session().staff.contacts.departmentsExist = 0;
    }
    QString Chosen() {
        const EmployeeFilterState& f = session().staff.employeeSelection;
        return f.departmentIndex < 0 ? QStringLiteral("-") : f.departmentItems[f.departmentIndex];
    }
};

}  // namespace

TEST_F(Stepping, DepartmentsWrapThroughNoneAndPassOverKeine) {
    QStringList forward;
    for (int i = 0; i < 4; ++i) {
        // A step returns a refusal that tests false when the step went through; RefusalText gives
        // its wording otherwise.
        EXPECT_FALSE(StepDepartment(session(), true));
        forward << Chosen();
    }
    EXPECT_EQ(forward, (QStringList{"A", "B", "-", "A"}));
    // The fourth step chose A again. Its employees come in the order of the employee list, and
    // BRAUN of department B is left out.
    EXPECT_EQ(session().staff.employeeSelection.selectedKeys.Lines(), (QStringList{"MAYER", "KOCH"}));
    EXPECT_EQ(session().main.paintSuppressed, 0);

    EXPECT_FALSE(StepDepartment(session(), false));  // from A back to none
    EXPECT_EQ(Chosen(), QStringLiteral("-"));
    EXPECT_FALSE(StepDepartment(session(), false));  // from none to the last, "keine" passed over
    EXPECT_EQ(Chosen(), QStringLiteral("B"));

    // Somebody without a department: "keine" is offered like any other.
    session().staff.employeeSelection = EmployeeFilterState{};
    session().staff.contacts.EmployeeDepartments.Add(QStringLiteral("OTTO=keine"));
    session().employeeLists.allEmployees.Add(QStringLiteral("OTTO"));
    // With this at 1 and OTTO listed under "keine", three steps from none reach A, B and then
    // "keine".
    session().staff.contacts.departmentsExist = 1;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(StepDepartment(session(), true));
    EXPECT_EQ(Chosen(), QStringLiteral("keine"));
    EXPECT_EQ(session().staff.employeeSelection.selectedKeys.Lines(), QStringList{"OTTO"});
}

TEST_F(Stepping, NothingToStepThroughIsSaid) {
    session().staff.contacts.DepartmentColours.Clear();
    // No fixture line defines a named filter, so both kinds of stepping have nothing to offer.
    // Braces evaluate from left to right, which keeps the texts in call order.
    QStringList refused{RefusalText(StepDepartment(session(), true)),
                        RefusalText(StepFilter(session(), false))};
    EXPECT_EQ(session().staff.employeeSelection.departmentIndex, -1);
    EXPECT_EQ(session().staff.employeeSelection.filterIndex, -1);
    refused << RefusalText(OfferDepartmentColours(session()))
            << RefusalText(OfferQuickChoice(session(), QuickChoiceKind::Departments))
            << RefusalText(OfferQuickChoice(session(), QuickChoiceKind::NamedFilters));
    EXPECT_EQ(
        refused,
        (QStringList{"Es sind keine Abteilungen eingerichtet !", "Es sind keine Filter eingerichtet !",
                     " Es sind keine Abteilungen eingerichtet !", "Es sind keine Abteilungen eingerichtet !",
                     "Es sind keine zusätzlichen Filter eingerichtet !!"}));
    // Refusals come back as return values only; no message may be shown on the way.
    EXPECT_EQ(messages.Texts(), QStringList());

    // A colour may be given by name or as a number, and the offered names come out sorted.
    session().staff.contacts.DepartmentColours = StringList{"Lager=clRed", "Büro=255"};
    EXPECT_FALSE(OfferDepartmentColours(session()));
    EXPECT_EQ(session().staff.contacts.departmentItems, (QStringList{"Büro", "Lager"}));
    EXPECT_FALSE(OfferQuickChoice(session(), QuickChoiceKind::Departments));
    EXPECT_EQ(session().planner.view.quickChoice, QuickChoiceKind::Departments);
}

TEST_F(Stepping, NamedFiltersWrap) {
    // Each line is a filter name and its employee keys, every key closed by "#". Two filters make
    // a cycle of three stops, the last being none.
    session().staff.namedFilters.SharedFilterLines = StringList{"Früh=MAYER#KOCH#", "Spät=BRAUN#"};
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(StepFilter(session(), true));
        const EmployeeFilterState& f = session().staff.employeeSelection;
        seen << (f.filterIndex < 0 ? QStringLiteral("-") : f.filterItems[f.filterIndex]);
    }
    EXPECT_EQ(seen, (QStringList{"Früh", "Spät", "-"}));
}
