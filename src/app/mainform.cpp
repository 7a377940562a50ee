/*
 * Builds the main window and keeps its controls in step with the session's state. The constructor
 * reads the stored settings, works out the geometry, creates the controls from a placement table
 * and then finds them again by object name. A show made by the program goes through FormShow,
 * which opens the stored data folder or asks for one and, the first time, paints the planner.
 * ShowMainStatus carries what session_.main holds to the widgets. Idle signals of the event
 * dispatcher drive the one-time start step and the telling of refusals.
 */
#include "app/mainform.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "app/startup.h"
#include "core/about.h"
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/colours.h"
#include "core/commands.h"
#include "core/datafolderchoice.h"
#include "core/forms/datafolderchoiceform.h"
#include "core/forms/messagebox.h"
#include "core/forms/messageboxtalk.h"
#include "core/forms/modal.h"
#include "core/forms/noticewindowform.h"
#include "core/forms/refusalview.h"
#include "core/forms/standardicons.h"
#include "core/forms/style.h"
#include "core/mainstate.h"
#include "core/opening.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "core/workstation.h"
#include "core/workstationstate.h"
#include "planner/minicalendar.h"
#include "planner/navigation.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "session/session.h"
#include "staff/workstationsettings.h"

namespace {
// Fixed start of the build caption, so that builds of this module can be told apart.
const char* const kModuleCode = "VMF ";

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kClipboardFace(0xD8, 0xD8, 0xD8);

// The reminder mark: a small golden bell, drawn so that it needs no picture file.
QPixmap ReminderBell(int size, qreal ratio) {
    // The pixmap has size times ratio real pixels, but the painter works in logical units: size 16
    // at ratio 1.5 gives 24 x 24 pixels, still drawn on a 16-unit grid.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so it is cleared before anything is drawn around the
    // bell's edges.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The outline below is written for a 16 x 16 grid; this stretches it to other sizes, for
    // example by 2 for size 32.
    p.scale(size / 16.0, size / 16.0);
    QPainterPath bell;
    bell.moveTo(8, 2);
    bell.cubicTo(4.5, 2, 4, 5, 4, 8);
    bell.lineTo(4, 10.5);
    bell.lineTo(2, 12.5);
    bell.lineTo(14, 12.5);
    bell.lineTo(12, 10.5);
    bell.lineTo(12, 8);
    bell.cubicTo(12, 5, 11.5, 2, 8, 2);
    p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
    p.setBrush(QColor(0xF0, 0xC0, 0x20));
    p.drawPath(bell);
    p.drawEllipse(QPointF(8, 14), 1.5, 1.5);
    p.drawLine(QPointF(8, 0.5), QPointF(8, 2));
    return pixmap;
}

// The kind of control follows its name's suffix, as everywhere in the program.
QWidget* MakeControl(const QString& name, QWidget* parent) {
    // The order of the tests matters little, but their kind does: "Bevel1" does not end in
    // "Bevel", so it needs its own test and becomes a line, while "TickerBevel" becomes a sunken
    // box.
    if (name.startsWith(QLatin1String("Panel"))) {
        auto* f = new QFrame(parent);
        f->setFrameStyle(QFrame::Panel | QFrame::Raised);
        return f;
    }
    if (name == QLatin1String("Bevel1")) {
        auto* f = new QFrame(parent);
        f->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        return f;
    }
    if (name.endsWith(QLatin1String("Bevel"))) {
        auto* f = new QFrame(parent);
        f->setFrameStyle(QFrame::Box | QFrame::Sunken);
        return f;
    }
    if (name.endsWith(QLatin1String("SBtn"))) {
        auto* b = new QToolButton(parent);
        b->setAutoRaise(false);
        return b;
    }
    // Names that match no rule become labels. The findChild<QLabel*> lookups further down rely on
    // this, so a new rule above must not catch one of their names.
    return new QLabel(parent);
}

// The primary screen comes first in the list. The width is the whole screen's, the height that of
// the work area, without task bars. Without a primary screen both keep the values ScreenMetrics
// starts with.
ScreenMetrics CurrentScreen() {
    ScreenMetrics s;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        s.width = screen->geometry().width();
        s.workAreaHeight = screen->availableGeometry().height();
        s.screens << screen->geometry();
    }
    for (const QScreen* other : QGuiApplication::screens())
        if (other != QGuiApplication::primaryScreen()) s.screens << other->geometry();
    return s;
}
}  // namespace

