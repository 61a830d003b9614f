/*
 * Turns the comment template text to and from categories: a line starting with '@' opens a
 * category, and the non-blank lines after it are its comments. Parse, which reads a list, and
 * Load, which reads a file, both feed lines one at a time into CommentSetBuilder and take its
 * Finish. That builder also enforces the category and line bounds. CommentEditorText writes a set
 * back as text. WriteCommentTemplateFile writes editor text, dropping empty lines and stray CRs.
 */
#include "app/settings/CommentTemplate.h"

#include <QDir>
#include <optional>

#include "fe/AppFolders.h"
#include "fe/File.h"
#include "fe/FileOpen.h"

namespace app {
namespace {

// Only spaces count. An empty line is blank because the loop never runs, and a tab makes a line
// non-blank.
bool IsBlankLine(const QString& line)
{
    for (const QChar c : line) {
        if (c != QChar(' '))
            return false;
    }
    return true;
}

}  // namespace

namespace {

// Builds the set line by line, within the bounds; Add is false once reading should stop.
class CommentSetBuilder
{
public:
    bool Add(const QString& line)
    {
        if (IsBlankLine(line))
            return true;
        if (line.startsWith('@')) {
            // A category with no lines is dropped when the next heading arrives.
            if (m_open && !m_open->lines.isEmpty())
                m_set.categories.push_back(std::move(*m_open));
            // Checked after the push. Once kMaxCommentCategories are stored, the new heading is
            // not opened and reading stops, so the set never holds more than that.
            if (static_cast<int>(m_set.categories.size()) >= kMaxCommentCategories) {
                m_open.reset();
                return false;
            }
            // A bare "@" gets the name 分類名なし. Otherwise the name is everything after the '@'.
            m_open = CommentCategory{{}, line == QStringLiteral("@") ? QStringLiteral("分類名なし") : line.mid(1)};
        } else if (m_open) {
            // m_lines counts over all categories, so the bound is on the total number of comments.
            if (m_lines >= kMaxCommentLines)
                return false;
            m_open->lines.append(line);
            ++m_lines;
        }
        return true;
    }

    CommentTemplateSet Finish()
    {
        // The last category is kept even when it has no lines.
        if (m_open)
            m_set.categories.push_back(std::move(*m_open));
        m_open.reset();
        return std::move(m_set);
    }

private:
    CommentTemplateSet m_set;
    std::optional<CommentCategory> m_open;
    int m_lines = 0;
};

}  // namespace

CommentTemplateSet CommentTemplateSet::Parse(const QStringList& lines)
{
    CommentSetBuilder builder;
    for (const QString& line : lines) {
        if (!builder.Add(line))
            break;
    }
    return builder.Finish();
}

bool CommentTemplateSet::Load(const QString& path)
{
    // A file that fails the check or is too large leaves the set unchanged.
    if (!fe::MayReadOwnFile(path, kMaxCommentTemplateBytes))
        return false;
    fe::FileR file;
    if (!file.open(path, 1))
        return false;
    // Lines are taken as they are read, blank ones never kept; a file that grew past the bound since
    // its size was taken stops being read there.
    CommentSetBuilder builder;
    qint64 bytes = 0;
    QString line;
    while (!file.eof()) {
        file.readLine(line);
        // An empty read at end of file is not a line.
        if (file.eof() && line.isEmpty())
            break;
        // Adds the line's UTF-16 length plus one for its line end.
        bytes += line.size() + 1;
        if (bytes > kMaxCommentTemplateBytes || !builder.Add(line))
            break;
    }
    *this = builder.Finish();
    return true;
}

QString CommentTemplatePath()
{
    return QDir(fe::GetWritableFolder()).filePath(QStringLiteral("CommentTemplate.txt"));
}

// Each category becomes "@name", its lines, then an empty line, all ending in CR LF. Blank lines
// are skipped on reading, so Load gets back the same set.
QString CommentEditorText(const CommentTemplateSet& set)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    for (const CommentCategory& category : set.categories) {
        text += '@' + category.name + lineEnd;
        for (const QString& line : category.lines)
            text += line + lineEnd;
        text += lineEnd;
    }
    return text;
}

bool WriteCommentTemplateFile(const QString& path, const QString& text)
{
    // Splitting on LF and trimming CRs below accepts both LF and CR LF text.
    QStringList pieces = text.split('\n');
    // Nothing follows a final line feed.
    if (!pieces.isEmpty() && pieces.back().isEmpty())
        pieces.removeLast();
    try {
        fe::FileW file;
        if (!file.open(path, 1))
            return false;
        for (QString piece : pieces) {
            while (piece.startsWith('\r'))
                piece.remove(0, 1);
            while (piece.endsWith('\r'))
                piece.chop(1);
            // Empty pieces, including the separators written by CommentEditorText, are not
            // written.
            if (!piece.isEmpty())
                file.writeLine(piece + '\n');
        }
        // The result of close is the result. A fe::Failure thrown by open, writeLine or close
        // gives false.
        return file.close();
    } catch (const fe::Failure&) {
        return false;
    }
}

}  // namespace app
