#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <cstdio>

#include "app/Startup.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "model/AppSettings.h"

TEST(MainFrame, IsTitledWithTheProductNameAndVersion)
{
    AppSettings documentSettings = AppSettings::Defaults();
    CTavrelDoc document{documentSettings};
    CMainFrame frame(document);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("ケルヴォル Version 2"));
}

TEST(Startup, NumbersStayInTheCLocaleAndJapaneseFacesResolveToIpaFonts)
{
    const QLocale previous;
    app::PrepareApplication(*qApp);
    // The widgets speak Japanese; the C library keeps writing numbers in the C form.
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1234.5);
    EXPECT_STREQ(text, "1234.5");
    QLocale::setDefault(previous);

    QFont font(QStringLiteral("ＭＳ ゴシック"));
    const QString family = QFontInfo(font).family();
    EXPECT_TRUE(family.startsWith(QStringLiteral("IPA"))) << family.toStdString();
    // Japanese text has glyphs in the chosen font (no boxes).
    QFontMetrics metrics(font);
    EXPECT_TRUE(metrics.inFont(QChar(u'ケ')));
}
