/*
 * Checks that the embedded fonts, message box pictures and style sheet are present and that the
 * sheet has a selector for each listed style and design name. Such gaps would otherwise go
 * unnoticed, since a property value that no selector matches raises no error and the widget simply
 * keeps its general look.
 */
#include "resources/AppLook.h"

#include "foundation/image/ImageTools.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(AppLook, EmbeddedFontsAndPicturesLoad)
{
    const QStringList families = embeddedFontFamilies();
    EXPECT_TRUE(families.contains("Inter")) << families.join(", ").toStdString();
    EXPECT_TRUE(families.contains("Material Icons")) << families.join(", ").toStdString();
    for (const char* icon : {"msgbox_error", "msgbox_warn", "msgbox_info", "msgbox_question"})
        EXPECT_FALSE(TImageTools::LoadBitmapFromRes(QString::fromLatin1(icon)).isNull()) << icon;
}

TEST(AppLook, StyleSheetNamesTheStylesTheScreensUse)
{
    const QString sheet = appStyleSheet();
    // The text must match exactly, quotes included, so a selector written without quotes in the
    // sheet fails here.
    for (const char* style : {"PanelPopUpBgStyle", "BackBtnNext", "BackBtnPrevious", "lblFieldStyle",
                              "lblFieldRequiredStyle", "editFieldStyle", "editFieldRequiredStyle", "groupboxsimplestyle",
                              "groupboxsimplemobilestyle", "TopToolBarStyle"})
        EXPECT_TRUE(sheet.contains(QStringLiteral("[styleLookup=\"%1\"]").arg(QString::fromLatin1(style)))) << style;
    for (const char* design : {"kiosk", "mobile"})
        EXPECT_TRUE(sheet.contains(QStringLiteral("[qdrDesign=\"%1\"]").arg(QString::fromLatin1(design)))) << design;
    // Balanced braces: a broken rule would silently drop the rest of the sheet.
    EXPECT_EQ(sheet.count('{'), sheet.count('}'));
}
