/*
 * Carries the messages of the application's exceptions and names any exception for the log.
 * Translatable texts are turned into plain strings at construction, so an exception keeps its
 * wording after that. The two helpers at the end ask an EappBase for its own name and message and
 * fall back on what C++ offers for other types.
 */
#include "foundation/core/AppException.h"

#include "foundation/lang/LangText.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"

#include <QWidget>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

EappBase::EappBase(const QString& msg)
{
    SetMessage(msg);
}

EappBase::EappBase(const TLangText& msg)
{
    SetMessage(msg.Text());
}

EappBase::~EappBase() = default;

// May not throw, so the bytes are prepared in SetMessage. The pointer is valid until the next
// SetMessage or the end of the exception.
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

EUser::EUser(const TLangText& msg) : EappBase(msg)
{
}

EUser::EUser(QWidget* control, const QString& msg) : EappBase(msg), fControl(control)
{
}

EUser::EUser(QWidget* control, const TLangText& msg) : EappBase(msg), fControl(control)
{
}

void EUser::ProcessShowEnd()
{
    EappBase::ProcessShowEnd();
    // fControl is a QPointer: it turns null if the control was destroyed between raising and
    // showing.
    if (!fControl)
        return;
    // The message box must open whatever happens to the focus.
    try {
        fControl->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("EUser.ProcessShowEnd"), &e);
    } catch (...) {
        errorTrace(QStringLiteral("EUser.ProcessShowEnd"));
    }
}

EToDo::EToDo() : EUser(QStringLiteral("This function is not yet supported"))
{
}

EToDo::EToDo(const QString& msg) : EUser(msg)
{
}

namespace {

// A free function, because it runs while the base class is still being constructed.
QString mediaEjectedMessage(const QString& mediumName)
{
    if (mediumName.isEmpty() || mediumName == QLatin1String("?"))
        return ltxtMediaEjectedGeneric.Text();
    return ltxtMediaEjectedNamed.Text({mediumName});
}

} // namespace

EMediaEjected::EMediaEjected(const QString& mediumName, const QString& details)
    : ECancel(mediaEjectedMessage(mediumName)), fDetails(details)
{
}

EMediaEjected::EMediaEjected(const QString& mediumName, const TLangText& details)
    : ECancel(mediaEjectedMessage(mediumName)), fDetails(details.Text())
{
}

QString exceptionClassName(const std::exception& e)
{
    if (auto app = dynamic_cast<const EappBase*>(&e))
        return app->ClassName();
    const char* mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, hence free as the deleter. If it fails, the mangled
    // name is used.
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
