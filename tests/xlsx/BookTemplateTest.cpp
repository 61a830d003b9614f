// A workbook written from a small template, read back with openpyxl and printed with LibreOffice.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <pugixml.hpp>

#include "TempFolder.h"
#include "WorkbookCheck.h"
#include "xlsx/Book.h"
#include "xlsx/ZipReader.h"

namespace xlsx {
namespace {

// Book takes file names as std::string; QString::toStdString gives UTF-8 bytes, so the
// Japanese-free temporary paths and any others pass through unchanged.
std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// Each test gets a fresh temporary folder holding a template made by a Python script and a 320×240
// dark green JPEG to place as a picture.
class BookTemplateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_template = m_folder.file("template.xlsx");
        int code = 0;
        workbook_check::Run("/usr/bin/python3",
                            {KELVOR_SOURCE_DIR "/tests/xlsx/data/make_template.py", m_template}, &code);
        // A non-zero exit code from the script stops the test before any Book call, since there
        // would be no template to open.
        ASSERT_EQ(code, 0);
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        m_picture = m_folder.file("photo.jpg");
        ASSERT_TRUE(picture.save(m_picture, "JPEG"));
    }

    // Two ledger pages from the "#台帳" template and one cover sheet, as the report writers lay them.
    void WriteReport(Book& book)
    {
        // The template's file name must be given before StartFile; the Book calls return 1 on
        // success and 0 on refusal, as the tests below rely on.
        book.PutFileName(Utf8(m_template));
        ASSERT_EQ(book.StartFile(), 1) << book.ErrorMessage();
        book.OptionPutDefaultCell("A1");
        ASSERT_EQ(book.PrinterPutPrintQuality(600), 1);
        ASSERT_EQ(book.PageBegin("#台帳", "1"), 1);
        ASSERT_EQ(book.PageName("台帳"), 1);
        for (int page = 0; page < 2; ++page) {
            // PageStart(1, 10) lays a fresh copy of template rows 1 to 10 for each page, which is
            // why the second page's cells appear ten rows lower.
            ASSERT_EQ(book.PageStart(1, 10), 1);
            ASSERT_EQ(book.Cell("**タイトル"), 1);
            book.PutValueString("写真台帳 " + std::to_string(page + 1));
            ASSERT_EQ(book.Cell("**写真番号12"), 1);
            book.PutValueString("No.12");
            ASSERT_EQ(book.Cell("**写真番号1"), 1);
            book.PutValueString("No.1");
            ASSERT_EQ(book.Cell("**コメント1"), 1);
            // The leading and trailing spaces must survive, and CRLF is read back as a single line
            // feed.
            book.PutValueString("  前後に空白\r\n二行目 ");
            ASSERT_EQ(book.Cell("B6"), 1);
            book.PutValueDouble(35.123456789012345);
            // The format goes to B6, the cell just written; the dump checks the second page's copy
            // of it at B16.
            book.AttrPutFormat("###0.000000");
            ASSERT_EQ(book.Cell("A2"), 1);
            // One picture per page is anchored at A2, which reads back as column 0, row 1 on the
            // first page and row 11 on the second.
            ASSERT_EQ(book.DrawingAddImage(Utf8(m_picture), 2, 1, 0, 0, 40, 30), 1);
            ASSERT_EQ(book.PageNext(1), 1);
        }
        // Zero-based columns 0..3 and rows 0..19 become $A$1:$D$20 in the written workbook.
        ASSERT_EQ(book.PageAttrPrintArea(0, 0, 3, 19), 1);
        ASSERT_EQ(book.PageEnd(), 1);

        ASSERT_EQ(book.PageBegin("#表紙", "1"), 1);
        ASSERT_EQ(book.PageName("表紙"), 1);
        ASSERT_EQ(book.Cell("**件名"), 1);
        book.PutValueString("〇〇線道路改良工事 <&>");
        // These pending properties apply to the next drawing only; the text box test finds
        // fontPoint back at 11 afterwards.
        book.PendingDrawing().fillColor = 0xFFFFFF;
        book.PendingDrawing().fontPoint = 8;
        book.PendingDrawing().horizontal = 2;
        book.PendingDrawing().textMargin = 0.3;
        ASSERT_EQ(book.Cell("C4"), 1);
        // Offsets and sizes are in millimetres: 0, −2 moves the box 2 mm up from C4, and 24.5 ×
        // 4.5 mm becomes 882000 × 162000 EMU at 36000 EMU per millimetre.
        ASSERT_EQ(book.DrawingAddTextBox(5, "元ファイル名\nIMG_0001.JPG", 0, -2, 0, 0, 24.5, 4.5), 1);
        ASSERT_EQ(book.PageEnd(), 1);
        // Two page blocks were begun and ended, so the count is 2 even though the ledger holds two
        // printed pages.
        EXPECT_EQ(book.PageTotalCount(), 2);
    }

