#pragma once

#include <QImage>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "fe/img/ImageCache.h"
#include "report/PhotoPicturePool.h"
#include "report/ReportPhotoSource.h"
#include "report/TextBoxFit.h"
#include "report/ReportProgress.h"
#include "xlsx/Book.h"

// The common core of the Excel writers: starts a workbook from a template or from nothing, checks
// beforehand that the target can be written, begins sheets from '#' template sheets, writes texts,
// numbers and latitude/longitude cells, runs the progress dialog, places pictures fitted into boxes
// given in millimetres, writes the workbook into the output folder and lets go of it. A workbook of
// which the library refused any part is not written: its output fails with the library's message.
// Start, output and page operations return 0 for success and 1 for failure; OutputFile returns
// kOutputCancelled for a run cancelled while its workbook was being written.
class CExcelReportWriter
{
public:
    static constexpr double kUnset = 1.7976931348623157e308;  // the largest double: no value
    // OutputFile's result when the run's キャンセル came before the workbook took the place of the earlier
    // file: nothing was written.
    static constexpr int kOutputCancelled = 2;

    // The document supplies the project's photos; it may be null (no project open). The application's
    // windows stay above this layer: the progress window comes in through SetProgressFactory.
    explicit CExcelReportWriter(ReportPhotoSource* document);
    CExcelReportWriter(const CExcelReportWriter&) = delete;
    CExcelReportWriter& operator=(const CExcelReportWriter&) = delete;
    virtual ~CExcelReportWriter();

    void Reset();
    void Release();
    [[nodiscard]] int StartFromTemplate(const QString& templatePath);
    [[nodiscard]] int StartNewWorkbook();
    [[nodiscard]] int BeginTemplatePage(const QString& templateSheet);
    [[nodiscard]] int OutputFile(const QString& fileName);
    [[nodiscard]] bool CanWriteFromTemplate(const QString& templatePath, const QString& fileName,
                                            const QString& templateSheet);
    // As CanWriteFromTemplate, and when the workbook can be written it stays started from the template, as
    // StartFromTemplate leaves it, so that the run reads its template once.
    [[nodiscard]] bool StartIfCanWriteFromTemplate(const QString& templatePath, const QString& fileName,
                                                   const QString& templateSheet);
    [[nodiscard]] bool CanWriteFile(const QString& fileName, const QString& sheetName);

    void PutCellText(const QString& cell, const QString& text);
    // Puts a text that prints whole in the cell (or the merged range it starts), measured at the cell's
    // font size: on one line, shrunk if need be; else in lines; only when even the smallest size cannot
    // hold it, cut where `cut` says with "…" in place of what is left out.
    void PutFittedText(const QString& cell, const QString& text, TextCut cut = TextCut::End);
    void PutCellNumber(const QString& cell, double value, double skipValue);
    void PutLatLonCell(const QString& cell, bool dms, double value);

    // The application's progress window; without it runs show no progress and cannot be cancelled.
    void SetProgressFactory(ReportProgressFactory factory) { m_progressFactory = std::move(factory); }
    void OpenProgress(int steps);
    void CloseProgress();
    ReportProgress* Progress() const { return m_progress.get(); }
    // True once the user has asked the progress window to stop.
    bool Cancelled() const;

    [[nodiscard]] bool InsertPictureFile(const QString& path, int rotation, const QString& cell, double x,
                                         double y, double width, double height);
    [[nodiscard]] bool InsertPhotoPicture(int photoId, const QString& cell, double x, double y, double width,
                                          double height);
    // The picture of a project photo fitted and centred in a box of the given millimetres: read, reduced,
    // turned and saved into the run's picture folder, or the stored photo itself. Safe on several threads
    // at once (the picture workers) while the project does not change.
    PhotoPicture MakePhotoPicture(int photoId, double width, double height);
    // Places a made picture at the cell, moved by x and y millimetres; false when nothing was placed.
    [[nodiscard]] bool PlacePhotoPicture(const PhotoPicture& picture, const QString& cell, double x, double y);

    // Saves a picture the run made (a photo, a map) into the run's picture folder as type 0 JPEG, 1 PNG,
    // 2 GIF, 3 TIFF or 4 BMP (a type this system cannot write goes as PNG) and gives its path. False for a
    // null picture (nothing was made), and when it could not be saved (a full disk, a file-size limit, the folder gone): the workbook being written
    // then lacks a picture, so OutputFile refuses it and says why (StagingFailure), and the earlier
    // workbook of its name stays. Safe on the picture workers.
    [[nodiscard]] bool StagePicture(const QImage& image, int type, QString& path);
    // The same, giving the saved picture's bytes ready to place as well, so that they are not read back.
    [[nodiscard]] bool StagePicture(const QImage& image, int type, QString& path, xlsx::PictureBytes& bytes);
    // Gives a photo's picture its file and its bytes: the stored photo as it is where `stored` names it
    // (read here, on the maker's thread), else the rendered image staged into the run's picture folder.
    // False when the image could not be staged. Safe on the picture workers.
    [[nodiscard]] bool SetPictureFile(PhotoPicture& picture, const QString& stored, const QImage& rendered);
    // Why a picture of the workbook being written could not be saved; empty while every one was.
    QString StagingFailure() const;
    // True when the run has its picture folder; false, with errorText saying so and where, when the
    // folder could not be made.
    [[nodiscard]] bool HasPictureFolder();