TMainForm::TMainForm(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("MainForm"));
    QFont f = font();
    f.setPointSize(8);
    f.setStretch(QFont::SemiCondensed);  // the captions were made for narrow window fonts
    setFont(f);

    DateiMenu = menuBar()->addMenu(QStringLiteral("&Datei"));
    BearbeitenMenu = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    AnzeigeMenu = menuBar()->addMenu(QStringLiteral("&Anzeige"));
    HilfeMenu = menuBar()->addMenu(QStringLiteral("&Hilfe"));

    // Must be set before SetCaptions, which puts it into BuildSText. FormShow later adds one more
    // character to it.
    session_.about.buildText = BuildCaptionText(__DATE__, __TIME__, QString::fromLatin1(kModuleCode));
    ReadCipherSettings(session_.cipher);
    session_.planner.quickEntryTalk = MessageBoxTalk();
    QCoreApplication::setApplicationName(ApplicationTitle());
    setWindowTitle(ApplicationTitle());

    const WindowSettings settings = ReadWindowSettings();
    // A failed read is told, but construction goes on with the settings as returned.
    if (settings.readFailed)
        ShowPlainMessage(ApplicationTitle(), QStringLiteral("Registrierung kann nicht gelesen werden [975]"));
    const MainWindowGeometry g = StartMainState(session, settings, CurrentScreen());

    // The order is fixed: SetCaptions uses the pointers that CreateControls fills, and the small
    // fonts must come after CreateControls has given each control the window's own font.
    CreateControls();
    SetCaptions();
    UseSmallFontsOnDenseScreens();

    // The limits go before the size, because Qt clamps a resize to the limits in force at that
    // moment.
    move(g.left, g.top);
    LimitWindowSize();
    resize(g.width, g.height);
    // Commands first: every command starts disabled until a unit gives its handler.
    SetUpCommands();
    SetUpPlannerView();

    // The main timer stays off until the first data folder of the run is open.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ten seconds, in milliseconds. ShowMainStatus starts the timer once
    // session_.main.mainTimerRunning is set.
    Timer1->setInterval(10000);
    SetUpTimer1();
    SetUpWaysOut();
    if (QAbstractEventDispatcher* idle = QAbstractEventDispatcher::instance()) {
        // The connection is kept so that ApplicationIdle can cut it after its single run.
        idleConnection_ =
            connect(idle, &QAbstractEventDispatcher::aboutToBlock, this, &TMainForm::ApplicationIdle);
        // A message box must not open inside the dispatcher's own call: it is
        // queued. Inside a modal dialog's loop nothing is told: what waits is
        // told at the first idle moment after the dialog closed.
        refusalsConnection_ = connect(idle, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            // A message box runs its own event loop, which goes idle too; refusalsShowing_ keeps
            // that from queuing a second telling on top of the first.
            if (!refusalsShowing_ && !session_.refusalsMet.Empty() && RefusalsCanBeToldNow())
                QTimer::singleShot(0, this, &TMainForm::ShowRefusalsMet);
        });
    }
}

// The owned windows go first, while the main window they link to is still whole. The idle
// connections are cut by hand because QObject would cut them only after this class's members are
// gone. The session is held by reference and is not deleted here.
TMainForm::~TMainForm() {
    DestroyOwnedForms();
    TearDownPlannerView();
    // ApplicationIdle may have cut this one already; disconnecting a dead connection does nothing.
    disconnect(idleConnection_);
    disconnect(refusalsConnection_);
    session_.pollCalls.folderReopening.Release(*this);
}

void TMainForm::ReopenDataFolder() {
    // No path is passed: the folder is the one session_.dataFolder already names.
    OpenDataFolder(session_, MessageBoxTalk());
    ::PaintMiniCalendar(session_);
}

