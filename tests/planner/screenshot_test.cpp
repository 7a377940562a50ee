#include <QDir>
#include <QLabel>

#include "core/forms/mainform.h"
#include "planner/forms/plannersurface.h"
#include "plannerfixture.h"

namespace {

class PlannerScreenshot : public PlannerTest {
protected:
    void TearDown() override {
        delete MainForm;
        MainForm = nullptr;
        PlannerTest::TearDown();
    }
};

}  // namespace

// The month view of the fixture as the main window shows it, saved for a
// person to look at (build folder, artefacts/planner_month_view.png).
TEST_F(PlannerScreenshot, MonthViewIsSavedAsArtefact) {
    MainForm = new TMainForm;
    LoadFixture();
    ShowNextMonthDays = 1;
    ShowPreviousMonthDays = 1;
    MainForm->BuildGradientBitmaps();
    MainForm->BuildButtonBitmaps();
    MainForm->PaintMiniCalendar();
    MainForm->UpdateDateCaptions();
    MainForm->PaintMonthView();
    MainForm->show();

    const QImage shot = MainForm->grab().toImage();
    QDir().mkpath(QStringLiteral("artefacts"));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("artefacts/planner_month_view.png"));
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    std::printf("screenshot: %s\n", qPrintable(path));

    // The surface holds what the painters drew: the header tile is not silver.
    const QImage& backing = MainForm->PlannerSurface->Image();
    EXPECT_NE(backing.pixel(GridLeft, GridRowsTop - 20), QColor(0xC0, 0xC0, 0xC0).rgb());
    EXPECT_EQ(MainForm->findChild<QLabel*>(QStringLiteral("SeiteSText"))->text(), QStringLiteral(" 1 von 1 "));
}
