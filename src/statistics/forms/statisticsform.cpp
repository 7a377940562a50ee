/*
 * Builds and runs the dialog in which the user picks employees, search text, appointment kinds and
 * measure for the appointment statistics, and shows and exports the result. CurrentChoice gathers
 * these inputs from widgets and session, StartComputation checks them and fills the info lines,
 * ShowTable takes the finished table, and Export passes its text on to the spreadsheet. The
 * handlers here that change an input go through StundenRBtnClick, which drops the shown result, so
 * that table, info lines and inputs belong together when SaveBtn is enabled. The kind boxes are no
 * widgets: paintEvent draws them and KindBoxAt finds them again, both from x0_, y0_ and BoxLeft.
 */
#include "statistics/forms/statisticsform.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include "core/colours.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/standardicons.h"
#include "core/help.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "office/officesession.h"
#include "planner/fonts.h"
#include "platform/clock.h"
#include "session/session.h"
#include "staff/contacts.h"

namespace {

// Fonts at the pixel sizes the windows were laid out for.
QFont PixelFont(const QString& family, int pixels) {
    QFont f(family);
    // A pixel size keeps the text in step with the fixed pixel geometry whatever the screen's DPI;
    // a point size would grow with it.
    f.setPixelSize(pixels);
    return f;
}

const QColor kBoxGrey(0xD8, 0xD8, 0xD8);

// Group offset of a kind box position: a gap after every three.
int BoxLeft(int x0, int p) {
    // The division is an integer one: position 2 lies at x0 + 38, position 3 at x0 + 4 + 57 = x0 +
    // 61, position 11 at x0 + 12 + 209 = x0 + 221.
    return x0 + 4 * (p / 3) + 19 * p;
}

QLabel* InfoLabel(QWidget* parent, int top, int height) {
    auto* l = new QLabel(parent);
    l->setGeometry(16, top, 640, height);
    // Without this the label stays transparent and the Window colour set below is not painted.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE6));
    l->setPalette(pal);
    l->setFont(PixelFont(QStringLiteral("Arial"), 12));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

}  // namespace

TStatisticsForm::TStatisticsForm(Session& session, QWidget* parent, StatisticsWindowState& state)
    : QDialog(parent), session_(session), state_(state) {
    // Without tracking, move events arrive only while a button is held down, and mouseMoveEvent
    // could not show the name of the hovered kind.
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));

    AbtCBox = new QComboBox(this);
    AbtCBox->setObjectName(QStringLiteral("AbtCBox"));
    AbtCBox->setGeometry(16, 16, 177, 23);
    AbtCBox->setFont(PixelFont(QStringLiteral("Arial"), 12));
    Label5 = new QLabel(
        QStringLiteral("Nur Termine mit dieser Zeichenfolge in der Termin-Beschreibung berücksichtigen"),
        this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label5->setStyleSheet(QStringLiteral("color: #555555"));
    Label5->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 12));
    SuchFo2Edit = new QLineEdit(this);
    SuchFo2Edit->setObjectName(QStringLiteral("SuchFo2Edit"));
    LimitCharacters(SuchFo2Edit, 10);
    // The line edit handles mouse presses itself, so the form sees a click into the field only
    // through eventFilter.
    SuchFo2Edit->installEventFilter(this);
    DelSBtn = new QToolButton(this);
    DelSBtn->setObjectName(QStringLiteral("DelSBtn"));
    DelSBtn->setText(QStringLiteral("X"));
    DelSBtn->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    DelSBtn->setToolTip(QStringLiteral("Mitarbeiter-Auswahl löschen"));
    Label8 = new QLabel(QStringLiteral("min 2 Zeichen   max 10 Zeichen"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setWordWrap(true);
    Label8->setStyleSheet(QStringLiteral("color: grey"));
    HilfeImage = new QLabel(this);
    HilfeImage->setObjectName(QStringLiteral("HilfeImage"));
    SetStandardPixmapOnShow(HilfeImage, QStyle::SP_DialogHelpButton, 20);
    HilfeImage->setCursor(Qt::PointingHandCursor);
    HilfeImage->setToolTip(QStringLiteral("Hilfedatei öffnen"));
    Label1 = InfoLabel(this, 0, 16);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = InfoLabel(this, 0, 32);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));

    ListView = new QTableWidget(this);
    ListView->horizontalHeader()->hide();
    ListView->verticalHeader()->hide();
    ListView->setShowGrid(true);
    ListView->setFrameShape(QFrame::NoFrame);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setFont(PixelFont(QStringLiteral("Arial"), 12));
    ListView->verticalHeader()->setDefaultSectionSize(18);
    ListView->setStyleSheet(QStringLiteral("QTableWidget { background: #E4E4E4; color: black; }"));

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->resize(129, 46);
    // Both radio buttons have GroupBox1 as parent, which makes them exclude each other; reading
    // StundenRBtn alone therefore tells the measure.
    StundenRBtn = new QRadioButton(QStringLiteral("Stunden"), GroupBox1);
    StundenRBtn->setObjectName(QStringLiteral("StundenRBtn"));
    StundenRBtn->setGeometry(8, 6, 115, 17);
    StundenRBtn->setChecked(true);
    AnzahlRBtn = new QRadioButton(QStringLiteral("Anzahl Termine"), GroupBox1);
    AnzahlRBtn->setObjectName(QStringLiteral("AnzahlRBtn"));
    AnzahlRBtn->setGeometry(8, 22, 115, 17);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    AnzeigeBtn = new QPushButton(QStringLiteral("&Werte berechnen"), this);
    AnzeigeBtn->setObjectName(QStringLiteral("AnzeigeBtn"));
    SaveBtn = new QPushButton(QStringLiteral("&Excel-Datei erstellen"), this);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    SaveBtn->setEnabled(false);
    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));

    // Kept as a callable that Export passes on, so the way of asking for a path can be replaced.
    // An empty string comes back when the user cancels the file dialog.
    AskSavePath = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QStringLiteral(" Speichern als"), proposed);
    };

    connect(StundenRBtn, &QRadioButton::clicked, this, &TStatisticsForm::StundenRBtnClick);
    connect(AnzahlRBtn, &QRadioButton::clicked, this, &TStatisticsForm::StundenRBtnClick);
    // activated fires only on a choice by the user, not on setCurrentIndex, so FillDepartments can
    // rebuild the list without running AbtCBoxChange.
    connect(AbtCBox, &QComboBox::activated, this, [this] { AbtCBoxChange(); });
    // textEdited reports typing but not clear() or setText(), which is why DelSBtnClick discards
    // the result itself.
    connect(SuchFo2Edit, &QLineEdit::textEdited, this, [this] { StundenRBtnClick(); });
    connect(DelSBtn, &QToolButton::clicked, this, &TStatisticsForm::DelSBtnClick);
    connect(AnzeigeBtn, &QPushButton::clicked, this, [this] { AnzeigeBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Discards the current result without touching the inputs: info lines, progress, text table and
// list rows go, and saving is blocked until ShowTable enables it again. A new input that affects
// the numbers has to end up here too, or Export could write a table that no longer fits what the
// window shows.
void TStatisticsForm::StundenRBtnClick() {
    Label1->clear();
    Label2->clear();
    ProgressBar1->setValue(0);
    State().table.clear();
    ListView->setRowCount(0);
    SaveBtn->setEnabled(false);
}

void TStatisticsForm::AbtCBoxChange() {
    State().selection = EmployeesOfDepartment(AbtCBox->currentText(), session_.employeeLists.allEmployees,
                                              session_.staff.contacts.EmployeeDepartments);
    StundenRBtnClick();
}

void TStatisticsForm::DelSBtnClick() {
    // clear() emits no textEdited, hence the explicit call that follows.
    SuchFo2Edit->clear();
    StundenRBtnClick();
}

bool TStatisticsForm::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: the base class result is returned, so the line edit still gets
    // the press and places its cursor.
    if (watched == SuchFo2Edit && event->type() == QEvent::MouseButtonPress) SuchFo2EditClick();
    return QDialog::eventFilter(watched, event);
}

void TStatisticsForm::SuchFo2EditClick() {
    // Only a warning is taken away; a regular line of kind names stays, because Export reads it
    // from Label2.
    if (ShowsWarning()) Label2->clear();
}

// Returns false only for a search text of exactly one character, and then sets the focus to the
// field for correction. An empty text is accepted and means no search. With no kind ticked the
// warning appears but the result is still true, so the caller may go on.
bool TStatisticsForm::StartComputation(const StatisticsChoice& choice, const QString& infoLine) {
    // Undoes the red that an earlier ShowWarning may have left, before the kinds line is written.
    Label2->setStyleSheet(QStringLiteral("color: black"));
    if (choice.search.size() == 1) {
        ShowWarning(kShortSearchMessage);
        SuchFo2Edit->setFocus();
        return false;
    }
    Label1->setText(infoLine);
    const QString kinds = ChosenKindsLine(choice.kindFlags, choice.kindNames);
    Label2->setText(kinds);
    // Two blanks are what ChosenKindsLine returns when no kind is ticked; the comparison depends
    // on exactly that text.
    if (kinds == QStringLiteral("  ")) ShowWarning(kNoKindsMessage);
    return true;
}

void TStatisticsForm::ShowWarning(const QString& text) {
    Label2->setStyleSheet(QStringLiteral("color: rgb(185, 0, 0)"));
    Label2->setText(text);
}

bool TStatisticsForm::ShowsWarning() const {
    // A warning is recognised by its text, not by its colour, so a further warning message must be
    // added here for a click into the search field to clear it.
    return Label2->text() == kShortSearchMessage || Label2->text() == kNoKindsMessage;
}

// Returns the box position under a point in form coordinates, or -1. The limits are exclusive and
// follow the small grey tick box, not the coloured field above it: position 4 starts at x0_ + 80,
// so it reacts from x0_ + 133 to x0_ + 148 and from y0_ + 18 to y0_ + 28. Changed offsets in
// paintEvent must be repeated here.
int TStatisticsForm::KindBoxAt(const QPoint& at) const {
    for (int p = 0; p < kShownKindBoxes; ++p) {
        const int bx = BoxLeft(x0_, p);
        if (bx + 52 < at.x() && at.x() < bx + 69 && y0_ + 17 < at.y() && at.y() < y0_ + 29) return p;
    }
    return -1;
}

QPoint TStatisticsForm::KindBoxCentre(int position) const {
    // The point lies inside the limits of KindBoxAt, so for the positions 0 to 11 that method
    // gives the same position back.
    return {BoxLeft(x0_, position) + 60, y0_ + 23};
}

void TStatisticsForm::OpenFromSettings(int width) {
    // Without a primary screen a 1600 by 1000 area is assumed, which gives a height of 940; the
    // height never falls below 400, even on a lower screen.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1600, 1000);
    resize(width, std::max(400, screen.height() - 60));
    move(screen.left() + (screen.width() - width) / 2, screen.top() + 8);
    ShowModal(*this);
}

// Closing through reject or accept ends here, so CloseBtn and Escape clear the result as well. The
// employee selection and the ticked kinds are left as they are.
void TStatisticsForm::done(int result) {
    initialised_ = false;
    StundenRBtnClick();
    QDialog::done(result);
}

// Arranges everything that depends on the window size, so the form must have its final size first.
// The list takes the height left over: with a height of 940, listTop 150 and a group box of 46 it
// gets 940 - 150 - 46 - 32 = 712, the group box starts at 878 and 16 pixels stay free below it.
// The buttons and the progress bar move only vertically; their x must already be set, as must the
// y of both info labels.
void TStatisticsForm::LayOutBelowList(int listTop) {
    Label1->setGeometry(16, Label1->y(), width() - 40, 16);
    Label2->setGeometry(16, Label2->y(), width() - 40, 32);
    HilfeImage->move(width() - 26, 8);
    ListView->setRowCount(0);
    // The minimum of 60 keeps the list visible in a low window, at the price of the controls
    // moving down beyond the bottom edge.
    const int listHeight = std::max(60, height() - listTop - GroupBox1->height() - 32);
    ListView->setGeometry(16, listTop, width() - 40, listHeight);
    GroupBox1->move(16, listTop + listHeight + 16);
    const int buttonsTop = GroupBox1->y() + 20;
    CloseBtn->move(CloseBtn->x(), buttonsTop);
    SaveBtn->move(SaveBtn->x(), buttonsTop);
    AnzeigeBtn->move(AnzeigeBtn->x(), buttonsTop);
    ProgressBar1->move(ProgressBar1->x(), buttonsTop - 14);
    Label1->clear();
    SaveBtn->setEnabled(false);
}

void TStatisticsForm::FillDepartments() {
    AbtCBox->clear();
    QStringList items;
    const StringList& departments = session_.staff.contacts.DepartmentColours;
    for (int i = 0; i < departments.Count(); ++i)
        if (!departments.Name(i).isEmpty()) items << departments.Name(i);
    // A sorted list, in which the leading "_" puts all employees first.
    items.sort(Qt::CaseInsensitive);
    // Added after sorting, so this entry holds index 0 whatever the departments are called.
    items.prepend(kAllEmployeesItem);
    AbtCBox->addItems(items);
    AbtCBox->setCurrentIndex(0);
    // Selecting index 0 by code does not run AbtCBoxChange, so the matching selection of all
    // employees is set directly.
    State().selection = session_.employeeLists.allEmployees.Lines();
}

// Takes a snapshot of the inputs at the time of the call. The search text is passed on unchecked;
// StartComputation turns away a single character.
StatisticsChoice TStatisticsForm::CurrentChoice() const {
    StatisticsChoice c;
    // Fills the three per-employee lists of the choice together, so that they share one row order.
    ChooseEmployees(session_, c, State().selection);
    c.search = SuchFo2Edit->text();
    c.kindFlags = session_.statistics.kindFlags;
    c.measure = StundenRBtn->isChecked() ? StatisticsMeasure::Hours : StatisticsMeasure::Count;
    c.fullDayHours = session_.systemSettings.fullDayHours;
    c.kindNames = session_.folderSettings.KindNames.Lines();
    return c;
}

// Stores the text lines for Export and the cells for the list. The column count must be set
// beforehand, as cells beyond it are dropped without notice.
void TStatisticsForm::ShowTable(const StatisticsTable& table) {
    State().table = table.text;
    ListView->setRowCount(static_cast<int>(table.rows.size()));
    for (int r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < table.rows[r].size() && c < ListView->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(table.rows[r][c]);
            // Values stand right-aligned, the "=" centred, number and name on the left.
            if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Must follow the general alignment above, since the "=" column may itself be at index
            // 2 or higher and would otherwise end up on the right.
            if (table.rows[r][c] == u'=') item->setTextAlignment(Qt::AlignCenter);
            // The table widget takes ownership of the item and deletes it when it is replaced or
            // its row is removed.
            ListView->setItem(r, c, item);
        }
    SaveBtn->setEnabled(true);
    ProgressBar1->setValue(0);
}

// Collects the export input from what the window shows rather than computing again, which works
// because a changed input has already cleared the table. stemAt forms the file name stem from the
// same time that goes into the sheet, so the two cannot differ.
void TStatisticsForm::Export(const StatisticsSheetLayout& layout,
                             const std::function<QString(const QDateTime& now)>& stemAt) {
    StatisticsExportInput in;
    in.table = State().table;
    in.infoLine = Label1->text();
    in.kindsLine = Label2->text();
    in.department = AbtCBox->currentText();
    in.hours = StundenRBtn->isChecked();
    const QDateTime clock = Clock::Now();
    // The day is the session's own today, while the time of day comes from the clock. If the
    // session's numbers form no valid date, such as month 0, the clock supplies both.
    in.now = QDateTime(QDate(session_.view.todayYear, session_.view.todayMonth, session_.view.todayDay),
                       clock.time());
    if (!in.now.date().isValid()) in.now = clock;
    in.decimalComma = QLocale::system().decimalPoint() == u",";
    const StatisticsExportResult result =
        ExportStatistics(session_.office.excel, layout, in, stemAt(in.now), AskSavePath);
    // Refusals and the saved message do not exclude each other; an export can report both, the
    // refusals first.
    for (const Refusal& refusal : result.refusals) ShowRefusal(refusal);
    if (!result.savedText.isEmpty()) ShowMessageDialog(result.savedText);
}

// Draws a dark heading strip with each word starting at its own x and allowed to run to the right
// edge. Neighbouring words are not kept apart, so the caller has to choose the x values wide
// enough.
QPixmap TStatisticsForm::HeadingBand(int width, int height, const QVector<QPair<int, QString>>& words) {
    QPixmap band(width, height);
    band.fill(QColor(0x5C, 0x5C, 0x5C));
    QPainter p(&band);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Arial"), 9));
    for (const auto& [x, word] : words)
        p.drawText(QRect(x, 0, width - x, height), Qt::AlignLeft | Qt::AlignVCenter, word);
    return band;
}

// Draws the kind boxes from the current flags and hoveredBox_. Nothing here watches those values,
// so code that changes them must call update() for the change to become visible.
void TStatisticsForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    const FolderSettings& z = session_.folderSettings;
    const QString& flags = session_.statistics.kindFlags;
    for (int pos = 0; pos < kShownKindBoxes; ++pos) {
        const int bx = BoxLeft(x0_, pos);
        // Position and kind differ: position 0 shows the colour and name at index 9, position 6
        // those at index 0. The flags, in contrast, are read by position.
        const int kind = KindBoxOrder[pos];
        p.setPen(QPen(kBoxGrey, 2));
        p.setBrush(ToQColor(z.KindColour[kind]));
        p.drawRect(QRect(QPoint(bx + 53, y0_ + 4), QPoint(bx + 68, y0_ + 16)));
        p.setPen(QPen(kBoxGrey, 1));
        p.setBrush(kBoxGrey);
        p.drawRect(QRect(QPoint(bx + 52, y0_ + 18), QPoint(bx + 68, y0_ + 28)));
        // An unticked box gets its small cross in the grey of its own background, which makes it
        // invisible. A position beyond the end of the flags counts as unticked.
        p.setPen(pos < flags.size() && flags[pos] == u'1' ? Qt::black : kBoxGrey);
        p.drawLine(bx + 58, y0_ + 22, bx + 63, y0_ + 22);
        p.drawLine(bx + 60, y0_ + 20, bx + 60, y0_ + 25);
    }
    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    // The frame must enclose all twelve boxes: the last starts at x0_ + 221 and its field ends at
    // x0_ + 289, inside the right edge at x0_ + 298.
    p.drawRect(QRect(QPoint(x0_ + 47, y0_), QPoint(x0_ + 298, y0_ + 51)));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(x0_ + 48, y0_ + 53, x0_ + 300, y0_ + 53);
    p.drawLine(x0_ + 300, y0_ + 53, x0_ + 300, y0_ + 1);
    if (hoveredBox_ >= 0) {
        // The hovered kind's name in small type on silver beside the boxes.
        p.fillRect(QRect(QPoint(x0_ + 52, y0_ + 33), QPoint(x0_ + 283, y0_ + 48)), QColor(0xC0, 0xC0, 0xC0));
        const PrintFontSettings fonts = PrintFontsFor(logicalDpiX());
        p.setFont(QFont(fonts.PrintSmallFontName, fonts.PrintSmallFontSize));
        p.setPen(Qt::black);
        // The name starts away from the hovered half: for positions 0 to 5, the last of which ends
        // at x0_ + 167, it begins at x0_ + 180, for the others at the left.
        const int x = hoveredBox_ < 6 ? x0_ + 180 : x0_ + 64;
        // value() yields an empty string when the list has fewer names, so no text is drawn
        // instead of reading out of range.
        p.drawText(QRect(x, y0_ + 34, 230, 15), Qt::AlignLeft | Qt::AlignTop,
                   z.KindNames.Lines().value(KindBoxOrder[hoveredBox_]));
    }
}

