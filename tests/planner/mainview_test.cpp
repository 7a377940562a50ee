#include <QDir>
#include <QLabel>
#include <QToolButton>

#include "core/forms/mainform.h"
#include "core/datafolderchoice.h"
#include "planner/dayview.h"
#include "planner/forms/plannersurface.h"
#include "planner/navigation.h"
#include "plannerfixture.h"
#include "platform/registry.h"

namespace {

class PlannerScreenshot : public PlannerTest {
  protected:
    void TearDown() override {
        delete MainForm;
        MainForm = nullptr;
        PlannerTest::TearDown();
    }
    // The fixture as a data folder, opened by a shown main window.
    void OpenFixtureWindow() {
    ASSERT_EQ(CreateDefaultFiles(dataFolder), 1);
    LoadFixture();
    StringList config = KindSettings();
    config.Add(QStringLiteral("dbversion=13081"));
    WriteDataFile("dvconfig.vld", config.Lines());
    WriteDataFile("dvferien.vld", {"25.03.2024-05.04.2024   // Osterferien"});
    Registry(Registry::Key::Velorin).WriteString("directory", dataFolder.chopped(1));
    Steuer() = SteuerState{};

    MainForm = new TMainForm;
    MainForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    }
};

}  // namespace

// The main window opens the fixture's data folder at its first show and paints
// the month view; the picture is saved for a person to look at (build folder,
// artefacts/planner_month_view.png).
TEST_F(PlannerScreenshot, MonthViewIsSavedAsArtefact) {
    OpenFixtureWindow();
    if (HasFatalFailure()) return;

    const QImage shot = MainForm->grab().toImage();
    QDir().mkpath(QStringLiteral("artefacts"));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("artefacts/planner_month_view.png"));
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    std::printf("screenshot: %s\n", qPrintable(path));

    // The first show painted through the view: the header tile, a vacation bar, the page caption.
    const QImage& backing = MainForm->PlannerSurface->Image();
    EXPECT_NE(backing.pixel(GridLeft, GridRowsTop - 20), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(backing.pixel(28 + 172 + 21 * 14 + 3, 214 + 50 + 14), qRgb(0xFF, 0, 0));
    EXPECT_EQ(MainForm->findChild<QLabel*>(QStringLiteral("SeiteSText"))->text(),
              QStringLiteral(" 1 von 1 "));
}

// The day and the week view of the same window, saved beside the month view's picture.
TEST_F(PlannerScreenshot, DayAndWeekViewsAreSavedAsArtefacts) {
    OpenFixtureWindow();
    if (HasFatalFailure()) return;
    QDir().mkpath(QStringLiteral("artefacts"));
    auto save = [](const char* name) {
        MainForm->update();
        QCoreApplication::processEvents();
        const QString path = QDir::current().absoluteFilePath(QString::fromLatin1(name));
        EXPECT_TRUE(MainForm->grab().toImage().save(path)) << path.toStdString();
        std::printf("screenshot: %s\n", qPrintable(path));
    };

    ShownDay = 5;
    ShowDayViewMode();
    EXPECT_EQ(ViewMode, 0);
    save("artefacts/planner_day_view.png");
    // Mayer's customer appointment: its bar begins at 09:00 in the first row.
    const QImage& backing = MainForm->PlannerSurface->Image();
    const int x = DayAreaLeft() + (SlotOf(900) - SlotOf(ViewHoursFrom)) * Geometry().DaySlotWidth + 4;
    EXPECT_EQ(backing.pixel(x, RowBaseLine(0) + 14), qRgb(0, 0, 0));

    ShowWeekViewMode();
    EXPECT_EQ(ViewMode, 2);
    save("artefacts/planner_week_view.png");
}