void TMainForm::SyncroImageClick() {
    // Acts only while the flag is exactly 1 and the window exists. The visibility test keeps a
    // second click from opening a modal window that is already up.
    if (session_.changeFiles.synchronisationNotRunning != 1 || !zeigeBotschaftForm() ||
        zeigeBotschaftForm()->isVisible())
        return;
    zeigeBotschaftForm()->ShowNoSyncReasons();
    ShowModal(*zeigeBotschaftForm());
}

// A QLabel has no click signal, so the press is caught here, with whichever mouse button.
// Returning true ends the event's way; everything else goes on to the base class. CreateControls
// installs the filter.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SyncroImage && event->type() == QEvent::MouseButtonPress) {
        SyncroImageClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Creates one widget per placement. A parent must stand before its children in the table, since an
// unknown parent name falls back to the client area and the child's rectangle would then count
// from the wrong corner. The object name given here is the key for every later findChild.
void TMainForm::CreateControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    SetColours(client, kSilver, Qt::black);
    setCentralWidget(client);

    QHash<QString, QWidget*> byName;
    for (const ControlPlacement& p : MainControlPlacements(session_)) {
        QWidget* parent = p.parent.isEmpty() ? client : byName.value(p.parent, client);
        QWidget* w = MakeControl(p.name, parent);
        w->setObjectName(p.name);
        // Given, not inherited: under a style sheet set before this window was
        // made (the grey style at start-up) a child takes the application's font.
        w->setFont(font());
        QRect r = p.rect;
        // For example, a rectangle of 300 x 0 becomes 300 x 2; left at zero height, the line would
        // not be seen.
        if (r.height() == 0) r.setHeight(2);  // a bevel line still needs its two pixels
        w->setGeometry(r);
        byName.insert(p.name, w);
    }

    // Panel7 keeps its raised frame only in the left arrangement. If the table has no Panel7, the
    // cast yields null and nothing is done.
    auto* panel7 = qobject_cast<QFrame*>(byName.value(QStringLiteral("Panel7")));
    if (panel7 && session_.main.layout != ControlArrangement::Left) panel7->setFrameStyle(QFrame::NoFrame);

    // These pointers are used without a null test here and in SetCaptions and ShowMainStatus, so
    // the placement table must hold these names in every arrangement, and MakeControl must give
    // them the kind asked for.
    ZwAblSText = findChild<QLabel*>(QStringLiteral("ZwAblSText"));
    FarbeDnDLabel = findChild<QLabel*>(QStringLiteral("FarbeDnDLabel"));
    BuildSText = findChild<QLabel*>(QStringLiteral("BuildSText"));
    AnfangSBtn = findChild<QToolButton*>(QStringLiteral("AnfangSBtn"));
    LastSBtn = findChild<QToolButton*>(QStringLiteral("LastSBtn"));
    NextSBtn = findChild<QToolButton*>(QStringLiteral("NextSBtn"));
    EndeSBtn = findChild<QToolButton*>(QStringLiteral("EndeSBtn"));
    SyncroImage = findChild<QLabel*>(QStringLiteral("SyncroImage"));
    SetStandardPixmapOnShow(SyncroImage, QStyle::SP_BrowserReload, 16);
    SyncroImage->setToolTip(QStringLiteral("Synchronisierung ist nicht aktiv"));
    SyncroImage->installEventFilter(this);
    SyncroImage->hide();
    auto* alarm = findChild<QLabel*>(QStringLiteral("AlarmImage"));
    alarm->setPixmap(ReminderBell(16, devicePixelRatioF()));
}

