#pragma once
// A data folder with its names built, and short ways to look at its files.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "core/refresh.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

// Compares passwords without printing them when they differ.
inline bool SamePassword(const QString& actual, const QString& expected) {
    return actual == expected;
}

class StaffTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        ForgetPolledFiles(session());
    }
    // The lines of a data file as the program reads them.
    QStringList Lines(const QString& name) {
        StringList l;
        LoadDataFile(session(), DataPath(name), l);
        return l.Lines();
    }
    bool Exists(const QString& name) const { return QFileInfo::exists(DataPath(name)); }
    void Hold(const QString& lockName) {
        QFile f(DataPath(lockName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void SetWritten(const QString& name, const QDateTime& when) {
        QFile f(DataPath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // Every file of the data folder with its bytes.
    QMap<QString, QByteArray> Snapshot() const {
        QMap<QString, QByteArray> files;
        for (const QString& n : QDir(dataFolder).entryList(QDir::Files | QDir::Hidden))
            files.insert(n, ReadRaw(n));
        return files;
    }
};
