#pragma once
#include <QMainWindow>

// The main window. Its shell half (construction, layout, menus, ways out)
// lives here; the planner view half is in planner/forms.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
};

extern TMainForm* MainForm;