void TMainForm::SetCaptions() {
    // Sets the text of a label or button. A name that is missing or belongs to a frame is passed
    // over silently, unlike the direct findChild calls below, which need their control to exist.
    auto setText = [this](const char* name, const QString& text) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(text);
        else if (auto* b = qobject_cast<QToolButton*>(w))
            b->setText(text);
    };
    const MainState& m = session_.main;
    const QTime start = m.startTime.time();
    // The commands' captions come with their table (SetUpCommands).
    setText("HeuteSBtn", QString::asprintf("%2.2i.%2.2i.%4.4i", session_.view.todayDay,
                                           session_.view.todayMonth, session_.view.todayYear));
    setText("TickerSBtn", QStringLiteral("Terminticker an"));
    setText("AbtFarbenSBtn", QStringLiteral("Farben Abt."));
    setText("SAbteilungSBtn", QStringLiteral("Abteilung"));
    setText("SFilterSBtn", QStringLiteral("Filter"));
    setText("AbtMinusSBtn", QStringLiteral("-"));
    setText("AbtPlusSBtn", QStringLiteral("+"));
    setText("FilterMinusSBtn", QStringLiteral("-"));
    setText("FilterPlusSBtn", QStringLiteral("+"));
    setText("OlDirectSBtn", QStringLiteral("Outlook(0)"));
    setText("SaferStatusLabel", QStringLiteral("---"));
    setText("AnfangSBtn", QStringLiteral("|<"));
    setText("LastSBtn", QStringLiteral("<"));
    setText("NextSBtn", QStringLiteral(">"));
    setText("EndeSBtn", QStringLiteral(">|"));
    setText("SeiteSText", QStringLiteral("Seite wählen"));
    setText("B7Label", QStringLiteral("Seite"));
    setText("B1Label", QStringLiteral("Firma"));
    setText("B2Label", QStringLiteral("Mitarbeiter"));
    setText("B3Label", QStringLiteral("Letzte Akt."));
    setText("B6Label", m.layout == ControlArrangement::Left ? QStringLiteral("Abt./Filter")
                                                            : QStringLiteral("Abteilung/Filter"));
    // The caption shows hours and minutes and the hint on B3Label adds the seconds: a start at
    // 7:05:09 gives "07:05" and "07:05:09".
    setText("ZeitSText", QString::asprintf("%2.2d:%2.2d", start.hour(), start.minute()));
    if (auto* b3 = findChild<QLabel*>(QStringLiteral("B3Label")))
        b3->setToolTip(QString::asprintf("%2.2d:%2.2d:%2.2d", start.hour(), start.minute(), start.second()));
    findChild<QLabel*>(QStringLiteral("SeiteSText"))->setAlignment(Qt::AlignCenter);
    // In the status row all but the first status text are centred; in the left column none.
    if (m.layout != ControlArrangement::Left) {
        for (const char* name : {"AbtSText", "AnzMaSText", "ZeitSText", "FirmaImage"})
            findChild<QLabel*>(QString::fromLatin1(name))->setAlignment(Qt::AlignCenter);
    }

    BuildSText->setText(session_.about.buildText);
    BuildSText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetColours(BuildSText, kSilver, Qt::darkGray);

    ZwAblSText->setText(QString::fromLatin1(kEmptyClipboardCaption));
    ZwAblSText->setToolTip(QStringLiteral("Li=ZwAblage Re=Terminzeit"));
    SetColours(ZwAblSText, kClipboardFace, Qt::gray);
    FarbeDnDLabel->clear();
    FarbeDnDLabel->hide();

    // Paging stays off until ShowMainStatus copies the four flags from the session.
    for (QToolButton* b : {AnfangSBtn, LastSBtn, NextSBtn, EndeSBtn}) b->setEnabled(false);
    // The direct Outlook exchange is not offered; the key shows only while enciphering is on.
    findChild<QWidget*>(QStringLiteral("OlDirectSBtn"))->hide();
    findChild<QWidget*>(QStringLiteral("SchluesselImage"))->hide();
    // The ticker strip starts switched off.
    if (session_.windowLayout.tickerHeight == 0.0)
        for (const char* name : {"TickerBevel", "ZeigTag2SText", "NameSText"})
            findChild<QWidget*>(QString::fromLatin1(name))->hide();
}

