/*
 * Tests the per-table pages of the reservoir survey dialog. Each test builds a SurveyDocument,
 * opens a CReservoirPhotoDlg on one map, selects a table and drives that table's
 * CRsBookItemChildDlg through its buttons or slot methods. It then checks the page's grid and
 * picture frame against the stored project, and sometimes against the project reread from disk.
 * ScriptedPrompts feeds file choices and records every prompt shown, including file dialogs, so a
 * test can count prompts and read message texts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "DamagedJpeg.h"
#include "SurveyDocument.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/PicturePreview.h"
#include "app/controls/SpreadCellDelegate.h"
#include "app/controls/SpreadCells.h"
#include "app/controls/Spread7U.h"
#include "app/reservoir/ReservoirPhotoDlg.h"
#include "app/reservoir/RsBookItemChildDlg.h"
#include "reservoir/ReservoirPictures.h"

using app::CReservoirPhotoDlg;
using app::CRsBookItemChildDlg;

namespace {

// The table index comes before the map, and the map defaults to the first; at() throws on a bad
// index, which gtest reports as a failure.
const ReservoirItem& Table(const Project& project, int table, int map = 0)
{
    return project.maps.maps.at(map).reservoir.items.at(table);
}

// Lists only the files in the project's image folder, sorted by name, so a test can compare whole
// lists; a missing folder gives an empty list.
QStringList ImageFiles(const SurveyDocument& site)
{
    return QDir(ReservoirImageFolder(site.project())).entryList(QDir::Files, QDir::Name);
}

// Fills table `table` with the first `count` placed photos.
void FillTable(CReservoirPhotoDlg& dialog, int table, int count)
{
    // The table must be selected first, because OnAdd puts the chosen photo into the current
    // table.
    dialog.SelectTable(table);
    // Photo grid rows are 1-based and follow the placed order, P1 to P4 and then the entry whose
    // photo was deleted, so a count of 5 reaches that entry.
    for (int row = 1; row <= count; ++row) {
        dialog.PhotoGrid()->SetActiveCell(1, row);
        dialog.OnAdd();
    }
}

// Reads the descriptions as the page's grid shows them (column 3), so they can be set against what
// the store holds.
QStringList GridDescriptions(CRsBookItemChildDlg& page)
{
    QStringList texts;
    for (int r = 1; r <= page.Grid()->Rows(); ++r)
        texts.append(app::GetSpreadCellText(*page.Grid(), 3, r));
    return texts;
}

QStringList StoredDescriptions(const ReservoirItem& item)
{
    QStringList texts;
    for (const ReservoirPhotoRef& row : item.photoRows)
        texts.append(row.description);
    return texts;
}

// A 160 × 80 JPEG with the EXIF orientation, written by exiftool; empty when exiftool is missing.
QString JpegWithOrientation(const SurveyDocument& site, const QString& name, int orientation)
{
    // The picture is written before the tool is looked for, so the file exists even when the
    // caller will skip.
    const QString path = site.WriteFile(name, SurveyDocument::Jpeg(160, 80, QColor(200, 30, 30)));
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        return QString();
    QProcess process;
    // -n takes the orientation as its numeric EXIF value, and -overwrite_original keeps exiftool
    // from leaving a backup copy beside the file.
    process.start(exiftool, {QStringLiteral("-overwrite_original"), QStringLiteral("-n"),
                             QStringLiteral("-Orientation=%1").arg(orientation), path});
    // A timeout after 30 s or a failing exit gives an empty path, which callers treat like a
    // missing tool.
    return process.waitForFinished(30000) && process.exitCode() == 0 ? path : QString();
}

}  // namespace

TEST(RsBookItemChildDlg, TablesWithoutADrawingShowOnlyTheirRows)
{
    SurveyDocument site;
    CReservoirPhotoDlg dialog(site.doc, 0, site.outputs);
    dialog.show();
    for (int table = 0; table < 8; ++table) {
        SCOPED_TRACE(table);
        CRsBookItemChildDlg* page = dialog.Page(table);
        dialog.SelectTable(table);
        // Tables 1, 6 and 7 have no drawing; every other table shows a load button and a picture
        // frame.
        const bool drawing = table != 1 && table != 6 && table != 7;
        EXPECT_EQ(page->LoadButton()->isVisible(), drawing);
        EXPECT_EQ(page->PictureFrame()->isVisible(), drawing);
        // Without a drawing the rows move up to the page's margin.
        EXPECT_EQ(page->DeleteRowButton()->y() < page->LoadButton()->y() + page->LoadButton()->height(),
                  !drawing);
        // On a table with a drawing, the load button starts enabled because no picture is stored
        // yet.
        EXPECT_TRUE(page->LoadButton()->isEnabled() || !drawing);
    }
}

// "読込" copies the chosen picture into image/ under a free name and turns it by its EXIF orientation;
// "削除" removes it and its turn.
TEST(RsBookItemChildDlg, LoadedPicturesAreCopiedAndTurnedByTheirOrientation)
{
    SurveyDocument site;
    app::ScriptedPrompts prompts;
    CReservoirPhotoDlg dialog(site.doc, 0, site.outputs);
    dialog.show();
    // EXIF orientation 6 is expected to be stored as a rotation of 270.
    const QString turned = JpegWithOrientation(site, QStringLiteral("turned.jpg"), 6);
    if (turned.isEmpty())
        GTEST_SKIP() << "exiftool is needed to write the orientation";
    CRsBookItemChildDlg* page = dialog.Page(0);
    dialog.SelectTable(0);
    prompts.QueueFiles({turned});
    QTest::mouseClick(page->LoadButton(), Qt::LeftButton);
    EXPECT_EQ(Table(site.project(), 0).pictureFile, QStringLiteral("turned.jpg"));
    EXPECT_EQ(Table(site.project(), 0).pictureRotation, 270);
    // The reread proves the turn was saved, not only held in memory.
    EXPECT_EQ(Table(site.Reread(), 0).pictureRotation, 270);
    // 160 × 80 shown turned: taller than wide.
    const QImage shown = page->PictureFrame()->Picture();
    // A 160 × 80 picture turned by 270 becomes 80 × 160.
    EXPECT_EQ(shown.size(), QSize(80, 160));
    EXPECT_FALSE(page->LoadButton()->isEnabled());
    EXPECT_TRUE(page->DeletePictureButton()->isEnabled());
    // The folder of the chosen file is remembered in the settings for the next file dialog.
    EXPECT_EQ(site.settings.lastSurveyPictureFolder, site.temp.path());

    // A PNG keeps no turn; the same file loaded three times gets three names.
    const QString png = site.temp.file(QStringLiteral("a.png"));
    QImage(30, 20, QImage::Format_RGB32).save(png);
    // The same a.png goes to three tables: the first copy keeps its name, then _0 and _1 are
    // appended in turn.
    for (int table : {2, 3, 4}) {
        dialog.SelectTable(table);
        prompts.QueueFiles({png});
        dialog.Page(table)->OnLoadPicture();
        EXPECT_EQ(Table(site.project(), table).pictureRotation, 0) << table;
    }
    EXPECT_EQ(Table(site.project(), 2).pictureFile, QStringLiteral("a.png"));
    EXPECT_EQ(Table(site.project(), 3).pictureFile, QStringLiteral("a_0.png"));
    EXPECT_EQ(Table(site.project(), 4).pictureFile, QStringLiteral("a_1.png"));

    // page still points at table 0's page, fetched before the other tables were loaded.
    dialog.SelectTable(0);
    QTest::mouseClick(page->DeletePictureButton(), Qt::LeftButton);
    EXPECT_EQ(Table(site.project(), 0).pictureFile, QString());
    EXPECT_EQ(Table(site.project(), 0).pictureRotation, 0);
    EXPECT_FALSE(ImageFiles(site).contains(QStringLiteral("turned.jpg")));
    EXPECT_EQ(page->PictureFrame()->Picture().size(), QSize(800, 600));  // the placeholder
    EXPECT_TRUE(page->LoadButton()->isEnabled());
    // One file dialog for each of the four loads means the delete asked nothing.
    EXPECT_TRUE(prompts.asked().size() == 4u);  // the four file dialogs, no message
}

// A picture that a table of a copied map still names stays on disk when one table lets go of it.
TEST(RsBookItemChildDlg, DeletingASharedPictureKeepsTheFile)
{
    SurveyDocument site;
    app::ScriptedPrompts prompts;
    const QString png = site.temp.file(QStringLiteral("図.png"));
    QImage(30, 20, QImage::Format_RGB32).save(png);
    {
        CReservoirPhotoDlg dialog(site.doc, 0, site.outputs);
        dialog.SelectTable(5);
        prompts.QueueFiles({png});
        dialog.Page(5)->OnLoadPicture();
    }
    // The second map's table names the same file, as a map copied with its survey does.
    ASSERT_TRUE(site.doc
                    .Change(ProjectChange::Maps,
                            [](Project& project) {
                                // Gives map 1's table 5 the file name that map 0's table 5 stored.
                                project.maps.maps[1].reservoir.items[5].pictureFile =
                                    project.maps.maps[0].reservoir.items[5].pictureFile;
                                return true;
                            })
                    .Ok());
    ASSERT_EQ(Table(site.project(), 5, 1).pictureFile, QStringLiteral("図.png"));
    CReservoirPhotoDlg dialog(site.doc, 1, site.outputs);
    dialog.SelectTable(5);
    // The file stays because map 0's table 5 still names it.
    dialog.Page(5)->OnDeletePicture();
    EXPECT_EQ(Table(site.project(), 5, 1).pictureFile, QString());
    EXPECT_EQ(ImageFiles(site), QStringList{QStringLiteral("図.png")});
    dialog.SelectMap(0);
    // Once no table names the file, deleting the picture empties the folder.
    dialog.Page(5)->OnDeletePicture();
    EXPECT_TRUE(ImageFiles(site).isEmpty());
}

// Bad files are refused with a message before anything is copied or stored.
TEST(RsBookItemChildDlg, BadPicturesAreRefusedWithAMessage)
{
    SurveyDocument site;
    app::ScriptedPrompts prompts;
    const QByteArray jpeg = damagedjpeg::Plain(200, 100);
    // Each case carries a label for the trace, the path offered in the file dialog, and the
    // message expected.
    const struct
    {
        const char* what;
        QString path;
        QString message;
    } cases[] = {
        {"gone", site.temp.file(QStringLiteral("gone.png")), QStringLiteral("ファイルが見つかりません。")},
        {"truncated", site.WriteFile(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2)),
         QStringLiteral("画像ファイルが読み込めません。\ncut.jpg")},
        {"not a picture", site.WriteFile(QStringLiteral("memo.png"), QByteArray("memo\n")),
         QStringLiteral("画像ファイルが読み込めません。\nmemo.png")},
        {"too large",
         site.WriteFile(QStringLiteral("huge.jpg"), damagedjpeg::ClaimingSize(jpeg, 30000, 30000)),
         QStringLiteral("画像が大きすぎるため読み込めません。\nhuge.jpg")},
    };
    CReservoirPhotoDlg dialog(site.doc, 0, site.outputs);
    dialog.SelectTable(3);
    // A byte snapshot of the project file shows that no refused case stored anything.
    const QByteArray before = ReadAll(site.project().ProjectFilePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared each time so that asked() holds only this case's prompts.
        prompts.clear();
        prompts.QueueFiles({c.path});
        dialog.Page(3)->OnLoadPicture();
        // Two prompts: the file dialog, then the refusal message.
        ASSERT_EQ(prompts.asked().size(), 2u);
        EXPECT_EQ(prompts.asked()[1].text, c.message);
        EXPECT_TRUE(ImageFiles(site).isEmpty());
        EXPECT_EQ(Table(site.project(), 3).pictureFile, QString());
    }
    EXPECT_EQ(ReadAll(site.project().ProjectFilePath()), before);
}

// Row delete and moves keep descriptions typed in the grid but not yet read back.
TEST(RsBookItemChildDlg, RowEditsKeepTypedDescriptions)
{
    SurveyDocument site;
    CReservoirPhotoDlg dialog(site.doc, 0, site.outputs);
    // Table 6 has no drawing; it gets the first four placed photos as rows 1 to 4.
    FillTable(dialog, 6, 4);
    CRsBookItemChildDlg* page = dialog.Page(6);
    ASSERT_EQ(page->RowCount(), 4);
    // These texts are typed into the grid only; the row edits below must read them back before
    // they change the rows.
    for (int r = 1; r <= 4; ++r)
        app::SetSpreadCellText(*page->Grid(), 3, r, QStringLiteral("説明%1").arg(r));

    page->SetActiveRow(2);
    page->OnDeleteRow();
    // Deleting row 2 drops 説明2, and the typed texts of the other rows survive.
    EXPECT_EQ(StoredDescriptions(Table(site.project(), 6)), (QStringList{"説明1", "説明3", "説明4"}));
    EXPECT_EQ(GridDescriptions(*page), (QStringList{"説明1", "説明3", "説明4"}));

    app::SetSpreadCellText(*page->Grid(), 3, 3, QStringLiteral("新しい説明"));
    page->SetActiveRow(3);
    page->OnMoveUp();
    // The text typed into row 3 moves up to row 2, and the active row follows it.
    EXPECT_EQ(StoredDescriptions(Table(site.project(), 6)), (QStringList{"説明1", "新しい説明", "説明3"}));
    EXPECT_EQ(page->ActiveRow(), 2);
    page->SetActiveRow(1);
    page->OnMoveUp();  // the first row stays first
    EXPECT_FALSE(page->UpButton()->isEnabled());
    page->SetActiveRow(3);
    EXPECT_FALSE(page->DownButton()->isEnabled());
    // Called even though its button is disabled on the last row; the stored order stays the same.
    page->OnMoveDown();
    EXPECT_EQ(StoredDescriptions(Table(site.project(), 6)), (QStringList{"説明1", "新しい説明", "説明3"}));
    EXPECT_EQ(StoredDescriptions(Table(site.Reread(), 6)), StoredDescriptions(Table(site.project(), 6)));
}

// A row whose photo is not placed on the shown map has no map number; one whose photo was deleted
// stays, without a thumbnail.
TEST(RsBookItemChildDlg, RowsOfPhotosOffTheMapShowWhatTheyCan)
{
    SurveyDocument site;
    CReservoirPhotoDlg dialog(site.doc, 0, site.outputs);
    // Row 5 refers to photo 5, which was deleted but is still placed on map 0.
    FillTable(dialog, 7, 5);  // the fifth is the entry whose photo was deleted
    dialog.SelectMap(1);
    // Map 1 places only photo 2, so this adds photo 2 to map 1's table 7.
    FillTable(dialog, 7, 1);
    ASSERT_TRUE(site.doc
                    .Change(ProjectChange::Maps,
                            [](Project& project) {
                                // Photo 1 is not placed on map 1.
                                project.maps.maps[1].reservoir.items[7].photoRows.push_back(
                                    {1, QStringLiteral("他の地図"), 0});
                                return true;
                            })
                    .Ok());
    // Selecting map 1 again makes the page show the rows changed in the store.
    dialog.SelectMap(1);
    CRsBookItemChildDlg* page = dialog.Page(7);
    ASSERT_EQ(page->RowCount(), 2);
    // Row 1 is photo 2, placed on map 1 without a number text, and shows **; row 2 is photo 1,
    // which map 1 does not place, and shows nothing.
    EXPECT_EQ(app::GetSpreadCellText(*page->Grid(), 4, 1), QStringLiteral("**"));
    EXPECT_EQ(app::GetSpreadCellText(*page->Grid(), 4, 2), QString());
    dialog.SelectMap(0);
    // Map 0's own table 7 comes back with its five rows.
    ASSERT_EQ(page->RowCount(), 5);
    EXPECT_EQ(app::GetSpreadCellText(*page->Grid(), 4, 5), QStringLiteral("**"));
}

// A page's thumbnails are read for the rows in view only, on the page shown; scrolling loads the rows that
// come into view and lets go of those that left it.
TEST(RsBookItemChildDlg, ThumbnailsLoadOnlyForRowsInView)
{
    SurveyDocument site;
    ASSERT_TRUE(site.doc
                    .Change(ProjectChange::Maps,
                            [](Project& project) {
                                auto& rows = project.maps.maps[0].reservoir.items[6].photoRows;
                                for (int k = 0; k < 60; ++k)
                                    rows.push_back({1 + k % 4, QStringLiteral("行%1").arg(k + 1), 0});
                                return true;
                            })
                    .Ok());
    CReservoirPhotoDlg dialog(site.doc, 0, site.outputs);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The table is selected after the dialog is exposed, so its grid is visible and can load the
    // rows in view.
    dialog.SelectTable(6);
    app::CSpread7U& grid = *dialog.Page(6)->Grid();
    ASSERT_TRUE(grid.isVisible());
    ASSERT_EQ(grid.Rows(), 60);
    const auto hasPicture = [&grid](int row) {
        QTableWidgetItem* item = grid.item(row - 1, 1);
        return item && !item->data(app::kSpreadPictureRole).isNull();
    };
    EXPECT_TRUE(hasPicture(1));
    EXPECT_FALSE(hasPicture(40));
    EXPECT_FALSE(hasPicture(60));
    grid.scrollToBottom();
    // The short wait lets the deferred loading after the scroll run before the rows are checked.
    QTest::qWait(10);
    EXPECT_TRUE(hasPicture(60));
    EXPECT_FALSE(hasPicture(1));
}
