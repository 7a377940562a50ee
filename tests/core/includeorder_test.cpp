// The subsystems under src/ form one order: a file includes headers of its own
// subsystem and of those below it, never of one above it or of a peer. Logic
// files include no window, and only the program's top (src/app) includes app/.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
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
