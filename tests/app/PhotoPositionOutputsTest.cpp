// The photo-position output dialogs and the frame's entry points, headless: messages through
// ScriptedPrompts, folders shown through a recording opener.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "CadMapFixture.h"
#include "GridInput.h"
#include "app/FolderOpener.h"
#include "app/ScriptedPrompts.h"
#include "app/cad/OutputCadDlg.h"
#include "app/cad/OutputPhotoPosDlg.h"
#include "app/cad/PhotoPositionOutputs.h"
#include "app/controls/ExpStatic.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"
#include "app/doc/TavrelDoc.h"
#include "fe/AppFolders.h"
#include "model/AppSettings.h"
#include "model/ProjectFile.h"

using namespace app;

namespace {

// The explanation that a CAD failure message puts between its heading and the list of failing
// maps. FailuresAreReportedTogether expects it for a missing registration and for a damaged one
// alike.
const QString kReason = QStringLiteral(
    "ケルヴォルVersion1で取り込まれた位置図ではCAD出力ができません。\n位置図を取込しなおす必要があります。\n"
    "\n");

// Records the folders shown instead of starting a file manager.
class OpenedFolders
{
public:
    // The opener appends each folder and returns true, so the code under test treats the folder as
    // shown and goes on as it would after a real file manager opened.
    OpenedFolders()
    {
        SetFolderOpener([this](const QString& folder) {
            folders.append(folder);
            return true;
        });
    }
    // Installs an empty opener so that no later call reaches the lambda that captured this object
    // once the object is gone. An object must therefore outlive every output it records.
    ~OpenedFolders() { SetFolderOpener({}); }
    QStringList folders;
};

// Runs `act` on the modal dialog of type T once it shows.
template <typename T>
void WhenShown(std::function<void(T&)> act)
{
    // A zero-time single shot runs only once the event loop turns again, which happens inside the
    // modal dialog's own loop. WhenShown must be called before the code that opens the dialog. It
    // acts on the first visible top-level T; if there is none, the failure is recorded and nothing
    // closes the dialog.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<T*>(w); dialog && dialog->isVisible()) {
                act(*dialog);
                return;
            }
        }
        ADD_FAILURE() << "no dialog shown";
    });
}

// Maps of every kind the CAD dialog meets.
struct MixedProject
{
    // Five maps in a fixed order that the grid test reads as rows 1–5. The rows are: a registered
    // map with a placed photo (ticked), the same but unticked, a map without photos, a web map,
    // and a picture map without coordinates.
    MixedProject()
    {
        LocationMap& a = fixture.AddMap(QStringLiteral("登録済"), 0.0);
        fixture.Place(a, {300, 200}, 30.0, "P1");
        LocationMap& b = fixture.AddMap(QStringLiteral("未選択"), 0.0);
        fixture.Place(b, {300, 200}, 30.0, "P1");
        b.cadOutputFlag = 0;
        fixture.AddMap(QStringLiteral("写真なし"), 0.0);
        LocationMap web = fixture.project.maps.MakeNewMap();
        web.kind = LocationMap::kWebStandard;
        web.name = QStringLiteral("ウェブ");
        fixture.project.maps.Append(web);
        LocationMap plain = fixture.project.maps.MakeNewMap();
        plain.kind = LocationMap::kPicture;
        plain.name = QStringLiteral("座標なし");
        // The entry is copied from the first map, so the picture map counts one photo yet still
        // cannot be written.
        plain.photos.entries.push_back(fixture.project.maps.maps[0].photos.entries[0]);
        fixture.project.maps.Append(plain);
    }
    CadMapFixture fixture;
};

// The grid reads a cell's properties through its current column and row, so both are set before
// BackColor is read. This moves the grid's current cell.
QColor CellColour(CSpread7U& grid, int col, int row)
{
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.BackColor();
}

// Like CellColour, this selects the cell first and then reads its lock.
bool CellLocked(CSpread7U& grid, int col, int row)
{
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.Lock();
}

}  // namespace

