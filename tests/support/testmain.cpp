#include <QApplication>
#include <gtest/gtest.h>

#include "core/forms/startup.h"
#include "session/session.h"
#include "webpublish/webpublishing.h"

#include <memory>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("VELORIN"));
    // Tests without the test base work on one session of their own.
    const auto session = std::make_unique<Session>();
    ActivateSession(*session);
    // The logic below the windows runs with its owners, as in the program.
    InstallStepOwners(*session);
    InstallSessionStepOwners(*session);
    InstallWebPublishOwners(*session);
    return RUN_ALL_TESTS();
}
