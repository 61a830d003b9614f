// The photo list, ledger list and photo set workbooks written for a small project and read back with
// openpyxl and LibreOffice.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <map>

#include "ListExportProject.h"
#include "TempFolder.h"
#include "WorkbookCheck.h"
#include "report/LedgerListReport.h"
#include "report/PhotoListReport.h"
#include "report/PhotoSetReport.h"
#include "report/ProjectPhotoSource.h"

namespace {

using namespace list_export;

// Gives an empty array when the file cannot be opened, so comparing against expected content fails
// instead of stopping the test.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A column width as the workbook stores it for a width in characters of 8-pixel digits.
double StoredWidth(double characters)
{
    // Converts characters to pixels (8 per digit plus 5), back to characters, and truncates to
    // 1/256. For example, 12 becomes (96 + 5) / 8 = 12.625, which is exactly 3232/256 and so stays
    // 12.625; 18.5 becomes 153 / 8 = 19.125.
    return std::trunc((characters * 8 + 5) / 8 * 256) / 256;
}

// A progress window that asks to stop at once.
class StoppingProgress : public ReportProgress
{
public:
    // Every hook except Cancelled does nothing, so the writer sees a stop request on its first
    // check of the window.
    void SetTitle(const QString&) override {}
    void SetRange(int) override {}
    void SetPosition(int) override {}
    void Advance() override {}
    bool Cancelled() const override { return true; }
};

class ListReportsTest : public testing::Test
{
protected:
    // ASSERT inside SetUp ends the test before the body runs if the project or the output folder
    // cannot be made.
    void SetUp() override
    {
        ASSERT_TRUE(MakeProject(m_folder.path(), m_project));
        m_out = m_folder.file(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(m_out));
    }

    // Writes with `writer` as <out>/<name>.xlsx and returns what openpyxl reads of its one sheet.
    template <typename Writer, typename Write>
    QJsonObject WriteAndRead(Writer& writer, const QString& name, Write write, const QString& sheet)
    {
        // folder and fileName must be set before `write` runs, because the writer builds its
        // target path from them.
        writer.folder = m_out;
        writer.fileName = name;
        const int result = write(writer);
        // On failure, the writer's errorText is added to the message, so the reason shows next to
        // the result code.
        EXPECT_EQ(result, kListWritten) << writer.errorText.toStdString();
        const QString path = m_out + '/' + name + ".xlsx";
        // Keeps the written workbook, then has openpyxl dump it to JSON with its sheet names, any
        // reading problems and the contents of each sheet.
        workbook_check::Keep(path);
        const QJsonObject book = workbook_check::Dump(path);
        // Requires exactly one sheet, named `sheet`, so an extra or renamed sheet fails here
        // rather than later as missing cells.
        EXPECT_EQ(book["sheets"].toArray(), QJsonArray({sheet}));
        EXPECT_EQ(book["problems"].toArray(), QJsonArray());
        // If the sheet is absent, this yields an empty object, and each later cell check fails on
        // its own.
        return book["sheet"][sheet].toObject();
    }

    // `map` is the map index the list is written for; the overview case passes -1.
    QJsonObject PhotoList(DisplayMode viewMode, int map, const QString& name)
    {
        PhotoListReport writer(&m_project, &m_source);
        writer.viewMode = viewMode;
        writer.currentMap = map;
        return WriteAndRead(writer, name, [](PhotoListReport& w) { return w.WritePhotoList(); },
                            PhotoListReport::BookName());
    }

    static void ExpectWidths(const QJsonObject& sheet, const std::map<QString, double>& widths)
    {
        // The size check also catches widths set on columns the test does not list; columns left
        // out are expected at the default width.
        const QJsonObject stored = sheet["widths"].toObject();
        EXPECT_EQ(stored.size(), static_cast<int>(widths.size())) << QJsonDocument(stored).toJson().toStdString();
        for (const auto& [column, width] : widths)
            EXPECT_DOUBLE_EQ(stored[column].toDouble(), StoredWidth(width)) << column.toStdString();
    }

    // The pictures' anchors as (column, row) with 0-based numbers.
    static QJsonArray Anchors(const std::vector<std::pair<int, int>>& cells)
    {
        // Keeps the order of `cells`, so the check below also fixes the order in which pictures
        // are anchored.
        QJsonArray anchors;
        for (const auto& [column, row] : cells)
            anchors.append(QJsonArray({column, row}));
        return anchors;
    }

