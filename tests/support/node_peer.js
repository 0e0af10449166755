// Node's crypto, crypto-js and sm-crypto (npm) as peers for the standard
// ciphers and digests: the libraries JavaScript developers use, so what they
// produce must read here and what we produce must read there. One request a
// line, fields in hex and "-" for none, cipher names as openssl gives them:
//
//   [LIBRARY] encrypt|decrypt CIPHER PADDING KEY IV AAD DATA [TAGBYTES]
//   [LIBRARY] digest NAME DATA        [LIBRARY] hmac NAME KEY DATA
//   salted-encrypt aes-256-cbc md5 PASSPHRASE SALT DATA    the Salted__ form, with this salt
//   salted-decrypt aes-256-cbc md5 PASSPHRASE DATA         CryptoJS.AES.decrypt(base64, passphrase)
//   pass-encrypt|pass-decrypt CIPHER PASSPHRASE DATA       CryptoJS.AES (TripleDES, DES) with a passphrase
//
// LIBRARY is crypto, cryptojs or sm-crypto; without it sm-crypto answers for
// SM3 and SM4 and crypto-js for the rest. TAGBYTES (Node's AEAD modes) is 16
// unless given. The answer is hex ("-" when empty), or "ERR" and the message.
const readline = require('readline');

const LIBRARIES = ['crypto', 'cryptojs', 'sm-crypto'];
const buf = (hex) => Buffer.from(hex === '-' ? '' : hex, 'hex');
const hex = (bytes) => Buffer.from(bytes).toString('hex') || '-';
let crypto;
let CryptoJS;
let smCrypto;

function load(library) {
  if (library === 'crypto') crypto = crypto || require('crypto');
  if (library === 'cryptojs') CryptoJS = CryptoJS || require('crypto-js');
  if (library === 'sm-crypto') smCrypto = smCrypto || require('sm-crypto');
}

function nodeCipher(encrypt, name, padding, key, iv, aad, data, tagBytes) {
  const aead = /gcm|ccm|poly1305/.test(name);
  const options = aead ? { authTagLength: tagBytes } : undefined;
  const ivBuf = name.endsWith('ecb') || name === 'des-ede3' ? null : buf(iv);
  let input = buf(data);
  const c = (encrypt ? crypto.createCipheriv : crypto.createDecipheriv)(name, buf(key), ivBuf, options);
  if (!aead) c.setAutoPadding(padding === 'pkcs7');
  if (aead && !encrypt) {
    c.setAuthTag(input.subarray(input.length - tagBytes));
    input = input.subarray(0, input.length - tagBytes);
  }
  if (aead) c.setAAD(buf(aad), { plaintextLength: input.length });
  const out = Buffer.concat([c.update(input), c.final()]);
  return hex(encrypt && aead ? Buffer.concat([out, c.getAuthTag()]) : out);
}

const words = (h) => CryptoJS.enc.Hex.parse(h === '-' ? '' : h);
const wordsHex = (w) => w.toString(CryptoJS.enc.Hex) || '-';
const cryptoJsAlgorithm = (name) =>
  (name.startsWith('aes') ? CryptoJS.AES : name.startsWith('des-ede') ? CryptoJS.TripleDES : CryptoJS.DES);
const cryptoJsMode = (name) => CryptoJS.mode[name.slice(name.lastIndexOf('-') + 1).toUpperCase()];
const CRYPTOJS_PADDINGS = {
  pkcs7: 'Pkcs7', zero: 'ZeroPadding', x923: 'AnsiX923', iso7816: 'Iso97971', iso10126: 'Iso10126', none: 'NoPadding',
};

// The padding as given, stream modes too: CryptoJS pads those unless told not to.
function cryptoJsCipher(encrypt, name, padding, key, iv, data) {
  const options = { mode: cryptoJsMode(name), padding: CryptoJS.pad[CRYPTOJS_PADDINGS[padding]] };
  if (!name.endsWith('ecb')) options.iv = words(iv);
  const algorithm = cryptoJsAlgorithm(name);
  if (encrypt) return wordsHex(algorithm.encrypt(words(data), words(key), options).ciphertext);
  return wordsHex(algorithm.decrypt(CryptoJS.lib.CipherParams.create({ ciphertext: words(data) }), words(key), options));
}

