#pragma once
// Page steps run in headless Chromium through cdp_browser.py (see there for
// the kinds of step); the answer holds "results" and "dialogs".
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <initializer_list>

// Runs steps on a fresh page. One browser serves every call of the test
// program: it starts with the first call and ends with the application.
QJsonObject Browse(const QJsonArray& steps);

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
