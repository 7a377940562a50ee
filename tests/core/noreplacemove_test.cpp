// A move that must not replace: onto a free name it moves; a name that
// appears between the decision and the move (the hook makes it appear just
// before the system call) stays as it was, and so does the source; a source
// gone meanwhile is told as such. Both ways: the no-replace rename, and the
// link and unlink of a file system that lacks it.
#include "platform/noreplacemove.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    f.write(bytes);
}

TEST(NoReplaceMove, MovesOntoAFreeNameOnlyAndNeverOverAFileThatAppeared) {
    enum class Meanwhile { Nothing, TargetMade, SourceRemoved };
    const struct {
        Meanwhile meanwhile;
        NoReplaceMove result;
        QByteArray source, target;
    } cases[] = {
        {Meanwhile::Nothing, NoReplaceMove::Moved, "<none>", "moved"},
        {Meanwhile::TargetMade, NoReplaceMove::NameTaken, "moved", "made meanwhile"},
        {Meanwhile::SourceRemoved, NoReplaceMove::SourceGone, "<none>", "<none>"},
    };
    for (const bool byLink : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "link " << byLink << " case " << int(c.meanwhile));
            QTemporaryDir dir;
            const QString from = dir.filePath("s"), to = dir.filePath("t");
            Write(from, "moved");
            SetNoReplaceMoveHook([&](const QString& source, const QString& target) {
                EXPECT_EQ(source, from);
                EXPECT_EQ(target, to);
                if (c.meanwhile == Meanwhile::TargetMade) Write(to, "made meanwhile");
                if (c.meanwhile == Meanwhile::SourceRemoved) QFile::remove(from);
            });
            const NoReplaceMove result =
                byLink ? MoveWithoutReplacingByLink(from, to) : MoveWithoutReplacing(from, to);
            SetNoReplaceMoveHook({});
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(Bytes(from), c.source);
            EXPECT_EQ(Bytes(to), c.target);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(),
                      int(c.source != "<none>") + int(c.target != "<none>"));
        }
    }
}

// A replace of a file only while it is there: the file read is replaced and
// gone; one moved away just before the swap is not made anew, and the new
// file stays at its own name.
TEST(NoReplaceMove, ReplacesOnlyAFileStillThere) {
    for (const bool movedAway : {false, true}) {
        SCOPED_TRACE(movedAway);
        QTemporaryDir dir;
        const QString from = dir.filePath("s"), to = dir.filePath("t");
        Write(from, "new");
        Write(to, "read");
        SetNoReplaceMoveHook([&](const QString&, const QString&) {
            if (movedAway) ASSERT_TRUE(QFile::rename(to, dir.filePath("weg")));
        });
        const ExistingReplace result = ReplaceOnlyExisting(from, to);
        SetNoReplaceMoveHook({});
        EXPECT_EQ(result, movedAway ? ExistingReplace::TargetGone : ExistingReplace::Replaced);
        EXPECT_EQ(Bytes(to), movedAway ? "<none>" : "new");
        EXPECT_EQ(Bytes(from), movedAway ? "new" : "<none>");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), movedAway ? 2 : 1);
    }
}

// A target folder that is not there: a failure, not a source gone, and the
// source stays.
TEST(NoReplaceMove, IntoAMissingFolderFailsAndKeepsTheSource) {
    QTemporaryDir dir;
    const QString from = dir.filePath("s"), to = dir.filePath("fehlt/t");
    Write(from, "kept");
    EXPECT_EQ(MoveWithoutReplacing(from, to), NoReplaceMove::Failed);
    EXPECT_EQ(MoveWithoutReplacingByLink(from, to), NoReplaceMove::Failed);
    EXPECT_EQ(Bytes(from), "kept");
}

}  // namespace
