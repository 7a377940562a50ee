// Logic says why it failed and the caller decides how to tell it: no file of
// src/ outside the windows (forms/) and the program's top (src/app, main.cpp)
// calls a message or question function, or one of the telling forms of the
// store and the locks that windows may use.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>

namespace {

// The functions that put a message or question on the screen, and those that
// still do so for their callers.
const QRegularExpression& CallPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"re(\b(ShowMessageDialog|ShowNotice|AskUser|ShowPlainMessage|ShowNotYetAvailable|ShowRefusals?|TellRefusal|)re"
        R"re(ShowLockRefusal|ShowReadFailure|ShowDamagedFile|ShowIncompleteFile|ShowWriteFailure|)re"
        R"re(LoadDataFile|SaveDataFile|SaveListToFile|RereadDataFile|RereadTextFileOnce|AcquireLockFile|)re"
        R"re(ReleaseLockFile)\s*\(|\bLockFileGuard\s+\w+\s*[({]|messageWindow\s*->)re"));
    return pattern;
}
// A declaration or definition of such a function, not a call.
const QRegularExpression& DeclarationPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"re(^\s*(\[\[nodiscard\]\]\s*)?(virtual\s+)?(int|void|bool|Reread)\s+[\w:]+\s*\()re"));
    return pattern;
}

bool IsLogic(const QString& file) {
    return !file.startsWith(QLatin1String("app/")) && !file.contains(QLatin1String("/forms/")) &&
           file.contains(u'/');
}

struct Call {
    int line;
    QString text;
};

std::map<QString, std::vector<Call>> CallsInLogic() {
    const QDir root(QStringLiteral(VELORIN_SOURCE_DIR));
    std::map<QString, std::vector<Call>> calls;
    QDirIterator it(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = root.relativeFilePath(path);
        if (!IsLogic(file)) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            ADD_FAILURE() << "cannot read " << file.toStdString();
            continue;
        }
        int number = 0;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            ++number;
            const QString code = line.section(QStringLiteral("//"), 0, 0);
            if (DeclarationPattern().match(code).hasMatch()) continue;
            for (const QRegularExpressionMatch& m : CallPattern().globalMatch(code))
                calls[file].push_back({number, m.captured(0)});
        }
    }
    return calls;
}

TEST(MessageCalls, NoLogicFileTellsTheUserItself) {
    for (const auto& [file, found] : CallsInLogic())
        for (const Call& call : found)
            ADD_FAILURE() << "src/" << file.toStdString() << ":" << call.line << ": "
                          << call.text.toStdString() << " in a logic file: return the refusal, "
                          << "the window tells it";
}

}  // namespace
