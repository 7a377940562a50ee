#pragma once
// The program's own message box, reached from the logic layer. The program
// installs the window; tests install a recorder with scripted answers.
#include <QString>
#include <functional>

// Kinds of AskUser: 0 "OK", 10 "Ja"/"Nein", 20 "OK"/"Abbrechen".
// The handler returns 1 (yes/OK), 0 (no/cancel) or 99 (closed otherwise or not shown).
using MessageHandler = std::function<int(const QString& text, int kind)>;
// The borderless notice window: shows text modally; no answer.
using NoticeHandler = std::function<void(const QString& text)>;

void InstallMessageHandler(MessageHandler handler);
void InstallNoticeHandler(NoticeHandler handler);

// A notice with one "OK" button; returns the answer left in Main().dialogResult.
int ShowMessageDialog(const QString& text);
int AskUser(const QString& text, int kind);
// Shows text in the notice window, with the modal-dialog flag cleared meanwhile.
void ShowNotice(const QString& text);

// For an action whose window comes with a later part of the program.
int ShowNotYetAvailable();
extern const char* const kNotYetAvailable;

// The answer the message box left last (1, 0 or 99).
int LastDialogResult();
