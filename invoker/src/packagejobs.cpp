// The queued jobs on the package: open, save, the printing data, printing
// and the envelope image.
#include <vector>

#include "asyncbridge/invoker.h"
#include "drawfailures.h"
#include "jobs.h"
#include "piececore/envimage.h"
#include "piececore/package.h"
#include "piececore/printing.h"
#include "synccall.h"

using namespace asyncbridge;

namespace {

struct OpenPackageJob : JobKind {
    static constexpr ZT7_INVOKE_TYPE kEndType = ZT7_INVOKE_OPEN_PACKAGE;
    struct Args {
        TextCopy path;
    };
    static JobEnd Run(Job<OpenPackageJob>& job) {
        // A failed open leaves no package, on either side: the platform
        // lets go of the one held before, which it keeps after a failure.
        PackageHandle& handle = InvokerAccess::Package(*job.invoker);
        const PackageHandle before = handle;
        ForgetDrawFailures();
        handle = OpenPackage(job.args.path.get(), &PercentProgress<OpenPackageJob>);
        if (handle == nullptr && before != nullptr) ClosePackage(before);
        return {handle != nullptr ? 1 : 0};
    }
};

// Its progress messages carry the type of the open.
struct SavePackageJob : JobKind {
    static constexpr ZT7_INVOKE_TYPE kEndType = ZT7_INVOKE_SAVE_PACKAGE;
    struct Args {
        TextCopy path;
    };
    static JobEnd Run(Job<SavePackageJob>& job) {
        return {SavePackage(InvokerAccess::Package(*job.invoker), job.args.path.get(),
                            &PercentProgress<SavePackageJob>)};
    }
};

struct PrintingDataJob : JobKind {
    static constexpr ZT7_INVOKE_TYPE kProgressType = ZT7_INVOKE_CREATE_PRINTING_DATA;
    static constexpr ZT7_INVOKE_TYPE kEndType = ZT7_INVOKE_CREATE_PRINTING_DATA;
    static constexpr bool kCancellable = true;
    struct Args {};
    // A cancelled run still succeeds; the cancellation is only recorded.
    static JobEnd Run(Job<PrintingDataJob>& /*job*/) {
        if (!CreatePrintingData(&PercentProgress<PrintingDataJob>)) {
            ReportFailure(OnFailure::Post);
            return {};
        }
        return {.success = 1, .thenRecordCancel = true};
    }
};

// Its platform progress takes 80 percent; the last 20 follow the caller's
// step.
struct PrintingDataExJob : PrintingDataJob {
    static constexpr double kScale = 0.8;
    struct Args {
        void (*afterCreate)(void* arg);
        void* arg;
    };
    static JobEnd Run(Job<PrintingDataExJob>& job) {
        if (!CreatePrintingData(&PercentProgress<PrintingDataExJob>)) {
            ReportFailure(OnFailure::Post);
            return {};
        }
        if (job.args.afterCreate != nullptr) job.args.afterCreate(job.args.arg);
        if (IsCancelled()) {
            RecordCancel();
            return {};
        }
        if (!PostProgress(job.window, kProgressType, 100.0)) return {};
        if (IsCancelled()) {
            RecordCancel();
            return {};
        }
        return {1};
    }
};

struct PrintJob : JobKind {
    static constexpr ZT7_INVOKE_TYPE kProgressType = ZT7_INVOKE_PRINT_PACKAGE;
    static constexpr ZT7_INVOKE_TYPE kEndType = ZT7_INVOKE_PRINT_PACKAGE;
    static constexpr bool kCancellable = true;
    struct Args {};
    static JobEnd Run(Job<PrintJob>& /*job*/) { return {PrintPackage(&PageProgress<PrintJob>)}; }
};

// The platform never reports progress for it (nor reads the cancel flag).
struct EnvImageJob : JobKind {
    static constexpr ZT7_INVOKE_TYPE kProgressType = ZT7_INVOKE_PRINT_ENV_IMAGE;
    static constexpr ZT7_INVOKE_TYPE kEndType = ZT7_INVOKE_PRINT_PACKAGE;
    static constexpr bool kCancellable = true;
    struct Args {
        TextCopy printerName;
        std::vector<COMPOSEENVIMAGEATTRIBUTE> items;
    };
    static JobEnd Run(Job<EnvImageJob>& job) {
        // The platform takes over the name and frees it.
        return {PrintEnvImage(&PageProgress<EnvImageJob>, job.args.printerName.release(),
                              &job.args.items)};
    }
};

}  // namespace

void CZT7Invoker::ZT7_OpenPackageAsync(const WCHAR* path, WORKER_CONTEXT& context) {
    QueueJob<OpenPackageJob>(*this, context.hWnd,
                             [=] { return OpenPackageJob::Args{CopyText(path)}; });
}

void CZT7Invoker::ZT7_SavePackageAsync(const WCHAR* path, WORKER_CONTEXT& context) {
    QueueJob<SavePackageJob>(*this, context.hWnd,
                             [=] { return SavePackageJob::Args{CopyText(path)}; });
}

void CZT7Invoker::ZT7_CreatePrintingDataAsync(WORKER_CONTEXT& context) {
    QueueJob<PrintingDataJob>(*this, context.hWnd, [] { return PrintingDataJob::Args{}; });
}

void CZT7Invoker::ZT7_CreatePrintingDataAsyncEx(PRINTDATAEX& data) {
    QueueJob<PrintingDataExJob>(*this, data.hWnd, [&] {
        return PrintingDataExJob::Args{data.pfnAfterCreate, data.pArg};
    });
}

void CZT7Invoker::ZT7_PrintPackageAsync(WORKER_CONTEXT& context) {
    QueueJob<PrintJob>(*this, context.hWnd, [] { return PrintJob::Args{}; });
}

void CZT7Invoker::ZT7_PrintEnvImageAsync(WORKER_CONTEXT& context, WCHAR* printerName,
                                         const std::vector<COMPOSEENVIMAGEATTRIBUTE>* items) {
    QueueJob<EnvImageJob>(*this, context.hWnd, [=] {
        return EnvImageJob::Args{
            CopyText(printerName),
            items != nullptr ? *items : std::vector<COMPOSEENVIMAGEATTRIBUTE>{}};
    });
}