    TempFolder m_folder;
    QString m_template, m_picture;
};

TEST_F(BookTemplateTest, OpenpyxlReadsWhatWasWritten)
{
    Book book;
    WriteReport(book);
    const QString out = m_folder.file("report.xlsx");
    ASSERT_EQ(book.OutFile(Utf8(out), -1), 1) << book.ErrorMessage();

    const QJsonObject dump = workbook_check::Dump(out);
    ASSERT_FALSE(dump.isEmpty()) << "openpyxl could not load the workbook";
    EXPECT_EQ(dump["problems"].toArray(), QJsonArray())
        << QJsonDocument(dump["problems"].toArray()).toJson().toStdString();
    // Only the renamed copies are written; the template sheets named with # do not appear in the
    // workbook.
    EXPECT_EQ(dump["sheets"].toArray(), QJsonArray({"台帳", "表紙"}));

    const QJsonObject ledger = dump["sheet"]["台帳"].toObject();
    const QJsonObject cells = ledger["cells"].toObject();
    // Each page is a fresh copy of template rows 1-10; the second starts in row 11.
    EXPECT_EQ(cells["A1"].toString(), "写真台帳 1");
    EXPECT_EQ(cells["A11"].toString(), "写真台帳 2");
    // A placeholder matches the whole text only: "**写真番号1" is not "**写真番号12".
    EXPECT_EQ(cells["B3"].toString(), "No.1");
    EXPECT_EQ(cells["B4"].toString(), "No.12");
    EXPECT_EQ(cells["B14"].toString(), "No.12");
    EXPECT_EQ(cells["C3"].toString(), "  前後に空白\n二行目 ");
    // "**コメント1_1" was never written: leftover placeholders are cleared, fixed texts stay.
    EXPECT_FALSE(cells.contains("C4"));
    EXPECT_FALSE(cells.contains("D8"));
    EXPECT_EQ(cells["A9"].toString(), "固定の注記");
    EXPECT_EQ(cells["A19"].toString(), "固定の注記");
    // The double is stored exactly, with no rounding to the shown format.
    EXPECT_EQ(cells["B6"].toDouble(), 35.123456789012345);
    EXPECT_EQ(ledger["formats"]["B16"].toString(), "###0.000000");
    EXPECT_EQ(ledger["print_area"].toString(), "$A$1:$D$20");
    EXPECT_EQ(dump["names"].toArray(),
              QJsonArray({QJsonArray{"_xlnm.Print_Area", "0", "'台帳'!$A$1:$D$20"}}));
    // A page break after row 10 separates the two copied blocks.
    EXPECT_EQ(ledger["breaks"].toArray(), QJsonArray({10}));
    EXPECT_NEAR(ledger["widths"]["B"].toDouble(), 20, 1e-9);
    EXPECT_EQ(ledger["heights"]["2"].toDouble(), 30);
    EXPECT_EQ(ledger["heights"]["12"].toDouble(), 30);
    // The template's merge of A1:D1 is copied with each block, so the second page adds A11:D11.
    EXPECT_EQ(ledger["merged"].toArray(), QJsonArray({"A11:D11", "A1:D1"}));
    EXPECT_EQ(ledger["images"].toArray(), QJsonArray({QJsonArray{0, 1}, QJsonArray{0, 11}}));
    // The print quality set before the first PageBegin comes back as 600 dpi.
    EXPECT_EQ(ledger["dpi"].toVariant().toInt(), 600);

    const QJsonObject cover = dump["sheet"]["表紙"].toObject()["cells"].toObject();
    EXPECT_EQ(cover["A1"].toString(), "〇〇線道路改良工事 <&>");
    // The cover's unused placeholder at B2 is cleared like those on the ledger.
    EXPECT_FALSE(cover.contains("B2"));
}

