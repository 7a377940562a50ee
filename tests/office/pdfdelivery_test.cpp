// The upload of a written PDF says why it did not happen and leaves the
// telling to the window.
#include "office/pdfdelivery.h"

#include <gtest/gtest.h>

#include <QFile>

#include "core/catalogue.h"
#include "session/session.h"
#include "support/testenv.h"

namespace {

class PdfDelivery : public VelorinTest {
  protected:
    QStringList Texts(const WrittenPdfUpload& uploaded) {
        QStringList texts;
        for (const Refusal& r : uploaded.refusals) texts << RefusalText(r);
        return texts;
    }
};

TEST_F(PdfDelivery, AMissingFileOrAHeldSettingsLockIsRefusedWithoutATellingStep) {
    const QString name = QStringLiteral("monat.pdf");
    WrittenPdfUpload uploaded = UploadPdfFile(session(), dataFolder, name, {});
    EXPECT_EQ(Texts(uploaded), QStringList{QStringLiteral("Die pdf-Datei ist nicht vorhanden!")});
    EXPECT_TRUE(uploaded.remoteName.isEmpty());

    // No secret yet, and another workstation holds the lock it is made under.
    QFile pdf(dataFolder + name);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4");
    pdf.close();
    session().catalogue.ConfigLockName = QStringLiteral("~dvconfig.vld");
    WriteDataFile(QStringLiteral("~dvconfig.vld"), {});
    uploaded = UploadPdfFile(session(), dataFolder, name, {});
    EXPECT_EQ(Texts(uploaded), (QStringList{QStringLiteral("Datei ist momentan gesperrt ! ( ~dvconfig.vld "
                                                           ")\n\nBitte versuchen Sie es gleich noch einmal."),
                                            QStringLiteral("Die Datei konnte nicht hochgeladen werden!")}));
    EXPECT_TRUE(uploaded.remoteName.isEmpty());
    EXPECT_TRUE(messages.Shown().empty());
}

}  // namespace
