#pragma once

#include "encodings/TextEncoding.h"

#include <memory>

struct UConverter;

namespace marvessa {

// Where an exact converter comes from: opened for its owner alone, or taken
// from the thread's pool of idle ones and given back, reset, when its owner
// is done. Opening one costs more than converting a short text, and a repair
// tries a hundred chains.
enum class ConverterSource { Own, ThreadPool };

struct ConverterRelease {
    TextEncoding encoding;
    ConverterSource source;
    void operator()(UConverter* converter) const;
};
using PoolableConverterPointer = std::unique_ptr<UConverter, ConverterRelease>;

// An exact converter (see OpenExactConverter) for the encoding.
PoolableConverterPointer TakeExactConverter(TextEncoding encoding, ConverterSource source);

}  // namespace marvessa
