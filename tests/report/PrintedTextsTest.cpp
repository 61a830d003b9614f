// The texts of the location-map workbooks as a client prints them: a project with long, realistic texts
// written as the cover, the map sheets and the ledger in each of its layouts, printed by LibreOffice; every
// text put into a cell is found whole in the printed text and no two printed lines share area.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ReportProject.h"
#include "WorkbookCheck.h"
#include "report/ReportTexts.h"

namespace {

using report_test::ReportProject;

const QString kSiteName =
    QStringLiteral("国道12号改良工事（第2工区）北側護岸災害復旧工事その2");  // 30 characters
const QString kComment = QStringLiteral(
    "右岸護岸の崩落箇所を上流側から撮影した。\r\n"
    "延長20m、高さ3mにわたり護岸ブロックが流失している。\r\n"
    "応急対策として大型土のうを設置済み。");

struct Workbook
{
    const char* name;
    int mapLayout;  // 0 V, 1 H, 2 A3
    int ledgerLayout;
    int photos;
};

const Workbook kRuns[] = {
    {"V map, ledger V", 0, 0, 4},      {"V map, ledger V6", 0, 1, 7}, {"H map, ledger H", 1, 2, 3},
    {"H map, ledger H6", 1, 3, 7},     {"H map, ledger H1", 1, 4, 2}, {"V map, ledger V3x4", 0, 5, 13},
    {"A3 map, photo list", 2, -1, 40},
};

void FillTexts(Project& project)
{
    project.headerValues.texts[0] = kSiteName + QStringLiteral(" 写真位置図");
    project.headerValues.texts[1] = QStringLiteral("北海道開発局 札幌開発建設部 岩見沢道路事務所");
    project.headerValues.texts[2] = QStringLiteral("株式会社 北央建設 現場代理人 佐々木 健太郎");
    project.headerValues.texts[3] = QStringLiteral("令和6年8月17日 午前10時30分頃");
    project.headerValues.texts[4] = QStringLiteral("令和6年8月19日");
    LocationMap& map = project.maps.maps[0];
    map.name = kSiteName;
    map.itemValues.texts = {
        QStringLiteral("河川災害 護岸工 ブロック積"), QStringLiteral("一級河川 石狩川水系 幾春別川 右岸"),
        QStringLiteral("岩見沢市栄町3丁目 右岸 12k+300 付近"),
        QStringLiteral("護岸ブロック流失 延長20m\r\n基礎部洗掘 深さ1.5m\r\n背面土砂の吸出し")};
    for (PlacedPhoto& entry : map.photos.entries)
        entry.comment = kComment;
}

// The texts each cell of the workbook received, as they must print.
QStringList ExpectedTexts(const Project& project, const Workbook& run)
{
    const LocationMap& map = project.maps.maps[0];
    const QStringList items(map.itemValues.texts.begin(), map.itemValues.texts.begin() + 3);
    QStringList texts(project.headerValues.texts.begin(), project.headerValues.texts.end());
    texts << map.name;
    if (run.mapLayout != 2)
        texts << items << DamageSummaryLines(map.itemValues.texts[3]);
    if (run.ledgerLayout >= 0) {
        texts << items;
        // The comment as the ledger prints it: its lines in order, carriage returns aside.
        texts << QString(kComment).remove(u'\r');
    }
    texts.removeAll(QString());
    return texts;
}

QString Described(const QJsonArray& list)
{
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

TEST(PrintedTexts, EveryTextOfTheLocationMapWorkbooksPrintsWholeAndApart)
{
    TempFolder printed;
    QStringList books;
    QList<QStringList> expected;
    QString outsideNote;
    for (int i = 0; i < int(std::size(kRuns)); ++i) {
        const Workbook& run = kRuns[i];
        SCOPED_TRACE(run.name);
        ReportProject f;
        f.AddPhotos(run.photos);
        f.AddPictureMap(QStringLiteral("配置"), run.photos);
        FillTexts(f.project);
        ReportOutputOptions& o = f.project.outputOptions;
        o.outputCover = 1;
        o.outputMapSheets = 1;
        o.mapLayout = run.mapLayout;
        o.placePhotos = 1;
        o.placePhotoComments = 1;
        o.outputLedger = run.ledgerLayout >= 0 ? 1 : 0;
        o.ledgerLayout = std::max(run.ledgerLayout, 0);
        o.outputPhotoList = run.ledgerLayout < 0 ? 1 : 0;
        o.listOriginalFileName = 1;
        LocationMapReport report(f.project, report_test::kTemplate);
        ASSERT_EQ(report.Run(f.Out()), LocationMapReport::kDone);
        if (run.mapLayout == 2)
            outsideNote = report.OutsidePrintNote();
        const QString book = printed.file(QStringLiteral("texts%1.xlsx").arg(i));
        ASSERT_TRUE(QFile::copy(f.Book(report.MakeReportFileName(0)), book));
        books << book;
        expected << ExpectedTexts(f.project, run);
    }

    // The A3 sheet holds 36 photos around its map; the other four lie right of its print area, and the
    // run says which.
    EXPECT_EQ(outsideNote.toStdString(),
              QStringLiteral(
                  "写真位置図「%1」の写真4枚（No.37、No.38、No.39、No.40）は印刷範囲の外に配置されています。")
                  .arg(kSiteName)
                  .toStdString());

    workbook_check::ConvertAllToPdf(books, printed.path());
    for (int i = 0; i < int(std::size(kRuns)); ++i) {
        SCOPED_TRACE(kRuns[i].name);
        const QString pdf = printed.file(QStringLiteral("texts%1.pdf").arg(i));
        workbook_check::Keep(books[i]);
        workbook_check::Keep(pdf);
        QFile texts(printed.file(QStringLiteral("texts%1.json").arg(i)));
        ASSERT_TRUE(texts.open(QIODevice::WriteOnly));
        texts.write(QJsonDocument(QJsonArray::fromStringList(expected[i])).toJson());
        texts.close();
        int code = -1;
        const QString out = workbook_check::Run(
            "/usr/bin/python3",
            {QStringLiteral(KELVOR_TEST_DATA_DIR "/printed_texts_check.py"), pdf, texts.fileName()}, &code);
        ASSERT_EQ(code, 0) << out.toStdString();
        const QJsonObject result = QJsonDocument::fromJson(out.toUtf8()).object();
        EXPECT_GT(result["pages"].toInt(), 1);
        EXPECT_TRUE(result["missing"].toArray().isEmpty())
            << Described(result["missing"].toArray()).toStdString();
        EXPECT_TRUE(result["overlaps"].toArray().isEmpty())
            << Described(result["overlaps"].toArray()).toStdString();
    }
}

}  // namespace
