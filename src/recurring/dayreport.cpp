/*
 * Turns the item texts of the day list into report entries and brings them out in two ways,
 * painted page by page on a paged device or as table rows rendered to a PDF file. Both outputs
 * read nothing but the finished entries, so kind, colours and the hiding of private texts are
 * decided once, in BuildDayReportEntries. The printout is laid out completely before the first
 * stroke because every footer shows the page total. The PDF path gathers its source from the
 * session at each export, so the day list has to be built before.
 */
#include "recurring/dayreport.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>

#include "appointments/dayeditgates.h"
#include "appointments/daystore.h"
#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/kindcolours.h"
#include "core/mainlayout.h"
#include "core/shownmonth.h"
#include "core/textcut.h"
#include "core/texts.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "office/bandreport.h"
#include "platform/clock.h"
#include "recurring/daydialoglist.h"
#include "recurring/recurringsession.h"
#include "recurring/recurringstore.h"
#include "staff/passwords.h"

namespace {

// Stands for a line break in stored extended texts. It is two characters long, which the cuts by 2
// in ExtendedLines rely on.
const QString kSeparator = QStringLiteral("$§");
constexpr int kDescriptionStart = 33;
constexpr int kDescriptionLength = 60;
constexpr int kExtendedLength = 270;
constexpr int kWhite = 0xFFFFFF;

// The detail field is 440 pixels including its scroll bar and frame.
constexpr int kDetailTextWidth = 440 - 17 - 8;

// The cast drops the fraction, so 238.49 becomes 238. The page geometry and the drawing positions
// both round this way, which keeps lines and rows aligned.
int Trunc(double v) {
    return static_cast<int>(v);
}

// The key is a prefix plus the item's first 12 characters: start, end, rule letter, parameters and
// kind letter. A one-time item of kind G from 08:00 to 09:30 is looked up as dayEntryKey followed
// by "08000930---G". Position 12 and the description are not part of it, so items alike in those
// 12 characters find the same text. A missing list or line gives an empty text.
QString ExtendedTextOf(const DayReportSource& s, const QString& item, bool recurring) {
    const StringList* list = recurring ? s.recurringList : s.monthDescriptions;
    if (!list) return {};
    const QString key =
        recurring ? s.employeeKey + QStringLiteral("_erw") + item.left(12) : s.dayEntryKey + item.left(12);
    const int i = list->IndexOfName(key);
    if (i < 0) return {};
    return LeftCharacters(list->ValueFromIndex(i), kExtendedLength);
}

// One separator at each end is dropped so that the text has no blank first or last line; the inner
// ones become breaks. "$§Raum 5$§Beamer$§" gives "Raum 5" and "Beamer". A text of two characters
// or fewer holds no more than a separator and yields no lines.
QStringList ExtendedLines(QString text) {
    if (text.size() <= 2) return {};
    if (text.startsWith(kSeparator)) text = text.mid(2);
    if (text.endsWith(kSeparator)) text.chop(2);
    return WrapToDetailField(text.replace(kSeparator, QStringLiteral("\n")));
}

// The kind picture and text colours of a letter; lime for an unknown one.
void SetKind(RecurringLayer& session, DayReportEntry& e, QChar letter) {
    const int kind = OneTimeKindItem(letter);
    e.knownKind = kind >= 0;
    const KindColours colours = KindColoursOf(session, letter);
    e.fill = e.knownKind ? colours.fill : Colour::Lime;
    e.textColour = e.knownKind ? colours.text : 0;
    e.kindName = e.knownKind ? KindName(session.folderSettings, kind) : QString();
    if (e.kindName.isEmpty()) e.kindName = QStringLiteral("???");
}

QFont Arial(double points, bool bold = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Drawing into a rectangle makes y the top of the text, not its baseline. The rectangle is
// oversized so that it does not clip.
void TextAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
}

// Only one leading zero goes: "0830" prints as 8:30 and "0015" as 0:15.
QString PrintedTime(const QString& hhmm) {
    QString hour = hhmm.left(2);
    if (hour.startsWith(u'0')) hour = hour.mid(1);
    return QString::asprintf("%s:%s", qPrintable(hour), qPrintable(hhmm.mid(2, 2)));
}

// Positions are multiples of the column unit W and the line unit V, so the header scales with the
// page. Its frame ends at 2.8 V below T, just above the rows, which start at 3 V.
void PrintHeader(QPainter& p, const DayPrintGeometry& g, const DayReportTitles& t) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.setFont(Arial(9));
    TextAt(p, Trunc(g.L + 0.5 * g.W), Trunc(g.T + 0.5 * g.V), t.programTitle);
    p.drawLine(g.L, g.T + g.V, g.R, g.T + g.V);
    p.drawRect(QRect(QPoint(g.L, Trunc(g.T + 1.8 * g.V)), QPoint(g.R, Trunc(g.T + 2.8 * g.V))));
    p.setFont(Arial(16));
    TextAt(p, Trunc(g.L + 2.5 * g.W), g.T + 2 * g.V, t.dateCaption);
    TextAt(p, Trunc(g.L + 12.5 * g.W), g.T + 2 * g.V, t.employeeName);
    p.setFont(Arial(9));
    TextAt(p, Trunc(g.L + 0.5 * g.W), Trunc(g.T + 2.2 * g.V), QStringLiteral("Termine am"));
    TextAt(p, Trunc(g.L + 9.5 * g.W), Trunc(g.T + 2.2 * g.V), QStringLiteral("von Mitarbeiter(in)"));
    // PrintEntryHead sets no font of its own, so the first entry on a page relies on this size
    // being left behind.
    p.setFont(Arial(10));
}

