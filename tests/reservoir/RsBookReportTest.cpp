// The survey workbooks written from the shipped template: one per ticked map with its 27 sheets, the
// header and summary cells, the photo sheets growing page by page, and the failures the user is told of.
// Workbooks are read back with openpyxl and printed with LibreOffice.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RsBookProject.h"
#include "TempFolder.h"
#include "WorkbookCheck.h"
#include "reservoir/RsBookReport.h"

namespace {

const QString kTemplate = QStringLiteral(KELVOR_SOURCE_DIR "/data/Systems/RsBook.xlsx");
const QString kPondBook = QStringLiteral("1池_劣化状況評価調査表.xlsx");
const QString kBankBook = QStringLiteral("3堤A_劣化状況評価調査表.xlsx");

// What report_dump.py reads from each workbook, in the order given, from one python3 run: starting
// Python with openpyxl costs more than reading a workbook. Empty objects when the run fails.
std::vector<QJsonObject> DumpAll(const QStringList& paths)
{
    int code = 0;
    const QString out = workbook_check::Run(
        "/usr/bin/python3",
        QStringList{
            QStringLiteral("-c"),
            QStringLiteral("import json, sys\n"
                           "sys.path.insert(0, sys.argv[1])\n"
                           "from report_dump import dump\n"
                           "print(json.dumps([dump(p) for p in sys.argv[2:]], ensure_ascii=False))\n"),
            QStringLiteral(KELVOR_SOURCE_DIR "/tests/report/data")} +
            paths,
        &code);
    const QJsonArray books = code == 0 ? QJsonDocument::fromJson(out.toUtf8()).array() : QJsonArray();
    std::vector<QJsonObject> dumps(size_t(paths.size()));
    for (qsizetype k = 0; k < books.size() && k < paths.size(); ++k)
        dumps[size_t(k)] = books[k].toObject();
    return dumps;
}

QJsonObject Dump(const QString& path)
{
    return DumpAll({path}).front();
}

// A workbook's sheet, named by the workbook's path and the sheet's name.
struct BookSheet
{
    QString book;
    QString sheet;
};

// Sheets as photo_sheet_dump.py reads them, in the order given, from one python3 run: their cell texts,
// print areas, breaks and picture anchors, without reading the rest of their workbooks. Empty objects
// when the run fails.
std::vector<QJsonObject> DumpSheets(const std::vector<BookSheet>& sheets)
{
    QStringList args{
        QStringLiteral("-c"),
        QStringLiteral("import json, sys\n"
                       "sys.path.insert(0, sys.argv[1])\n"
                       "from photo_sheet_dump import dump\n"
                       "pairs = zip(sys.argv[2::2], sys.argv[3::2])\n"
                       "print(json.dumps([dump(b, s) for b, s in pairs], ensure_ascii=False))\n"),
        QStringLiteral(KELVOR_SOURCE_DIR "/tests/reservoir")};
    for (const BookSheet& sheet : sheets)
        args << sheet.book << sheet.sheet;
    int code = 0;
    const QString out = workbook_check::Run("/usr/bin/python3", args, &code);
    const QJsonArray read = code == 0 ? QJsonDocument::fromJson(out.toUtf8()).array() : QJsonArray();
    std::vector<QJsonObject> dumps(sheets.size());
    for (qsizetype k = 0; k < read.size() && k < qsizetype(sheets.size()); ++k)
        dumps[size_t(k)] = read[k].toObject();
    return dumps;
}

QJsonObject SheetOf(const QJsonObject& book, const QString& name)
{
    return book.value(QStringLiteral("sheet")).toObject().value(name).toObject();
}

QStringList Breaks(const QJsonObject& sheet)
{
    QStringList ids;
    for (const QJsonValue& id : sheet.value(QStringLiteral("breaks")).toArray())
        ids.append(QString::number(id.toInt()));
    return ids;
}

// The slot of each picture: "A" for the left half of the sheet (columns A to R), "S" for the right one,
// and its anchor row. A picture centred in its box is anchored in a column inside the box.
QStringList ImageSlots(const QJsonObject& sheet)
{
    QStringList places;
    for (const QJsonValue& image : sheet.value(QStringLiteral("images")).toArray()) {
        const QString cell = image.toObject().value(QStringLiteral("cell")).toString();
        // The column letters are what comes before the first digit. Counted by hand: a regular expression
        // made anew for each of a large table's thousands of pictures took a twentieth of that case's CPU.
        qsizetype letterCount = 0;
        while (letterCount < cell.size() && !cell[letterCount].isDigit())
            ++letterCount;
        const QString letters = cell.left(letterCount);
        const bool left = letters.size() == 1 && letters[0] <= QChar('R');
        places.append((left ? QStringLiteral("A") : QStringLiteral("S")) + cell.mid(letters.size()));
    }
    return places;
}

QString Cell(const QJsonObject& sheet, const char* cell)
{
    return sheet.value(QStringLiteral("cells")).toObject().value(QString::fromUtf8(cell)).toString();
}

QString Frame(const QJsonObject& sheet, const QString& cell)
{
    return sheet.value(QStringLiteral("frames")).toObject().value(cell).toString();
}

struct SurveyBooks : ::testing::Test
{
    TempFolder root;
    Project project;

