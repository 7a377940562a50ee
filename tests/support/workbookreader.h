#pragma once
// Reading a written workbook back the way another program does (openpyxl).
#include <QJsonObject>
#include <QString>

// Every cell of the first sheet with its type, value and look ('cells'), the
// sheet names ('sheets') and the fitted column widths ('widths'). With
// storedResults a formula cell holds the result stored with it, as a reader
// that does not recalculate shows it.
QJsonObject ReadWorkbookBack(const QString& path, bool storedResults = false);
