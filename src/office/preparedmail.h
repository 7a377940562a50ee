#pragma once
// A mail prepared by a sender of the program for the mail dialog: what the
// dialog shows, attaches and offers.
#include <QString>
#include <QStringList>

struct PreparedMail {
    QString caption;
    QString recipient;  // "keine Adresse gefunden" without an address
    QString subject;
    QStringList lines;
    QString attachmentPath;  // empty: none
    enum class Picture { None, Pdf, Ics } picture = Picture::None;
    // The change notice's boxes; hidden for the other mails.
    bool noticeBoxes = false;
    QString selectedEntryKind;  // "-": a one-time appointment
    QString copyAddress, copyCaption, senderCaption, deletedCaption;
    bool copyEnabled = false;
    QString senderName;  // display name for the "Info von" line
    // The link mail leaves the copy and sender boxes visible but disabled.
    bool boxesDisabledOnly = false;
};
