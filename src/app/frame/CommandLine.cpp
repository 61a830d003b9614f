/*
 * Turns the arguments into StartupOptions in one pass; AnswerCommandLine then acts on them,
 * printing the help or the version to standard output or the refusal to standard error and
 * returning the exit status, or returning -1 so that the program starts. The help and the refusal
 * both embed UsageText, so they show the same usage line.
 */
#include "app/frame/CommandLine.h"

#include <cstdio>

namespace app {

StartupOptions ParseStartupArguments(const QStringList& arguments)
{
    StartupOptions options;
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--help")) {
            // Only the first of "--help" and "--version" counts, and neither replaces a refusal:
            // "--version --help" gives Version, and "--help --bogus" gives Refused.
            if (options.request == StartupOptions::Request::Run)
                options.request = StartupOptions::Request::Help;
        } else if (argument == QStringLiteral("--version")) {
            if (options.request == StartupOptions::Request::Run)
                options.request = StartupOptions::Request::Version;
        } else if (argument == QStringLiteral("--no-splash")) {
            // Leaves the request alone, so it combines with any other argument.
            options.splash = false;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            // A refused option outweighs a request for the help or the version.
            if (options.request != StartupOptions::Request::Refused) {
                // Any other argument that starts with '-' is unknown, "-" alone included.
                options.request = StartupOptions::Request::Refused;
                // Only the first unknown option is kept: "-a -b" names "-a".
                options.unknownOption = argument;
            }
        } else {
            // A later non-option argument overwrites an earlier one: "a.kvr2 b.kvr2" opens b.kvr2.
            options.projectPath = argument;
        }
    }
    return options;
}

QString VersionText()
{
    // The build macro must expand to a string literal, since QStringLiteral accepts only a
    // literal.
    return QStringLiteral(KELVOR_VERSION_TEXT);
}

QString UsageText()
{
    return QStringLiteral("kelvor [--no-splash] [PROJECT.kvr2] | kelvor --help | kelvor --version");
}

QString RefusalLine(const QString& option)
{
    return QStringLiteral("kelvor: unknown option '%1'; usage: %2\n").arg(option, UsageText());
}

QString HelpText()
{
    return QStringLiteral("usage: ") + UsageText() +
           QStringLiteral("\n\n"
                          "ケルヴォル: 現場写真から写真位置図と写真台帳を作成します。\n"
                          "\n"
                          "  PROJECT.kvr2   起動して開くプロジェクトファイル（.kvr2、以前の形式の .kvr）\n"
                          "  --no-splash    起動画面を表示せずに起動する\n"
                          "  --help         この説明を表示して終了する\n"
                          "  --version      バージョンを表示して終了する\n"
                          "\n"
                          "設定とキャッシュは ~/.local/share/kelvor/（XDG_DATA_HOME を設定したときは\n"
                          "$XDG_DATA_HOME/kelvor/）に保存されます。地図タイルを取得するときのプロキシは\n"
                          "~/.config/Qrix/Lumora.ini または /etc/xdg/Qrix/Lumora.ini から読みます。\n"
                          "詳しくは man kelvor を見てください。\n");
}

QString VersionLine()
{
    return QStringLiteral("kelvor ") + VersionText() + u'\n';
}

int AnswerCommandLine(const StartupOptions& options)
{
    switch (options.request) {
        case StartupOptions::Request::Run:
            return -1;
        case StartupOptions::Request::Help:
            // The text is written as UTF-8 bytes, so its Japanese lines reach the stream
            // unchanged.
            std::fputs(HelpText().toUtf8().constData(), stdout);
            return 0;
        case StartupOptions::Request::Version:
            std::fputs(VersionLine().toUtf8().constData(), stdout);
            return 0;
        case StartupOptions::Request::Refused:
            break;
    }
    // Refused breaks out of the switch to here; status 2 keeps a usage error apart from the 0 of
    // help and version.
    std::fputs(RefusalLine(options.unknownOption).toUtf8().constData(), stderr);
    return 2;
}

}  // namespace app