    void SetUp() override { ASSERT_TRUE(rsbook_project::MakeProject(root.path(), project)); }
    QString Out() const { return project.DatedExcelFolder(); }
    QStringList Written() const { return QDir(Out()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    // Writes the project's photos again at 64 x 48, for a case whose checks do not depend on a photo's
    // pixels: slots, breaks, print areas, texts, files and messages. Every row's picture is still read, made
    // and stored, and a picture is never made larger than its photo, so each costs a twenty-fifth of the
    // fixture's pixels (and of the fresh memory the sanitizer makes each of them touch).
    bool ShrinkPhotos() { return list_export::WritePhotoFiles(project.Folders(), QSize(64, 48)); }

    // The survey workbooks written and the bank's printed by LibreOffice; no pages when nothing was written.
    workbook_check::Pdf PrintedBankBook()
    {
        RsBookReport report(project, kTemplate);
        report.folder = Out();
        report.SetProgressFactory([] { return std::make_unique<rsbook_project::StepProgress>(0, nullptr); });
        if (!QDir().mkpath(Out()) || !report.WriteRsBook()) {
            ADD_FAILURE() << report.errorText.toStdString();
            return {};
        }
        const workbook_check::Pdf pdf = workbook_check::ConvertToPdf(Out() + '/' + kBankBook, root.path());
        workbook_check::Keep(pdf.path);
        return pdf;
    }
};

}  // namespace

TEST_F(SurveyBooks, OneWorkbookPerTickedMapWithItsSheetsCellsAndPrintAreas)
{
    ASSERT_TRUE(QDir().mkpath(Out()));
    RsBookReport report(project, kTemplate);
    report.folder = Out();
    rsbook_project::ProgressLog progress;
    report.SetProgressFactory(
        [&] { return std::make_unique<rsbook_project::StepProgress>(0, nullptr, &progress); });
    ASSERT_TRUE(report.WriteRsBook()) << report.errorText.toStdString();
    EXPECT_EQ(report.writtenCount, 2);
    EXPECT_EQ(Written(), (QStringList{kPondBook, kBankBook}));

    const std::vector<QJsonObject> books = DumpAll({Out() + '/' + kBankBook, Out() + '/' + kPondBook});
    const QJsonObject& bank = books[0];
    const QJsonObject& pond = books[1];
    ASSERT_FALSE(bank.isEmpty());
    ASSERT_FALSE(pond.isEmpty());
    QStringList names;
    for (int k = 0; k < RsBookReport::kSheetCount; ++k)
        names.append(QString::fromUtf8(RsBookReport::Sheet(k).name).mid(1));
    EXPECT_EQ(bank.value(QStringLiteral("sheets")).toVariant().toStringList(), names);
    EXPECT_EQ(names.first(), QStringLiteral("目次"));
    EXPECT_EQ(names.last(), QStringLiteral("総括表"));

    // Every header sheet is headed; the summary gets the three texts. An empty ID and name leave one space.
    for (const char* header : {"1-1", "2-1", "3-1", "4-1-1", "4-2-1", "5-1", "6-1", "7-1"}) {
        const QString name = QString::fromUtf8(header);
        EXPECT_EQ(Cell(SheetOf(bank, name), "AB4"), QStringLiteral("T-01 堤A")) << header;
        EXPECT_EQ(Cell(SheetOf(bank, name), "AB5"), QStringLiteral("2024/05/20")) << header;
        EXPECT_EQ(Cell(SheetOf(pond, name), "AB4"), QStringLiteral(" ")) << header;
    }
    const QJsonObject summary = SheetOf(bank, QStringLiteral("総括表"));
    EXPECT_EQ(Cell(summary, "Y3"), QStringLiteral("堤A"));
    EXPECT_EQ(Cell(summary, "Y4"), QStringLiteral("T-01"));
    EXPECT_EQ(Cell(summary, "G4"), QStringLiteral("2024/05/20"));

    // Print areas and page breaks (the zero-based row above each break).
    struct Case
    {
        const char* sheet;
        const char* area;
        QStringList breaks;
    };
    const Case cases[] = {
        {"1-1", "A1:AJ42", {}},           {"4-1表(洪水吐きコンクリート構造)", "A1:BB42", {}},
        {"健全度評価表1", "A1:BA39", {}}, {"総括表", "A1:AJ38", {}},  // the template's own
        {"3-3(写真)", "A1:AJ97", {"50"}},                             // 7 photos: a break at row 51
        {"1-2(写真)", "A1:AJ97", {"50"}},                             // 7 photos: the template's break only
        {"5-2(写真)", "A1:AJ87", {"45"}},  // 3 photos (one row deleted): a break at row 46
        {"4-2-2(写真)", "A1:AJ50", {}},    // 6 photos stay on one page
        {"4-1-2(写真)", "A1:AJ50", {}},    // nothing to list
        {"2-2(写真)", "A1:AJ50", {}},
    };
    for (const Case& c : cases) {
        const QJsonObject sheet = SheetOf(bank, QString::fromUtf8(c.sheet));
        EXPECT_EQ(sheet.value(QStringLiteral("print_area")).toString().remove('$').section('!', -1),
                  QString::fromUtf8(c.area))
            << c.sheet;
        EXPECT_EQ(Breaks(sheet), c.breaks) << c.sheet;
    }
    // Twelve photos on 5-2: the print area reaches the last row of the fifth pair of page 2 (row 90).
    const QJsonObject pondTable5 = SheetOf(pond, QStringLiteral("5-2(写真)"));
    EXPECT_EQ(pondTable5.value(QStringLiteral("print_area")).toString().remove('$').section('!', -1),
              QStringLiteral("A1:AJ90"));
    EXPECT_EQ(Breaks(pondTable5), QStringList{"45"});
    // A table without drawing places no picture for it.
    EXPECT_EQ(ImageSlots(pondTable5).count(QStringLiteral("A18")), 0);

    // 表3: the turned drawing at A5 in its box, then the photos two by two under their descriptions.
    const QJsonObject table3 = SheetOf(bank, QStringLiteral("3-3(写真)"));
    EXPECT_EQ(ImageSlots(table3), (QStringList{"A5", "A25", "S25", "A34", "S34", "A43", "S43", "A52"}));
    const QJsonArray images = table3.value(QStringLiteral("images")).toArray();
    for (int k = 0; k < images.size(); ++k) {
        const QJsonObject image = images[k].toObject();
        const QJsonArray mm = image.value(QStringLiteral("mm")).toArray();
        const QJsonArray offset = image.value(QStringLiteral("offset")).toArray();
        const double boxW = k == 0 ? 160.8 : 80.0, boxH = k == 0 ? 88.4 : 40.8;
        EXPECT_LE(mm[0].toDouble(), boxW + 0.1) << k;
        EXPECT_LE(mm[1].toDouble(), boxH + 0.1) << k;
        // Anchored in the box's first row: the picture ends inside the box.
        EXPECT_LE(offset[1].toDouble() + mm[1].toDouble(), boxH + (k == 0 ? 1.1 : 1.6)) << k;
    }
    // The turned 800 × 400 drawing stands upright: twice as high as wide.
    const QJsonArray figure = images[0].toObject().value(QStringLiteral("mm")).toArray();
    EXPECT_NEAR(figure[1].toDouble() / figure[0].toDouble(), 2.0, 0.05);
    EXPECT_EQ(Cell(table3, "A24"), QStringLiteral("表3 写真1"));
    EXPECT_EQ(Cell(table3, "S42"), QStringLiteral("表3 写真6"));
    EXPECT_EQ(Cell(table3, "A51"), QStringLiteral("表3 写真7"));
    // Page 2 is framed by the writer: both halves of the half-filled pair. The line under the descriptions
    // is their cells' bottom edge, which is also the top of the pictures' boxes.
    for (const char* cell : {"A51", "S51"})
        EXPECT_TRUE(Frame(table3, QString::fromUtf8(cell)).contains('T')) << cell;
    for (const char* cell : {"A51", "S51", "A59", "S59"})
        EXPECT_TRUE(Frame(table3, QString::fromUtf8(cell)).contains('B')) << cell;
    EXPECT_TRUE(Frame(table3, QStringLiteral("AJ55")).contains('R'));

    // 表5: the row whose photo was deleted takes no place; the next photo moves up into its slot.
    const QJsonObject table5 = SheetOf(bank, QStringLiteral("5-2(写真)"));
    EXPECT_EQ(ImageSlots(table5), (QStringList{"A18", "A38", "S38", "A47"}));
    EXPECT_EQ(Cell(table5, "S37"), QStringLiteral("表5 写真16"));
    EXPECT_EQ(Cell(table5, "A46"), QStringLiteral("表5 写真17"));

    // One step per sheet, titled with the map's name.
    EXPECT_EQ(progress.range, 2 * RsBookReport::kSheetCount);
    EXPECT_EQ(progress.steps, 2 * RsBookReport::kSheetCount);
    EXPECT_TRUE(progress.titles.contains(QStringLiteral("帳票出力準備中 - 堤A")));

    // LibreOffice prints the workbook: one page a sheet, two for each photo sheet that grew, no placeholder.
    const workbook_check::Pdf pdf = workbook_check::ConvertToPdf(Out() + '/' + kBankBook, root.path());
    EXPECT_EQ(pdf.pages, RsBookReport::kSheetCount + 3);
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("**")));
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("表3 写真7")));
    workbook_check::Keep(pdf.path);
}

