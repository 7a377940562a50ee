#pragma once
// Reading a written workbook back the way another program does (openpyxl).
#include <QJsonObject>
#include <QString>

// Every cell of the first sheet with its type, value and look ('cells'), the
// sheet names ('sheets') and the fitted column widths ('widths').
QJsonObject ReadWorkbookBack(const QString& path);
