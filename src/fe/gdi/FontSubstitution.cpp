#include "fe/gdi/FontSubstitution.h"

#include <QFont>

namespace fe::gdi {

namespace {

struct Substitution
{
    const char16_t* face;
    // The row refers to one of the function-local static lists, so it stays valid after the table
    // array is gone.
    const QStringList& to;
};

template <typename Visit>
void ForEachSubstitution(Visit visit)
{
    // These lists are built once, on the first call. Each puts the face of matching pitch first
    // and the other face of its family second.
    static const QStringList gothic{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")};
    static const QStringList pgothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};
    static const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho")};
    static const QStringList pmincho{QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")};
    const Substitution table[] = {
        {u"ＭＳ ゴシック", gothic}, {u"MS Gothic", gothic},     {u"ＭＳ Ｐゴシック", pgothic},
        {u"MS PGothic", pgothic},   {u"ＭＳ 明朝", mincho},     {u"MS Mincho", mincho},
        {u"ＭＳ Ｐ明朝", pmincho},  {u"MS PMincho", pmincho},   {u"メイリオ", pgothic},
        {u"Meiryo", pgothic},       {u"Meiryo UI", pgothic},    {u"ＭＳ ＵＩ ゴシック", pgothic},
        {u"MS UI Gothic", pgothic}, {u"MS Shell Dlg", pgothic}, {u"MS Shell Dlg 2", pgothic},
        {u"游ゴシック", pgothic},   {u"Yu Gothic", pgothic},    {u"Yu Gothic UI", pgothic},
    };
    for (const Substitution& row : table)
        visit(row);
}

}  // namespace

void InstallFontSubstitutions()
{
    ForEachSubstitution(
        [](const Substitution& row) { QFont::insertSubstitutions(QString::fromUtf16(row.face), row.to); });
}

QStringList StandInFaces(const QString& face)
{
    QStringList faces;
    ForEachSubstitution([&](const Substitution& row) {
        // The comparison is exact and case-sensitive, and only the first matching row counts.
        if (faces.isEmpty() && face == QString::fromUtf16(row.face))
            faces = row.to;
    });
    return faces;
}

}  // namespace fe::gdi
