/*
 * Tests how settings lines are read, changed and saved to dvconfig.vld, and how the appointment
 * kinds come out of such lines. SaveSettings takes the lock file, rereads the settings from disk,
 * applies the named changes, writes the result, leaves a change marker if wanted and removes its
 * lock. The tests prepare files and the session's list, make the call and then compare both with
 * what is expected. The kind tests need no file: they check letters, list positions and default
 * colours, and then the lists that LoadAppointmentKinds fills in the session.
 */
#include "core/foldersettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/colours.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

// GoogleTest constructs a new fixture for every test, so no settings list or file name carries
// over. It calls only the most derived SetUp, which is why the base one has to be called by hand.
class SettingsFileTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
    }
};

}  // namespace

// Each entry stands for one reading rule. Names match without regard to case, so "zeitraum_von"
// also finds "ZEITRAUM_VON", while values such as "An" are compared exactly.
TEST_F(SettingsFileTest, ReadingRulesOfTheSettingsList) {
    const StringList list{"Alle5min=",      "ZEITRAUM_VON= 12abc", "zeitraum_von=3",
                          "rechnen=x",      "ganztags_std=7.75h",  "ohne",
                          "farbe1=clRed",   "farbe2=$4080FF",      "farbe3=8421504",
                          "farbe4=Kirsche", "schalter=An",         "ein=an"};
    const SettingsReader r(list);
    EXPECT_FALSE(r.Switch("alle5min", true));  // a line with an empty value is off
    EXPECT_TRUE(r.Switch("fehlt", true));
    EXPECT_FALSE(r.Switch("schalter", true));  // only exactly "an"
    EXPECT_TRUE(r.Switch("EIN", false));
    EXPECT_EQ(r.Integer("zeitraum_von", 7), 12);  // the first line wins, read like atoi
    // A line that is present but holds no number reads as 0. The default of 7 is kept for a name
    // that is missing altogether, as the next check shows.
    EXPECT_EQ(r.Integer("rechnen", 7), 0);
    EXPECT_EQ(r.Integer("fehlt", 7), 7);
    // Reading stops at the first character that does not belong to the number, so the "h" of
    // "7.75h" does no harm.
    EXPECT_DOUBLE_EQ(r.Decimal("ganztags_std", 8.0), 7.75);
    EXPECT_DOUBLE_EQ(r.Decimal("rechnen", 8.0), 0.0);
    EXPECT_FALSE(r.Has("ohne"));  // a line without "=" never matches
    EXPECT_EQ(r.Colour("farbe1", 0), Colour::Red);
    // Colours hold blue in the high byte and red in the low one: $4080FF is 64 * 65536 + 128 * 256
    // + 255 = 4227327. The conversion to QColor below therefore gives red 255, green 128, blue 64.
    EXPECT_EQ(r.Colour("farbe2", 0), 4227327);
    EXPECT_EQ(r.Colour("farbe3", 0), 8421504);
    // A word that is neither a known colour name nor a number gives the caller's default, unlike
    // Integer, which would read it as 0.
    EXPECT_EQ(r.Colour("farbe4", 77), 77);
    EXPECT_EQ(ToQColor(4227327), QColor(255, 128, 64));
    EXPECT_EQ(FromQColor(QColor(10, 58, 150)), kFrameColourStandard);
}

// SetSettingLine touches only the first line whose name matches in any case. A changed line keeps
// its place, an unknown name is added at the end, and an empty value removes an existing line but
// adds "neu=" when there was none to remove.
TEST_F(SettingsFileTest, ChangingALineOfTheList) {
    struct Case {
        const char* name;
        const char* value;
        QStringList expected;
    };
    const Case cases[] = {
        {"terminart1", "Extern", {"a=1", "terminart1=Extern", "TERMINART1=zwei", "z=9"}},
        {"terminart1", "", {"a=1", "TERMINART1=zwei", "z=9"}},  // an empty value removes the first line
        {"neu", "wert", {"a=1", "terminart1=eins", "TERMINART1=zwei", "z=9", "neu=wert"}},
        {"neu", "", {"a=1", "terminart1=eins", "TERMINART1=zwei", "z=9", "neu="}},
    };
    for (const Case& c : cases) {
        // The list is built anew for each case, because SetSettingLine changes it in place.
        StringList list{"a=1", "terminart1=eins", "TERMINART1=zwei", "z=9"};
        SetSettingLine(list, c.name, c.value);
        EXPECT_EQ(list.Lines(), c.expected) << c.name << "=" << c.value;
    }
}

