#pragma once
#include <QMainWindow>

#include "core/filestore.h"
#include "core/mainlayout.h"

class QLabel;
class QMenu;
class QToolButton;
class TPlannerSurface;

// The main window. Its shell half (construction, layout, menus, ways out)
// lives here; the planner view half is in planner/forms. Its state is kept in
// Main() and the main unit's globals (core/mainstate.h).
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    // Applies the current size limits (width fixed, height between the two
    // tracking heights); called again whenever rows, ticker or width change.
    void LimitWindowSize();

    // The file store, reached through the main window like everywhere else.
    static int LoadDataFile(const QString& path, StringList& list) { return ::LoadDataFile(path, list); }
    static int SaveListToFile(const QString& path, const StringList& lines) {
        return ::SaveListToFile(path, lines);
    }
    static int SaveDataFile(const QString& path, StringList& list) { return ::SaveDataFile(path, list); }
    static int IsDigitString(const QString& text) { return ::IsDigitString(text); }

    // The change poll (core/refresh.h), then its time, employee count and
    // restored selection in the status captions. First step of every repaint.
    void RefreshChangedFiles();

    QMenu* DateiMenu = nullptr;
    QMenu* BearbeitenMenu = nullptr;
    QMenu* AnzeigeMenu = nullptr;
    QMenu* HilfeMenu = nullptr;

    QLabel* ZwAblSText = nullptr;
    QLabel* FarbeDnDLabel = nullptr;
    QLabel* BuildSText = nullptr;
    QToolButton* AnfangSBtn = nullptr;
    QToolButton* LastSBtn = nullptr;
    QToolButton* NextSBtn = nullptr;
    QToolButton* EndeSBtn = nullptr;

    // ---- View half (planner/forms/mainview.cpp) ----
    // The backing image, the controls the view writes and the callbacks into it.
    void SetUpPlannerView();
    void PaintMonthView();
    void PaintMiniCalendar();
    void UpdateDateCaptions();
    void PaintLegend();
    void BuildGradientBitmaps();
    void BuildButtonBitmaps();
    void BuildWeekHeaderBitmap();
    // Shows what the last paint left for the window's controls (page caption,
    // paging buttons, neighbour month hints).
    void ShowPlannerState();
    TPlannerSurface* PlannerSurface = nullptr;

private:
    void CreateControls();
    void SetCaptions();
    void UseSmallFontsOnDenseScreens();
};

extern TMainForm* MainForm;
