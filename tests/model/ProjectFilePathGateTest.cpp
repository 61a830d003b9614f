// The project file's path is made in one place, Project::ProjectFilePath: the file a project opened from a
// path is saved into, and a scan of src/ that no other code spells the project file's extension.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <iterator>
#include <vector>

#include "TempFolder.h"
#include "model/Project.h"
#include "model/ProjectFile.h"

namespace {

struct Literal
{
    int line = 0;
    QString text;  // with its quotes
};

// The string literals of a C++ source, outside comments and character literals.
std::vector<Literal> StringLiterals(const QString& source)
{
    std::vector<Literal> literals;
    enum class In
    {
        Code,
        Text,
        Character,
        LineComment,
        BlockComment
    } in = In::Code;
    int line = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        const QChar next = i + 1 < source.size() ? source[i + 1] : QChar();
        if (c == u'\n')
            ++line;
        switch (in) {
            case In::Code:
                if (c == u'/' && next == u'/') {
                    in = In::LineComment;
                } else if (c == u'/' && next == u'*') {
                    in = In::BlockComment;
                    ++i;
                } else if (c == u'"') {
                    in = In::Text;
                    start = i;
                } else if (c == u'\'' && !(i > 0 && source[i - 1].isLetterOrNumber())) {
                    in = In::Character;  // not a digit separator (1'000)
                }
                break;
            case In::Text:
            case In::Character:
                if (c == u'\\') {
                    ++i;
                } else if (c == (in == In::Text ? u'"' : u'\'')) {
                    if (in == In::Text)
                        literals.push_back({line, source.mid(start, i - start + 1)});
                    in = In::Code;
                }
                break;
            case In::LineComment:
                if (c == u'\n')
                    in = In::Code;
                break;
            case In::BlockComment:
                if (c == u'*' && next == u'/') {
                    ++i;
                    in = In::Code;
                }
                break;
        }
    }
    return literals;
}

// The places allowed to spell the project file's extension, each with why it makes no path.
struct Allowed
{
    const char* file;      // below src/
    const char* fragment;  // a part of the string literal
    const char* why;
};
const Allowed kAllowed[] = {
    {"model/ProjectFolders.cpp", "\".kvr2\"", "the one place: Project::ProjectFilePath"},
    {"app/frame/ProjectOpener.cpp", "ファイル名が .kvr2 で終わっていない",
     "the refusal of a file of another name tells the user the extension"},
    {"app/frame/ProjectOpener.cpp", "小文字の .kvr2 に直して", "the same refusal says how to name the file"},
    {"app/frame/CommandLine.cpp", "PROJECT.kvr2", "the usage and the help name the argument"},
    {"app/frame/MainFrameProject.cpp", "\".kvr2\"",
     "a dropped file is recognised as a project in any case; the document opens or refuses it"},
    {"app/frame/MainFrameProject.cpp", "\".kvr\"", "the same recognition, of a first-version project"},
};

}  // namespace

// The file a project opened from a path is saved into: the file opened only when its extension is exactly
// "kvr2"; a first-version file's conversion writes <name>.kvr2 beside it.
TEST(ProjectFilePathGate, AProjectOpenedFromAPathIsSavedIntoTheFileItsFolderAndNameMake)
{
    TempFolder temp;
    const QString folder = temp.path() + u'/';
    const struct
    {
        const char* opened;
        const char* saved;  // "" for none
    } cases[] = {
        {"site.kvr2", "site.kvr2"}, {"SITE.kvr2", "SITE.kvr2"},  {"SITE.KVR2", "SITE.kvr2"},
        {"site.Kvr2", "site.kvr2"}, {"site.kvr2 ", "site.kvr2"}, {"site.kvr", "site.kvr2"},
        {"SITE.KVR", "SITE.kvr2"},  {"工事.kvr2", "工事.kvr2"},  {"site", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        const QString saved = SavedProjectFilePath(folder + QString::fromUtf8(c.opened));
        EXPECT_EQ(saved, *c.saved ? folder + QString::fromUtf8(c.saved) : QString());
    }
    // A relative path names the file in the current folder, and the saves write it there, whatever folder
    // is current later.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temp.path()));
    EXPECT_EQ(SavedProjectFilePath(QStringLiteral("site.kvr2")),
              QDir(temp.path()).absoluteFilePath("site.kvr2"));
    QDir::setCurrent(current);
}

// No code but Project::ProjectFilePath makes a project file's path: every string literal of src/ that
// spells the extension (kvr2 or kvr, in any case; a file dialog's pattern "*.kvr2" matches names and makes
// none) is in the short list above, which says why each one makes no path.
TEST(ProjectFilePathGate, NoOtherCodeSpellsTheProjectFilesExtension)
{
    const QString root = QStringLiteral(KELVOR_SOURCE_DIR "/src/");
    const QRegularExpression extension(QStringLiteral(R"((?<!\*\.)\bkvr2?\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    std::vector<bool> used(std::size(kAllowed), false);
    int files = 0;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = path.mid(root.size());
        QFile source(path);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QString code = QString::fromUtf8(source.readAll());
        if (!code.contains(QStringLiteral("kvr"), Qt::CaseInsensitive))
            continue;
        for (const Literal& literal : StringLiterals(code)) {
            if (!extension.match(literal.text).hasMatch())
                continue;
            bool allowed = false;
            for (size_t k = 0; k < std::size(kAllowed); ++k) {
                const Allowed& entry = kAllowed[k];
                if (file == QLatin1String(entry.file) &&
                    literal.text.contains(QString::fromUtf8(entry.fragment))) {
                    allowed = true;
                    used[k] = true;
                }
            }
            if (!allowed)
                found.append(QStringLiteral("%1:%2: %3").arg(file).arg(literal.line).arg(literal.text));
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty()) << "a project file's path made outside Project::ProjectFilePath:\n"
                                 << found.join(u'\n').toStdString();
    // An entry whose text moved or went is stale: the list names only what is there.
    for (size_t k = 0; k < std::size(kAllowed); ++k)
        EXPECT_TRUE(used[k]) << "stale allow-list entry: " << kAllowed[k].file << " " << kAllowed[k].fragment;
}
