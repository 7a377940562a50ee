#pragma once
// Radicale on 127.0.0.1 with TLS from a test CA and one user with two
// calendars, started once for the tests of a suite.
#include <QTemporaryDir>
#include <memory>

#include "exchange/caldavstore.h"
#include "staff/passwords.h"
#include "support/testenv.h"
#include "support/testservers.h"

inline const QString kPassword = QStringLiteral("Kal-Geheim7");

// Base is the fixture the tests need besides the server (VelorinTest or one built on it).
template <class Base>
class CalDavTestOn : public Base {
  protected:
    static void SetUpTestSuite() {
        certs = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(MakeTestCertificates(certs->path()));
        serverFolder = std::make_unique<QTemporaryDir>();
        radicale = std::make_unique<PeerProcess>();
        StartRadicale(*radicale, serverFolder->path());
    }
    // A Radicale of its own over folder with the calendars "Arbeit" and
    // "Privat", started with the options (e.g. "--refuse=<text>") first.
    static void StartRadicale(PeerProcess& server, const QString& folder, const QStringList& options = {}) {
        const QString c = certs->path() + u'/';
        ASSERT_TRUE(server.StartScript(
            "caldav_server.py", options + QStringList{folder, c + "server.pem", c + "server.key", "anna",
                                                      kPassword, "Arbeit", "Privat"}))
            << server.error().toStdString();
    }
    static void TearDownTestSuite() {
        radicale.reset();
        serverFolder.reset();
        certs.reset();
    }
    void SetUp() override {
        Base::SetUp();
        qputenv("SSL_CERT_FILE", (certs->path() + "/ca.pem").toUtf8());
    }
    void TearDown() override {
        qunsetenv("SSL_CERT_FILE");
        Base::TearDown();
    }
    static CalendarServerSettings Settings(const QString& password = kPassword, int port = 0) {
        return {QStringLiteral("https://127.0.0.1:%1/").arg(port ? port : radicale->port()), "anna",
                InvertWideChars(password)};
    }
    // The calendar of that display name, found through the store's folder tree.
    static CalendarFolder* Calendar(CalDavStore& store, const QString& name) {
        CalendarFolder* account = store.Item(1);
        for (int i = 1; account && i <= account->FolderCount(); ++i)
            if (account->Item(i)->Name() == name) return account->Item(i);
        return nullptr;
    }
    static CalendarItem Timed(const QString& subject, const QDateTime& start, int minutes) {
        CalendarItem item;
        item.Subject = subject;
        item.Start = start;
        item.End = start.addSecs(minutes * 60);
        return item;
    }

    static inline std::unique_ptr<QTemporaryDir> certs, serverFolder;
    static inline std::unique_ptr<PeerProcess> radicale;
};

using CalDavTest = CalDavTestOn<VelorinTest>;
