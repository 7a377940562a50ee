#pragma once
// What pdfinfo tells of a PDF file written by a test: its first page's size
// in points (empty when pdfinfo cannot read it) and its page count.
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

#include "support/testtime.h"

struct PdfFacts {
    QSizeF pageSize;  // points
    int pages = 0;
};

inline PdfFacts ReadPdfFacts(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    PdfFacts facts;
    if (!info.waitForFinished(TestWait(30000))) return facts;
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (size.hasMatch()) facts.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    if (pages.hasMatch()) facts.pages = pages.captured(1).toInt();
    return facts;
}
