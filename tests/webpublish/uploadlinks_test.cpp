// What the upload reads as the links of a page, and the order that lets a
// refused file hold back the pages leading to it before they are sent.
#include "webpublish/uploadlinks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/testenv.h"
#include "webpublish/webdatabase.h"

TEST(PageLinks, EveryReferenceAVisitorCanFollowIsALink) {
    const struct {
        const char* page;
        const char* text;
        QStringList links;
    } cases[] = {
        {"/rararidova/termin_erfassen.html",
         "<form method=\"post\" action=\"termin_senden.php\">",
         {"/rararidova/termin_senden.php"}},
        {"/rararidova/dir_2024_03/x.html",
         "<FORM method='post' ACTION = '../termin_chgdel.php'>",
         {"/rararidova/termin_chgdel.php"}},
        {"/rararidova/termin_chgdel.php",
         "if ($a) { header('Location: termin_aendern.php'); } else { header(\"Location: "
         "termin_loeschen.php\"); }",
         {"/rararidova/termin_aendern.php", "/rararidova/termin_loeschen.php"}},
        {"/rararidova/a.html", "<button formaction=\"b.php\">", {"/rararidova/b.php"}},
        {"/rararidova/a.html",
         "<a href=\"x.html#oben\"><img src='dir_bilder/y.png?1'></a>",
         {"/rararidova/x.html", "/rararidova/dir_bilder/y.png"}},
        // To itself, to another site, built at run time: no file of the upload.
        {"/rararidova/a.php",
         "<form action=\"\"></form> header('Location: ' . $ziel); <a href=\"mailto:a@b.de\"> "
         "<a href=\"https://x.de/c.html\"> header('Location: http://x.de/');",
         {}},
        {"/rararidova/a.html", "<a href=\"b.html\">b</a> <form action=\"b.html\">", {"/rararidova/b.html"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PageLinks(c.page, c.text), c.links);
    }
}

// The new folder, the start folder, the folder the server holds, the start
// page; in a folder the files that are no pages first. A receiver goes after
// the one it sends the browser on to, and that one after the one its form
// posts to.
TEST(UploadOrder, AReceiverGoesAfterWhereItLeads) {
    QTemporaryDir base;
    const auto write = [&](const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(base.path() + path).absolutePath());
        QFile f(base.path() + path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("/rararidova/termin_chgdel.php", "header('Location: termin_aendern.php');");
    write("/rararidova/termin_aendern.php", "<form action=\"termin_senden.php\">");
    write("/rararidova/termin_senden.php", "<a href=\"index.html\">");
    QStringList list{"velorindir=" + base.path(),
                     "dir=/rararidova/dir_2024_05",
                     "dat=/rararidova/dir_2024_05/x2024_05_01_tague_am1.html",
                     "dat=/rararidova/dir_2024_05/x2024_05_01_tague_am1.jpg",
                     "dat=/rararidova/index.html",
                     "dat=/rararidova/termin_aendern.php",
                     "dat=/rararidova/termin_chgdel.php",
                     "dat=/rararidova/termin_senden.php",
                     "dat=/rararidova/dir_2024_04/x2024_04_01_tague_am1.html",
                     "dat=/rararidova/dir_2024_04/x2024_04_01_tague_am1.jpg"};
    WebDatabase sent;
    sent.Set("/rararidova/dir_2024_04", "2 Remote-Ordner war vorhanden");
    sent.Set("index.html", "1");
    sent.Set("x2024_04_01_tague_am1.html", "1");
    OrderForUpload(list, sent);
    EXPECT_EQ(list, (QStringList{"velorindir=" + base.path(), "dir=/rararidova/dir_2024_05",
                                 "dat=/rararidova/dir_2024_05/x2024_05_01_tague_am1.jpg",
                                 "dat=/rararidova/dir_2024_05/x2024_05_01_tague_am1.html",
                                 "dat=/rararidova/termin_senden.php", "dat=/rararidova/termin_aendern.php",
                                 "dat=/rararidova/termin_chgdel.php",
                                 "dat=/rararidova/dir_2024_04/x2024_04_01_tague_am1.jpg",
                                 "dat=/rararidova/dir_2024_04/x2024_04_01_tague_am1.html",
                                 "dat=/rararidova/index.html"}));
}
