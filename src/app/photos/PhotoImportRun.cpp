/*
 * Imports photo files into the project inside one Photos change of the document, with a progress
 * dialog. A PhotoImportBatch steps through the files, and each refusal is recorded with its
 * reason. PhotoImportMessage then turns the outcome into a summary: the count imported, plus a
 * capped list of refused file names with reasons.
 */
#include "app/photos/PhotoImportRun.h"

#include "app/doc/TavrelDoc.h"
#include "app/progress/SubProgressDlg.h"
#include "fe/ListedItems.h"
#include "fe/PathUtil.h"
#include "fe/PumpMessages.h"
#include "model/AppSettings.h"
#include "model/PhotoImportBatch.h"
#include "model/Project.h"

namespace {

// A refusal of None, and any value not listed, falls through to the general text.
QString RefusalText(PhotoRefusal why)
{
    switch (why) {
        case PhotoRefusal::Missing:
            return QStringLiteral("ファイルがありません");
        case PhotoRefusal::NotJpeg:
            return QStringLiteral("JPEGファイルではありません");
        case PhotoRefusal::OutsideDates:
            return QStringLiteral("撮影日が取込条件の期間外です");
        case PhotoRefusal::NoShotDate:
            return QStringLiteral("撮影日時の記録がないため、取込日範囲に含まれません");
        case PhotoRefusal::Unreadable:
            return QStringLiteral("ファイルを読み込めません");
        case PhotoRefusal::Damaged:
            return QStringLiteral("写真が途中で切れているか壊れています");
        case PhotoRefusal::AlreadyInProject:
            return QStringLiteral("すでにプロジェクトに取り込まれています");
        case PhotoRefusal::NotStored:
            return QStringLiteral("プロジェクトに保存できませんでした");
        case PhotoRefusal::OutOfMemory:
            return QStringLiteral("メモリが足りないため読み込めませんでした");
        case PhotoRefusal::NoIdLeft:
            return QStringLiteral("写真の番号が上限に達したため、これ以上取り込めません");
        case PhotoRefusal::None:
            break;
    }
    return QStringLiteral("取り込めませんでした");
}

}  // namespace

QString PhotoImportMessage(const PhotoImportOutcome& outcome)
{
    QString text = outcome.imported > 0 ? QStringLiteral("%1枚の写真を取り込みました。").arg(outcome.imported)
                                        : QStringLiteral("取り込んだ写真はありません。");
    if (outcome.notTaken.empty())
        return text;
    // The heading counts every refused file, even when the list below is cut to kMaxListedRefusals
    // entries.
    text += QStringLiteral("\n\n取り込まなかったファイル（%1件）:").arg(outcome.notTaken.size());
    QStringList lines;
    for (const auto& [file, why] : outcome.notTaken)
        lines.append(QStringLiteral("・%1（%2）").arg(fe::PathParts(file).FileName(), RefusalText(why)));
    return text + u'\n' + fe::NameFirstItems(lines, u"\n", kMaxListedRefusals);
}

PhotoImportOutcome ImportPhotoFiles(CTavrelDoc& document, const QStringList& files, AppSettings& settings,
                                    QWidget* parent)
{
    PhotoImportOutcome outcome;
    const ProjectChangeOutcome change = document.Change(ProjectChange::Photos, [&](Project& project) {
        CSubProgressDlg progress(parent, QStringLiteral("撮影写真取込み中"));
        progress.SetSteps(static_cast<int>(files.size()));
        // Workers read, reduce and stage the next photos while this thread stores them in file order;
        // leaving the loop (on Cancel) stops them and removes what they staged.
        PhotoImportBatch batch(project, files);
        while (!batch.AtEnd()) {
            if (progress.Cancelled()) {
                outcome.cancelled = true;
                break;
            }
            const QString file = batch.NextFile();
            // The folder is updated for each file until one imports; the folder is written just
            // before ImportNext. After the run it holds the folder of the first file that was
            // taken, or of the last file tried if none was taken.
            if (!file.isEmpty() && outcome.imported == 0)
                settings.lastPhotoFolder = fe::GetPathFolder(file);
            if (batch.ImportNext())
                ++outcome.imported;
            else if (!file.isEmpty())
                outcome.notTaken.emplace_back(file, batch.LastRefusal());
            // Every file tried is one step, so the bar ends full even when some photos were refused.
            progress.Advance();
            // Handling pending events here is what lets a Cancel click be seen by Cancelled on the
            // next pass.
            PumpMessages();
        }
        // The photos' files are made durable before the document saves the project that names them.
        outcome.imported -= batch.Finish();
        // The edit reports success even after a Cancel or when every file was refused.
        return true;
    });
    outcome.refused = change.refused;
    outcome.saveResult = change.saved;
    return outcome;
}
