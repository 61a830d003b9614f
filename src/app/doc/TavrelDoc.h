#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/doc/ProjectChange.h"
#include "fe/Rect2.h"
#include "model/Project.h"
#include "model/ProjectResult.h"

class AppSettings;
class QWidget;

// How one change of the project went.
struct [[nodiscard]] ProjectChangeOutcome
{
    bool refused = false;              // another change or command was running: nothing ran
    bool changed = false;              // the edit changed the project, which was then announced
    ProjectResult saved = kProjectOk;  // result of the one save; kProjectOk when nothing was saved

    // Ran, and what had to be saved was saved.
    bool Ok() const { return !refused && saved == kProjectOk; }
};

// The site overview a new web map is made from: its longitude/latitude extent, base-map kind (2 standard,
// 3 pale, 4 aerial photo) and tile zoom.
struct SiteOverview
{
    Rect2 box;
    std::int32_t kind = 0;
    std::int32_t zoom = 0;
};

// What reading a project file gave: the project read, the reader's result (LoadProject), whether the user
// cancelled the read, and the survey tables whose rows were cut.
struct ProjectRead
{
    Project project;
    ProjectResult code = kProjectOk;
    bool cancelled = false;
    QStringList cutTables;
};

// Reads a project file into a project of its own, never the document's: ReadProjectHere at once; the frame
// reads on a worker while the window answers (app::ReadProjectInBackground).
using ProjectReader = std::function<ProjectRead(const QString& path)>;
ProjectRead ReadProjectHere(const QString& path);

// What a failed save of a project says: its result, the reason (may be empty) and the file it was to write.
QString SaveFailureText(ProjectResult saved, const QString& reason, const QString& file);

// The one document of the program: it owns the open project and the path of its file and keeps the site
// overview the view last showed. It lives for the whole run. Another project (one read from its file by
// app::ProjectOpener, or an empty one) replaces the open one in one step, announced as kWholeProject.
//
// The project changes in one way only: Change runs an edit, brings the placed photos in step when the
// photos changed, cuts any text longer than the project file can store (and says which), saves the
// project (the program saves after every change) and then announces what changed with ProjectChanged,
// which the view and the panes follow. A save that fails is told to the user here and nowhere else, with
// its reason and the file, once: the same failure again (every change while the project's folder cannot
// be written) is not told again, a failure of another kind or one after a save succeeded is. The project
// counts as unsaved until a save succeeds (HasUnsavedChanges; the title says so), so that neither an exit
// nor a switch of projects drops that work without asking (MayLeaveProject). Commands of the frame, the panes
// and the dialogs run through RunCommand, which refuses a second command while one runs: long commands let
// events through (PumpMessages), and nothing handled there may start another command on the project.
class CTavrelDoc : public QObject
{
    Q_OBJECT

public:
    // `settings` are the program's live settings and outlive the document: their last project path starts
    // the open dialog and follows every opened project.
    explicit CTavrelDoc(AppSettings& settings);

    // Where the project dialogs start before a project was opened, without a trailing separator.
    QString startFolder;
    // The site overview the view keeps current: longitude/latitude extent, base-map kind (2 standard,
    // 3 pale, 4 aerial photo) and tile zoom. Never saved.
    Rect2 overviewBox;
    std::int32_t overviewKind = 0;
    std::int32_t overviewZoom = 0;

    // The program's live settings, given at construction; whoever uses them reaches them here.
    AppSettings& appSettings;
    // Set by the main frame: the parent of the document's messages when no modal dialog is open.
    QWidget* dialogParent = nullptr;

    // The open project, to read. It is changed only through Change, and replaced as a whole only by
    // ResetProject and OpenProject.
    const Project& GetProject() const { return m_project; }
    const QString& ProjectFilePath() const { return m_projectFilePath; }  // empty when none is open
    const QString& ProjectFileName() const { return m_projectFileName; }

    // Every change is saved at once; only after a save that failed, and until one succeeds, does the
    // project hold changes its file does not.
    bool HasUnsavedChanges() const { return m_unsaved; }

