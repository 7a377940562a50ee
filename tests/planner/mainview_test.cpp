#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "app/mainform.h"
#include "app/wiring.h"
#include "core/datafolderchoice.h"
#include "core/forms/modal.h"
#include "core/mainlayout.h"
#include "core/modaldialog.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/dayview.h"
#include "planner/forms/plannersurface.h"
#include "planner/navigation.h"
#include "plannerfixture.h"
#include "platform/registry.h"
#include "session/session.h"
#include "support/testtime.h"
#include "vacation/yearcalendar.h"

namespace {

class PlannerScreenshot : public PlannerTest {
  protected:
    std::unique_ptr<TMainForm> mainWindow;
    void TearDown() override {
        mainWindow.reset();
        PlannerTest::TearDown();
    }
    // The fixture as a data folder, opened by a shown main window of that layout.
    void OpenFixtureWindow(int layout = 0) {
        ASSERT_EQ(CreateDefaultFiles(session(), dataFolder), 1);
        LoadFixture();
        StringList config = KindSettings();
        config.Add(QStringLiteral("dbversion=13081"));
        WriteDataFile("dvconfig.vld", config.Lines());
        WriteDataFile("dvferien.vld", {"25.03.2024-05.04.2024   // Osterferien"});
        Registry(Registry::Key::Velorin).WriteString("directory", dataFolder.chopped(1));
        Registry(Registry::Key::Velorin).WriteString("anordnung", QString::number(layout));
        session().workstation = WorkstationSettings{};

        mainWindow = std::make_unique<TMainForm>(session());
        ConnectUpwardCalls(session(), *mainWindow);
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get(), TestWait(5000)));
    }

    QAction* MenuEntry(const QString& caption) {
        for (QAction* menu : mainWindow->menuBar()->actions())
            if (menu->menu())
                for (QAction* a : menu->menu()->actions())
                    if (a->text() == caption) return a;
        return nullptr;
    }

    // What the view painted where the legend writes "Schnelleingabe" shows in the
    // window, and nothing it painted lies under the build caption.
    void ExpectLegendCaptionUncovered() {
        const QImage painted = mainWindow->PlannerSurface->Image();
        const QImage shown = mainWindow->centralWidget()->grab().toImage();
        const QPoint quick = LegendGroupOrigin(session(), 4);
        int inked = 0, hidden = 0;
        for (int y = quick.y() - 15; y < quick.y() - 1; ++y)
            for (int x = quick.x() + 2; x < quick.x() + 80; ++x) {
                const QRgb p = painted.pixel(x, y) & 0xFFFFFF;
                if (p != 0xC0C0C0) ++inked;
                if ((shown.pixel(x, y) & 0xFFFFFF) != p) ++hidden;
            }
        EXPECT_GT(inked, 30);
        EXPECT_EQ(hidden, 0);
        const QRect build = mainWindow->BuildSText->geometry();
        int under = 0;
        for (int y = build.top(); y <= build.bottom(); ++y)
            for (int x = build.left(); x <= build.right(); ++x)
                if ((painted.pixel(x, y) & 0xFFFFFF) != 0xC0C0C0) ++under;
        EXPECT_EQ(under, 0);
    }
};

}  // namespace

// The main window opens the fixture's data folder at its first show and paints
// the month view; the picture is saved for a person to look at (build folder,
// artefacts/planner_month_view.png).
TEST_F(PlannerScreenshot, MonthViewIsSavedAsArtefact) {
    OpenFixtureWindow();
    if (HasFatalFailure()) return;

    const QImage shot = mainWindow->grab().toImage();
    QDir().mkpath(QStringLiteral("artefacts"));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("artefacts/planner_month_view.png"));
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    std::printf("screenshot: %s\n", qPrintable(path));

    // The first show painted through the view: the header tile, a vacation bar, the page caption.
    const QImage& backing = mainWindow->PlannerSurface->Image();
    EXPECT_NE(backing.pixel(session().windowLayout.gridLeft, session().windowLayout.gridRowsTop - 20),
              qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(backing.pixel(28 + 172 + 21 * 14 + 3, 214 + 50 + 14), qRgb(0xFF, 0, 0));
    EXPECT_EQ(mainWindow->findChild<QLabel*>(QStringLiteral("SeiteSText"))->text(),
              QStringLiteral(" 1 von 1 "));
}

