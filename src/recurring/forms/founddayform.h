#pragma once
// "  GefundeneTermine": the appointments of one found employee-day, read-only,
// in pages of ten; the opener names the day, hands over its month file's lines
// and sets the caption.
#include <QDialog>

#include "recurring/foundday.h"
#include "staff/forms/founddaywindow.h"

struct Session;

class QLabel;
class QPushButton;

class TMasuTermForm : public QDialog, public FoundDayWindow {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TMasuTermForm(Session& session, QWidget* parent = nullptr);

    void ShowFoundDay(const QString& caption, const QString& entryKey,
                      const StringList& monthFileLines) override;

    const FoundDayList& Day() const { return day_; }
    int FirstShownIndex() const { return firstShownIndex_; }
    // The page button's centre (for clicks).
    static QPoint PageButtonCentre();

    QLabel* sZeigTag1SText;
    QLabel* StaticText2;
    QPushButton* CloseBtn;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    bool OverPageButton(const QPoint& at) const;

    FoundDayList day_;
    int firstShownIndex_ = 0;
    bool pageClicked_ = false;  // the page button switched; the next paint keeps the page
};
