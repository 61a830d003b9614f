#include "app/Startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <clocale>

#include "fe/AppFolders.h"
#include "fe/FileSizeSignal.h"
#include "fe/gdi/FontSubstitution.h"

namespace app {

void PrepareApplication(QApplication& application)
{
    // QApplication has called setlocale(LC_ALL, ""): keep numbers in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());

    // Qt keeps its own settings (the file dialog's last folders and view) in the user scope of its native
    // format, ~/.config/QtProject.conf by default: they go to the program's writable folder with its own.
    const QString writable = fe::GetWritableFolder();
    if (!writable.isEmpty())
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, writable);

    fe::gdi::InstallFontSubstitutions();
    // Every write past a file-size limit fails as a write and is reported, instead of ending the program.
    fe::IgnoreFileSizeSignal();

    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(translator);
    else
        delete translator;
}

}  // namespace app