    TempFolder m_folder;
    Project m_project;
    // Built from m_project, so m_project must stay declared before it; members are initialised in
    // declaration order.
    ProjectPhotoSource m_source{m_project};
    QString m_out;
};

TEST_F(ListReportsTest, PhotoListOfTheSiteOverviewHasARowAndAPicturePerPhoto)
{
    const QJsonObject sheet = PhotoList(DisplayMode::Overview, -1, QStringLiteral("overview"));
    const QJsonObject cells = sheet["cells"].toObject();
    const QJsonObject formats = sheet["formats"].toObject();
    // Overview list: nine columns A to I, with the picture in column B.
    const QStringList headers = {"撮影写真番号", "写真", "緯度", "経度", "撮影角度", "撮影日", "撮影時刻", "ファイル名", "元ファイル名"};
    for (int i = 0; i < headers.size(); ++i)
        EXPECT_EQ(cells[QString(QChar('A' + i)) + "1"].toString(), headers[i]);
    EXPECT_FALSE(cells.contains("J1"));
    for (int id = 1; id <= kPhotoCount; ++id) {
        // Row 1 is the header, so photo `id` sits on row id + 1.
        const QString r = QString::number(id + 1);
        SCOPED_TRACE(r.toStdString());
        const PhotoRecord photo = MakePhoto(id);
        EXPECT_EQ(cells["A" + r].toInt(), id);
        if (HasPosition(id)) {
            EXPECT_NEAR(cells["C" + r].toDouble(), Latitude(id), 1e-12);
            EXPECT_NEAR(cells["D" + r].toDouble(), Longitude(id), 1e-12);
            EXPECT_EQ(formats["C" + r].toString(), "###0.000000");
        } else {
            // A photo without a position gets a single space in both coordinate cells, not an
            // empty cell.
            EXPECT_EQ(cells["C" + r].toString(), " ");
            EXPECT_EQ(cells["D" + r].toString(), " ");
        }
        // The number format is set even when the direction cell holds no value.
        EXPECT_EQ(formats["E" + r].toString(), "###0.0");
        EXPECT_EQ(cells.contains("E" + r), HasDirection(id));
        if (HasDirection(id)) {
            EXPECT_DOUBLE_EQ(cells["E" + r].toDouble(), id * 15.5);
        }
        EXPECT_EQ(cells["F" + r].toString(), photo.date);
        EXPECT_EQ(cells["G" + r].toString(), photo.time);
        // The stored file name is the id padded to six digits, e.g. id 7 gives "p000007.jpg".
        EXPECT_EQ(cells["H" + r].toString(), QStringLiteral("p%1.jpg").arg(id, 6, 10, QChar('0')));
        EXPECT_EQ(cells["I" + r].toString(), photo.sourceName);
        // Each photo row is 74 points high, while the header row is 13.5.
        EXPECT_EQ(sheet["heights"][r].toDouble(), 74);
    }
    EXPECT_EQ(sheet["heights"]["1"].toDouble(), 13.5);
    ExpectWidths(sheet, {{"A", 12}, {"B", 18}, {"C", 13}, {"H", 16}});
    // Header page: rows 1 to 8; then seven rows a page.
    EXPECT_EQ(sheet["breaks"].toArray(), QJsonArray({8, 15, 22}));
    // Anchors are 0-based: column 1 is B, and row index k is 1-based row k + 1, the row of photo
    // k.
    std::vector<std::pair<int, int>> pictures;
    for (int k = 1; k <= kPhotoCount; ++k)
        pictures.push_back({1, k});
    EXPECT_EQ(sheet["images"].toArray(), Anchors(pictures));
    EXPECT_EQ(sheet["orientation"].toString(), "landscape");
    EXPECT_EQ(sheet["paper"].toVariant().toInt(), 9);

    // Alignment, wrapping and frames, on the first and on a later page.
    const QJsonObject styles = sheet["styles"].toObject();
    // In a style array, position 0 holds the horizontal alignment and position 2 the wrap flag;
    // the header centres and wraps.
    EXPECT_EQ(styles["A1"].toArray()[0].toString(), "center");
    EXPECT_TRUE(styles["A1"].toArray()[2].toBool());
    // A9, F16 and B23 are the first rows after the breaks at 8, 15 and 22, so the frames and
    // vertical centring (position 1) are checked across page starts. Positions 6 to 9 are the four
    // edges.
    for (const QString cell : {"A9", "B23", "F16", "I23"}) {
        const QJsonArray style = styles[cell].toArray();
        SCOPED_TRACE(cell.toStdString());
        EXPECT_EQ(style[1].toString(), "center");
        for (int edge = 6; edge < 10; ++edge)
            EXPECT_EQ(style[edge].toString(), "thin");
    }
    EXPECT_EQ(styles["F16"].toArray()[0].toString(), "center");
    EXPECT_TRUE(styles["I23"].toArray()[2].toBool());
    EXPECT_FALSE(styles["B23"].toArray()[2].toBool());
}

TEST_F(ListReportsTest, PhotoListOnARegisteredMapShowsPlaneCoordinatesOfPlacedPhotos)
{
    // Map 0 is a registered plane map, so two plane-coordinate columns (H, I) go in before the
    // file names, pushing them to J and K.
    const QJsonObject sheet = PhotoList(DisplayMode::PlaneMap, 0, QStringLiteral("plane"));
    const QJsonObject cells = sheet["cells"].toObject();
    EXPECT_EQ(cells["A1"].toString(), "位置図\n写真番号");
    EXPECT_EQ(cells["H1"].toString(), "平面直角座標\nX");
    EXPECT_EQ(cells["I1"].toString(), "平面直角座標\nY");
    EXPECT_EQ(cells["J1"].toString(), "ファイル名");
    EXPECT_EQ(cells["K1"].toString(), "元ファイル名");
    // The header's two-line texts make row 1 28 points high instead of 13.5.
    EXPECT_EQ(sheet["heights"]["1"].toDouble(), 28);
    // Photo 1: placed; photo 5: placed without number; photo 10: not placed on this map.
    EXPECT_EQ(cells["A2"].toString(), "P-1");
    // Photo 5 is placed on the map without a number and is shown as "**".
    EXPECT_EQ(cells["A6"].toString(), "**");
    // Plane values come from the picture position on the map, passed through PlaneX/PlaneY, with a
    // 1e-6 tolerance.
    EXPECT_NEAR(cells["H2"].toDouble(), PlaneX(PictureX(1)), 1e-6);
    EXPECT_NEAR(cells["I2"].toDouble(), PlaneY(PictureY(1)), 1e-6);
    EXPECT_EQ(sheet["formats"]["H2"].toString(), "###0.00");
    EXPECT_NEAR(cells["H17"].toDouble(), PlaneX(PictureX(16)), 1e-6);
    // Row 11 is photo 10, which is not on this map: its number cell may be missing or empty, its
    // coordinates are missing, but its file names are still written.
    EXPECT_FALSE(cells.contains("A11") && !cells["A11"].toString().isEmpty());
    EXPECT_FALSE(cells.contains("H11"));
    EXPECT_FALSE(cells.contains("I11"));
    EXPECT_EQ(cells["J11"].toString(), "p000010.jpg");
    EXPECT_EQ(cells["K11"].toString(), "DSC1010.JPG");
    ExpectWidths(sheet, {{"A", 8}, {"B", 18}, {"C", 10}, {"F", 11}, {"G", 10}, {"H", 13}, {"J", 12}});
    // Position 9 of the style array is one of the frame edges; the check covers the far column K
    // of a later row.
    EXPECT_EQ(sheet["styles"]["K23"].toArray()[9].toString(), "thin");
}

TEST_F(ListReportsTest, PhotoListOnAWebMapNeverShowsPlaneCoordinates)
{
    // Map 1 is a tile map, so no plane columns are added and the file name stays in H, with
    // nothing past column I.
    const QJsonObject sheet = PhotoList(DisplayMode::TileMap, 1, QStringLiteral("web"));
    const QJsonObject cells = sheet["cells"].toObject();
    EXPECT_EQ(cells["A1"].toString(), "位置図\n写真番号");
    EXPECT_EQ(cells["H1"].toString(), "ファイル名");
    EXPECT_FALSE(cells.contains("J1"));
    // Photo 18 is row 19 and carries the number it has on map 1.
    EXPECT_EQ(cells["A19"].toString(), "W18");
    EXPECT_EQ(cells["H19"].toString(), "p000018.jpg");
    EXPECT_EQ(sheet["heights"]["1"].toDouble(), 28);
}

TEST_F(ListReportsTest, LedgerListFollowsTheMapsEntries)
{
    // The third argument selects map 0; rows follow that map's entries in their stored order, not
    // the project's photo order.
    LedgerListReport writer(&m_project, &m_source, 0);
    const QJsonObject sheet = WriteAndRead(writer, QStringLiteral("写真台帳リスト_堤A"),
                                           [](LedgerListReport& w) { return w.WriteLedgerList(); },
                                           LedgerListReport::SheetName());
    const QJsonObject cells = sheet["cells"].toObject();
    const QStringList headers = {"位置図写真番号", "写真", "撮影日", "撮影時刻", "コメント", "緯度", "経度", "撮影角度", "ファイル名", "元ファイル名"};
    for (int i = 0; i < headers.size(); ++i)
        EXPECT_EQ(cells[QString(QChar('A' + i)) + "1"].toString(), headers[i]);
    const std::vector<PlacedPhoto>& entries = m_project.maps.maps[0].photos.entries;
    // ASSERT rather than EXPECT, because the loop indexes 16 entries.
    ASSERT_EQ(entries.size(), 16u);
    std::vector<std::pair<int, int>> pictures;
    for (int k = 1; k <= 16; ++k) {
        const QString r = QString::number(k + 1);
        const int id = entries[static_cast<size_t>(k - 1)].photoId;
        SCOPED_TRACE(id);
        EXPECT_EQ(sheet["heights"][r].toDouble(), 74);
        // An entry whose photo no longer exists in the project keeps its row and number, but gets
        // no picture and no other cells.
        if (id == kMissingPhotoId) {
            // The photo has gone: the number alone.
            EXPECT_EQ(cells["A" + r].toString(), "P-99");
            for (const char* column : {"C", "D", "E", "F", "G", "H", "I", "J"})
                EXPECT_FALSE(cells.contains(column + r)) << column;
            continue;
        }
        // A picture is anchored only for entries whose photo exists, so the missing entry's row
        // leaves a gap in the anchors.
        pictures.push_back({1, k});
        const PhotoRecord photo = MakePhoto(id);
        // Photo 5 is again the placed entry without a number.
        EXPECT_EQ(cells["A" + r].toString(), id == 5 ? QStringLiteral("**") : QStringLiteral("P-%1").arg(id));
        // An empty date or time is written as "-" here, unlike the overview list, which copies it
        // as it is.
        EXPECT_EQ(cells["C" + r].toString(), photo.date.isEmpty() ? QStringLiteral("-") : photo.date);
        EXPECT_EQ(cells["D" + r].toString(), photo.time.isEmpty() ? QStringLiteral("-") : photo.time);
        EXPECT_EQ(cells["E" + r].toString(), QStringLiteral("コメント%1\n二行目").arg(id));
        // Latitude is written as a number only for photos with a position.
        EXPECT_EQ(cells.contains("F" + r) && cells["F" + r].isDouble(), HasPosition(id));
        EXPECT_EQ(sheet["formats"]["H" + r].toString(), "###0.0");
        EXPECT_EQ(cells.contains("H" + r), HasDirection(id));
        EXPECT_EQ(cells["I" + r].toString(), QStringLiteral("p%1.jpg").arg(id, 6, 10, QChar('0')));
        EXPECT_EQ(cells["J" + r].toString(), photo.sourceName);
    }
    EXPECT_EQ(sheet["images"].toArray(), Anchors(pictures));
    // With 16 entries in rows 2 to 17, the pages hold rows 1–8, 9–15 and 16–17, which is the three
    // pages counted in the LibreOffice test.
    EXPECT_EQ(sheet["breaks"].toArray(), QJsonArray({8, 15}));
    EXPECT_EQ(sheet["heights"]["1"].toDouble(), 13.5);
    ExpectWidths(sheet, {{"A", 11}, {"B", 18}, {"C", 9}, {"D", 8}, {"E", 34}, {"F", 9}, {"H", 8}, {"I", 11}});
    const QJsonObject styles = sheet["styles"].toObject();
    // The header keeps its place; every comment below, also the first of a later page, sits at the top.
    EXPECT_TRUE(styles["E1"].toArray()[1].isNull());
    for (const QString cell : {"E2", "E8", "E9", "E17"})
        EXPECT_EQ(styles[cell].toArray()[1].toString(), "top") << cell.toStdString();
    EXPECT_EQ(styles["C9"].toArray()[0].toString(), "center");
    EXPECT_TRUE(styles["E9"].toArray()[2].toBool());
    // Position 4 holds 9 for the number cell of the last entry row.
    EXPECT_EQ(styles["A17"].toArray()[4].toDouble(), 9);
    EXPECT_EQ(styles["J17"].toArray()[9].toString(), "thin");
}

TEST_F(ListReportsTest, PhotoSetCardsFillBandsOfFourAndPagesOfTwenty)
{
    struct Case
    {
        int photos;
        std::vector<int> fullHeightRows;  // rows of 15.5 points
        std::vector<int> defaultRows;     // rows of a partial band, left at the default height
    };
    // With 5 photos the bands start at rows 1 and 7; row 2, the picture row, is 85 points. With 21
    // photos the last band starts at row 31 and holds one card, the twenty-first, after five full
    // bands.
    const Case cases[] = {{5, {1, 3, 4, 5, 6}, {7, 9, 10, 11, 12}}, {21, {1, 3, 24, 25, 27, 30}, {31, 33, 36}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photos);
        // Takes the first `c.photos` photos of the project in their stored order.
        std::vector<PhotoRecord> photos(m_project.photos.photos.begin(),
                                        m_project.photos.photos.begin() + c.photos);
        PhotoSetReport writer(&m_project, &m_source, photos);
        const QJsonObject sheet = WriteAndRead(writer, QStringLiteral("set%1").arg(c.photos),
                                               [](PhotoSetReport& w) { return w.WritePhotoSet(); },
                                               PhotoSetReport::BookName());
        const QJsonObject cells = sheet["cells"].toObject();
        const QJsonObject heights = sheet["heights"].toObject();
        std::vector<std::pair<int, int>> pictures;
        for (int n = 0; n < c.photos; ++n) {
            // Card n goes in column B + n % 4 and its band starts at row 6 * (n / 4) + 1. For
            // example, n = 5 goes to column C, rows 7 to 12.
            const QString column(QChar('B' + n % 4));
            const int top = 6 * (n / 4) + 1;
            const PhotoRecord photo = MakePhoto(n + 1);
            EXPECT_EQ(cells[column + QString::number(top)].toInt(), n + 1);
            EXPECT_EQ(heights[QString::number(top + 1)].toDouble(), 85);
            // Expected date-time text: date and time joined by a space when both are present,
            // otherwise whichever one is non-empty.
            QString shot = photo.date;
            if (!photo.date.isEmpty() && !photo.time.isEmpty())
                shot += ' ' + photo.time;
            else if (photo.date.isEmpty())
                shot = photo.time;
            if (shot.isEmpty()) {
                // With neither date nor time, the cell may be missing or empty.
                EXPECT_FALSE(cells.contains(column + QString::number(top + 4)) &&
                             !cells[column + QString::number(top + 4)].toString().isEmpty());
            } else {
                EXPECT_EQ(cells[column + QString::number(top + 4)].toString(), shot);
            }
            EXPECT_EQ(cells[column + QString::number(top + 5)].toString(), PhotoFileName(n + 1));
            // The 0-based anchor (1 + n % 4, top) is the card's column on the 1-based row top + 1,
            // the 85-point picture row.
            pictures.push_back({1 + n % 4, top});
        }
        EXPECT_EQ(sheet["images"].toArray(), Anchors(pictures));
        // Only the last band's labels in column A are checked; lastTop is 7 for 5 photos and 31
        // for 21.
        const int lastTop = 6 * ((c.photos - 1) / 4) + 1;
        const QStringList labels = {"No", "写真", "緯度", "経度", "撮影日時", "ファイル名"};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(cells["A" + QString::number(lastTop + i)].toString(), labels[i]);
        for (int row : c.fullHeightRows)
            EXPECT_EQ(heights[QString::number(row)].toDouble(), 15.5) << row;
        for (int row : c.defaultRows)
            EXPECT_FALSE(heights.contains(QString::number(row))) << row;
        ExpectWidths(sheet, {{"A", 10}, {"B", 18.5}});
        EXPECT_EQ(sheet["orientation"].toString(), "portrait");
        // Bottom row of the fourth card column in the last band, checked even when that band has
        // fewer than four cards: two of its edges are medium and one is thin.
        const QJsonArray frame = sheet["styles"]["E" + QString::number(lastTop + 5)].toArray();
        EXPECT_EQ(frame[8].toString(), "thin");
        EXPECT_EQ(frame[7].toString(), "medium");
        EXPECT_EQ(frame[9].toString(), "medium");
    }
}

TEST_F(ListReportsTest, EmptyListsWriteTheirHeaderAlone)
{
    // Empties both the project's photos and map 0's entries, so each writer has nothing to list.
    m_project.photos.photos.clear();
    m_project.maps.maps[0].photos.entries.clear();
    const QJsonObject list = PhotoList(DisplayMode::Overview, -1, QStringLiteral("none"));
    // Only the nine header cells are left, and with no photo rows there is no page break.
    EXPECT_EQ(list["cells"].toObject().size(), 9);
    EXPECT_EQ(list["styles"]["I1"].toArray()[9].toString(), "thin");
    EXPECT_EQ(list["breaks"].toArray(), QJsonArray());
    LedgerListReport ledger(&m_project, &m_source, 0);
    const QJsonObject entries = WriteAndRead(ledger, QStringLiteral("noentries"),
                                             [](LedgerListReport& w) { return w.WriteLedgerList(); },
                                             LedgerListReport::SheetName());
    // The ledger list keeps its ten header cells.
    EXPECT_EQ(entries["cells"].toObject().size(), 10);
    EXPECT_TRUE(entries["styles"]["E1"].toArray()[1].isNull());
    PhotoSetReport set(&m_project, &m_source, {});
    const QJsonObject cards = WriteAndRead(set, QStringLiteral("nocards"), [](PhotoSetReport& w) { return w.WritePhotoSet(); },
                                           PhotoSetReport::BookName());
    // The card sheet writes no labels at all when there are no cards.
    EXPECT_EQ(cards["cells"].toObject().size(), 0);
    EXPECT_EQ(cards["images"].toArray(), QJsonArray());
}

TEST_F(ListReportsTest, FailuresAndCancelLeaveTheTargetAsItWas)
{
    // A file already sits at the target name, so the test can show that failed and cancelled
    // writes leave it unchanged.
    const QString earlier = m_out + "/list.xlsx";
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier workbook");
    }
    // Cancelled in the progress window: the cancel text, nothing written.
    PhotoListReport cancelled(&m_project, &m_source);
    cancelled.folder = m_out;
    cancelled.fileName = QStringLiteral("list");
    // The factory supplies the writer's progress window; this one asks to stop at once.
    cancelled.SetProgressFactory([] { return std::make_unique<StoppingProgress>(); });
    EXPECT_EQ(cancelled.WritePhotoList(), kListCancelled);
    EXPECT_EQ(cancelled.errorText, "Excel出力がキャンセルされました。");
    EXPECT_EQ(ReadAll(earlier), "an earlier workbook");
    // Hidden files are listed too, so any leftover working file would fail this check.
    EXPECT_EQ(QDir(m_out).entryList(QDir::Files | QDir::Hidden), QStringList({"list.xlsx"}));