TEST_F(SurveyBooks, ALongPondNamePrintsWholeOnEveryHeaderAndTheSummary)
{
    ReservoirSheet& survey = project.maps.maps[2].reservoir;
    survey.reservoirId = QStringLiteral("T-001");
    survey.reservoirName = QStringLiteral("上の池（うえのいけ）北側堤体下流法面調査区");  // 20 characters
    const workbook_check::Pdf pdf = PrintedBankBook();
    ASSERT_GT(pdf.pages, 0);
    QFile texts(root.file(QStringLiteral("texts.json")));
    ASSERT_TRUE(texts.open(QIODevice::WriteOnly));
    texts.write(QJsonDocument(QJsonArray::fromStringList(
                                  {survey.reservoirId + ' ' + survey.reservoirName, survey.reservoirName}))
                    .toJson());
    texts.close();
    int code = -1;
    const QString out =
        workbook_check::Run("/usr/bin/python3",
                            {QStringLiteral(KELVOR_SOURCE_DIR "/tests/report/data/printed_texts_check.py"),
                             pdf.path, texts.fileName()},
                            &code);
    ASSERT_EQ(code, 0) << out.toStdString();
    const QJsonObject result = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_TRUE(result["missing"].toArray().isEmpty()) << out.toStdString();
    EXPECT_TRUE(result["overlaps"].toArray().isEmpty()) << out.toStdString();
    // Each of the eight header sheets and the summary prints the whole name.
    const QString printed = pdf.text.simplified().remove(u' ');
    EXPECT_GE(printed.count(survey.reservoirName), 9) << pdf.text.toStdString();
}