    // Workers that make the photo pictures of a run: 0 one per core, 1 every picture on the calling thread.
    int pictureThreads = 0;
    // The pictures of a run of `count` photos, made ahead on the picture workers by the maker (which
    // follows the rules of PhotoPicturePool) and taken in order with TakePhotoPicture.
    PhotoPicturePool StartPhotoPictures(qsizetype count, PhotoPicturePool::Maker maker) const
    {
        return PhotoPicturePool(count, std::move(maker), pictureThreads);
    }
    // The next picture of the pool, its making or waiting counted as photo picture time.
    PhotoPicture TakePhotoPicture(PhotoPicturePool& pictures, qsizetype index);
    // How RenderPhoto went (the numbers of the first version's writers).
    enum RenderResult : int
    {
        kPhotoDrawn = 0,      // the photo was drawn into target
        kUseStoredPhoto = 1,  // the stored photo file is used as it is
        kRenderFailed = 2,
    };
    [[nodiscard]] RenderResult RenderPhoto(QImage& target, int photoId, int boxWidth, int boxHeight,
                                           int& outX, int& outY, int& outWidth, int& outHeight);

    // A white picture of the render size for a photo; false for a size under 10 pixels either way or a
    // picture that cannot be made.
    [[nodiscard]] static bool MakeRenderTarget(QImage& target, const QSize& render);

    // The workbook being written, from a start that succeeded to its output or release. The writers call
    // it directly; every operation it refuses is noted, and OutputFile then fails with the book's own
    // message instead of writing a workbook short of that part.
    bool HasBook() const { return m_book != nullptr; }
    xlsx::Book& Book() const { return *m_book; }
    // Chooses a cell by reference or template field ("**" and its name) and gives the book, which then
    // acts on that cell. A field the sheet does not hold is no refusal, nor are the puts into it up to
    // the next choice: a template may leave out any of its fields.
    xlsx::Book& Cell(const QString& reference);
    // The book holds UTF-8: every text of the program goes in and comes out through these two.
    static std::string BookText(const QString& text) { return text.toUtf8().toStdString(); }
    static QString FromBookText(const std::string& text) { return QString::fromStdString(text); }
    // The shape number the writers give DrawingAddTextBox (the book draws a rectangle for any).
    static constexpr int kTextBoxShape = 5;
    // The book's message for the first operation it refused since the workbook was started; empty while
    // it took every one.
    const QString& Refusal() const { return m_refusal; }
    fe::img::ImageCache& Cache() { return m_cache; }

    // The time this writer's thread has spent so far making the pictures of photos or waiting for the
    // picture workers to make them: reading each photo, reducing it into its box and saving the scratch
    // picture (placing the picture in the workbook not counted).
    std::chrono::steady_clock::duration PhotoPictureTime() const { return m_photoPictureTime; }

    QString fileName;
    QString folder;
    QString errorText;
    double highSize = 2000;
    double standardSize = 1200;
    int writtenCount = 0;

protected:
    // Frames the range in the automatic colour: kind 0x1000000 thin, 0x2000000 medium (see xlsx::Book);
    // inner 1 also draws every inner edge, 0 the outline only.
    void Box(const QString& range, unsigned kind, int inner);

    ReportPhotoSource* m_document = nullptr;

    // Counts the time from its making to its end as the writer's photo picture time.
    class PhotoPictureClock
    {
    public:
        explicit PhotoPictureClock(CExcelReportWriter& writer)
            : m_writer(writer), m_start(std::chrono::steady_clock::now())
        {
        }
        ~PhotoPictureClock() { m_writer.m_photoPictureTime += std::chrono::steady_clock::now() - m_start; }
        PhotoPictureClock(const PhotoPictureClock&) = delete;
        PhotoPictureClock& operator=(const PhotoPictureClock&) = delete;

    private:
        CExcelReportWriter& m_writer;
        std::chrono::steady_clock::time_point m_start;
    };

private:
    static QString PictureFolderMissingText();
    int StartReport(const QString* templatePath);
    bool PreCheck(const QString* templatePath, const QString& fileName, const QString& sheetName,
                  bool keepStarted = false);
    bool PlacePicture(const xlsx::PictureBytes& picture, const QString& cell, double xPx, double yPx,
                      double widthPx, double heightPx, double x, double y);
    bool Stage(const QImage& image, int type, QString& path, QByteArray* written);

    // The first picture of the workbook that could not be saved, and why; guarded, as the picture
    // workers save too.
    mutable std::mutex m_stagingMutex;
    QString m_stagingFailure;

    void NoteRefusal(int errorNo);

    std::unique_ptr<xlsx::Book> m_book;
    QString m_refusal;
    bool m_choosingField = false;  // inside Cell(), choosing a template field
    bool m_fieldMissing = false;   // the last choice was a field the sheet does not hold
    ReportProgressFactory m_progressFactory;
    std::unique_ptr<ReportProgress> m_progress;
    fe::img::ImageCache m_cache;
    std::chrono::steady_clock::duration m_photoPictureTime{};
};

// Texts the Excel writers show.
extern const char* const kExcelCannotWriteText;     // the target cannot be written; the file name follows
extern const char* const kExcelTemplateFailedText;  // the template cannot be read; its path follows
// The library refused part of the workbook; the file name and the library's message follow.
extern const char* const kExcelRefusedText;
// A picture of the workbook could not be saved into the run's picture folder; the reason and the file follow.
extern const char* const kExcelPictureFailedText;
