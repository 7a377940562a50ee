#pragma once
// Small widget helpers of the employee dialogs.
#include <QList>
#include <functional>
#include <vector>

#include "core/forms/refusalview.h"
#include "core/modaldialog.h"
#include "core/refusal.h"

struct CoreSession;

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QString;
class QWidget;

// A push button that Enter does not press: Enter belongs to the edits.
QPushButton* PlainButton(const QString& text, QWidget* parent);
// A row of buttons at the right.
QHBoxLayout* ButtonRow(const QList<QWidget*>& buttons);
// Shows dialog modally when its locks were taken; returns whether they were.
int ShowIfLocked(QDialog& dialog, bool locksTaken);
// The help picture of a dialog: a click opens the help at topic.
QLabel* HelpImage(CoreSession& session, int topic, QWidget* parent);
// The same with the topic of the moment (a dialog of several pages).
QLabel* HelpImage(CoreSession& session, std::function<int()> topic, QWidget* parent);
// The information picture "Info anzeigen" of that object name; its click is the caller's.
QLabel* InfoImage(const QString& name, QWidget* parent);
// The row of the first selected item of list; -1 when none is selected.
int SelectedRow(const QListWidget* list);
// A click (mouse press) on widget runs action.
void OnClick(QWidget* widget, std::function<void()> action);
// On screens above 96 dots per inch small captions use "Small Fonts" at 7 points.
void UseSmallFontsOnDenseScreens(const QList<QWidget*>& captions);
// A password edit of that object name: at most 10 characters, shown as "*".
QLineEdit* PasswordEdit(const QString& name, QWidget* parent);
// An edit usable (white) or waiting for its step (silver, disabled).
void SetEditUsable(QWidget* edit, bool usable);
// The message box's "Ja"/"Nein" question, for the operations that ask in their course.
DialogAnswer AskYesNo(const QString& question);