namespace {

// The words of one printed page with their boxes, as pdftotext reads them.
QString PrintedWords(const QString& pdf, int page)
{
    return workbook_check::Run("pdftotext", {"-enc", "UTF-8", "-bbox", "-f", QString::number(page), "-l",
                                             QString::number(page), pdf, "-"});
}

// Where a word prints on the page of `words` (PrintedWords), in points from the page's top left.
QRectF PrintedWord(const QString& words, const QString& word)
{
    const QRegularExpression pattern(
        QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">%1</word>")
            .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch m = pattern.match(words);
    if (!m.hasMatch())
        return {};
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

// The page's width in points from PrintedWords; 0 when it is not told.
double PrintedPageWidth(const QString& words)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\"")).match(words);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

bool IsDark(const QImage& page, int x, int y)
{
    const QRgb c = page.pixel(x, y);
    return qRed(c) < 128 && qGreen(c) < 128 && qBlue(c) < 128;
}

}  // namespace

// The headings of an evaluation table print inside their cells, clear of the borders on either side, in
// LibreOffice, which sets the form's face in a wider substitute.
TEST_F(SurveyBooks, TheTableHeadingsPrintClearOfTheirCellBorders)
{
    const workbook_check::Pdf pdf = PrintedBankBook();
    ASSERT_GT(pdf.pages, 1);
    // Page 2: the first header sheet and its table. The page is drawn at 300 dpi in the band of rows that
    // holds the headings, across its whole width: a whole page at that resolution is 35 MB of pixels.
    constexpr int kDpi = 300;
    const double px = kDpi / 72.0;
    const int clearance = int(0.3 / 25.4 * kDpi);  // 0.3 mm
    const QString words = PrintedWords(pdf.path, 2);
    const char* const headings[] = {"点検項目", "変状の状況", "評価(a・b・c)", "備考"};
    QRectF printed;
    for (const char* heading : headings) {
        const QRectF word = PrintedWord(words, QString::fromUtf8(heading));
        ASSERT_FALSE(word.isEmpty()) << heading;
        printed |= word;
    }
    const int bandTop = std::max(0, int(printed.top() * px) - 40);
    const int bandHeight = int(printed.bottom() * px) + 40 - bandTop;
    const int pageWidth = int(std::ceil(PrintedPageWidth(words) * px));
    ASSERT_GT(pageWidth, 0);
    const QString png = root.file(QStringLiteral("header"));
    int code = -1;
    workbook_check::Run(
        "pdftoppm",
        {"-r", QString::number(kDpi), "-png", "-f", "2", "-l", "2", "-x", "0", "-y", QString::number(bandTop),
         "-W", QString::number(pageWidth), "-H", QString::number(bandHeight), "-singlefile", pdf.path, png},
        &code);
    ASSERT_EQ(code, 0);
    const QImage page = QImage(png + ".png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    for (const char* heading : headings) {
        const QRectF word = PrintedWord(words, QString::fromUtf8(heading));
        const QRect band(int(word.left() * px), int(word.top() * px) - bandTop, int(word.width() * px),
                         int(word.height() * px));
        // Between the cell's top border and the text only the side borders are dark.
        const int above = band.top() - 3;
        const int middle = band.center().x();
        int left = middle, right = middle;
        while (left > 0 && !IsDark(page, left, above))
            --left;
        while (right < page.width() - 1 && !IsDark(page, right, above))
            ++right;
        ASSERT_GT(left, 0) << heading;
        ASSERT_LT(right, page.width() - 1) << heading;
        // The text's ink between them.
        int inkLeft = right, inkRight = left;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = left + 1; x < right; ++x) {
                if (IsDark(page, x, y))
                    inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
            }
        }
        ASSERT_LE(inkLeft, inkRight) << heading;
        EXPECT_GE(inkLeft - left, clearance) << heading;
        EXPECT_GE(right - inkRight, clearance) << heading;
    }
}

