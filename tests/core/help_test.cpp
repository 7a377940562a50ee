// The help pages: the topic table against the help file, the local copy, and
// the copy a new data folder receives.
#include "core/help.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>

#include "core/datafolderchoice.h"
#include "support/testenv.h"

namespace {

const QString kName = QStringLiteral("viraruvevo_help.rcc");

class HelpTest : public VelorinTest {
  protected:
    QString common;  // the common application data folder, ends with "/"
    QString registered;
    // The help window: whether it is open, the pages it was asked to show and
    // what it was given to tell, in one order ("page:" before a page).
    struct FakeHelpWindow : HelpWindow {
        bool open = false;
        QStringList pages, told, seen;
        bool IsOpen() override { return open; }
        void Show(const QString& page) override {
            pages << page;
            seen << QStringLiteral("page:") + page;
        }
        void Tell(const QString& text) override {
            told << text;
            seen << text;
        }
    } window;

    void SetUp() override {
        VelorinTest::SetUp();
        common = tempRoot.path() + QStringLiteral("/common/");
        QDir().mkpath(common);
        session().helpWindow.Connect(window);
    }
    void TearDown() override {
        if (!registered.isEmpty())
            QResource::unregisterResource(registered, QString::fromLatin1(kHelpResourceRoot));
        session().helpWindow.Disconnect();
        VelorinTest::TearDown();
    }
    QString Local() const { return common + QStringLiteral("viraruvevo/") + kName; }
    static QByteArray BuiltIn() {
        QFile f(QString::fromLatin1(kBuiltInHelpFile));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes, const QDateTime& when) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.flush();  // else the close would stamp it anew
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    HelpOpenResult Open(int topic) { return OpenHelpTopic(window, topic, common, dataFolder, registered); }
};

TEST_F(HelpTest, EveryTopicOpensAnExistingPageAtAnExistingAnchor) {
    ASSERT_FALSE(BuiltIn().isEmpty());
    Write(DataPath(kName), BuiltIn(), QDateTime::currentDateTime());
    ASSERT_EQ(Open(0), HelpOpenResult::Shown);
    const QString root = QStringLiteral(":") + QString::fromLatin1(kHelpResourceRoot) + u'/';
    const QString start = QString::fromUtf8(Bytes(root + HelpStartPage()));
    for (int topic : HelpTopics()) {
        const QStringList parts = HelpPageOfTopic(topic).split(u'#');
        const QString page = QString::fromUtf8(Bytes(root + parts[0]));
        EXPECT_FALSE(page.isEmpty()) << topic;
        if (parts.size() > 1)
            EXPECT_TRUE(page.contains(QStringLiteral("name=\"%1\"").arg(parts[1]))) << topic;
        if (parts[0] != HelpStartPage())  // the start page links every page
            EXPECT_TRUE(start.contains(QStringLiteral("href=\"%1\"").arg(parts[0].mid(5)))) << topic;
    }
    EXPECT_EQ(HelpPageOfTopic(360), "html/vel360_cloud.htm");
    EXPECT_EQ(HelpPageOfTopic(901), "html/vel090_lokal.htm#lokall");
}

TEST_F(HelpTest, FirstUseCopiesTheFileAndOpensTheTopic) {
    Write(DataPath(kName), BuiltIn(), QDateTime::currentDateTime());
    EXPECT_EQ(Open(952), HelpOpenResult::Shown);
    // Told before the pages show, by the window and not from the help's logic.
    EXPECT_EQ(window.seen, QStringList({"Hilfe wurde erfolgreich auf PC eingerichtet !",
                                        "page:html/vel095_system.htm#backup"}));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(Bytes(Local()), BuiltIn());
    EXPECT_EQ(registered, Local());
    EXPECT_EQ(Open(12345), HelpOpenResult::Shown);  // the start page, the copy left alone
    EXPECT_EQ(window.pages, QStringList({"html/vel095_system.htm#backup", "html/vel010_inhalt.htm"}));
    EXPECT_EQ(window.told.size(), 1);
}

TEST_F(HelpTest, ANewerDataFolderCopyReplacesTheLocalOneAnOlderOrEqualDoesNot) {
    const QDateTime local = QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0));
    const std::pair<int, bool> cases[] = {{60, true}, {-60, false}, {0, false}};
    for (auto [seconds, replaced] : cases) {
        window.told.clear();
        // The registered file is mapped: give it back before it is rewritten in place.
        if (!registered.isEmpty())
            QResource::unregisterResource(registered, QString::fromLatin1(kHelpResourceRoot));
        registered.clear();
        Write(Local(), "kein Hilfe-Archiv", local);
        Write(DataPath(kName), BuiltIn(), local.addSecs(seconds));
        const HelpOpenResult r = Open(953);
        if (replaced) {
            EXPECT_EQ(r, HelpOpenResult::Shown);
            EXPECT_EQ(window.told, QStringList{"Lokale Hilfedatei wurde aktualisiert."});
            EXPECT_EQ(Bytes(Local()), BuiltIn());
        } else {
            // The local copy stays, and it is no help file: the step-6 failure.
            EXPECT_EQ(r, HelpOpenResult::NotRegistered) << seconds;
            EXPECT_EQ(window.told,
                      QStringList{"Hilfe-Bibliothek viraruvevo_help.rcc konnte nicht geöffnet werden !"});
            EXPECT_EQ(Bytes(Local()), "kein Hilfe-Archiv");
        }
    }
}

