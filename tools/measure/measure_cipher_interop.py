#!/usr/bin/env python3
"""Measures how marvessa-cli's encrypt, decrypt, hash and hmac interoperate with
the clients people pair it with: openssl's command line, Java (SunJCE),
BouncyCastle, Node's crypto, CryptoJS, sm-crypto and PyCryptodome.

For every (client, mode) row it makes random cases (keys, IVs, AAD, tag
lengths, paddings, passphrase derivations, binary plaintexts through --plain
raw/hex/base64, Chinese text in UTF-8 and GBK) and runs them both ways: our
ciphertext decrypted by the client, and the client's decrypted by us. Then it
checks that short stream-mode messages encrypted with the defaults come back
(or are refused with a request for --input), and prints a Markdown table and
the commands that reproduce the first failures.

The clients answer batches of requests through small peers: the test suite's
PyCryptodome and Node ones in tests/support/, and the Java one in
tools/measure/interop/ (compiled into a temporary folder). A client
that is not installed makes its rows "missing", and the exit status 1 unless
--allow-missing; any failed case makes it 1 too.
"""
import argparse
import base64
import hashlib
import os
import random
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repository  # noqa: E402
ROOT = repository.ROOT
JCE_PEER = os.path.join(HERE, "interop", "JcePeer.java")
# The PyCryptodome and Node peers are the test suite's own.
PEERS = os.path.join(ROOT, "tests", "support")
BC_JAR = "/usr/share/java/bcprov.jar"
NPM_PACKAGES = ["crypto-js@4.2.0", "sm-crypto@0.3.13"]
MAX_SHOWN = 3  # reproductions printed per row
TAMPERED = "client→cli, tag bit flipped: refused"

# ---------------------------------------------------------------- the cases


@dataclass
class Case:
    """One random encryption (or digest) and how it reaches the CLI."""
    cipher: str
    padding: str = "none"
    key: bytes = b""
    iv: bytes = b""
    aad: bytes = b""
    aad_as_text: str | None = None  # given as --aad TEXT
    tag_bytes: int = 0
    plain: bytes = b""
    form: str = "raw"  # raw, hex, base64, or a charset: utf-8, gbk
    text: str | None = None
    output: str = "base64"  # how the ciphertext travels: base64, base64url, hex, HEX, or base64 in lines
    give_input: bool = True  # decrypt is told --input
    via_stdin: bool = False  # decrypt reads the ciphertext from standard input, a newline after it
    key_style: str = "hex"  # how the key and IV are given: hex, base64, text (ASCII), gbk
    client_padding: str | None = None  # the client pads where we do not (CryptoJS's stream modes)
    zero_fill: bool = False  # a short key given with --zero-fill-key
    passphrase: str | None = None
    kdf: dict = field(default_factory=dict)  # md, pbkdf2, iter, salt (bytes, or "none"), openssl_md
    digest: str | None = None  # hash/hmac rows


@dataclass
class Row:
    client: str
    mode: str
    directions: tuple
    make: object  # rng, index -> Case
    requests: object  # (Case, direction, data) -> a request for the client's peer
    cases: int = 0
    passed: dict = field(default_factory=dict)
    counted: dict = field(default_factory=dict)
    failures: dict = field(default_factory=dict)
    missing: str | None = None
    convention: bool = False  # a client's convention we do not follow: counted, but no failure of the run
    absent: str | None = None  # the CLI lacks the cipher: shown, but no missing client


BLOCK = {"aes": 16, "sm4": 16, "des": 8}
KEY = {"aes-128": 16, "aes-192": 24, "aes-256": 32, "sm4": 16, "des-ede3": 24, "des": 8}
ZH = "中文加密测试数据你好世界汉字编码标准算法密钥向量明文密文国密商用的了是在有和人这大为上个我"


def family(cipher):
    return "sm4" if cipher.startswith("sm4") else "des" if cipher.startswith("des") else "aes"


def key_bytes(cipher):
    if cipher == "chacha20-poly1305":
        return 32
    for prefix in ("aes-128", "aes-192", "aes-256", "sm4", "des-ede3", "des"):
        if cipher.startswith(prefix):
            return KEY[prefix]
    raise ValueError(cipher)


def mode_of(cipher):
    return "chacha20-poly1305" if cipher == "chacha20-poly1305" else cipher.rsplit("-", 1)[1]


def is_aead(cipher):
    return mode_of(cipher) in ("gcm", "ccm", "chacha20-poly1305")


def is_block(cipher):
    return mode_of(cipher) in ("ecb", "cbc")


_GBK_REPERTOIRE = []


def gbk_repertoire():
    """Every character Python's gbk codec writes past ASCII: all of GBK's table."""
    if not _GBK_REPERTOIRE:
        for code in range(0x80, 0x10000):
            try:
                chr(code).encode("gbk")
                _GBK_REPERTOIRE.append(chr(code))
            except UnicodeEncodeError:
                pass
    return _GBK_REPERTOIRE


def random_text(rng, charset, limit):
    pieces = []
    while len("".join(pieces).encode(charset)) < limit:
        pick = rng.random()
        if pick < 0.03:  # control codes are text too (no NUL: it cannot be an argument)
            pieces.append(chr(rng.randint(1, 0x1f)))
        elif pick < 0.15:  # any character of GBK, rare ones too
            pieces.append(rng.choice(gbk_repertoire()))
        elif pick < 0.45:
            pieces.append(rng.choice(ZH))
        elif pick < 0.85:
            pieces.append(rng.choice("abcdefghijklmnopqrstuvwxyz ABCXYZ0123456789"))
        elif pick < 0.95:
            pieces.append(rng.choice("，。！？：；“”（）、"))
        else:
            pieces.append(rng.choice(["😀", "é", "\u00a0"]) if charset == "utf-8" else rng.choice("·—…"))
    text = "".join(pieces)
    while len(text.encode(charset)) > limit:
        text = text[:-1]
    return text


