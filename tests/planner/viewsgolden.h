#pragma once
// Compares a recorded display list with a golden file beside the tests;
// VELORIN_WRITE_GOLDEN=1 rewrites the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

inline void ExpectGolden(const QStringList& lines, const QString& fileName) {
    // The source folder comes from the build, not __FILE__: a compiler cache may
    // rewrite __FILE__ to a path relative to where it compiled.
    const QString path = QDir(QStringLiteral(VELORIN_TEST_SUPPORT_DIR "/../planner")).filePath(fileName);
    if (qEnvironmentVariableIsSet("VELORIN_WRITE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write((lines.join(u'\n') + u'\n').toUtf8());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList golden = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), golden.size());
    for (int i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], golden[i]) << "line " << i;
}
