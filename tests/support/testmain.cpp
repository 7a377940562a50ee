#include <QApplication>
#include <gtest/gtest.h>

#include "core/forms/startup.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("VELORIN"));
    // The logic below the windows runs with its owners, as in the program.
    InstallStepOwners();
    return RUN_ALL_TESTS();
}
