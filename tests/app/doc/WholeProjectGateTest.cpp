// The document's project is replaced as a whole in one place, CTavrelDoc::Replace, which announces the new
// project in the same step: no follower can meet a project it was not told of. A scan of the sources finds
// any other replacement of the document's project or any other notice of the whole project.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>
#include <vector>

#include "SourceFiles.h"

TEST(WholeProjectGate, TheProjectIsReplacedAndAnnouncedOnlyByTheGate)
{
    // Whatever replaces the document's project (a private member: only the document's own files can), or
    // announces another project to the followers (anywhere).
    const QRegularExpression replacing(
        QStringLiteral("\\bm_project\\s*=[^=]|\\bm_project\\.Reset\\s*\\(|swap\\s*\\(\\s*m_project\\b"));
    const QRegularExpression announcing(
        QStringLiteral("ProjectChanged\\s*\\(\\s*(ProjectNotice\\s*\\(\\s*)?kWholeProject"));
    // Replacements outside the gate, by file and the text found, and why each may be there.
    const std::map<std::pair<QString, QString>, QString> allowed = {
        {{QStringLiteral("src/app/doc/TavrelDoc.cpp"), QStringLiteral("m_project.Reset(")},
         QStringLiteral("the constructor's first empty project, before anything follows the document")},
    };
    const QString gateFile = QStringLiteral("src/app/doc/TavrelDoc.cpp");
    QStringList bypassing;
    int inGate = 0;
    for (const source_scan::SourceFile& source : source_scan::SourcesUnder()) {
        // The gate's body: from its definition to the brace that closes it.
        qsizetype gateBegin = -1;
        qsizetype gateEnd = -1;
        if (source.relative == gateFile) {
            gateBegin = source.text.indexOf(QStringLiteral("void CTavrelDoc::Replace("));
            gateEnd = gateBegin < 0 ? -1 : source.text.indexOf(QStringLiteral("\n}\n"), gateBegin);
            EXPECT_GE(gateEnd, 0) << "the gate CTavrelDoc::Replace is gone from " << gateFile.toStdString();
        }
        std::vector<QRegularExpressionMatch> matches;
        for (auto found = announcing.globalMatch(source.text); found.hasNext();)
            matches.push_back(found.next());
        if (source.relative.startsWith(QStringLiteral("src/app/doc/")))
            for (auto found = replacing.globalMatch(source.text); found.hasNext();)
                matches.push_back(found.next());
        for (const QRegularExpressionMatch& match : matches) {
            if (match.capturedStart() > gateBegin && match.capturedStart() < gateEnd) {
                ++inGate;
                continue;
            }
            if (allowed.count({source.relative, match.captured()}))
                continue;
            const qsizetype line = source.text.left(match.capturedStart()).count(u'\n') + 1;
            bypassing << QStringLiteral("%1:%2 (%3)").arg(source.relative).arg(line).arg(match.captured());
        }
    }
    // The gate itself replaces the project and announces it.
    EXPECT_EQ(inGate, 2);
    EXPECT_TRUE(bypassing.isEmpty()) << bypassing.join(u'\n').toStdString();
}
