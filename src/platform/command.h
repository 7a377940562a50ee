#pragma once
// System commands run directly (no shell) and waited for. Tests install a
// runner of their own, so that nothing is really run.
#include <QString>
#include <QStringList>
#include <functional>

// Runs program with arguments and returns its exit code; -2 when it could
// not be started, -1 when it crashed.
using CommandRunner = std::function<int(const QString& program, const QStringList& arguments)>;

int RunCommandAndWait(const QString& program, const QStringList& arguments);
// An empty runner restores the real one.
void SetCommandRunner(CommandRunner runner);

// The system's power-off: "systemctl poweroff".
int RunPowerOffCommand();