// Text grows with the logical DPI: 8 points are about 10.7 pixels at 96 DPI but 13.3 at 120.
// CreateControls applies the placement rectangles as they come, so the narrow controls get 7
// points, about 11.7 pixels at 120 DPI.
void TMainForm::UseSmallFontsOnDenseScreens() {
    if (logicalDpiX() <= 96) return;
    const char* small[] = {"TickerSBtn",   "PWortSBtn",     "AbtFarbenSBtn",  "HeuteSBtn",   "JahrKalSBtn",
                           "LaTeChSBtn",   "ZwiAblageSBtn", "SAbteilungSBtn", "SFilterSBtn", "UeJahrSBtn",
                           "JahrTermSBtn", "AnsichtSBtn",   "B7Label",        "B1Label",     "B6Label",
                           "B2Label",      "B3Label",       "FirmaSText",     "AbtSText",    "AnzMaSText",
                           "ZeitSText"};
    for (const char* name : small)
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setFont(QFont(QStringLiteral("Small Fonts"), 7));
    if (QWidget* w = findChild<QWidget*>(QStringLiteral("ZeigTagSText"))) {
        // Changing a copy of the current font keeps its family and stretch; only the size differs.
        QFont f = w->font();
        f.setPointSize(12);
        w->setFont(f);
    }
}

void TMainForm::LimitWindowSize() {
    // The leading :: is needed, as this method hides the free function of the same name.
    const SizeLimits l = ::LimitWindowSize(session_);
    // Minimum first out of the way, so that no step has the minimum above the maximum.
    setMinimumSize(0, 0);
    setMaximumSize(l.maxWidth, l.maxHeight);
    setMinimumSize(l.minWidth, l.minHeight);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Shows asked for by the program, not the window system's own (restoring).
    if (event->spontaneous()) return;
    // The position is the frame's. A resize before the window manager has
    // framed the window (the ticker frame at the first show) would make it
    // the client area's, and every start would creep up by the title bar.
    const QPoint framePosition = pos();
    FormShow();
    // A parked window is left out because ShowMainStatus has moved it to y 2000 and restoring the
    // position would bring it back. The handle is tested because it exists only once the native
    // window has been made.
    if (windowHandle() && !session_.main.parked && !ProgramEndRequested(session_))
        windowHandle()->setFramePosition(framePosition);
}

void TMainForm::ShowDataFolderDialog() {
    // Without the window, before CreateOwnedForms has run, this returns quietly; FormShow's file
    // test then decides whether the program goes on.
    if (!maOpenForm()) return;
    session_.dataFolderDialog.newFolderMode = 0;
    ShowModal(*maOpenForm());
}

// Runs at every show made by the program. The employee file's path serves as the sign of a usable
// folder: each branch either leaves a path to an existing file or the program is ended below. Only
// the part after firstShowDone is limited to once per run.
void TMainForm::FormShow() {
    const QString employeeFileName = EmployeeFileBareName();
    session_.workstation.rowsPerPageItem = session_.view.rowsPerPageIndex;
    const Registry registry(Registry::Key::Velorin);
    // With an unreadable registry the folder dialog is not offered; the file test below decides
    // alone.
    if (!registry.IsReadable()) {
        ShowMessageDialog(QStringLiteral("Registrierung kann nicht gelesen werden [1353]"));
    } else {
        bool usable = false;
        if (const std::optional<QString> stored = StoredDataFolder(registry)) {
            const QString& directory = *stored;
            session_.dataFolder.path = directory + u'/';
            // An empty stored value would become "/", which is a directory, so the length test
            // rejects it; "D:/Plan" becomes "D:/Plan/" and passes.
            if (session_.dataFolder.path.size() >= 2 && QFileInfo(session_.dataFolder.path).isDir()) {
                session_.dataFolder.employeeFilePath = session_.dataFolder.path + employeeFileName;
                usable = QFileInfo::exists(session_.dataFolder.employeeFilePath);
            }
            if (usable) {
                session_.main.status.caption = ApplicationTitle() + u' ' + directory;
                // A folder that could not be read is not open: the planner
                // must not run on default settings against it.
                if (!OpenDataFolder(session_, MessageBoxTalk()) && !ProgramEndRequested(session_)) {
                    // Clearing the path makes the file test below fail unless the dialog supplies
                    // a new folder. When the program's end was already requested, usable stays
                    // true and no dialog appears.
                    session_.dataFolder.employeeFilePath.clear();
                    usable = false;
                }
            }
        }
        if (!usable) ShowDataFolderDialog();
    }
    // An empty path counts as not existing. The request does not leave this function: the steps
    // below still run, and PaintCurrentView returns early because of it.
    if (!QFileInfo::exists(session_.dataFolder.employeeFilePath)) {
        ShowMessageDialog(QStringLiteral("Programm wird beendet"));
        RequestProgramEnd(session_);
    }

    if (session_.main.firstShowDone) return;
    // Set before the steps below, so that they run once; a second pass would lengthen buildText
    // again. The flag also lets ApplicationIdle start its work.
    session_.main.firstShowDone = true;
    // Appends the fifth character of the bare file name, so "abcdefgh" would add "e"; a shorter
    // name adds nothing.
    session_.about.buildText += employeeFileName.mid(4, 1);
    const QScreen* screen = QGuiApplication::primaryScreen();
    FillExtraWidthChoice(session_, screen ? screen->geometry().width() : 1920);
    // Whichever way the folder was opened, the first paint's poll counts the
    // employees; the status then shows what it found.
    FormPaint();
    ShowMainStatus();
}

