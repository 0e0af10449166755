"""PyCryptodome as an independent peer for the standard ciphers and digests.

Reads one request a line on standard input, fields separated by spaces, byte
strings in hex ("-" for none), cipher names as openssl gives them, and answers
each with one line of hex ("-" when empty), or "ERR" and the message:

  encrypt|decrypt CIPHER PADDING KEY IV AAD DATA [TAGBYTES]   (GCM and CCM tags: 16 bytes unless given)
  digest NAME DATA                            hmac NAME KEY DATA
  salted-encrypt CIPHER md5|pbkdf2 PASSPHRASE SALT DATA   (pkcs7 padding)
  salted-decrypt CIPHER md5|pbkdf2 PASSPHRASE DATA

Paddings pkcs7, x923 and iso7816 are PyCryptodome's own; zero, iso10126 and
none are written out here. Run with the system python3 (Debian's
python3-pycryptodome installs the Cryptodome package).
"""
import sys
import zlib

from Cryptodome.Cipher import AES, DES, DES3, ChaCha20_Poly1305
from Cryptodome.Hash import (BLAKE2b, BLAKE2s, HMAC, MD5, SHA1, SHA224, SHA256, SHA384, SHA512,
                             SHA3_224, SHA3_256, SHA3_384, SHA3_512)
from Cryptodome.Protocol.KDF import PBKDF2
from Cryptodome.Util.Padding import pad, unpad

HASHES = {
    "md5": lambda: MD5, "sha1": lambda: SHA1, "sha224": lambda: SHA224, "sha256": lambda: SHA256,
    "sha384": lambda: SHA384, "sha512": lambda: SHA512,
    "sha3-224": lambda: SHA3_224, "sha3-256": lambda: SHA3_256, "sha3-384": lambda: SHA3_384,
    "sha3-512": lambda: SHA3_512,
}


def new_hash(name, data=b""):
    if name == "sha512-224":
        return SHA512.new(data, truncate="224")
    if name == "sha512-256":
        return SHA512.new(data, truncate="256")
    if name == "blake2b-512":
        return BLAKE2b.new(data=data, digest_bits=512)
    if name == "blake2s-256":
        return BLAKE2s.new(data=data, digest_bits=256)
    return HASHES[name]().new(data)


def hmac(name, key, data):
    if not name.startswith("blake2"):
        module = HASHES.get(name, lambda: None)()
        if module is None:  # SHA-512/t: HMAC wants a module, so the truncated hash goes by hand
            return HMAC.new(key, data, digestmod=SHA512.new(truncate=name[-3:])).digest()
        return HMAC.new(key, data, digestmod=module).digest()
    # PyCryptodome's HMAC needs copy(), which its BLAKE2 lacks: RFC 2104 written out.
    block = 128 if name.startswith("blake2b") else 64
    if len(key) > block:
        key = new_hash(name, key).digest()
    key = key.ljust(block, b"\0")
    inner = new_hash(name, bytes(k ^ 0x36 for k in key) + data).digest()
    return new_hash(name, bytes(k ^ 0x5C for k in key) + inner).digest()


def hex_in(field):
    return b"" if field == "-" else bytes.fromhex(field)


def cipher_of(name, key, iv, aad, tag_bytes=16, message_bytes=None):
    if name == "chacha20-poly1305":
        aead = ChaCha20_Poly1305.new(key=key, nonce=iv)
        aead.update(aad)
        return aead
    family, mode = name.rsplit("-", 1)
    module = AES if family.startswith("aes") else DES3 if family.startswith("des-ede") else DES
    if mode == "ecb":
        return module.new(key, module.MODE_ECB)
    if mode == "cbc":
        return module.new(key, module.MODE_CBC, iv=iv)
    if mode == "ctr":
        return module.new(key, module.MODE_CTR, nonce=b"", initial_value=iv)
    if mode in ("cfb", "cfb8"):
        return module.new(key, module.MODE_CFB, iv=iv, segment_size=8 * block_size(name) if mode == "cfb" else 8)
    if mode == "ofb":
        return module.new(key, module.MODE_OFB, iv=iv)
    if mode == "gcm":
        aead = module.new(key, module.MODE_GCM, nonce=iv, mac_len=tag_bytes)
    elif mode == "ccm":  # CCM authenticates both lengths before the first byte
        aead = module.new(key, module.MODE_CCM, nonce=iv, mac_len=tag_bytes, msg_len=message_bytes,
                          assoc_len=len(aad))
    else:
        raise ValueError(name)
    aead.update(aad)
    return aead


