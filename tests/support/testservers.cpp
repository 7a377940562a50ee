#include "support/testservers.h"

#include <QDeadlineTimer>
#include <QFile>

#include "support/testtime.h"

QString SupportScript(const QString& name) {
    return QStringLiteral(VELORIN_TEST_SUPPORT_DIR "/") + name;
}

PeerProcess::~PeerProcess() {
    if (process_ && process_->state() != QProcess::NotRunning) {
        // A script ends the server it started on SIGTERM.
        process_->terminate();
        if (!process_->waitForFinished(TestWait(5000))) {
            process_->kill();
            process_->waitForFinished(TestWait(5000));
        }
    }
}

bool PeerProcess::Start(const QString& program, const QStringList& arguments) {
    // A starter tells its port once its server answers, or ends with the reason
    // on stderr; the bounds only keep a hung one from holding the test, and are
    // wide enough for a machine busy with other work.
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->start(program, arguments);
    if (!process_->waitForStarted(TestWait(30000))) {
        error_ = QStringLiteral("cannot start ") + program;
        return false;
    }
    QDeadlineTimer deadline(TestWait(150000));
    QByteArray line;
    while (!line.contains('\n')) {
        if (!process_->waitForReadyRead(int(deadline.remainingTime()))) {
            error_ = QString::fromUtf8(process_->readAllStandardError());
            if (error_.isEmpty())
                error_ = process_->state() == QProcess::NotRunning
                             ? program + QStringLiteral(" ended")
                             : program + QStringLiteral(" told no port");
            return false;
        }
        line += process_->readAllStandardOutput();
    }
    for (const QByteArray& n : line.left(line.indexOf('\n')).trimmed().split(' ')) ports_ << n.toInt();
    port_ = ports_.value(0);
    return port_ > 0;
}

bool PeerProcess::StartScript(const QString& script, const QStringList& arguments) {
    return Start(QStringLiteral("/usr/bin/python3"), QStringList{SupportScript(script)} + arguments);
}

bool MakeTestCertificates(const QString& folder) {
    QProcess p;
    p.start(QStringLiteral("/bin/sh"), {SupportScript(QStringLiteral("make_certs.sh")), folder});
    return p.waitForFinished(TestWait(60000)) && p.exitCode() == 0;
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
