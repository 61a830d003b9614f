// A workbook made from nothing, as the list exports make theirs: pages of rows laid one under the
// other, formats set on ranges, and a scale that lets each page fit the paper.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "TempFolder.h"
#include "WorkbookCheck.h"
#include "xlsx/Book.h"
#include "xlsx/ZipReader.h"

namespace xlsx {
namespace {

// Three pages of seven rows, each with a header row; references count from the page's first row.
void WriteList(Book& book)
{
    ASSERT_EQ(book.StartCreate(2013), 1);
    ASSERT_EQ(book.PageBegin("撮影写真リスト", "1"), 1);
    ASSERT_EQ(book.PageAttrMargin(24, 10, 19, 14, 8, 5), 1);
    ASSERT_EQ(book.PageAttrSize(0, 100, 9), 1);
    ASSERT_EQ(book.Cell("A1:L1"), 1);
    ASSERT_EQ(book.PutColWidth(14), 1);
    for (int page = 0; page < 3; ++page) {
        ASSERT_EQ(book.PageStart(1, -1), 1);
        ASSERT_EQ(book.Cell("1"), 1);
        ASSERT_EQ(book.PutRowHeight(20), 1);
        ASSERT_EQ(book.Cell("A1"), 1);
        book.PutValueString("写真番号");
        for (int row = 2; row <= 7; ++row) {
            ASSERT_EQ(book.Cell(std::string("A").append(std::to_string(row))), 1);
            book.PutValueLong(page * 6 + row - 1);
            ASSERT_EQ(book.Cell(std::string("L").append(std::to_string(row))), 1);
            book.PutValueString("コメント\n二行目");
        }
        ASSERT_EQ(book.Cell("A1:L1"), 1);
        ASSERT_EQ(book.AttrPutPosHorz(22), 1);
        ASSERT_EQ(book.Cell("A1:L7"), 1);
        ASSERT_EQ(book.AttrPutBox(0x1000000, 1, 0x80000008), 1);
        ASSERT_EQ(book.AttrPutBox(0x2000000, 0, 0x80000008), 1);
        ASSERT_EQ(book.AttrPutPosVert(2), 1);
        ASSERT_EQ(book.Cell("L2:L7"), 1);
        ASSERT_EQ(book.AttrPutOverReturn(1), 1);
        ASSERT_EQ(book.AttrPutFontPoint(9), 1);
        ASSERT_EQ(book.PageNext(1), 1);
    }
    // A choice that fails leaves nothing chosen: the next value goes nowhere.
    EXPECT_EQ(book.Cell("**どこにもない"), 0);
    EXPECT_EQ(book.PutValueString("迷子"), 0);
    ASSERT_EQ(book.PageEnd(), 1);
}

TEST(NewWorkbook, PagesFormatsAndScaleReadBack)
{
    TempFolder folder;
    Book book;
    WriteList(book);
    const QString out = folder.file("list.xlsx");
    ASSERT_EQ(book.OutFile(out.toStdString(), -1), 1) << book.ErrorMessage();

    const QJsonObject dump = workbook_check::Dump(out);
    ASSERT_FALSE(dump.isEmpty());
    EXPECT_EQ(dump["problems"].toArray(), QJsonArray());
    const QJsonObject sheet = dump["sheet"]["撮影写真リスト"].toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    EXPECT_EQ(cells["A8"].toString(), "写真番号");
    EXPECT_EQ(cells["A21"].toInt(), 18);
    EXPECT_EQ(sheet["breaks"].toArray(), QJsonArray({7, 14}));
    EXPECT_EQ(sheet["heights"]["15"].toDouble(), 20);
    EXPECT_NEAR(sheet["widths"]["A"].toDouble(), 14.625, 1e-9);  // A:L share one entry
    EXPECT_EQ(sheet["orientation"].toString(), "landscape");
    EXPECT_EQ(sheet["margins"].toArray()[0].toDouble(), 24 / 25.4);
    // Twelve columns of 14 characters (117 px each, 371 mm, with a fifth of room 446 mm) on landscape
    // A4 less margins (263 mm).
    EXPECT_EQ(sheet["scale"].toInt(), 58);
    EXPECT_FALSE(dump.contains("迷子"));

    const QJsonObject styles = sheet["styles"].toObject();
    // Header corner: centred, thin inner edges replaced by the medium outline on its outer sides.
    EXPECT_EQ(styles["A8"].toArray(), QJsonArray({"center", "center", false, "ＭＳ Ｐゴシック", 11, false,
                                                  "medium", "thin", "medium", "thin"}));
    EXPECT_EQ(styles["L14"].toArray(), QJsonArray({QJsonValue(), "center", true, "ＭＳ Ｐゴシック", 9, false,
                                                   "thin", "medium", "thin", "medium"}));

    const workbook_check::Pdf pdf = workbook_check::ConvertToPdf(out, folder.path());
    EXPECT_EQ(pdf.pages, 3);
    workbook_check::Keep(out);
    workbook_check::Keep(pdf.path);
}

// A list whose two title rows print atop every page: the first page holds them and two rows, each later
// page eight rows (taller than the first) with the titles printed again above them. The scale the
// workbook stores leaves room for the repeated titles: read back, the titles and each later page's rows
// fit the paper's printable height at that scale; printed by LibreOffice, the pages are the ones the
// breaks make, and each later page holds the titles and its own rows.
TEST(NewWorkbook, PagesAfterTheFirstLeaveRoomForTheRepeatedTitleRows)
{
    constexpr double kTitlePoints = 30, kRowPoints = 60;
    const int rowsOfPage[] = {2, 8, 8};
    TempFolder folder;
    Book book;
    ASSERT_EQ(book.StartCreate(2013), 1);
    ASSERT_EQ(book.PageBegin("一覧", "1"), 1);
    ASSERT_EQ(book.PageAttrMargin(24, 10, 19, 14, 8, 5), 1);
    ASSERT_EQ(book.PageAttrSize(0, 100, 9), 1);
    ASSERT_EQ(book.PageAttrPrintTitles(0, 1), 1);
    ASSERT_EQ(book.Cell("A1:D1"), 1);
    ASSERT_EQ(book.PutColWidth(14), 1);
    QStringList rowTexts;  // the text of each data row, in order
    for (int page = 0; page < int(std::size(rowsOfPage)); ++page) {
        ASSERT_EQ(book.PageStart(1, -1), 1);
        int row = 1;
        if (page == 0) {
            for (const char* title : {"写真番号一覧", "撮影日と場所"}) {
                ASSERT_EQ(book.Cell(std::to_string(row)), 1);
                ASSERT_EQ(book.PutRowHeight(kTitlePoints), 1);
                ASSERT_EQ(book.Cell(std::string("A").append(std::to_string(row))), 1);
                book.PutValueString(title);
                ++row;
            }
        }
        for (int k = 0; k < rowsOfPage[page]; ++k, ++row) {
            rowTexts << QStringLiteral("行%1番").arg(rowTexts.size() + 1);
            ASSERT_EQ(book.Cell(std::to_string(row)), 1);
            ASSERT_EQ(book.PutRowHeight(kRowPoints), 1);
            ASSERT_EQ(book.Cell(std::string("A").append(std::to_string(row))), 1);
            book.PutValueString(rowTexts.back().toStdString());
        }
        ASSERT_EQ(book.PageNext(1), 1);
    }
    ASSERT_EQ(book.PageEnd(), 1);
    const QString out = folder.file("titles.xlsx");
    ASSERT_EQ(book.OutFile(out.toStdString(), -1), 1) << book.ErrorMessage();
    workbook_check::Keep(out);

    const QJsonObject dump = workbook_check::Dump(out);
    const QJsonObject sheet = dump["sheet"][QStringLiteral("一覧")].toObject();
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_EQ(sheet["print_titles"].toString(), QStringLiteral("$1:$2"));
    const QJsonArray breaks = sheet["breaks"].toArray();
    ASSERT_EQ(breaks, QJsonArray({4, 12}));
    // Landscape A4: 210 mm high, less the top and bottom margins (stored in inches).
    const QJsonArray margins = sheet["margins"].toArray();
    const double printableMm = 210 - (margins[2].toDouble() + margins[3].toDouble()) * 25.4;
    const double scale = sheet["scale"].toDouble() / 100;
    const auto rowPoints = [&](int row) { return sheet["heights"][QString::number(row)].toDouble(); };
    const double titlesPoints = rowPoints(1) + rowPoints(2);
    EXPECT_EQ(titlesPoints, 2 * kTitlePoints);
    for (int page = 1; page < int(std::size(rowsOfPage)); ++page) {
        double points = titlesPoints;
        for (int row = breaks[page - 1].toInt() + 1; row <= breaks[page - 1].toInt() + rowsOfPage[page];
             ++row)
            points += rowPoints(row);
        EXPECT_LE(points * scale * 25.4 / 72, printableMm)
            << "page " << page + 1 << " at " << scale * 100 << "%";
    }

    const workbook_check::Pdf pdf = workbook_check::ConvertToPdf(out, folder.path());
    workbook_check::Keep(pdf.path);
    ASSERT_EQ(pdf.pages, int(std::size(rowsOfPage)));
    int first = 0;
    for (int page = 1; page <= pdf.pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = workbook_check::Run(
            "pdftotext",
            {"-f", QString::number(page), "-l", QString::number(page), "-enc", "UTF-8", pdf.path, "-"});
        EXPECT_TRUE(text.contains(QStringLiteral("写真番号一覧")) &&
                    text.contains(QStringLiteral("撮影日と場所")))
            << text.toStdString();
        for (int k = first; k < first + rowsOfPage[page - 1]; ++k)
            EXPECT_TRUE(text.contains(rowTexts[k]))
                << rowTexts[k].toStdString() << " in " << text.toStdString();
        first += rowsOfPage[page - 1];
    }
}

// What a reader shows of cell formats that have no test through the page layout: colours (given as
// 0x00BBGGRR), turned text, and texts that start or end with blanks.
TEST(NewWorkbook, ColoursTurnedTextAndEdgeBlanksReadBack)
{
    TempFolder folder;
    Book book;
    ASSERT_EQ(book.StartCreate(2013), 1);
    ASSERT_EQ(book.PageBegin("見た目", "1"), 1);
    const auto put = [&book](const char* cell, const std::string& text) {
        ASSERT_EQ(book.Cell(cell), 1);
        ASSERT_EQ(book.PutValueString(text), 1);
    };

    // Text turned up is stored by its angle, text turned down by 90 plus its angle, 255 stacks it.
    const struct
    {
        const char* cell;
        int degrees;
        int stored;
    } turns[] = {{"A1", 45, 45},   {"A2", -45, 135}, {"A3", 90, 90},
                 {"A4", -90, 180}, {"A5", -1, 91},   {"A6", 255, 255}};
    for (const auto& t : turns) {
        put(t.cell, "回転");
        ASSERT_EQ(book.AttrPutPosTurn(t.degrees), 1);
    }

    put("C1", "赤い字");
    ASSERT_EQ(book.AttrPutFontColor(0x0000FF), 1);
    put("C2", "塗り");
    ASSERT_EQ(book.AttrPutPattern(1), 1);
    ASSERT_EQ(book.AttrPutForeColor(0x336699), 1);
    ASSERT_EQ(book.AttrPutBackColor(0xFF0000), 1);
    put("C3", "橙の枠");
    ASSERT_EQ(book.AttrPutBox(0x1000000, 0, 0x0080FF), 1);
    put("C4", "システム色");
    ASSERT_EQ(book.AttrPutFontColor(0x80000008), 1);

    const std::string blanks[] = {" 先頭に空白", "末尾に空白 ", "\t字下げ", "中 の 空白"};
    const char* blankCells[] = {"D1", "D2", "D3", "D4"};
    for (int k = 0; k < 4; ++k)
        put(blankCells[k], blanks[k]);
    ASSERT_EQ(book.PageEnd(), 1);
    const QString out = folder.file("looks.xlsx");
    ASSERT_EQ(book.OutFile(out.toStdString(), -1), 1) << book.ErrorMessage();

    const QJsonObject dump = workbook_check::Dump(out);
    ASSERT_FALSE(dump.isEmpty());
    EXPECT_EQ(dump["problems"].toArray(), QJsonArray());
    const QJsonObject sheet = dump["sheet"]["見た目"].toObject();
    const QJsonObject looks = sheet["looks"].toObject();
    for (const auto& t : turns)
        EXPECT_EQ(looks[t.cell]["rotation"].toInt(), t.stored) << t.cell << " turned " << t.degrees;
    const auto text = [&looks](const char* cell, const char* what) {
        const QJsonValue value = looks[cell][what];
        return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString()
                               : value.toString().toStdString();
    };
    EXPECT_EQ(text("C1", "font"), "FFFF0000");
    EXPECT_EQ(text("C2", "fill"), R"(["solid","FF996633","FF0000FF"])");
    EXPECT_EQ(text("C3", "border"), R"(["FFFF8000","FFFF8000","FFFF8000","FFFF8000"])");
    EXPECT_EQ(text("C4", "font"), "FF000000");

    // Readers that keep blanks anyway hide a missing mark: the written part itself must carry it.
    const QJsonObject cells = sheet["cells"].toObject();
    ZipReader zip;
    std::string error;
    std::string strings;
    ASSERT_TRUE(zip.Open(out.toStdString(), error)) << error;
    ASSERT_TRUE(zip.Read("xl/sharedStrings.xml", strings, error)) << error;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(blankCells[k]);
        EXPECT_EQ(cells[blankCells[k]].toString().toStdString(), blanks[k]);
        const bool edge = k < 3;
        const std::string item = (edge ? "<t xml:space=\"preserve\">" : "<t>") + blanks[k] + "</t>";
        EXPECT_NE(strings.find(item), std::string::npos) << strings;
    }
}

// A text fitted into a cell asks for its font, size and line breaking: each cell format answers with its
// own, also one made by a change after the first answer, and a cell without a format with the default font.
TEST(NewWorkbook, ACellAreaGivesTheFontOfItsFormatAsChanged)
{
    Book book;
    ASSERT_EQ(book.StartCreate(2013), 1);
    ASSERT_EQ(book.PageBegin("書式", "1"), 1);
    const auto area = [&book](const char* cell) {
        CellArea found;
        EXPECT_EQ(book.Cell(cell), 1);
        EXPECT_EQ(book.GetCellArea(found), 1) << cell;
        return found;
    };
    const std::string face = area("A1").fontName;
    const double size = area("A1").fontPoint;
    ASSERT_EQ(face, book.DefaultFontName());
    ASSERT_EQ(book.Cell("B2"), 1);
    ASSERT_EQ(book.AttrPutFontPoint(9), 1);
    ASSERT_EQ(book.AttrPutFontName("ＭＳ 明朝"), 1);
    ASSERT_EQ(book.AttrPutOverReturn(1), 1);
    ASSERT_EQ(book.Cell("C3:D3"), 1);
    ASSERT_EQ(book.AttrPutFontPoint(14), 1);
    ASSERT_EQ(book.Cell("C3"), 1);
    ASSERT_EQ(book.AttrPutFontPoint(20), 1);  // a change of a changed format
    const struct
    {
        const char* cell;
        double points;
        std::string face;
        bool wraps;
    } cases[] = {{"A1", size, face, false},
                 {"B2", 9, "ＭＳ 明朝", true},
                 {"C3", 20, face, false},
                 {"D3", 14, face, false},
                 {"E9", size, face, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const CellArea found = area(c.cell);
        EXPECT_DOUBLE_EQ(found.fontPoint, c.points);
        EXPECT_EQ(found.fontName, c.face);
        EXPECT_EQ(found.wraps, c.wraps);
    }
    ASSERT_EQ(book.PageEnd(), 1);
}

// The scale a page prints at, asked while it is written, is the one its sheet is written with.
TEST(NewWorkbook, APagePrintScaleIsTheScaleWritten)
{
    TempFolder folder;
    Book book;
    WriteList(book);
    ASSERT_EQ(book.PageBegin("広い表", "1"), 1);
    ASSERT_EQ(book.PageAttrSize(2, 100, 9), 1);
    ASSERT_EQ(book.Cell("A1:B1"), 1);
    ASSERT_EQ(book.PutColWidth(80), 1);
    const int wide = book.PagePrintScale();
    ASSERT_EQ(book.PageEnd(), 1);
    ASSERT_EQ(book.PageBegin("既定", "1"), 1);
    EXPECT_EQ(book.PagePrintScale(), 100);
    ASSERT_EQ(book.Cell("A1"), 1);
    book.PutValueString("倍率なし");
    ASSERT_EQ(book.PageEnd(), 1);
    EXPECT_LT(wide, 100);
    const QString out = folder.file("scales.xlsx");
    ASSERT_EQ(book.OutFile(out.toStdString(), -1), 1) << book.ErrorMessage();
    ZipReader zip;
    std::string error, sheet;
    ASSERT_TRUE(zip.Open(out.toStdString(), error)) << error;
    ASSERT_TRUE(zip.Read("xl/worksheets/sheet2.xml", sheet, error)) << error;
    EXPECT_NE(sheet.find(" scale=\"" + std::to_string(wide) + "\""), std::string::npos) << sheet;
}

// An outline draws the edges of its range: the cells on them get their sides, those inside are left as
// they were (one with a text keeps its font and gets no side) and no cell is made for the empty ones; a box
// with inner lines gives every cell all four sides.
TEST(NewWorkbook, AnOutlineMakesOnlyTheCellsOfItsEdges)
{
    TempFolder folder;
    Book book;
    ASSERT_EQ(book.StartCreate(2013), 1);
    ASSERT_EQ(book.PageBegin("枠", "1"), 1);
    ASSERT_EQ(book.Cell("D4"), 1);
    ASSERT_EQ(book.PutValueString("中"), 1);
    ASSERT_EQ(book.AttrPutFontColor(0x0000FF), 1);
    ASSERT_EQ(book.Cell("B2:F6"), 1);
    ASSERT_EQ(book.AttrPutBox(0x1000000, 0, 0x0080FF), 1);
    ASSERT_EQ(book.Cell("H2:I3"), 1);
    ASSERT_EQ(book.AttrPutBox(0x1000000, 1, 0x0080FF), 1);
    ASSERT_EQ(book.PageEnd(), 1);
    const QString out = folder.file("box.xlsx");
    ASSERT_EQ(book.OutFile(out.toStdString(), -1), 1) << book.ErrorMessage();

    const QJsonObject dump = workbook_check::Dump(out);
    ASSERT_FALSE(dump.isEmpty());
    const QJsonObject looks = dump["sheet"]["枠"]["looks"].toObject();
    const auto sides = [&looks](const std::string& cell) {
        QString drawn;
        for (const QJsonValue& side : looks[QString::fromStdString(cell)]["border"].toArray())
            drawn += side.isNull() ? u'-' : u'x';
        return drawn.toStdString();
    };
    // Left, right, top, bottom.
    const std::pair<const char*, const char*> edges[] = {
        {"B2", "x-x-"}, {"D2", "--x-"}, {"F2", "-xx-"}, {"B4", "x---"}, {"F4", "-x--"},
        {"B6", "x--x"}, {"D6", "---x"}, {"F6", "-x-x"}, {"D4", "----"}, {"H2", "xxxx"},
        {"I3", "xxxx"}, {"I2", "xxxx"}, {"H3", "xxxx"}};
    for (const auto& [cell, drawn] : edges)
        EXPECT_EQ(sides(cell), drawn) << cell;
    EXPECT_EQ(looks["D4"]["font"].toString(), "FFFF0000");

    ZipReader zip;
    std::string error;
    std::string xml;
    ASSERT_TRUE(zip.Open(out.toStdString(), error)) << error;
    ASSERT_TRUE(zip.Read("xl/worksheets/sheet1.xml", xml, error)) << error;
    for (const char* inside : {"C3", "E3", "C4", "E4", "C5", "D5", "E5", "D3"})
        EXPECT_EQ(xml.find(std::string("r=\"") + inside + "\""), std::string::npos) << inside << " was made";
    EXPECT_NE(xml.find("r=\"D4\""), std::string::npos);
}

}  // namespace
}  // namespace xlsx
