// The main() of every test program: a QApplication on the offscreen platform (unless a display
// was asked for), the IPA font substitutions, the C locale for numbers, and a fresh temporary
// folder as the program's writable folder for this run (and for Qt's own settings).
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <clocale>
#include <cstdlib>

#include "fe/AppFolders.h"
#include "fe/BackgroundRemoval.h"
#include "fe/gdi/FontSubstitution.h"

// LeakSanitizer's walk over the threads' dynamically allocated thread-local blocks crashes in some
// process layouts once Qt's plugin loader has opened the image format plugins (it reads stale entries
// and stops the run with "LeakSanitizer has encountered a fatal error" after every test passed). Leaks
// are still found; thread-local storage is only not taken as a root (no code here keeps memory there).
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

// The libraries' constructors run before main(). glib's keeps its first block of memory where only
// thread-local storage points at it, which the leak check does not read (use_tls=0), so the block was
// reported and its suppression matched. Matching a suppression makes the leak check read the debugging
// information of the libraries, a third of a second at the end of every test program, for a leak of the
// system's. What is allocated before the check begins in main() (after the application object, see there)
// is therefore not checked for leaks: the test programs' static objects and Qt's own start; from then on,
// everything is. An entry of .preinit_array runs before any library's constructor.
namespace {
void IgnoreLeaksBeforeMain(int, char**, char**)
{
    __lsan_disable();
}
}  // namespace
__attribute__((section(".preinit_array"), used)) static void (*const kIgnoreLeaksBeforeMain)(int, char**, char**) =
    IgnoreLeaksBeforeMain;
#endif

namespace {

// QTest lets go of a modifier key with an event that still carries the key, which the application then
// takes as held (QApplication::keyboardModifiers): in a later case of the same process a plain click would
// be a Ctrl-click. Every case starts with no key held.
class NoKeyHeldAtStart : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        if (QApplication::keyboardModifiers() == Qt::NoModifier)
            return;
        QWidget target;
        QTest::keyRelease(&target, Qt::Key_Control);
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    // Two more blocks that only the main thread's thread-local storage points at, and which would each
    // cost that reading of the debugging information: glib's for the thread's first dispatched event,
    // and libjpeg's (loaded with Qt's JPEG plugin) for its first call on the thread. They are made here,
    // before the check begins.
    QTimer::singleShot(0, [] {});
    QCoreApplication::processEvents();
    QBuffer jpeg;
    (void)QImage(8, 8, QImage::Format_RGB32).save(&jpeg, "JPG");
    __lsan_enable();
#endif
    std::setlocale(LC_NUMERIC, "C");
    fe::gdi::InstallFontSubstitutions();

    QTemporaryDir writable;
    if (!writable.isValid())
        return 3;
    fe::SetWritableFolder(writable.path());
    // Qt's own settings (the real file dialogs') go there too, as the program keeps them in its folder,
    // not in the home folder of whoever runs the tests.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, writable.path());
    testing::UnitTest::GetInstance()->listeners().Append(new NoKeyHeldAtStart);
    const int result = RUN_ALL_TESTS();
    // Folders handed to the background removal (a report's picture folder) lie in the writable folder:
    // they are gone before it is removed, not removed by both at once, which left it behind.
    fe::WaitForRemovals();
    // Smooth picture scaling runs on the global thread pool, whose idle threads live on for half a minute.
    // Their thread data is held by thread-local storage alone, which LeakSanitizer does not take as a root
    // here: the threads end before the leak check, so that their data is never reported as a leak.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
