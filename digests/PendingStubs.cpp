// Placeholders until the digest units land; delete this file with them.
#include "digests/DigestOperations.h"

namespace marvessa {
DigestForms Md5FormsOfText(std::u16string_view) { return {}; }
DigestForms Md4FormsOfText(std::u16string_view) { return {}; }
Sha1Forms Sha1FormsOfText(std::u16string_view) { return {}; }
}  // namespace marvessa