void TStatisticsForm::mouseMoveEvent(QMouseEvent* event) {
    const int box = KindBoxAt(event->position().toPoint());
    setCursor(box >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Repaints only when the pointer enters or leaves a box, not on each movement.
    if (box != hoveredBox_) {
        hoveredBox_ = box;
        update();
    }
    QDialog::mouseMoveEvent(event);
}

// The help picture is tested first, then the kind boxes. A right click toggles all kinds wherever
// it lands on the form, as its position is not looked at.
void TStatisticsForm::mousePressEvent(QMouseEvent* event) {
    // A reference into the session, so a toggle takes effect there at once and CurrentChoice and
    // paintEvent read the new value.
    QString& flags = session_.statistics.kindFlags;
    if (event->button() == Qt::LeftButton && HilfeImage->geometry().contains(event->position().toPoint())) {
        ShowHelpTopic(session_, 320);
    } else if (event->button() == Qt::LeftButton) {
        const int box = KindBoxAt(event->position().toPoint());
        if (box >= 0) {
            StundenRBtnClick();
            flags = ToggledKind(flags, box);
            update();
        }
    } else if (event->button() == Qt::RightButton) {
        flags = ToggledAllKinds(flags);
        update();
        StundenRBtnClick();
    }
    QDialog::mousePressEvent(event);
}
