/*
 * Reruns the current gtest case in a child process when it needs a different environment, such as
 * a primary screen of a given size. OnScreenOfSize compares the real screen with the wanted size,
 * writes a screen description for Qt's offscreen platform and passes it to RunCurrentTestInChild,
 * which starts this same executable filtered to the one test. A mark in the child's environment
 * makes a second mismatch there a failure instead of another child.
 */
#include "support/screensize.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include "support/testtime.h"

namespace {
const char* const kChildMark = "VELORIN_TEST_SCREEN_CHILD";
}

bool InTestChild() {
    return qEnvironmentVariableIsSet(kChildMark);
}

void RunCurrentTestInChild(const QStringList& settings) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Split at the first "=" only, so "QT_QPA_PLATFORM=offscreen:configfile=x" sets
    // QT_QPA_PLATFORM to "offscreen:configfile=x".
    for (const QString& setting : settings) env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    env.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    const bool ended = child.waitForFinished(TestWait(120000));
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAll();
    // The child must have run the test itself, not found it missing or skipped it.
    EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                output.contains("[  PASSED  ] 1 test."))
        << output.toStdString();
}

bool OnScreenOfSize(QSize size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->geometry().size() == size) return true;
    if (InTestChild()) {
        ADD_FAILURE() << "the child's screen did not take the size " << size.width() << " x "
                      << size.height();
        return false;
    }
    // Deleted on return, which comes after RunCurrentTestInChild has waited for the child that
    // reads the file.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << config.toStdString();
        return false;
    }
    f.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,)"
                           R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(size.width())
                .arg(size.height())
                .toUtf8());
    // Closing flushes the buffered text, so the child finds the whole description.
    f.close();

    RunCurrentTestInChild({QStringLiteral("QT_QPA_PLATFORM=offscreen:configfile=") + config});
    return false;
}