// The photo pictures made on several threads give the same books, part for part, as on one.
TEST_F(SurveyBooks, BooksMadeOnManyThreadsAreTheBooksMadeOnOne)
{
    QJsonObject parts[2][2];
    for (const int threads : {1, 4}) {
        const QString out = root.file(QStringLiteral("threads%1").arg(threads));
        ASSERT_TRUE(QDir().mkpath(out));
        RsBookReport report(project, kTemplate);
        report.folder = out;
        report.pictureThreads = threads;
        ASSERT_TRUE(report.WriteRsBook()) << report.errorText.toStdString();
        for (const int book : {0, 1})
            parts[threads == 1 ? 0 : 1][book] =
                workbook_check::PartDigests(out + '/' + (book ? kBankBook : kPondBook));
    }
    for (const int book : {0, 1}) {
        EXPECT_GE(workbook_check::PictureCount(parts[0][book]), book ? 10 : 5);
        EXPECT_EQ(parts[1][book], parts[0][book]);
    }
}

TEST_F(SurveyBooks, ADrawingNamedOutsideTheImageFolderIsNeverPutIntoTheWorkbook)
{
    // A received project names drawings that lie outside its image folder: climbing out of it, and by an
    // absolute path. The files are there and readable, but the tables get no drawing.
    const QString outside = root.path() + QStringLiteral("/outside/");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::copy(project.folder + QStringLiteral("image/") + rsbook_project::kFigure,
                            outside + QStringLiteral("private.png")));
    ReservoirSheet& survey = project.maps.maps[2].reservoir;
    ASSERT_EQ(survey.reservoirName, QStringLiteral("堤A"));
    const QString climbing = QStringLiteral("../../outside/private.png");
    ASSERT_TRUE(QFileInfo(project.folder + QStringLiteral("image/") + climbing).isFile());
    survey.items[2].pictureFile = climbing;
    survey.items[5].pictureFile = outside + QStringLiteral("private.png");
    // Only the bank's workbook is read: the pond's, without drawings, is not written.
    project.maps.maps.front().reservoir.includeInBook = 0;

    ASSERT_TRUE(QDir().mkpath(Out()));
    RsBookReport report(project, kTemplate);
    report.folder = Out();
    report.SetProgressFactory([] { return std::make_unique<rsbook_project::StepProgress>(0, nullptr); });
    ASSERT_TRUE(report.WriteRsBook()) << report.errorText.toStdString();
    const QJsonObject bank = Dump(Out() + '/' + kBankBook);
    ASSERT_FALSE(bank.isEmpty());
    // Only the photos are placed: no drawing at A5 of table 3 or at A18 of table 5.
    EXPECT_EQ(ImageSlots(SheetOf(bank, QStringLiteral("3-3(写真)"))),
              (QStringList{"A25", "S25", "A34", "S34", "A43", "S43", "A52"}));
    EXPECT_EQ(ImageSlots(SheetOf(bank, QStringLiteral("5-2(写真)"))), (QStringList{"A38", "S38", "A47"}));
}

