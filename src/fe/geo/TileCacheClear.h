#pragma once

#include <QString>

namespace fe::geo {

// Whether the folder may be emptied by deleting what is in it: an absolute path that is not a filesystem
// root, not the home folder and not one of the home folder's ancestors.
bool MayDeleteCacheTree(const QString& folder);

// How a clear of the disk tile cache ended.
struct TileCacheClearResult
{
    enum Outcome
    {
        Cleared,  // every site folder was deleted (an empty cache counts)
        Made,     // there was no folder: it was made, nothing deleted
        Refused,  // nothing was deleted: the folder is no tile cache the program made (message says why)
        Failed,   // some files could not be deleted (message says so)
    };
    Outcome outcome = Refused;
    QString message;  // for Refused and Failed, in the user's words
};

// Empties the tile cache folder the program made: the folder stays, its site folders go. Deletes nothing
// through a link and nothing that is not the cache's own: the folder itself must be a real folder (not a
// symbolic link) whose resolved path passes MayDeleteCacheTree, holding only real folders of sites, which
// hold only folders of zoom levels (named by digits). Anything else - a link, a file, a folder of another
// kind - refuses the whole clear with a message naming the folder. Links below the zoom levels are
// removed as links, never followed.
TileCacheClearResult ClearTileCacheFolder(const QString& folder);

}  // namespace fe::geo
