#pragma once
// The employee-day on paper and as a PDF: one builder turns the day list's
// items into report entries (kind, colours, times, the description as the
// privacy rule lets it out, the wrapped lines of the extended description);
// the printout lays them out on the printer's page, the PDF on A4 in mm.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "core/stringlist.h"
#include "office/reportpdffile.h"

struct RecurringLayer;

class QPagedPaintDevice;

// Where the builder looks things up; the day dialog passes its own state.
struct DayReportSource {
    QStringList items;           // day-list items in list order
    QString dayEntryKey;         // YYYYMMDD and the employee key
    QString employeeKey;         // the employee the dialog shows
    QString privacyEmployeeKey;  // whose password hides private descriptions
    const StringList* monthDescriptions = nullptr;
    const StringList* recurringList = nullptr;
};

struct DayReportEntry {
    QString item;
    bool recurring = false;
    bool allDay = false;
    bool knownKind = false;
    int fill = 0, textColour = 0;  // kind colours; lime and black outside the twelve kinds
    QString kindName;              // "???" outside the twelve kinds
    QString description;           // "ausgeblendet" where the password hides it
    bool hidden = false;
    QStringList descriptionLines;  // the description wrapped to the text field
    QStringList extendedLines;     // the extended description wrapped; none when hidden
    QString start() const { return item.left(4); }
    QString end() const { return item.mid(4, 4); }
};

QVector<DayReportEntry> BuildDayReportEntries(RecurringLayer& session, const DayReportSource& source);
// The day dialog's day as a source.
DayReportSource CurrentDayReportSource(RecurringLayer& session);
// Lines of text as the extended-description editor's detail field (440 pixels
// with its scroll bar, a 13-pixel sans face) breaks them.
QStringList WrapToDetailField(const QString& text);

// Page geometry of the printout in printer pixels, a pure function of the page.
struct DayPrintGeometry {
    int V = 0, W = 0, P = 0, L = 0, T = 0, R = 0, B = 0, BT = 0, BB = 0, U = 0;
    int RowTop(int r) const { return BT + r * P; }
};
DayPrintGeometry DayPrintGeometryOf(int pageWidth, int pageHeight);

// One printed row: the entry's head (kind box, times, kind name) when line
// is -1, else the entry's text line with that index; r counts from 1 per page.
struct DayPrintRow {
    int entry = 0;
    int line = -1;
    int r = 1;
};
using DayPrintPage = QVector<DayPrintRow>;
// The pages as the printout fills them; their count is the footer's total.
QVector<DayPrintPage> LayOutDayPrintout(const QVector<DayReportEntry>& entries, const DayPrintGeometry& g);

struct DayReportTitles {
    QString programTitle;      // the header's first line
    QString dateCaption;       // the dialog's date caption
    QString employeeName;      // long name, else the key
    QString applicationTitle;  // the footer's "Programm %s"
};
// Prints the day onto device (a printer or a PDF file); the footer's time is
// read from now for every footer. Returns the number of pages printed.
int PrintDayReport(QPagedPaintDevice& device, const QVector<DayReportEntry>& entries,
                   const DayReportTitles& titles, const std::function<QDateTime()>& now);

// One row of the PDF's table.
struct DayPdfRow {
    enum class Kind { Entry, Extended, Empty } kind = Kind::Empty;
    int fill = 0xFFFFFF;  // the kind picture; white for the other rows
    bool recurring = false;
    QString time, kindText, text;  // cut to 20, 20 and 60 characters
};
QVector<DayPdfRow> DayPdfRows(const QVector<DayReportEntry>& entries);

struct DayPdfTitles {
    QString firm, dateCaption, employee, dateTime, programName;
};
// The PDF, unprotected, as bytes.
QByteArray RenderDayPdf(const QVector<DayPdfRow>& rows, const DayPdfTitles& titles, int* pageCount = nullptr);

// "tagestermine-YYYY-MM-DD-name.pdf", with the export's date and HHMM when
// the PDF goes out by mail; blanks become "-", the rest lower case, path and
// control characters removed.
QString DayPdfFileName(int year, int month, int day, const QString& longName, bool byMail, const QDate& today,
                       const QString& hhmm);

// The user password for the employee: empty with the switch off; the stored
// one (first 10 characters), else the data folder's substitute password.
QString DayPdfPassword(bool passwordSwitch, const StringList& passwordLines, const QString& employeeKey,
                       const StringList& settingsLines);

// Builds the day's PDF afresh from the dialog's state and writes it into
// folder (empty: "pdf-dateien" of the data folder) under fileName; the window
// tells the refusal or the saved text. NothingToWrite for a day without items.
[[nodiscard]] ReportPdfResult WriteDayPdf(RecurringLayer& session, const QString& folder,
                                          const QString& fileName, const QDateTime& now);
// The name the dialog's day gets when exported at now.
QString CurrentDayPdfFileName(RecurringLayer& session, const QDateTime& now);
