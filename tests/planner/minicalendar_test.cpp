#include "planner/minicalendar.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/employeelists.h"

#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/viewdate.h"
#include "planner/legend.h"
#include "plannerfixture.h"
#include "staff/employeeselection.h"
#include "staff/contacts.h"
#include "staff/namedfilters.h"

namespace {

class MiniCalendar : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        SchoolHolidayList().periods = StringList{"25.03.2024-05.04.2024"};
    }
    // Round rectangles inside the cell of day d (March 2024: the 1st is a Friday).
    QVector<DrawOp> ShapesAt(int d) const {
        const int pos = d + 4 - 1;
        const QPoint o = MiniCalendarCellOrigin(pos / 7, pos % 7);
        QVector<DrawOp> out;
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
    View().viewMode = 0;
    EXPECT_EQ(DateCaptionText(), QStringLiteral(" Dienstag  05.03.2024"));
    View().viewMode = 1;
    EXPECT_EQ(DateCaptionText(), QStringLiteral(" März 2024"));
    View().viewMode = 2;
    Planner().ShownWeekNumber = QStringLiteral("10");
    EXPECT_EQ(DateCaptionText(), QStringLiteral(" KW 10 / 2024"));
    View().viewMode = 7;
    EXPECT_EQ(DateCaptionText(), QStringLiteral("???"));

    View().viewMode = 1;
    UpdateDateCaptions();
    EXPECT_EQ(Planner().ZeigTagSText, QStringLiteral(" März 2024"));
    EXPECT_EQ(Planner().TagPlusMinusSText, QStringLiteral("   5."));
    EXPECT_EQ(Planner().ZeigMonatSText, QStringLiteral("März"));
    EXPECT_EQ(Planner().ZeigJahrSText, QStringLiteral("2024"));
    const auto texts = OpsOf(DrawKind::Text);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].font.Name, kRoundedBoldFace);
    EXPECT_EQ(texts[0].font.Size, 14);
    EXPECT_EQ(texts[0].font.Color, kCaptionColour);
}

TEST_F(MiniCalendar, DaysWeeksHolidaysAndSchoolHolidays) {
    ShowMonth(2024, 3, 29);  // Good Friday is the shown day; today is the 12th
    View().todayDay = 31;           // Easter Sunday as today
    PaintMiniCalendar();

    // Five calendar rows: the sixth week number is written in the background colour.
    QVector<DrawOp> weekNumbers;
    for (const DrawOp& op : OpsOf(DrawKind::Text))
        if (op.x1 == WindowLayout().miniCalendarLeft - 26) weekNumbers.append(op);
    ASSERT_EQ(weekNumbers.size(), 6);
    EXPECT_EQ(weekNumbers[0].text, QStringLiteral("09"));
    EXPECT_EQ(weekNumbers[4].font.Color, kFrame);
    EXPECT_EQ(weekNumbers[5].font.Color, kLightGrey);

    // The shown holiday: yellow outline, then filled yellow.
    const auto friday = ShapesAt(29);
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

    EXPECT_EQ(Geometry().MiniCalendarSelectedLeft, MiniCalendarCellOrigin(4, 4).x());
    EXPECT_TRUE(Texts().contains(QStringLiteral("Schnelleingabe")));  // the legend came along
}

TEST_F(MiniCalendar, NewYearComputesItsHolidaysFirst) {
    ShowMonth(2024, 3, 29);
    View().shownYear = 2025;
    View().shownMonth = 4;
    View().shownDay = 1;
    PaintMiniCalendar();
    EXPECT_EQ(PublicHolidays().computedYear, 2025);
    // Good Friday 2025 is 18 April (April 2025 starts on a Tuesday).
    const QPoint o = MiniCalendarCellOrigin((18 + 2 - 2) / 7, (18 + 2 - 2) % 7);
    bool outlined = false;
    for (const DrawOp& op : OpsOf(DrawKind::RoundRect)) outlined |= op.x1 == o.x() + 3 && op.pen == clYellow;
    EXPECT_TRUE(outlined);
}