// Only maps that can be written get an editable tick. Every other row is locked and drawn grey
// (225,225,225). Writable rows are pale yellow (255,255,207), except for their tick cell, which is
// white.
TEST(OutputCadDlg, GridShowsWhichMapsCanBeWritten)
{
    MixedProject mixed;
    COutputCadDlg dialog(mixed.fixture.project, nullptr);
    CSpread7U& grid = *dialog.Grid();
    ASSERT_EQ(grid.Rows(), 5);
    EXPECT_EQ(GetSpreadCellText(grid, 1, kSpreadHeader), "No");
    EXPECT_EQ(GetSpreadCellText(grid, 3, kSpreadHeader), "出力");
    const struct
    {
        const char* name;
        int tick;
        bool locked;
        int photos;
    } rows[] = {
        {"登録済", 1, false, 1}, {"未選択", 0, false, 1},  {"写真なし", 0, true, 0},
        {"ウェブ", 0, true, 0},  {"座標なし", 0, true, 1},
    };
    for (int row = 1; row <= 5; ++row) {
        const auto& r = rows[row - 1];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(GetSpreadCellText(grid, 1, row), QString::number(row));
        EXPECT_EQ(GetSpreadCellText(grid, 2, row), QString::fromUtf8(r.name));
        EXPECT_EQ(GetSpreadCellCheck(grid, 3, row), r.tick);
        EXPECT_EQ(GetSpreadCellText(grid, 4, row), QString::number(r.photos));
        EXPECT_EQ(CellLocked(grid, 3, row), r.locked);
        const QColor rowColour = r.locked ? QColor(225, 225, 225) : QColor(255, 255, 207);
        EXPECT_EQ(CellColour(grid, 1, row), rowColour);
        EXPECT_EQ(CellColour(grid, 4, row), rowColour);
        EXPECT_EQ(CellColour(grid, 3, row), r.locked ? rowColour : QColor(255, 255, 255));
    }
    // The file-kind combo offers the single DXF entry and nothing else.
    EXPECT_EQ(dialog.FileKind()->count(), 1);
    EXPECT_EQ(dialog.FileKind()->currentText(), "Auto CAD 2007 DXF(*.dxf)");

    // 全ON ticks only what can be written; 全OFF clears everything; locks stay.
    dialog.AllOnButton()->click();
    // After 全ON, row 2 (unticked but writable) becomes ticked. Rows 3 and 4 stay 0 because their
    // locks keep them out.
    EXPECT_EQ(GetSpreadCellCheck(grid, 3, 2), 1);
    EXPECT_EQ(GetSpreadCellCheck(grid, 3, 3), 0);
    EXPECT_EQ(GetSpreadCellCheck(grid, 3, 4), 0);
    dialog.AllOffButton()->click();
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(GetSpreadCellCheck(grid, 3, row), 0) << row;
    EXPECT_TRUE(CellLocked(grid, 3, 4));
    EXPECT_FALSE(CellLocked(grid, 3, 1));
}

// The number, the name and the photo count are shown only: a double click or letters typed into them
// open no editor and change nothing; the tick stays the user's one choice.
TEST(OutputCadDlg, TheNumberNameAndPhotoCountNeverEdit)
{
    MixedProject mixed;
    COutputCadDlg dialog(mixed.fixture.project, nullptr);
    CSpread7U& grid = *dialog.Grid();
    // Each read-only column is tried in turn on row 2, first with a double click and then with a
    // click followed by typing. No QLineEdit child means no editor was ever made.
    for (const int col : {COutputCadDlg::kColNumber, COutputCadDlg::kColName, COutputCadDlg::kColPhotos}) {
        SCOPED_TRACE(col);
        const QString before = GetSpreadCellText(grid, col, 2);
        gridinput::DoubleClickCell(grid, col, 2);
        EXPECT_FALSE(grid.EditMode());
        gridinput::ClickCell(grid, col, 2);
        gridinput::Type(grid, QStringLiteral("x9"));
        EXPECT_FALSE(grid.EditMode());
        EXPECT_EQ(grid.findChild<QLineEdit*>(), nullptr);
        EXPECT_EQ(GetSpreadCellText(grid, col, 2), before);
    }
    // Closing stores the ticks into the project. The map name read afterwards shows that nothing
    // typed reached it.
    QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(mixed.fixture.project.maps.maps[1].name, QStringLiteral("未選択"));
}

