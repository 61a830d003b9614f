#pragma once

#include <QString>
#include <vector>

namespace app {

// A settings file of the program's own, in its writable folder, read without the user naming it, and the
// most bytes its reader takes.
struct OwnSettingsFile
{
    QString path;
    qint64 maxBytes = 0;
};

// Every such file: setting.bin, MarkSetting.bin, TileSiteList.txt, CommentTemplate.txt, the profile and
// the file dialog's settings Qt keeps.
std::vector<OwnSettingsFile> OwnSettingsFiles();

// Sets aside, at the start, each of them that is damaged: larger than its reader takes (a broken disk, a
// runaway sync), or something other than a regular file (a FIFO, a link to a device). Each is renamed
// beside itself (fe::SetAsideDamagedFile) and its reader then finds none and uses its defaults. What to
// tell the user, naming each file and where it went; empty when all were sound.
QString SetAsideDamagedSettings();

}  // namespace app
