// The queued jobs on import documents: the page count and the imports. The
// import document stays the caller's until the end message.
#include "asyncbridge/invoker.h"
#include "jobs.h"
#include "piececore/addresscsv.h"
#include "piececore/import.h"

using namespace asyncbridge;

namespace {

// Ends with the count as data; a count of 0 is a failure.
struct PageCountJob : JobKind {
    // No progress callback is passed to the platform call, so only the end message is ever posted
    // for this kind.
    static constexpr ZT7_INVOKE_TYPE kEndType = ZT7_INVOKE_GET_IMPORT_PAGE_COUNT;
    struct Args {
        void* doc;
    };
    static JobEnd Run(Job<PageCountJob>& job) {
        // A count of 5 ends as (1, block holding 5); a count of 0 ends as (0, block holding 0),
        // the same end Failed gives a job that never ran.
        const int count = GetImportPageCount(job.args.doc);
        return {count != 0 ? 1 : 0, IntBlock(count)};
    }
    // Used when the job cannot be made or queued, or when its call throws; it keeps the int-block
    // data of a normal end, so the receiver reads the same shape either way (null only when no
    // memory could be had).
    static JobEnd Failed() { return {0, IntBlock(0)}; }
};

// An import ending with the platform's flag.
template <ZT7_INVOKE_TYPE Type>
struct ImportJob : JobKind {
    // Progress and end messages share one type, so a receiver can match both by the high word of
    // WPARAM.
    static constexpr ZT7_INVOKE_TYPE kProgressType = Type;
    static constexpr ZT7_INVOKE_TYPE kEndType = Type;
};

struct ContentsJob : ImportJob<ZT7_INVOKE_IMPORT_TO_CONTENTS> {
    struct Args {
        void* doc;
        int first;
        NUP nup;
        NUP_DIRECTION direction;
        bool flag;
    };
    // The platform's result becomes the success flag with no data; Failed, inherited from JobKind,
    // ends as (0, null).
    static JobEnd Run(Job<ContentsJob>& job) {
        const Args& a = job.args;
        return {ImportToContents(a.doc, a.first, a.nup, a.direction, a.flag,
                                 &PercentProgress<ContentsJob>)};
    }
};

struct VariableMailJob : ImportJob<ZT7_INVOKE_IMPORT_TO_VARIABLE_MAIL> {
    struct Args {
        void* doc;
        bool flag;
    };
    // The flag and document pointer are the copies made when the job was queued; the document
    // itself stays the caller's.
    static JobEnd Run(Job<VariableMailJob>& job) {
        return {
            ImportToVariableMail(job.args.doc, job.args.flag, &PercentProgress<VariableMailJob>)};
    }
};

struct EnclosureJob : ImportJob<ZT7_INVOKE_IMPORT_TO_ENCLOSURE> {
    struct Args {
        void* doc;
        bool flag;
        int maxPages;
    };
    // maxPages is passed through unchecked; any limit is the platform's to apply.
    static JobEnd Run(Job<EnclosureJob>& job) {
        const Args& a = job.args;
        return {ImportToEnclosure(a.doc, a.flag, a.maxPages, &PercentProgress<EnclosureJob>)};
    }
};

struct AddEnclosureJob : ImportJob<ZT7_INVOKE_IMPORT_TO_ADD_ENCLOSURE> {
    struct Args {
        void* doc;
        bool flag;
        int position;
        int existingPages;
        int maxPages;
    };
    // position, existingPages and maxPages go to the platform in the order they were given to the
    // Async method.
    static JobEnd Run(Job<AddEnclosureJob>& job) {
        const Args& a = job.args;
        return {ImportToAddEnclosure(a.doc, a.flag, a.position, a.existingPages, a.maxPages,
                                     &PercentProgress<AddEnclosureJob>)};
    }
};

// Ends with the pages added as data; a negative result is a failure.
struct VmAddEnclosureJob : ImportJob<ZT7_INVOKE_IMPORT_TO_VM_ADD_ENCLOSURE> {
    struct Args {
        void* doc;
        bool flag;
        int position;
        bool duplex;
    };
    // Examples: 3 pages added ends as (1, 3); 0 added still counts as success; -1 ends as (0, -1).
    static JobEnd Run(Job<VmAddEnclosureJob>& job) {
        const Args& a = job.args;
        const int added = ImportToVmAddEnclosure(a.doc, a.flag, a.position, a.duplex,
                                                 &PercentProgress<VmAddEnclosureJob>);
        return {added >= 0 ? 1 : 0, IntBlock(added)};
    }
    // Returns -1 so that a job that never ran looks, to the receiver, like a failed call.
    static JobEnd Failed() { return {0, IntBlock(-1)}; }
};

struct EnvelopJob : ImportJob<ZT7_INVOKE_IMPORT_TO_ENVELOP> {
    struct Args {
        void* doc;
        bool flag;
    };
    static JobEnd Run(Job<EnvelopJob>& job) {
        return {ImportToEnvelop(job.args.doc, job.args.flag, &PercentProgress<EnvelopJob>)};
    }
};

// The size is written into the caller's record.
struct FormImageJob : ImportJob<ZT7_INVOKE_IMPORT_TO_FORM_IMAGE> {
    struct Args {
        void* doc;
        REGIONTYPE region;
        // Holds the address of the caller's DBLSIZE, not a copy, so Run writes into that record on
        // the worker thread.
        DBLSIZE* size;
        bool flag;
    };
    // The caller's record is written when the job runs, after the Async method has returned, so it
    // has to stay in place until the end message arrives.
    static JobEnd Run(Job<FormImageJob>& job) {
        const Args& a = job.args;
        return {
            ImportToFormImage(a.doc, a.region, *a.size, a.flag, &PercentProgress<FormImageJob>)};
    }
};

struct AddressCsvJob : ImportJob<ZT7_INVOKE_IMPORT_ADDRESS_CSV> {
    struct Args {
        void* doc;
        STRING_CODE code;
    };
    static JobEnd Run(Job<AddressCsvJob>& job) {
        return {ImportAddressCsv(job.args.doc, job.args.code, &PercentProgress<AddressCsvJob>)};
    }
};

}  // namespace