// The day and the week view of the same window, saved beside the month view's picture.
TEST_F(PlannerScreenshot, DayAndWeekViewsAreSavedAsArtefacts) {
    OpenFixtureWindow();
    if (HasFatalFailure()) return;
    QDir().mkpath(QStringLiteral("artefacts"));
    auto save = [this](const char* name) {
        mainWindow->update();
        QCoreApplication::processEvents();
        const QString path = QDir::current().absoluteFilePath(QString::fromLatin1(name));
        EXPECT_TRUE(mainWindow->grab().toImage().save(path)) << path.toStdString();
        std::printf("screenshot: %s\n", qPrintable(path));
    };

    session().view.shownDay = 5;
    ShowDayViewMode(session());
    EXPECT_EQ(session().view.viewMode, ViewMode::Day);
    save("artefacts/planner_day_view.png");
    // Mayer's customer appointment: its bar begins at 09:00 in the first row.
    const QImage& backing = mainWindow->PlannerSurface->Image();
    const int x = DayAreaLeft(session()) +
                  (SlotOf(900) - SlotOf(session().systemSettings.viewHoursFrom)) *
                      session().planner.geometry.DaySlotWidth +
                  4;
    EXPECT_EQ(backing.pixel(x, RowBaseLine(session(), 0) + 14), qRgb(0, 0, 0));

    ShowWeekViewMode(session());
    EXPECT_EQ(session().view.viewMode, ViewMode::Week);
    save("artefacts/planner_week_view.png");
}

// Every date step of the window by a click on its button and by its menu entry:
// the date and view it shows, the date beside the step buttons, and the week
// buttons only in the week view.
TEST_F(PlannerScreenshot, DateStepsByButtonAndMenuEntry) {
    OpenFixtureWindow();
    if (HasFatalFailure()) return;
    struct Case {
        const char* name;
        const char* button;
        const char* menu;  // nullptr: the step has no menu entry
        int year, month, day, mode;
        const char* date;
        int shownMode;
    };
    const Case cases[] = {
        {"year back in 1980", "JahrM_SBtn", "Jah&r -", 1980, 5, 9, 0, "09.05.1980", 0},
        {"year back", "JahrM_SBtn", "Jah&r -", 2024, 3, 31, 0, "01.03.2023", 1},
        {"year forward in 2030", "JahrP_SBtn", "Ja&hr +", 2030, 5, 9, 0, "09.05.2030", 0},
        {"year forward", "JahrP_SBtn", "Ja&hr +", 2029, 12, 5, 2, "01.12.2030", 1},
        {"month back in January 1980", "MonatM_SBtn", "Mo&nat -", 1980, 1, 15, 0, "01.01.1980", 1},
        {"month back over the year", "MonatM_SBtn", "Mo&nat -", 1981, 1, 15, 0, "01.12.1980", 1},
        {"month forward in December 2030", "MonatP_SBtn", "M&onat +", 2030, 12, 15, 0, "01.12.2030", 1},
        {"month forward from the 31st", "MonatP_SBtn", "M&onat +", 2024, 1, 31, 2, "01.02.2024", 1},
        {"day back on 1 January 1980", "TagM_SBtn", "T&ag -", 1980, 1, 1, 1, "01.01.1980", 0},
        {"day back over the month", "TagM_SBtn", "T&ag -", 2024, 3, 1, 1, "29.02.2024", 0},
        {"day forward on 31 December 2030", "TagP_SBtn", "&Tag +", 2030, 12, 31, 1, "31.12.2030", 0},
        {"day forward over the year", "TagP_SBtn", "&Tag +", 2024, 12, 31, 2, "01.01.2025", 0},
        {"week forward over the month end", "WocP_SBtn", nullptr, 2024, 3, 27, 2, "01.04.2024", 2},
        {"week forward in December 2030", "WocP_SBtn", nullptr, 2030, 12, 31, 2, "01.12.2030", 2},
        {"week back over the month start", "WocM_SBtn", nullptr, 2024, 3, 2, 2, "26.02.2024", 2},
        {"week back in January 1980", "WocM_SBtn", nullptr, 1980, 1, 3, 2, "28.01.1980", 2},
        {"today", "HeuteSBtn", "Heuti&ger Tag", 2020, 7, 7, 2, "12.03.2024", 0},
    };
    const QStringList months = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    auto label = [this](const char* name) {
        return mainWindow->findChild<QLabel*>(QString::fromLatin1(name));
    };
    for (const Case& k : cases) {
        for (const bool byMenu : {false, true}) {
            if (byMenu && !k.menu) continue;
            SCOPED_TRACE(std::string(k.name) + (byMenu ? " by the menu" : " by the button"));
            session().view.shownYear = k.year;
            session().view.shownMonth = k.month;
            session().view.shownDay = k.day;
            session().view.viewMode = static_cast<ViewMode>(k.mode);
            mainWindow->PaintCurrentView();
            mainWindow->UpdateDateCaptions();
            if (byMenu) {
                QAction* entry = MenuEntry(QString::fromUtf8(k.menu));
                ASSERT_NE(entry, nullptr);
                ASSERT_TRUE(entry->isEnabled());
                entry->trigger();
            } else {
                auto* button = mainWindow->findChild<QToolButton*>(QString::fromLatin1(k.button));
                ASSERT_NE(button, nullptr);
                ASSERT_TRUE(button->isVisible());
                ASSERT_TRUE(button->isEnabled());
                QTest::mouseClick(button, Qt::LeftButton);
            }
            EXPECT_EQ(QString::asprintf("%02d.%02d.%04d", session().view.shownDay, session().view.shownMonth,
                                        session().view.shownYear),
                      k.date);
            EXPECT_EQ(int(session().view.viewMode), k.shownMode);
            const QDate shown = QDate::fromString(QString::fromLatin1(k.date), QStringLiteral("dd.MM.yyyy"));
            EXPECT_EQ(label("TagPlusMinusSText")->text(), QString::asprintf("  %2i.", shown.day()));
            EXPECT_EQ(label("ZeigMonatSText")->text(), months[shown.month() - 1]);
            EXPECT_EQ(label("ZeigJahrSText")->text(), QString::number(shown.year()));
            for (const char* week : {"WocM_SBtn", "WocP_SBtn"})
                EXPECT_EQ(mainWindow->findChild<QWidget*>(QString::fromLatin1(week))->isVisible(),
                          k.shownMode == 2)
                    << week;
        }
    }
}

