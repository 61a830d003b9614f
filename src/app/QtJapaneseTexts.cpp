#include "app/QtJapaneseTexts.h"

#include <cstring>

namespace app {
namespace {

struct OwnText
{
    const char* context;
    const char* source;
    const char16_t* japanese;
};

// The kinds the file dialog's 種類 column gives an entry that is no file of a known type, in the words of a
// Japanese desktop.
constexpr OwnText kOwnTexts[] = {
    {"QAbstractFileIconProvider", "Folder", u"フォルダー"},
    {"QAbstractFileIconProvider", "Drive", u"ドライブ"},
    {"QAbstractFileIconProvider", "File", u"ファイル"},
    {"QAbstractFileIconProvider", "%1 File", u"%1 ファイル"},
    {"QAbstractFileIconProvider", "Shortcut", u"ショートカット"},
    {"QAbstractFileIconProvider", "Alias", u"エイリアス"},
    {"QAbstractFileIconProvider", "Unknown", u"不明"},
};

}  // namespace

QString QtJapaneseTexts::translate(const char* context, const char* sourceText,
                                   const char* /*disambiguation*/, int /*n*/) const
{
    if (!context || !sourceText)
        return {};
    for (const OwnText& own : kOwnTexts)
        if (std::strcmp(own.context, context) == 0 && std::strcmp(own.source, sourceText) == 0)
            return QString::fromUtf16(own.japanese);
    return {};
}

}  // namespace app
