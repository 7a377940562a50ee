// The main window's ways out, its life in the notification area, the style
// switch and the commands that lead to the settings and the data folder.
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QSystemTrayIcon>

#include "core/forms/mainform.h"
#include "core/forms/modal.h"
#include "core/forms/style.h"
#include "core/mainstate.h"
#include "core/opening.h"
#include "core/toolbars.h"
#include "core/waysout.h"
#include "platform/command.h"
#include "staff/forms/steuerform.h"
#include "staff/steuersystem.h"

namespace {

// Mouse moves and clicks over the second image tool bar.
class ToolbarMouse : public QObject {
public:
    ToolbarMouse(TMainForm* form, QObject* parent) : QObject(parent), form_(form) {}
    // A move records which button is under the pointer, and a left release acts on that record.
    // The release is consumed, while moves go on to the label.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            form_->SchalterleisteG12_2ImageMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().x());
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            form_->SchalterleisteG12_2ImageClick();
            return true;
        }
        return false;
    }

private:
    TMainForm* form_;
};

// The bar's buttons: presets, data folder, settings, end.
QPixmap SecondToolbarPicture(const QStyle* style, const QSize& size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const QStyle::StandardPixmap icons[kSecondToolbarButtons] = {
        QStyle::SP_FileDialogDetailedView, QStyle::SP_DirOpenIcon, QStyle::SP_FileDialogInfoView,
        QStyle::SP_DialogCloseButton};
    // Icons are 24 pixels wide and start every 35: indexes 0 to 3 begin at x = 6, 41, 76 and 111.
    // Index b belongs to button number b + 1 in SchalterleisteG12_2ImageClick.
    for (int b = 0; b < kSecondToolbarButtons; ++b)
        p.drawPixmap(6 + b * 35, (size.height() - 24) / 2, style->standardIcon(icons[b]).pixmap(24, 24));
    return picture;
}

}  // namespace

// The file, edit and view menus must already exist, because actions are added to them without a
// test. The tool bar label is optional and is skipped when it is not found.
void TMainForm::SetUpWaysOut() {
    MenuOpen = DateiMenu->addAction(QStringLiteral("Mitarbeiter-Liste &öffnen"), this, [this] { ShowDataFolderDialog(); });
    DateiMenu->addSeparator();
    MenuClose = DateiMenu->addAction(QStringLiteral("Programm &schließen"), this, [this] { ExitProgram(); });
    MenuEinstell = BearbeitenMenu->addAction(QStringLiteral("&Einstellungen"), this, [this] { ShowSettingsWindow(); });

    StilMenu = AnzeigeMenu->addMenu(QStringLiteral("Stil wechseln"));
    // An action group is exclusive by default, so checking one style unchecks the other.
    auto* styles = new QActionGroup(this);
    SubMenuStilWindows = StilMenu->addAction(QStringLiteral("Windows"), this, [this] { SubMenuStilWindowsClick(); });
    SubMenuStilGrau = StilMenu->addAction(QStringLiteral("Grau"), this, [this] { SubMenuStilGrauClick(); });
    for (QAction* a : {SubMenuStilWindows, SubMenuStilGrau}) {
        a->setCheckable(true);
        styles->addAction(a);
    }
    (ActiveStyleName() == kStyleGrey ? SubMenuStilGrau : SubMenuStilWindows)->setChecked(true);

    TrayMenu = new QMenu(this);
    TrayMenu->addAction(QStringLiteral("VELORIN öffnen"), this, [this] { TrayIcon1Click(); });
    TrayMenu->addSeparator();
    TrayMenu->addAction(QStringLiteral("Beenden"), this, [this] { VelorinBeendenClick(); });
    TrayMenu->addAction(QStringLiteral("Beenden + PC herunterfahren"), this,
                        [this] { VelorinBeendenPCherunterfahrenClick(); });
    TrayIcon1 = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
    TrayIcon1->setToolTip(QStringLiteral("VELORIN mit Linksklick öffnen  |  Menü mit Rechtsklick öffnen"));
    TrayIcon1->setContextMenu(TrayMenu);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is the plain click. The context menu is opened by Qt itself and needs no
        // handling here.
        if (reason == QSystemTrayIcon::Trigger) TrayIcon1Click();
    });

    if (auto* bar = findChild<QLabel*>(QStringLiteral("SchalterleisteG12_2Image"))) {
        bar->setPixmap(SecondToolbarPicture(style(), bar->size()));
        // Without tracking, moves would arrive only while a mouse button is held, and the hot
        // button would not follow the pointer.
        bar->setMouseTracking(true);
        bar->installEventFilter(new ToolbarMouse(this, bar));
    }
}