def plaintext(rng, case, forms, nonempty=False):
    """A plaintext in one of the forms, fitting the padding."""
    case.form = rng.choice(forms)
    block = BLOCK[family(case.cipher)] if is_block(case.cipher) else 1
    length = rng.choice([0, 1, 2, 3, block - 1, block, block + 1, 2 * block, rng.randint(0, 200)])
    length = max(length, 1 if nonempty else 0)
    if case.padding == "none" and is_block(case.cipher):
        length -= length % block
    if case.form in ("utf-8", "gbk"):
        for _ in range(50):  # text whose byte count fits whole blocks when it must
            case.text = random_text(rng, case.form, length)
            case.plain = case.text.encode(case.form)
            if case.padding != "none" or not is_block(case.cipher) or len(case.plain) % block == 0:
                break
        else:
            case.text = "a" * length
            case.plain = case.text.encode()
    else:
        # Now and then a long one, that goes through the CLI's streams in pieces.
        case.plain = rng.randbytes(length if case.form != "raw" or rng.random() > 0.03 else rng.randint(20000, 300000))
        if case.padding == "none" and is_block(case.cipher):
            case.plain = case.plain[:len(case.plain) - len(case.plain) % block]
    if nonempty and not case.plain:
        case.text, case.plain = "z", b"z"
    if case.padding == "zero" and case.plain.endswith(b"\0"):
        case.plain = case.plain[:-1] + b"z"  # zero padding cannot carry a trailing zero byte


def make_cipher_case(cipher_choices, paddings=("none",), forms=("raw", "hex", "base64", "utf-8", "gbk"),
                     tags=(16,), nonces=(12,), nonempty=False, client_padding=None, zero_fill=False,
                     stream_padding=False):
    def make(rng, index):
        cipher = cipher_choices[index % len(cipher_choices)]
        padded = is_block(cipher) or stream_padding
        case = Case(cipher=cipher, padding=rng.choice(paddings) if padded else "none",
                    client_padding=client_padding)
        case.key_style = key_style(rng)
        case.key = key_of(rng, key_bytes(cipher), case.key_style)
        if mode_of(cipher) == "ecb":
            case.iv = b""
        elif is_aead(cipher):
            case.iv = key_of(rng, rng.choice(nonces), case.key_style)
            case.tag_bytes = rng.choice(tags)
            if rng.random() < 0.6:
                if rng.random() < 0.5:
                    case.aad_as_text = random_text(rng, "utf-8", rng.randint(1, 40))
                    case.aad = case.aad_as_text.encode()
                else:
                    case.aad = rng.randbytes(rng.randint(1, 40))
        else:
            case.iv = key_of(rng, BLOCK[family(cipher)], case.key_style)
        plaintext(rng, case, forms, nonempty)
        if mode_of(cipher) == "ccm":  # CCM counts the length in the 15 - nonce bytes the nonce leaves
            # (less the tag: BouncyCastle counts it in when it decrypts)
            case.plain = case.plain[:256 ** (15 - len(case.iv)) - 1 - case.tag_bytes]
        case.output = rng.choice(["base64", "base64", "hex", "HEX", "base64url", "base64 lines"])
        case.give_input = rng.random() < 0.7
        case.via_stdin = case.output == "base64 lines" or len(case.plain) > 10000 or rng.random() < 0.3
        if zero_fill and rng.random() < 0.3:  # a short key, filled with zeros as openssl -K fills it
            case.key, case.zero_fill = case.key[:rng.randint(1, len(case.key) - 1)], True
            case.key_style = "hex" if case.key_style == "gbk" else case.key_style  # no half characters
        return case
    return make


def aes(mode):
    return [f"aes-{bits}-{mode}" for bits in (128, 192, 256)]


# ---------------------------------------------------------------- the CLI


def key_args(style, name, value):
    if style == "base64" and value:
        return [f"--{name}-base64", base64.b64encode(value).decode()]
    if style == "text" and value:
        return [f"--{name}", value.decode("ascii")]
    if style == "gbk" and value:
        return [f"--{name}-gbk", value.decode("gbk")]
    return [f"--{name}-hex", value.hex()]


def key_of(rng, length, style):
    """Random key bytes, or the bytes of a text key as Java's getBytes gives them."""
    if style == "text":
        return "".join(rng.choice("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789")
                       for _ in range(length)).encode("ascii")
    if style == "gbk" and length % 2 == 0:
        return "".join(rng.choice(ZH) for _ in range(length // 2)).encode("gbk")
    return rng.randbytes(length)


def key_style(rng):
    return rng.choice(["hex", "hex", "hex", "base64", "text", "gbk"])


def cli_cipher_args(case):
    args = ["--cipher", case.cipher]
    if case.passphrase is not None:
        args += ["--passphrase", case.passphrase]
        kdf = case.kdf
        if kdf.get("md"):
            args += ["--md", kdf["md"]]
        if kdf.get("pbkdf2"):
            args += ["--pbkdf2"]
        if kdf.get("iter"):
            args += ["--iter", str(kdf["iter"])]
        if kdf.get("salt") == "none":
            args += ["--nosalt"]
        elif kdf.get("salt"):
            args += ["--salt-hex", kdf["salt"].hex()]
    else:
        args += key_args(case.key_style, "key", case.key) + (["--zero-fill-key"] if case.zero_fill else [])
        if case.iv:
            iv_style = case.key_style if case.key_style != "gbk" or len(case.iv) % 2 == 0 else "hex"
            args += key_args(iv_style, "iv", case.iv)
    if is_block(case.cipher) or case.padding != "none":
        args += ["--padding", case.padding]
    if is_aead(case.cipher):
        if case.tag_bytes != 16:
            args += ["--tag-length", str(8 * case.tag_bytes)]
        if case.aad_as_text is not None:
            args += ["--aad", case.aad_as_text]
        elif case.aad:
            args += ["--aad-hex", case.aad.hex()]
    if case.form in ("raw", "hex", "base64"):
        args += ["--plain", case.form]
    elif case.form == "gbk":
        args += ["--charset", "gbk"]
    return args


@dataclass
class Run:
    argv: list
    stdin: bytes = b""

    def shell(self):
        command = shlex.join(self.argv)
        if len(self.stdin) > 2048:  # a long input is kept in a file for the reproduction
            path = os.path.join(tempfile.gettempdir(), f"marvessa-interop-{hashlib.sha256(self.stdin).hexdigest()[:16]}")
            with open(path, "wb") as saved:
                saved.write(self.stdin)
            return f"{command} < {path}"
        if self.stdin:
            escaped = "".join("\\x%02x" % b for b in self.stdin)
            return f"printf '{escaped}' | {command}"
        return command

    def __call__(self):
        try:
            done = subprocess.run(self.argv, input=self.stdin, capture_output=True, timeout=120)
            return done.returncode, done.stdout, done.stderr
        except (OSError, subprocess.TimeoutExpired) as error:
            return -1, b"", str(error).encode()


def cli_encrypt(cli, case):
    argv = [cli, "encrypt"] + cli_cipher_args(case) + ["--output", case.output.split()[0]]
    if case.form == "raw":
        return Run(argv, case.plain)
    value = {"hex": case.plain.hex(), "base64": base64.b64encode(case.plain).decode()}.get(case.form, case.text)
    if case.via_stdin or len(value) > 100000:  # as printf '%s' TEXT | marvessa-cli encrypt ...
        return Run(argv, value.encode())
    return Run(argv + ["--text", value])


def cli_decrypt(cli, case, ciphertext):
    argv = [cli, "decrypt"] + cli_cipher_args(case)
    if case.give_input:
        argv += ["--input", "hex" if case.output.lower() == "hex" else "base64"]
    if case.output.lower() == "hex":
        sent = ciphertext.hex().upper() if case.output == "HEX" else ciphertext.hex()
    elif case.output == "base64url":
        sent = base64.urlsafe_b64encode(ciphertext).decode().rstrip("=")
    else:
        sent = base64.b64encode(ciphertext).decode()
    if case.output == "base64 lines":  # as openssl enc -a writes it
        sent = "\n".join(sent[i:i + 64] for i in range(0, len(sent), 64))
    if case.via_stdin:
        return Run(argv, (sent + "\n").encode())
    return Run(argv + ["--text", sent])


def read_ciphertext(case, stdout):
    text = stdout.decode("ascii", "replace").strip()
    if case.output.lower() == "hex":
        return bytes.fromhex(text)
    if case.output == "base64url":
        return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))
    return base64.b64decode(text, validate=True)


