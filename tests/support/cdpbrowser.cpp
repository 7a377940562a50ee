#include "support/cdpbrowser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QProcess>

#include "support/testservers.h"
#include "support/testtime.h"

namespace {

// Starting Chromium costs seconds, a page a fraction of one: the browser
// stays for the whole program and gets each list of steps as one line.
QProcess* browser = nullptr;

void EndBrowser() {
    if (!browser) return;
    // The script ends its browser when its input ends.
    browser->closeWriteChannel();
    if (!browser->waitForFinished(TestWait(15000))) {
        browser->kill();
        browser->waitForFinished(TestWait(5000));
    }
    delete browser;
    browser = nullptr;
}

bool BrowserRuns() {
    if (browser && browser->state() == QProcess::Running) return true;
    static const bool endsWithTheApplication = [] {
        qAddPostRoutine(EndBrowser);
        return true;
    }();
    (void)endsWithTheApplication;
    delete browser;
    browser = new QProcess;
    browser->start(QStringLiteral("/usr/bin/python3"), {SupportScript(QStringLiteral("cdp_browser.py"))});
    return browser->waitForStarted(TestWait(10000));
}

}  // namespace

QJsonObject Browse(const QJsonArray& steps) {
    if (!BrowserRuns()) {
        ADD_FAILURE() << "the browser script did not start";
        return {};
    }
    browser->write(QJsonDocument(steps).toJson(QJsonDocument::Compact) + '\n');
    // The script answers within its own bounds, a browser that stalls ended
    // and the list run again in another: this only ends a script that hangs.
    const QDeadlineTimer deadline(TestWait(360000));
    while (!browser->canReadLine() && browser->state() == QProcess::Running && !deadline.hasExpired())
        browser->waitForReadyRead(int(deadline.remainingTime()));
    if (!browser->canReadLine()) {
        ADD_FAILURE() << "no answer from the browser: " << browser->readAllStandardError().toStdString();
        // A browser that hangs is ended; the next call starts another.
        browser->kill();
        browser->waitForFinished(TestWait(5000));
        return {};
    }
    const QJsonObject o = QJsonDocument::fromJson(browser->readLine()).object();
    EXPECT_FALSE(o.isEmpty() || o.contains("error"))
        << o["error"].toString().toStdString() << browser->readAllStandardError().toStdString();
    return o;
}
