#pragma once
// The rights self-test: may this user create, write, read and delete a file
// in the data folder, and create, write, read and change a value in a
// settings file of its own beside the workstation settings?
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

// Per step: 0 not performed, 1 passed, 9 failed.
using RightsStepCodes = std::array<int, 4>;

struct [[nodiscard]] RightsPanelResult {
    RightsStepCodes steps{};
    // first step × 1000 + second × 100 + third × 10 + fourth; 0 when every step passed
    int errorCode = 0;
    bool sufficient() const { return steps[0] + steps[1] + steps[2] + steps[3] <= 4; }
};

// What a run reads back may be changed on its way (tests stand in a differing read-back).
using ReadBackFilter = std::function<QString(const QString&)>;

// "test_DDMMYYYY_HHhMMmSSs.txt" in folder (ending with "/").
QString RightsTestFileName(const QString& folder, const QDateTime& now);
// "rechtetest_DDMMYYYY_HHMMSS.ini", the file of the settings test.
QString RightsTestSettingsFileName(const QDateTime& now);

RightsPanelResult RunFileTest(const QString& folder, const ReadBackFilter& readBack = {});
RightsPanelResult RunRegistryTest(const QString& userName, const QString& computerName,
                                  const ReadBackFilter& readBack = {});

// " Gast", " Standardbenutzer", " Administrator", " --- (8)", " --- (%.4i)".
QString AccountTypeText(int privilege);
// The panels' result lines and the "?" explanations.
QString RightsResultText(const RightsPanelResult& r);
QString FileRightsExplanation(const QString& user, int code);
QString SettingsRightsExplanation(const QString& user, int code);
// "  nicht ausgeführt", "  in Ordnung", "  Fehler".
QString StepStatusText(int code);
