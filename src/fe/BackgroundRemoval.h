#pragma once

#include <QString>
#include <vector>

// Files and folders removed on a thread of their own, so that a large removal (the pictures of a long
// output, the files of many deleted photos) never holds the window: the caller hands them over and goes
// on. They are removed in the order they were handed over; the program's end waits for the ones not yet
// done. Only hand over what nothing will use again: a file's name must not be given to a new file in the
// meantime.
namespace fe {

// Removes the files; a file that cannot be removed (or is gone) stays as it is.
void RemoveFilesLater(std::vector<QString> files);
// Removes the folder with everything in it; a link inside is removed, never what it leads to.
void RemoveFolderLater(const QString& folder);
// Waits until every removal handed over so far is done.
void WaitForRemovals();

}  // namespace fe
