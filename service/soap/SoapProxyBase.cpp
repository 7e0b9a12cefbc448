/*
 * Runs one operation from finished request to parsed response. Call takes the endpoint from the
 * transport, so SetEndpointRoot comes first; it then sets the action and the texts to hide, posts
 * the envelope and builds the response from the answer.
 */
#include "service/soap/SoapProxyBase.h"

#include "foundation/trace/Trace.h"
#include "service/soap/SoapRecordCodec.h"
#include "service/soap/SoapRequest.h"
#include "service/soap/SoapResponse.h"

#include <QUrl>

namespace {

const QString ServiceFile = QStringLiteral("VXTLabService.svc");

// The endpoint for trace lines: without user, password and query.
QString displayUrl(const QString& url)
{
    return QUrl(url).toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace

TSoapProxyBase::TSoapProxyBase(const QString& interfaceName) : fInterfaceName(interfaceName)
{
}

TSoapProxyBase::~TSoapProxyBase() = default;

void TSoapProxyBase::SetEndpointRoot(const QString& rootUrl)
{
    // Without this case an empty root would get the slash below and become "/VXTLabService.svc".
    if (rootUrl.isEmpty()) {
        fTransport.SetURL(QString());
        return;
    }
    // A root typed without its closing "/" still names the same folder.
    const QString root = rootUrl.endsWith(QLatin1Char('/')) ? rootUrl : rootUrl + QLatin1Char('/');
    fTransport.SetURL(root + ServiceFile);
}

QString TSoapProxyBase::SoapActionOf(const QString& operation) const
{
    return TSoapRecordCodec::NsContract + fInterfaceName + QLatin1Char('/') + operation;
}

TSoapResponse TSoapProxyBase::Call(const TSoapRequest& request)
{
    const QString operation = request.Operation();
    debugTrace(QStringLiteral("%s.%s: %s"), {fInterfaceName, operation, displayUrl(fTransport.URL())});
    const QStringList secrets = request.Secrets();
    // The transport outlives the call, so both values are replaced before Execute; otherwise those
    // of the previous operation would still apply.
    fTransport.SetSoapAction(SoapActionOf(operation));
    fTransport.SetTraceSecrets(secrets);
    QByteArray answer;
    fTransport.Execute(request.Envelope(), answer);
    // Only the reading of the answer is guarded; what Execute throws leaves Call unchanged.
    try {
        return TSoapResponse(operation, answer);
    } catch (const ESoapEnvelope& e) {
        // The reason may quote the answer, which may echo the request.
        QString text = e.Message();
        // The request lists its secrets longest first, so a short one cannot break up a longer one
        // that contains it.
        for (const QString& secret : secrets)
            text.replace(secret, QStringLiteral("***"));
        throw ESoapEnvelope(text);
    }
}