// The settings are saved first, while the window still has the position that SaveSettingsOnClose
// reads through y() and x().
void TMainForm::closeEvent(QCloseEvent* event) {
    SaveSettingsOnClose();
    event->accept();
    RequestProgramEnd();
}

void TMainForm::SaveSettingsOnClose() { ::SaveSettingsOnClose(y(), x(), ActiveStyleName()); }

// Takes the same two steps as closeEvent without closing the window itself.
void TMainForm::ExitProgram() {
    SaveSettingsOnClose();
    RequestProgramEnd();
}

void TMainForm::VelorinBeendenClick() { ExitProgram(); }

void TMainForm::VelorinBeendenPCherunterfahrenClick() {
    RunPowerOffCommand();
    // close() leads to closeEvent, which saves the settings and requests the program end, so
    // ExitProgram is not needed here.
    close();
}

void TMainForm::InTrayLegenSBtnClick() {
    // Without a notification area the window could not come back: it only
    // goes down to the task bar then.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        showMinimized();
        return;
    }
    hide();
    setWindowState(windowState() | Qt::WindowMinimized);
    // The icon is shown only while the window is hidden; TrayIcon1Click reverses these steps.
    TrayIcon1->show();
}

void TMainForm::TrayIcon1Click() {
    show();
    // Only the minimized bit is cleared, so a state such as maximized is kept.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    TrayIcon1->hide();
    raise();
    activateWindow();
}

namespace {
void SwitchStyle(const QString& name, QAction* chosen, QAction* other) {
    // Leaves everything as it is when the style is already active or TrySetStyle returns false, so
    // StyleChanged is set only for a real switch.
    if (ActiveStyleName() == name || !TrySetStyle(name)) return;
    chosen->setChecked(true);
    other->setChecked(false);
    Main().StyleChanged = 1;
}
}  // namespace

void TMainForm::SubMenuStilWindowsClick() { SwitchStyle(kStyleWindows, SubMenuStilWindows, SubMenuStilGrau); }
void TMainForm::SubMenuStilGrauClick() { SwitchStyle(kStyleGrey, SubMenuStilGrau, SubMenuStilWindows); }

void TMainForm::ShowSettingsWindow() {
    if (!SteuerForm) return;
    // Must come before ShowModal, which returns only after the dialog has closed.
    GrantVacationAccountsButton();
    ShowModal(*SteuerForm);
}

// Stores the button for the later click; 0 means none and gives the plain arrow. The label is used
// without a null test, which holds for calls from ToolbarMouse, as that filter sits on this very
// label.
void TMainForm::SchalterleisteG12_2ImageMouseMove(int x) {
    Toolbar2HotButton = ImageToolbarButton(x, kSecondToolbarButtons);
    auto* bar = findChild<QLabel*>(QStringLiteral("SchalterleisteG12_2Image"));
    bar->setCursor(Toolbar2HotButton == 0 ? Qt::ArrowCursor : Qt::PointingHandCursor);
    bar->setToolTip(SecondToolbarHint(Toolbar2HotButton));
}

// Uses the button stored by the last move, not the click position. Values 0 and 1 do nothing.
void TMainForm::SchalterleisteG12_2ImageClick() {
    switch (Toolbar2HotButton) {
    case 2: ShowDataFolderDialog(); break;
    case 3: ShowSettingsWindow(); break;
    case 4: ExitProgram(); break;
    default: break;  // the presets window is not part of the program yet
    }
}
