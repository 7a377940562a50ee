#include <QApplication>
#include <QThreadPool>
#include <memory>

#include "app/mainform.h"
#include "app/startup.h"
#include "core/forms/style.h"
#include "core/opening.h"
#include "platform/singleinstance.h"
#include "session/session.h"

int main(int argc, char** argv) {
    UseGermanLocale();
    QApplication app(argc, argv);
    // Qt's painting hands large image work to the global pool, whose threads
    // end after 30 s idle: the planner's repaint every 30 s would start them
    // anew each time. Kept, they wait without cost.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    // The state of the data folder the program works on.
    const auto session = std::make_unique<Session>();
    // The program ends only by its ways out, never because its last visible
    // window closed (the main window may sit in the notification area).
    QApplication::setQuitOnLastWindowClosed(false);
    LoadGermanQtTexts();

    // One planner per logon: a second start says so and touches nothing.
    SingleInstanceGuard guard(QStringLiteral("viraruvevo"));
    if (!guard.TryAcquire()) {
        ShowPlainMessage(QStringLiteral("  VELORIN-Meldung "),
                         QStringLiteral(" Das Programm läuft bereits "));
        return 0;
    }

    TrySetStyle(kStyleWindows);
    ApplyStoredStyle();

    std::unique_ptr<TMainForm> mainWindow = CreateForms(*session);
    mainWindow->show();
    if (!ProgramEndRequested(*session)) app.exec();
    DestroyForms(std::move(mainWindow));

    guard.Release();
    return 0;
}