// sm-crypto: SM4 in ECB and CBC, PKCS#7 or no padding.
function smCipher(encrypt, name, padding, key, iv, data) {
  const mode = name.split('-')[1];
  const options = { mode, padding: padding === 'pkcs7' ? 'pkcs#7' : 'none', output: 'array' };
  if (mode === 'cbc') options.iv = Array.from(buf(iv));
  const run = encrypt ? smCrypto.sm4.encrypt : smCrypto.sm4.decrypt;
  return hex(run(Array.from(buf(data)), Array.from(buf(key)), options));
}

const CRYPTOJS_HASHES = { md5: 'MD5', sha1: 'SHA1', sha224: 'SHA224', sha256: 'SHA256', sha384: 'SHA384', sha512: 'SHA512' };

function digest(library, name, key, data) {
  if (library === 'crypto') {
    const h = key === null ? crypto.createHash(name) : crypto.createHmac(name, buf(key));
    return hex(h.update(buf(data)).digest());
  }
  if (library === 'sm-crypto') return smCrypto.sm3(Array.from(buf(data)), key === null ? undefined : { key: Array.from(buf(key)) });
  if (key === null) return wordsHex(CryptoJS[CRYPTOJS_HASHES[name]](words(data)));
  return wordsHex(CryptoJS[`Hmac${CRYPTOJS_HASHES[name]}`](words(data), words(key)));
}

function passphraseOf(field) {
  return buf(field).toString('utf8');
}

function cryptoJsSalted(what, [, , passphraseHex, ...f]) {
  const passphrase = passphraseOf(passphraseHex);
  if (what === 'salted-encrypt') {
    const [salt, data] = f;
    const derived = CryptoJS.kdf.OpenSSL.execute(passphrase, 256 / 32, 128 / 32, words(salt));
    const sealed = CryptoJS.AES.encrypt(words(data), derived.key, { iv: derived.iv });
    return `${Buffer.from('Salted__').toString('hex')}${salt}${wordsHex(sealed.ciphertext)}`;
  }
  return wordsHex(CryptoJS.AES.decrypt(buf(f[0]).toString('base64'), passphrase));
}

// A passphrase as a CryptoJS user gives it: the mode named, the padding left
// to CryptoJS unless the mode is a stream mode.
function cryptoJsPassphrase(what, [name, passphraseHex, data]) {
  const passphrase = passphraseOf(passphraseHex);
  const options = { mode: cryptoJsMode(name) };
  if (!/-(ecb|cbc)$/.test(name)) options.padding = CryptoJS.pad.NoPadding;
  const algorithm = cryptoJsAlgorithm(name);
  if (what === 'pass-encrypt') return hex(Buffer.from(algorithm.encrypt(words(data), passphrase, options).toString(), 'base64'));
  return wordsHex(algorithm.decrypt(buf(data).toString('base64'), passphrase, options));
}

function answer(fields) {
  const named = LIBRARIES.includes(fields[0]);
  const [what, ...f] = named ? fields.slice(1) : fields;
  const smAlgorithm = /^sm[34]/.test(f[0] || '');
  const library = named ? fields[0] : smAlgorithm ? 'sm-crypto' : 'cryptojs';
  load(library);
  if (what === 'encrypt' || what === 'decrypt') {
    const [name, padding, key, iv, aad, data, tagBytes] = f;
    const encrypt = what === 'encrypt';
    if (library === 'crypto') return nodeCipher(encrypt, name, padding, key, iv, aad, data, Number(tagBytes || 16));
    return (library === 'sm-crypto' ? smCipher : cryptoJsCipher)(encrypt, name, padding, key, iv, data);
  }
  if (what === 'digest') return digest(library, f[0], null, f[1]);
  if (what === 'hmac') return digest(library, f[0], f[1], f[2]);
  if (what === 'salted-encrypt' || what === 'salted-decrypt') return cryptoJsSalted(what, f);
  if (what === 'pass-encrypt' || what === 'pass-decrypt') return cryptoJsPassphrase(what, f);
  throw new Error(`unknown request ${what}`);
}

const lines = [];
readline.createInterface({ input: process.stdin })
  .on('line', (line) => {
    try {
      lines.push(answer(line.trim().split(/\s+/)));
    } catch (e) {
      lines.push(`ERR ${String(e.message || e).replace(/\n/g, ' ')}`);
    }
  })
  .on('close', () => process.stdout.write(lines.map((l) => `${l}\n`).join('')));
