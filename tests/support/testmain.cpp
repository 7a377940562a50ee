#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/startup.h"
#include "session/session.h"
#include "webpublish/webpublishing.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // The tests see the locale the program sets at its start.
    UseGermanLocale();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("VELORIN"));
    return RUN_ALL_TESTS();
}