// The warning shows when a registered map has its picture but no CAD registration beside it.
TEST(OutputCadDlg, WarnsOfMapsWithoutCadRegistration)
{
    // The warning appears only for a picture without a registration. A missing picture silences it
    // even when the registration is also missing.
    const struct
    {
        const char* what;
        bool picture;
        bool registration;
        bool warned;
    } cases[] = {
        {"picture and registration", true, true, false},
        {"picture only", true, false, true},
        {"neither", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CadMapFixture fixture;
        LocationMap& map = fixture.AddMap("A", 0.0, c.registration);
        if (c.picture)
            fixture.WriteText(fixture.project.MapFolder() + map.ImageFileName(), "jpg");
        COutputCadDlg dialog(fixture.project, nullptr);
        // The dialog is shown first, because isVisible is false for a child of a hidden window.
        dialog.show();
        EXPECT_EQ(dialog.Warning()->isVisible(), c.warned);
        // The warning's colour is checked in every case, including those where it stays hidden.
        EXPECT_EQ(dialog.Warning()->textColor, QColor(128, 0, 0));
    }
}

TEST(OutputCadDlg, NothingTickedIsReported)
{
    OpenedFolders opened;
    {
        SCOPED_TRACE("only a web map");
        CadMapFixture fixture;
        LocationMap web = fixture.project.maps.MakeNewMap();
        web.kind = LocationMap::kWebPale;
        fixture.project.maps.Append(web);
        COutputCadDlg dialog(fixture.project, nullptr);
        // A web map's tick column reads "0". Writing then finds nothing to output.
        EXPECT_EQ(GetSpreadCellText(*dialog.Grid(), 3, 1), "0");
        ScriptedPrompts prompts;
        dialog.WriteButton()->click();
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].text, "出力可能な位置図が選択されていません。");
        EXPECT_EQ(prompts.asked()[0].caption, "ケルヴォル");
    }
    {
        SCOPED_TRACE("all cleared");
        MixedProject mixed;
        COutputCadDlg dialog(mixed.fixture.project, nullptr);
        dialog.AllOffButton()->click();
        ScriptedPrompts prompts;
        dialog.WriteButton()->click();
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].text, "出力可能な位置図が選択されていません。");
        // No CAD folder is made when nothing is ticked.
        EXPECT_FALSE(QFileInfo::exists(mixed.fixture.project.CadFolder()));
        // Nothing was run, so the ticks are not stored yet.
        EXPECT_EQ(mixed.fixture.project.maps.maps[0].cadOutputFlag, 1);
    }
    // Neither refusal shows a folder.
    EXPECT_TRUE(opened.folders.isEmpty());
}

