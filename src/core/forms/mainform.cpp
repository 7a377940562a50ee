/*
 * Creates the main window with fixed width 852 and starting height 586.
 */
#include "core/forms/mainform.h"

#include <QApplication>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QApplication::applicationName());
    setFixedWidth(852);
    resize(852, 386 + 8 * 25);
}
