#pragma once

#include <QString>
#include <vector>

#include "fe/HeldRemoval.h"

// Files and folders removed on a thread of their own, so that a large removal (the pictures of a long
// output, the files of many deleted photos) never holds the window: the caller hands them over and goes
// on. They are removed in the order they were handed over; the program's end waits for the ones not yet
// done. What is removed is what the names led to at the hand-over (fe/HeldRemoval.h): a folder renamed
// or replaced by a link while the removal waits does not carry it elsewhere.
namespace fe {

// Removes the files; a file that cannot be removed (or is gone) stays as it is, and so does every file of
// a folder that is a link or missing at the hand-over.
void RemoveFilesLater(const std::vector<QString>& files);
// Removes the folder with everything in it; a link inside is removed, never what it leads to, and a
// folder that is itself a link is left alone.
void RemoveFolderLater(const QString& folder);
// The same for a folder held since before the hand-over (since it was made).
void RemoveFolderLater(HeldTree folder);
// Waits until every removal handed over so far is done.
void WaitForRemovals();

// While an object of this class lives, the removal thread starts no removal (one under way is finished):
// what is handed over meanwhile waits, as it does behind a long removal. A check of what changes to the
// files while a removal waits uses it. WaitForRemovals must not be called while one lives.
class RemovalsHeldBack
{
public:
    RemovalsHeldBack();
    ~RemovalsHeldBack();
    RemovalsHeldBack(const RemovalsHeldBack&) = delete;
    RemovalsHeldBack& operator=(const RemovalsHeldBack&) = delete;
};

}  // namespace fe
