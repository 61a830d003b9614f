/*
 * Keeps the eight survey tables in a function-local static array that is built on the first call
 * and returned by reference after that. ReservoirTableAt maps any index to an entry, so callers
 * never read past the array.
 */
#include "reservoir/ReservoirTables.h"

#include "model/ReservoirSheet.h"

const std::array<ReservoirTable, kReservoirTableCount>& ReservoirTables()
{
    // The drawing title is an empty QString at indices 1, 6 and 7, so HasPicture is false there;
    // the last field matches the photo sheet names of the workbook template.
    static const std::array<ReservoirTable, kReservoirTableCount> tables = {{
        {ReservoirTableTab(0), QStringLiteral("堤体の変形に関する変状 (①断面変形率)"),
         QStringLiteral("当初堤体断面と現況堤体断面の重ね図"), QStringLiteral("#1-2(写真)")},
        {ReservoirTableTab(1), QStringLiteral("堤体の変形に関する変状 (②断面変形率以外)"), QString(),
         QStringLiteral("#2-2(写真)")},
        {ReservoirTableTab(2), QStringLiteral("堤体等からの漏水"), QStringLiteral("変状箇所の記録"),
         QStringLiteral("#3-3(写真)")},
        {ReservoirTableTab(3), QStringLiteral("洪水吐き(コンクリート構造)の変状"),
         QStringLiteral("変状の記録"), QStringLiteral("#4-1-2(写真)")},
        {ReservoirTableTab(4), QStringLiteral("洪水吐き(非コンクリート構造)の変状"),
         QStringLiteral("変状の記録"), QStringLiteral("#4-2-2(写真)")},
        {ReservoirTableTab(5), QStringLiteral("取水放流施設の変状"), QStringLiteral("変状の記録"),
         QStringLiteral("#5-2(写真)")},
        {ReservoirTableTab(6), QStringLiteral("貯水池の斜面及び地山法面の変状"), QString(),
         QStringLiteral("#6-2(写真)")},
        {ReservoirTableTab(7), QStringLiteral("ゲート等機械設備の変状"), QString(),
         QStringLiteral("#7-2(写真)")},
    }};
    return tables;
}

const ReservoirTable& ReservoirTableAt(int index)
{
    const auto& tables = ReservoirTables();
    // An out-of-range index such as -1 or 8 falls back to entry 0 instead of failing.
    return tables[IsReservoirTable(index) ? static_cast<size_t>(index) : 0];
}
