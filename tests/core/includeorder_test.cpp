// The subsystems under src/ form one order: a file includes headers of its own
// subsystem and of those below it, never of one above it or of a peer. Logic
// files include no window, and only the program's top (src/app) includes app/.
// docs/architecture.md names the layers that include nothing of each other and
// every upward slot; both lists are read against the sources here.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

namespace {

// Lowest first; the subsystems of one entry are peers and include none of each other.
const std::vector<std::set<QString>> kLayers = {
    {QStringLiteral("platform")}, {QStringLiteral("core")},         {QStringLiteral("staff")},
    {QStringLiteral("office")},   {QStringLiteral("appointments")}, {QStringLiteral("recurring")},
    {QStringLiteral("planner")},  {QStringLiteral("printing")},     {QStringLiteral("vacation")},
    {QStringLiteral("timerec")},  {QStringLiteral("statistics")},   {QStringLiteral("exchange")},
    {QStringLiteral("website")},  {QStringLiteral("webpublish")},   {QStringLiteral("app")},
};

// The whole session joins every layer: its own files are not judged, and only
// the windows and src/app may include its header; logic takes its own layer.
const QString kSession = QStringLiteral("session");

int LayerOf(const QString& subsystem) {
    for (int i = 0; i < int(kLayers.size()); ++i)
        if (kLayers[i].count(subsystem)) return i;
    return -1;
}

struct Include {
    QString file;  // relative to src/
    int line;
    QString header;  // as written between the quotes
};

// Every quoted include of src/ but those of the session's files.
std::vector<Include> IncludesOfSources() {
    static const QRegularExpression kInclude(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"));
    const QDir root(QStringLiteral(VELORIN_SOURCE_DIR));
    std::vector<Include> includes;
    QDirIterator it(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = root.relativeFilePath(path);
        if (file.section(u'/', 0, 0) == kSession) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            ADD_FAILURE() << "cannot read " << file.toStdString();
            continue;
        }
        int line = 0;
        while (!f.atEnd()) {
            ++line;
            const QRegularExpressionMatch m = kInclude.match(QString::fromUtf8(f.readLine()));
            if (m.hasMatch()) includes.push_back({file, line, m.captured(1)});
        }
    }
    return includes;
}

const std::vector<Include>& Includes() {
    static const std::vector<Include> includes = IncludesOfSources();
    return includes;
}

// The subsystem a file of src/ or an included header belongs to; the program's
// main() beside the subsystems counts as the top.
QString SubsystemOf(const QString& path) {
    return path.contains(u'/') ? path.section(u'/', 0, 0) : QStringLiteral("app");
}
bool IsWindow(const QString& path) {
    return path.contains(QStringLiteral("/forms/"));
}

std::string Where(const Include& i) {
    return QStringLiteral("%1:%2: \"%3\"").arg(i.file).arg(i.line).arg(i.header).toStdString();
}

// What is wrong with an include; empty when nothing.
QString FaultOf(const Include& i) {
    const QString from = SubsystemOf(i.file);
    const QString to = SubsystemOf(i.header);
    if (to == kSession)
        return from == QLatin1String("app") || IsWindow(i.file)
                   ? QString()
                   : QStringLiteral("the whole session in a logic file");
    if (to == QLatin1String("app") && from != QLatin1String("app"))
        return QStringLiteral("app/ outside src/app");
    if (from != QLatin1String("app") && !IsWindow(i.file) && IsWindow(i.header))
        return QStringLiteral("a window in a logic file");
    if (from == to) return {};
    if (LayerOf(from) < 0) return QStringLiteral("%1 is not in the order").arg(from);
    if (LayerOf(to) < 0) return QStringLiteral("%1 is not in the order").arg(to);
    if (LayerOf(to) == LayerOf(from)) return QStringLiteral("%1 and %2 are peers").arg(from, to);
    if (LayerOf(to) > LayerOf(from)) return QStringLiteral("%1 is above %2").arg(to, from);
    return {};
}

// The rows of the table under a heading of docs/architecture.md, each as the
// names it holds in backticks, in their order; the header row is left out.
std::vector<QStringList> DocTableRows(const QString& heading) {
    QFile f(QStringLiteral(VELORIN_SOURCE_DIR "/../docs/architecture.md"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read docs/architecture.md";
        return {};
    }
    static const QRegularExpression kName(QStringLiteral("`([^`]+)`"));
    std::vector<QStringList> rows;
    bool inSection = false, pastHeader = false;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.startsWith(QLatin1String("## "))) inSection = line.mid(3).trimmed() == heading;
        if (!inSection || !line.startsWith(u'|')) continue;
        if (line.startsWith(QLatin1String("|---"))) {
            pastHeader = true;
            continue;
        }
        if (!pastHeader) continue;
        QStringList names;
        for (const QRegularExpressionMatch& m : kName.globalMatch(line)) names << m.captured(1);
        rows.push_back(names);
    }
    EXPECT_FALSE(rows.empty()) << "no table under \"## " << heading.toStdString() << "\"";
    return rows;
}

