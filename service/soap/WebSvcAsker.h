#pragma once
// The requester record sent first with every call of the order-transfer
// service: the customer's login, the password in the form the service
// expects, the profile "Consommateur" and the application's version text
// for the service ("d" + version + "osx"). CodeLangue is never set, so never
// sent. The clear password is never kept in the record nor traced.

#include "interfaces/records/Demandeur2.h"

#include <QString>
#include <memory>

class TWebSvcAsker {
public:
    TWebSvcAsker() = delete;

    // A new requester: Version, Login, TypeDemandeur and Password are set in
    // this order (an empty password is sent empty).
    static std::unique_ptr<Demandeur2> Create(const QString& login, const QString& clearPassword);
    static void SetClearLogin(Demandeur2& asker, const QString& login);
    static void SetClearPassword(Demandeur2& asker, const QString& clearPassword);
    // A copy of the requester with another login, for the calls that speak
    // for the application rather than the customer (the shop-code check):
    // the shared requester is left as it is.
    static std::unique_ptr<Demandeur2> CopyWithLogin(const Demandeur2& asker, const QString& login);
};
