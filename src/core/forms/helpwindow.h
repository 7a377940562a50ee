#pragma once
// The help window "VELORIN PRO": the pages of the registered help file, links
// followed inside it, nothing loaded from anywhere else.
#include <QTextBrowser>
#include <QWidget>

#include "core/help.h"

class THelpBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    explicit THelpBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
    // True for an address inside the registered help file.
    static bool InsideHelpFile(const QUrl& url);
};

class THelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit THelpWindow(QWidget* parent = nullptr);
    void ShowPage(const QString& page);
    THelpBrowser* Browser;

  protected:
    // Opened beside a modal dialog, the window closes with it.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The shown help window, or nullptr.
THelpWindow* OpenHelpWindow();
// The window behind session.helpWindow (core/help.h). Making one also lets
// the help key open the help from any window.
class ProgramHelpWindow : public HelpWindow {
  public:
    ProgramHelpWindow();
    bool IsOpen() override;
    void Show(const QString& page) override;
    void Tell(const QString& text) override;
};
