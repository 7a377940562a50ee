#pragma once
#include <QDialog>
#include <functional>

struct Session;

class QPlainTextEdit;
class QPushButton;
struct WebUploadState;

// "  VELORIN Web - Protokoll": a read-only copy of the web action log,
// opened by the main window's web label.
class TZeigeWebProtoForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    // log: the action log of the open data folder, read at every showing.
    explicit TZeigeWebProtoForm(Session& session, QWidget* parent = nullptr,
                                std::function<const WebUploadState&()> log = {});

    QPlainTextEdit* ZeigeWebProtokollREdit;
    QPushButton* CloseBtn;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::function<const WebUploadState&()> log_;
};
