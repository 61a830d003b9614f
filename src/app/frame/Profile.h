#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace app {

// The program's profile (window placement, show command, recent files): an INI file in the program's
// writable folder, so that each installation, and each test run, keeps its own.
QString ProfilePath();
// The largest profile read: far more than ten recent files and a window's placement take. Qt reads an INI
// file whole.
inline constexpr qint64 kMaxProfileBytes = 1024 * 1024;

// The settings Qt keeps of its own (the file dialog's last folders and view), in the writable folder too,
// read by Qt whenever a file dialog opens; and the most of it read.
QString QtSettingsPath();
inline constexpr qint64 kMaxQtSettingsBytes = 1024 * 1024;

// The profile to read and write; null when something other than a regular file is in its place (a FIFO
// would stop the program in the read, a link to a device would be read for ever) or a file larger than
// kMaxProfileBytes (a damaged disk; Qt would read it whole): the program then runs on its defaults and
// keeps nothing.
std::unique_ptr<QSettings> OpenProfile();

}  // namespace app
