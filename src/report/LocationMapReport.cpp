// The run of the location-map report: the workbooks of the ticked maps, the cover, and the file names.
#include "report/LocationMapReport.h"

#include <QDir>
#include <algorithm>
#include <functional>

#include "fe/AppFolders.h"
#include "fe/ListedItems.h"
#include "fe/PumpMessages.h"
#include "report/ReportTexts.h"

// These texts sit outside the anonymous namespace so that the header's extern declarations reach
// them; ResultMessage shows the failure text only when errorText is empty.
const char* const kReportFailedText = "Excel出力に失敗しました。";
const char* const kReportCancelledText = "Excel出力がキャンセルされました。";
const char* const kReportWebSourceText = "出典：地理院タイルに写真位置を追記して掲載";

namespace {

// This is the progress window's title; the cover appends " - 表紙" and each map appends " - " and
// its name when it has one.
const char* const kProgressTitle = "帳票出力準備中";
// Every map's workbook is probed with this sheet before it is written, so the template must hold it.
const char* const kProbeSheet = "#写真位置図V";

bool IsTicked(const LocationMap& map)
{
    // Any nonzero outputFlag counts as ticked, so every check of a map's tick in the run goes
    // through this one test.
    return map.outputFlag != 0;
}

}  // namespace

LocationMapReportProject::LocationMapReportProject(const Project& source) : project(source)
{
    // Only the run's own copy loses its selection, so the marks are drawn unselected while the
    // caller's Project keeps what the user selected.
    project.photos.ClearSelection();
}

// LocationMapReportProject is listed first among the bases, so it is built first and photoSource
// exists before CExcelReportWriter is handed its address.
LocationMapReport::LocationMapReport(const Project& source, const QString& templatePath)
    : LocationMapReportProject(source), CExcelReportWriter(&photoSource), m_templatePath(templatePath)
{
}

QString LocationMapReport::DefaultTemplatePath()
{
    const QString exe = fe::GetShippedFolder();
    // When the shipped folder is unknown, the caller gets an empty path rather than a path
    // relative to the working folder.
    return exe.isEmpty() ? QString() : QDir(exe).filePath(QStringLiteral("Systems/report.xlsx"));
}

QString LocationMapReport::ResultMessage(int result) const
{
    // kDone and kContinue fall through to an empty message.
    if (result == kCancelled)
        return QString::fromUtf8(kReportCancelledText);
    if (result == kFailed)
        return errorText.isEmpty() ? QString::fromUtf8(kReportFailedText) : errorText;
    return QString();
}

std::vector<int> LocationMapReport::NumberPrintingMaps() const
{
    const ReportOutputOptions& options = project.outputOptions;
    std::vector<int> maps;
    // With the cover as the only output, the list stays empty even when maps are ticked.
    if (!options.outputMapSheets && !options.outputLedger && !options.outputPhotoList)
        return maps;
    // The indexes are 0-based positions in project.maps, the same ones MakeReportFileName and the
    // sheet writers take.
    for (int i = 0; i < project.maps.Count(); ++i)
        if (IsTicked(project.maps.maps[size_t(i)]))
            maps.push_back(i);
    return maps;
}

QString LocationMapReport::OutsidePrintNote() const
{
    // A few maps with a few photos each keep the message on the screen however many lie outside.
    constexpr qsizetype kNamedMaps = 5;
    constexpr qsizetype kNamedPhotos = 5;
    QStringList lines;
    for (const auto& [mapName, numbers] : m_outsidePrint) {
        // Lines are added only for the first five maps in the order they were written.
        if (lines.size() == kNamedMaps)
            break;
        lines.append(QStringLiteral("写真位置図「%1」の写真%2枚（%3）は印刷範囲の外に配置されています。")
                         .arg(mapName)
                         .arg(numbers.size())
                         .arg(fe::NameFirstItems(numbers, u"、", kNamedPhotos)));
    }
    // This is measured before the extra line is appended, so with 7 maps listed, 5 are named and
    // more is 2.
    if (const qsizetype more = qsizetype(m_outsidePrint.size()) - lines.size(); more > 0)
        lines.append(QStringLiteral("ほかの写真位置図%1面にも、印刷範囲の外に配置された写真があります。").arg(more));
    // When no photo lay outside, this returns an empty string.
    return lines.join(u'\n');
}

QString LocationMapReport::MakeReportFileName(int mapIndex) const
{
    const QString prefix = project.outputOptions.fileNamePrefix;
    // Any index outside the list, such as the -1 that Run and WriteCoverOnly pass, names the cover
    // workbook.
    if (!project.maps.IsValidIndex(mapIndex))
        return prefix + QStringLiteral("表紙.xlsx");
    const LocationMap& map = project.maps.maps[size_t(mapIndex)];
    // With prefix "P_" and mapIndex 2, the name begins "P_3" and ends ".xlsx", with the map's
    // FileNamePart between them.
    return prefix + QString::number(mapIndex + 1) + FileNamePart(map.name) + QStringLiteral(".xlsx");
}