// Every file of src/ whose name matches one of patterns, read whole.
std::map<QString, QString> SourceTexts(const QStringList& patterns) {
    std::map<QString, QString> texts;
    const QDir root(QStringLiteral(VELORIN_SOURCE_DIR));
    QDirIterator it(root.path(), patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            texts[root.relativeFilePath(f.fileName())] = QString::fromUtf8(f.readAll());
    }
    return texts;
}

// Every pair of subsystems in the order, lower first, of which neither
// includes a header of the other.
std::set<std::pair<QString, QString>> PeersByIncludes() {
    std::set<std::pair<QString, QString>> uses;
    for (const Include& i : Includes()) {
        const QString from = SubsystemOf(i.file), to = SubsystemOf(i.header);
        if (from != to) uses.insert({from, to});
    }
    std::set<std::pair<QString, QString>> peers;
    const int app = LayerOf(QStringLiteral("app"));
    for (int low = 0; low < app; ++low)
        for (int high = low + 1; high < app; ++high)
            for (const QString& a : kLayers[low])
                for (const QString& b : kLayers[high])
                    if (!uses.count({a, b}) && !uses.count({b, a})) peers.insert({a, b});
    return peers;
}

}  // namespace

TEST(IncludeOrder, SourcesAreFound) {
    // A wrong source folder would pass every check below with nothing read.
    EXPECT_GT(Includes().size(), 1000u);
}

TEST(IncludeOrder, EveryIncludePointsDownwards) {
    for (const Include& i : Includes()) {
        const QString fault = FaultOf(i);
        EXPECT_TRUE(fault.isEmpty()) << Where(i) << ": " << fault.toStdString();
    }
}

TEST(IncludeOrder, FaultsAreNamed) {
    struct Case {
        const char* file;
        const char* header;
        bool fault;
    };
    const Case cases[] = {
        {"appointments/daystore.cpp", "appointments/monthfile.h", false},
        {"appointments/daystore.cpp", "core/catalogue.h", false},
        {"appointments/daystore.cpp", "session/session.h", true},
        {"appointments/forms/dayeditorform.cpp", "session/session.h", false},
        {"app/wiring.cpp", "session/session.h", false},
        {"appointments/daystore.cpp", "planner/tiles.h", true},
        {"vacation/vacationaccounts.cpp", "timerec/bookingfile.h", true},
        {"platform/clock.cpp", "core/catalogue.h", true},
        {"core/forms/modal.cpp", "core/catalogue.h", false},
        {"staff/forms/passwordform.cpp", "core/forms/modal.h", false},
        {"staff/passwords.cpp", "staff/forms/passwordform.h", true},
        {"staff/forms/passwordform.cpp", "app/mainform.h", true},
        {"app/startup.cpp", "webpublish/forms/webwindowform.h", false},
        {"main.cpp", "app/mainform.h", false},
        {"newpart/thing.cpp", "core/catalogue.h", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!FaultOf({QString::fromLatin1(c.file), 1, QString::fromLatin1(c.header)}).isEmpty(),
                  c.fault)
            << c.file << " including " << c.header;
}

TEST(IncludeOrder, PeersOfTheDocumentationIncludeNothingOfEachOther) {
    std::set<std::pair<QString, QString>> listed;
    for (const QStringList& row : DocTableRows(QStringLiteral("Peers")))
        for (int i = 1; i < row.size(); ++i) listed.insert({row[0], row[i]});
    const std::set<std::pair<QString, QString>> peers = PeersByIncludes();
    for (const auto& [low, high] : peers)
        EXPECT_TRUE(listed.count({low, high}))
            << "docs/architecture.md misses the peers " << low.toStdString() << ", " << high.toStdString();
    for (const auto& [low, high] : listed)
        EXPECT_TRUE(peers.count({low, high}))
            << "docs/architecture.md lists " << low.toStdString() << ", " << high.toStdString()
            << " as peers, but one includes the other or they are not in that order";
}

TEST(IncludeOrder, EveryUpwardSlotHasItsRowInTheDocumentation) {
    static const QRegularExpression kSlot(QStringLiteral(R"re(\bUpwardSlot<\s*(\w+)\s*,)re"));
    std::set<QString> slotInterfaces;
    for (const auto& [file, text] : SourceTexts({QStringLiteral("*.h")}))
        for (const QRegularExpressionMatch& m : kSlot.globalMatch(text))
            if (file != QLatin1String("core/upwardcalls.h")) slotInterfaces.insert(m.captured(1));
    EXPECT_GT(slotInterfaces.size(), 30u);
    std::set<QString> rows;
    for (const QStringList& row : DocTableRows(QStringLiteral("Calls upwards")))
        if (!row.isEmpty()) rows.insert(row[0]);
    for (const QString& slot : slotInterfaces)
        EXPECT_TRUE(rows.count(slot))
            << "docs/architecture.md has no row for the slot of " << slot.toStdString();
    for (const QString& row : rows)
        EXPECT_TRUE(slotInterfaces.count(row))
            << "docs/architecture.md has a row for " << row.toStdString() << ", which no UpwardSlot holds";
}