// QueueJob calls the lambda before it returns, so the argument copies are made on the caller's
// thread; the document pointer is copied, not the document.
void CZT7Invoker::ZT7_GetImportPageCountAsync(void* doc, WORKER_CONTEXT& context) {
    QueueJob<PageCountJob>(*this, context.hWnd, [=] { return PageCountJob::Args{doc}; });
}

void CZT7Invoker::ZT7_ImportToContentsAsync(void* doc, int first, NUP nup, NUP_DIRECTION direction,
                                            bool flag, WORKER_CONTEXT& context) {
    QueueJob<ContentsJob>(*this, context.hWnd, [=] {
        return ContentsJob::Args{doc, first, nup, direction, flag};
    });
}

void CZT7Invoker::ZT7_ImportToVariableMailAsync(void* doc, bool flag, WORKER_CONTEXT& context) {
    QueueJob<VariableMailJob>(*this, context.hWnd, [=] {
        return VariableMailJob::Args{doc, flag};
    });
}

void CZT7Invoker::ZT7_ImportToEnclosureAsync(void* doc, bool flag, int maxPages,
                                             WORKER_CONTEXT& context) {
    QueueJob<EnclosureJob>(*this, context.hWnd, [=] {
        return EnclosureJob::Args{doc, flag, maxPages};
    });
}

void CZT7Invoker::ZT7_ImportToAddEnclosureAsync(void* doc, bool flag, int position,
                                                int existingPages, int maxPages,
                                                WORKER_CONTEXT& context) {
    QueueJob<AddEnclosureJob>(*this, context.hWnd, [=] {
        return AddEnclosureJob::Args{doc, flag, position, existingPages, maxPages};
    });
}

void CZT7Invoker::ZT7_ImportToVmAddEnclosureAsync(void* doc, bool flag, int position,
                                                  WORKER_CONTEXT& context) {
    // Duplex is read on the calling thread when the job is queued. A duplex change made afterwards
    // does not reach this job.
    const bool duplex = ZT7_GetDuplex(MAILPAGETYPE_ENCLOSURE) != DUPLEXTYPE_NONE;
    QueueJob<VmAddEnclosureJob>(*this, context.hWnd, [=] {
        return VmAddEnclosureJob::Args{doc, flag, position, duplex};
    });
}

void CZT7Invoker::ZT7_ImportToEnvelopAsync(void* doc, bool flag, WORKER_CONTEXT& context) {
    QueueJob<EnvelopJob>(*this, context.hWnd, [=] { return EnvelopJob::Args{doc, flag}; });
}

void CZT7Invoker::ZT7_ImportToFormImageAsync(void* doc, REGIONTYPE region, DBLSIZE& size, bool flag,
                                             WORKER_CONTEXT& context) {
    // [&] is enough because QueueJob calls the lambda before it returns; what is stored is the
    // address of size, which Run writes through later.
    QueueJob<FormImageJob>(*this, context.hWnd, [&] {
        return FormImageJob::Args{doc, region, &size, flag};
    });
}

// The code value is copied by value into the job.
void CZT7Invoker::ZT7_ImportAddressCsvAsync(void* doc, STRING_CODE code, WORKER_CONTEXT& context) {
    QueueJob<AddressCsvJob>(*this, context.hWnd, [=] { return AddressCsvJob::Args{doc, code}; });
}