void LocationMapReport::PutNamedCell(const QString& placeholder, const QString& text)
{
    PutFittedText(placeholder, text);
}

void LocationMapReport::SetProgressTitle(const QString& title)
{
    // Progress() can be null when no window is open, so these three helpers then do nothing.
    if (Progress())
        Progress()->SetTitle(title);
}

void LocationMapReport::SetProgressDoing(const QString& doing)
{
    if (Progress())
        Progress()->SetDoing(doing);
}

void LocationMapReport::AdvanceProgress()
{
    if (Progress())
        Progress()->Advance();
}

int LocationMapReport::Run(const QString& outputFolder)
{
    // Per-run state is reset first so that a second Run on the same object does not carry over an
    // old error, count or note.
    errorText.clear();
    writtenCount = 0;
    m_outsidePrint.clear();
    const ReportOutputOptions& options = project.outputOptions;
    // The total counts the cover once and each wanted sheet of each ticked map once. With the
    // cover, two ticked maps, and map sheets plus ledgers chosen, that is 1 + 2×2 = 5, matching
    // the AdvanceProgress calls.
    int steps = options.outputCover ? 1 : 0;
    for (const LocationMap& map : project.maps.maps) {
        if (IsTicked(map))
            steps += int(options.outputMapSheets != 0) + int(options.outputLedger != 0) +
                     int(options.outputPhotoList != 0);
    }
    folder = outputFolder;
    QDir().mkpath(folder);
    // A nonzero result from reading the settings turns the proxy off for tile downloads.
    if (proxy.ReadRegistry() != 0)
        proxy.SetEnabled(false);

    OpenProgress(steps);
    int result = WriteReportSheets();
    // Sheets left in a workbook that no map wrote (the cover of a run whose maps added nothing).
    if (result == kDone && writtenCount == 0 && HasBook() && Book().PageTotalCount() > 0) {
        SetProgressDoing(QStringLiteral("「%1」を保存しています").arg(MakeReportFileName(-1)));
        result = OutputResult(OutputFile(MakeReportFileName(-1)));
    }
    // Release and CloseProgress run on every result, after any final save.
    Release();
    CloseProgress();
    return result;
}

int LocationMapReport::WriteReportSheets()
{
    // The run fails before opening any workbook when there is no picture folder.
    if (!HasPictureFolder())
        return kFailed;
    const ReportOutputOptions& options = project.outputOptions;
    const bool anyMapOutput = options.outputMapSheets || options.outputLedger || options.outputPhotoList;
    const bool anyTicked = std::any_of(project.maps.maps.begin(), project.maps.maps.end(), IsTicked);
    // The cover goes alone into its own workbook when no map would add sheets. With the cover off
    // and nothing to write, the loop below finds nothing and the run ends as kDone.
    if (options.outputCover && (!anyMapOutput || !anyTicked))
        return WriteCoverOnly();
    for (int i = 0; i < project.maps.Count(); ++i) {
        if (!IsTicked(project.maps.maps[size_t(i)]))
            continue;
        // A cancel stops the run before the next workbook; one that came while a workbook was being saved
        // stopped that workbook (OutputFile), the earlier file of its name kept.
        PumpMessages();
        if (Cancelled())
            return kCancelled;
        // The first map that does not finish stops the run, and the files of the maps before it
        // stay written.
        const int result = WriteMapWorkbook(i);
        if (result != kDone)
            return result;
    }
    return kDone;
}

int LocationMapReport::WriteCoverOnly()
{
    // Each step is checked: a cover that was not written is a failure, not a finished run.
    if (StartFromTemplate(m_templatePath) != 0 || WriteCoverSheet() != kDone)
        return kFailed;
    SetProgressDoing(QStringLiteral("「%1」を保存しています").arg(MakeReportFileName(-1)));
    return OutputResult(OutputFile(MakeReportFileName(-1)));
}