    // A read-only target: the pre-check's text names the file.
    ASSERT_TRUE(QFile::setPermissions(earlier, QFileDevice::ReadOwner));
    PhotoSetReport readOnly(&m_project, &m_source, m_project.photos.photos);
    readOnly.folder = m_out;
    readOnly.fileName = QStringLiteral("list");
    EXPECT_EQ(readOnly.WritePhotoSet(), kListFailed);
    // The message starts with the fixed text and ends with the target's file name.
    EXPECT_TRUE(readOnly.errorText.startsWith("Excelが出力できませんでした。")) << readOnly.errorText.toStdString();
    EXPECT_TRUE(readOnly.errorText.endsWith("list.xlsx"));
    EXPECT_EQ(ReadAll(earlier), "an earlier workbook");

    // A map index outside the project's maps.
    LedgerListReport noMap(&m_project, &m_source, 2);
    noMap.folder = m_out;
    noMap.fileName = QStringLiteral("ledger");
    EXPECT_EQ(noMap.WriteLedgerList(), kListFailed);
    EXPECT_EQ(noMap.errorText, "Excel出力に失敗しました。");
    EXPECT_FALSE(QFile::exists(m_out + "/ledger.xlsx"));

    // Without a project nothing is written.
    PhotoListReport noProject(nullptr, &m_source);
    noProject.folder = m_out;
    noProject.fileName = QStringLiteral("x");
    EXPECT_EQ(noProject.WritePhotoList(), kListFailed);
    EXPECT_FALSE(QFile::exists(m_out + "/x.xlsx"));
}