void PrintFooter(QPainter& p, const DayPrintGeometry& g, const DayReportTitles& t, int page, int total,
                 const QDateTime& now) {
    p.setPen(Qt::black);
    // The same height as BB in DayPrintGeometryOf, the lower limit from which the row area is
    // computed; change both together.
    const int y = Trunc(g.B - 0.7 * g.V);
    p.drawLine(g.L, y, g.R, y);
    p.setFont(Arial(8));
    const int textY = Trunc(g.B - 0.5 * g.V);
    TextAt(p, Trunc(g.L + 0.5 * g.W), textY,
           QString::asprintf("Programm %s", qPrintable(t.applicationTitle)));
    TextAt(p, g.L + 8 * g.W, textY, QString::asprintf("%i / %i", page, total));
    const QDate d = now.date();
    const QTime h = now.time();
    TextAt(
        p, g.R - 4 * g.W, textY,
        QString::asprintf("%2.2d.%2.2d.%4.4d %.2i:%.2i", d.day(), d.month(), d.year(), h.hour(), h.minute()));
    p.setFont(Arial(10));
}

void PrintEntryHead(QPainter& p, const DayPrintGeometry& g, const DayReportEntry& e, int y) {
    const QColor fill = ToQColor(e.fill);
    p.setPen(fill);
    p.setBrush(fill);
    p.drawRect(QRect(QPoint(Trunc(g.L + 0.2 * g.W), Trunc(y + 0.1 * g.V)),
                     QPoint(Trunc(g.L + 0.4 * g.W), Trunc(y + 0.3 * g.V))));
    // A recurring entry gets a small bar in the kind's text colour inside the square, so it must
    // be painted after the square.
    if (e.recurring) {
        const QColor mark = ToQColor(e.textColour);
        p.setPen(mark);
        p.setBrush(mark);
        p.drawRect(QRect(QPoint(Trunc(g.L + 0.25 * g.W), Trunc(y + 0.18 * g.V)),
                         QPoint(Trunc(g.L + 0.35 * g.W), Trunc(y + 0.22 * g.V))));
    }
    // The squares leave the pen in a kind colour; without this reset the times and the kind name
    // would print in it.
    p.setBrush(Qt::white);
    p.setPen(Qt::black);
    if (e.allDay) {
        TextAt(p, Trunc(g.L + 0.8 * g.W), y, QStringLiteral("ganztags"));
    } else {
        TextAt(p, Trunc(g.L + 0.8 * g.W), y, PrintedTime(e.start()));
        TextAt(p, Trunc(g.L + 1.9 * g.W), y, QStringLiteral("-"));
        TextAt(p, Trunc(g.L + 2.2 * g.W), y, PrintedTime(e.end()));
    }
    TextAt(p, Trunc(g.L + 3.6 * g.W), y, e.kindName);
}

// The layout counts these lines and the printing picks them by index, so both must go through this
// function to agree on the order.
QStringList TextLinesOf(const DayReportEntry& e) {
    return e.descriptionLines + e.extendedLines;
}

// Path and control characters removed from a name that becomes a file name.
QString CleanedFileName(const QString& name) {
    QString out;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) continue;
        out += c;
    }
    return out;
}

}  // namespace

QStringList WrapToDetailField(const QString& text) {
    QFont font(QStringLiteral("MS Sans Serif"));
    // A size in pixels keeps the line breaks independent of the resolution in use; printer and PDF
    // get the same lines.
    font.setPixelSize(13);
    return WrappedParagraphs(text, QStringLiteral("\n"), font, kDetailTextWidth);
}

