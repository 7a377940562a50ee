#pragma once
// Small widget helpers of the employee dialogs.
#include <QList>

class QPushButton;
class QString;
class QWidget;

// A push button that Enter does not press: Enter belongs to the edits.
QPushButton* PlainButton(const QString& text, QWidget* parent);
// On screens above 96 dots per inch small captions use "Small Fonts" at 7 points.
void UseSmallFontsOnDenseScreens(const QList<QWidget*>& captions);
