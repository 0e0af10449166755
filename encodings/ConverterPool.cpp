/*
 * Keeps idle ICU converters in one list per encoding and thread, so no lock is needed.
 * TakeExactConverter returns a pointer whose deleter knows the encoding and source, and the
 * deleter closes the converter or puts it back in its list.
 */
#include "encodings/ConverterPool.h"

#include "encodings/IcuConverter.h"

#include <unicode/ucnv.h>

#include <array>
#include <vector>

namespace marvessa {
namespace {

// Converters not in use, by encoding, reset and ready; closed when the thread ends.
struct ConverterPool {
    std::array<std::vector<UConverter*>, kTextEncodingCount> idle;
    ~ConverterPool() {
        for (auto& converters : idle)
            for (UConverter* converter : converters) ucnv_close(converter);
    }
};
thread_local ConverterPool pool;

}  // namespace

void ConverterRelease::operator()(UConverter* converter) const {
    if (source == ConverterSource::Own) {
        ucnv_close(converter);
        return;
    }
    // Without the reset, a sequence cut in one text would carry over into the next owner's.
    ucnv_reset(converter);
    pool.idle[static_cast<size_t>(encoding)].push_back(converter);
}

PoolableConverterPointer TakeExactConverter(TextEncoding encoding, ConverterSource source) {
    std::vector<UConverter*>& idle = pool.idle[static_cast<size_t>(encoding)];
    // An empty list is no failure: a converter is opened and joins the pool when released.
    if (source == ConverterSource::ThreadPool && !idle.empty()) {
        PoolableConverterPointer converter(idle.back(), {encoding, source});
        idle.pop_back();
        return converter;
    }
    return PoolableConverterPointer(OpenExactConverter(IcuConverterName(encoding)).release(), {encoding, source});
}

}  // namespace marvessa
