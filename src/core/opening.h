#pragma once
// Opening the data folder named by session.dataFolder.path: every file name, the
// system-wide settings, the data version, the side lists, once per run the
// workstation's own part, and the record of the program version in use.
#include <QString>

#include "core/upwardcalls.h"
#include "core/usertalk.h"

struct CoreSession;

// The data version this program reads.
constexpr int kDataVersion = 13081;

// Opens the folder. 1 when it is open; 0 when it was refused (another data
// version: the program is asked to end and nothing is written into the folder)
// or a file of it could not be read.
// What the opening refuses and meets on its way, and the one question it asks
// (whether to copy the conversion program's address), go through talk.
int OpenDataFolder(CoreSession& session, const UserTalk& talk);

// The status letters of backup, event log and version control with their hint
// in SaferStatusLabel; the opening and every tick of the main timer set them.
void SetStatusLetters(CoreSession& session);

// Versions compared by year, month and day as numbers. A version text is
// "DD.MM.YY"; of every dot-separated part among its first 10 characters only
// the last two digits count. -1, 0 or 1 as a is older, the same or newer than b.
int CompareVersionTexts(const QString& a, const QString& b);

// The message that refuses a folder of another data version.
QString IncompatibleFolderText(const QString& folder);
// Where the conversion program can be fetched.
QString ConversionDownloadAddress();

// The program's end, asked for by the opening and the data-folder dialog. It
// takes effect when control returns to the message loop. It belongs to the run:
// the fresh session of another folder keeps it (session.programEnd).
// How the program brings its end about (leaving the message loop).
class ProgramEnding {
  public:
    virtual ~ProgramEnding() = default;
    virtual void EndProgram() = 0;
};

class IdleProgramEnding : public ProgramEnding {
  public:
    void EndProgram() override {}
};

struct ProgramEndState {
    bool requested = false;
    UpwardSlot<ProgramEnding, IdleProgramEnding> ending{"session.programEnd.ending"};
};
void RequestProgramEnd(CoreSession& session);
bool ProgramEndRequested(const CoreSession& session);
