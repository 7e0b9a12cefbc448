/*
 * Fills in the requester record for service calls and changes it later: the login or password can
 * be replaced in place, or the record copied under another login. Create and SetClearPassword put
 * the clear text through the same conversion before storing it.
 */
#include "service/soap/WebSvcAsker.h"

#include "foundation/tools/AppTools.h"

std::unique_ptr<Demandeur2> TWebSvcAsker::Create(const QString& login, const QString& clearPassword)
{
    auto asker = std::make_unique<Demandeur2>();
    asker->SetVersion(TAppTools::GetAppWebSvcVersionStr());
    asker->SetLogin(login);
    asker->SetTypeDemandeur(Demandeur_Profil::Consommateur);
    asker->SetPassword(TAppTools::CrypterMotDePasseAppelService(clearPassword));
    return asker;
}

void TWebSvcAsker::SetClearLogin(Demandeur2& asker, const QString& login)
{
    asker.SetLogin(login);
}

void TWebSvcAsker::SetClearPassword(Demandeur2& asker, const QString& clearPassword)
{
    asker.SetPassword(TAppTools::CrypterMotDePasseAppelService(clearPassword));
}

std::unique_ptr<Demandeur2> TWebSvcAsker::CopyWithLogin(const Demandeur2& asker, const QString& login)
{
    auto copy = std::make_unique<Demandeur2>();
    // Only specified fields are copied, so one left unset stays unset in the copy.
    if (asker.CodeLangue_Specified())
        copy->SetCodeLangue(asker.CodeLangue());
    if (asker.Version_Specified())
        copy->SetVersion(asker.Version());
    copy->SetLogin(login);
    if (asker.TypeDemandeur_Specified())
        copy->SetTypeDemandeur(asker.TypeDemandeur());
    // Already converted when it was stored; SetClearPassword here would convert it twice.
    if (asker.Password_Specified())
        copy->SetPassword(asker.Password());
    return copy;
}