def read_plaintext(case, stdout):
    """The bytes a decryption printed, in the case's form."""
    if case.form == "raw":
        return stdout
    text = stdout.decode("utf-8")
    text = text[:-1] if text.endswith("\n") else text
    if case.form == "hex":
        return bytes.fromhex(text)
    if case.form == "base64":
        return base64.b64decode(text, validate=True)
    return text.encode(case.form)


def asks_for_input(stderr):
    return b"--input" in stderr


# ---------------------------------------------------------------- the clients


class Peer:
    """A client that answers lines of requests, hex in and out."""

    def __init__(self, name, argv, env=None, prepare=None):
        self.name, self.argv, self.env, self.prepare = name, argv, env, prepare
        self.missing = None
        self.ready = False

    def check(self):
        if not self.ready:
            self.ready = True
            if self.prepare:
                self.missing = self.prepare(self)
        return self.missing

    def answer(self, lines):
        if not lines:
            return []
        env = dict(os.environ, **(self.env or {}))
        done = subprocess.run(self.argv, input="\n".join(lines) + "\n", capture_output=True, text=True, env=env,
                              timeout=600)
        answers = done.stdout.splitlines()
        if len(answers) != len(lines):
            raise RuntimeError(f"{self.name} answered {len(answers)} of {len(lines)} requests: {done.stderr[-2000:]}")
        return answers

    def shell(self, line):
        env = " ".join(f"{k}={shlex.quote(v)}" for k, v in (self.env or {}).items())
        return f"echo {shlex.quote(line)} | {env + ' ' if env else ''}{shlex.join(self.argv)}"


class OpensslPeer:
    """openssl's command line, one process a request (a Run)."""
    name = "openssl"

    def __init__(self, jobs):
        self.jobs = jobs
        self.missing = None if shutil.which("openssl") else "openssl is not installed"

    def check(self):
        return self.missing

    def answer(self, runs):
        with ThreadPoolExecutor(self.jobs) as pool:
            results = list(pool.map(lambda run: run(), runs))
        return [out.hex() or "-" if code == 0 else "ERR " + err.decode(errors="replace").strip()[-300:]
                for code, out, err in results]

    def shell(self, run):
        return run.shell()


def prepare_java(peer, with_bc):
    if not shutil.which("javac") or not shutil.which("java"):
        return "javac or java is not installed"
    if with_bc and not os.path.exists(BC_JAR):
        return f"BouncyCastle is not installed ({BC_JAR}: Debian's libbcprov-java)"
    folder = tempfile.mkdtemp(prefix="marvessa-jce-")
    classpath = folder + (":" + BC_JAR if os.path.exists(BC_JAR) else "")
    done = subprocess.run(["javac", "-d", folder, "-cp", classpath, JCE_PEER],
                          capture_output=True, text=True)
    if done.returncode != 0:
        return "javac failed: " + done.stderr[-500:]
    peer.argv = ["java", "-cp", classpath, "JcePeer"]
    return None


def prepare_node(peer, module):
    if not shutil.which("node"):
        return "node is not installed"
    if module is None:
        return None
    modules = peer.env["NODE_PATH"]
    if not os.path.isdir(os.path.join(modules, module)):
        if not shutil.which("npm"):
            return f"{module} is not in {modules} and npm is not installed"
        subprocess.run(["npm", "install", "--no-audit", "--no-fund", "--silent", "--prefix",
                        os.path.dirname(modules)] + NPM_PACKAGES, capture_output=True, timeout=300)
        if not os.path.isdir(os.path.join(modules, module)):
            return f"{module} could not be installed from npm into {modules}"
    return None


def prepare_pycryptodome(peer):
    done = subprocess.run([peer.argv[0], "-c", "import Cryptodome"], capture_output=True)
    return None if done.returncode == 0 else "PyCryptodome is not installed (Debian's python3-pycryptodome)"


# ---------------------------------------------------------------- requests


def dash(data):
    return data.hex() or "-"


def jce_transformation(case, provider):
    if case.cipher == "chacha20-poly1305":
        return "ChaCha20-Poly1305", "ChaCha20"
    algorithm = {"aes": "AES", "sm4": "SM4", "des": "DESede" if case.cipher.startswith("des-ede3") else "DES"}[
        family(case.cipher)]
    mode = mode_of(case.cipher).upper()
    paddings = {"pkcs7": "PKCS5Padding" if provider == "SunJCE" else "PKCS7Padding", "none": "NoPadding",
                "iso10126": "ISO10126Padding" if provider == "SunJCE" else "ISO10126-2Padding",
                "x923": "X923Padding", "zero": "ZeroBytePadding", "iso7816": "ISO7816-4Padding"}
    return f"{algorithm}/{mode}/{paddings[case.padding]}", algorithm


