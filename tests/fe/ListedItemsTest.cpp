/*
 * Checks that items are joined by a separator up to the named count, with the rest counted in one
 * final entry whose number is grouped by thousands.
 */
#include <gtest/gtest.h>

#include "fe/ListedItems.h"

TEST(ListedItems, NamesTheFirstFewAndCountsTheRest)
{
    QStringList many;
    for (int k = 1; k <= 1988; ++k)
        many << QStringLiteral("No.%1").arg(k);
    struct Case
    {
        QStringList items;
        qsizetype named;
        QString text;
    };
    const Case cases[] = {
        {{}, 10, ""},
        {{"a"}, 10, "a"},
        {{"a", "b", "c"}, 3, "a、b、c"},
        {{"a", "b", "c"}, 2, "a、b、ほか1件"},
        {{"a", "b"}, 0, "ほか2件"},
        {many, 10, "No.1、No.2、No.3、No.4、No.5、No.6、No.7、No.8、No.9、No.10、ほか1,978件"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fe::NameFirstItems(c.items, u"、", c.named).toStdString(), c.text.toStdString());
    // MoreItemsText takes the total and the named count: when they are equal it gives an empty
    // text, and 2000 less 12 leaves 1,988.
    EXPECT_EQ(fe::MoreItemsText(12, 12), QString());
    EXPECT_EQ(fe::MoreItemsText(2000, 12), QStringLiteral("ほか1,988件"));
}
