/*
 * Builds a small window with one button that runs the Excel operations once, from opening to
 * quitting, and shows the version number.
 */
#include "office/forms/excelform.h"

#include <QPushButton>

#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "office/excel.h"
#include "session/session.h"

TExcelRemoteControlForm::TExcelRemoteControlForm(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("ExcelRemoteControlForm"));
    setWindowTitle(QStringLiteral("  Excel-Export"));
    resize(240, 90);
    TestExcelOle = new QPushButton(QStringLiteral("TestExcelOle"), this);
    TestExcelOle->setObjectName(QStringLiteral("TestExcelOle"));
    TestExcelOle->setGeometry(60, 30, 120, 28);
    connect(TestExcelOle, &QPushButton::clicked, this, &TExcelRemoteControlForm::TestExcelOleClick);
}

void TExcelRemoteControlForm::TestExcelOleClick() {
    TExcelRemoteControl& excel = session_.office.excel;
    excel.ExcelOpen(true);
    const int version = excel.ExcelVersion();
    // Taken after ExcelVersion, so messages kept by either call appear before the number; the next
    // ExcelOpen would no longer hand them over.
    for (const Refusal& refusal : excel.TakeRefusals()) ShowRefusal(refusal);
    ShowMessageDialog(QString::number(version));
    // ExcelQuit empties the application again, so a later click starts from a fresh ExcelOpen.
    excel.ExcelQuit();
}
