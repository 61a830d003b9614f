/*
 * Maps an errno value to one Japanese sentence for the user: fixed texts for the common file
 * errors, and for any other number a sentence carrying the number and the system's own text.
 */
#include "fe/FailureReason.h"

#include <cerrno>
#include <cstring>

namespace fe {

QString SystemErrorReason(int code)
{
    switch (code) {
        // 0 means no system failure, such as a value a writer refused, so the reason is empty and
        // callers add nothing.
        case 0:
            return {};
        case ENOSPC:
            return QStringLiteral("ディスクの空き容量が足りません。");
        case EDQUOT:
            return QStringLiteral("ディスクの使用量が上限に達しています。");
        case EFBIG:
            return QStringLiteral("ファイルの大きさが上限を超えます。");
        // Both permission errors share one sentence, as EMFILE and ENFILE do below.
        case EACCES:
        case EPERM:
            return QStringLiteral("アクセスする権限がありません。");
        case EROFS:
            return QStringLiteral("読み取り専用の場所です。");
        case ENOENT:
            return QStringLiteral("フォルダまたはファイルが見つかりません。");
        case ENOTDIR:
            return QStringLiteral("パスの途中にフォルダでないものがあります。");
        case EISDIR:
            return QStringLiteral("同じ名前のフォルダがあります。");
        case ENAMETOOLONG:
            return QStringLiteral("ファイル名またはパスが長すぎます。");
        case EIO:
            return QStringLiteral("ディスクの読み書きでエラーが発生しました。");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("開いているファイルが多すぎます。");
        case ENOMEM:
            return QStringLiteral("メモリが足りません。");
        // strerror's text is read with the local 8-bit encoding before it goes into the sentence.
        default:
            return QStringLiteral("システムのエラーです（%1: %2）。")
                .arg(code)
                .arg(QString::fromLocal8Bit(std::strerror(code)));
    }
}

}  // namespace fe