def jce_request(provider):
    def request(case, encrypt, data):
        transformation, algorithm = jce_transformation(case, provider)
        return " ".join(["enc" if encrypt else "dec", provider, transformation, algorithm, dash(case.key), dash(case.iv),
                         dash(case.aad), str(8 * case.tag_bytes), dash(data)])
    return request


def line_request(prefix):
    def request(case, encrypt, data):
        name = node_name(case.cipher) if prefix == ["crypto"] else case.cipher
        return " ".join(prefix + ["encrypt" if encrypt else "decrypt", name, case.client_padding or case.padding,
                                  dash(case.key), dash(case.iv), dash(case.aad), dash(data), str(case.tag_bytes or 16)])
    return request


def node_name(cipher):
    return "des-ede3" if cipher == "des-ede3-ecb" else cipher


def openssl_base(case):
    argv = ["openssl", "enc", "-" + case.cipher]
    if case.cipher.startswith("des-") and not case.cipher.startswith("des-ede3"):
        argv += ["-provider", "legacy", "-provider", "default"]
    return argv


def openssl_request(case, encrypt, data):
    argv = openssl_base(case) + ([] if encrypt else ["-d"])
    if case.passphrase is not None:
        kdf = case.kdf
        argv += ["-pass", "pass:" + case.passphrase]
        if kdf.get("openssl_md"):
            argv += ["-md", kdf["openssl_md"]]
        if kdf.get("pbkdf2"):
            argv += ["-pbkdf2"]
        if kdf.get("iter"):
            argv += ["-iter", str(kdf["iter"])]
        if kdf.get("salt") == "none":
            argv += ["-nosalt"]
        elif kdf.get("salt"):
            argv += ["-S", kdf["salt"].hex()]
    else:
        argv += ["-K", case.key.hex()] + (["-iv", case.iv.hex()] if case.iv else [])
        if case.padding == "none" and is_block(case.cipher):
            argv += ["-nopad"]
    return Run(argv, data)


def cryptojs_passphrase_request(case, encrypt, data):
    return " ".join(["cryptojs", "pass-encrypt" if encrypt else "pass-decrypt", case.cipher, dash(case.passphrase.encode()),
                     dash(data)])


# ---------------------------------------------------------------- the rows

OPENSSL_DIGESTS = ["md5", "sha1", "sha224", "sha256", "sha384", "sha512", "sha512-224", "sha512-256", "sha3-224",
                   "sha3-256", "sha3-384", "sha3-512", "sm3", "blake2b-512", "blake2s-256"]
OPENSSL_MD = {"blake2b-512": "blake2b512", "blake2s-256": "blake2s256"}
JAVA_DIGESTS = {"md5": "MD5", "sha1": "SHA-1", "sha224": "SHA-224", "sha256": "SHA-256", "sha384": "SHA-384",
                "sha512": "SHA-512", "sha512-224": "SHA-512/224", "sha512-256": "SHA-512/256",
                "sha3-224": "SHA3-224", "sha3-256": "SHA3-256", "sha3-384": "SHA3-384", "sha3-512": "SHA3-512"}
JAVA_HMACS = {name: "Hmac" + java.replace("SHA-", "SHA") for name, java in JAVA_DIGESTS.items()}
BC_DIGESTS = {"sm3": "SM3", "blake2b-512": "BLAKE2B-512", "blake2s-256": "BLAKE2S-256"}


def make_passphrase_case(ciphers, openssl_style, salt_given=False):
    def make(rng, index):
        case = Case(cipher=ciphers[index % len(ciphers)], padding="pkcs7" if is_block(ciphers[index % len(ciphers)]) else "none")
        case.passphrase = rng.choice(["password", "口令 with 空格", "p@ss:w0rd!", "密码"]) + str(rng.randint(0, 999))
        if openssl_style:
            pbkdf2 = index % 2 == 1
            kdf = {"pbkdf2": pbkdf2}
            md = rng.choice([None, "default"] + OPENSSL_DIGESTS)
            if md is None:  # our default against openssl told it: md5, or sha256 with PBKDF2
                kdf["openssl_md"] = "sha256" if pbkdf2 else "md5"
            elif md == "default":  # openssl's default (sha256) against ours told it
                kdf["md"] = "sha256"
            else:
                kdf["md"], kdf["openssl_md"] = md, OPENSSL_MD.get(md, md)
            if pbkdf2:
                kdf["iter"] = rng.choice([None, None, 1, 1000, 100000 if rng.random() < 0.2 else 20000])
            kdf["salt"] = rng.choice(["none", rng.randbytes(8)] + ([] if salt_given else [None, None]))
            case.kdf = kdf
        plaintext(rng, case, ["raw", "hex", "base64", "utf-8", "gbk"] if openssl_style else ["utf-8"])
        case.output = "base64"
        case.give_input = rng.random() < 0.5
        return case
    return make


def make_digest_case(names, hmac):
    def make(rng, index):
        case = Case(cipher="-", digest=names[index % len(names)], form=rng.choice(["raw", "raw", "utf-8", "gbk"]))
        length = rng.choice([0, 1, 3, 55, 56, 64, 65, 128, 129, rng.randint(0, 300)])
        if case.form == "raw":
            case.plain = rng.randbytes(length)
            case.via_stdin = rng.random() < 0.5
        else:  # the text's bytes in its charset, as getBytes("GBK") gives them
            case.text = random_text(rng, case.form, length)
            case.plain = case.text.encode(case.form)
        if hmac:
            case.key_style = rng.choice(["hex", "text", "gbk"])
            case.key = key_of(rng, rng.choice([2, 16, 32, 64, 66, 128, 200]), case.key_style)
        return case
    return make