def block_size(name):
    return 16 if name.startswith("aes") else 8


def add_padding(data, padding, size):
    count = size - len(data) % size
    if padding in ("pkcs7", "x923", "iso7816"):
        return pad(data, size, style=padding)
    if padding == "zero":
        return data + bytes(count % size)
    if padding == "iso10126":
        import os
        return data + os.urandom(count - 1) + bytes([count])
    return data


def remove_padding(data, padding, size):
    if padding in ("pkcs7", "x923", "iso7816"):
        return unpad(data, size, style=padding)
    if padding == "zero":
        return data.rstrip(b"\0")
    if padding == "iso10126":
        return data[:-data[-1]]
    return data


def encrypt(name, padding, key, iv, aad, data, tag_bytes=16):
    cipher = cipher_of(name, key, iv, aad, tag_bytes, len(data))
    if name.endswith(("gcm", "ccm", "poly1305")):
        sealed, tag = cipher.encrypt_and_digest(data)
        return sealed + tag
    if padding != "none":
        data = add_padding(data, padding, block_size(name))
    return cipher.encrypt(data)


def decrypt(name, padding, key, iv, aad, data, tag_bytes=16):
    if name.endswith(("gcm", "ccm", "poly1305")):
        body, tag = data[:len(data) - tag_bytes], data[len(data) - tag_bytes:]
        return cipher_of(name, key, iv, aad, tag_bytes, len(body)).decrypt_and_verify(body, tag)
    cipher = cipher_of(name, key, iv, aad)
    plain = cipher.decrypt(data)
    if padding != "none":
        plain = remove_padding(plain, padding, block_size(name))
    return plain


def derive(name, derivation, passphrase, salt):
    key_size = {"aes-128": 16, "aes-192": 24, "aes-256": 32}[name.rsplit("-", 1)[0]]
    if derivation == "pbkdf2":
        both = PBKDF2(passphrase, salt, key_size + 16, count=10000, hmac_hash_module=SHA256)
    else:
        both, block = b"", b""
        while len(both) < key_size + 16:
            block = MD5.new(block + passphrase + salt).digest()
            both += block
    return both[:key_size], both[key_size:key_size + 16]


def answer(fields):
    what = fields[0]
    if what in ("encrypt", "decrypt"):
        name, padding = fields[1], fields[2]
        key, iv, aad, data = (hex_in(f) for f in fields[3:7])
        tag_bytes = int(fields[7]) if len(fields) > 7 else 16
        return (encrypt if what == "encrypt" else decrypt)(name, padding, key, iv, aad, data, tag_bytes)
    if what == "digest":
        data = hex_in(fields[2])
        if fields[1] == "crc32":
            return zlib.crc32(data).to_bytes(4, "big")
        return new_hash(fields[1], data).digest()
    if what == "hmac":
        return hmac(fields[1], hex_in(fields[2]), hex_in(fields[3]))
    if what == "salted-encrypt":
        name, derivation, passphrase, salt, data = fields[1], fields[2], *(hex_in(f) for f in fields[3:6])
        key, iv = derive(name, derivation, passphrase, salt)
        return b"Salted__" + salt + encrypt(name, "pkcs7", key, iv, b"", data)
    if what == "salted-decrypt":
        name, derivation, passphrase, data = fields[1], fields[2], hex_in(fields[3]), hex_in(fields[4])
        assert data[:8] == b"Salted__"
        key, iv = derive(name, derivation, passphrase, data[8:16])
        return decrypt(name, "pkcs7", key, iv, b"", data[16:])
    raise ValueError(what)


for line in sys.stdin:
    try:
        print(answer(line.split()).hex() or "-")
    except Exception as error:  # one bad request answers ERR and the rest go on
        print("ERR", repr(error).replace("\n", " "))
