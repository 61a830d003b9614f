#include "report/ExcelReportWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRandomGenerator>
#include <cerrno>
#include <cmath>
#include <limits>

#include "fe/AppFolders.h"
#include "fe/FailureReason.h"
#include "fe/HeldRemoval.h"
#include "fe/NewFileWrite.h"
#include "fe/PumpMessages.h"
#include "fe/RealNumbers.h"
#include "report/ReportGeometry.h"
#include "xlsx/ZipPackage.h"

const char* const kExcelCannotWriteText = "Excelが出力できませんでした。\n";
const char* const kExcelTemplateFailedText = "Excelのひな形ファイルを読み込めません。\n\n";
const char* const kExcelRefusedText = "Excelに書き込めない内容があったため、出力を中止しました。\n\n";
const char* const kExcelPictureFailedText =
    "Excel出力に失敗しました。\n写真や地図の画像を一時フォルダに保存できなかったため、出力を中止しました。\n";

namespace {

// True when a workbook could be written at the path, found out without touching a file that is
// there: the folder takes a new file (made and removed again) and an existing target is a file that
// is not marked read-only and opens for writing without being cut. False with the system's error
// number of what stood in the way.
bool CanWriteAt(const QString& path, int& code)
{
    std::string error;
    if (!xlsx::CanReplaceFile(QFile::encodeName(path).toStdString(), error, &code))
        return false;
    const QFileInfo target(path);
    // A name of its own each time, so that a probe left behind by a crash cannot stop later runs.
    for (int attempt = 0;; ++attempt) {
        const QString probe = target.absolutePath() + QStringLiteral("/.%1.%2.probe")
                                                          .arg(target.fileName())
                                                          .arg(QRandomGenerator::global()->generate());
        if (fe::WriteNewFile(probe, QByteArray(), &code) == fe::NewFileWrite::kWritten) {
            (void)fe::RemoveFileNow(probe);
            break;
        }
        if (code != EEXIST || attempt >= 10)
            return false;
    }
    if (target.exists()) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0) {
            code = errno;
            return false;
        }
        ::close(fd);
    }
    code = 0;
    return true;
}

// What the user is told of a workbook that could not be written: the documented first line, why, and
// where.
QString CannotWriteText(const QString& path, int code, const QString& libraryMessage = {})
{
    QString reason = fe::SystemErrorReason(code);
    if (reason.isEmpty())
        reason = libraryMessage.isEmpty() ? QStringLiteral("書き込みに失敗しました。")
                                          : QStringLiteral("書き込みに失敗しました（%1）。").arg(libraryMessage);
    return QString::fromUtf8(kExcelCannotWriteText) + reason + QStringLiteral("\n\n") +
           QDir::toNativeSeparators(path);
}

}  // namespace

CExcelReportWriter::CExcelReportWriter(ReportPhotoSource* document)
{
    Reset();
    m_document = document;
    m_cache.Create();
}

CExcelReportWriter::~CExcelReportWriter()
{
    Release();
    Reset();
}

void CExcelReportWriter::Reset()
{
    m_book.reset();
    m_progress.reset();
    m_document = nullptr;
    fileName.clear();
    folder.clear();
    errorText.clear();
    writtenCount = 0;
    m_photoPictureTime = {};
    m_cache.Remove();
}

void CExcelReportWriter::Release()
{
    // The workbook library never uses the clipboard, so the user's clipboard is left alone.
    m_book.reset();
}

int CExcelReportWriter::StartReport(const QString* templatePath)
{
    Release();
    {
        // A new workbook: pictures of one given up before count no more.
        const std::lock_guard lock(m_stagingMutex);
        m_stagingFailure.clear();
    }
    m_book = std::make_unique<xlsx::Book>();
    m_refusal.clear();
    m_fieldMissing = false;
    m_book->SetOnError([this](int errorNo) { NoteRefusal(errorNo); });
    int started = 0;
    if (templatePath) {
        m_book->PutFileName(BookText(*templatePath));
        started = m_book->StartFile();
    } else {
        started = m_book->StartCreate(2013);
    }
    // The sheets open at their first cell and print at 600 dots per inch (a refusal fails the output).
    if (started) {
        m_book->OptionPutDefaultCell("A1");
        m_book->PrinterPutPrintQuality(600);
    }
    if (!started) {
        // A template that cannot be read is said so, rather than failing without a word.
        if (templatePath && errorText.isEmpty())
            errorText = QString::fromUtf8(kExcelTemplateFailedText) + QDir::toNativeSeparators(*templatePath);
        Release();
        return 1;
    }
    return 0;
}

int CExcelReportWriter::StartFromTemplate(const QString& templatePath)
{
    return StartReport(&templatePath);
}

int CExcelReportWriter::StartNewWorkbook()
{
    return StartReport(nullptr);
}

xlsx::Book& CExcelReportWriter::Cell(const QString& reference)
{
    m_fieldMissing = false;
    m_choosingField = reference.startsWith(QStringLiteral("**"));
    (void)m_book->Cell(BookText(reference));  // a refusal is noted by NoteRefusal
    m_choosingField = false;
    return *m_book;
}