def build_rows(cli_ciphers):
    both = ("cli→client", "client→cli")
    rows = []

    def add(client, mode, make, request, directions=both, convention=False):
        if any(aead in mode for aead in ("gcm", "ccm", "poly1305")):
            directions = both + (TAMPERED,)
        rows.append(Row(client, mode, directions, make, request, convention=convention))

    all_forms = ("raw", "hex", "base64", "utf-8", "gbk")
    stream = ["ctr", "cfb", "cfb8", "cfb1", "ofb"]
    des_modes = ["ecb", "cbc", "cfb", "ofb"]
    # openssl enc
    for mode in ["ecb", "cbc"] + stream:
        add("openssl", f"aes-N-{mode}", make_cipher_case(aes(mode), ("pkcs7", "none"), zero_fill=True), openssl_request)
    for prefix in ("des-ede3", "des"):
        for mode in des_modes:
            add("openssl", f"{prefix}-{mode}", make_cipher_case([f"{prefix}-{mode}"], ("pkcs7", "none"), zero_fill=True),
                openssl_request)
    for mode in ["ecb", "cbc", "ctr", "cfb", "ofb"]:
        add("openssl", f"sm4-{mode}", make_cipher_case([f"sm4-{mode}"], ("pkcs7", "none"), zero_fill=True),
            openssl_request)
    pass_ciphers = ["aes-256-cbc", "aes-128-cbc", "aes-192-ctr", "sm4-cbc", "des-ede3-cbc", "aes-256-cfb"]
    add("openssl", "passphrase (-md/-pbkdf2/-iter/-S/-nosalt)", make_passphrase_case(pass_ciphers, True),
        openssl_request)
    add("openssl", "--print-key vs -P", make_passphrase_case(pass_ciphers, True, True), "print-key", ("cli=client",))
    add("openssl", "hash", make_digest_case(OPENSSL_DIGESTS, False), "digest", ("cli=client",))
    add("openssl", "hmac", make_digest_case(OPENSSL_DIGESTS, True), "hmac", ("cli=client",))
    # Java (SunJCE)
    java = jce_request("SunJCE")
    for mode in ["ecb", "cbc", "ctr", "cfb", "cfb8", "ofb"]:
        add("java", f"aes-N-{mode}", make_cipher_case(aes(mode), ("pkcs7", "none")), java)
    add("java", "aes-N-cbc iso10126", make_cipher_case(aes("cbc"), ("iso10126",)), java)
    add("java", "aes-N-gcm", make_cipher_case(aes("gcm"), tags=(12, 13, 14, 15, 16), nonces=(12, 12, 16)), java)
    for prefix in ("des-ede3", "des"):
        for mode in des_modes:
            add("java", f"{prefix}-{mode}", make_cipher_case([f"{prefix}-{mode}"], ("pkcs7", "none")), java)
    add("java", "chacha20-poly1305", make_cipher_case(["chacha20-poly1305"]), java)
    add("java", "hash", make_digest_case(list(JAVA_DIGESTS), False), "digest", ("cli=client",))
    add("java", "hmac", make_digest_case(list(JAVA_DIGESTS), True), "hmac", ("cli=client",))
    # BouncyCastle
    bc = jce_request("BC")
    for mode in ["ecb", "cbc", "ctr", "cfb", "ofb"]:
        add("bouncycastle", f"sm4-{mode}", make_cipher_case([f"sm4-{mode}"], ("pkcs7", "none")), bc)
    # BC's ZeroBytePadding adds a block of zeros to whole blocks, and so reads
    # no empty ciphertext: the empty plaintext is left out of its rows.
    for padding in ("pkcs7", "x923", "iso10126", "zero", "iso7816"):
        label = " (not empty)" if padding == "zero" else ""
        add("bouncycastle", f"aes-N-cbc {padding}{label}",
            make_cipher_case(aes("cbc"), (padding,), nonempty=padding == "zero"), bc)
        add("bouncycastle", f"sm4-ecb {padding}{label}",
            make_cipher_case(["sm4-ecb"], (padding,), nonempty=padding == "zero"), bc)
    add("bouncycastle", "sm4-gcm", make_cipher_case(["sm4-gcm"], tags=(12, 13, 14, 15, 16), nonces=(12, 12, 16)), bc)
    add("bouncycastle", "sm4-ccm", make_cipher_case(["sm4-ccm"], tags=(4, 6, 8, 10, 12, 14, 16), nonces=(7, 12, 13)), bc)
    add("bouncycastle", "aes-N-ccm", make_cipher_case(aes("ccm"), tags=(4, 8, 12, 16), nonces=(7, 12, 13)), bc)
    add("bouncycastle", "hash", make_digest_case(list(BC_DIGESTS), False), "digest", ("cli=client",))
    add("bouncycastle", "hmac", make_digest_case(["sm3"], True), "hmac", ("cli=client",))
    # Node's crypto
    node = line_request(["crypto"])
    for mode in ["ecb", "cbc"] + stream:
        add("node", f"aes-N-{mode}", make_cipher_case(aes(mode), ("pkcs7", "none")), node)
    add("node", "aes-N-gcm", make_cipher_case(aes("gcm"), tags=(4, 8, 12, 13, 14, 15, 16), nonces=(12, 12, 8, 16)), node)
    add("node", "aes-N-ccm", make_cipher_case(aes("ccm"), tags=(4, 6, 8, 10, 12, 14, 16), nonces=(7, 11, 12, 13)), node)
    for prefix in ("des-ede3", "des"):
        for mode in des_modes:
            add("node", f"{prefix}-{mode}", make_cipher_case([f"{prefix}-{mode}"], ("pkcs7", "none")), node)
    for mode in ["ecb", "cbc", "ctr", "cfb", "ofb"]:
        add("node", f"sm4-{mode}", make_cipher_case([f"sm4-{mode}"], ("pkcs7", "none")), node)
    add("node", "chacha20-poly1305", make_cipher_case(["chacha20-poly1305"]), node)
    add("node", "hash", make_digest_case(OPENSSL_DIGESTS, False), "digest", ("cli=client",))
    add("node", "hmac", make_digest_case(OPENSSL_DIGESTS, True), "hmac", ("cli=client",))
    # CryptoJS
    cryptojs = line_request(["cryptojs"])
    for mode in ["ecb", "cbc", "ctr", "cfb", "ofb"]:
        add("cryptojs", f"aes-N-{mode}", make_cipher_case(aes(mode), ("pkcs7",)), cryptojs)
    for padding in ("zero", "x923", "iso10126", "iso7816", "none"):
        add("cryptojs", f"aes-N-cbc {padding}", make_cipher_case(aes("cbc"), (padding,)), cryptojs)
    for prefix in ("des-ede3", "des"):
        for mode in des_modes:
            add("cryptojs", f"{prefix}-{mode}", make_cipher_case([f"{prefix}-{mode}"], ("pkcs7",)), cryptojs)
    add("cryptojs", "passphrase (AES.encrypt(text, passphrase))", make_passphrase_case(["aes-256-cbc"], False),
        cryptojs_passphrase_request)
    add("cryptojs", "passphrase, other ciphers and modes",
        make_passphrase_case(["aes-256-ctr", "aes-256-ecb", "aes-256-cfb", "aes-256-ofb", "des-ede3-cbc", "des-cbc"],
                             False), cryptojs_passphrase_request)
    # CryptoJS pads its stream modes with PKCS#7 unless told NoPadding:
    # --padding pkcs7 reads and writes that.
    for mode in ("ctr", "cfb", "ofb"):
        add("cryptojs", f"aes-N-{mode} --padding pkcs7, CryptoJS's default",
            make_cipher_case(aes(mode), ("pkcs7",), stream_padding=True), cryptojs)
    js_digests = ["md5", "sha1", "sha224", "sha256", "sha384", "sha512"]
    add("cryptojs", "hash", make_digest_case(js_digests, False), "digest", ("cli=client",))
    add("cryptojs", "hmac", make_digest_case(js_digests, True), "hmac", ("cli=client",))
    # sm-crypto
    sm = line_request(["sm-crypto"])
    for mode in ("ecb", "cbc"):
        add("sm-crypto", f"sm4-{mode}", make_cipher_case([f"sm4-{mode}"], ("pkcs7", "none")), sm)
    add("sm-crypto", "hash", make_digest_case(["sm3"], False), "digest", ("cli=client",))
    add("sm-crypto", "hmac", make_digest_case(["sm3"], True), "hmac", ("cli=client",))
    # PyCryptodome
    py = line_request([])
    for mode in ["ecb", "cbc", "ctr", "cfb", "cfb8", "ofb"]:
        add("pycryptodome", f"aes-N-{mode}", make_cipher_case(aes(mode), ("pkcs7", "none")), py)
    for padding in ("x923", "iso7816"):
        add("pycryptodome", f"aes-N-cbc {padding}", make_cipher_case(aes("cbc"), (padding,)), py)
    add("pycryptodome", "aes-N-gcm", make_cipher_case(aes("gcm"), tags=(4, 8, 12, 16), nonces=(12, 8, 16)), py)
    add("pycryptodome", "aes-N-ccm", make_cipher_case(aes("ccm"), tags=(4, 8, 12, 16), nonces=(7, 11, 13)), py)
    for prefix in ("des-ede3", "des"):
        for mode in des_modes:
            add("pycryptodome", f"{prefix}-{mode}", make_cipher_case([f"{prefix}-{mode}"], ("pkcs7", "none")), py)
    add("pycryptodome", "chacha20-poly1305", make_cipher_case(["chacha20-poly1305"]), py)
    py_digests = [name for name in OPENSSL_DIGESTS if name != "sm3"]
    add("pycryptodome", "hash", make_digest_case(py_digests, False), "digest", ("cli=client",))
    add("pycryptodome", "hmac", make_digest_case([n for n in py_digests if not n.startswith("blake")], True), "hmac",
        ("cli=client",))
    return rows


