#include "support/workbookreader.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QProcess>

#include "support/testtime.h"

// Reads a workbook back the way another program does: every cell of the
// first sheet with its type, value and look, and the column widths.
QJsonObject ReadWorkbookBack(const QString& path, bool storedResults) {
    static const char* const kScript = R"(
import json, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], data_only=sys.argv[2] == '1')
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.has_style:
            continue
        v = c.value
        if isinstance(v, (datetime.datetime, datetime.date)):
            v = v.strftime('%Y-%m-%d')
        cells[c.coordinate] = {
            'type': c.data_type, 'value': v, 'format': c.number_format,
            'bold': bool(c.font.b), 'size': c.font.sz,
            'fill': c.fill.fgColor.rgb if c.fill and c.fill.fill_type == 'solid' else None,
            'borders': [c.border.left.style, c.border.right.style, c.border.top.style, c.border.bottom.style],
            'align': c.alignment.horizontal}
widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
print(json.dumps({'sheets': wb.sheetnames, 'cells': cells, 'widths': widths}))
)";
    QProcess python;
    // Debian's interpreter, which has the workbook reader of scripts/deps.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kScript), path,
                  storedResults ? QStringLiteral("1") : QStringLiteral("0")});
    if (!python.waitForFinished(TestWait(60000)) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}
