#pragma once
// "Auswertung - Tage und Wochen in Monat": the appointments of a selection of
// employees per day of one calendar week of the shown month.
#include <array>

#include "statistics/forms/statisticsform.h"

class QFrame;
class QToolButton;

class TWocheFO1Form : public TStatisticsForm {
    Q_OBJECT
  public:
    explicit TWocheFO1Form(Session& session, QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLabel* StaticText3;
    std::array<QLabel*, 6> KaW_SText;  // KaW0_SText … KaW5_SText
    QLabel* TvonbisSText;
    QLabel* Image2;
    QLabel* Label13;
    QToolButton* KWminusSBtn;
    QToolButton* KWplusSBtn;

    void FormShow();
    void KaW_STextClick(int row);
    void KWminusSBtnClick();
    void KWplusSBtnClick();
    void AnzeigeBtnClick() override;
    void SaveBtnClick() override;

    int StatisticsWeekIndex() const { return weekIndex_; }
    const StatisticsWeek& SelectedWeek() const { return week_; }
    const StatisticsMonthWeeks& Weeks() const { return weeks_; }
    int TodayWeekRow() const { return todayRow_; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SelectWeek(int row);
    void DrawDayHeader();
    void ShowWeekButtons();

    StatisticsMonthWeeks weeks_;
    StatisticsWeek week_;
    int weekIndex_ = 0;
    int todayRow_ = -1;
};