// Failing maps are listed together in one message, with the explanation of a missing registration
// even when that map is not the last; the other maps are written and the folder shown.
TEST(OutputCadDlg, FailuresAreReportedTogether)
{
    // Map B fails in every case, while A and C succeed only when ticked. In the last case only B
    // is ticked, so nothing is written.
    const struct
    {
        const char* what;
        bool missingRegistration;
        bool damagedRegistration;
        bool lastWritten;
    } cases[] = {
        {"missing registration in the middle", true, false, true},
        {"damaged registration in the middle", false, true, true},
        {"every ticked map fails", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CadMapFixture fixture;
        LocationMap& a = fixture.AddMap("A", 0.0);
        fixture.Place(a, {300, 200}, 30.0, "P1");
        LocationMap& b = fixture.AddMap("B", 0.0, !c.missingRegistration);
        fixture.Place(b, {300, 200}, 30.0, "P1");
        if (c.damagedRegistration)
            fixture.WriteText(fixture.RegistrationPath(b), "1\n3\n0\n");
        LocationMap& last = fixture.AddMap("C", 0.0);
        fixture.Place(last, {300, 200}, 30.0, "P1");
        if (!c.lastWritten) {
            // Unticking A and C leaves B as the only ticked map.
            fixture.project.maps.maps[0].cadOutputFlag = 0;
            fixture.project.maps.maps[2].cadOutputFlag = 0;
        }

        OpenedFolders opened;
        ScriptedPrompts prompts;
        COutputCadDlg dialog(fixture.project, nullptr);
        dialog.WriteButton()->click();
        ASSERT_EQ(prompts.asked().size(), 1u);
        // The message has one heading, the explanation, and then one bullet line for B ending in a
        // tab and the file-failure text.
        EXPECT_EQ(prompts.asked()[0].text,
                  "CAD出力に失敗しました。\n\n" + kReason + "・B\tファイルの出力に失敗しました。\n");
        EXPECT_EQ(prompts.asked()[0].caption, "ケルヴォル");
        EXPECT_EQ(prompts.asked()[0].icon, PromptIcon::Error);
        const QString cad = fixture.project.CadFolder();
        // Output names are the map's position plus one, followed by its name. For example, A at
        // index 0 becomes "1A.dxf".
        EXPECT_EQ(QFileInfo::exists(cad + "1A.dxf"), c.lastWritten);
        EXPECT_FALSE(QFileInfo::exists(cad + "2B.dxf"));
        EXPECT_EQ(QFileInfo::exists(cad + "3C.dxf"), c.lastWritten);
        // The CAD folder is opened only when at least one drawing was written.
        EXPECT_EQ(opened.folders, c.lastWritten ? QStringList{cad} : QStringList{});
        EXPECT_TRUE(dialog.isEnabled());
    }
}

// A document that holds the fixture's project, saved once.
struct CadDocument
{
    // The whole fixture project is stored through one Maps change. The counter is connected only
    // after that, so announced counts just what follows.
    explicit CadDocument(const Project& project)
    {
        QDir().mkpath(project.folder);
        EXPECT_TRUE(doc.Change(ProjectChange::Maps,
                               [&project](Project& held) {
                                   held = project;
                                   return true;
                               })
                        .Ok());
        QObject::connect(&doc, &CTavrelDoc::ProjectChanged, [this] { ++announced; });
    }
    // Members are built in declaration order, so docSettings must stay above doc, which is
    // constructed from it.
    AppSettings docSettings = AppSettings::Defaults();
    CTavrelDoc doc{docSettings};
    int announced = 0;
};

// Esc and the close box leave the dialog open; "閉じる" stores the ticks, which become one change of the
// document once the dialog has ended: nothing of the document is held open while the dialog shows.
TEST(OutputCadDlg, OnlyCloseEndsItAndTheTicksAreSavedOnceAfterIt)
{
    MixedProject mixed;
    Project& project = mixed.fixture.project;
    QDir().mkpath(project.folder);
    {
        COutputCadDlg dialog(project, nullptr);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Neither Esc nor reject ends the dialog; only the close button does.
        dialog.reject();
        EXPECT_TRUE(dialog.isVisible());
    }

    // The web map's flag is set to 1 so the test can show that 全OFF leaves it as it is.
    project.maps.maps[3].cadOutputFlag = 1;  // the web map's flag is not the dialog's to change
    CadDocument d(project);
    bool busyWhileShown = true;
    int announcedWhileShown = -1;
    // Installed before OutputCad, so the callback runs while the dialog is modal. It records
    // whether the document was busy and how many changes had been announced at that moment.
    WhenShown<COutputCadDlg>([&](COutputCadDlg& dialog) {
        busyWhileShown = d.doc.IsBusy();
        dialog.AllOffButton()->click();
        dialog.CloseButton()->click();
        announcedWhileShown = d.announced;
    });
    ScriptedPrompts prompts;
    EXPECT_EQ(OutputCad(nullptr, d.doc, nullptr), 1);
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_FALSE(busyWhileShown);
    // Nothing was announced while the dialog was open; exactly one change was announced after it
    // ended.
    EXPECT_EQ(announcedWhileShown, 0);
    EXPECT_EQ(d.announced, 1);

    // Reading the saved file shows that the stored ticks reached disk: the first two are cleared
    // and the web map keeps its 1.
    Project saved;
    ASSERT_EQ(LoadProject(saved, project.ProjectFilePath()), 0);
    ASSERT_EQ(saved.maps.Count(), 5);
    EXPECT_EQ(saved.maps.maps[0].cadOutputFlag, 0);
    EXPECT_EQ(saved.maps.maps[1].cadOutputFlag, 0);
    EXPECT_EQ(saved.maps.maps[3].cadOutputFlag, 1);
}

TEST(PhotoPositionOutputs, CadOutputNeedsAMap)
{
    CadMapFixture fixture;
    CadDocument d(fixture.project);
    ScriptedPrompts prompts;
    // A project with no maps returns 0 with a warning.
    EXPECT_EQ(OutputCad(nullptr, d.doc, nullptr), 0);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, "出力できるものがありません。");
    EXPECT_EQ(prompts.asked()[0].icon, PromptIcon::Warning);

    AppSettings noPathSettings = AppSettings::Defaults();
    CTavrelDoc noPath{noPathSettings};
    // A document with no project path returns 0 without adding a prompt; the count stays at 1.
    EXPECT_EQ(OutputCad(nullptr, noPath, nullptr), 0);
    EXPECT_EQ(prompts.asked().size(), 1u);
}

