#pragma once

#include <QString>
#include <memory>

#include "app/doc/TavrelDoc.h"

class CSubProgressDlg;
class QWidget;

namespace app {

// How an open of a project file ended (numbers kept from the first version's open).
enum ProjectOpenResult : int
{
    kOpened = 0,
    kOpenFailed = 1,       // the user was told why; the project open before is as it was
    kOpenDeclined = 2,     // cancelled, or the conversion declined: the project is untouched
    kOpenFileMissing = 3,  // the file chosen in the open dialog does not exist (nothing was told)
};

// Opens project files for the frame: the open dialog, the checks of the file and their messages, the
// questions of converting a first-version file (and of replacing a current file of the converted name),
// the conversion's progress window and the messages of a read that failed or cut survey tables. The file
// is read by `read` into a project of its own (CTavrelDoc::ReadProjectFile), converted there when it is a
// first-version file, and only then handed to the document, which replaces its project in one step and
// announces it (CTavrelDoc::OpenProject). Every failure is told while the open project is still whole and
// the one every follower was told of.
class ProjectOpener
{
public:
    // `parent` (null in tests without a window) carries the dialogs and messages; `read` reads the
    // current-format files (the frame's reads on a worker behind the window).
    ProjectOpener(CTavrelDoc& document, QWidget* parent, ProjectReader read = ReadProjectHere);

    // Asks for a project file in the open dialog and opens it.
    [[nodiscard]] ProjectOpenResult PromptAndOpen();
    // Opens a project file (.kvr2, or a first-version .kvr after the user agreed to convert it). A
    // current project is opened only from the file its saves write (SavedProjectFilePath); any other name
    // ("SITE.KVR2") is refused with a message naming the file. Never kOpenFileMissing. A read the user
    // cancelled leaves the open project as it was (kOpenDeclined).
    [[nodiscard]] ProjectOpenResult Open(const QString& path);

    // Where the open dialog starts: the folder holding the last project's folder, else the open project's
    // folder, else the document's start folder.
    QString DialogFolder() const;

private:
    // Remakes the thumbnails of a first-version project read into `project`, saves it in the current
    // format and removes the file it was read from; false after a failed save (told, nothing removed).
    bool Convert(Project& project, const QString& openedPath,
                 std::unique_ptr<CSubProgressDlg> progress) const;
    void Warn(const QString& text) const;

    CTavrelDoc& m_document;
    QWidget* m_parent;
    ProjectReader m_read;
};

}  // namespace app