int LocationMapReport::WriteMapWorkbook(int mapIndex)
{
    const ReportOutputOptions& options = project.outputOptions;
    const LocationMap& map = project.maps.maps[size_t(mapIndex)];
    const QString fileName = MakeReportFileName(mapIndex);
    // A map whose workbook cannot be written from the template fails before any sheet is built.
    if (!CanWriteFromTemplate(m_templatePath, fileName, QString::fromUtf8(kProbeSheet)))
        return kFailed;
    PumpMessages();
    if (Cancelled())
        return kCancelled;
    if (StartFromTemplate(m_templatePath) != 0)
        return kFailed;
    // The cover goes only into a workbook started while writtenCount is still 0, which Run reset.
    if (writtenCount == 0 && WriteCoverSheet() != kDone) {
        Release();
        return kFailed;
    }
    SetProgressTitle(map.name.isEmpty() ? QString::fromUtf8(kProgressTitle)
                                        : QString::fromUtf8(kProgressTitle) + QStringLiteral(" - ") + map.name);
    // The map as the window's line names it: its name (its number without one) and its place among the maps
    // written.
    const auto& maps = project.maps.maps;
    const QString shownMap =
        QStringLiteral("「%1」（%2/%3）")
            .arg(map.name.isEmpty() ? QStringLiteral("位置図No.%1").arg(mapIndex + 1) : map.name)
            .arg(std::count_if(maps.begin(), maps.begin() + mapIndex + 1, IsTicked))
            .arg(std::count_if(maps.begin(), maps.end(), IsTicked));
    // An unwanted sheet returns kContinue without advancing the progress, which matches Run
    // counting only the wanted sheets.
    const auto step = [&](bool wanted, const QString& sheet, const std::function<int()>& writer) {
        if (!wanted)
            return int(kContinue);
        SetProgressDoing(QStringLiteral("%1の%2を作成しています").arg(shownMap, sheet));
        const int result = writer();
        PumpMessages();
        AdvanceProgress();
        return result;
    };
    struct Sheet
    {
        bool wanted;
        QString name;
        std::function<int()> writer;
    };
    // The sheets are written in a fixed order: location map, ledger, then photo list.
    for (const Sheet& sheet : {
             Sheet{options.outputMapSheets != 0, QStringLiteral("写真位置図"),
                   [&] { return WriteMapSheet(mapIndex); }},
             Sheet{options.outputLedger != 0, QStringLiteral("写真台帳"),
                   [&] { return WriteLedgerSheet(mapIndex); }},
             Sheet{options.outputPhotoList != 0, QStringLiteral("写真一覧"),
                   [&] { return WritePhotoListSheet(mapIndex); }},
         }) {
        const int result = step(sheet.wanted, sheet.name, sheet.writer);
        if (result == kDone || result == kContinue)
            continue;
        Release();
        // Any result other than done, continue or cancel counts as a failure, and the workbook is
        // dropped unsaved.
        return result == kCancelled ? kCancelled : kFailed;
    }
    // A cancel seen before the save leaves the earlier workbook of this name as it was.
    PumpMessages();
    if (Cancelled()) {
        Release();
        return kCancelled;
    }
    // A workbook with no pages, for example when every writer returned kContinue and no cover was
    // added, is released without a file.
    if (HasBook() && Book().PageTotalCount() > 0) {
        SetProgressDoing(QStringLiteral("「%1」を保存しています").arg(fileName));
        // A failed or cancelled save ends this map with OutputFile's result mapped to a Result.
        if (const int output = OutputFile(fileName); output != 0)
            return OutputResult(output);
    }
    Release();
    return kDone;
}

int LocationMapReport::WriteCoverSheet()
{
    const ReportOutputOptions& options = project.outputOptions;
    // With the cover off, the result is kDone so that WriteMapWorkbook goes on to the map's
    // sheets.
    if (!options.outputCover)
        return kDone;
    if (!HasBook())
        return kFailed;
    PumpMessages();
    SetProgressTitle(QString::fromUtf8(kProgressTitle) + QStringLiteral(" - 表紙"));
    SetProgressDoing(QStringLiteral("表紙を作成しています"));
    xlsx::Book& book = Book();
    // The orientation option picks which template sheet the cover page is begun from.
    if (!book.PageBegin(options.coverLandscape ? "#Face_H" : "#Face_V", "1") ||
        !book.PageName("表紙"))
        return kFailed;
    // These lists must hold at least five texts. values[0] is the title and indexes 1 to 4 match
    // the four items below, while labels[0] is not read here.
    const auto& values = project.headerValues.texts;
    const auto& labels = project.headerLabels.texts;
    PutNamedCell(QStringLiteral("**タイトル"), values[0]);
    const char* const items[] = {"所属", "報告者", "発生日時", "報告日付"};
    for (int k = 0; k < 4; ++k)
        PutNamedCell(QStringLiteral("**") + QString::fromUtf8(items[k]), values[size_t(k + 1)]);
    for (int k = 0; k < 4; ++k)
        PutNamedCell(QStringLiteral("**項目名_") + QString::fromUtf8(items[k]), labels[size_t(k + 1)]);
    if (!book.PageEnd())
        return kFailed;
    // This is the one progress step Run counted for the cover.
    AdvanceProgress();
    return kDone;
}
