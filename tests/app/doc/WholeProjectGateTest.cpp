// The document's project is replaced as a whole in one place, CTavrelDoc::Replace, which announces the new
// project in the same step: no follower can meet a project it was not told of. A scan of the sources finds
// any other replacement of the document's project or any other notice of the whole project.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>
#include <vector>

#include "SourceFiles.h"

namespace {

// The name of the member function of CTavrelDoc whose definition the text before `at` last opened; empty
// when none did.
QString EnclosingDocFunction(const QString& text, qsizetype at)
{
    static const QRegularExpression definition(QStringLiteral("\\n[^\\n]*\\bCTavrelDoc::(\\w+)\\("));
    QString name;
    for (auto found = definition.globalMatch(text.left(at)); found.hasNext();)
        name = found.next().captured(1);
    return name;
}

}  // namespace

TEST(WholeProjectGate, TheProjectIsReplacedAndAnnouncedOnlyByTheGate)
{
    // Whatever replaces the document's project (a private member: only the document's own files can), or
    // announces another project to the followers (anywhere).
    const QRegularExpression replacing(
        QStringLiteral("\\bm_project\\s*=[^=]|\\bm_project\\.Reset\\s*\\(|swap\\s*\\(\\s*m_project\\b"));
    const QRegularExpression announcing(
        QStringLiteral("ProjectChanged\\s*\\(\\s*(ProjectNotice\\s*\\(\\s*)?kWholeProject"));
    // The functions that may do it besides the gate, by file and function, and why.
    const std::map<std::pair<QString, QString>, QString> allowed = {
        {{QStringLiteral("src/app/doc/TavrelDoc.cpp"), QStringLiteral("CTavrelDoc")},
         QStringLiteral("the constructor's first empty project, before anything follows the document")},
    };
    const QString gateFile = QStringLiteral("src/app/doc/TavrelDoc.cpp");
    QStringList bypassing;
    int inGate = 0;
    for (const source_scan::SourceFile& source : source_scan::SourcesUnder()) {
        std::vector<QRegularExpressionMatch> matches;
        for (auto found = announcing.globalMatch(source.text); found.hasNext();)
            matches.push_back(found.next());
        if (source.relative.startsWith(QStringLiteral("src/app/doc/")))
            for (auto found = replacing.globalMatch(source.text); found.hasNext();)
                matches.push_back(found.next());
        for (const QRegularExpressionMatch& match : matches) {
            const QString function = EnclosingDocFunction(source.text, match.capturedStart());
            if (source.relative == gateFile && function == QStringLiteral("Replace")) {
                ++inGate;
                continue;
            }
            if (allowed.count({source.relative, function}))
                continue;
            const qsizetype line = source.text.left(match.capturedStart()).count(u'\n') + 1;
            bypassing << QStringLiteral("%1:%2 in %3 (%4)")
                             .arg(source.relative)
                             .arg(line)
                             .arg(function.isEmpty() ? QStringLiteral("?") : function, match.captured());
        }
    }
    // The gate itself replaces the project and announces it.
    EXPECT_EQ(inGate, 2);
    EXPECT_TRUE(bypassing.isEmpty()) << bypassing.join(u'\n').toStdString();
}
