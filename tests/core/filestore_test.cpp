/*
 * Checks how data files are read and written: line breaks, encodings, the enciphered one-line
 * container, refusals and reading ahead. Loading turns bytes into text by the byte-order mark,
 * recognises a container by its trailer and deciphers it with a code number the session knows;
 * saving goes the opposite way. The session carries the state between the two, above all the
 * current code number, which loading an older container changes. A result of 1 means taken,
 * including for an absent file, and 0 means refused. Many tests start with a list holding "alt" to
 * see whether a refusal left it alone.
 */
#include "core/filestore.h"

#include <QDir>
#include <QFile>

#include "core/filereread.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "platform/clock.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

const QString kTooLargeRead = QStringLiteral("Codierungszahl ist zu groß");
const QString kRefused = QStringLiteral(
    "Die Termindaten sind verschlüsselt und können\nvon dieser Programmversion nicht eingelesen werden!");

class FileStoreTest : public VelorinTest {
  protected:
    // Puts exactly these bytes on disk, with no mark or line break added, so that damaged content
    // can be made. The file is closed when f goes out of scope, before a test reads it.
    void WriteRaw(const QString& name, const QByteArray& bytes) {
        QFile f(DataPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Saves lines enciphered with the given code number, leaving the workstation's number as it was.
    void SaveEnciphered(const QString& name, const QStringList& lines, int code) {
        // SaveDataFile takes the code number from the session, so it is swapped for the one save.
        // Enciphering stays switched on afterwards, and later saves of the same test rely on that.
        const int own = session().cipher.codeNumber;
        session().cipher.codeNumber = code;
        session().folderSettings.encipherAppointmentFiles = true;
        // A copy is saved because an enciphered save replaces the content of the list it is given
        // with the container.
        StringList l(lines);
        ASSERT_EQ(SaveDataFile(session(), DataPath(name), l), 1);
        session().cipher.codeNumber = own;
    }
};

}  // namespace

TEST(FileStoreText, IsDigitString) {
    // The answer has three values: 1 for digits alone and also for an empty text, -1 when a minus
    // comes first, 0 for anything else. A minus at the end, as in "12-", is an ordinary wrong
    // character.
    const std::pair<const char*, int> cases[] = {
        {"", 1}, {"2024", 1}, {"0", 1}, {"-12", -1}, {"-", -1}, {"20a4", 0}, {" 12", 0}, {"12-", 0},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(IsDigitString(QString::fromLatin1(text)), want) << text;
}

TEST(FileStoreText, CipherRoundTripsEveryUnit) {
    QString all(0x10000, Qt::Uninitialized);
    // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
    // not end.
    for (int u = 0; u <= 0xFFFF; ++u) all[u] = QChar(char16_t(u));
    // With code 0 no letter is rotated, yet the text still has to differ from the plain one, as
    // the complement is applied all the same.
    for (int code : {0, kDefaultCipherCodeNumber, kDefaultOlderCipherCodeNumber, 54}) {
        const QString cipher = EncipherText(CipherSettings{}, all, code);
        EXPECT_NE(cipher, all);
        EXPECT_EQ(DecipherText(CipherSettings{}, cipher, code), all) << code;
    }
    // Every unit is complemented; letters of the alphabet are rotated first.
    EXPECT_EQ(EncipherText(CipherSettings{}, QStringLiteral("#"), 5), QString(QChar(char16_t(~u'#'))));
    const QString a = DefaultCipherAlphabet();
    // Rotation moves a letter forward by the code number and wraps at the end. With 5, the first
    // letter becomes a[5]; the last, at index n - 1, reaches n + 4 and so a[4]. The '#' above is
    // not rotated: 0x0023 simply becomes 0xFFDC.
    EXPECT_EQ(EncipherText(CipherSettings{}, a.mid(0, 1), 5), QString(QChar(char16_t(~a[5].unicode()))));
    EXPECT_EQ(EncipherText(CipherSettings{}, a.right(1), 5), QString(QChar(char16_t(~a[4].unicode()))));
}

TEST_F(FileStoreTest, MissingFileGivesEmptyListWithoutNotice) {
    StringList list{QStringLiteral("alt")};
    // Nothing was written under this name. An absent file is a success that empties the list, so a
    // month without entries needs no special handling; a file of zero bytes, tried next, gives the
    // same.
    EXPECT_EQ(LoadDataFile(session(), DataPath("dv202403.vld"), list), 1);
    EXPECT_TRUE(list.IsEmpty());
    WriteRaw("leer.vld", QByteArray());
    list.Add(QStringLiteral("alt"));
    EXPECT_EQ(LoadDataFile(session(), DataPath("leer.vld"), list), 1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(FileStoreTest, UnreadableFileKeepsListAfterThreeTries) {
    // A folder in the file's place cannot be read, not even by root.
    const QString name = QStringLiteral("dv_ein_sehr_langer_dateiname_zum_testen.vld");
    ASSERT_TRUE(QDir().mkpath(DataPath(name)));
    StringList list{QStringLiteral("alt=1")};
    const QDateTime before = Clock::Now();
    EXPECT_EQ(LoadDataFile(session(), DataPath(name), list), 0);
    // A failed read must leave the list alone. An emptied one would look just like an absent file,
    // and the caller could save it.
    EXPECT_EQ(list.Lines(), QStringList{"alt=1"});
    // Each of the three tries costs a second on the program's clock, so a file that is only
    // briefly in use gets another chance before the notice appears.
    EXPECT_EQ(before.secsTo(Clock::Now()), 3);
    // The notice shows the first 30 characters of the file name, here up to "dateiname_z".
    EXPECT_EQ(
        messages.Texts(),
        QStringList{
            "Zugriffsfehler\n\nDatei dv_ein_sehr_langer_dateiname_z konnte nicht gelesen werden [Err15a]"});
}

TEST_F(FileStoreTest, UnwritableFileGivesItsNoticeAndLeavesNoTrace) {
    const QString name = QStringLiteral("dvkonfiguration_mit_langem_namen.vld");
    ASSERT_TRUE(QDir().mkpath(DataPath(name)));
    // The code in brackets tells which routine failed: TryErr45 for the plain list save, Err25a
    // for the data file save. Enciphering makes no difference to it.
    const struct {
        bool crypt;
        bool dataFile;
        const char* code;
    } cases[] = {{false, false, "TryErr45"}, {false, true, "Err25a"}, {true, true, "Err25a"}};
    for (const auto& c : cases) {
        messages.Clear();
        session().folderSettings.encipherAppointmentFiles = c.crypt;
        StringList list{QStringLiteral("a=1")};
        const QDateTime before = Clock::Now();
        EXPECT_EQ(
            c.dataFile ? SaveDataFile(session(), DataPath(name), list) : SaveListToFile(DataPath(name), list),
            0);
        EXPECT_EQ(before.secsTo(Clock::Now()), 3);
        EXPECT_EQ(messages.Texts(),
                  QStringList{QStringLiteral("Zugriffsfehler\n\nDatei dvkonfiguration_mit_langem_nam "
                                             "konnte nicht gespeichert werden [%1]")
                                  .arg(QLatin1String(c.code))})
            << c.code;
    }
    // No half-written temporary file is left beside it.
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files), QStringList());
}

TEST_F(FileStoreTest, WritesBomAndCrLfAfterEveryLine) {
    EXPECT_EQ(SaveListToFile(DataPath("dvabt.vld"), StringList{"Vertrieb=x", "Grüße=255", ""}), 1);
    // Each line ends in CR LF, the empty third one too, which is why two breaks close the file.
    // The literal is split before "e=255" because the e would otherwise join the hex escape.
    EXPECT_EQ(ReadRaw("dvabt.vld"), QByteArray("\xEF\xBB\xBFVertrieb=x\r\nGr\xC3\xBC\xC3\x9F"
                                               "e=255\r\n\r\n"));
    // Writing again replaces the whole content.
    EXPECT_EQ(SaveListToFile(DataPath("dvabt.vld"), StringList{"a"}), 1);
    EXPECT_EQ(ReadRaw("dvabt.vld"), QByteArray("\xEF\xBB\xBF"
                                               "a\r\n"));
    // A character beyond 16 bits is written whole, a lone surrogate as '?'.
    EXPECT_EQ(SaveListToFile(DataPath("dvabt.vld"), StringList{QString::fromUcs4(U"\U0001F600=1"),
                                                               QStringLiteral("x") + QChar(0xD800)}),
              1);
    EXPECT_EQ(ReadRaw("dvabt.vld"), QByteArray("\xEF\xBB\xBF\xF0\x9F\x98\x80=1\r\nx?\r\n"));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(FileStoreTest, ReadsAnyLineEndWithOrWithoutBom) {
    // A break ends a line and does not start a new one, so a final break adds nothing and a last
    // line without one still counts. An empty line between two others is kept.
    const std::pair<QByteArray, QStringList> cases[] = {
        {"\xEF\xBB\xBF"
         "a=1\r\nb=\xC3\xA4\r\n",
         {"a=1", "b=ä"}},
        {"a=1\nb=2\n", {"a=1", "b=2"}},
        {"a=1\rb=2\r", {"a=1", "b=2"}},
        {"a=1\r\n\r\nb=2", {"a=1", "", "b=2"}},
        {"x", {"x"}},
    };
    for (const auto& [bytes, lines] : cases) {
        WriteRaw("dvfilter.vld", bytes);
        StringList list;
        EXPECT_EQ(LoadDataFile(session(), DataPath("dvfilter.vld"), list), 1);
        EXPECT_EQ(list.Lines(), lines) << bytes.toStdString();
    }
}

TEST_F(FileStoreTest, EncipheredSaveAndLoadGiveBackEveryUnit) {
    // Every unit but CR and LF, which are the line breaks themselves.
    QStringList lines;
    QString line;
    // The complement of U+2000 to U+27FF falls among the surrogates. A plain save writes a lone
    // surrogate as '?', so the container has to carry such units in a way that brings them back.
    for (int u = 0; u <= 0xFFFF; ++u) {
        if (u == '\r' || u == '\n') continue;
        line += QChar(char16_t(u));
        // Full lines of 250 units are moved out and the collecting line starts empty again. The
        // 65534 units give 262 full lines, and the remaining 34 are added after the loop.
        if (line.size() == 250) lines << std::exchange(line, QString());
    }
    lines << line << QString() << QStringLiteral("20240312ANNA=E08001200Besprechung#");
    session().folderSettings.encipherAppointmentFiles = true;
    StringList list(lines);
    ASSERT_EQ(SaveDataFile(session(), DataPath("dv202403.vld"), list), 1);
    // The caller's list now holds the container.
    ASSERT_EQ(list.Count(), 1);
    // The trailer names the code number, which is how a later load knows which one to decipher
    // with.
    EXPECT_TRUE(list[0].endsWith(QStringLiteral("-CR37P-")));
    const QByteArray raw = ReadRaw("dv202403.vld");
    EXPECT_TRUE(raw.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(raw.endsWith("-CR37P-\r\n"));
    // One line, though U+FFF2 and U+FFF5 encipher to CR and LF.
    EXPECT_EQ(raw.count('\r'), 1);
    // A raw CR or LF inside the container would split it into several lines on reading, and it
    // would no longer be recognised as one.
    EXPECT_EQ(raw.count('\n'), 1);

    StringList back;
    EXPECT_EQ(LoadDataFile(session(), DataPath("dv202403.vld"), back), 1);
    EXPECT_EQ(back.Lines(), lines);
    EXPECT_EQ(session().cipher.codeNumber, kDefaultCipherCodeNumber);

    // An empty list survives too.
    StringList empty;
    // A list without lines must still produce a container that loads as no lines, and not be
    // mistaken for damage.
    ASSERT_EQ(SaveDataFile(session(), DataPath("de202403.vld"), empty), 1);
    back.Add(QStringLiteral("alt"));
    EXPECT_EQ(LoadDataFile(session(), DataPath("de202403.vld"), back), 1);
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(FileStoreTest, OlderContainerIsReadAndLaterSavesUseItsNumber) {
    const QStringList own{"20240312ANNA=E08001200Besprechung#"};
    const QStringList older{"20240313BERT=U01150130Urlaub#"};
    SaveEnciphered("dv202403.vld", own, session().cipher.codeNumber);
    // The second file stands for one written with the older number. The session knows both
    // numbers, so the trailer can select either.
    SaveEnciphered("dv202404.vld", older, session().cipher.olderCodeNumber);

    StringList list;
    EXPECT_EQ(LoadDataFile(session(), DataPath("dv202404.vld"), list), 1);
    EXPECT_EQ(list.Lines(), older);
    // Loading has a lasting effect here: the session takes over the number of the container just
    // read, and the next save writes with it.
    EXPECT_EQ(session().cipher.codeNumber, kDefaultOlderCipherCodeNumber);
    // The workstation's own files stay readable after the switch.
    EXPECT_EQ(LoadDataFile(session(), DataPath("dv202403.vld"), list), 1);
    EXPECT_EQ(list.Lines(), own);
    EXPECT_EQ(session().cipher.codeNumber, kDefaultOlderCipherCodeNumber);

    StringList again(own);
    ASSERT_EQ(SaveDataFile(session(), DataPath("dv202405.vld"), again), 1);
    // This text was first stored under the session's own number; now it carries the older one,
    // because the load in between switched the session.
    EXPECT_TRUE(ReadRaw("dv202405.vld").endsWith("-CR23P-\r\n"));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(FileStoreTest, ContainerOfUnknownNumberIsRefused) {
    SaveEnciphered("dv202403.vld", {"20240312ANNA=E08001200Besprechung#"}, 11);
    StringList list{QStringLiteral("alt")};
    EXPECT_EQ(LoadDataFile(session(), DataPath("dv202403.vld"), list), 0);
    // Unlike a damaged or unreadable file, a container with an unknown number leaves the list
    // empty. Only the result 0 tells the caller that this is not an empty month.
    EXPECT_TRUE(list.IsEmpty());
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, kRefused);
    EXPECT_EQ(messages.Shown()[0].kind, -1);
    // A refused container must not switch the session to its number, or the following saves would
    // use it.
    EXPECT_EQ(session().cipher.codeNumber, kDefaultCipherCodeNumber);
}

TEST_F(FileStoreTest, PlainTextsAreReturnedAsLoaded) {
    const QStringList cases[] = {
        {"2024abc-CR37P-"},              // four digits first: never deciphered
        {"2024"},                        // short and plain
        {"abc"},                         // shorter than a container
        {"wdh1=ANNA#x", "wdh2=BERT#y"},  // name=value lines without trailer
        {"abc-CR37Px"},                  // almost a trailer
    };
    for (const QStringList& lines : cases) {
        // These texts come close to a container in one way each: a trailer behind leading digits,
        // too few characters, or a last character that differs. Each must come back unchanged and
        // without a notice.
        WriteDataFile("dvwtermin.vld", lines);
        StringList list;
        EXPECT_EQ(LoadDataFile(session(), DataPath("dvwtermin.vld"), list), 1);
        EXPECT_EQ(list.Lines(), lines);
    }
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(FileStoreTest, CodeNumberTooLargeRefusesBothWays) {
    // The file is enciphered with a usable number first. This also switches enciphering on, which
    // the refused save below needs, as it is the code number that stops it.
    SaveEnciphered("dv202403.vld", {"20240312ANNA=E08001200Besprechung#"}, kDefaultCipherCodeNumber);
    const QByteArray before = ReadRaw("dv202403.vld");
    // A number eleven below the length of the alphabet already counts as too large.
    session().cipher.codeNumber = int(session().cipher.alphabet.size()) - 11;

    StringList list{QStringLiteral("20240312ANNA=neu#")};
    EXPECT_EQ(SaveDataFile(session(), DataPath("dv202403.vld"), list), 0);
    // The refusal has to come before anything is changed: the list still holds its plain line and
    // not a container, and the file keeps its bytes.
    EXPECT_EQ(list.Lines(), QStringList{"20240312ANNA=neu#"});
    EXPECT_EQ(ReadRaw("dv202403.vld"), before);

    EXPECT_EQ(LoadDataFile(session(), DataPath("dv202403.vld"), list), 0);
    // The refused load returns 0 but leaves the undeciphered container in the list. A caller that
    // ignores the result would take it for data.
    EXPECT_TRUE(list[0].endsWith(QStringLiteral("-CR37P-")));
    EXPECT_EQ(messages.Texts(),
              (QStringList{"Codierungszahl ist zu groß.\nKeine Datenspeicherung möglich.", kTooLargeRead}));
}

TEST_F(FileStoreTest, OnceReadTakesEncodingFromByteOrderMark) {
    QByteArray utf16("\xFF\xFE");
    // Each QChar is appended as its two bytes in memory. That order is little-endian on the usual
    // platforms and so agrees with the FF FE mark in front.
    for (QChar c : QStringLiteral("dbversion=13081\r\nfirma=Müller\r\n"))
        utf16 += QByteArray::fromRawData(reinterpret_cast<const char*>(&c), 2);
    const std::pair<QByteArray, QStringList> cases[] = {
        {utf16, {"dbversion=13081", "firma=Müller"}},
        {"\xEF\xBB\xBF"
         "firma=M\xC3\xBCller\r\n",
         {"firma=Müller"}},
        {"firma=M\xC3\xBCller", {"firma=Müller"}},
    };
    for (const auto& [bytes, lines] : cases) {
        WriteRaw("dvconfig.vld", bytes);
        StringList list;
        EXPECT_EQ(LoadTextFileOnce(DataPath("dvconfig.vld"), list), 1);
        EXPECT_EQ(list.Lines(), lines);
    }
    // An absent file again empties the list and counts as read, whereas the folder below gives 0
    // and keeps it. This reader shows no notice in either case, so its caller must check the
    // result.
    StringList list{QStringLiteral("alt")};
    EXPECT_EQ(LoadTextFileOnce(DataPath("fehlt.vld"), list), 1);
    EXPECT_TRUE(list.IsEmpty());
    ASSERT_TRUE(QDir().mkpath(DataPath("dvferien.vld")));
    list.Add(QStringLiteral("alt"));
    EXPECT_EQ(LoadTextFileOnce(DataPath("dvferien.vld"), list), 0);
    EXPECT_EQ(list.Lines(), QStringList{"alt"});
    EXPECT_TRUE(messages.Shown().empty());
}

// A value that only ends like a trailer never makes a file a container, in
// any file kind: the file reads, saves and reads back unchanged.
TEST_F(FileStoreTest, TrailerLikeValuesStayPlainInEveryFileKind) {
    const char* names[] = {"dvconfig.vld",
                           "dvma3.vld",
                           "dvwtermin.vld",
                           "gv202403.vld",
                           "de202403.vld",
                           "dv202403.vld",
                           "dx_0001_A202403_tester_PC-TES_15AB.vld"};
    // The first two trailers name numbers the session knows, the third one it does not. A check of
    // the trailer alone would take the first two for containers and refuse the third.
    for (const char* trailer : {"-CR37P-", "-CR23P-", "-CR99P-"}) {
        for (const char* name : names) {
            // Of these names only de202403 and dv202403 count as month files; gv202403 and the dx
            // file do not. A month file has to hold lines with day keys, so it gets a different
            // first line.
            const bool monthFile = QByteArray(name).startsWith("d") && QByteArray(name).contains("2024") &&
                                   !QByteArray(name).startsWith("dx");
            const QString first =
                monthFile ? QStringLiteral("20240301AB=E08000900x#") : QStringLiteral("ANNA=1");
            // A container is a single line, so a trailer at the end of a second line cannot mark
            // one.
            QList<QStringList> cases{{first, QStringLiteral("firma=Bau") + QLatin1String(trailer)}};
            // One line alone: it is no container of a known number, as it deciphers to no lines.
            if (QByteArray(trailer) != "-CR99P-" && !monthFile)
                cases << QStringList{QStringLiteral("ANNA=Bau") + QLatin1String(trailer)};
            for (const QStringList& lines : cases) {
                SCOPED_TRACE(std::string(name) + " " + lines.join('|').toStdString());
                WriteDataFile(name, lines);
                const QByteArray before = ReadRaw(name);
                StringList list;
                ASSERT_EQ(LoadDataFile(session(), DataPath(name), list), 1);
                EXPECT_EQ(list.Lines(), lines);
                ASSERT_EQ(SaveDataFile(session(), DataPath(name), list), 1);
                // The bytes must match, not just the lines: a save that enciphered the text or
                // changed its mark or breaks would alter a file the user had only opened.
                EXPECT_EQ(ReadRaw(name), before);
            }
        }
    }
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(session().cipher.codeNumber, kDefaultCipherCodeNumber);
}

// Every reader decodes by the byte-order mark; a text not valid in its
// encoding is never taken, so no save can store it back replaced.
TEST_F(FileStoreTest, OneDecodingRuleForEveryReader) {
    // The clef lies beyond 16 bits, so it is a surrogate pair in UTF-16 and four bytes in UTF-8. A
    // reader that handles units singly would damage it.
    const QStringList lines{"dbversion=13081", "firma=Müller 𝄞"};
    const QByteArray utf8 = Utf8FileBytes(lines);
    // The invalid rows fail for different reasons: FC cannot occur in UTF-8, ED A0 80 encodes a
    // surrogate, C0 AF is a longer form of '/', and UTF-16 needs an even number of bytes with its
    // surrogates in pairs.
    const struct {
        const char* what;
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"UTF-16 LE", Utf16FileBytes(lines, true), true},
        {"UTF-16 BE", Utf16FileBytes(lines, false), true},
        {"UTF-8 with mark", utf8, true},
        {"UTF-8 without mark", utf8.sliced(3), true},
        {"Latin-1", "dbversion=13081\r\nfirma=M\xFCller\r\n", false},
        {"UTF-8 of a surrogate", "firma=\xED\xA0\x80\r\n", false},
        {"UTF-8 overlong", "firma=\xC0\xAF\r\n", false},
        {"UTF-16 with an odd byte", Utf16FileBytes(lines, true) + "x", false},
        {"UTF-16 with a lone surrogate", Utf16FileBytes({QStringLiteral("firma=") + QChar(0xD834)}, true),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRaw("dvconfig.vld", c.bytes);
        messages.Clear();
        StringList once{QStringLiteral("alt")}, store{QStringLiteral("alt")};
        EXPECT_EQ(LoadTextFileOnce(DataPath("dvconfig.vld"), once), c.valid ? 1 : 0);
        EXPECT_TRUE(messages.Shown().empty());
        const QDateTime start = Clock::Now();
        // The same bytes go through both readers, which must agree on lines and result. They
        // differ in manner: the store's reader tries for three seconds and then shows a notice,
        // the other gives up silently.
        EXPECT_EQ(LoadDataFile(session(), DataPath("dvconfig.vld"), store), c.valid ? 1 : 0);
        EXPECT_EQ(once.Lines(), c.valid ? lines : QStringList{"alt"});
        EXPECT_EQ(store.Lines(), once.Lines());
        if (c.valid) continue;
        EXPECT_EQ(messages.Texts(), QStringList{DamagedFileNotice("dvconfig.vld")});
        EXPECT_EQ(start.secsTo(Clock::Now()), 3);  // a copy being written gets its tries
    }
}

// The store says why it took nothing and tells nobody: the window that
// started the read shows the refusal.
TEST_F(FileStoreTest, ARefusedLoadSaysWhyAndShowsNothing) {
    session().folderSettings.encipherAppointmentFiles = true;
    StringList month{QStringLiteral("20240312ANNA=E08001200Besprechung#"), QStringLiteral("20240313BERT=U#")};
    ASSERT_FALSE(SaveData(session(), DataPath("dv202403.vld"), month).Refused());
    const QByteArray container = ReadRaw("dv202403.vld");
    ASSERT_TRUE(QDir().mkpath(DataPath("dvmatelef.vld")));  // a folder in the file's place
    WriteRaw("dvconfig.vld", "dbversion=13081\r\nfirma=M\xFCller\r\n");
    // Half of a container has lost its trailer, so it looks neither enciphered nor like lines with
    // day keys. Such a month is damaged, not plain text.
    WriteRaw("dv202404.vld", container.left(container.size() / 2));
    const struct {
        const char* name;
        RefusalReason reason;
        QString text;
    } cases[] = {
        {"dvconfig.vld", RefusalReason::Damaged, DamagedFileNotice("dvconfig.vld")},
        {"dvmatelef.vld", RefusalReason::ReadFailed,
         "Zugriffsfehler\n\nDatei dvmatelef.vld konnte nicht gelesen werden [Err15a]"},
        {"dv202404.vld", RefusalReason::Damaged, DamagedFileNotice("dv202404.vld")},  // cut by a failed copy
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StringList list{QStringLiteral("alt")};
        // The refusal carries all that a window needs: the reason, the full path and the way to
        // show it. RefusalText makes the message from it, naming the file without its folder.
        const Refusal r = LoadData(session(), DataPath(c.name), list);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.path, DataPath(c.name));
        EXPECT_EQ(r.shownAs, ShownAs::MessageBox);
        EXPECT_EQ(RefusalText(r), c.text);
        EXPECT_EQ(list.Lines(), QStringList{"alt"});
    }
    EXPECT_TRUE(messages.Shown().empty());
}

// A writer's re-read of a file found cut or emptied since it wrote it is
// refused as incomplete, again without a word to the user.
TEST_F(FileStoreTest, AWritersRereadOfACutFileSaysSoAndShowsNothing) {
    const StringList whole{QStringLiteral("Team=ANNA,BERT"), QStringLiteral("Leitung=CARL")};
    ASSERT_FALSE(SaveList(session(), DataPath("dvfilter.vld"), whole).Refused());
    const QByteArray bytes = ReadRaw("dvfilter.vld");
    // Five bytes less removes "ARL" and the line break, so the last line ends as "Leitung=C". This
    // is still valid text and would pass as an ordinary line.
    const std::pair<const char*, QByteArray> cases[] = {
        {"emptied", QByteArray()},
        {"cut inside a line", bytes.left(bytes.size() - 5)},
    };
    for (const auto& [what, cut] : cases) {
        SCOPED_TRACE(what);
        WriteRaw("dvfilter.vld", cut);
        StringList list{QStringLiteral("alt")};
        // An ordinary load accepts an emptied file as a list without lines. A writer that added
        // its change to that list and saved it would lose all the other lines, hence the stricter
        // read.
        const Refusal r = RereadData(session(), DataPath("dvfilter.vld"), list);
        EXPECT_EQ(r.reason, RefusalReason::Incomplete);
        EXPECT_EQ(RefusalText(r),
                  "Datei dvfilter.vld ist unvollständig oder leer und wird nicht überschrieben.\n\n"
                  "Bitte versuchen Sie es gleich noch einmal.");
        EXPECT_EQ(list.Lines(), QStringList{"alt"});
        EXPECT_EQ(ReadRaw("dvfilter.vld"), cut);
    }
    EXPECT_TRUE(messages.Shown().empty());
}

// A replacement character the file itself holds is text, not damage; a
// sequence cut by the line break is damage.
TEST_F(FileStoreTest, UnicodeReplacementCharacterInTheFileIsText) {
    // U+FFFD is also what a decoder puts in place of bad bytes, so finding it in the decoded text
    // proves nothing. The bytes EF BF BD are valid; C3 followed by CR is not, as C3 needs a
    // continuation byte.
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"written U+FFFD",
         "firma=\xEF\xBF\xBD M\xC3\xBCller\r\nort=\xEF\xBF\xBD\r\n",
         {QStringLiteral("firma=\uFFFD Müller"), QStringLiteral("ort=\uFFFD")}},
        {"sequence cut by CR LF", "firma=M\xC3\r\n\xBCller\r\n", {QStringLiteral("alt")}},
        {"written U+FFFD and a cut sequence", "firma=\xEF\xBF\xBD\xE2\x82\r\n", {QStringLiteral("alt")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRaw("dvconfig.vld", c.bytes);
        StringList once{QStringLiteral("alt")};
        // The row holds no separate result: lines equal to "alt" mean that the text was refused
        // and the list kept, so 0 is expected.
        EXPECT_EQ(LoadTextFileOnce(DataPath("dvconfig.vld"), once), c.lines != QStringList{"alt"} ? 1 : 0);
        EXPECT_EQ(once.Lines(), c.lines);
    }
}

// A large text is decoded in parts; its lines are those of the whole, whatever
// line break ends each line and wherever the parts are cut.
TEST_F(FileStoreTest, ALargeTextHasTheLinesOfTheWhole) {
    // The double breaks "\n\n" and "\r\r\n" each add an empty line. Mixing all the forms makes it
    // likely that some part ends between a CR and its LF, which must still count as one break.
    const char* const breaks[] = {"\r\n", "\n", "\r", "\r\n", "\n\n", "\r\r\n"};
    QByteArray bytes;
    // More than 3 MiB makes the reader work in parts. The growing number varies the line length,
    // so the parts are cut at different places within lines and characters.
    for (int i = 0; bytes.size() < 3 * 1024 * 1024; ++i)
        bytes += "2026121" + QByteArray::number(i % 10) + "MA" + QByteArray::number(i) +
                 "=E08001000Fr\xC3\xBChdienst \xF0\x9D\x84\x9E#" + breaks[i % 6];
    bytes += "letzte Zeile ohne Umbruch";
    // The model: every CR LF, CR or LF ends a line; nothing after the last one adds no line.
    QString text = QString::fromUtf8(bytes);
    // CR LF has to be replaced first. If the single CR went first, each CR LF would turn into two
    // breaks and the model would have extra empty lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList expected = text.split(u'\n');
    WriteRaw("dvconfig.vld", bytes);
    StringList lines;
    ASSERT_EQ(LoadTextFileOnce(DataPath("dvconfig.vld"), lines), 1);
    EXPECT_EQ(lines.Lines(), expected);
    // The same text with a final break must give the same list, since a break at the end starts no
    // further line.
    WriteRaw("dvconfig.vld", bytes + "\r\n");
    ASSERT_EQ(LoadTextFileOnce(DataPath("dvconfig.vld"), lines), 1);
    EXPECT_EQ(lines.Lines(), expected);
    // A broken sequence in any part refuses the whole text.
    for (const qsizetype at : {qsizetype(10), bytes.size() / 2, bytes.size() - 5}) {
        // C3 announces a second byte and 'x' cannot be one. The three places lie near the start,
        // in the middle and in the last line, so a check of the first part alone would not be
        // enough.
        QByteArray broken = bytes;
        broken[at] = '\xC3';
        broken[at + 1] = 'x';
        WriteRaw("dvconfig.vld", broken);
        StringList kept{QStringLiteral("alt")};
        EXPECT_EQ(LoadTextFileOnce(DataPath("dvconfig.vld"), kept), 0) << at;
        EXPECT_EQ(kept.Lines(), QStringList{"alt"});
    }
}

// A month file that is neither plain nor a whole container is reported and
// not taken; in the other appointment files such a text stays plain lines.
TEST_F(FileStoreTest, DamagedMonthFilesAreNotTaken) {
    session().folderSettings.encipherAppointmentFiles = true;
    StringList month{QStringLiteral("20240312ANNA=E08001200Besprechung#"), QStringLiteral("20240313BERT=U#")};
    ASSERT_EQ(SaveDataFile(session(), DataPath("dv202403.vld"), month), 1);
    const QByteArray container = ReadRaw("dv202403.vld");
    QByteArray broken = container;
    // Index 5 lies behind the three bytes of the mark, so the mark stays whole and the text after
    // it is what fails.
    broken[5] = '\xFF';  // a byte no container holds
    // Cutting four bytes takes the line break and also "P-", so the trailer ends as "-CR37". The
    // zeros and the empty first line are valid text, and are refused because a month file must
    // begin with a day key.
    const std::pair<const char*, QByteArray> cases[] = {
        {"cut by a failed copy", container.left(container.size() / 2)},
        {"cut before its line break", container.left(container.size() - 4)},
        {"with a broken byte", broken},
        {"zeros", QByteArray(64, '\0')},
        {"an empty line first", "\xEF\xBB\xBF\r\n20240312ANNA=x#\r\n"},
    };
    for (const auto& [what, bytes] : cases) {
        for (const char* name : {"dv202404.vld", "de202404.vld"}) {
            SCOPED_TRACE(std::string(what) + " " + name);
            WriteRaw(name, bytes);
            messages.Clear();
            StringList list{QStringLiteral("alt")};
            EXPECT_EQ(LoadDataFile(session(), DataPath(name), list), 0);
            EXPECT_EQ(list.Lines(), QStringList{"alt"});
            EXPECT_EQ(messages.Texts(), QStringList{DamagedFileNotice(name)});
            // The refused file stays on disk as it was, so it can still be replaced by a good
            // copy.
            EXPECT_EQ(ReadRaw(name), bytes);
        }
    }
    // The recurring file has no day keys: a container cut between two units
    // is valid text and read as it is there.
    WriteRaw("dvwtermin.vld", container.left(3 + 3 * 10));
    // The 33 bytes just written are the mark and ten units of three bytes each, as ASCII
    // complements to U+FF80 and above. Without day keys to expect, the store cannot tell this from
    // plain text.
    messages.Clear();
    StringList list;
    EXPECT_EQ(LoadDataFile(session(), DataPath("dvwtermin.vld"), list), 1);
    EXPECT_TRUE(messages.Shown().empty());
}

// A file read ahead loads exactly as the store reads it itself: the same
// lines, result, notices and code number, whatever the file holds, in a
// month file and in the other appointment files.
TEST_F(FileStoreTest, AFileReadAheadLoadsAsTheStoreReadsIt) {
    const QStringList lines{"20240312ANNA=E08001200Besprechung#", "20240313BERT=U#"};
    QStringList many;
    for (int i = 0; many.size() < 40000; ++i)
        many << QStringLiteral("202403%1MA%2=E08001000Frühdienst#").arg(10 + i % 20).arg(i);
    const struct {
        const char* what;
        QByteArray bytes;  // empty: the file is missing
        int code = 0;      // > 0: lines enciphered with this code number
    } cases[] = {
        {"plain", Utf8FileBytes(lines)},
        {"large, decoded in parts by the store", Utf8FileBytes(many)},
        {"UTF-16", Utf16FileBytes(lines, true)},
        {"without a line", Utf8FileBytes({})},
        {"missing", {}},
        {"damaged", "\xEF\xBB\xBF\r\n20240312ANNA=x#\r\n"},
        {"not UTF-8", "20240312ANNA=M\xFCller#\r\n"},
        {"enciphered", {}, kDefaultCipherCodeNumber},
        {"enciphered with the older number", {}, kDefaultOlderCipherCodeNumber},
        {"enciphered with an unknown number", {}, 11},
    };
    for (const auto& c : cases)
        for (const QString name : {"dv202403.vld", "dvwtermin.vld"}) {
            SCOPED_TRACE(std::string(c.what) + " " + name.toStdString());
            // The name is used again by each case. Without the removal, the row for an absent file
            // would find the file of the row before.
            QFile::remove(DataPath(name));
            if (c.code > 0)
                SaveEnciphered(name, lines, c.code);
            else if (!c.bytes.isEmpty())
                WriteRaw(name, c.bytes);
            // Loading a container with the older number changes the session's cipher settings.
            // They are put back after each load, so that the second one starts under the same
            // conditions as the first.
            const CipherSettings cipher = session().cipher;
            struct Load {
                int result;
                QStringList lines, notices;
                int codeNumber;
            };
            const auto load = [&] {
                messages.Clear();
                StringList list{QStringLiteral("alt")};
                const int result = LoadDataFile(session(), DataPath(name), list);
                const Load l{result, list.Lines(), messages.Texts(), session().cipher.codeNumber};
                session().cipher = cipher;
                return l;
            };
            // The direct load has to come first. After the read-ahead, the store could answer from
            // what was read there, and both results would come from the same source.
            const Load read = load();
            // The other path names a file that does not exist. It must not disturb the one read
            // along with it.
            ReadDataFilesAhead(session(), {DataPath("dv202402.vld"), DataPath(name)});
            const Load ahead = load();
            EXPECT_EQ(ahead.result, read.result);
            EXPECT_EQ(ahead.lines, read.lines);
            EXPECT_EQ(ahead.notices, read.notices);
            EXPECT_EQ(ahead.codeNumber, read.codeNumber);
        }
}

// A file written after it was read ahead is read anew, whether it was
// replaced whole or written into.
TEST_F(FileStoreTest, AFileChangedAfterItsReadAheadIsReadAnew) {
    const QStringList before{"20240312ANNA=E08001200Besprechung#"};
    // The line differs in one letter and has the same length, so the file size does not give the
    // change away when the file is replaced whole.
    const QStringList after{"20240312ANNA=E08001200Besprechunx#"};  // as long
    const QString path = DataPath("dv202403.vld");
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced whole" : "written into");
        // Each pass begins with the old content again and reads it ahead before the change, so
        // that an outdated copy is there to be wrongly used.
        ASSERT_EQ(SaveListToFile(path, StringList(before)), 1);
        ReadDataFilesAhead(session(), {path});
        if (replaced) {
            ASSERT_EQ(SaveListToFile(path, StringList(after)), 1);
        } else {
            // This opens the existing file and writes into it, while the save above puts a new one
            // in its place. Here the extra line also makes the file longer.
            WriteRaw("dv202403.vld", Utf8FileBytes(after + QStringList{"20240313BERT=U#"}));
        }
        StringList list;
        ASSERT_EQ(LoadDataFile(session(), path, list), 1);
        EXPECT_EQ(list.Lines(), replaced ? after : after + QStringList{"20240313BERT=U#"});
    }
}
