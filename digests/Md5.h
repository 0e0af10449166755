#pragma once

#include "digests/Md4Family.h"

#include <string_view>

namespace marvessa {

// MD5 (RFC 1321).
struct Md5Context : Md4FamilyContext {};
using Md5Digest = Md4FamilyDigest;

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, std::string_view bytes);
// Pads, writes the digest, and wipes the context.
void Md5Final(Md5Context& context, Md5Digest& digest);

// The MD5 digest of the bytes.
Md5Digest Md5(std::string_view bytes);

}  // namespace marvessa
