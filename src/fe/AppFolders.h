#pragma once

#include <QString>

namespace fe {

// The program has three roots:
// - the executable's folder;
// - the shipped folder, which holds the read-only data (Systems/, Icon/, Ref/, Manual/, Readme.txt): the
//   executable's folder when the data lies beside it (the build tree, a portable copy), else the data
//   folder of the installed layout, <prefix>/share/kelvor/, when the program runs from <prefix>/bin/ (or
//   the import tool from <prefix>/lib/kelvor/);
// - the writable folder, which holds the settings files, temp/, imgcache/ and the tile cache: the
//   executable's folder when the shipped data lies beside it and the folder can be written, else the
//   user's data folder of the program (UserDataFolder). An installed program never writes below its
//   prefix, even as root.
// Every text ends with '/'. GetWritableFolder tries to make the folder it names; it is empty only when no
// home folder can be found.
QString GetExeFolder();
QString GetShippedFolder();
QString GetWritableFolder();

// The folder of the program's helper tools (the background-map import tool): the executable's folder,
// or <prefix>/lib/kelvor/ in the installed layout.
QString GetToolFolder();

// The folder the project dialogs start in before any project was opened: the executable's folder of a
// portable copy (its projects usually lie beside it), the user's home folder for an installed program.
QString GetProjectStartFolder();

// The same decisions for an executable in the given folder (ending with '/').
QString ShippedFolderFor(const QString& exeFolder);
QString ToolFolderFor(const QString& exeFolder);

// The user's home folder, without a trailing '/': HOME when it names an absolute path, else the home
// folder of the account the program runs as (from the account database); empty when neither gives one.
// An unset, empty or relative HOME would put the program's files at the root of the file system or below
// whatever folder the program was started in.
QString HomeFolder();

// Sets HOME to HomeFolder() when HOME is unset, empty or relative, so that Qt and the programs started from
// here (the import tool, its drawing script, the desktop's opener) agree on the home folder. Called first
// in main(), before any thread runs.
void SettleHomeVariable();

// The user's data folder of the program: $XDG_DATA_HOME/kelvor/ when XDG_DATA_HOME names an absolute path,
// else <home>/.local/share/kelvor/; empty without a home folder. Named for the program whichever of its
// programs asks (the import tool too). Not made here.
QString UserDataFolder();

// Points the writable folder somewhere else (tests use a fresh temporary folder); an empty text
// restores the default decision.
void SetWritableFolder(const QString& folder);

}  // namespace fe
