/*
 * Keeps the shared record of web transfers: the coloured action log, the refusals waiting for the
 * window, the upload job list's lines and the busy guard. A refusal goes through LogRefusal, which
 * folds repeats within a block into one counted line and also queues it for the window until
 * TakeRefusalsToShow empties the queue. The list helpers work on plain "dir=" and "dat=" lines, so
 * a failure list has the same form as a job list. RunRefusalsIntoLog and WebBusyScope do their
 * closing work in their destructors, so their lifetime must span the run.
 */
#include "webpublish/webupload.h"

#include <QDir>
#include <algorithm>
#include <utility>

#include "core/busycursor.h"
#include "core/filestore.h"
#include "core/textcut.h"
#include "core/waysout.h"
#include "platform/clock.h"
#include "webpublish/webdatabase.h"
#include "webpublish/webprotection.h"
#include "webpublish/webpublishing.h"
#include "webpublish/webpublishsession.h"
#include "website/onlineentryphp.h"

void AppendWebLog(WebUploadState& state, const QString& text, LogColour colour) {
    for (const QString& line : text.split(u'\n')) {
        // A block begins with the line that names its button and ends with the rule.
        if (line == WebLogRule() || line.startsWith(QLatin1String("  > Schalter '")))
            state.blockRefusals.clear();
        state.log.push_back({line, colour});
    }
}

// Repeats are found by the text without its count: met twice and then with times 3, the line ends
// in "(5×)". An empty refusal or a count below 1 does nothing.
void LogRefusal(WebUploadState& state, const Refusal& refusal, int times) {
    if (!refusal || times < 1) return;
    const QString text = QStringLiteral("  ") + RefusalText(refusal).simplified();
    const auto counted = [&text](int count) {
        return count > 1 ? text + QStringLiteral(" (%1×)").arg(count) : text;
    };
    const auto met = state.blockRefusals.find(text);
    // The line may have gone with a trimmed or emptied log: then it is written anew.
    if (met != state.blockRefusals.end() && met->line < state.log.size() &&
        state.log[met->line].text.startsWith(text)) {
        met->count += times;
        state.log[met->line].text = counted(met->count);
        ++state.logEdits;
    } else {
        // The entry must be added after the append, because only then is size() - 1 this line's
        // position. simplified() has turned line breaks into spaces, so exactly one line was
        // added.
        AppendWebLog(state, counted(times), LogColour::Red);
        state.blockRefusals.insert(text, {state.log.size() - 1, times});
    }
    KeepRefusalToShow(state, refusal);
}

// Two refusals count as the same when their displayed texts are equal.
void KeepRefusalToShow(WebUploadState& state, const Refusal& refusal) {
    std::vector<Refusal>& kept = state.refusalsToShow;
    const QString text = RefusalText(refusal);
    const auto sameText = [&text](const Refusal& known) { return RefusalText(known) == text; };
    if (refusal && std::none_of(kept.begin(), kept.end(), sameText)) kept.push_back(refusal);
}

std::vector<Refusal> TakeRefusalsToShow(WebUploadState& state) {
    return std::exchange(state.refusalsToShow, {});
}

// Takes out what was waiting before the run, so that Log() finds only what the run itself met.
RunRefusalsIntoLog::RunRefusalsIntoLog(RefusalsMet& met, WebUploadState& state)
    : met_(met), state_(state), before_(met.Take()) {}

// The order matters: adding the earlier refusals back first would write them into this run's log.
RunRefusalsIntoLog::~RunRefusalsIntoLog() {
    Log();
    met_.Add(std::move(before_));
}

void RunRefusalsIntoLog::Log() {
    for (const MetRefusal& met : met_.Take()) LogRefusal(state_, met.refusal, met.count);
}

QString WebLogCopyText(const WebUploadState& state) {
    if (state.log.empty()) return QStringLiteral("\n\n\n\n               Keine Einträge vorhanden!");
    QStringList lines;
    for (const WebLogLine& line : state.log) lines << line.text;
    return lines.join(u'\n');
}

void WebTransferCancel::CancelTransfers() {
    session_.webPublish.uploads.CancelAll();
}

