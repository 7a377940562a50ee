// The main window's ways out, its life in the notification area, the style
// switch and the commands that lead to the settings and the data folder.
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>

#include "app/mainform.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/style.h"
#include "core/mainstate.h"
#include "core/opening.h"
#include "core/waysout.h"
#include "platform/command.h"
#include "session/session.h"
#include "staff/adminpages.h"
#include "staff/forms/settingsform.h"

// Needs AnzeigeMenu to exist already. The tray icon is only prepared here: it stays invisible
// until InTrayLegenSBtnClick shows it, and TrayIcon1Click hides it again.
void TMainForm::SetUpWaysOut() {
    StilMenu = AnzeigeMenu->addMenu(QStringLiteral("Stil wechseln"));
    auto* styles = new QActionGroup(this);
    SubMenuStilWindows =
        StilMenu->addAction(QStringLiteral("Windows"), this, [this] { SubMenuStilWindowsClick(); });
    SubMenuStilGrau = StilMenu->addAction(QStringLiteral("Grau"), this, [this] { SubMenuStilGrauClick(); });
    for (QAction* a : {SubMenuStilWindows, SubMenuStilGrau}) {
        a->setCheckable(true);
        // An action group is exclusive by default, so checking one style unchecks the other.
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
    // Only a plain click (Trigger) brings the window back; a right click arrives with another
    // reason and opens the context menu instead.
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) TrayIcon1Click();
    });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Saving comes first because it reads the window's position and the active style, which need a
    // living window.
    SaveSettingsOnClose();
    event->accept();
    RequestProgramEnd(session_);
}

void TMainForm::SaveSettingsOnClose() {
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no arguments. Each refusal is shown and its answer dropped, so a failed save does not
    // stop the closing.
    for (const Refusal& refusal : ::SaveSettingsOnClose(session_, y(), x(), ActiveStyleName()))
        (void)ShowRefusal(refusal);
}

void TMainForm::ExitProgram() {
    SaveSettingsOnClose();
    RequestProgramEnd(session_);
}

void TMainForm::VelorinBeendenClick() {
    ExitProgram();
}

void TMainForm::VelorinBeendenPCherunterfahrenClick() {
    // The command goes out first; close() then leads through closeEvent, which saves the settings
    // and requests the program's end.
    RunPowerOffCommand();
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
    // Adding the flag with | keeps the other state bits, so a maximized window is still maximized
    // when TrayIcon1Click clears only the minimized bit.
    setWindowState(windowState() | Qt::WindowMinimized);
    TrayIcon1->show();
}

void TMainForm::TrayIcon1Click() {
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    TrayIcon1->hide();
    raise();
    activateWindow();
}

namespace {
void SwitchStyle(MainState& main, const QString& name, QAction* chosen, QAction* other) {
    // TrySetStyle runs only for a style that is not active yet. If it fails, neither the check
    // marks nor styleChanged are touched here.
    if (ActiveStyleName() == name || !TrySetStyle(name)) return;
    chosen->setChecked(true);
    other->setChecked(false);
    main.styleChanged = true;
}
}  // namespace

void TMainForm::SubMenuStilWindowsClick() {
    SwitchStyle(session_.main, kStyleWindows, SubMenuStilWindows, SubMenuStilGrau);
}
void TMainForm::SubMenuStilGrauClick() {
    SwitchStyle(session_.main, kStyleGrey, SubMenuStilGrau, SubMenuStilWindows);
}

void TMainForm::ShowSettingsWindow() {
    // Does nothing when the settings window has not been built.
    if (!steuerForm()) return;
    GrantVacationAccountsButton(session_);
    ShowModal(*steuerForm());
}