TEST_F(SettingsFileTest, WriterLocksRereadsChangesSavesMarksAndUnlocks) {
    WriteDataFile("dvconfig.vld", {"dbversion=13081", "fremd=bleibt", "alle5min=an", "zeitraum_von=7"});
    session().folderSettings.settingsLines =
        StringList{"dbversion=13081", "veraltet=1"};  // stale: the file counts
    session().changeFiles.changeNotes = StringList{"Änderung in Optionen"};

    // The three changes cover the three outcomes: "alle5min" is replaced in place, "zeitraum_von"
    // is removed by its empty value, and "terminart1" is appended.
    const MarkedSave saved =
        SaveSettings(session(), {{"alle5min", "aus"}, {"zeitraum_von", ""}, {"terminart1", "Extern"}});
    ASSERT_TRUE(saved.saved);
    EXPECT_FALSE(saved.refusal);

    // "fremd" survives because the lines come from the fresh read, and "veraltet" is gone because
    // the session's old list is replaced rather than merged.
    const QStringList expected{"dbversion=13081", "fremd=bleibt", "alle5min=aus", "terminart1=Extern"};
    EXPECT_EQ(ReadRaw("dvconfig.vld"), Utf8FileBytes(expected));
    EXPECT_EQ(session().folderSettings.settingsLines.Lines(), expected);
    EXPECT_EQ(ReadRaw("dvchange.vld"), Utf8FileBytes({"Änderung in Optionen"}));
    EXPECT_FALSE(QFileInfo::exists(DataPath("~dvconfig.vld")));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(SettingsFileTest, WriterWithoutMarkerLeavesTheChangeMarkerAlone) {
    WriteDataFile("dvconfig.vld", {"dbversion=13081"});
    // The last argument turns the change marker off. The settings are written as usual, but no
    // dvchange.vld appears.
    ASSERT_TRUE(SaveSettings(session(), {{"version_akt", "12.03.24"}}, false).saved);
    EXPECT_EQ(ReadRaw("dvconfig.vld"), Utf8FileBytes({"dbversion=13081", "version_akt=12.03.24"}));
    EXPECT_FALSE(QFileInfo::exists(DataPath("dvchange.vld")));
}

TEST_F(SettingsFileTest, HeldLockRefusesAndChangesNothing) {
    WriteDataFile("dvconfig.vld", {"dbversion=13081"});
    // The lock is nothing but the existence of this file, so an empty one is enough to stand for
    // another workstation's lock.
    WriteDataFile("~dvconfig.vld", {});
    const QByteArray before = ReadRaw("dvconfig.vld");

    const MarkedSave held = SaveSettings(session(), {{"alle5min", "aus"}});
    EXPECT_FALSE(held.saved);
    EXPECT_EQ(
        RefusalText(held.refusal),
        "Datei ist momentan gesperrt ! ( ~dvconfig.vld )\n\nBitte versuchen Sie es gleich noch einmal.");
    EXPECT_EQ(ReadRaw("dvconfig.vld"), before);
    EXPECT_TRUE(QFileInfo::exists(DataPath("~dvconfig.vld")));  // another's lock stays
    EXPECT_FALSE(QFileInfo::exists(DataPath("dvchange.vld")));
}

TEST_F(SettingsFileTest, FailedRereadKeepsTheListAndWritesNothing) {
    // Reading fails here although something exists under the name. That must not be taken for a
    // missing file, which would start an empty list and lose the settings.
    QDir().mkpath(DataPath("dvconfig.vld"));  // a folder in the file's place cannot be read
    session().folderSettings.settingsLines = StringList{"dbversion=13081"};

    const MarkedSave unread = SaveSettings(session(), {{"alle5min", "aus"}});
    EXPECT_FALSE(unread.saved);

    EXPECT_EQ(session().folderSettings.settingsLines.Lines(), QStringList{"dbversion=13081"});
    // The lock was taken before the read failed, so it has to be released on this path too.
    EXPECT_FALSE(QFileInfo::exists(DataPath("~dvconfig.vld")));
    EXPECT_FALSE(QFileInfo::exists(DataPath("dvchange.vld")));
    EXPECT_TRUE(RefusalText(unread.refusal).endsWith("[Err15a]"));
}

TEST_F(SettingsFileTest, MissingFileStartsFromAnEmptyList) {
    // The list in the session must not stand in for the missing file: "dbversion" does not reach
    // the new file, which holds only the change.
    session().folderSettings.settingsLines = StringList{"dbversion=13081"};
    ASSERT_TRUE(SaveSettings(session(), {{"firma", "Muster GmbH"}}).saved);
    EXPECT_EQ(ReadRaw("dvconfig.vld"), Utf8FileBytes({"firma=Muster GmbH"}));
}

// ---- Appointment kinds -----------------------------------------------------------

TEST(AppointmentKinds, LettersAndListPositions) {
    EXPECT_EQ(KindLetter(1), u'E');
    EXPECT_EQ(KindLetter(4), u'G');
    EXPECT_EQ(KindLetter(12), u'R');
    EXPECT_EQ(KindLetter(20), u'W');
    // Kinds end at 20. A number beyond gives a null character, and in the other direction an
    // unknown letter gives 0, which is no kind number.
    EXPECT_TRUE(KindLetter(21).isNull());
    EXPECT_EQ(KindNumberOfLetter(u'U'), 5);
    EXPECT_EQ(KindNumberOfLetter(u'W'), 20);
    EXPECT_EQ(KindNumberOfLetter(u'Q'), 0);

    // Kinds 4 to 6 (G, U, K) never recur and are left out of the recurring list. Items 0 to 2 are
    // thus kinds 1 to 3, and from item 3 on the kind is item + 4: R is kind 12 and item 8, W is
    // kind 20 and item 16.
    const std::pair<char16_t, int> recurring[] = {{u'E', 0},  {u'S', 2},  {u'O', 3},  {u'R', 8},  {u'L', 9},
                                                  {u'W', 16}, {u'G', -1}, {u'U', -1}, {u'K', -1}, {u'Q', -1}};
    for (const auto& [letter, item] : recurring) {
        EXPECT_EQ(RecurringItemOfLetter(QChar(letter)), item) << char(letter);
        if (item >= 0) EXPECT_EQ(KindLetter(KindNumberOfRecurringItem(item)), QChar(letter)) << char(letter);
    }
    EXPECT_EQ(KindNumberOfRecurringItem(3), 7);  // a recurring appointment of kind 7 is item 3
}

// MissingKind gives the values for a kind without settings lines, StandardKind the suggested ones.
// They agree for kinds 1 to 6. Kinds 7 to 12 show "..." in gray on light gray while missing, but
// have a proper name and colour as standard.
TEST(AppointmentKinds, DefaultsAndStandardValues) {
    struct Case {
        int n;
        const char* missingName;
        int missingColour, missingText;
        const char* standardName;
        int standardColour;
    };
    const Case cases[] = {
        {1, "Externer Termin", 0, 16777215, "Externer Termin", 0},
        {2, "Interner Termin", 8421504, 16777215, "Interner Termin", 8421504},
        {3, "Sonstiges", 32768, 16777215, "Sonstiges", 32768},
        {4, "Gleitfrei", 4227327, 16777215, "Gleitfrei", 4227327},
        {5, "Urlaub", 255, 16777215, "Urlaub", 255},
        {6, "Krank", 8388736, 16777215, "Krank", 8388736},
        {7, "...", 14211288, 8421504, "Fortbildung", 16744448},
        {8, "...", 14211288, 8421504, "Urlaub geplant", 12615935},
        {9, "...", 14211288, 8421504, "Homeoffice", 12615808},
        {10, "...", 14211288, 8421504, "Werkstatt", 8404992},
        {11, "...", 14211288, 8421504, "Archiv", 4873762},
        {12, "...", 14211288, 8421504, "Labor", 47031},
        {13, nullptr, 0, 0, "...", 12632256},
        {20, nullptr, 0, 0, "...", 12632256},
    };
    for (const Case& c : cases) {
        // Kinds 13 and 20 have no expected missing values in the table. The null name skips those
        // checks, and the zeros beside it are only fillers.
        if (c.missingName) {
            const KindDefaults m = MissingKind(c.n);
            EXPECT_EQ(m.name, QString::fromUtf8(c.missingName)) << c.n;
            EXPECT_EQ(m.colour, c.missingColour) << c.n;
            EXPECT_EQ(m.textColour, c.missingText) << c.n;
        }
        const KindDefaults s = StandardKind(c.n);
        EXPECT_EQ(s.name, QString::fromUtf8(c.standardName)) << c.n;
        EXPECT_EQ(s.colour, c.standardColour) << c.n;
        EXPECT_EQ(s.textColour, 16777215) << c.n;
    }
}

TEST_F(SettingsFileTest, KindListsFromTheSettings) {
    LoadAppointmentKinds(session().folderSettings, StringList{"dbversion=13081"});
    // A reference, not a copy, so the checks after the second load see the replaced lists.
    const FolderSettings& z = session().folderSettings;
    EXPECT_EQ(z.KindNames.Lines(),
              (QStringList{"Externer Termin", "Interner Termin", "Sonstiges", "Gleitfrei", "Urlaub", "Krank",
                           "...", "...", "...", "...", "...", "..."}));
    // The lists count from 0 and the kinds from 1, so index 6 is kind 7.
    EXPECT_EQ(z.KindColour[6], 14211288);
    EXPECT_EQ(z.KindTextColour[6], Colour::Gray);
    EXPECT_EQ(z.KindColour[12], Colour::Silver);  // kind 13 keeps its design colours
    EXPECT_EQ(z.frameColour, kFrameColourMissing);
    EXPECT_EQ(KindName(session().folderSettings, 11), "...");
    // Only twelve names are loaded. An index past the end gives an empty name instead of an error.
    EXPECT_EQ(KindName(session().folderSettings, 12), QString());

    // Whatever the names, the absence kinds never recur; a reload replaces the lists.
    LoadAppointmentKinds(
        session().folderSettings,
        StringList{"terminart4=Frei", "terminart5=Ferien", "terminart6=Krank!", "terminart7=Kurs",
                   "terminart1=", "farbe7=clRed", "vfarbe7=16777215", "rahmenfarbe=9845258"});
    EXPECT_EQ(z.KindNames.Count(), 12);
    // The empty line counts as an answer, so the name stays empty and "Externer Termin" does not
    // return.
    EXPECT_EQ(z.KindNames[0], QString());  // a line with an empty name
    // Kinds 4, 5 and 6 are dropped by number, not by name, which leaves 12 - 3 = 9 entries with
    // "Kurs", kind 7, at item 3.
    EXPECT_EQ(z.RecurringKindNames.Lines(),
              (QStringList{"", "Interner Termin", "Sonstiges", "Kurs", "...", "...", "...", "...", "..."}));
    EXPECT_EQ(z.KindColour[6], Colour::Red);
    EXPECT_EQ(z.KindTextColour[6], Colour::White);
    EXPECT_EQ(z.frameColour, kFrameColourStandard);
}
