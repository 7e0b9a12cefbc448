/*
 * Sends SOAP requests over HTTP and sorts the answers into a usable body, a service fault or a
 * transport failure. Execute prepares the headers, runs the fBeforePost hook, posts, and then
 * judges status, length and media type in that order. Get shares the same lazily made TNetHttp but
 * leaves the answer's content unchecked. Because that client outlives a call, each setup clears
 * the previous request's settings, and Execute must put its status check back on every way out.
 */
#include "service/soap/HTTPReqResp.h"

#include "foundation/format/Format.h"
#include "service/net/NetErrors.h"
#include "service/net/NetHttp.h"
#include "service/soap/SoapResponse.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include <QBuffer>

namespace {

// The media type of a content type, without its parameters.
QString mediaType(const QString& contentType)
{
    return contentType.section(QLatin1Char(';'), 0, 0).trimmed();
}

// The types a SOAP envelope comes in (SOAP 1.1 and 1.2, and a MIME answer).
bool isXmlMedia(const QString& media)
{
    return media.compare(QLatin1String("text/xml"), Qt::CaseInsensitive) == 0
        || media.compare(QLatin1String("application/soap+xml"), Qt::CaseInsensitive) == 0
        || media.compare(QLatin1String("application/xml"), Qt::CaseInsensitive) == 0;
}

// Gives the MIME boundary without quotes, or an empty string when there is none:
// multipart/related; boundary="abc" gives abc.
QString boundaryOf(const QString& contentType)
{
    const QStringList params = contentType.split(QLatin1Char(';'));
    // Starts at 1 because element 0 is the media type itself.
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QString param = params[i].trimmed();
        if (param.startsWith(QLatin1String("boundary="), Qt::CaseInsensitive))
            return param.mid(9).remove(QLatin1Char('"')).trimmed();
    }
    return QString();
}

} // namespace

THTTPReqResp::THTTPReqResp() : fAgent(QStringLiteral("Quindra SOAP client"))
{
}

THTTPReqResp::~THTTPReqResp() = default;

// The path is kept as well as forwarded, so it takes effect whether it is set before or after the
// client is made.
void THTTPReqResp::SetCaFile(const QString& path)
{
    fCaFile = path;
    if (fNetHttp)
        fNetHttp->SetCaFile(path);
}

void THTTPReqResp::SetTraceSecrets(const QStringList& secrets)
{
    fTraceSecrets = secrets;
    if (fNetHttp)
        fNetHttp->SetTraceSecrets(secrets);
}

TNetHttp& THTTPReqResp::NetHttp()
{
    if (!fNetHttp) {
        fNetHttp = std::make_unique<TNetHttp>();
        // A cancelled task stops its call at the next chunk (nothing happens
        // outside a queue worker).
        fNetHttp->SetCancelCheck([] { TThreadTaskQueueWithoutThread::CheckCancel(); });
        fNetHttp->SetCaFile(fCaFile);
        fNetHttp->SetTraceSecrets(fTraceSecrets);
    }
    return *fNetHttp;
}

// Builds the whole header line: an empty action gives a bare SOAPAction:, while urn:x is sent as
// "urn:x" in quotes.
QString THTTPReqResp::SoapActionHeaderLine(const QString& action)
{
    if (action.isEmpty())
        return QStringLiteral("SOAPAction:");
    // An action that is already a pair of quotes stands for the empty quoted value; the general
    // case below would double the quotes.
    if (action == QLatin1String("\"\""))
        return QStringLiteral("SOAPAction: \"\"");
    return QStringLiteral("SOAPAction: \"") + action + QLatin1Char('"');
}

void THTTPReqResp::SetupNetHttp()
{
    TNetHttp& http = NetHttp();
    http.RequestClear();
    http.SetRequestAccept(QStringLiteral("*/*"));
    http.SetRequestUserAgent(fAgent);
    http.SetRequestContentType(QStringLiteral("text/xml"));
}

void THTTPReqResp::SetupNetHttpForPost()
{
    TNetHttp& http = NetHttp();
    http.RequestClear();
    http.SetRequestContentType(fUseUTF8InHeader ? QStringLiteral("text/xml; charset=utf-8")
                                                : QStringLiteral("text/xml"));
    if (!fNoSoapActionHeader)
        http.RequestCustomHeadersAdd(SoapActionHeaderLine(fSoapAction));
    http.SetRequestAccept(QStringLiteral("*/*"));
    http.SetRequestUserAgent(fAgent);
}

void THTTPReqResp::Execute(const QByteArray& request, QByteArray& response)
{
    SetupNetHttpForPost();
    // Runs after the setup, so the setup cannot overwrite what the hook changes; fURL is read
    // later still.
    if (fBeforePost)
        fBeforePost(*this);
    // QBuffer needs a non-const array, hence the copy of the const request.
    QByteArray body = request;
    QBuffer in(&body);
    in.open(QIODevice::ReadOnly);
    response.clear();
    QBuffer out(&response);
    out.open(QIODevice::WriteOnly);
    // Cleared before the post so that a failed call does not leave the previous answer's type and
    // boundary behind.
    fContentType.clear();
    fMimeBoundary.clear();
    TNetHttp& http = NetHttp();
    // Every answer is taken so that a fault can be told from a failed
    // connection: a shop that refuses the call answers a fault with the
    // status 500, and that is the service's error, not a reason to go offline.
    http.SetStatusCheck(false);
    try {
        http.HttpPost(fURL, in, out);
    } catch (...) {
        http.SetStatusCheck(true);
        throw;
    }
    http.SetStatusCheck(true);
    fContentType = http.ResponseContentType();
    if (http.LastStatusCode() != 200) {
        QString faultText;
        // Only a 500 with an XML type and a readable fault counts as the service's error; a 500
        // with text/html goes on to RaiseLastStatus.
        if (http.LastStatusCode() == 500 && isXmlMedia(mediaType(fContentType))
            && TSoapResponse::ReadFault(response, faultText)) {
            response.clear();
            throw ESoapFault(faultText.isEmpty() ? QStringLiteral("The service answered with a fault")
                                                 : http.Masked(faultText));
        }
        response.clear();
        http.RaiseLastStatus();
    }
    fMimeBoundary = boundaryOf(fContentType);
    if (response.isEmpty())
        throw ESOAPHTTPException(QStringLiteral("Invalid HTTP Response: Length is 0"));
    const QString media = mediaType(fContentType);
    // Only these two types are refused, so a multipart answer or one without a content type
    // passes.
    if (media.compare(QLatin1String("text/plain"), Qt::CaseInsensitive) == 0
        || media.compare(QLatin1String("text/html"), Qt::CaseInsensitive) == 0)
        throw ESOAPHTTPException(
            Format(QStringLiteral("Received content of invalid Content-Type setting: %s - SOAP expects \"text/xml\""),
                   {fContentType}));
}

void THTTPReqResp::Get(QIODevice& response)
{
    if (fURL.isEmpty())
        throw ESOAPHTTPException(QStringLiteral("No URL was specified for 'GET'"));
    SetupNetHttp();
    NetHttp().HttpGet(fURL, response);
}
