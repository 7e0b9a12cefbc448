#pragma once
// The application's own exceptions. Every failure the program raises itself
// derives from EappBase; the class tells the main window and the task queues
// how to react (silent cancel, run again, show to the customer, trace).

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <exception>

#include <QWidget>
class TLangText;

class EappBase : public std::exception {
public:
    explicit EappBase(const QString& msg = QString());
    // The message is the text's wording in the language current at creation.
    explicit EappBase(const TLangText& msg);
    ~EappBase() override;

    const char* what() const noexcept override;
    QString Message() const { return fMessage; }
    void SetMessage(const QString& msg);

    // Called just before the message box that shows this exception opens.
    virtual void ProcessShowEnd();
    // Extra text that only reaches the trace log.
    virtual QString MessageDetails() const;
    // The class name written between brackets into the trace log.
    virtual QString ClassName() const { return QStringLiteral("EappBase"); }

    // The exception that was being handled when this one was raised, if any.
    std::exception_ptr InnerException() const { return fInner; }
    void SetInnerException(std::exception_ptr inner) { fInner = std::move(inner); }

private:
    QString fMessage;
    QByteArray fWhat;
    std::exception_ptr fInner;
};

// Declares a subclass with the plain and translatable constructors.
#define QUINDRA_DECLARE_EXCEPTION(Name, Base)                                        \
    class Name : public Base {                                                       \
    public:                                                                          \
        explicit Name(const QString& msg = QString()) : Base(msg) {}                 \
        explicit Name(const TLangText& msg) : Base(msg) {}                           \
        QString ClassName() const override { return QStringLiteral(#Name); }         \
    };

// The order could not be exchanged with the web service.
QUINDRA_DECLARE_EXCEPTION(EOrder, EappBase)
// An internal or environment failure during a job.
QUINDRA_DECLARE_EXCEPTION(ESystem, EappBase)
// The shop information of the web service could not be taken over.
QUINDRA_DECLARE_EXCEPTION(Econnection, ESystem)
// A job needs more memory than the program allows itself (a picture too big
// to decode): shown as "too big", not as damage. TAppTools::IsOutOfMem
// answers true for it as for std::bad_alloc.
QUINDRA_DECLARE_EXCEPTION(EOutOfMemory, ESystem)
// A job was cancelled: ends a task silently.
QUINDRA_DECLARE_EXCEPTION(ECancel, EappBase)
// The task cannot run now and is to be run again by its queue.
QUINDRA_DECLARE_EXCEPTION(ETaskRetry, EappBase)
// Something the task needs is not loaded yet.
QUINDRA_DECLARE_EXCEPTION(ETaskNotReady, ETaskRetry)

// A fault the customer can mend; the message is meant for the customer.
class EUser : public EappBase {
public:
    explicit EUser(const QString& msg = QString());
    explicit EUser(const TLangText& msg);
    EUser(QWidget* control, const QString& msg);
    EUser(QWidget* control, const TLangText& msg);
    QString ClassName() const override { return QStringLiteral("EUser"); }
    // Puts the keyboard focus back into the faulty control.
    void ProcessShowEnd() override;
    QWidget* Control() const { return fControl.data(); }

private:
    QPointer<QWidget> fControl;
};

// The function exists in the screens but is not supported.
class EToDo : public EUser {
public:
    EToDo();
    explicit EToDo(const QString& msg);
    QString ClassName() const override { return QStringLiteral("EToDo"); }
};

// The removable medium from which pictures were being copied was removed.
class EMediaEjected : public ECancel {
public:
    EMediaEjected(const QString& mediumName, const QString& details);
    EMediaEjected(const QString& mediumName, const TLangText& details);
    QString ClassName() const override { return QStringLiteral("EMediaEjected"); }
    QString MessageDetails() const override { return fDetails; }

private:
    QString fDetails;
};

// Class name of any exception for the trace log: the application's own name
// for EappBase, the demangled C++ type otherwise.
QString exceptionClassName(const std::exception& e);
// Message of any exception: Message() for EappBase, what() otherwise.
QString exceptionMessage(const std::exception& e);