    // Runs `edit` on the project; it returns whether it changed anything. When it did: the placed photos
    // are brought in step with the photos when the kinds hold Photos (PlacedPhotos is then announced too),
    // a text longer than the file stores is cut to kMaxStoredTextUnits (the user is told which field), the
    // project is saved once unless only run-time state changed (kRunTimeChanges), and ProjectChanged
    // with `what` (its kinds, and the photos and maps it names by id) is emitted
    // once, also after a failed save (the project in memory did change). Refused while another change
    // runs, which also covers anything started from events that the edit lets through. A failed save
    // is told (see the class comment); callers only look at the outcome to decide what to do next.
    //
    // A change of kind Selection names, besides what `what` names, the photos whose selection it changed
    // (every selected photo when only their order changed), so that the lists repaint those rows: a
    // change of the selection alone always names them, another names them when it names photos at all.
    // A change of the selection alone that leaves it as it was is no change: nothing is announced.
    ProjectChangeOutcome Change(const ProjectNotice& what, const std::function<bool(Project&)>& edit);
    // The photos with these ids become the selection, in this order (an id of no photo is passed over):
    // the one way the photo list, the view, the ledger and the dialogs change which photos are selected.
    // A change of kind Selection, never saved, naming the photos whose selection changed.
    ProjectChangeOutcome SelectPhotos(const std::vector<int>& photoIds);
    // What the view shows is kept here and nowhere else: the project's current map
    // (LocationMapList::CurrentIndex), and with none the site overview on base map BaseMapKind() (0 standard,
    // 1 pale, 2 aerial photo). The location-map pane, the view and the ledger follow the notice.
    int BaseMapKind() const { return m_baseMapKind; }
    // The map at `index` becomes the current map (-1: none; the overview shows on the base map kept), and
    // with `letGoSelection` no photo stays selected: one change of kind CurrentMap (and Selection), never
    // saved; a map current already with no photo to let go changes nothing and announces nothing.
    ProjectChangeOutcome MakeMapCurrent(int index, bool letGoSelection);
    // No map is current and the overview shows base map `kind` (0 to 2; another keeps the kind): one
    // change of kind CurrentMap, announced also when nothing changed, so that the view shows it afresh.
    ProjectChangeOutcome ShowBaseMap(int kind);
    // Writes the open project to its file again, as a change does, and tells a failure the same way.
    ProjectResult SaveProject();
    // Before the open project is closed (exit, another project): true at once when nothing is unsaved;
    // otherwise the project is saved again, and when that fails too the user is told why and asked
    // `question` (yes: go on and lose the changes). False: stay.
    [[nodiscard]] bool MayLeaveProject(const QString& question);

    // Runs one command on this document. False, and nothing runs, while another command runs.
    [[nodiscard]] bool RunCommand(const std::function<void()>& command);
    // A command or a change is running, or a project file is being read: the frame reports every command
    // disabled.
    bool IsBusy() const { return m_commandRunning || m_changeRunning || m_reading; }

    // An empty project without a file; announced as a change of the whole project.
    void ResetProject();
    // Reads a project file with `read` into a project of its own, during which every change is refused
    // (IsBusy): the open project stays whole and in use until OpenProject replaces it.
    [[nodiscard]] ProjectRead ReadProjectFile(const QString& path, const ProjectReader& read);
    // `opened`, read from the file its saves write, replaces the open project in one step, which
    // ProjectFilePath then names and the settings' last project path follows; announced as a change of
    // the whole project.
    void OpenProject(Project&& opened);

signals:
    // What the last change touched; emitted once per change, after its save.
    void ProjectChanged(const ProjectNotice& notice);

private:
    // The one way the project is replaced as a whole: `project` takes its place with its file's path, on
    // the site overview on the standard base map with no photo selected, and one notice of kWholeProject
    // follows at once, so that no follower meets a project it was not told of.
    void Replace(Project&& project);
    // The document's one message box: over the open modal dialog, if any, else over the frame.
    void Warn(const QString& text) const;
    // Saves the project, keeping the reason of a failure and whether the project is unsaved.
    ProjectResult Save();
    // The one place a failed save reaches the user: once for each failure, not again while the same one
    // repeats.
    void TellSaveOutcome(ProjectResult saved);
    // What the last failed save says: its result, the reason and the file.
    QString LastSaveFailure(ProjectResult saved) const;
    // The parent of the document's messages: the open modal dialog, if any, so that a message is not
    // hidden behind it; else the frame.
    QWidget* MessageParent() const;

    Project m_project;
    QString m_projectFilePath;
    QString m_projectFileName;
    bool m_commandRunning = false;
    bool m_changeRunning = false;
    bool m_reading = false;  // a project file is being read to replace the open project
    int m_baseMapKind = 0;   // the overview's base map while no map is current
    bool m_unsaved = false;  // the last save failed: the file lacks changes the project holds
    QString m_saveFailure;   // why the last save failed
    QString m_failureTold;   // the failure last told, until a save succeeds
};