# ---------------------------------------------------------------- running


def digest_request(client, case):
    name, message, key = case.digest, case.plain, case.key
    hmac = case.key != b""
    if client == "openssl":
        md = OPENSSL_MD.get(name, name)
        argv = ["openssl", "dgst", "-" + md, "-r"] if not hmac else [
            "openssl", "dgst", "-" + md, "-r", "-mac", "HMAC", "-macopt", "hexkey:" + key.hex()]
        return Run(argv, message)
    if client in ("java", "bouncycastle"):
        provider = "SUN" if client == "java" else "BC"
        if hmac:
            algorithm = JAVA_HMACS[name] if client == "java" else "HMACSM3"
            return " ".join(["hmac", "SunJCE" if client == "java" else "BC", algorithm, dash(key), dash(message)])
        return " ".join(["digest", provider, (JAVA_DIGESTS if client == "java" else BC_DIGESTS)[name], dash(message)])
    library = {"node": ["crypto"], "cryptojs": ["cryptojs"], "sm-crypto": ["sm-crypto"], "pycryptodome": []}[client]
    node_names = {"blake2b-512": "blake2b512", "blake2s-256": "blake2s256"} if client == "node" else {}
    name = node_names.get(name, name)
    return " ".join(library + (["hmac", name, dash(key), dash(message)] if hmac else ["digest", name, dash(message)]))


def cli_digest(cli, case):
    if case.key:
        argv = [cli, "hmac", "--algorithm", case.digest] + key_args(case.key_style, "key", case.key)
    else:
        argv = [cli, "hash", "--algorithm", case.digest]
    if case.form == "raw" and case.via_stdin:  # bytes on standard input, or in a file, as sha256sum reads them
        if case.plain[:1] < b"\x80":
            return Run(argv, case.plain)
        path = os.path.join(tempfile.gettempdir(), f"marvessa-interop-{hashlib.sha256(case.plain).hexdigest()[:16]}")
        with open(path, "wb") as saved:
            saved.write(case.plain)
        return Run(argv + [path])
    if case.form == "raw":
        return Run(argv + ["--input", "hex", "--text", case.plain.hex()])
    return Run(argv + (["--charset", "GBK"] if case.form == "gbk" else []) + ["--text", case.text])


def print_key_lines(text):
    fields = {}
    for line in text.splitlines():
        match = re.match(r"^\s*(salt|key|iv)\s*=\s*([0-9A-Fa-f]*)\s*$", line)
        if match:
            fields[match.group(1)] = match.group(2).upper()
    return fields


