#pragma once
// Page steps run in headless Chromium through cdp_browser.py (see there for
// the kinds of step); the answer holds "results" and "dialogs".
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <initializer_list>

#include "support/testservers.h"
#include "support/testtime.h"

inline QJsonObject Browse(const QJsonArray& steps) {
    QTemporaryDir dir;
    QFile f(dir.filePath("steps.json"));
    f.open(QIODevice::WriteOnly);
    f.write(QJsonDocument(steps).toJson());
    f.close();
    QProcess p;
    p.start("/usr/bin/python3", {SupportScript("cdp_browser.py"), f.fileName()});
    p.waitForFinished(TestWait(120000));
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_FALSE(o.isEmpty()) << p.readAllStandardError().toStdString();
    return o;
}

// One step: {kind: value}, with the address text a "submit" waits for.
inline QJsonObject Step(const char* kind, const QString& value, const QString& wait = {}) {
    QJsonObject o{{kind, value}};
    if (!wait.isEmpty()) o["wait"] = wait;
    return o;
}

inline QJsonArray Steps(std::initializer_list<QJsonObject> steps) {
    QJsonArray a;
    for (const auto& s : steps) a.append(s);
    return a;
}