class LegendCaption : public PlannerScreenshot, public ::testing::WithParamInterface<int> {};

TEST_P(LegendCaption, ShowsWholeInTheLayout) {
    OpenFixtureWindow(GetParam());
    if (HasFatalFailure()) return;
    ExpectLegendCaptionUncovered();
}
INSTANTIATE_TEST_SUITE_P(BothLayouts, LegendCaption, ::testing::Values(0, 1));

// Without departments or filters the tool bar's steps and pickers say so in
// the message box, as the window tells what the stepping refused.
TEST_F(PlannerScreenshot, NothingToStepThroughIsToldByTheWindow) {
    OpenFixtureWindow();
    if (HasFatalFailure()) return;
    session().staff.contacts.DepartmentColours.Clear();
    session().staff.namedFilters = NamedFiltersState{};
    messages.Clear();
    mainWindow->AbtPlusSBtnClick();
    mainWindow->FilterMinusSBtnClick();
    mainWindow->AbtFarbenSBtnClick();
    mainWindow->SAbteilungSBtnClick();
    mainWindow->SFilterSBtnClick();
    EXPECT_EQ(
        messages.Texts(),
        (QStringList{"Es sind keine Abteilungen eingerichtet !", "Es sind keine Filter eingerichtet !",
                     " Es sind keine Abteilungen eingerichtet !", "Es sind keine Abteilungen eingerichtet !",
                     "Es sind keine zusätzlichen Filter eingerichtet !!"}));
    for (const RecordedMessage& m : messages.Shown()) EXPECT_EQ(m.kind, 0) << m.text.toStdString();
    messages.Clear();  // told by the window, as asked: not the painting's
}

// A month that cannot be read while a view paints is told once the painting
// is done, never in its middle (a message box there would paint again).
TEST_F(PlannerScreenshot, WhatThePaintingCouldNotReadIsToldAfterIt) {
    OpenFixtureWindow();
    if (HasFatalFailure()) return;
    QTest::qWait(50);
    // Not UTF-8 behind its byte-order mark: the month cannot be taken as text.
    QFile damaged(DataPath(QStringLiteral("dv202403.vld")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                damaged.write("\xEF\xBB\xBF=\xFF\xFE#") > 0);
    damaged.close();
    ForgetPolledFiles(session());
    messages.Clear();
    mainWindow->PaintCurrentView();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
    for (int i = 0; i < 100 && messages.Texts().isEmpty(); ++i) IdleFor(20);
    EXPECT_EQ(messages.Texts(), QStringList{DamagedFileNotice(QStringLiteral("dv202403.vld"))});
    IdleFor(50);  // told once
    EXPECT_EQ(messages.Texts().size(), 1);
    messages.Clear();
}

// The page caption's go-to-page dialog is not there yet; the button beside the
// help button puts the window away.
TEST_F(PlannerScreenshot, PageCaptionAndNotificationAreaButton) {
    OpenFixtureWindow();
    if (HasFatalFailure()) return;
    messages.Clear();
    QTest::mouseClick(mainWindow->findChild<QLabel*>(QStringLiteral("SeiteSText")), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(kNotYetAvailable)});
    messages.Clear();

    auto* tray = mainWindow->findChild<QToolButton*>(QStringLiteral("InTrayLegenSBtn"));
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->toolTip(), QStringLiteral("Verkleinern in SysTray (Taskleiste rechter Bereich)"));
    QTest::mouseClick(tray, Qt::LeftButton);
    EXPECT_TRUE(mainWindow->isMinimized() || mainWindow->isHidden());
}

