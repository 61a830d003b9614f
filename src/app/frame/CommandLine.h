#pragma once

#include <QString>
#include <QStringList>

namespace app {

// What the program's command line asks for.
struct StartupOptions
{
    enum class Request
    {
        Run,      // start the program
        Help,     // "--help": print the usage and end
        Version,  // "--version": print the version and end
        Refused,  // an option the program does not know (named in `unknownOption`)
    };

    Request request = Request::Run;
    QString projectPath;  // the last file named; empty when none
    bool splash = true;   // "--no-splash" starts without the splash picture
    QString unknownOption;
};

// Reads the arguments after the program's name: the last argument that is not an option names the
// project to open; "--help" or "--version" asks for that alone; the first option the program does not
// know refuses the command line.
StartupOptions ParseStartupArguments(const QStringList& arguments);

// The program's version, as set for the build ("2.01").
QString VersionText();

// The ways to call the program, on one line: "kelvor [--no-splash] [PROJECT.kvr2] | kelvor --help | ...".
QString UsageText();
// What the program prints, each text ending with a line break: the one line that refuses an option and
// gives the usage, the full help (the usage and what each argument does), "kelvor <version>".
QString RefusalLine(const QString& option);
QString HelpText();
QString VersionLine();

// Answers the command line of main() before any window or display is needed: prints the help or the
// version to standard output (exit status 0), or the refusal line to standard error (exit status 2).
// Returns -1 when the program is to start.
int AnswerCommandLine(const StartupOptions& options);

}  // namespace app
