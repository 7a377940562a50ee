#pragma once
// "  Monatsübersicht": one employee's month of the main window, day by day
// with a band per calendar week; printed on a printer.
#include <QDialog>
#include <QStringList>

struct Session;
class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollBar;
class TMonatGrafikForm;
class TPdfEmailForm;
struct MonthPdfMail;

// The mail window a written PDF goes out with, given at construction.
class PdfMailLinks {
  public:
    virtual ~PdfMailLinks() = default;
    virtual TPdfEmailForm* pdfEmailForm() const = 0;
};

// The windows the month overview opens, given at construction.
class MonthOverviewLinks : public PdfMailLinks {
  public:
    virtual TMonatGrafikForm* monatGrafikForm() const = 0;
};

// The mail dialog for a written PDF of employee: attached, or (withAttachment
// false) the mail that carries its link.
void MailWrittenPdf(Session& session, PdfMailLinks* windows, const MonthPdfMail& mail,
                    const QString& employee, const QString& folder, const QString& fileName,
                    bool withAttachment);

struct MonthPdfMailInput;
class QRect;
// The overviews' white caption fields (grey Tahoma 16 px, centred, framed).
QLabel* OverviewCaption(QWidget* parent, const char* name, const QRect& geometry);
// The heading both month windows share: the program title (FirmBezLabel at
// firmGeometry), month and year, the long name, and the hidden key.
struct OverviewHeading {
    QLabel* firm;
    QLabel* monthYear;
    QLabel* longName;
    QLabel* key;
};
OverviewHeading AddOverviewHeading(QWidget* parent, const QRect& firmGeometry);
// The save dialog for a PDF when the workstation asks for it: folder (ending
// with "/") and fileName are set from the choice; false when cancelled.
bool ChoosePdfTarget(QWidget* parent, QString& folder, QString& fileName, const QString& proposed);
// What follows a written PDF by the workstation's PDF action: the mail with
// it attached, or the upload and, where asked, the mail with its link.
void DeliverWrittenPdf(Session& session, PdfMailLinks* windows, const QString& employee,
                       const QString& folder, const MonthPdfMailInput& mailInput,
                       const QString& sftpFailureFormat = QString());

class TMonatDruckForm : public QDialog {
    Q_OBJECT
  public:
    TMonatDruckForm(Session& session, MonthOverviewLinks* windows, QWidget* parent = nullptr);

    static constexpr int LinePitch = 20;
    static constexpr int WindowMargin = 40;

    QPushButton* PrintBtn;
    QPushButton* GrafikBtn;
    QPushButton* ExportPdfBtn;
    QPushButton* CloseBtn;
    QLabel* FirmBezLabel;
    QLabel* ZeigMonatJahrSText;
    QLabel* StaticText6;
    QLabel* StaticText3;
    QWidget* MUPanel;
    QLabel* MUImage;
    QScrollBar* VertScrollBar;
    QCheckBox* Arial11CBox;

    // What this showing is for.
    QString ReportMonthYear;
    int ReportRowCount = 0;
    int PdfBuilt = 0;

    void FormShow();
    void PaintMonthList();
    void VertScrollBarScroll(int position);
    void PrintBtnClick();
    void ExportPdfBtnClick();
    // The month as a time chart, from the list as built.
    void GrafikBtnClick();
    // Where the last PDF went.
    QString PdfFolder, PdfFileName;
    // The printout onto a printer already chosen; job title "velorin".
    void PrintMonthTo(QPrinter& printer);

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    Session& session_;
    void PlacePicture();
    MonthOverviewLinks* windows_;
    int pictureHeight_ = 200;
};