TEST_F(MiniCalendar, DaysOnlyPaintRedrawsOnlyTheDays) {
    ShowMonth(2024, 3, 12);
    PaintMiniCalendar();
    recording.ops.clear();
    View().shownDay = 14;
    Planner().MiniCalendarDaysOnly = 1;
    PaintMiniCalendar();
    EXPECT_FALSE(Texts().contains(QStringLiteral("KW")));
    EXPECT_FALSE(Texts().contains(QStringLiteral("Schnelleingabe")));
    EXPECT_TRUE(Texts().contains(QStringLiteral("31")));
    EXPECT_EQ(Planner().MiniCalendarDaysOnly, 0);
}

// Clicking through the days repaints the numbers again and again onto the
// same picture; what stays must be what one paint on a fresh picture gives.
TEST_F(MiniCalendar, RepaintsLeaveTheSamePictureAsOnePaint) {
    auto render = [](QImage& image, const std::function<void()>& paint) {
        PainterBackend painter(&image);
        ViewCanvas().SetBackend(&painter);
        paint();
        ViewCanvas().Flush();
    };
    auto blank = [] {
        QImage image(1000, 250, QImage::Format_RGB32);
        image.fill(QColor(0xC0, 0xC0, 0xC0));
        return image;
    };
    View().viewMode = 1;  // no holiday name under the calendar
    for (const int daysOnly : {0, 1}) {
        ShowMonth(2024, 3, 12);
        QImage once = blank();
        render(once, [] { PaintMiniCalendar(); });
        QImage repainted = blank();
        render(repainted, [&] {
            PaintMiniCalendar();
            for (const int day : {3, 29, 25, 12, 12, 12}) {
                View().shownDay = day;
                Planner().MiniCalendarDaysOnly = daysOnly;
                PaintMiniCalendar();
            }
        });
        ViewCanvas().SetBackend(&recording);
        EXPECT_TRUE(once == repainted) << "days only " << daysOnly;
    }
}

TEST_F(MiniCalendar, DayViewNamesTheShownHoliday) {
    View().viewMode = 0;
    ShowMonth(2024, 3, 29);
    PaintMiniCalendar();
    EXPECT_EQ(PublicHolidays().caption.trimmed(), QStringLiteral("Karfreitag"));
}

TEST_F(MiniCalendar, LegendGroupsInBothLayouts) {
    PaintLegend();
    QVector<DrawOp> tiles = OpsOf(DrawKind::Image);
    ASSERT_EQ(tiles.size(), 4);
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(tiles[g].x1, 332 + 124 * g + 1) << g;
        EXPECT_EQ(tiles[g].y1, 94);
    }
    // Boxes left to right: P A R, O F T, E I S, G U K.
    QVector<TColor> boxes;
    for (const DrawOp& op : OpsOf(DrawKind::Rectangle))
        if (op.x2 - op.x1 == 16) boxes.append(op.brush);
    ASSERT_EQ(boxes.size(), 12);
    EXPECT_EQ(boxes[0], kKindFill[9]);
    EXPECT_EQ(boxes[6], kKindFill[0]);
    EXPECT_EQ(boxes[10], kKindFill[4]);
    const QStringList texts = Texts();
    EXPECT_EQ(texts.first(), QStringLiteral("Kind 10"));
    EXPECT_EQ(texts.last(), QStringLiteral("Schnelleingabe"));
    const auto names = OpsOf(DrawKind::Text);
    EXPECT_EQ(names[0].clip, QRect(332 + 34, 94 + 4, 84, 14));
    EXPECT_EQ(names[0].font.Name, kSansSerifFace);
    // The quick-kind dot sits in the U row before any kind was chosen.
    const auto dots = OpsOf(DrawKind::Ellipse);
    ASSERT_EQ(dots.size(), 1);
    EXPECT_EQ(dots[0].x1, 704 + 28);
    EXPECT_EQ(dots[0].y1, 94 + 24);

    recording.ops.clear();
    Main().layout = ControlArrangement::Left;
    Main().drawingOffsets = {-690, 320, 0, 60};
    Screen().PixelsPerInch = 120;
    PaintLegend();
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
        EmployeeLists().allEmployees = EmployeeLists().shownEmployees = StringList{"MAYER", "BRAUN", "KOCH"};
        EmployeeContacts().DepartmentColours = StringList{"B=clBlue", "keine=x", "A=clRed"};
        EmployeeContacts().EmployeeDepartments = StringList{"MAYER=A", "BRAUN=B", "KOCH=A"};
        EmployeeContacts().departmentsExist = 0;
    }
    QString Chosen() const {
        const EmployeeFilterState& f = EmployeeFilter();
        return f.AbtCBoxIndex < 0 ? QStringLiteral("-") : f.departmentItems[f.AbtCBoxIndex];
    }
};

}  // namespace