// A drawing reached through a symbolic link is placed only when the link stays inside the project: a link
// named like a drawing, or the image folder itself a link, to a picture elsewhere is never followed.
TEST_F(SurveyBooks, ADrawingLinkedFromOutsideTheProjectIsNeverPutIntoTheWorkbook)
{
    const QString images = project.folder + QStringLiteral("image/");
    const QString outside = root.path() + QStringLiteral("/outside/");
    const QString kept = project.folder + QStringLiteral("drawings/");
    for (const QString& folder : {outside, kept}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(images + rsbook_project::kFigure, folder + QStringLiteral("plan.png")));
    }
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("plan.png"), images + QStringLiteral("outside.png")));
    ASSERT_TRUE(QFile::link(kept + QStringLiteral("plan.png"), images + QStringLiteral("inside.png")));
    ReservoirSheet& survey = project.maps.maps[2].reservoir;
    survey.items[2].pictureFile = QStringLiteral("outside.png");  // drawn at A5 of 3-3
    survey.items[5].pictureFile = QStringLiteral("inside.png");   // drawn at A18 of 5-2
    // The drawings keep their size; only the photos beside them shrink.
    ASSERT_TRUE(ShrinkPhotos());
    // Only the bank's workbook is read: the pond's, without drawings, is not written.
    project.maps.maps.front().reservoir.includeInBook = 0;

    // Writes the bank's workbook and moves it to `kept`, so that both runs' workbooks are read at the end.
    const auto write = [&](const QString& kept) {
        QDir(Out()).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(Out()));
        RsBookReport report(project, kTemplate);
        report.folder = Out();
        report.SetProgressFactory([] { return std::make_unique<rsbook_project::StepProgress>(0, nullptr); });
        EXPECT_TRUE(report.WriteRsBook()) << report.errorText.toStdString();
        EXPECT_TRUE(QFile::rename(Out() + '/' + kBankBook, kept));
    };
    const QString linkedPicture = root.file(QStringLiteral("linked-picture.xlsx"));
    const QString linkedFolder = root.file(QStringLiteral("linked-folder.xlsx"));
    write(linkedPicture);

    // The image folder itself a link to a folder outside the project that holds the same names.
    ASSERT_TRUE(QDir().rename(images, project.folder + QStringLiteral("image-moved")));
    ASSERT_TRUE(QFile::copy(outside + QStringLiteral("plan.png"), outside + QStringLiteral("inside.png")));
    ASSERT_TRUE(QFile::link(outside, project.folder + QStringLiteral("image")));
    write(linkedFolder);

    // Only the two tables' sheets are read, from both workbooks.
    const QString table3 = QStringLiteral("3-3(写真)"), table5 = QStringLiteral("5-2(写真)");
    const std::vector<QJsonObject> sheets = DumpSheets(
        {{linkedPicture, table3}, {linkedPicture, table5}, {linkedFolder, table3}, {linkedFolder, table5}});
    const auto drawings = [&](size_t book) {
        EXPECT_FALSE(sheets[2 * book].isEmpty());
        EXPECT_FALSE(sheets[2 * book + 1].isEmpty());
        return std::make_pair(ImageSlots(sheets[2 * book]).contains("A5"),
                              ImageSlots(sheets[2 * book + 1]).contains("A18"));
    };
    EXPECT_EQ(drawings(0), std::make_pair(false, true));
    EXPECT_EQ(drawings(1), std::make_pair(false, false));
}

TEST_F(SurveyBooks, AFailedPhotoKeepsItsPlaceAndThePagingGoesOn)
{
    ASSERT_TRUE(ShrinkPhotos());
    // Photo 3 cannot be read: its frame stays empty, and the sheet still breaks after its first page.
    QFile damaged(project.PhotoFolder() + PhotoFileName(3));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a picture");
    damaged.close();
    // The pond's table 5 gets a thirteenth photo: a third page, which needs a break of its own.
    ASSERT_EQ(project.maps.maps.front().name, QStringLiteral("池"));
    rsbook_project::AddRows(project.maps.maps.front().reservoir.items[5], {13}, "池");
    ASSERT_TRUE(QDir().mkpath(Out()));
    RsBookReport report(project, kTemplate);
    report.folder = Out();
    ASSERT_TRUE(report.WriteRsBook()) << report.errorText.toStdString();
    // Only the two sheets are read.
    const std::vector<QJsonObject> sheets =
        DumpSheets({{Out() + '/' + kBankBook, QStringLiteral("3-3(写真)")},
                    {Out() + '/' + kPondBook, QStringLiteral("5-2(写真)")}});
    const QJsonObject& table3 = sheets[0];
    EXPECT_EQ(ImageSlots(table3), (QStringList{"A5", "A25", "S25", "S34", "A43", "S43", "A52"}));
    EXPECT_EQ(Cell(table3, "A33"), QStringLiteral("表3 写真3"));
    EXPECT_EQ(Breaks(table3), QStringList{"50"});
    EXPECT_EQ(table3.value(QStringLiteral("print_area")).toString().remove('$').section('!', -1),
              QStringLiteral("A1:AJ97"));

    const QJsonObject& pondTable5 = sheets[1];
    EXPECT_EQ(Breaks(pondTable5), (QStringList{"45", "90"}));
    EXPECT_EQ(pondTable5.value(QStringLiteral("print_area")).toString().remove('$').section('!', -1),
              QStringLiteral("A1:AJ130"));
}

TEST_F(SurveyBooks, NothingTickedWritesNothing)
{
    for (LocationMap& map : project.maps.maps)
        map.reservoir.includeInBook = 0;
    RsBookReport report(project, kTemplate);
    report.folder = Out();
    EXPECT_TRUE(report.WriteRsBook());
    EXPECT_EQ(report.writtenCount, 0);
    EXPECT_TRUE(report.errorText.isEmpty());
    EXPECT_TRUE(Written().isEmpty());
}

