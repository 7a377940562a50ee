/*
 * Runs a program through the installed runner if there is one, else through QProcess, which blocks
 * until the program ends.
 */
#include "platform/command.h"

#include <QProcess>

namespace {
CommandRunner& runner() {
    // Built on first use, so its state never depends on the order of static initialisation.
    static CommandRunner r;
    return r;
}
}  // namespace

void SetCommandRunner(CommandRunner r) {
    runner() = std::move(r);
}

int RunCommandAndWait(const QString& program, const QStringList& arguments) {
    if (runner()) return runner()(program, arguments);
    return QProcess::execute(program, arguments);
}

int RunPowerOffCommand() {
    return RunCommandAndWait(QStringLiteral("systemctl"), {QStringLiteral("poweroff")});
}