void CExcelReportWriter::NoteRefusal(int errorNo)
{
    if (m_choosingField && errorNo == xlsx::kErrorNoCellHoldsText) {
        m_fieldMissing = true;
        return;
    }
    if (m_fieldMissing && errorNo == xlsx::kErrorNoCellChosen)
        return;
    if (m_refusal.isEmpty()) {
        m_refusal = FromBookText(m_book->ErrorMessage());
        if (m_refusal.isEmpty())
            m_refusal = QStringLiteral("error %1").arg(errorNo);
    }
}

int CExcelReportWriter::BeginTemplatePage(const QString& templateSheet)
{
    if (!m_book || !m_book->PageBegin(BookText(templateSheet), "1"))
        return 1;
    return m_book->PageName(BookText(templateSheet.mid(1))) ? 0 : 1;
}

int CExcelReportWriter::OutputFile(const QString& name)
{
    if (!m_book)
        return 1;
    if (const QString staging = StagingFailure(); !staging.isEmpty()) {
        // A picture that could not be saved is missing from the workbook: nothing is written, so the
        // earlier workbook of the name stays, and the reason is told.
        if (errorText.isEmpty())
            errorText = staging;
        m_book->OutCancel();
        return 1;
    }
    if (!m_refusal.isEmpty()) {
        // A cell, picture or page the library refused would leave the workbook short of it without a
        // word: nothing is written, and the library's own message says what was refused.
        if (errorText.isEmpty())
            errorText = QString::fromUtf8(kExcelRefusedText) + ReportShownFileName(name) +
                        QStringLiteral("\n") + m_refusal;
        m_book->OutCancel();
        return 1;
    }
    PumpMessages();
    const QString path = ReportOutputPath(folder, name);
    PumpMessages();
    // A キャンセル stops the write, and the last word before the workbook replaces the earlier file is the
    // progress window's: a キャンセル pressed at any moment before that keeps the earlier file.
    m_book->SetOutChecks([this] { return Cancelled(); },
                         [this] {
                             PumpMessages();
                             return !m_progress || m_progress->MayReplace();
                         });
    const int written = m_book->OutFile(BookText(path), -1);
    const bool stopped = m_book->OutStopped();
    m_book->SetOutChecks({}, {});
    m_book->OutCancel();
    if (stopped) {
        Release();
        return kOutputCancelled;
    }
    if (!written) {
        // A workbook that was not written is reported with why, never taken for success.
        if (errorText.isEmpty())
            errorText = CannotWriteText(path, m_book->SystemErrorNo(), FromBookText(m_book->ErrorMessage()));
        return 1;
    }
    Release();
    ++writtenCount;
    return 0;
}

bool CExcelReportWriter::PreCheck(const QString* templatePath, const QString& name, const QString& sheetName,
                                  bool keepStarted)
{
    // The workbook is started and its sheet begun as the real run will do it; the target itself is only
    // probed, so that an earlier workbook of that name stays whole if this run goes no further.
    bool ok = StartReport(templatePath) == 0 && m_book->PageBegin(BookText(sheetName), "1") && m_book->PageEnd();
    int code = 0;
    if (ok)
        ok = CanWriteAt(ReportOutputPath(folder, name), code);
    if (ok && keepStarted)
        ok = m_book->PagesDrop() != 0;
    if (!ok || !keepStarted)
        Release();
    if (!ok && errorText.isEmpty())
        errorText = CannotWriteText(ReportOutputPath(folder, name), code);
    return ok;
}

bool CExcelReportWriter::CanWriteFromTemplate(const QString& templatePath, const QString& name,
                                              const QString& templateSheet)
{
    return PreCheck(&templatePath, name, templateSheet);
}

bool CExcelReportWriter::StartIfCanWriteFromTemplate(const QString& templatePath, const QString& name,
                                                     const QString& templateSheet)
{
    return PreCheck(&templatePath, name, templateSheet, true);
}

bool CExcelReportWriter::CanWriteFile(const QString& name, const QString& sheetName)
{
    return PreCheck(nullptr, name, sheetName);
}

bool CExcelReportWriter::StagePicture(const QImage& image, int type, QString& path)
{
    return Stage(image, type, path, nullptr);
}

bool CExcelReportWriter::StagePicture(const QImage& image, int type, QString& path, xlsx::PictureBytes& bytes)
{
    QByteArray written;
    if (!Stage(image, type, path, &written))
        return false;
    bytes = xlsx::PictureOfBytes(written.toStdString(), BookText(path));
    return true;
}

bool CExcelReportWriter::SetPictureFile(PhotoPicture& picture, const QString& stored, const QImage& rendered)
{
    if (!stored.isEmpty()) {
        picture.file = stored;
        picture.bytes = xlsx::ReadPictureFile(BookText(stored));
        return true;
    }
    return StagePicture(rendered, 0, picture.file, picture.bytes);
}

