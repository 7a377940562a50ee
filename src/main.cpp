#include <QApplication>
#include <QMessageBox>

#include "core/forms/mainform.h"
#include "platform/singleinstance.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("VELORIN"));

    SingleInstanceGuard guard;
    if (!guard.TryAcquire()) {
        QMessageBox::information(nullptr, QStringLiteral("  VELORIN-Meldung "),
                                 QStringLiteral(" Das Programm läuft bereits "));
        return 0;
    }

    MainForm = new TMainForm;
    MainForm->show();
    const int rc = app.exec();
    delete MainForm;
    MainForm = nullptr;
    guard.Release();
    (void)rc;
    return 0;
}