TEST_F(SurveyBooks, FailuresAndCancelAreToldAndKeepEarlierWorkbooks)
{
    ASSERT_TRUE(ShrinkPhotos());
    ASSERT_TRUE(QDir().mkpath(Out()));
    const QString bankPath = Out() + '/' + kBankBook;
    struct Case
    {
        const char* what;
        QString templatePath;
        int atStep;  // the progress step at which the action runs
        std::function<void(rsbook_project::StepProgress&)> action;
        QString message;      // how errorText begins
        QString named;        // the file errorText ends with
        QStringList written;  // the workbooks in the folder afterwards
    };
    const QString cannotWrite = QStringLiteral("Excelが出力できませんでした。");
    const Case cases[] = {
        {"a missing template",
         root.file(QStringLiteral("none.xlsx")),
         0,
         nullptr,
         QStringLiteral("Excelのひな形ファイルを読み込めません。"),
         QStringLiteral("none.xlsx"),
         {}},
        // The second workbook's target becomes a folder before the run reaches it: the pre-check says so.
        {"a target that cannot be written",
         kTemplate,
         5,
         [&](rsbook_project::StepProgress&) { QDir().mkpath(bankPath); },
         cannotWrite,
         kBankBook,
         {kPondBook}},
        // The target becomes a folder while its sheets are written: the final write fails and is told.
        {"a final write that fails",
         kTemplate,
         RsBookReport::kSheetCount + 5,
         [&](rsbook_project::StepProgress&) { QDir().mkpath(bankPath); },
         cannotWrite,
         kBankBook,
         {kPondBook}},
        // Cancel pressed while the second workbook's first photo sheet is written: that workbook is not
        // written, the first stays.
        {"a cancel",
         kTemplate,
         RsBookReport::kSheetCount + 3,
         [](rsbook_project::StepProgress& p) { p.cancelled = true; },
         QStringLiteral("Excel出力がキャンセルされました。"),
         QString(),
         {kPondBook}},
    };
    for (const Case& c : cases) {
        QDir(Out()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Out()));
        RsBookReport report(project, c.templatePath);
        report.folder = Out();
        report.SetProgressFactory(
            [&] { return std::make_unique<rsbook_project::StepProgress>(c.atStep, c.action); });
        EXPECT_FALSE(report.WriteRsBook()) << c.what;
        EXPECT_TRUE(report.errorText.startsWith(c.message))
            << c.what << ": " << report.errorText.toStdString();
        EXPECT_TRUE(report.errorText.endsWith(c.named)) << c.what << ": " << report.errorText.toStdString();
        EXPECT_EQ(report.writtenCount, int(c.written.size())) << c.what;
        EXPECT_EQ(Written(), c.written) << c.what;
    }
}

namespace {

// Gives the pond's table 5 `rows` photo rows, taking the project's photos in turn.
void FillPondTable(Project& project, int rows)
{
    ReservoirItem& table = project.maps.maps.front().reservoir.items[5];
    table.photoRows.clear();
    for (int k = 0; k < rows; ++k) {
        const int id = 1 + k % list_export::kPhotoCount;
        table.photoRows.push_back({id, QStringLiteral("行%1 写真%2").arg(k + 1).arg(id), 0});
    }
    for (LocationMap& map : project.maps.maps)
        map.reservoir.includeInBook = map.name == QStringLiteral("池") ? 1 : 0;
}

}  // namespace

// A table of 2,000 photos: every photo on its page, a page break every ten photos after the first page.
TEST_F(SurveyBooks, ATableOfTwoThousandPhotosPrintsEveryOne)
{
    constexpr int kRows = 2000;
    FillPondTable(project, kRows);
    // The table's slots, breaks and texts do not depend on a photo's size.
    ASSERT_TRUE(ShrinkPhotos());
    ASSERT_TRUE(QDir().mkpath(Out()));
    RsBookReport report(project, kTemplate);
    report.folder = Out();
    ASSERT_TRUE(report.WriteRsBook()) << report.errorText.toStdString();
    EXPECT_EQ(Written(), QStringList{kPondBook});
    const QJsonObject table5 = DumpSheets({{Out() + '/' + kPondBook, QStringLiteral("5-2(写真)")}}).front();
    const QStringList places = ImageSlots(table5);
    EXPECT_EQ(places.size(), kRows);
    // Table 5 holds two photos on its first page and ten on each later one.
    EXPECT_EQ(Breaks(table5).size(), (kRows - 2 + 9) / 10);
    EXPECT_EQ(Cell(table5, "A37"), QStringLiteral("行1 写真1"));
    // The last pair: 999 pairs after the first, nine rows each, from row 38.
    EXPECT_TRUE(places.contains(QStringLiteral("S") + QString::number(38 + 9 * (kRows / 2 - 1))));
}

