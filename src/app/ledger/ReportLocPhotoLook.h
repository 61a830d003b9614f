#pragma once

#include <QString>

// What the files of the photo ledger dialog share of its grid's look: the column headers and the size of
// the thumbnails.
namespace app::ledgerlook {

inline const QString kHeaders[6] = {QStringLiteral("位置図\n写真\n番号"),
                                    QStringLiteral("変更後\n番号"),
                                    QStringLiteral("写真"),
                                    QStringLiteral("撮影日"),
                                    QStringLiteral("撮影時刻"),
                                    QStringLiteral("コメント\n")};

constexpr int kThumbWidth = 65;
constexpr int kThumbHeight = 48;

}  // namespace app::ledgerlook