// Text boxes are not read by openpyxl: their drawing part is checked directly.
TEST_F(BookTemplateTest, TextBoxTakesThePendingPropertiesAndItsAnchor)
{
    Book book;
    WriteReport(book);
    const QString out = m_folder.file("report.xlsx");
    ASSERT_EQ(book.OutFile(Utf8(out), -1), 1) << book.ErrorMessage();
    ZipReader zip;
    std::string error, xml;
    ASSERT_TRUE(zip.Open(Utf8(out), error));
    // The cover sheet's drawing is the second part; the first holds the ledger's pictures.
    ASSERT_TRUE(zip.Read("xl/drawings/drawing2.xml", xml, error)) << error;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    const pugi::xml_node anchor = doc.child("xdr:wsDr").child("xdr:oneCellAnchor");
    const pugi::xml_node from = anchor.child("xdr:from");
    // C4 moved 2 mm up lies in row 3, 15 pt − 2 mm from its top.
    EXPECT_EQ(from.child("xdr:col").text().as_int(), 2);
    EXPECT_EQ(from.child("xdr:colOff").text().as_llong(), 0);
    EXPECT_EQ(from.child("xdr:row").text().as_int(), 2);
    EXPECT_EQ(from.child("xdr:rowOff").text().as_llong(), 15 * 12700 - 2 * 36000);
    // Width 24.5 mm × 36000 = 882000 EMU and height 4.5 mm × 36000 = 162000 EMU.
    EXPECT_EQ(anchor.child("xdr:ext").attribute("cx").as_llong(), 882000);
    EXPECT_EQ(anchor.child("xdr:ext").attribute("cy").as_llong(), 162000);
    const pugi::xml_node shape = anchor.child("xdr:sp");
    EXPECT_STREQ(shape.child("xdr:spPr").child("a:solidFill").child("a:srgbClr").attribute("val").value(),
                 "FFFFFF");
    // The text keeps 0.3 mm from every edge.
    const pugi::xml_node body = shape.child("xdr:txBody").child("a:bodyPr");
    for (const char* side : {"lIns", "tIns", "rIns", "bIns"})
        EXPECT_EQ(body.attribute(side).as_llong(), 10800) << side;
    std::vector<std::string> lines;
    for (pugi::xml_node p : shape.child("xdr:txBody").children("a:p")) {
        // horizontal = 2 is expected to come out as centred paragraphs, and fontPoint 8 as sz 800,
        // in hundredths of a point.
        EXPECT_STREQ(p.child("a:pPr").attribute("algn").value(), "ctr");
        EXPECT_EQ(p.child("a:r").child("a:rPr").attribute("sz").as_int(), 800);
        // The line feed in the text splits it into two paragraphs, one run each.
        lines.push_back(p.child("a:r").child_value("a:t"));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"元ファイル名", "IMG_0001.JPG"}));
    // The pending properties went back to their defaults after the box.
    EXPECT_EQ(book.PendingDrawing().fontPoint, 11);
}

// Copies left with their template's name are told apart within the 31 characters a name may have,
// and a name with a line break or a forbidden character is refused.
TEST_F(BookTemplateTest, CopiesKeepValidUniqueNames)
{
    Book book;
    book.PutFileName(Utf8(m_template));
    ASSERT_EQ(book.StartFile(), 1);
    // A # followed by 30 characters: 31 in all, the most a sheet name may have.
    const std::string longName = "#一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(book.PageBegin(longName, "1"), 1);
    // A line break or a slash makes PageName refuse, and a template that does not exist makes
    // PageBegin refuse.
    EXPECT_EQ(book.PageName("二行\n目"), 0);
    EXPECT_EQ(book.PageName("a/b"), 0);
    EXPECT_EQ(book.PageBegin("#無い", "1"), 0);
    const QString out = m_folder.file("names.xlsx");
    ASSERT_EQ(book.OutFile(Utf8(out), -1), 1) << book.ErrorMessage();
    const QJsonObject dump = workbook_check::Dump(out);
    ASSERT_FALSE(dump.isEmpty());
    const QJsonArray names = dump["sheets"].toArray();
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0].toString(), QString::fromStdString(longName));
    // The second and third copies keep the first 27 characters and add " (2)" or " (3)", 27 + 4 =
    // 31 characters.
    EXPECT_EQ(names[1].toString(), QString::fromStdString(longName).left(27) + " (2)");
    EXPECT_EQ(names[2].toString(), QString::fromStdString(longName).left(27) + " (3)");
}

TEST_F(BookTemplateTest, LibreOfficePrintsOnePagePerBlockWithoutPlaceholders)
{
    Book book;
    WriteReport(book);
    const QString out = m_folder.file("report.xlsx");
    ASSERT_EQ(book.OutFile(Utf8(out), -1), 1) << book.ErrorMessage();
    const workbook_check::Pdf pdf = workbook_check::ConvertToPdf(out, m_folder.path());
    // Three pages: the 20-row print area broken after row 10 gives two ledger pages, and the cover
    // gives one.
    EXPECT_EQ(pdf.pages, 3);
    EXPECT_FALSE(pdf.text.contains("**"));
    EXPECT_TRUE(pdf.text.contains("写真台帳 2"));
    EXPECT_TRUE(pdf.text.contains("〇〇線道路改良工事"));
    // The workbook and its PDF are kept for a person to look at after the temporary folder is
    // gone.
    workbook_check::Keep(out);
    workbook_check::Keep(pdf.path);
}

}  // namespace
}  // namespace xlsx
