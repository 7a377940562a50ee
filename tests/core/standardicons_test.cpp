#include "core/forms/standardicons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

// A label's icon is decoded at its first showing; before, a clear picture of
// the icon's size keeps the layout as it will be, after it shows the icon.
TEST(StandardIcons, DecodedAtTheFirstShowingInTheirPlace) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* label = new QLabel(&window);
    layout->addWidget(label);
    SetStandardPixmapOnShow(label, QStyle::SP_MessageBoxInformation, 20);
    const QImage expected =
        label->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(20, 20).toImage();

    EXPECT_EQ(label->pixmap().size(), QSize(20, 20));
    EXPECT_NE(label->pixmap().toImage(), expected);
    const QSize hintBefore = label->sizeHint();

    window.show();
    EXPECT_EQ(label->pixmap().toImage(), expected);
    EXPECT_EQ(label->sizeHint(), hintBefore);
    // Later showings keep it.
    window.hide();
    window.show();
    EXPECT_EQ(label->pixmap().toImage(), expected);
}