// CAD output needs a path, a map and a photo. Shapefile output needs a path and a photo but no
// map.
TEST(OutputPhotoPosDlg, ButtonsFollowTheProject)
{
    const struct
    {
        const char* what;
        bool path, map, photo;
        bool cad, shapefile;
    } cases[] = {
        {"everything", true, true, true, true, true},
        {"photos but no map", true, false, true, false, true},
        {"a map but no photo", true, true, false, false, false},
        {"no project path", false, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CadMapFixture fixture;
        if (c.map)
            fixture.AddMap("A", 0.0);
        if (c.photo)
            fixture.project.photos.photos.push_back(PhotoRecord(fixture.project.photos.nextId++));
        // Clearing the name leaves the project without a path.
        if (!c.path)
            fixture.project.name.clear();
        COutputPhotoPosDlg dialog(fixture.project, {}, {});
        EXPECT_EQ(dialog.CadButton()->isEnabled(), c.cad);
        EXPECT_EQ(dialog.ShapefileButton()->isEnabled(), c.shapefile);
        // The labels keep their exact padding spaces, and the font is 15 pixels.
        EXPECT_EQ(dialog.CadButton()->text(), "  CAD出力    ");
        EXPECT_EQ(dialog.ShapefileButton()->text(), " シェープ出力  ");
        EXPECT_EQ(dialog.CadButton()->font().pixelSize(), 15);
    }
}

// A button hides the chooser while its output runs, then ends it with 1; Esc leaves it open.
TEST(OutputPhotoPosDlg, ButtonRunsItsOutputWhileHidden)
{
    CadMapFixture fixture;
    fixture.AddMap("A", 0.0);
    fixture.project.photos.photos.push_back(PhotoRecord(fixture.project.photos.nextId++));
    for (bool cad : {true, false}) {
        SCOPED_TRACE(cad);
        QStringList ran;
        COutputPhotoPosDlg* seen = nullptr;
        // Each callback records its name and whether the chooser was visible when it ran. seen is
        // filled in only after construction, because the callbacks must exist before the dialog
        // does.
        auto output = [&ran, &seen](const char* which) {
            return [&ran, &seen, which] {
                ran << QString(which) + (seen && seen->isVisible() ? " shown" : " hidden");
            };
        };
        COutputPhotoPosDlg dialog(fixture.project, output("cad"), output("shapefile"));
        seen = &dialog;
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        (cad ? dialog.CadButton() : dialog.ShapefileButton())->click();
        // Exactly one output ran, and it ran while the chooser was hidden.
        EXPECT_EQ(ran, QStringList{cad ? "cad hidden" : "shapefile hidden"});
        EXPECT_EQ(dialog.result(), 1);
    }
}

// The chooser shows the two output pictures shipped in the Icon folder.
TEST(OutputPhotoPosDlg, ShowsTheShippedPictures)
{
    // The pictures must exist in the source tree. Their pixmaps are checked only when the
    // executable's Icon folder holds them, so a build without copied icons skips that part.
    for (const char* name : {"iconCadFile.png", "iconShapeFile.png"})
        EXPECT_TRUE(QFileInfo(QStringLiteral(KELVOR_SOURCE_DIR "/data/Icon/") + name).isFile()) << name;
    CadMapFixture fixture;
    COutputPhotoPosDlg dialog(fixture.project, {}, {});
    if (QFileInfo(fe::GetExeFolder() + "Icon/iconCadFile.png").isFile()) {
        EXPECT_FALSE(dialog.CadPicture()->pixmap().isNull());
        EXPECT_FALSE(dialog.ShapefilePicture()->pixmap().isNull());
    }
}

TEST(PhotoPositionOutputs, ShapefileOutputWritesAndShowsTheFolder)
{
    CadMapFixture fixture;
    PhotoRecord photo(fixture.project.photos.nextId++);
    // A photo with a position and a direction gives both the point and the direction layers
    // something to write.
    photo.position = fe::geo::GeoPoint(139.7, 35.6);
    photo.direction = 45;
    fixture.project.photos.photos.push_back(photo);
    QDir().mkpath(fixture.project.folder);

    OpenedFolders opened;
    ScriptedPrompts prompts;
    EXPECT_EQ(OutputShapefile(nullptr, fixture.project), 1);
    const QString folder = fixture.project.ShapefileFolder();
    EXPECT_TRUE(QFileInfo(folder + "現場_point.shp").isFile());
    EXPECT_TRUE(QFileInfo(folder + "現場_dir.prj").isFile());
    EXPECT_EQ(opened.folders, QStringList{folder});
    EXPECT_TRUE(prompts.asked().empty());

    // A shapefile folder that cannot be made: reported, nothing shown.
    QDir(folder).removeRecursively();
    // A plain file is put where the folder should be, with chopped(1) dropping the trailing
    // separator, so the folder cannot be made. The call still returns 1 and reports the failure
    // with a single OK prompt.
    CadMapFixture::WriteText(folder.chopped(1), "not a folder");
    opened.folders.clear();
    EXPECT_EQ(OutputShapefile(nullptr, fixture.project), 1);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, "シェープ出力に失敗しました。");
    EXPECT_EQ(prompts.asked()[0].buttons, PromptButtons::Ok);
    EXPECT_TRUE(opened.folders.isEmpty());
}

