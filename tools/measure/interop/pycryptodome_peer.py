"""PyCryptodome answering one request a line, fields in hex and "-" for none
(the cipher names are openssl's):
  enc|dec CIPHER PADDING KEY IV AAD TAGBYTES DATA
  digest NAME DATA      hmac NAME KEY DATA
The answer is hex ("-" when empty), or "ERR" and the message."""
import sys

from Cryptodome.Cipher import AES, DES, DES3, ChaCha20_Poly1305
from Cryptodome.Hash import HMAC, BLAKE2b, BLAKE2s, MD5, SHA1, SHA224, SHA256, SHA384, SHA512, SHA3_224, SHA3_256, SHA3_384, SHA3_512
from Cryptodome.Util.Padding import pad, unpad

HASHES = {"md5": MD5, "sha1": SHA1, "sha224": SHA224, "sha256": SHA256, "sha384": SHA384, "sha512": SHA512,
          "sha3-224": SHA3_224, "sha3-256": SHA3_256, "sha3-384": SHA3_384, "sha3-512": SHA3_512}


def digest_of(name, data=b""):
    if name == "sha512-224": return SHA512.new(data, truncate="224")
    if name == "sha512-256": return SHA512.new(data, truncate="256")
    if name == "blake2b-512": return BLAKE2b.new(data=data, digest_bits=512)
    if name == "blake2s-256": return BLAKE2s.new(data=data, digest_bits=256)
    return HASHES[name].new(data)


def cipher(encrypt, name, padding, key, iv, aad, tag_bytes, data):
    if name == "chacha20-poly1305":
        c = ChaCha20_Poly1305.new(key=key, nonce=iv)
    else:
        family = AES if name.startswith("aes") else DES3 if name.startswith("des-ede") else DES
        mode = name.rsplit("-", 1)[1]
        if mode == "ecb": c = family.new(key, family.MODE_ECB)
        elif mode == "cbc": c = family.new(key, family.MODE_CBC, iv=iv)
        elif mode == "ctr": c = family.new(key, family.MODE_CTR, nonce=b"", initial_value=iv)
        elif mode in ("cfb", "cfb8"): c = family.new(key, family.MODE_CFB, iv=iv, segment_size=8 if mode == "cfb8" else 8 * family.block_size)
        elif mode == "ofb": c = family.new(key, family.MODE_OFB, iv=iv)
        elif mode == "gcm": c = family.new(key, family.MODE_GCM, nonce=iv, mac_len=tag_bytes)
        elif mode == "ccm": c = family.new(key, family.MODE_CCM, nonce=iv, mac_len=tag_bytes, msg_len=len(data) - (0 if encrypt else tag_bytes), assoc_len=len(aad))
        else: raise ValueError("no mode " + mode)
    if hasattr(c, "digest"):
        c.update(aad)
        if encrypt:
            body, tag = c.encrypt_and_digest(data)
            return body + tag
        return c.decrypt_and_verify(data[:len(data) - tag_bytes], data[len(data) - tag_bytes:])
    block = c.block_size if mode in ("ecb", "cbc") else 0
    if encrypt:
        return c.encrypt(pad(data, block, padding) if block and padding != "none" else data)
    plain = c.decrypt(data)
    return unpad(plain, block, padding) if block and padding != "none" else plain


def answer(fields):
    b = lambda h: b"" if h == "-" else bytes.fromhex(h)
    if fields[0] == "digest": return digest_of(fields[1], b(fields[2])).digest()
    if fields[0] == "hmac": return HMAC.new(b(fields[2]), b(fields[3]), digestmod=digest_of(fields[1])).digest()
    what, name, padding, key, iv, aad, tag_bytes, data = fields
    return cipher(what == "enc", name, padding, b(key), b(iv), b(aad), int(tag_bytes), b(data))


for line in sys.stdin:
    try:
        print(answer(line.split()).hex() or "-")
    except Exception as e:  # one bad request answers ERR and the rest go on
        print("ERR", repr(e).replace("\n", " "))
