#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "DxfSample.h"
#include "TempFolder.h"
#include "fe/AtomicSave.h"
#include "fe/Failure.h"

using namespace fe::cad;

namespace {

QString FailureText(const std::function<void()>& write)
{
    try {
        write();
    } catch (const fe::Failure& failure) {
        return failure.Text();
    }
    return QStringLiteral("(no failure)");
}

DxfWriter PhotoWriter(int version)
{
    DxfWriter writer;
    writer.Reset();
    writer.version = version;
    writer.nextHandle = 11;
    writer.textMode = 2;
    return writer;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's bytes in `bytes`, whose memory is reused from one file to the next (empty when the file
// cannot be read): a drawing of megabytes read into fresh memory each time costs more than comparing it.
const QByteArray& ReadInto(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        bytes.resize(0);
        return bytes;
    }
    bytes.resize(file.size());
    bytes.resize(std::max<qint64>(0, file.read(bytes.data(), bytes.size())));
    return bytes;
}

std::string_view View(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace

TEST(DxfFile, WritesAndReplacesTheFile)
{
    TempFolder folder;
    const QString path = folder.file("map.dxf");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();

    auto doc = MakeSampleDrawing();
    DxfWriter writer = PhotoWriter(6);
    WriteDxfFile(writer, *doc, path);
    EXPECT_EQ(Read(path).toStdString(), RenderDxf(*doc, 6));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"map.dxf"});
}

TEST(DxfFile, FailuresThrowTheTextAndLeaveNothingBehind)
{
    TempFolder folder;
    auto doc = MakeSampleDrawing();
    {
        // A missing folder: the open-error text, naming the file.
        const QString path = folder.file("missing/map.dxf");
        DxfWriter writer = PhotoWriter(6);
        EXPECT_EQ(FailureText([&] { WriteDxfFile(writer, *doc, path); }),
                  "DxfLoader:" + path + "\nL0\n#2147483647\nファイルを開けません");
        EXPECT_FALSE(QFile::exists(path));
    }
    {
        // The name is taken by a folder.
        const QString path = folder.file("taken.dxf");
        ASSERT_TRUE(QDir(folder.path()).mkdir("taken.dxf"));
        DxfWriter writer = PhotoWriter(6);
        const QString text = FailureText([&] { WriteDxfFile(writer, *doc, path); });
        EXPECT_TRUE(text == "File.writeLine" || text.startsWith("DxfLoader:" + path)) << text.toStdString();
        EXPECT_TRUE(QFileInfo(path).isDir());
    }
    {
        // A text without a code page 932 character fails before the old drawing is touched.
        const QString path = folder.file("old.dxf");
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old drawing");
        old.close();
        auto layer = std::make_unique<FigText>();
        layer->text = QString::fromUtf8("写真 😀");
        doc->AddToLayer(std::move(layer), QString::fromUtf8("写真番号"));
        DxfWriter writer = PhotoWriter(4);
        EXPECT_EQ(FailureText([&] { WriteDxfFile(writer, *doc, path); }), "File.writeLine");
        EXPECT_EQ(Read(path), "old drawing");
        // The same text is fine in a UTF-8 drawing.
        DxfWriter utf8 = PhotoWriter(6);
        EXPECT_NO_THROW(WriteDxfFile(utf8, *doc, path));
    }
    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{"old.dxf"});
}

namespace {

// The sample's figures many times over, in its three layers, with the kinds that write no record
// (an empty and a one-point closed lightweight polyline, a heavy polyline without vertices, a loose
// vertex) among them: enough records for the writer to render them on several threads.
std::unique_ptr<Document> ManyRecords(int copies)
{
    const auto sample = MakeSampleDrawing();
    auto doc = std::make_unique<Document>();
    for (const auto& child : sample->children) {
        const auto& layer = static_cast<const FigLayer&>(*child);
        doc->AddLayer(layer.name, layer.colour);
    }
    for (int copy = 0; copy < copies; ++copy) {
        for (const auto& child : sample->children) {
            const auto& layer = static_cast<const FigLayer&>(*child);
            for (const auto& figure : layer.children) {
                auto moved = figure->Clone();
                if (moved->Kind() == kKindCircle)
                    static_cast<FigCircle&>(*moved).cx += copy * 0.125;
                doc->AddToLayer(std::move(moved), layer.name);
            }
        }
        if (copy % 97 == 0) {
            const QString layer = QString::fromUtf8("写真位置");
            doc->AddToLayer(std::make_unique<FigLWPolyline>(), layer);
            auto single = std::make_unique<FigLWPolyline>();
            single->flags = FigLWPolyline::kClosed;
            single->points = {{1, 1}};
            doc->AddToLayer(std::move(single), layer);
            doc->AddToLayer(std::make_unique<FigPolyline2>(), layer);
            doc->AddToLayer(std::make_unique<FigVertex>(), layer);
        }
    }
    doc->header.extents = doc->Extents();
    return doc;
}

}  // namespace

// A large drawing's records are rendered on several threads, each from the handle the records before
// it leave: the file must be the one the caller's thread alone writes, byte for byte, in every version.
TEST(DxfFile, RecordsRenderedOnSeveralThreadsGiveTheBytesOfOneThread)
{
    TempFolder folder;
    const auto doc = ManyRecords(900);  // 6,300 records and more
    // The drawings are read and written in memory into these, reused.
    QByteArray bytes;
    std::string inMemory;
    for (const int version : {2, 6, 10}) {
        DxfWriter alone = PhotoWriter(version);
        alone.threads = 1;
        const QString single = folder.file(QStringLiteral("one-%1.dxf").arg(version));
        WriteDxfFile(alone, *doc, single);
        ASSERT_EQ(alone.RecordThreads(), 1);
        const QByteArray oneThread = Read(single);
        for (const int threads : {2, 3, 8}) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", " << threads << " threads");
            DxfWriter writer = PhotoWriter(version);
            writer.threads = threads;
            const QString path = folder.file(QStringLiteral("many-%1-%2.dxf").arg(version).arg(threads));
            WriteDxfFile(writer, *doc, path);
            EXPECT_GT(writer.RecordThreads(), 1) << "rendered on the caller's thread alone";
            EXPECT_EQ(writer.nextHandle, alone.nextHandle);
            EXPECT_TRUE(ReadInto(path, bytes) == oneThread) << "the bytes differ from the one-thread drawing";
            writer.Write(*doc, inMemory, true);
            EXPECT_TRUE(std::string_view(inMemory) == View(oneThread));
        }
    }
}

// A record that cannot be written fails the whole drawing, however many threads render the records and
// wherever the record lies: the old file stays.
TEST(DxfFile, ARecordThatFailsOnAnotherThreadFailsTheDrawing)
{
    TempFolder folder;
    const QString path = folder.file("old.dxf");
    ASSERT_TRUE(fe::SaveBytesAtomically(path, "old drawing"));
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "an early record" : "the last record");
        auto doc = ManyRecords(900);
        auto text = std::make_unique<FigText>();
        text->text = QString::fromUtf8("写真 😀");
        auto& layer = static_cast<FigLayer&>(*doc->children.front());
        layer.children.insert(early ? layer.children.begin() + 3 : layer.children.end(), std::move(text));
        DxfWriter writer = PhotoWriter(4);
        writer.threads = 8;
        EXPECT_EQ(FailureText([&] { WriteDxfFile(writer, *doc, path); }), "File.writeLine");
        EXPECT_EQ(Read(path), "old drawing");
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.dxf"});
}