class Measurement:
    def __init__(self, args):
        self.args = args
        self.cli = args.cli
        self.pool = ThreadPoolExecutor(args.jobs)
        # The build tree's, where its node test installed them, or a folder of our own.
        built = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(args.cli))), "node-peers", "node_modules")
        modules = args.node_modules or (built if os.path.isdir(built) else
                                        os.path.join(tempfile.gettempdir(), "marvessa-interop-npm", "node_modules"))
        node_env = {"NODE_PATH": modules}
        node_peer = os.path.join(PEERS, "node_peer.js")
        self.peers = {
            "openssl": OpensslPeer(args.jobs),
            "java": Peer("java", [], prepare=lambda p: prepare_java(p, False)),
            "bouncycastle": Peer("bouncycastle", [], prepare=lambda p: prepare_java(p, True)),
            "node": Peer("node", ["node", "--openssl-legacy-provider", node_peer], node_env,
                         lambda p: prepare_node(p, None)),
            "cryptojs": Peer("cryptojs", ["node", node_peer], node_env, lambda p: prepare_node(p, "crypto-js")),
            "sm-crypto": Peer("sm-crypto", ["node", node_peer], node_env, lambda p: prepare_node(p, "sm-crypto")),
            "pycryptodome": Peer("pycryptodome", ["/usr/bin/python3", os.path.join(PEERS, "pycryptodome_peer.py")],
                                 prepare=prepare_pycryptodome),
        }

    def run_all(self, runs):
        return list(self.pool.map(lambda run: run(), runs))

    def fail(self, row, direction, lines):
        row.failures.setdefault(direction, []).append(lines)

    def measure(self, rows):
        rng = random.Random(self.args.seed)
        work = []  # (row, case)
        for row in rows:
            if self.args.only and not re.search(self.args.only, f"{row.client} {row.mode}"):
                continue
            row.missing = self.peers[row.client].check()
            cases = [row.make(random.Random(rng.random()), i) for i in range(self.args.cases)]
            absent = sorted({c.cipher for c in cases if c.cipher != "-" and c.cipher not in self.cli_ciphers})
            if absent and row.missing is None:
                row.missing = row.absent = "not in this marvessa-cli: " + ", ".join(absent)
            row.cases = len(cases)
            if row.missing is None:
                work += [(row, case) for case in cases]
        self.digests([(r, c) for r, c in work if r.requests in ("digest", "hmac")])
        self.print_keys([(r, c) for r, c in work if r.requests == "print-key"])
        ciphers = [(r, c) for r, c in work if callable(r.requests)]
        self.ours_there(ciphers)
        self.theirs_here(ciphers)

    def count(self, row, direction, ok, reproduce):
        row.counted[direction] = row.counted.get(direction, 0) + 1
        if ok:
            row.passed[direction] = row.passed.get(direction, 0) + 1
        else:
            self.fail(row, direction, reproduce)

    def ask(self, items, make_request):
        """Each client's requests in one batch; the answers in the order asked."""
        answers = [None] * len(items)
        by_client = {}
        for index, (row, case) in enumerate(items):
            by_client.setdefault(row.client, []).append((index, make_request(row, case)))
        for client, requests in by_client.items():
            peer = self.peers[client]
            try:
                replies = peer.answer([request for _, request in requests])
            except Exception as error:  # the whole batch failed: every case says why
                replies = [f"ERR {error}"] * len(requests)
            for (index, request), reply in zip(requests, replies):
                answers[index] = (reply, peer.shell(request))
        return answers

    def digests(self, items):
        ours = self.run_all([cli_digest(self.cli, case) for _, case in items])
        theirs = self.ask(items, lambda row, case: digest_request(row.client, case))
        for (row, case), (code, out, err), (reply, shell) in zip(items, ours, theirs):
            mine = (out.decode(errors="replace").split() or [""])[0]  # "DIGEST  FILE" for a file
            if row.client == "openssl" and not reply.startswith("ERR"):
                reply = bytes.fromhex(reply).decode().split()[0] if reply != "-" else "-"
            ok = code == 0 and mine.lower() == reply.lower()
            self.count(row, "cli=client", ok, [f"# {case.digest} {case.form}: ours {mine or err.decode(errors='replace').strip()}, "
                                               f"theirs {reply}", cli_digest(self.cli, case).shell(), shell])

    def print_keys(self, items):
        ours = self.run_all([Run([self.cli, "encrypt"] + cli_cipher_args(case) + ["--print-key"])
                             for _, case in items])
        theirs = self.ask(items, lambda row, case: Run(openssl_request(case, True, b"").argv + ["-P"]))
        for (row, case), (code, out, err), (reply, shell) in zip(items, ours, theirs):
            mine = print_key_lines(out.decode(errors="replace"))
            other = print_key_lines(bytes.fromhex(reply).decode() if not reply.startswith("ERR") and reply != "-" else "")
            ok = code == 0 and mine and mine == other
            command = Run([self.cli, "encrypt"] + cli_cipher_args(case) + ["--print-key"])
            self.count(row, "cli=client", ok, [f"# ours {mine or err.decode(errors='replace').strip()}, theirs {other or reply}",
                                               command.shell(), shell])

    def ours_there(self, items):
        runs = [cli_encrypt(self.cli, case) for _, case in items]
        results = self.run_all(runs)
        asked, notes = [], []
        for (row, case), run, (code, out, err) in zip(items, runs, results):
            if code != 0:
                self.count(row, "cli→client", False, [f"# our encrypt failed: {err.decode(errors='replace').strip()}",
                                                      run.shell()])
                continue
            try:
                ciphertext = read_ciphertext(case, out)
            except ValueError as error:
                self.count(row, "cli→client", False, [f"# our output does not read: {error}", run.shell()])
                continue
            asked.append((row, case, ciphertext, run))
        requests = [(row, case) for row, case, _, _ in asked]
        ciphertexts = {id(case): ciphertext for _, case, ciphertext, _ in asked}
        answers = self.ask(requests, lambda row, case: row.requests(case, False, ciphertexts[id(case)]))
        for (row, case, ciphertext, run), (reply, shell) in zip(asked, answers):
            ok = not reply.startswith("ERR") and reply == dash(case.plain)
            self.count(row, "cli→client", ok, [f"# {case.cipher} {case.padding} {case.form}: expected {dash(case.plain)},"
                                               f" the client answered {reply}", run.shell(), shell])

    def theirs_here(self, items):
        items = [(row, case) for row, case in items if "client→cli" in row.directions]
        answers = self.ask(items, lambda row, case: row.requests(case, True, case.plain))
        runs = []
        for (row, case), (reply, shell) in zip(items, answers):
            runs.append(None if reply.startswith("ERR") else cli_decrypt(self.cli, case, bytes.fromhex(reply.replace("-", ""))))
        results = self.run_all([run for run in runs if run])
        results = iter(results)
        for (row, case), (reply, shell), run in zip(items, answers, runs):
            if run is None:
                self.count(row, "client→cli", False, [f"# the client could not encrypt: {reply}", shell])
                continue
            code, out, err = next(results)
            got = None
            if code == 0:
                try:
                    got = read_plaintext(case, out)
                except (ValueError, UnicodeError):
                    got = None
            refused = code != 0 and not case.give_input and asks_for_input(err)
            ok = got == case.plain or refused
            said = (out.hex() if case.form == "raw" else repr(out.decode(errors="backslashreplace"))) if code == 0 \
                else err.decode(errors="replace").strip()
            self.count(row, "client→cli", ok, [f"# {case.cipher} {case.padding} {case.form}: expected {dash(case.plain)}, "
                                               f"we gave (exit {code}) {said}", shell, run.shell()])
        self.tampered(items, answers)

    def tampered(self, items, answers):
        """The client's AEAD ciphertext with one bit of its tag flipped must
        be refused as a wrong tag, whatever the plaintext's form."""
        runs = []
        for (row, case), (reply, _) in zip(items, answers):
            if is_aead(case.cipher) and not reply.startswith("ERR") and reply != "-":
                changed = bytearray(bytes.fromhex(reply))
                changed[-1] ^= 1
                runs.append((row, case, cli_decrypt(self.cli, case, bytes(changed))))
        for (row, case, run), (code, out, err) in zip(runs, self.run_all([run for _, _, run in runs])):
            ok = code != 0 and not out and b"tag" in err
            self.count(row, TAMPERED, ok, [f"# exit {code}, {out!r} {err.decode(errors='replace').strip()}", run.shell()])


