// Makes the manual shipped beside the program from the Japanese user guide: the guide's Markdown is laid
// out with its pictures (each fitted to the page width), each chapter from a new page, and printed to an
// A4 PDF with page numbers.
//
// Usage: make_manual GUIDE.md OUTPUT.pdf
// A picture the guide names that cannot be read, or a PDF that cannot be written, ends the run with an
// error, so that the build never ships a manual with holes in it. With SOURCE_DATE_EPOCH set the PDF's
// creation date is that time, so that two builds of one source give the same manual.
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The widest a picture is laid out, in the layout's 96-dpi pixels: the text width of an A4 page with the
// 2 cm margins of the print.
constexpr double kPictureWidth = 640;

int Fail(const QString& text)
{
    std::fprintf(stderr, "make_manual: %s\n", qUtf8Printable(text));
    return 1;
}

struct Picture
{
    int position;
    int length;
    QTextImageFormat format;
};

// Loads every picture of the document from the guide's folder and sets its laid-out size; false, with
// the name in `missing`, when one cannot be read.
bool LoadPictures(QTextDocument& document, const QDir& folder, QString& missing)
{
    std::vector<Picture> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat())
                pictures.push_back(
                    {fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
        }
    for (Picture& picture : pictures) {
        const QString name = picture.format.name();
        const QImage image(folder.filePath(QUrl(name).path()));
        if (image.isNull()) {
            missing = name;
            return false;
        }
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
        const double width = std::min<double>(image.width(), kPictureWidth);
        picture.format.setWidth(width);
        picture.format.setHeight(width * image.height() / image.width());
        QTextCursor cursor(&document);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
    return true;
}

// The guide's commands and paths are set in IPAGothic, the fixed-pitch face of the IPA fonts the text is
// set in, instead of whatever the machine's fontconfig takes for "monospace": the manual embeds the same
// fonts wherever it is built, and those the copyright file names.
void SetFixedPitchFont(QTextDocument& document)
{
    const QStringList families = {QStringLiteral("IPAGothic")};
    // Code spans are marked fixed-pitch, code blocks only by the family of the system's fixed font.
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat current = fragment.charFormat();
            if (!current.fontFixedPitch() && !current.fontFamilies().toStringList().contains(fixed))
                continue;
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setFontFamilies(families);
            cursor.mergeCharFormat(format);
        }
    }
}

// Every chapter of the guide (a level-2 heading) but the first begins a page of its own, so that each task
// of the manual has its pages.
void BreakPagesAtChapters(QTextDocument& document)
{
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 2)
            continue;
        if (first) {
            first = false;
            continue;
        }
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    }
}

// Writes the creation date Qt gave the PDF (the time of the build) over with the time `epoch` in UTC, in
// place: the new date is never longer, and blanks after its closing parenthesis keep every offset of the
// file. False when the PDF has no creation date to replace.
bool SetCreationDate(QByteArray& pdf, qint64 epoch)
{
    const QByteArray key = "/CreationDate (";
    const qsizetype start = pdf.indexOf(key);
    const qsizetype end = start < 0 ? -1 : pdf.indexOf(')', start + key.size());
    if (end < 0)
        return false;
    const QByteArray date =
        "D:" + QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
        "Z)";
    const qsizetype length = end + 1 - (start + key.size());
    if (date.size() > length)
        return false;
    pdf.replace(start + key.size(), length, date + QByteArray(length - date.size(), ' '));
    return true;
}

// True for a character of Japanese text (kana, kanji, full-width signs), which is never separated from
// the next by a blank.
bool IsJapanese(QChar c)
{
    return c.unicode() >= 0x2E80;
}

// True for a line that begins a block of its own in the guide's Markdown (a heading, a list item, a
// picture, a quote, a table row or a fence), which the line before it does not continue into.
bool BeginsBlock(const QString& line)
{
    const QString t = line.trimmed();
    static const QRegularExpression item(QStringLiteral("^([-*+]|\\d+[.)])\\s"));
    return t.startsWith(u'#') || t.startsWith(u'!') || t.startsWith(u'>') || t.startsWith(u'|') ||
           t.startsWith(QStringLiteral("```")) || item.match(t).hasMatch();
}

// The guide's paragraphs wrapped in the source between two Japanese characters are joined without the
// blank that Markdown makes of a line break: Japanese text has none between its words. Indented code
// blocks and fences are left as they are.
QString JoinWrappedJapaneseLines(const QString& markdown)
{
    const QStringList lines = markdown.split(u'\n');
    QString joined;
    bool fenced = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().startsWith(QStringLiteral("```")))
            fenced = !fenced;
        joined += line;
        if (i + 1 == lines.size())
            break;
        const QString& next = lines[i + 1];
        const QString body = line.trimmed(), following = next.trimmed();
        const bool previousBlank = i == 0 || lines[i - 1].trimmed().isEmpty();
        // An indented code block starts after a blank line with four blanks (list items indent by three).
        const bool code = fenced || (line.startsWith(QStringLiteral("    ")) && previousBlank);
        if (!code && !body.isEmpty() && !following.isEmpty() && !BeginsBlock(next) && !body.startsWith(u'#') &&
            IsJapanese(body.back()) && IsJapanese(following.front())) {
            joined += following;
            ++i;
            // The joined line may be wrapped again into the line after it.
            while (i + 1 < lines.size()) {
                const QString after = lines[i + 1].trimmed();
                if (after.isEmpty() || BeginsBlock(lines[i + 1]) || !IsJapanese(joined.back()) ||
                    !IsJapanese(after.front()))
                    break;
                joined += after;
                ++i;
            }
        }
        if (i + 1 < lines.size())
            joined += u'\n';
    }
    return joined;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The PDF writer keeps the fonts it embeds in a hash and writes them in its order: with a seed of
    // chance in each run, two builds of one commit would embed the two fonts in either order.
    QHashSeed::setDeterministicGlobalSeed();
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return Fail(QStringLiteral("usage: make_manual GUIDE.md OUTPUT.pdf"));
    const QFileInfo guide(arguments[1]);
    const QString output = arguments[2];

    QFile source(guide.filePath());
    if (!source.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read ") + guide.filePath());
    const QString markdown = JoinWrappedJapaneseLines(QString::fromUtf8(source.readAll()));

    QTextDocument document;
    document.setDefaultFont(QFont(QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                              QStringLiteral("Noto Sans CJK JP")},
                                  10));
    document.setBaseUrl(QUrl::fromLocalFile(guide.absolutePath() + u'/'));
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    SetFixedPitchFont(document);
    BreakPagesAtChapters(document);
    QString missing;
    if (!LoadPictures(document, guide.absoluteDir(), missing))
        return Fail(QStringLiteral("cannot read the picture ") + missing);

    if (!QDir().mkpath(QFileInfo(output).absolutePath()))
        return Fail(QStringLiteral("cannot make the folder of ") + output);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("ケルヴォル Ver2 取り扱い説明書"));
        pdf.setCreator(QStringLiteral("ケルヴォル"));
        document.print(&pdf);
    }
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (!epoch.isEmpty()) {
        bool number = false;
        const qint64 seconds = epoch.toLongLong(&number);
        if (!number || seconds < 0)
            return Fail(QStringLiteral("SOURCE_DATE_EPOCH is not a time: ") + QString::fromLatin1(epoch));
        if (!SetCreationDate(bytes, seconds))
            return Fail(QStringLiteral("the PDF has no creation date to set"));
    }
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Fail(QStringLiteral("cannot write ") + output);
    return 0;
}
