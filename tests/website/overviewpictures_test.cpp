/*
 * Pins the size, file names and SVG link lines of overview pictures to exact values. One list of
 * ten employees runs through the link map checks, with page and row count deciding which slice
 * gets links.
 */
#include "website/overviewpictures.h"

#include <gtest/gtest.h>

TEST(OverviewPictures, SizesNamesAndLinkMaps) {
    EXPECT_EQ(OverviewPictureSize(0, 8), QSize(832, 446));
    // Two more rows add 50 pixels, 25 a row, and the 200 adds straight to the width.
    EXPECT_EQ(OverviewPictureSize(200, 10), QSize(1032, 496));
    EXPECT_EQ(OverviewPictureName(OverviewKind::Week, 2024, 1, 1, "02", 2), "x2024_01_kw02_wochenue_am2.jpg");
    // The day, 1 here, does not appear; its place stays empty, hence the double underscore.
    EXPECT_EQ(OverviewPictureName(OverviewKind::Month, 2024, 5, 1, "", 1), "x2024_05__monatue_am1.jpg");
    EXPECT_EQ(OverviewPictureName(OverviewKind::Day, 2024, 5, 7, "", 3), "x2024_05_07_tague_am3.jpg");

    QStringList shown;
    for (int i = 0; i < 10; ++i) shown << QString("MA%1").arg(i);
    shown[8] = "Günther-Lang";
    const LinkGeometry links{98, 148, 120, 24};
    // Page 3 of four rows holds the last two employees: two links.
    const QStringList map = BuildSvgLinkMap(OverviewKind::Week, 2024, 5, QSize(832, 446),
                                            "x2024_05_kw19_wochenue_am3.jpg", shown, 3, 4, links);
    EXPECT_EQ(map.filter("<a href=").size(), 2);
    EXPECT_TRUE(map[1].contains("<title>Wochenuebersicht</title>"));
    // Page 2 of eight rows starts at index 8, so the renamed entry comes first and its file name
    // shows the umlaut spelled out and the end cut.
    const QStringList last =
        BuildSvgLinkMap(OverviewKind::Month, 2024, 5, QSize(832, 446), "p.jpg", shown, 2, 8, links);
    ASSERT_EQ(last.size(), 2 + 2 + 1);
    EXPECT_EQ(last[0], "  <svg viewBox=\"0 0 832 446\">");
    EXPECT_EQ(last[1],
              "  <image href=\"p.jpg\" width=\"832\" height=\"446\"><title>Monatsuebersicht</title></image>");
    EXPECT_EQ(last[2],
              "  <a href=\"x2024_05_monatue_Guenther-La.html\"><rect x=\"98\" y=\"148\" opacity=\"0\" "
              "width=\"120\" height=\"24\"></rect></a>");
    // One 25 pixel row below the first link: 148 + 25 = 173.
    EXPECT_TRUE(last[3].contains("y=\"173\""));
    EXPECT_EQ(last[4], "  </svg>");
    const QStringList three =
        BuildSvgLinkMap(OverviewKind::Day, 2024, 5, QSize(832, 446), "", shown.mid(0, 3), 1, 8, links);
    EXPECT_EQ(three.filter("<a href=").size(), 3);
    EXPECT_FALSE(three[1].contains("<image"));  // a picture not saved keeps the placeholder
}