def stream_check(measurement, cases, seed):
    """Short messages encrypted with the defaults must decrypt with the
    defaults, or be refused with a request for --input."""
    rng = random.Random(seed + 1)
    ciphers = [c for c in aes("ctr") + aes("cfb") + aes("cfb8") + aes("cfb1") + aes("ofb") +
               ["sm4-ctr", "sm4-cfb", "sm4-ofb", "des-ede3-cfb", "des-ede3-ofb", "des-cfb", "des-ofb"]
               if c in measurement.cli_ciphers]
    rows = {}
    for output in ("base64", "hex"):
        row = Row("marvessa-cli", f"stream check, 1–3 bytes ({output})", ("round trip",), None, None)
        items = []
        for _ in range(cases):
            cipher = rng.choice(ciphers)
            message = rng.choice([
                "".join(rng.choice("abcdefABCDEF0123456789+/=xyz") for _ in range(rng.randint(1, 3))),
                rng.choice("中文汉字的了是在有和人这大为国密"), rng.choice("éüñ©±ß") + rng.choice(["", "a"])])
            case = Case(cipher=cipher, key=rng.randbytes(key_bytes(cipher)), iv=rng.randbytes(BLOCK[family(cipher)]),
                        form="utf-8", text=message, plain=message.encode(), output=output, give_input=False)
            items.append(case)
        encrypt_args = lambda case: ([measurement.cli, "encrypt"] + cli_cipher_args(case) +
                                     ([] if output == "base64" else ["--output", "hex"]) + ["--text", case.text])
        encrypted = measurement.run_all([Run(encrypt_args(case)) for case in items])
        decrypts = [Run([measurement.cli, "decrypt"] + cli_cipher_args(case) + ["--text", out.decode().strip()])
                    for case, (_, out, _) in zip(items, encrypted)]
        decrypted = measurement.run_all(decrypts)
        refused = 0
        for case, (ecode, _, eerr), run, (code, out, err) in zip(items, encrypted, decrypts, decrypted):
            came_back = ecode == 0 and code == 0 and out.decode(errors="replace").rstrip("\n") == case.text
            if ecode == 0 and code != 0 and asks_for_input(err):
                refused += 1
                came_back = True
            measurement.count(row, "round trip", came_back,
                              [f"# {case.text!r}: exit {code}, {out!r} {err.decode(errors='replace').strip()}",
                               Run(encrypt_args(case)).shell(), run.shell()])
        row.cases = cases
        row.mode += f", {refused} refused"
        rows[output] = row
    return list(rows.values())


def cli_ciphers(cli):
    done = subprocess.run([cli, "encrypt", "--help"], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{cli} encrypt --help failed: {done.stderr}")
    listing = re.search(r"--cipher NAME.*?one\s+of:(.*?)\n  --", done.stdout, re.S)
    return {name.strip() for name in re.split(r"[,\s]+", listing.group(1)) if name.strip()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    repository.add_cli_option(parser)
    parser.add_argument("--cases", type=int, default=20, help="cases per row and direction")
    parser.add_argument("--stream-cases", type=int, default=0, help="stream check cases (default: 10 × --cases)")
    parser.add_argument("--seed", type=int, default=23)
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--only", help="rows whose 'client mode' matches this regular expression")
    parser.add_argument("--node-modules", help="where crypto-js and sm-crypto are (npm installs them there)")
    parser.add_argument("--allow-missing", action="store_true", help="exit 0 when a client is missing")
    args = parser.parse_args()
    if not os.access(args.cli, os.X_OK):
        sys.exit(f"no marvessa-cli at {args.cli}: build it, or give --cli")
    measurement = Measurement(args)
    measurement.cli_ciphers = cli_ciphers(args.cli)
    rows = build_rows(measurement.cli_ciphers)
    measurement.measure(rows)
    if not args.only:
        rows += stream_check(measurement, args.stream_cases or 10 * args.cases, args.seed)

    print("| client | mode | direction | cases | passed |")
    print("| --- | --- | --- | --- | --- |")
    failed = missing = 0
    for row in rows:
        if row.cases == 0:
            continue
        for direction in row.directions:
            if row.missing:
                print(f"| {row.client} | {row.mode} | {direction} | {row.cases} | "
                      f"{row.absent or 'missing: ' + row.missing} |")
                missing += row.absent is None
                continue
            counted, passed = row.counted.get(direction, 0), row.passed.get(direction, 0)
            failed += 0 if row.convention else counted - passed
            print(f"| {row.client} | {row.mode} | {direction} | {counted} | {passed} |")
    for row in rows:
        for direction, failures in row.failures.items():
            print(f"\n## {row.client} {row.mode} {direction}: {len(failures)} failed; the first:")
            for lines in failures[:MAX_SHOWN]:
                print("\n".join(lines) + "\n")
    print(f"\n{failed} cases failed, {missing} rows missing")
    sys.exit(1 if failed or (missing and not args.allow_missing) else 0)


if __name__ == "__main__":
    main()