// The one-map command writes its map whatever the tick, and says true only when a drawing was made.
TEST(PhotoPositionOutputs, ExportMapDxfGivesTheJobsResult)
{
    // Three maps: A is unticked but writable, B has no registration, and C has no photo.
    CadMapFixture fixture;
    LocationMap& unticked = fixture.AddMap("A", 0.0);
    fixture.Place(unticked, {300, 200}, 30.0, "P1");
    unticked.cadOutputFlag = 0;
    LocationMap& missing = fixture.AddMap("B", 0.0, false);
    fixture.Place(missing, {300, 200}, 30.0, "P1");
    fixture.AddMap("C", 0.0);  // no photo on it

    OpenedFolders opened;
    ScriptedPrompts prompts;
    // The tick does not matter here: A is written, its folder is shown, and nothing is asked.
    EXPECT_TRUE(ExportMapDxf(nullptr, fixture.project, 0, nullptr));
    EXPECT_TRUE(QFileInfo(fixture.project.CadFolder() + "1A.dxf").isFile());
    EXPECT_EQ(opened.folders, QStringList{fixture.project.CadFolder()});
    EXPECT_TRUE(prompts.asked().empty());

    opened.folders.clear();
    EXPECT_FALSE(ExportMapDxf(nullptr, fixture.project, 1, nullptr));
    ASSERT_EQ(prompts.asked().size(), 1u);
    // B's failure names it in a message.
    EXPECT_EQ(prompts.asked()[0].text, "ファイルの出力に失敗しました。\n\n・B\n");
    // C, with no photo, and index 7, past the last map, both give false without any prompt and
    // show no folder.
    EXPECT_FALSE(ExportMapDxf(nullptr, fixture.project, 2, nullptr));
    EXPECT_FALSE(ExportMapDxf(nullptr, fixture.project, 7, nullptr));
    EXPECT_EQ(prompts.asked().size(), 1u);
    EXPECT_TRUE(opened.folders.isEmpty());
}
