#pragma once

#include "ciphers/CipherFiles.h"
#include "operations/Operation.h"

#include <string>

namespace marvessa::operations {

// The encrypt and decrypt commands' cipher, key and derivation options
// applied to a whole file written into another (CipherFile), for the
// window's file buttons. The text options (charset, formats) do not apply:
// files are bytes.
void CipherFileWith(const OperationOptions& options, CipherDirection direction, const std::string& from,
                    const std::string& to, FileReplacement::Existing existing, const FileProgress& progress = {});

}  // namespace marvessa::operations
