#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "app/ProgramRun.h"
#include "app/Startup.h"
#include "app/frame/CommandLine.h"
#include "fe/AppFolders.h"

namespace {

bool HasDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char* argv[])
{
    // Before anything reads HOME: an unset or relative one is taken from the account.
    fe::SettleHomeVariable();

    // The command line is answered without a display: --help, --version and a refused option end here.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const app::StartupOptions options = app::ParseStartupArguments(arguments);
    const int answered = app::AnswerCommandLine(options);
    if (answered >= 0)
        return answered;

    if (!HasDisplay()) {
        std::fputs("kelvor: no display found (DISPLAY is not set); start it on a desktop, or under a virtual\n"
                   "display, for example: xvfb-run -a kelvor\n",
                   stderr);
        return 2;
    }
    QApplication application(argc, argv);
    app::PrepareApplication(application);

    app::ProgramRun run(arguments);
    if (run.Refused())
        return 1;
    const int exitCode = application.exec();
    run.Finish();
    return exitCode;
}