bool CExcelReportWriter::Stage(const QImage& image, int type, QString& path, QByteArray* written)
{
    // The writers installed do not change while the program runs: asked for once.
    static const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    static const char* const formats[] = {"jpeg", "png", "gif", "tiff", "bmp"};
    if (image.isNull())
        return false;  // nothing was made, so nothing is missing from the folder
    if (type < 0 || type > 4 || !writable.contains(formats[type]))
        type = 1;
    int code = 0;
    if (m_cache.SaveImage(image, type, path, &code, written))
        return true;
    QString reason = fe::SystemErrorReason(code);
    QString where = path;
    if (m_cache.Path().isEmpty()) {
        reason = PictureFolderMissingText();
        where = fe::GetWritableFolder();
    } else if (reason.isEmpty()) {
        reason = QStringLiteral("画像を保存できませんでした。");
    }
    const std::lock_guard lock(m_stagingMutex);
    if (m_stagingFailure.isEmpty())
        m_stagingFailure = QString::fromUtf8(kExcelPictureFailedText) + reason + QStringLiteral("\n\n") +
                           QDir::toNativeSeparators(where);
    return false;
}

QString CExcelReportWriter::PictureFolderMissingText()
{
    return QStringLiteral("画像の一時フォルダを作れませんでした。");
}

bool CExcelReportWriter::HasPictureFolder()
{
    if (!m_cache.Path().isEmpty())
        return true;
    if (errorText.isEmpty())
        errorText = QString::fromUtf8(kExcelPictureFailedText) + PictureFolderMissingText() +
                    QStringLiteral("\n\n") + QDir::toNativeSeparators(fe::GetWritableFolder());
    return false;
}

QString CExcelReportWriter::StagingFailure() const
{
    const std::lock_guard lock(m_stagingMutex);
    return m_stagingFailure;
}

void CExcelReportWriter::PutCellText(const QString& cell, const QString& text)
{
    if (m_book)
        (void)Cell(cell).PutValueString(BookText(text));  // a refusal fails the output
}

void CExcelReportWriter::PutFittedText(const QString& cell, const QString& text, TextCut cut)
{
    // Type smaller than this is no longer read comfortably on paper; a larger cell font may shrink to half.
    constexpr double kSmallestPoints = 6;
    // What a reader keeps between a cell's edges and its text.
    constexpr double kCellMarginMm = 0.4;
    constexpr double kMmPerPoint = 25.4 / 72;
    if (!m_book)
        return;
    xlsx::Book& book = Cell(cell);
    xlsx::CellArea area;
    // Refusals of these puts are noted and fail the output.
    if (text.trimmed().isEmpty() || !book.GetCellArea(area)) {
        (void)book.PutValueString(BookText(text));
        return;
    }
    const FittedText fitted =
        FitTextInCell(text, FromBookText(area.fontName),
                      QSizeF(area.widthPoints * kMmPerPoint, area.heightPoints * kMmPerPoint), kCellMarginMm,
                      area.fontPoint, std::max(kSmallestPoints, area.fontPoint / 2), cut);
    (void)book.PutValueString(BookText(fitted.text));
    if (fitted.points < area.fontPoint)
        (void)book.AttrPutFontPoint(fitted.points);
    if (fitted.text.contains(u'\n') && !area.wraps)
        (void)book.AttrPutOverReturn(1);
}

void CExcelReportWriter::PutCellNumber(const QString& cell, double value, double skipValue)
{
    if (!m_book || value == skipValue || !IsNormalNumber(value))
        return;
    xlsx::Book& book = Cell(cell);
    // Only a value inside the 32-bit range may be truncated to an integer.
    const bool whole = value >= std::numeric_limits<std::int32_t>::min() &&
                       value <= std::numeric_limits<std::int32_t>::max() && value == std::trunc(value);
    if (whole)
        (void)book.PutValueLong(static_cast<std::int32_t>(value));  // a refusal fails the output
    else
        (void)book.PutValueDouble(value);
}

void CExcelReportWriter::PutLatLonCell(const QString& cell, bool dms, double value)
{
    if (value == kUnset || !m_document || !IsNormalNumber(value)) {
        PutCellText(cell, QStringLiteral(" "));
        return;
    }
    if (dms) {
        PutCellText(cell, FormatDms(value));
        return;
    }
    if (m_book)
        (void)Cell(cell).AttrPutFormat("###0.000000");  // a refusal fails the output
    PutCellNumber(cell, value, kUnset);
}

void CExcelReportWriter::Box(const QString& range, unsigned kind, int inner)
{
    if (m_book)
        (void)Cell(range).AttrPutBox(kind, inner, 0x80000008);  // a refusal fails the output
}

void CExcelReportWriter::OpenProgress(int steps)
{
    m_progress.reset();
    if (!m_progressFactory)
        return;
    m_progress = m_progressFactory();
    if (!m_progress)
        return;
    m_progress->SetPosition(0);
    m_progress->SetTitle(QStringLiteral("帳票出力準備中"));
    if (m_document)
        m_progress->SetRange(steps);
}

void CExcelReportWriter::CloseProgress()
{
    m_progress.reset();
}

bool CExcelReportWriter::Cancelled() const
{
    return m_progress && m_progress->Cancelled();
}
