#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace marvessa {

// The encodings a box's text can be saved in.
enum class SavedEncoding { Utf8, Utf8WithBom, Gbk };

// The bytes of the text in the encoding, every character or none: throws
// OperationError naming the first character the encoding cannot hold (for
// GBK, anything beyond its code page; for all, a surrogate without its pair).
std::string EncodeForSaving(std::u16string_view text, SavedEncoding encoding);

// Saves the text whole or not at all: the bytes go to a temporary file beside
// the target, which replaces it only once all of them are written. Throws
// OperationError naming the file when it cannot be written.
void SaveTextFile(const QString& path, std::u16string_view text, SavedEncoding encoding);

}  // namespace marvessa
