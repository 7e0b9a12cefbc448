#include "foundation/core/AppException.h"

#include <QWidget>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

EappBase::EappBase(const QString& msg)
{
    SetMessage(msg);
}

EappBase::~EappBase() = default;

const char* EappBase::what() const noexcept
{
    return fWhat.constData();
}

void EappBase::SetMessage(const QString& msg)
{
    fMessage = msg;
    fWhat = msg.toUtf8();
}

void EappBase::ProcessShowEnd()
{
}

QString EappBase::MessageDetails() const
{
    return QString();
}

EUser::EUser(const QString& msg) : EappBase(msg)
{
}

EUser::EUser(QWidget* control, const QString& msg) : EappBase(msg), fControl(control)
{
}

void EUser::ProcessShowEnd()
{
    EappBase::ProcessShowEnd();
    if (fControl)
        fControl->setFocus();
}

EToDo::EToDo() : EUser(QStringLiteral("This function is not yet supported"))
{
}

EToDo::EToDo(const QString& msg) : EUser(msg)
{
}

QString exceptionClassName(const std::exception& e)
{
    if (auto app = dynamic_cast<const EappBase*>(&e))
        return app->ClassName();
    const char* mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

QString exceptionMessage(const std::exception& e)
{
    if (auto app = dynamic_cast<const EappBase*>(&e))
        return app->Message();
    return QString::fromUtf8(e.what());
}
