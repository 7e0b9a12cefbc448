#pragma once
// Installs the SOAP proxy of the order-transfer service as the proxy that
// every queue worker makes for itself (TThreadTaskQueue::GetWebSvcVXT); the
// main window then points each new proxy at the service root (WebSvcInit).

void InstallWebSvcProxyFactory();
