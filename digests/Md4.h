#pragma once

#include "digests/Md4Family.h"

#include <string_view>

namespace marvessa {

// MD4 (RFC 1320).
struct Md4Context : Md4FamilyContext {};
using Md4Digest = Md4FamilyDigest;

void Md4Init(Md4Context& context);
void Md4Update(Md4Context& context, std::string_view bytes);
// Pads, writes the digest, and wipes the context.
void Md4Final(Md4Context& context, Md4Digest& digest);

// The MD4 digest of the bytes.
Md4Digest Md4(std::string_view bytes);

}  // namespace marvessa