QVector<DayReportEntry> BuildDayReportEntries(RecurringLayer& session, const DayReportSource& source) {
    QVector<DayReportEntry> entries;
    for (const QString& raw : source.items) {
        DayReportEntry e;
        // Padding to 33 characters makes the fixed positions readable even for a short item, such
        // as the kind letter at 11. A longer item is not cut.
        e.item = raw.leftJustified(kDescriptionStart, u' ');
        e.recurring = !IsOneTimeListItem(e.item);
        e.allDay = IsAllDayListItem(e.item);
        SetKind(session, e, e.item[11]);
        const QString description = MidCharacters(e.item, kDescriptionStart, kDescriptionLength);
        e.description = ShownDescription(session, source.privacyEmployeeKey, description);
        // Hiding is recognised by the privacy rule having returned another text than the stored
        // one.
        e.hidden = e.description != description;
        e.descriptionLines = WrapToDetailField(e.description);
        // The extended text passes no privacy rule of its own, so it must be left out here for a
        // hidden entry.
        if (!e.hidden) e.extendedLines = ExtendedLines(ExtendedTextOf(source, e.item, e.recurring));
        entries.append(e);
    }
    return entries;
}

// The items are taken over as a value, but the two lists are only pointed at, so the source must
// not outlive the session. The dialog's employee serves the text lookup, while the view's current
// employee decides about privacy.
DayReportSource CurrentDayReportSource(RecurringLayer& session) {
    const DayEditGatesState& d = session.appointments.dayEditGates;
    DayReportSource s;
    s.items = d.dayItems;
    s.dayEntryKey = session.appointments.dayStore.dayEntryKey;
    s.employeeKey = d.shownEmployeeKey;
    s.privacyEmployeeKey = session.view.currentEmployeeKey;
    s.monthDescriptions = &session.shownMonth.monthDescriptions;
    s.recurringList = &session.recurring.store.RecurringList;
    return s;
}

// A page of 4760 by 6814 pixels gives V 238, W 233 and row height P 119. Rows start at BT 952 and
// the footer line is at BB 6528. U is 6528 - 952 - 357 = 5219, so the top of the last row stays at
// least three row heights above the footer line.
DayPrintGeometry DayPrintGeometryOf(int pageWidth, int pageHeight) {
    DayPrintGeometry g;
    g.V = Trunc(pageHeight * 0.035);
    g.W = Trunc(pageWidth * 0.049);
    g.P = Trunc(g.V * 0.5);
    g.L = g.W;
    g.T = g.V;
    g.R = Trunc(pageWidth - 0.5 * g.W);
    g.B = Trunc(pageHeight - 0.5 * g.V);
    g.BT = g.T + 3 * g.V;
    g.BB = Trunc(g.B - 0.7 * g.V);
    g.U = g.BB - g.BT - 3 * g.P;
    return g;
}

// A head and its first text line share one row number, because r moves on only after a text line.
// An entry with two lines at the top of a page takes rows 1 and 2 and leaves r at 3; the next head
// goes to row 4, with row 3 blank. An entry that runs over a page end continues at row 1 without a
// second head.
QVector<DayPrintPage> LayOutDayPrintout(const QVector<DayReportEntry>& entries, const DayPrintGeometry& g) {
    // Starting with one page means that a day without entries still prints a header and a footer
    // with "1 / 1".
    QVector<DayPrintPage> pages(1);
    int r = 0;
    auto fitOrTurn = [&] {
        // With P 119 and U 5219, row 43 still fits (5117) and row 44 turns the page (5236).
        if (r * g.P > g.U) {
            pages.append(DayPrintPage());
            r = 1;
        }
    };
    for (int i = 0; i < entries.size(); ++i) {
        ++r;
        fitOrTurn();
        pages.last().append({i, -1, r});
        const int lines = int(TextLinesOf(entries[i]).size());
        for (int k = 0; k < lines; ++k) {
            fitOrTurn();
            pages.last().append({i, k, r});
            ++r;
        }
    }
    return pages;
}

