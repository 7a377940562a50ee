/*
 * Checks the helpers behind the generated web site by comparing their results with literal values:
 * HTML colour fragments, the trimmed log, the span of published months, file names for employees,
 * link targets, drawn buttons and the handling of local folders. Most tests call plain functions
 * and share no state. The period computed from a reference month is the common input of the link
 * tests, because a step past its first or last month must yield no target. Only the last test
 * works on disk, below the fixture's temporary folder.
 */
#include "website/sitelayout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "support/testenv.h"
#include "webpublish/websettings.h"
#include "webpublish/webupload.h"
#include "website/navbuttons.h"
#include "website/picturepages.h"
#include "website/webcolours.h"

TEST(WebColours, FragmentsAndFontThresholds) {
    const HtmlColourFragments white = BuildHtmlColourFragments(0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(white[0], "bgcolor=\"#FFFFFF\">");
    EXPECT_EQ(white[2], "  <font color=\"#514F4F\">");
    // The fragments are compared as whole strings, so leading blanks and the kind of quote count
    // as well as the colour.
    const HtmlColourFragments standard = BuildHtmlColourFragments(kStandardBackground, kStandardButton);
    EXPECT_EQ(standard[1], "bgcolor='#004080'>");
    EXPECT_EQ(standard[3], "<font color='#FFFFFF'>");
    EXPECT_EQ(standard[4], "    background-color: #5FBA7D;");
    // Four leading blanks plus the 26 characters of the declaration itself.
    EXPECT_EQ(standard[4].size(), 30);
    EXPECT_EQ(standard[5], "<td bgcolor=\"#5FBA7D\" ");
    EXPECT_EQ(standard[6], "    color: #FFFFFF;");
    // Grey 160 reaches the dark font; grey 155 gives it only while choosing (threshold 150).
    struct Case {
        // In a grey the three channels are equal and the weights add up to 1, so brightness is the
        // channel value: 0xA0 is 160, 0x9F is 159, 0x9B is 155. The threshold itself already
        // counts as bright: 0x969696 (150) gets the dark font at 150, 0x959595 (149) gets white.
        int colour, threshold, font;
    } cases[] = {{0xA0A0A0, 160, kWebDarkFont},
                 {0x9F9F9F, 160, kWebWhite},
                 {0x9B9B9B, 150, kWebDarkFont},
                 {0x969696, 150, kWebDarkFont},
                 {0x959595, 150, kWebWhite}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadableFontColour(c.colour, c.threshold), c.font) << std::hex << c.colour;
    // 0.3·r + 0.6·g + 0.1·b truncated: pure green is 153.
    EXPECT_EQ(ColourBrightness(0x00FF00), 153);
}

TEST(WebLog, TrimsOnlyPastAThousandLines) {
    for (const int lines : {1000, 1001}) {
        WebUploadState log;
        for (int i = 0; i < lines; ++i) log.log.push_back({QString::number(i)});
        TrimWebLog(log);
        // One line past the limit drops the oldest 400 at once: 1001 - 400 = 601, so the line
        // numbered 400 becomes the first.
        EXPECT_EQ(int(log.log.size()), lines == 1000 ? 1000 : 601);
        EXPECT_EQ(log.log.front().text, lines == 1000 ? "0" : "400");
    }
}

TEST(WebPeriodTable, MonthsOfThePeriod) {
    struct Case {
        int year, month, before, after;
        // Start and end are year * 100 + month, both inclusive. The count is before + 1 + after
        // unless the end is cut: 10/2030 with six months after would reach 04/2031, stops at
        // 12/2030 and leaves three months.
        int count, startYm, endYm;
    } cases[] = {
        {2024, 3, 2, 12, 15, 202401, 202503},   // fifteen months at most
        {2024, 1, 2, 0, 3, 202311, 202401},     // back into the previous year
        {2029, 12, 1, 12, 14, 202911, 203012},  // ends in December 2030
        {2030, 10, 0, 6, 3, 203010, 203012},    // nothing past December 2030
        {2024, 5, 0, 0, 1, 202405, 202405},
    };
    for (const Case& c : cases) {
        const WebPeriod p = ComputeWebPeriod(c.year, c.month, c.before, c.after);
        EXPECT_EQ(p.monthCount, c.count) << c.year << "/" << c.month;
        EXPECT_EQ(p.start, c.startYm);
        EXPECT_EQ(p.end, c.endYm);
        // The list holds folder-style text, so 202503 is expected as "2025_03" in the last used
        // slot.
        EXPECT_EQ(p.monthList[c.count - 1], QString::asprintf("%4.4i_%2.2i", c.endYm / 100, c.endYm % 100));
        // The slot after the last month holds "0" as an end mark. A full list has no such slot,
        // and reading it would run past the end.
        if (c.count < kMaxWebMonths) EXPECT_EQ(p.monthList[c.count], "0");
    }
    // Two months before March puts January at index 0 and March at index 2.
    EXPECT_EQ(ComputeWebPeriod(2024, 3, 2, 12).names[2], "März");
    EXPECT_EQ(WebPeriodText(ComputeWebPeriod(2024, 5, 0, 0)), "05/2024");
    EXPECT_EQ(WebPeriodText(ComputeWebPeriod(2024, 5, 1, 1)), "04/2024 - 06/2024");
}

TEST(WebNames, EmployeeWebNameAndGroups) {
    // The key is cut to ten characters before umlauts and ß are spelled out, so results can be
    // longer than ten: "Schößlerbach" is cut to "Schößlerba" and becomes the twelve characters
    // "Schoeszlerba", while "Günther-Lang" ends up with eleven.
    const std::pair<QString, QString> cases[] = {
        {"Müller", "Mueller"},
        {"Übel", "Uebel"},
        {"Ulrich", "Ulrich"},
        {"Weiß", "Weisz"},
        {"Schößlerbach", "Schoeszlerba"},
        {"a/b", "a_b"},
        {"a\\b", "a_b"},
        {QStringLiteral("x\ty"), "x_y"},
        {"Günther-Lang", "Guenther-La"},
        {"..", ".."},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(EmployeeWebName(key), name) << key.toStdString();
    EXPECT_EQ(EmployeeGroupCount(25), 3);
    EXPECT_EQ(WebEmployeeGroupPage(24), 3);
    EXPECT_EQ(WebEmployeeGroupPage(12), 2);
}

// Keys whose file-name forms meet keep apart: the first in the list keeps the
// form, a later one gets a number that no other key's form or page takes.
TEST(WebNames, KeysWithOneFormGetNamesOfTheirOwn) {
    // Names stand in the order of their keys. In the row Müller, Mueller, Mueller_2 the first key
    // takes "Mueller"; the second would get "Mueller_2", but that is the third key's own form, so
    // it moves on to "Mueller_3". The number is added after the cut to ten characters, as
    // "Wolfgang-A_2" shows.
    const struct {
        QStringList keys;
        QStringList names;
    } cases[] = {
        {{"Müller", "Weiß", "Mueller"}, {"Mueller", "Weisz", "Mueller_2"}},
        {{"Mueller", "Müller"}, {"Mueller", "Mueller_2"}},
        {{"Wolfgang-Amadeus-Mozart", "Wolfgang-Amadeus-Bach"}, {"Wolfgang-A", "Wolfgang-A_2"}},
        // A later key's own form is kept free for it.
        {{"Müller", "Mueller", "Mueller_2"}, {"Mueller", "Mueller_3", "Mueller_2"}},
        // A name whose choice page would be another's page.
        {{"Anna", "Anna_kt"}, {"Anna", "Anna_kt_2"}},
        {{"Anna_kt", "Anna"}, {"Anna_kt", "Anna_2"}},
        {{"Anna", "Bert"}, {"Anna", "Bert"}},
        // Equal but for letter case: one file on a server that ignores case.
        {{"Jörg", "JOERG"}, {"Joerg", "JOERG_2"}},
        {{"meier", "Meier"}, {"meier", "Meier_2"}},
        {{"Anna", "ANNA_KT"}, {"Anna", "ANNA_KT_2"}},
        {{"ANNA_KT", "anna"}, {"ANNA_KT", "anna_2"}},
        {{"Meier", "MEIER", "meier_2"}, {"Meier", "MEIER_3", "meier_2"}},
    };
    for (const auto& c : cases) {
        const SiteEmployeeNames names(c.keys);
        QStringList got;
        for (const QString& key : c.keys) got << names.Of(key);
        EXPECT_EQ(got, c.names) << c.keys.join(' ').toStdString();
        // Every row renames exactly one key except Anna and Bert, which is recognised by its
        // expected names. A new row with another number of renamed keys needs this condition
        // changed too.
        EXPECT_EQ(names.RenamedKeys().size(), c.names == QStringList({"Anna", "Bert"}) ? 0 : 1);
    }
    // Over a list of many such keys, no two files of the employees' pages
    // (the month page and its choice page) are one when case is ignored.
    const QStringList many{"Jörg",   "JOERG",   "joerg",     "Joerg_2", "Anna",  "ANNA_KT", "anna_kt_2",
                           "Müller", "MUELLER", "Mueller_2", "Weiß",    "WEISZ", "weisz_kt"};
    // The list mixes the kinds of clash: spellings that differ in case, forms that already end in
    // a number, and forms that equal another key's choice page, such as "weisz_kt" beside "Weiß".
    const SiteEmployeeNames manyNames(many);
    QSet<QString> files;
    for (const QString& key : many)
        for (const QString& file : {manyNames.Of(key), manyNames.Of(key) + "_kt"}) {
            // Lookup and insertion both use the case-folded name; otherwise "JOERG" and "joerg"
            // would pass as two files.
            EXPECT_FALSE(files.contains(file.toCaseFolded())) << file.toStdString();
            files.insert(file.toCaseFolded());
        }
    const SiteEmployeeNames names({"Müller", "Mueller"});
    // An assertion that ends the test, because the entry at index 0 is read next.
    ASSERT_EQ(names.RenamedKeys().size(), 1);
    EXPECT_EQ(names.RenamedKeys()[0].first, "Müller");
    EXPECT_EQ(names.RenamedKeys()[0].later, "Mueller");
    EXPECT_EQ(names.RenamedKeys()[0].name, "Mueller");
    EXPECT_EQ(names.RenamedKeys()[0].laterName, "Mueller_2");
    EXPECT_EQ(names.Of("Fehlt"), "Fehlt");  // not in the list: its own form
}

TEST(PictureTargets, WeeksDaysAndMonthsAtTheirTurns) {
    // In the targets below, the number before the step returns as the suffix, 2 as "am2". A target
    // in the same month is a bare file name; one in another month goes up and into that month's
    // folder.
    const WebPeriod wide = ComputeWebPeriod(2024, 6, 2, 12);  // 04/2024 .. 06/2025
    using Target = std::optional<QString>;
    // December 2024 runs 48 .. 01; January 2025 begins with week 01.
    EXPECT_EQ(WeekOverviewTarget(wide, 2024, 12, "52", 2, Step::Next),
              Target("x2024_12_kw01_wochenue_am2.html"));
    // Week 01 runs from 30 December to 5 January and was already shown in December, so the step
    // into January skips it and lands on week 02.
    EXPECT_EQ(WeekOverviewTarget(wide, 2024, 12, "01", 2, Step::Next),
              Target("../dir_2025_01/x2025_01_kw02_wochenue_am2.html"));
    // The same week seen from January: December also ends with week 01, so stepping back must go
    // on to week 52 or the reader would get the same week again.
    EXPECT_EQ(WeekOverviewTarget(wide, 2025, 1, "01", 1, Step::Previous),
              Target("../dir_2024_12/x2024_12_kw52_wochenue_am1.html"));
    // October 2025 begins on a Wednesday: its first week is week 40 of September too.
    const WebPeriod autumn = ComputeWebPeriod(2025, 10, 2, 0);
    EXPECT_EQ(WeekOverviewTarget(autumn, 2025, 10, "40", 1, Step::Previous),
              Target("../dir_2025_09/x2025_09_kw39_wochenue_am1.html"));
    // 1 September 2025 is a Monday, so the two months share no week and the step goes straight
    // from 36 to 35.
    EXPECT_EQ(WeekOverviewTarget(autumn, 2025, 9, "36", 1, Step::Previous),
              Target("../dir_2025_08/x2025_08_kw35_wochenue_am1.html"));
    EXPECT_EQ(WeekOverviewTarget(autumn, 2025, 8, "31", 1, Step::Previous), std::nullopt);  // first month
    const WebPeriod spring = ComputeWebPeriod(2024, 3, 2, 0);
    // 2024 is a leap year, so the day before 1 March is the 29th; the 2023 case below expects the
    // 28th.
    EXPECT_EQ(DayOverviewTarget(spring, 2024, 3, 1, 3, Step::Previous),
              Target("../dir_2024_02/x2024_02_29_tague_am3.html"));
    EXPECT_EQ(DayOverviewTarget(ComputeWebPeriod(2023, 3, 2, 0), 2023, 3, 1, 1, Step::Previous),
              Target("../dir_2023_02/x2023_02_28_tague_am1.html"));
    EXPECT_EQ(DayOverviewTarget(spring, 2024, 1, 31, 1, Step::Next),
              Target("../dir_2024_02/x2024_02_01_tague_am1.html"));
    EXPECT_EQ(DayOverviewTarget(spring, 2024, 3, 31, 1, Step::Next), std::nullopt);  // last month
    EXPECT_EQ(DayOverviewTarget(ComputeWebPeriod(2024, 1, 1, 0), 2024, 1, 1, 1, Step::Previous),
              Target("../dir_2023_12/x2023_12_31_tague_am1.html"));
    EXPECT_EQ(MonthOverviewTarget(spring, 2024, 1, 2, Step::Previous), std::nullopt);
    EXPECT_EQ(EmployeeMonthTarget(spring, 2024, 2, "Mueller", Step::Next),
              Target("../dir_2024_03/x2024_03_monatue_Mueller.html"));
}

TEST(NavButtons, SymbolColoursAndPixelCopies) {
    EXPECT_EQ(ButtonSymbolColour(0x000000), QColor(255, 255, 255));
    EXPECT_EQ(ButtonSymbolColour(0xFFFFFF), QColor(98, 98, 98));
    EXPECT_EQ(ButtonSymbolColour(0xC8C8C8), QColor(98, 98, 98));     // brightness 200
    EXPECT_EQ(ButtonSymbolColour(0x00FF00), QColor(255, 255, 255));  // brightness 153
    const QImage empty = DrawNavButton("gdi_leer.png", 0x0000FF);
    ASSERT_EQ(empty.size(), QSize(36, 36));
    // The mask removes the alpha byte that pixel() returns. The button colour passed in is blue,
    // yet every pixel of this picture must be the same light grey.
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) ASSERT_EQ(empty.pixel(x, y) & 0xFFFFFF, 0xE6E6E6u);
    const QImage vor = DrawNavButton("gdi_vor.png", kStandardButton);
    const QImage oben = DrawNavButton("gdi_oben.png", kStandardButton);
    const QImage ende = DrawNavButton("gdi_ende.png", kStandardButton);
    const QImage anfang = DrawNavButton("gdi_anfang.png", kStandardButton);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) {
            // The up arrow is the forward arrow turned a quarter anticlockwise, pixel for pixel:
            // (30, 17) on the right lands at (17, 5) near the top. The start button is the end
            // button mirrored left to right.
            ASSERT_EQ(oben.pixel(y, 35 - x), vor.pixel(x, y));
            ASSERT_EQ(anfang.pixel(35 - x, y), ende.pixel(x, y));
        }
    // The arrow is drawn in the symbol colour on the button's disc.
    EXPECT_EQ(QColor(vor.pixel(17, 17)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(vor.pixel(5, 17)), ToQColor(kStandardButton));
    EXPECT_EQ(NavButtonFiles().size(), 25);
}

// The greyed group keeps the parting lines of the enabled one: where the
// enabled picture has an outline between two persons, the disabled one is
// clearly darker than the white of its persons.
TEST(NavButtons, TheGreyedGroupKeepsItsPersonsApart) {
    // Sum of the channel differences, from 0 for equal colours to 765 between black and white.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const QColor white(Qt::white);
    for (const int colour : {kStandardButton, 0xC0C0C0, 0x0080FF}) {
        SCOPED_TRACE(colour);
        const QImage on = DrawNavButton("gdi_personen.png", colour);
        const QImage off = DrawNavButton("gdi_personen_dis.png", colour);
        const QColor button = ToQColor(colour), symbol = ButtonSymbolColour(colour);
        // Reference for how dark the greyed picture gets; the limit below is a third of its
        // distance from white.
        const QColor face = off.pixelColor(3, 3);
        // Smoothed edge pixels count as a person when they are nearer to the symbol colour than to
        // the button colour; a tie counts as button.
        const auto person = [&](int x, int y) {
            return distance(on.pixelColor(x, y), symbol) < distance(on.pixelColor(x, y), button);
        };
        int parting = 0, kept = 0;
        // The border pixels are left out so that the neighbours at x ± 1 and y ± 1 stay inside the
        // 36 by 36 picture.
        for (int y = 1; y < 35; ++y)
            for (int x = 1; x < 35; ++x) {
                if (person(x, y)) continue;
                // A parting pixel is no person itself but lies directly between two person pixels,
                // across or down. With persons at (10, 20) and (12, 20), the pixel (11, 20)
                // counts; wider gaps are not seen.
                if (!(person(x - 1, y) && person(x + 1, y)) && !(person(x, y - 1) && person(x, y + 1)))
                    continue;
                ++parting;
                // Multiplying by three avoids the rounding of an integer division: if the face is
                // 90 away from white, the line must be at least 30 away.
                if (distance(off.pixelColor(x, y), white) * 3 >= distance(face, white)) ++kept;
            }
        // Without this, a picture in which no parting pixel is found would pass with 0 equal to 0.
        ASSERT_GT(parting, 10);
        EXPECT_EQ(kept, parting);
    }
}

class LocalFolderTest : public VelorinTest {};

TEST_F(LocalFolderTest, FolderTreeDeletionNeverFollowsALink) {
    const QString root = tempRoot.path() + "/site";
    QDir().mkpath(root + "/dir_2024_01/sub");
    QDir().mkpath(tempRoot.path() + "/elsewhere");
    // Opening for writing creates the empty file; the temporary object closes it at the end of the
    // statement.
    QFile(root + "/dir_2024_01/a.html").open(QIODevice::WriteOnly);
    QFile(tempRoot.path() + "/elsewhere/keep.txt").open(QIODevice::WriteOnly);
    QFile::link(tempRoot.path() + "/elsewhere", root + "/dir_2024_02");

    DeleteLocalFolderTree(root + "/dir_2024_01");
    // The path is the link itself. Its target outside the site must keep its content, which
    // keep.txt shows below.
    DeleteLocalFolderTree(root + "/dir_2024_02");

    EXPECT_FALSE(QFileInfo::exists(root + "/dir_2024_01/a.html"));
    EXPECT_TRUE(QFileInfo::exists(root + "/dir_2024_01/sub"));  // a folder with a subfolder stays
    EXPECT_TRUE(QFileInfo::exists(tempRoot.path() + "/elsewhere/keep.txt"));
    // An empty result means the path was refused because it leaves the root.
    EXPECT_TRUE(PathInsideSite(root, "../elsewhere/x").isEmpty());
    EXPECT_TRUE(PathInsideSite(root, "dir_2024_02/x").isEmpty());  // through the link out of the site
    // The file does not exist, but its folder does, since the subfolder kept it from being
    // deleted. A path to a file still to be written is therefore accepted.
    EXPECT_FALSE(PathInsideSite(root, "dir_2024_01/x.html").isEmpty());
}
