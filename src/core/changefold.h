#pragma once
// Change files in a folder out of cloud mode. Nobody else reads them there
// any more: a computer that follows the folder out of cloud mode, and every
// workstation that later finds one the copier brought late, lays them over
// the shared files itself, in the order every computer lays them
// (FindChangeFilesToFold), and removes each once laid.
//
// What was laid is known by the change history: the records of a save go
// into its month's history when its files are laid, by the main site or
// here. A file whose records the history holds already is only removed, so
// that no save is laid a second time over the saves made after it. The
// other kinds leave a line of their own in the records of laid files
// (core/laidchanges.h), by the same rule.

#include <QString>
#include <QStringList>
#include <vector>

struct CoreSession;
struct OwnChangeFile;

// Every change file in the folder, of every user, in the order a fold lays
// them: this workstation's own first (its changes saw none of the others'
// before they were folded), then the others; each group in the order of
// FindOwnChangeFiles.
std::vector<OwnChangeFile> FindChangeFilesToFold(CoreSession& session);

// Lays every change file in the folder over the shared file its kind changes
// (the month and its descriptions, hints, recurring list, presence, bookings,
// passwords, event log; records go to their month's history) under that
// file's lock, and removes it; a day file's records are laid with it. A file
// whose shared file stays locked, or that cannot be read, waits for the next
// call (what could not be read goes to session.refusalsMet). The number of
// files still lying in the folder afterwards.
//
// Where the folder is a copy that a copier keeps in step with others, two
// computers may lay files into their own copies at once, and the copier
// keeps one version of the month and its history: each computer remembers
// the day files it laid and lays again, at its next call, every one whose
// records the history as its copy now holds lacks, taking that history as
// it is. A copy behind what the main site had folded when cloud mode was
// switched off (CopyBehindTheSwitch) is laid into by no one.
int FoldChangeFiles(CoreSession& session);

// Takes back the change files of one save its writer just wrote (the folder
// left cloud mode meanwhile) unless a fold laid the first of them: true where
// they were removed here, false where the first is gone, laid by a fold that
// may still have been laying it when the writer looked (the others are then
// left to the folds).
bool TakeBackChangeFiles(CoreSession& session, const QStringList& paths);

// Why a restore cannot go on while these change files lie in the folder
// (laid over the shared files later, they would bring back what it took
// back), and what to do.
QString RestoreWaitsForChangeFilesText(const QStringList& changeFiles);

// Why no restore runs in cloud mode, and the way that works: there only the
// synchronisation at the main site writes the shared files; a restore
// written into one copy would reach the others only in part.
QString RestoreInCloudModeText();
