#pragma once
// The common part of a SOAP proxy: the endpoint, the transport and the call
// itself (envelope out, answer checked and read). The SOAP action of an
// operation is the contract namespace, the interface name, "/" and the
// operation name. A call writes one DEBUG trace line with the operation and
// the endpoint; envelopes are never traced, as they carry the password.

#include "service/soap/HTTPReqResp.h"

#include <QString>

class TSoapRequest;
class TSoapResponse;

class TSoapProxyBase {
public:
    explicit TSoapProxyBase(const QString& interfaceName);
    virtual ~TSoapProxyBase();
    TSoapProxyBase(const TSoapProxyBase&) = delete;
    TSoapProxyBase& operator=(const TSoapProxyBase&) = delete;

    // The endpoint: the root followed by the service file ("VXTLabService.svc").
    void SetEndpointRoot(const QString& rootUrl);
    QString Endpoint() const { return fTransport.URL(); }
    THTTPReqResp& Transport() { return fTransport; }
    QString SoapActionOf(const QString& operation) const;

protected:
    TSoapResponse Call(const TSoapRequest& request);

private:
    QString fInterfaceName;
    THTTPReqResp fTransport;
};