int PrintDayReport(QPagedPaintDevice& device, const QVector<DayReportEntry>& entries,
                   const DayReportTitles& titles, const std::function<QDateTime()>& now) {
    QPainter p;
    // Zero pages tells the caller that the device could not be opened for painting.
    if (!p.begin(&device)) return 0;
    const DayPrintGeometry g = DayPrintGeometryOf(device.width(), device.height());
    const QVector<DayPrintPage> pages = LayOutDayPrintout(entries, g);
    const int total = int(pages.size());
    for (int n = 0; n < total; ++n) {
        // The painter starts on an open first page, so a new one is needed only from the second
        // on.
        if (n > 0) device.newPage();
        PrintHeader(p, g, titles);
        for (const DayPrintRow& row : pages[n]) {
            const DayReportEntry& e = entries[row.entry];
            const int y = g.RowTop(row.r);
            if (row.line < 0) {
                PrintEntryHead(p, g, e, y);
                continue;
            }
            p.setPen(Qt::black);
            p.setFont(Arial(10));
            const int x = Trunc(g.L + 6.8 * g.W);
            // The lines were wrapped for the detail field's width, not for this column, so the
            // rectangle cuts whatever would run past the right margin.
            const QRect clip(QPoint(x, y), QPoint(Trunc(g.R - 0.2 * g.W), Trunc(y + 0.7 * g.V)));
            p.drawText(clip, Qt::AlignLeft | Qt::AlignTop, TextLinesOf(e)[row.line]);
        }
        PrintFooter(p, g, titles, n + 1, total, now());
    }
    p.end();
    return total;
}

// Each entry gives one head row, one row per extended line and an empty row as a gap: two extended
// lines make four rows. The head takes the whole description, cut to 60 characters, instead of the
// wrapped lines that the printout uses.
QVector<DayPdfRow> DayPdfRows(const QVector<DayReportEntry>& entries) {
    QVector<DayPdfRow> rows;
    for (const DayReportEntry& e : entries) {
        DayPdfRow head;
        head.kind = DayPdfRow::Kind::Entry;
        head.fill = e.fill;
        head.recurring = e.recurring;
        // The hour keeps its leading zero here, as in "08:30 - 09:15", unlike on the printout.
        head.time = e.allDay ? QStringLiteral("ganztags")
                             : QStringLiteral("%1:%2 - %3:%4")
                                   .arg(e.item.left(2), e.item.mid(2, 2), e.item.mid(4, 2), e.item.mid(6, 2));
        head.kindText = LeftCharacters(e.kindName, 20);
        head.text = LeftCharacters(e.description, kDescriptionLength);
        rows.append(head);
        for (const QString& line : e.extendedLines) {
            DayPdfRow extended;
            extended.kind = DayPdfRow::Kind::Extended;
            extended.text = LeftCharacters(line, kDescriptionLength);
            rows.append(extended);
        }
        rows.append(DayPdfRow{});
    }
    return rows;
}

QByteArray RenderDayPdf(const QVector<DayPdfRow>& rows, const DayPdfTitles& titles, int* pageCount) {
    const int left = Qt::AlignLeft | Qt::AlignVCenter, bottom = Qt::AlignLeft | Qt::AlignBottom;
    const QFont value = ReportFont(14 * 96.0 / 72.0, true);  // Arial 14 pt bold
    ReportTemplate report{titles.dateCaption + QStringLiteral(" ") + titles.employee, titles.firm,
                          titles.programName, titles.dateTime};
    report.header = {
        .top = 5,
        .height = 30,
        .frameHeight = 16,
        .texts = {
            {{2.6, 14, 21.4, 5}, QStringLiteral("Termine am"), DefaultReportFont(), bottom},
            {{87, 14, 29, 5}, QStringLiteral("von Mitarbeiter(in)"), DefaultReportFont(), bottom},
            {{26, 11, 60, 8}, titles.dateCaption, value, bottom},
            {{117, 11, 73, 8}, titles.employee, value, bottom},
        }};
    // Each column ends 1 mm before the next begins: 13 + 27 = 40, then 41 + 30 = 71, then 72 + 118
    // = 190. The right edge of 190 is also that of the employee's name in the header.
    report.columns = {
        {{13, 1, 27, 5}, left, true},    // the time, not repeated under an equal one
        {{41, 1, 30, 5}, left, false},   // the kind
        {{72, 1, 118, 5}, left, false},  // the description or an extended line
    };
    // Counted from 0, so this is the column with the description and the extended lines.
    report.growingColumn = 2;
    report.kindSquare = ReportKindSquare{{7, 1, 3, 5}, QRect(2, 4, 4, 4)};
    QVector<ReportRow> table;
    for (const DayPdfRow& row : rows)
        table << ReportRow{QString(), {row.time, row.kindText, row.text}, ToQColor(row.fill), row.recurring};
    return RenderReport(report, table, pageCount);
}

