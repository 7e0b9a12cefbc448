/*
 * Sets up the application's look from resources built into the program: fonts first, then the base
 * style, the default font and the style sheet. Fonts and sheet can also be asked for on their own,
 * so both getters make sure the resources are registered.
 */
#include "resources/AppLook.h"

#include "foundation/trace/Trace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QStyleFactory>

// Outside any namespace, as the resource initialisers are global functions.
static void initResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(quindra_look);
    Q_INIT_RESOURCE(quindra_fonts);
}

QStringList embeddedFontFamilies()
{
    initResources();
    static QStringList families;
    // An empty result is not kept: when no font loaded, the next call tries again.
    if (!families.isEmpty())
        return families;
    const QDir fonts(QStringLiteral(":/quindra/fonts"));
    for (const QString& name : fonts.entryList(QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(name));
        if (id < 0) {
            warnTrace(QStringLiteral("installAppLook: font %s not loaded"), {name});
            continue;
        }
        // Several font files can belong to one family, which is listed once.
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families << family;
    }
    return families;
}

QString appStyleSheet()
{
    initResources();
    QFile sheet(QStringLiteral(":/quindra/style/quindra.qss"));
    if (!sheet.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(sheet.readAll());
}

void installAppLook(QApplication& app)
{
    // The fonts must be registered before "Inter" is asked for, or Qt would substitute another
    // family.
    embeddedFontFamilies();
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(14);
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
    app.setStyleSheet(appStyleSheet());
}