TEST(ListReportResultTextTest, ResultsBecomeTexts)
{
    // Codes 0 and 3 have no text; 1 and 2 have their own texts, and other values such as 7 or -1
    // give the abnormal-value text.
    EXPECT_EQ(ListReportResultText(0), QString());
    EXPECT_EQ(ListReportResultText(3), QString());
    EXPECT_EQ(ListReportResultText(1), "Excel出力に失敗しました。");
    EXPECT_EQ(ListReportResultText(2), "Excel出力がキャンセルされました。");
    EXPECT_EQ(ListReportResultText(7), "Excel出力:処理値が異常です。");
    EXPECT_EQ(ListReportResultText(-1), "Excel出力:処理値が異常です。");
}

TEST_F(ListReportsTest, LibreOfficePrintsSevenRowsOrTwentyCardsAPage)
{
    struct Case
    {
        QString name;
        int pages;
        // The ledger prints "**" once, for the placed entry without a number; the overview list
        // numbers every photo, so it prints none.
        int stars;  // "**" printed: only the number cell of the entry without number
        QString header;  // a heading of the list's header row, printed atop every page; empty for cards
    };
    std::vector<Case> cases;
    {
        PhotoListReport writer(&m_project, &m_source);
        writer.folder = m_out;
        writer.fileName = QStringLiteral("photos");
        // ASSERT, because printing a workbook that was not written would only give confusing page
        // counts.
        ASSERT_EQ(writer.WritePhotoList(), kListWritten);
        cases.push_back({"photos", 4, 0, QStringLiteral("撮影時刻")});
    }
    {
        LedgerListReport writer(&m_project, &m_source, 0);
        writer.folder = m_out;
        writer.fileName = QStringLiteral("ledger");
        ASSERT_EQ(writer.WriteLedgerList(), kListWritten);
        cases.push_back({"ledger", 3, 1, QStringLiteral("元ファイル名")});
    }
    for (int count : {5, 21}) {
        PhotoSetReport writer(&m_project, &m_source,
                              std::vector<PhotoRecord>(m_project.photos.photos.begin(),
                                                       m_project.photos.photos.begin() + count));
        writer.folder = m_out;
        writer.fileName = QStringLiteral("set%1").arg(count);
        ASSERT_EQ(writer.WritePhotoSet(), kListWritten);
        // Twenty cards fill a page, so 21 cards need two pages and 5 need one.
        cases.push_back({writer.fileName, count > 20 ? 2 : 1, 0, QString()});
    }
    QStringList books;
    for (const Case& c : cases)
        books << m_out + '/' + c.name + ".xlsx";
    // Converts all workbooks in one call; the PDFs come back in the same order as `books`, so
    // pdfs[k] belongs to cases[k].
    const std::vector<workbook_check::Pdf> pdfs = workbook_check::PrintAll(books, m_folder.file(QStringLiteral("pdf")));
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const workbook_check::Pdf& pdf = pdfs[k];
        SCOPED_TRACE(c.name.toStdString());
        workbook_check::Keep(pdf.path);
        EXPECT_EQ(pdf.pages, c.pages);
        EXPECT_EQ(pdf.text.count(QStringLiteral("**")), c.stars);
        // Card sheets have no header row, so the print-title checks apply only to the two lists.
        if (c.header.isEmpty())
            continue;
        // The header row is the sheet's print titles, and the second page prints it again.
        const QJsonObject book = workbook_check::Dump(m_out + '/' + c.name + ".xlsx");
        const QJsonObject sheets = book["sheet"].toObject();
        ASSERT_EQ(sheets.size(), 1);
        // "$1:$1" makes row 1 the print titles, repeated on every printed page.
        EXPECT_EQ(sheets.begin()->toObject()["print_titles"].toString(), QStringLiteral("$1:$1"));
        // Extracts only page 2 as UTF-8 text to standard output, so a heading found there comes
        // from the repeated header row and not from page 1.
        const QString page2 = workbook_check::Run("pdftotext", {"-f", "2", "-l", "2", "-enc", "UTF-8", pdf.path, "-"});
        EXPECT_TRUE(page2.contains(c.header)) << page2.toStdString();
    }
}

}  // namespace