TEST_F(Stepping, DepartmentsWrapThroughNoneAndPassOverKeine) {
    QStringList forward;
    for (int i = 0; i < 4; ++i) {
        StepDepartment(true);
        forward << Chosen();
    }
    EXPECT_EQ(forward, (QStringList{"A", "B", "-", "A"}));
    EXPECT_EQ(EmployeeFilter().selectedKeys.Lines(), (QStringList{"MAYER", "KOCH"}));
    EXPECT_EQ(Main().paintSuppressed, 0);

    StepDepartment(false);  // from A back to none
    EXPECT_EQ(Chosen(), QStringLiteral("-"));
    StepDepartment(false);  // from none to the last, "keine" passed over
    EXPECT_EQ(Chosen(), QStringLiteral("B"));

    // Somebody without a department: "keine" is offered like any other.
    EmployeeFilter() = EmployeeFilterState{};
    EmployeeContacts().EmployeeDepartments.Add(QStringLiteral("OTTO=keine"));
    EmployeeLists().allEmployees.Add(QStringLiteral("OTTO"));
    EmployeeContacts().departmentsExist = 1;
    for (int i = 0; i < 3; ++i) StepDepartment(true);
    EXPECT_EQ(Chosen(), QStringLiteral("keine"));
    EXPECT_EQ(EmployeeFilter().selectedKeys.Lines(), QStringList{"OTTO"});
}

TEST_F(Stepping, NothingToStepThroughIsSaid) {
    EmployeeContacts().DepartmentColours.Clear();
    StepDepartment(true);
    StepFilter(false);
    EXPECT_EQ(EmployeeFilter().AbtCBoxIndex, -1);
    EXPECT_EQ(EmployeeFilter().FilterCBoxIndex, -1);
    EXPECT_EQ(OfferDepartmentColours(), 0);
    EXPECT_EQ(OfferQuickChoice(0), 0);
    EXPECT_EQ(OfferQuickChoice(1), 0);
    EXPECT_EQ(
        messages.Texts(),
        (QStringList{"Es sind keine Abteilungen eingerichtet !", "Es sind keine Filter eingerichtet !",
                     " Es sind keine Abteilungen eingerichtet !", "Es sind keine Abteilungen eingerichtet !",
                     "Es sind keine zusätzlichen Filter eingerichtet !!"}));
    messages.Clear();

    EmployeeContacts().DepartmentColours = StringList{"Lager=clRed", "Büro=255"};
    EXPECT_EQ(OfferDepartmentColours(), 1);
    EXPECT_EQ(EmployeeContacts().departmentItems, (QStringList{"Büro", "Lager"}));
    EXPECT_EQ(OfferQuickChoice(0), 1);
    EXPECT_EQ(Planner().FilterChoiceMode, 0);
}

TEST_F(Stepping, NamedFiltersWrap) {
    NamedFilters().SharedFilterLines = StringList{"Früh=MAYER#KOCH#", "Spät=BRAUN#"};
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        StepFilter(true);
        const EmployeeFilterState& f = EmployeeFilter();
        seen << (f.FilterCBoxIndex < 0 ? QStringLiteral("-") : f.filterItems[f.FilterCBoxIndex]);
    }
    EXPECT_EQ(seen, (QStringList{"Früh", "Spät", "-"}));
}
