/*
 * Worker entry points for the import jobs. Each one reads its parameter struct through the
 * context's pParam and starts the matching asynchronous import on the invoker, handing the context
 * on with it. The parameter object must outlive the task, and the invoker instance must exist,
 * since it is dereferenced without a check.
 */
#include "document/importtasks.h"

#include "asyncbridge/invoker.h"

namespace docjobs {

namespace {

// The cast depends on pParam pointing at a Param of exactly this type. A task run with a different
// struct reads the wrong fields.
template <typename Param>
const Param& ParamOf(const WORKER_CONTEXT& context) {
    return *static_cast<const Param*>(context.pParam);
}

CZT7Invoker& Invoker() {
    return *CZT7Invoker::GetInstanse();
}

}  // namespace

void ImportPageCountTask(WORKER_CONTEXT context) {
    Invoker().ZT7_GetImportPageCountAsync(ParamOf<PageCountParam>(context).document, context);
}

void ImportVariableMailTask(WORKER_CONTEXT context) {
    const auto& param = ParamOf<ImportParam>(context);
    Invoker().ZT7_ImportToVariableMailAsync(param.document, param.flag, context);
}

void ImportEnclosureTask(WORKER_CONTEXT context) {
    const auto& param = ParamOf<ImportParam>(context);
    Invoker().ZT7_ImportToEnclosureAsync(param.document, param.flag, param.limit, context);
}

void ImportEnvelopeTask(WORKER_CONTEXT context) {
    const auto& param = ParamOf<ImportParam>(context);
    Invoker().ZT7_ImportToEnvelopAsync(param.document, param.flag, context);
}

void ImportAddEnclosureTask(WORKER_CONTEXT context) {
    const auto& param = ParamOf<AddEnclosureParam>(context);
    Invoker().ZT7_ImportToAddEnclosureAsync(param.document, param.flag, param.position,
                                            param.existingPages, param.maxPages, context);
}

void ImportVmAddEnclosureTask(WORKER_CONTEXT context) {
    const auto& param = ParamOf<VmAddEnclosureParam>(context);
    Invoker().ZT7_ImportToVmAddEnclosureAsync(param.document, param.flag, param.position, context);
}

void ImportFormImageTask(WORKER_CONTEXT context) {
    const auto& param = ParamOf<FormImageParam>(context);
    // size is dereferenced, so the FormImageParam must carry a non-null size.
    Invoker().ZT7_ImportToFormImageAsync(param.document, param.region, *param.size, param.flag,
                                         context);
}

void ImportAddressCsvTask(WORKER_CONTEXT context) {
    const auto& param = ParamOf<AddressCsvParam>(context);
    Invoker().ZT7_ImportAddressCsvAsync(param.document, param.code, context);
}

}  // namespace docjobs
