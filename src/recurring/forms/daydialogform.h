#pragma once
#include <QDialog>
#include <QPoint>

#include "recurring/daydialogactions.h"
#include "recurring/daydialoglist.h"
#include "recurring/dayreport.h"

struct Session;

class QLabel;
class QPainter;

// One row of a day list (kind chip, times, kind name, description clipped at
// descriptionRight) on the text line y, the list's left edge at left.
void PaintDayListRow(QPainter& p, const DayListRowView& v, int left, int y, int descriptionRight);
class QPlainTextEdit;
class QPushButton;

// "  Tagestermine anzeigen": the one-time and recurring appointments of one
// employee-day, painted as a list of pages of ten, with the buttons that
// open the two editors.
class TMaTerminForm : public QDialog, public DayDialogWindow {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TMaTerminForm(Session& session, QWidget* parent = nullptr);
    ~TMaTerminForm() override;
    void RepaintDayDialog() override;
    MailDialogOutcome ShowChangeNoticeMail(const PreparedMail& mail) override;

    QLabel* ZeigTag1SText;
    QLabel* StaticText2;
    QLabel* TermUeberSText;
    QLabel* Label1;
    QPlainTextEdit* ErwBesMemo;
    QPushButton* AllePlusTexteBtn;
    QPushButton* NeuTermBtn;
    QPushButton* WdhTerminBtn;
    QPushButton* DruckBtn;
    QPushButton* ExportPdfBtn;
    QPushButton* CloseBtn;
    QLabel* LegendeImage1;        // what the letters in the kind chips stand for
    QLabel* TerminKopierenImage;  // points at the kind chips: a click copies the appointment

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    void AllePlusTexteBtnClick();
    void DruckBtnClick();
    void ExportPdfBtnClick();

  private:
    // Builds the day list and tells why the month could not be read again.
    void BuildAndTell();
    // Tells what a press on the list left to tell and opens the editor it names.
    void TellPress(const DayListPress& press);
    // Asks, uploads the written PDF and tells the outcome: the remote name after an upload.
    QString UploadPdf(const ReportPdfResult& exported);
    void ShowState();
    void DrawDayListFrame(class QPainter& p);
    void PaintDayList(class QPainter& p);

    // While a refusal of the build is shown the dialog may paint again: that
    // paint does not build (and tell) once more.
    bool tellingBuild_ = false;
};

// Top left of the k-th chip (0..5) in LegendeImage1, as the list places a
// chip by its text line: the chip reaches from one pixel above to 15 below.
QPoint LegendChipPlace(int k);