void TMainForm::FormPaint() {
    if (!session_.main.paintSuppressed) PaintCurrentView();
}

// Paints into the session's view in a fixed order: calendar, ticker line, then the view itself.
// The y position 2000 is where ShowMainStatus parks the window, so it counts as parked even by
// position alone.
void TMainForm::PaintCurrentView() {
    // A program that ends without a folder paints nothing more.
    if (session_.main.parked || y() == 2000 || ProgramEndRequested(session_)) return;
    ::PaintMiniCalendar(session_);
    ResetTickerLine();
    // Done at the first paint only. Today's day is looked up in the layout of the shown month, so
    // the result holds for today only if that month is the current one.
    if (!todayWeekNumberFound_) {
        todayWeekNumberFound_ = true;
        session_.view.todayWeekNumber =
            WeekNumberOfDay(LayOutMonth(session_.view.shownYear, session_.view.shownMonth,
                                        session_.view.shownDay, ShortFebruaryRow::MarkUnused),
                            session_.view.todayDay);
    }
    // A mode other than Day or Week is painted as a month.
    if (session_.view.viewMode == ViewMode::Day) {
        ::PaintDayView(session_);
        SetDayMonthNames(session_);
    } else if (session_.view.viewMode == ViewMode::Week) {
        ::PaintWeekView(session_);
    } else {
        ::PaintMonthView(session_);
    }
    // Only asks Qt for a paint event, which comes later through the event loop.
    update();
}

void TMainForm::ResetTickerLine() {
    if (session_.windowLayout.tickerHeight <= 0) return;
    findChild<QLabel*>(QStringLiteral("ZeigTag2SText"))->clear();
    ::ResetTickerLine(session_);
}

void TMainForm::ApplicationIdle() {
    // Idle moments before the first show is complete are ignored and leave the connection alive.
    // Afterwards the flag is set and the connection cut before the work begins, so an idle signal
    // raised during the work finds nothing left to do.
    if (idleHandlerDone || !session_.main.firstShowDone) return;
    idleHandlerDone = true;
    disconnect(idleConnection_);
    if (session_.workstation.notificationAreaAtStart) {
        Clock::Wait(500);
        InTrayLegenSBtnClick();
    }
}

void TMainForm::ShowRefusalsMet() {
    // Tested again here because a call can arrive while the message box is open. After the reset
    // below, refusals met later are told at a following idle moment.
    if (refusalsShowing_) return;
    refusalsShowing_ = true;
    TellRefusalsMet(session_.refusalsMet);
    refusalsShowing_ = false;
}

void TMainForm::ShowTickerFrame() {
    const bool on = session_.windowLayout.tickerHeight > 0;
    QWidget* frame = findChild<QWidget*>(QStringLiteral("TickerBevel"));
    // Hidden and wanted off, or shown and wanted on, means nothing to do: hidden (true) differs
    // from on (false), so it returns. isHidden is the frame's own flag; isVisible would also be
    // false whenever the main window is hidden.
    if (frame->isHidden() != on) return;
    for (const char* name : {"TickerBevel", "ZeigTag2SText", "NameSText"})
        findChild<QWidget*>(QString::fromLatin1(name))->setHidden(!on);
    // New limits first, since the resize takes the maximum height they have just set.
    LimitWindowSize();
    resize(width(), maximumHeight());
}

