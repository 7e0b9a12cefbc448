#pragma once
// THTTPReqResp: the SOAP client's HTTP transport. It posts each request
// envelope through its own TNetHttp (made on first use, freed with the
// transport) with the SOAP headers, and checks the answer before the
// envelope is read: only the status 200 passes (ENetHttp otherwise, SOAP
// faults included), an empty body and a body of type text/plain or
// text/html raise ESOAPHTTPException. Only the text/xml binding is built;
// the service's operations carry no attachments.
//
// Threads: a transport belongs to one proxy, used by one thread at a time;
// the cancel check runs on the calling thread.

#include "service/net/NetHttp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;

class THTTPReqResp {
public:
    using TBeforePost = std::function<void(THTTPReqResp& sender)>;

    THTTPReqResp();
    ~THTTPReqResp();

    QString URL() const { return fURL; }
    void SetURL(const QString& url) { fURL = url; }
    QString SoapAction() const { return fSoapAction; }
    void SetSoapAction(const QString& action) { fSoapAction = action; }
    QString Agent() const { return fAgent; }
    void SetAgent(const QString& agent) { fAgent = agent; }
    bool UseUTF8InHeader() const { return fUseUTF8InHeader; }
    void SetUseUTF8InHeader(bool on) { fUseUTF8InHeader = on; }
    // The invoke option that sends no SOAPAction header.
    bool NoSoapActionHeader() const { return fNoSoapActionHeader; }
    void SetNoSoapActionHeader(bool on) { fNoSoapActionHeader = on; }
    void SetBeforePost(TBeforePost handler) { fBeforePost = std::move(handler); }
    // An extra certificate authority (tests with a test CA); verification stays on.
    void SetCaFile(const QString& path);
    // Texts the failed-answer trace must hide (the request's passwords).
    void SetTraceSecrets(const QStringList& secrets);

    // The content type and MIME boundary of the last answer.
    QString ContentType() const { return fContentType; }
    QString MimeBoundary() const { return fMimeBoundary; }

    // The SOAPAction header line for an action: "SOAPAction:" alone for
    // none, the action in double quotes otherwise ("" stays as it is).
    static QString SoapActionHeaderLine(const QString& action);

    // Posts the request envelope and gives the answer's body.
    void Execute(const QByteArray& request, QByteArray& response);
    // GETs the URL into response.
    void Get(QIODevice& response);

    TNetHttp& NetHttp();

private:
    void SetupNetHttp();
    void SetupNetHttpForPost();

    QString fURL;
    QString fSoapAction;
    QString fAgent;
    bool fUseUTF8InHeader = true;
    bool fNoSoapActionHeader = false;
    TBeforePost fBeforePost;
    QString fCaFile;
    QStringList fTraceSecrets;
    QString fContentType;
    QString fMimeBoundary;
    std::unique_ptr<TNetHttp> fNetHttp;
};