UploadProgress::UploadProgress(const QStringList& uploadList) {
    for (const QString& line : uploadList)
        if (line.startsWith(QLatin1String("dat="))) ++total_;
    // A tenth of the files, rounded up: 25 files give a step of 3. At least 1, so that the
    // remainder below never divides by zero.
    step_ = std::max(1, (total_ + 9) / 10);
}

QString UploadProgress::FileHandled(bool uploaded) {
    ++handled_;
    if (uploaded) ++uploaded_;
    if (handled_ % step_ != 0 && handled_ != total_) return {};
    // With 25 files a line is due after 3, 6 and so on to 24, and after 25. If files 4 to 6 fail,
    // the count is still 3 at the sixth and no line comes. shown_ starts at -1, so a first count
    // of 0 is reported.
    if (uploaded_ == shown_) return {};
    shown_ = uploaded_;
    return QStringLiteral("  %1 von %2 Dateien hochgeladen")
        .arg(QString::number(uploaded_), QString::number(total_));
}

QString UploadListValue(const QStringList& list, const QString& name, bool* found) {
    // The "=" belongs to the prefix, so a name does not match a longer one that begins with it.
    // The first matching line wins.
    const QString prefix = name + u'=';
    for (const QString& line : list) {
        if (!line.startsWith(prefix)) continue;
        if (found) *found = true;
        return line.mid(prefix.size());
    }
    if (found) *found = false;
    return QString();
}

// "dat=/rararidova/a/b.html" first adds "dir=/rararidova/a", then itself. The folder line is cut
// to 198 characters, "dir=" included, before the search for a duplicate.
void AddFailedFile(QStringList& failed, const QString& datLine) {
    const QString value = datLine.mid(4);
    const QString dirLine = LeftCharacters(QStringLiteral("dir=") + value.left(value.lastIndexOf(u'/')), 198);
    if (!failed.contains(dirLine)) failed << dirLine;
    if (!failed.contains(datLine)) failed << datLine;
}

void AddUntransferred(QStringList& failed, const QStringList& list, int from) {
    for (int i = std::max(0, from); i < list.size(); ++i) {
        const QString& line = list[i];
        if ((line.startsWith(QLatin1String("dir=")) || line.startsWith(QLatin1String("dat="))) &&
            !failed.contains(line))
            failed << line;
    }
}

// The slash keeps out files whose names merely end alike; a bare name without a folder does not
// match either.
bool IsAccessFilePath(const QString& remotePath) {
    return remotePath.endsWith(u'/' + kAccessFileName);
}

// Also false when the local file cannot be opened; target is then left untouched.
bool WriteMergedAccessFile(const QString& localFile, const QByteArray& serverCopy, const QString& target) {
    QFile local(localFile);
    if (!local.open(QIODevice::ReadOnly)) return false;
    return WriteFileWhole(target, WithAccessRules(local.readAll(), serverCopy));
}

QString LocalUploadPath(const QString& base, const QString& remotePath) {
    QString relative = remotePath;
    relative.replace(u'\\', u'/');
    for (const QChar c : relative)
        if (c.category() == QChar::Other_Control) return QString();
    // Compares whole path parts, after backslashes became slashes: "a/../b" is refused, while
    // "a..b" passes.
    if (relative.split(u'/').contains(QStringLiteral(".."))) return QString();
    QString root = base;
    root.replace(u'\\', u'/');
    while (root.endsWith(u'/')) root.chop(1);
    while (relative.startsWith(u'/')) relative.remove(0, 1);
    // Base "C:/web/" and "/rararidova/index.html" give "C:/web/rararidova/index.html". A path of
    // slashes alone names no file and gives an empty result.
    return relative.isEmpty() ? QString() : root + u'/' + relative;
}

WebBusyScope::WebBusyScope(int& flag) : flag_(flag) {
    if (flag_) return;
    flag_ = 1;
    taken_ = true;
    ShowBusyCursor(true);
}

WebBusyScope::~WebBusyScope() {
    if (!taken_) return;
    ShowBusyCursor(false);
    // After Keep() the cursor is restored but the flag stays 1, and further web actions are turned
    // away until other code sets it to 0.
    if (!keep_) flag_ = 0;
}
