#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "app/mainform.h"
#include "core/forms/helpwindow.h"
#include "core/forms/modal.h"
#include "core/forms/onscreen.h"
#include "support/testenv.h"

TEST(WindowPlacement, AWindowIsMovedAndShrunkOntoTheArea) {
    const QRect area(0, 30, 1600, 940);
    struct Case {
        QRect frame, expected;
    };
    for (const Case& c : {
             Case{{100, 100, 400, 300}, {100, 100, 400, 300}},    // inside: unchanged
             Case{{100, 800, 400, 300}, {100, 670, 400, 300}},    // below the bottom edge: lifted
             Case{{-50, 0, 400, 300}, {0, 30, 400, 300}},         // beyond the left and top edges
             Case{{1400, 500, 400, 300}, {1200, 500, 400, 300}},  // beyond the right edge
             Case{{10, 10, 2000, 1200}, {0, 30, 1600, 940}},      // larger than the area: shrunk
             Case{{0, 30, 1600, 940}, {0, 30, 1600, 940}},        // exactly the area
         }) {
        SCOPED_TRACE(testing::PrintToString(c.frame));
        EXPECT_EQ(KeptInside(c.frame, area), c.expected);
    }
    // A second screen's area keeps its own origin.
    EXPECT_EQ(KeptInside({3000, 900, 500, 400}, {1600, 0, 1920, 1080}), QRect(3000, 680, 500, 400));
}

TEST(WindowPlacement, KeepOnScreenMovesARealWindow) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(300, 200);
    window.move(free.left() + 20, free.bottom() - 50);
    KeepOnScreen(&window);
    EXPECT_TRUE(free.contains(window.frameGeometry()));
    EXPECT_EQ(window.x(), free.left() + 20);
}

// The help window opens over the dialog it belongs to, and wholly on the
// screen even when that dialog sits at the screen's bottom edge.
TEST(WindowPlacement, TheHelpWindowOpensOnTheScreen) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget dialog;
    dialog.resize(300, 200);
    dialog.move(free.left() + 40, free.bottom() - 220);
    dialog.show();
    auto* help = new THelpWindow(&dialog);
    help->ShowPage(QStringLiteral("index.html"));
    EXPECT_TRUE(free.contains(help->frameGeometry()))
        << testing::PrintToString(help->frameGeometry()) << " on " << testing::PrintToString(free);
    help->close();
}

// A dialog opened from another window stays above it (transient for it, also
// when it was made without a parent), and the opener is in front again once
// the dialog has closed.
TEST(WindowPlacement, ADialogStaysAboveTheWindowThatOpenedIt) {
    QWidget main;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QDialog settings, menu;
    const QWindow* settingsOver = nullptr;
    const QWindow* menuOver = nullptr;
    bool settingsInFrontAgain = false;
    {
        ScopedModalHook hook([&](QDialog& dialog) {
            if (&dialog == &menu) {
                menuOver = menu.windowHandle()->transientParent();
                return;
            }
            settingsOver = settings.windowHandle()->transientParent();
            ShowModal(menu);
            settingsInFrontAgain = QTest::qWaitForWindowActive(&settings, 1000);
        });
        ShowModal(settings);
    }
    EXPECT_EQ(settingsOver, main.windowHandle());
    EXPECT_EQ(menuOver, settings.windowHandle());
    EXPECT_TRUE(settingsInFrontAgain);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main, 1000));
}

class MainWindowMarks : public ProgramWindowsTest {};

TEST_F(MainWindowMarks, TheReminderMarkHasAPicture) {
    const auto* alarm = mainWindow->findChild<QLabel*>(QStringLiteral("AlarmImage"));
    ASSERT_NE(alarm, nullptr);
    const QPixmap picture = alarm->pixmap();
    ASSERT_FALSE(picture.isNull());
    // Something is drawn on it, not just a transparent square.
    const QImage image = picture.toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
    EXPECT_GT(opaque, image.width() * image.height() / 4);
}
