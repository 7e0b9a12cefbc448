/*
 * Builds the script texts that read a loaded page, filters addresses by scheme and holds two
 * process-wide hooks, one creating engines and one clearing their data. Both hooks start empty,
 * and until they are installed creation gives null and clearing does nothing.
 */
#include "shell/browser/BrowserEngine.h"

#include "foundation/core/AppException.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

TBrowserEngineFactory& factorySlot()
{
    static TBrowserEngineFactory factory;
    return factory;
}

std::function<void()>& clearAllSlot()
{
    static std::function<void()> clearAll;
    return clearAll;
}

} // namespace

// QJsonDocument takes an array or object at its top, so the value travels in a one-element array:
// a"b becomes ["a\"b"], and cutting the first and last byte leaves the literal.
QString browserJsQuote(const QString& value)
{
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // ["..."] -> "..."
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString browserTagValueScript(const QString& id, const QString& property)
{
    // The property is appended unquoted, unlike the id, so it must be checked: innerHTML passes,
    // a.b raises.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    if (!identifier.match(property).hasMatch())
        throw EappBase(QStringLiteral("TCustomWebBrowser.GetTagValue : invalid property name"));
    return QStringLiteral("document.getElementById(") + browserJsQuote(id) + QStringLiteral(").") + property;
}

QString browserHtmlSourceScript()
{
    return QStringLiteral("document.getElementsByTagName(\"html\")[0].outerHTML");
}

bool browserUrlAllowed(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void setBrowserEngineFactory(TBrowserEngineFactory factory)
{
    factorySlot() = std::move(factory);
}

IBrowserEnginePtr newBrowserEngine()
{
    return factorySlot() ? factorySlot()() : nullptr;
}

void setBrowserClearAll(std::function<void()> clearAll)
{
    clearAllSlot() = std::move(clearAll);
}

void browserClearAll()
{
    if (clearAllSlot())
        clearAllSlot()();
}