TEST_F(HelpTest, WithoutAnyHelpFileNothingOpens) {
    EXPECT_EQ(Open(10), HelpOpenResult::NoHelpFile);
    EXPECT_EQ(
        window.told,
        QStringList(
            {"Hilfe-Datei in VELORIN-Ordner wurde nicht gefunden.\n\nLokale Hilfe konnte nicht "
             "eingerichtet werden",
             "Im VELORIN-Ordner befindet sich keine Hilfedatei viraruvevo_help.rcc.\n\nKopieren Sie die "
             "Hilfedatei in den VELORIN-Ordner, falls diese dort fehlt.\n\n"}));
    EXPECT_TRUE(window.pages.isEmpty());
}

TEST_F(HelpTest, AnOpenHelpWindowIsNamedAndNothingIsLoaded) {
    Write(DataPath(kName), BuiltIn(), QDateTime::currentDateTime());
    window.open = true;
    EXPECT_EQ(Open(10), HelpOpenResult::AlreadyOpen);
    EXPECT_EQ(window.told, QStringList{"Hilfedatei viraruvevo_help.rcc ist bereits geöffnet !"});
    EXPECT_FALSE(QFileInfo::exists(Local()));
}

TEST_F(HelpTest, ATooLongCommonFolderOpensTheDataFolderCopy) {
    Write(DataPath(kName), BuiltIn(), QDateTime::currentDateTime());
    common = tempRoot.path() + u'/' + QString(171 - tempRoot.path().size(), u'x') + u'/';
    EXPECT_EQ(Open(10), HelpOpenResult::Shown);
    EXPECT_EQ(window.told, QStringList{"Zeichenlänge des lokalen Ordners ist zu groß ( max 170 Zeichen ) !"});
    EXPECT_EQ(registered, DataPath(kName));
}

TEST_F(HelpTest, TheLocationMessageNamesTheLocalCopy) {
    EXPECT_EQ(HelpFileLocationText(common), "Hilfedatei wurde nicht gefunden !");
    Write(Local(), BuiltIn(), QDateTime::currentDateTime());
    EXPECT_EQ(
        HelpFileLocationText(common),
        QStringLiteral("\nHilfedatei :  viraruvevo_help.rcc     in Ordner :  %1viraruvevo/\n").arg(common));
}

TEST_F(HelpTest, ANewDataFolderReceivesTheHelpFile) {
    const QString fresh = tempRoot.path() + QStringLiteral("/neu/");
    QDir().mkpath(fresh);
    std::vector<Refusal> told;
    // From the open folder.
    Write(DataPath(kName), "aus dem offenen Ordner", QDateTime::currentDateTime());
    EXPECT_TRUE(SetUpDefaultFiles(session(), fresh, told));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(Bytes(fresh + kName), "aus dem offenen Ordner");
    // No folder open yet: the program's own copy.
    QFile::remove(fresh + kName);
    session().dataFolder.path.clear();
    EXPECT_EQ(CopyHelpFileIntoNewFolder(fresh, session().dataFolder.path), HelpCopyResult::Copied);
    EXPECT_EQ(Bytes(fresh + kName), BuiltIn());
    // The open folder lacks it: the note, and set-up goes on.
    session().dataFolder.path = dataFolder;
    QFile::remove(DataPath(kName));
    const QString other = tempRoot.path() + QStringLiteral("/anders/");
    QDir().mkpath(other);
    EXPECT_TRUE(SetUpDefaultFiles(session(), other, told));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(RefusalText(told[0]),
              "Hilfedatei 'viraruvevo_help.rcc' fehlt und konnte daher nicht in den neuen Ordner kopiert "
              "werden.\n\nKopieren Sie die Datei mit dem Dateimanager in den neuen Ordner.");
    EXPECT_EQ(told[0].shownAs, ShownAs::MessageBox);
    EXPECT_TRUE(QFileInfo::exists(other + "dvma3.vld"));
    // Set up in the open folder itself: the program's own copy, no note.
    told.clear();
    EXPECT_TRUE(SetUpDefaultFiles(session(), dataFolder, told));
    EXPECT_EQ(Bytes(DataPath(kName)), BuiltIn());
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(messages.Shown().empty());
}

}  // namespace

// The cloud-mode page says what the main site's program must do for no save
// to be lost, what two computers changing one day meet, and how cloud mode
// goes off.
TEST_F(HelpTest, TheCloudPageSaysTheMainSitesPart) {
    Write(DataPath(kName), BuiltIn(), QDateTime::currentDateTime());
    ASSERT_EQ(Open(360), HelpOpenResult::Shown);
    const QString root = QStringLiteral(":") + QString::fromLatin1(kHelpResourceRoot) + u'/';
    const QString page = QString::fromUtf8(Bytes(root + HelpPageOfTopic(360)));
    for (const char* says : {"in der Reihenfolge ihrer laufenden Nummern", "0001 kommt also nach 9998",
                             "nie in der Reihenfolge ihrer Ankunft oder ihrer Dateizeiten",
                             "in die erste Zeile von dxnum.vld die zuletzt übernommene Nummer",
                             "bevor es die übernommenen Dateien entfernt",
                             "Die später übernommene Tageszeile ersetzt die andere",
                             "erst ausschalten, wenn keine Änderungsdatei"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(says))) << says;
}
