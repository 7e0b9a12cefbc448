/*
 * Binds the order's four workflow data classes to the steps' classes that implement them.
 * Registration stores a factory for each pair, WorkflowData later finds or makes the object by the
 * order's class, and the accessors narrow it to the steps' class. Registration must therefore run
 * before the first request for any of the four.
 */
#include "steps/workflow/StepsWorkflowData.h"

#include "foundation/core/AppException.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "steps/workflow/WorkflowDataCalendar.h"
#include "steps/workflow/WorkflowDataCard.h"
#include "steps/workflow/WorkflowDataPrint.h"

namespace {
template <class TOrderClass, class TImpl>
void registerClass()
{
    // The key is the order's class, since that is what callers ask for; the object made is a
    // TImpl.
    WorkflowDataFactorySet(std::type_index(typeid(TOrderClass)),
                           [](IMainFrame* main) { return std::make_shared<TImpl>(main); });
}

template <class TOrderClass, class TImpl>
std::shared_ptr<TImpl> dataOf(IMainFrame* main, const char* name)
{
    // Asks by the order's class and casts down. A null result becomes an exception that carries
    // the accessor's name.
    auto data = std::dynamic_pointer_cast<TImpl>(WorkflowData<TOrderClass>(main));
    if (!data)
        throw EappBase(QString::fromLatin1(name) + QStringLiteral(": workflow data of the order's class only"));
    return data;
}
} // namespace

void StepsWorkflowDataRegister()
{
    registerClass<TWorkflowDataProductPrint, TWorkflowDataProductPrintImpl>();
    registerClass<TWorkflowDataProductAlbum, TWorkflowDataProductAlbumImpl>();
    registerClass<TWorkflowDataProductCalendar, TWorkflowDataProductCalendarImpl>();
    registerClass<TWorkflowDataProductCard, TWorkflowDataProductCardImpl>();
}

std::shared_ptr<TWorkflowDataProductPrintImpl> WorkflowDataPrint(IMainFrame* main)
{
    return dataOf<TWorkflowDataProductPrint, TWorkflowDataProductPrintImpl>(main, "WorkflowDataPrint");
}

std::shared_ptr<TWorkflowDataProductAlbumImpl> WorkflowDataAlbum(IMainFrame* main)
{
    return dataOf<TWorkflowDataProductAlbum, TWorkflowDataProductAlbumImpl>(main, "WorkflowDataAlbum");
}

std::shared_ptr<TWorkflowDataProductCalendarImpl> WorkflowDataCalendar(IMainFrame* main)
{
    return dataOf<TWorkflowDataProductCalendar, TWorkflowDataProductCalendarImpl>(main, "WorkflowDataCalendar");
}

std::shared_ptr<TWorkflowDataProductCardImpl> WorkflowDataCard(IMainFrame* main)
{
    return dataOf<TWorkflowDataProductCard, TWorkflowDataProductCardImpl>(main, "WorkflowDataCard");
}