// Copies one way, from session to widgets, and can be called again at any time. Apart from
// WEBLabel's text, the controls are used without a null test.
void TMainForm::ShowMainStatus() {
    const MainState& m = session_.main;
    auto widget = [this](const char* name) { return findChild<QWidget*>(QString::fromLatin1(name)); };
    auto label = [this](const char* name) { return findChild<QLabel*>(QString::fromLatin1(name)); };
    // An empty caption leaves the title the constructor set.
    if (!m.status.caption.isEmpty()) setWindowTitle(m.status.caption);
    BuildSText->setText(session_.about.buildText);
    label("FirmaSText")->setText(m.status.companyCaption);
    // The count is empty before the first poll has counted the employees.
    const PollState& p = session_.poll;
    if (!p.employeeCountCaption.isEmpty()) label("AnzMaSText")->setText(p.employeeCountCaption);
    label("AbtSText")->setText(p.departmentCaption);
    AnfangSBtn->setEnabled(m.status.firstPageEnabled);
    LastSBtn->setEnabled(m.status.previousPageEnabled);
    NextSBtn->setEnabled(m.status.nextPageEnabled);
    EndeSBtn->setEnabled(m.status.lastPageEnabled);
    widget("SchluesselImage")->setHidden(!m.status.encipheredMarkVisible);
    widget("SchluesselImage")->setToolTip(QStringLiteral("Termindaten sind verschlüsselt"));
    label("BkpHinweisLabel")->setText(m.status.backupFolderNotice);
    widget("BkpHinweisLabel")->setHidden(!m.status.backupFolderNoticeVisible);
    label("SaferStatusLabel")->setText(m.status.safetyStatusLetters);
    widget("SaferStatusLabel")->setToolTip(m.status.safetyStatusHint);
    SyncroImage->setHidden(!m.status.syncMarkVisible);
    widget("WEBLabel")->setHidden(!m.status.webPublishMarkVisible);
    if (auto* web = findChild<QLabel*>(QStringLiteral("WEBLabel"))) {
        // An empty caption keeps the text shown before, while the hint is replaced each time.
        if (!m.status.webPublishMarkCaption.isEmpty()) web->setText(m.status.webPublishMarkCaption);
        web->setToolTip(m.status.webPublishMarkHint);
    }
    SetColours(widget("UeFarbeSText"), ToQColor(m.status.vacationColourSample), Qt::black);
    widget("UeJahrSBtn")->setToolTip(m.status.vacationYearButtonHint);
    findChild<QToolButton*>(QStringLiteral("TickerSBtn"))->setText(m.status.tickerButtonCaption);
    widget("AlarmImage")->setHidden(!m.status.reminderMarkVisible);
    widget("AlarmImage")->setToolTip(m.status.reminderMarkHint);
    widget("AbtFarbenSBtn")->setEnabled(m.status.departmentColoursButtonEnabled);
    widget("OlDirectSBtn")->setEnabled(m.status.outlookButtonEnabled);
    findChild<QToolButton*>(QStringLiteral("OlDirectSBtn"))->setText(m.status.outlookButtonCaption);
    auto* hints = findChild<QToolButton*>(QStringLiteral("LaTeChSBtn"));
    hints->setText(m.status.hintsButtonCaption);
    // Works on a copy of the button's palette so that its other colours stay as they are.
    QPalette hintsPalette = hints->palette();
    hintsPalette.setColor(QPalette::ButtonText, ToQColor(m.status.hintsButtonFontColour));
    hints->setPalette(hintsPalette);
    ShowClipboardCaption();
    ShowTickerFrame();
    // Starting a running timer begins its interval anew, so status updates closer together than
    // the interval would keep the tick from ever coming. The timer is not stopped here when the
    // flag is false.
    if (m.mainTimerRunning && !Timer1->isActive()) Timer1->start();
    // Moves the window down out of view and keeps its x; PaintCurrentView tests for this same
    // 2000, so the two must change together.
    if (m.parked) move(x(), 2000);
}