QString DayPdfFileName(int year, int month, int day, const QString& longName, bool byMail, const QDate& today,
                       const QString& hhmm) {
    QString name = byMail ? QString::asprintf("tagestermine-%.4i-%.2i-%.2i-%s-%.2i%.2i%.4i-%s.pdf", year,
                                              month, day, qPrintable(longName), today.day(), today.month(),
                                              today.year(), qPrintable(hhmm))
                          : QString::asprintf("tagestermine-%.4i-%.2i-%.2i-%s.pdf", year, month, day,
                                              qPrintable(longName));
    // Cleaning runs last and over the whole name, so a slash in the employee's name cannot turn
    // into a subfolder: "Team A/B" ends up as "team-ab".
    name.replace(u' ', u'-');
    return CleanedFileName(name.toLower());
}

// The first match decides: switch off gives an empty text, then a stored password, then the
// substitute from the settings. The stored value counts only if it is neither empty nor the
// marker. With the switch on and no password found, the result is kNoPasswordMarker.
QString DayPdfPassword(bool passwordSwitch, const StringList& passwordLines, const QString& employeeKey,
                       const StringList& settingsLines) {
    if (!passwordSwitch) return {};
    const QString stored = ReadStoredPassword(passwordLines, employeeKey);
    if (!stored.isEmpty() && stored != kNoPasswordMarker) return stored;
    const SettingsReader settings(settingsLines);
    if (!settings.Has(QStringLiteral("pdf_ersatzpasswort"))) return kNoPasswordMarker;
    const QString substitute = InvertWideChars(settings.Text(QStringLiteral("pdf_ersatzpasswort")));
    return substitute.isEmpty() ? kNoPasswordMarker : substitute;
}

// Only the mail action adds export date and time to the name. Under the other actions, repeated
// exports of one day and employee get the same name.
QString CurrentDayPdfFileName(RecurringLayer& session, const QDateTime& now) {
    const ViewState& v = session.view;
    return DayPdfFileName(
        v.shownYear, v.shownMonth, v.shownDay, session.appointments.dayEditGates.shownEmployeeName,
        session.workstation.pdfAction == PdfAction::Email, QDate(v.todayYear, v.todayMonth, v.todayDay),
        QString::asprintf("%.2i%.2i", now.time().hour(), now.time().minute()));
}

namespace {

ReportPdfResult DayPdf(RecurringLayer& session, const QString& folder, const QString& fileName,
                       const QDateTime& now) {
    const DayEditGatesState& d = session.appointments.dayEditGates;
    // Checked before any folder is worked out, so an empty day leaves no trace on disk.
    if (d.dayItems.isEmpty()) return {ReportPdfOutcome::NothingToWrite, {}, fileName};
    // The default is appended directly, so dataFolder.path has to end with a slash; the check
    // after it serves a chosen folder.
    QString target = folder.isEmpty() ? session.dataFolder.path + QStringLiteral("pdf-dateien/") : folder;
    if (!target.endsWith(u'/')) target += u'/';
    const ViewState& v = session.view;
    DayPdfTitles titles;
    titles.firm = LeftCharacters(ApplicationTitle(), 40);
    titles.dateCaption = LeftCharacters(d.shownDayCaption, 30);
    titles.employee = LeftCharacters(d.shownEmployeeName, 20);
    titles.dateTime = QString::asprintf("%.2i.%.2i.%.4i %.2i:%.2i", v.todayDay, v.todayMonth, v.todayYear,
                                        now.time().hour(), now.time().minute());
    titles.programName = LeftCharacters(ApplicationTitle(), 20);
    // The password belongs to the view's current employee, the same key that decides in
    // CurrentDayReportSource which descriptions are hidden.
    const QString password =
        DayPdfPassword(session.workstation.pdfPassword, session.staff.passwords.passwordLines,
                       session.view.currentEmployeeKey, session.folderSettings.settingsLines);
    // Made or Chosen is decided by folder and not by target, which is already filled at this
    // point.
    return WriteReportPdf(target, folder.isEmpty() ? PdfFolder::Made : PdfFolder::Chosen, fileName,
                          ProtectedPdfWriter(password), [&](int* pages) {
                              // Built for every export: a snapshot of an earlier one would show a day that
                              // has changed since.
                              return RenderDayPdf(
                                  DayPdfRows(BuildDayReportEntries(session, CurrentDayReportSource(session))),
                                  titles, pages);
                          });
}

}  // namespace

ReportPdfResult WriteDayPdf(RecurringLayer& session, const QString& folder, const QString& fileName,
                            const QDateTime& now) {
    return DayPdf(session, folder, fileName, now);
}