// キャンセル pressed just before a table of 2,000 photos is seen at its first photo, not after the table.
TEST_F(SurveyBooks, ACancelIsSeenWithinATable)
{
    constexpr int kRows = 2000;
    FillPondTable(project, kRows);
    ASSERT_TRUE(QDir().mkpath(Out()));
    const QString earlier = Out() + '/' + kPondBook;
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier workbook");
    }
    RsBookReport report(project, kTemplate);
    report.folder = Out();
    // The step before the table's sheet ("#5-2(写真)", the fifteenth) ends with the cancel.
    report.SetProgressFactory([] {
        return std::make_unique<rsbook_project::StepProgress>(
            14, [](rsbook_project::StepProgress& p) { p.cancelled = true; });
    });
    EXPECT_FALSE(report.WriteRsBook());
    EXPECT_EQ(report.errorText, QStringLiteral("Excel出力がキャンセルされました。"));
    // Only the pictures the workers had in hand were made, not the table's 2,000.
    EXPECT_LT(report.Cache().NextNumber(), 200);
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("an earlier workbook"));
}

// A table's later pages cost a reader the cells of their frame lines and little more: every pair adds its
// two description boxes and the side cells of its picture rows (some 37 cells a photo, where a box drawn
// round each picture took 66 and a filled one 160), one picture, no merged range and no cell format, so a
// table of 16,000 photos stays within what openpyxl and LibreOffice load. The frame still shows every
// line it showed: each description boxed, each picture boxed under it, both halves of the last pair.
TEST_F(SurveyBooks, ALongTableCostsAReaderItsFrameLinesAndNoMore)
{
    // Table 5: two photos on the template's page, then pages of five pairs from row 46, nine rows a pair.
    constexpr int kFirstDescription = 46;
    ASSERT_TRUE(ShrinkPhotos());
    ASSERT_TRUE(QDir().mkpath(Out()));
    struct Read
    {
        int rows;
        QJsonObject sheet;
    };
    std::vector<Read> reads;
    for (const int rows : {101, 300}) {
        FillPondTable(project, rows);
        RsBookReport report(project, kTemplate);
        report.folder = Out();
        ASSERT_TRUE(report.WriteRsBook()) << report.errorText.toStdString();
        const QString book = Out() + QStringLiteral("/%1-").arg(rows) + kPondBook;
        QFile::remove(book);
        ASSERT_TRUE(QFile::rename(Out() + '/' + kPondBook, book));
        const int pairs = (rows - 2 + 1) / 2;
        int code = 0;
        const QString out =
            workbook_check::Run("/usr/bin/python3",
                                {QStringLiteral(KELVOR_SOURCE_DIR "/tests/reservoir/photo_sheet_lines.py"),
                                 book, QStringLiteral("5-2(写真)"), QString::number(kFirstDescription - 1),
                                 QString::number(kFirstDescription + 9 * pairs - 1)},
                                &code);
        ASSERT_EQ(code, 0) << out.toStdString();
        reads.push_back({rows, QJsonDocument::fromJson(out.toUtf8()).object()});
    }

    const std::string full(36, '-'), none(36, ' ');
    const std::string sides = "|" + std::string(17, ' ') + "|" + std::string(17, ' ') + "|";
    for (const Read& read : reads) {
        EXPECT_EQ(read.sheet.value(QStringLiteral("images")).toInt(), read.rows) << read.rows;
        // Row by row from the line above page 2's first description to the last pair's last picture row.
        for (const QJsonValue& value : read.sheet.value(QStringLiteral("lines")).toArray()) {
            const QJsonArray line = value.toArray();
            const int row = line[0].toInt();
            const int inPair = (row - kFirstDescription + 9) % 9;  // 0 the description, 1..8 its pictures
            // A line under the row above a description and under the description; none across the pictures.
            const bool underDrawn = inPair == 0 || inPair == 8;
            EXPECT_EQ(line[1].toString().toStdString(), underDrawn ? full : none)
                << read.rows << " row " << row;
            if (row >= kFirstDescription) {
                EXPECT_EQ(line[2].toString().toStdString(), sides) << read.rows << " row " << row;
            }
        }
    }
    // What a photo adds, from the shorter table to the longer one.
    const QJsonObject& shorter = reads[0].sheet;
    const QJsonObject& longer = reads[1].sheet;
    const int added = reads[1].rows - reads[0].rows;
    const auto grown = [&](const char* what) {
        return longer.value(QString::fromUtf8(what)).toInt() - shorter.value(QString::fromUtf8(what)).toInt();
    };
    EXPECT_LE(grown("cells"), 40 * added);
    EXPECT_EQ(grown("merges"), 0);
    EXPECT_EQ(grown("formats"), 0);
}