// A week number picked in the year calendar shows that week under its own
// caption, whichever view the calendar was opened from: the caption label and
// the caption painted above the plan are those the week view's own step gives.
TEST_F(PlannerScreenshot, YearCalendarWeekPickShowsThatWeeksCaption) {
    OpenFixtureWindow();
    if (HasFatalFailure()) return;
    mainWindow->CreateOwnedForms();
    ConnectUpwardCalls(session(), *mainWindow);
    auto* caption = mainWindow->findChild<QLabel*>(QStringLiteral("ZeigTagSText"));
    auto* calendarButton = mainWindow->findChild<QToolButton*>(QStringLiteral("JahrKalSBtn"));
    ASSERT_TRUE(caption && calendarButton);
    const QRect painted = LayoutRectOf(session(), "ZeigTagSText");
    auto paintedCaption = [&] { return mainWindow->PlannerSurface->Image().copy(painted); };
    QPoint pick;
    int opened = 0;
    const ScopedModalHook hook([&](QDialog& d) {
        ++opened;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d, TestWait(5000)));
        QTest::mouseClick(&d, Qt::LeftButton, {}, pick);
    });
    const struct {
        const char* name;
        ViewMode from;
        int year, month, row;  // the week number of that row of the month
        const char* caption;
        int day;
    } cases[] = {
        {"from the month view", ViewMode::Month, 2024, 2, 1, " KW 06 / 2024", 5},
        {"from the week view", ViewMode::Week, 2024, 2, 2, " KW 07 / 2024", 12},
        {"the last row of December", ViewMode::Week, 2024, 12, 5, " KW 01 / 2025", 30},
        {"from the day view", ViewMode::Day, 2026, 2, 2, " KW 07 / 2026", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session().view.shownYear = c.year;
        session().view.viewMode = c.from;
        mainWindow->PaintCurrentView();
        mainWindow->UpdateDateCaptions();
        const QPoint origin = CalendarMonthOrigin(c.month - 1);
        pick = {origin.x() - 20, origin.y() + 18 * c.row + 8};
        QTest::mouseClick(calendarButton, Qt::LeftButton);
        ASSERT_EQ(opened, &c - cases + 1);
        EXPECT_EQ(session().view.viewMode, ViewMode::Week);
        EXPECT_EQ(session().view.shownMonth, c.month);
        EXPECT_EQ(session().view.shownDay, c.day);
        EXPECT_EQ(caption->text(), QString::fromLatin1(c.caption));
        const QImage shown = paintedCaption();
        ShowWeekViewMode(session());
        EXPECT_EQ(caption->text(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(shown == paintedCaption());
    }
}

// Ctrl and Shift show the marker beside the clipboard caption at the key and
// hide it at its release, with the pointer resting over the plan.
TEST_F(PlannerScreenshot, ModifierKeysShowAndHideTheMarkerWithoutAMove) {
    OpenFixtureWindow();
    if (HasFatalFailure()) return;
    QLabel* marker = mainWindow->FarbeDnDLabel;
    ASSERT_NE(marker, nullptr);
    QTest::mouseMove(mainWindow->centralWidget(),
                     QPoint(session().windowLayout.gridLeft + NameColumnWidth + 40,
                            session().windowLayout.gridRowsTop + 30));
    ASSERT_FALSE(marker->isVisible());
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : mainWindow.get();
    const std::pair<Qt::Key, const char*> signs[] = {{Qt::Key_Control, "<"}, {Qt::Key_Shift, ">"}};
    for (const auto& [key, sign] : signs) {
        QTest::keyPress(keys, key);
        EXPECT_TRUE(marker->isVisible()) << sign;
        EXPECT_EQ(marker->text(), QString::fromLatin1(sign));
        QTest::keyRelease(keys, key);
        EXPECT_FALSE(marker->isVisible()) << sign;
        EXPECT_EQ(marker->text(), QString::fromLatin1(sign));  // the paste reads the last sign
    }
    // A release that another window took: back in front without the key, the marker goes.
    QTest::keyPress(keys, Qt::Key_Control);
    ASSERT_TRUE(marker->isVisible());
    QEvent activated(QEvent::WindowActivate);
    QCoreApplication::sendEvent(mainWindow.get(), &activated);
    EXPECT_FALSE(marker->isVisible());
}
