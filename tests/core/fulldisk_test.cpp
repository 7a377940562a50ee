// Writers on a full disk and in a read-only folder: the old file stays whole
// and the user is told.
#include <QFile>
#include <functional>

#include "core/catalogue.h"
#include "core/changejournal.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "core/lockfiles.h"
#include "platform/wholefile.h"
#include "support/childprocess.h"
#include "support/testenv.h"

namespace {

constexpr rlim_t kDiskLeft = 4096;

QString WriteFailure(const char* name, const char* code) {
    return QStringLiteral("Zugriffsfehler\n\nDatei %1 konnte nicht gespeichert werden [%2]")
        .arg(QLatin1String(name), QLatin1String(code));
}

class FullDisk : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
    }
    // 0 when write failed and exactly notice (or nothing, when empty) was shown.
    int FailsAndTells(const std::function<bool()>& write, const QString& notice) {
        messages.Clear();
        if (write()) return 1;
        const QStringList shown = messages.Texts();
        return (notice.isEmpty() ? shown.isEmpty() : shown == QStringList{notice}) ? 0 : 2;
    }
};

struct WriterCase {
    const char* file;
    std::function<bool(Session&, const QString&)> write;
    QString notice;  // empty: the caller tells
};

}  // namespace

// On a full disk every kind of writer fails, the old bytes stay, no temporary
// file is left behind, and the shared data files get their notice after
// their three tries.
TEST_F(FullDisk, EveryWriterKeepsTheOldFileAndTells) {
    const StringList big{QString(20000, u'x')};
    WriteDataFile(QStringLiteral("quelle.txt"), big.Lines());
    const QString source = DataPath(QStringLiteral("quelle.txt"));
    const WriterCase cases[] = {
        {"dvconfig.vld", [&](Session&, const QString& path) { return SaveListToFile(path, big) == 1; },
         WriteFailure("dvconfig.vld", "TryErr45")},
        {"dv202403.vld",
         [&](Session& s, const QString& path) {
             StringList lines = big;
             return SaveDataFile(s, path, lines) == 1;
         },
         WriteFailure("dv202403.vld", "Err25a")},
        {"dvwtermin.vld",
         [&](Session& s, const QString& path) {
             s.folderSettings.encipherAppointmentFiles = true;
             StringList lines = big;
             return SaveDataFile(s, path, lines) == 1;
         },
         WriteFailure("dvwtermin.vld", "Err25a")},
        {"export.ics",
         [&](Session&, const QString& path) { return WriteWholeFile(path, big.Text().toUtf8()); },
         {}},
        {"kopie.vld", [&](Session&, const QString& path) { return CopyWholeFile(source, path); }, {}},
        {"passworte.txt",
         [&](Session&, const QString& path) { return WriteOwnerOnlyFile(path, big.Text().toUtf8()); },
         {}},
    };
    for (const WriterCase& c : cases) {
        const QString name = QString::fromLatin1(c.file);
        WriteDataFile(name, {QStringLiteral("alt=1")});
        const QByteArray before = ReadRaw(name);
        const auto filesBefore = FolderFiles(dataFolder);
        const pid_t child = RunWithFileSizeLimit(kDiskLeft, [&] {
            return FailsAndTells([&] { return c.write(session(), DataPath(name)); }, c.notice);
        });
        EXPECT_EQ(ExitCodeOf(child), 0) << c.file;
        EXPECT_EQ(ReadRaw(name), before) << c.file;
        EXPECT_EQ(FolderFiles(dataFolder), filesBefore) << c.file;
    }
}

// The same writers succeed with room to spare, so the failures above are the disk's.
TEST_F(FullDisk, WithRoomTheNewBytesReplaceTheOld) {
    WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("alt=1")});
    const pid_t child = RunWithFileSizeLimit(kDiskLeft, [&] {
        return SaveListToFile(DataPath(QStringLiteral("dvconfig.vld")),
                              StringList{QStringLiteral("neu=2")}) == 1
                   ? 0
                   : 1;
    });
    EXPECT_EQ(ExitCodeOf(child), 0);
    EXPECT_EQ(ReadRaw(QStringLiteral("dvconfig.vld")), Utf8FileBytes({QStringLiteral("neu=2")}));

    ASSERT_TRUE(WriteOwnerOnlyFile(DataPath(QStringLiteral("geheim.txt")), "x"));
    EXPECT_EQ(
        QFile::permissions(DataPath(QStringLiteral("geheim.txt"))),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

// A folder the workstation may only read: the data file keeps its bytes and
// its notice comes, a lock says it could not be created, and a changed day
// the journal did not take is kept for the next write.
TEST_F(FullDisk, AReadOnlyFolderRefusesEveryWriteWithItsNotice) {
    WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("alt=1")});
    WriteDataFile(QStringLiteral("zureride.vld"), {});
    const QByteArray before = ReadRaw(QStringLiteral("dvconfig.vld"));
    const int code = ExitCodeInReadOnlyFolder(tempRoot.path(), dataFolder, [&] {
        int failures = 0;
        const auto check = [&](bool ok) { failures = failures * 2 + (ok ? 0 : 1); };
        check(
            FailsAndTells([&] { return SaveListToFile(DataPath("dvconfig.vld"), StringList{"neu=2"}) == 1; },
                          WriteFailure("dvconfig.vld", "TryErr45")) == 0);
        check(FailsAndTells([&] { return AcquireLockFile(session(), QStringLiteral("~dvconfig.vld")); },
                            QStringLiteral("Sperrdatei kann nicht angelegt werden ! ( ~dvconfig.vld )")) ==
              0);
        check(RecordChangedDay(session(), QStringLiteral("20240312ANNA")).value == JournalWrite::Failed);
        check(session().changeJournal.unrecorded == QStringList{QStringLiteral("20240312ANNA")});
        return failures;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadRaw(QStringLiteral("dvconfig.vld")), before);
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dvconfig.vld"))));
}
