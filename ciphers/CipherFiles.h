#pragma once

#include "ciphers/CipherStream.h"
#include "common/FileReplacement.h"

#include <cstdint>
#include <functional>
#include <string>

namespace marvessa {

// How far a file has got: bytes read of the whole. It may throw to stop the
// work, which then leaves no output file.
using FileProgress = std::function<void(uint64_t done, uint64_t total)>;

// Encrypts or decrypts one file into another a piece at a time, the bytes as
// they are: the ciphertext file is what `openssl enc` writes without -a.
// The output appears under its name only once all of it is written and, for
// decryption, its padding or tag is checked; until then, and after any
// failure, there is no output file (an existing one stays as it was unless
// `existing` says to replace it). Errors are OperationError (the cipher's,
// with the cipher's message) or std::system_error naming the file.
void CipherFile(const CipherParameters& parameters, CipherDirection direction, const std::string& from,
                const std::string& to, FileReplacement::Existing existing, const FileProgress& progress = {});

}  // namespace marvessa
