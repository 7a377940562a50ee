// What is refused and met where no caller waits: kept once with a count, a
// lock left behind by a scope, and every result that carries a refusal
// marked so that a plain discard draws the compiler's warning.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "core/catalogue.h"
#include "core/lockfiles.h"
#include "core/refusal.h"
#include "support/testenv.h"

namespace {

class RefusalsTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
    }
};

TEST_F(RefusalsTest, RefusalsMetKeepsEachOnceWithHowOftenInTheOrderFirstMet) {
    const Refusal locked = Refusal::Of(RefusalReason::LockHeld, QStringLiteral("~dvtproto.vld"));
    const Refusal damaged = Refusal::Of(RefusalReason::Damaged, QStringLiteral("dv202403.vld"));
    const Refusal otherLock = Refusal::Of(RefusalReason::LockHeld, QStringLiteral("~dvwebdb.vld"));
    RefusalsMet met;
    for (int entry = 0; entry < 500; ++entry) met.Add({locked, damaged, locked});
    met.Add(Refusal());  // nothing refused: nothing kept
    met.Add(otherLock);
    met.Add(std::vector<MetRefusal>{{damaged, 3}});
    const std::vector<MetRefusal> taken = met.Take();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].refusal, locked);
    EXPECT_EQ(taken[0].count, 1000);
    EXPECT_EQ(taken[1].refusal, damaged);
    EXPECT_EQ(taken[1].count, 503);
    EXPECT_EQ(taken[2].refusal, otherLock);
    EXPECT_EQ(taken[2].count, 1);
    EXPECT_TRUE(met.Empty());

    met.Add({damaged, locked, damaged});
    EXPECT_EQ(met.TakeFirst(), damaged);
    EXPECT_EQ(met.TakeFirst(), locked);
    EXPECT_FALSE(met.TakeFirst().Refused());
}

// A scope's lock that cannot be deleted at its end stays in the way of every
// workstation: the user hears of it, as of a lock released by hand.
TEST_F(RefusalsTest, ALockItsScopeCannotGiveBackWaitsForTheUser) {
    const QString name = session().catalogue.DepartmentLockName;
    {
        const HeldLock lock(session(), name);
        ASSERT_TRUE(lock.Held());
        // In its place now something that no file deletion removes.
        ASSERT_TRUE(QFile::remove(DataPath(name)));
        ASSERT_TRUE(QDir().mkpath(DataPath(name) + QStringLiteral("/inhalt")));
    }
    const std::vector<MetRefusal> met = session().refusalsMet.Take();
    ASSERT_EQ(met.size(), 1u);
    EXPECT_EQ(RefusalText(met[0].refusal),
              DataPath(name) + QStringLiteral("\n\nkonnte nicht gelöscht werden !"));
    ASSERT_TRUE(QDir(DataPath(name)).removeRecursively());

    {
        const HeldLock given(session(), name);
        ASSERT_TRUE(given.Held());
    }
    EXPECT_TRUE(session().refusalsMet.Empty());
    EXPECT_FALSE(QFileInfo::exists(DataPath(name)));
}

// Every header's functions and result types, read as text.
struct Declarations {
    QString file;
    QString text;  // without line comments
};

std::vector<Declarations> Headers() {
    std::vector<Declarations> out;
    const QDir root(QStringLiteral(VELORIN_SOURCE_DIR));
    QDirIterator it(root.path(), {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (QString& line : lines) line = line.section(QStringLiteral("//"), 0, 0);
        out.push_back({root.relativeFilePath(f.fileName()), lines.join(u'\n')});
    }
    return out;
}

// A type that carries a refusal, or a list of them, as a member, and whether
// the type itself is [[nodiscard]].
std::map<QString, bool> TypesCarryingARefusal(const std::vector<Declarations>& headers) {
    static const QRegularExpression type(
        QStringLiteral(R"re(^(?:struct|class)\s+(\[\[nodiscard\]\]\s+)?(\w+)\b[^;{]*\{)re"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression member(
        QStringLiteral(
            R"re(^\s+(?:const\s+)?(?:Refusal|std::vector<Refusal>|Outcome<[^;]*>)\s+\w+\s*(?:[={][^;]*)?;)re"),
        QRegularExpression::MultilineOption);
    std::map<QString, bool> out;
    for (const Declarations& h : headers) {
        for (const QRegularExpressionMatch& m : type.globalMatch(h.text)) {
            const qsizetype end = h.text.indexOf(QStringLiteral("\n};"), m.capturedEnd());
            if (member.match(h.text.mid(m.capturedEnd(), end - m.capturedEnd())).hasMatch())
                out[m.captured(2)] = m.capturedLength(1) > 0;
        }
    }
    return out;
}

TEST(RefusalResults, EveryFunctionThatHandsARefusalOnIsNodiscard) {
    const std::vector<Declarations> headers = Headers();
    QStringList returned{QStringLiteral(R"(std::vector<Refusal>)")};
    for (const auto& [name, markedItself] : TypesCarryingARefusal(headers))
        if (!markedItself) returned << name;
    const QRegularExpression function(
        QStringLiteral(
            R"re(^[ \t]*(\[\[nodiscard\]\][ \t]*)?(?:(?:virtual|static|inline)\s+)*(%1)\s+[\w:]+\s*\()re")
            .arg(returned.join(u'|')),
        QRegularExpression::MultilineOption);
    for (const Declarations& h : headers)
        for (const QRegularExpressionMatch& m : function.globalMatch(h.text))
            if (m.capturedLength(1) == 0)
                ADD_FAILURE() << "src/" << h.file.toStdString() << ":"
                              << h.text.left(m.capturedStart()).count(u'\n') + 1 << ": "
                              << m.captured(0).trimmed().toStdString()
                              << " returns a refusal: mark it [[nodiscard]] (or its type)";
}

}  // namespace
