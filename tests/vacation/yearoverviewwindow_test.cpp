/*
 * Compares two ways of painting the year overviews, pixel by pixel: in parts, as the panels show
 * them or as single regions are asked for, and as one whole image. The fixture fills the session
 * and the data folder with a densely booked year; the test then takes three windows through the
 * same steps by way of their common base type. The data must be in place before FormShow, which
 * each form gets right after its case has made it.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <functional>
#include <memory>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/schoolholidays.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "session/session.h"
#include "support/testenv.h"
#include "vacation/forms/absenceoverviewform.h"
#include "vacation/forms/yearappointmentsform.h"

namespace {

// Sixty employees with vacation, sick days and appointments all year, long
// names that the name column clips, and account figures.
class YearOverviewWindows : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        Session& s = session();
        s.view.shownYear = s.view.todayYear = 2024;
        s.view.todayMonth = 3;
        s.view.todayDay = 12;
        // Set by hand, so it must fit the date above: 12 March 2024 is day 72 of a year that began
        // on a Monday, and 71 / 7 + 1 gives week 11.
        s.view.todayWeekNumber = 11;
        BuildCatalogue(s);
        s.folderSettings.KindNames = StringList{"E", "I", "S", "G", "Urlaub", "Krank"};
        s.folderSettings.frameColour = 0x804020;
        s.folderSettings.vacationInYearOverview = true;
        s.workstation.weekSeparatorLines = true;
        s.workstation.weekSeparatorColour = 0x00A000;
        QStringList keys, longNames;
        for (int i = 1; i <= kEmployees; ++i) keys << QStringLiteral("MA%1").arg(i);
        // MA1, MA4 and so on up to MA58 get a long name, the other forty none. One arg call
        // replaces both %1.
        for (int i = 1; i <= kEmployees; i += 3)
            longNames << QStringLiteral("MA%1=Sehr langer Name Nummer %1 der Mitarbeiter").arg(i);
        s.employeeLists.shownEmployees = StringList(keys);
        s.employeeLists.longNames = StringList(longNames);
        s.schoolHolidays.periods = StringList{"20.12.2023-06.01.2024", "25.03.2024-05.04.2024"};
        static const char* const kItems[] = {"U01150130#", "U08001200#E13001500Kunde#",
                                             "K01150130#I09001000x#", "E07000800a#S10001100b#G14001600c#"};
        for (int m = 1; m <= 12; ++m) {
            QStringList lines;
            // Days 1, 4 and so on up to 28 exist in every month. The employee step changes with
            // the month: January books 30 employees a day, February 20 and March all 60.
            for (int d = 1; d <= 28; d += 3)
                for (int e = 1; e <= kEmployees; e += m % 3 + 1)
                    lines << QString::asprintf("2024%2.2i%2.2iMA%i=", m, d, e) + kItems[(e + d) % 4];
            // The loops count employees as numbers, the sort goes by characters: "MA11=" comes
            // before "MA1=", because '1' is lower than '='.
            lines.sort();
            WriteDataFile(QString::asprintf("dv2024%2.2i.vld", m), lines);
        }
        WriteDataFile("dvurl2024.vld", {"MA1=   1.0#    0.0#   30.0#", "MA5=   2.5#    1.0#   28.0#"});
    }
    // Enough rows to overflow the panel: the appointments chart becomes 28 * 60 + 16 = 1696 pixels
    // high.
    static constexpr int kEmployees = 60;
};

}  // namespace

// The window paints only what its panels show; that part equals the same
// rectangle of the whole image, wherever the scroll bars stand.
TEST_F(YearOverviewWindows, ShownPartsEqualTheWholeImages) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<YearOverviewWindow>()> make;
    };
    const Case cases[] = {
        {"vacation",
         [&] {
             auto w = std::make_unique<TUeJahrForm>(session());
             // The kind is chosen before the form is handed out, and so before FormShow runs.
             w->shownKind = AbsenceYearKind::Vacation;
             return std::unique_ptr<YearOverviewWindow>(std::move(w));
         }},
        {"sick",
         [&] {
             auto w = std::make_unique<TUeJahrForm>(session());
             w->shownKind = AbsenceYearKind::Sick;
             return std::unique_ptr<YearOverviewWindow>(std::move(w));
         }},
        {"appointments",
         [&] { return std::unique_ptr<YearOverviewWindow>(new TJahrTermForm(session(), nullptr)); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<YearOverviewWindow> form = c.make();
        form->FormShow();
        // Without this overhang the vertical scroll bar would have nothing to move and the
        // positions below would all show the same rows.
        ASSERT_GT(form->TerImage->height(), form->TerPanel->height()) << c.name;
        for (const auto& [horizontal, vertical] : {std::pair{0, 0}, std::pair{37, 58}, std::pair{0, 100},
                                                   std::pair{58, 100}, std::pair{100, 100}}) {
            form->HorzScrollBar->setValue(horizontal);
            form->VertScrollBar->setValue(vertical);
            for (OverviewCanvas* canvas : {form->TerImage, form->KalImage, form->MitImage, form->BtnImage}) {
                QWidget* panel = canvas->parentWidget();
                // QImage counts images of different formats as unequal, so the grabbed panel is
                // brought to RGB32 before the comparison.
                const QImage shown = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
                const QImage whole = canvas->Picture().Whole();
                ASSERT_EQ(whole.size(), canvas->size());
                // A scrolled canvas has a negative position in its panel, so the negated position
                // is where the visible part begins in the image. A canvas at x = -500 shows the
                // columns from 500 on.
                const QImage expected = whole.copy(QRect(-canvas->pos(), panel->size()));
                EXPECT_TRUE(shown == expected) << c.name << " " << canvas->objectName().toStdString()
                                               << " at " << horizontal << "/" << vertical;
            }
        }
        // Any part drawn alone, as a scroll exposes it, equals the same rectangle of the whole.
        for (OverviewCanvas* canvas : {form->TerImage, form->KalImage, form->MitImage, form->BtnImage}) {
            const OverviewPicture& picture = canvas->Picture();
            const QImage whole = picture.Whole();
            // Counted, so that a faulty canvas gives one message instead of one for each tile.
            int mismatches = 0;
            // Tiles of 331 by 127 do not divide evenly into the chart's days of 12 and rows of 28
            // pixels, so their edges cut cells at changing places.
            for (int y = 0; y < whole.height(); y += 127)
                for (int x = 0; x < whole.width(); x += 331) {
                    // Clips the last tiles to the image: in a chart 4536 wide the fourteenth
                    // column begins at 4303 and keeps 233 pixels.
                    const QRect part = QRect(x, y, 331, 127) & whole.rect();
                    if (picture.Region(part) != whole.copy(part)) ++mismatches;
                }
            EXPECT_EQ(mismatches, 0) << c.name << " " << canvas->objectName().toStdString();
        }
    }
}
