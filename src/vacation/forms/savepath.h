#pragma once
// The save dialog of the vacation windows' files: the proposed name in the
// folder the user last chose.
#include <QString>

class QWidget;

struct SaveDialogSetup {
    QString title;
    QString proposedName;
    QString defaultSuffix;  // empty: none
    QString nameFilter;     // empty: none
};

// The chosen path, empty when the dialog was cancelled; lastFolder follows the choice.
QString AskSavePath(QWidget* parent, const SaveDialogSetup& setup, QString& lastFolder);
