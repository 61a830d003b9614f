#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace app {

// The program's profile (window placement, show command, recent files): an INI file in the program's
// writable folder, so that each installation, and each test run, keeps its own.
QString ProfilePath();

// The profile to read and write; null when something other than a regular file is in its place (a FIFO
// would stop the program in the read, a link to a device would be read for ever): the program then runs
// on its defaults and keeps nothing.
std::unique_ptr<QSettings> OpenProfile();

}  // namespace app
