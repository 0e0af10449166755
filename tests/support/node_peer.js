// crypto-js and sm-crypto (npm) as peers for the standard ciphers and digests:
// the libraries JavaScript developers use, so what they produce must read
// here and what we produce must read there. The same line protocol as
// pycryptodome_peer.py (hex fields, "-" for none), for what these have:
//
//   encrypt|decrypt CIPHER PADDING KEY IV AAD DATA   aes-* but gcm and cfb8, des*, sm4-ecb/cbc
//   digest NAME DATA   hmac NAME KEY DATA             md5 sha1 sha224 sha256 sha384 sha512 sm3
//   salted-encrypt aes-256-cbc md5 PASSPHRASE SALT DATA
//   salted-decrypt aes-256-cbc md5 PASSPHRASE DATA     CryptoJS.AES.decrypt(base64, passphrase)
const CryptoJS = require('crypto-js');
const smCrypto = require('sm-crypto');
const readline = require('readline');

const words = (hex) => CryptoJS.enc.Hex.parse(hex === '-' ? '' : hex);
const bytes = (hex) => (hex === '-' ? [] : Array.from(Buffer.from(hex, 'hex')));
const out = (wordArray) => wordArray.toString(CryptoJS.enc.Hex) || '-';

const PADDINGS = {
  pkcs7: CryptoJS.pad.Pkcs7, zero: CryptoJS.pad.ZeroPadding, x923: CryptoJS.pad.AnsiX923,
  iso7816: CryptoJS.pad.Iso97971, iso10126: CryptoJS.pad.Iso10126, none: CryptoJS.pad.NoPadding,
};
const MODES = {
  ecb: CryptoJS.mode.ECB, cbc: CryptoJS.mode.CBC, ctr: CryptoJS.mode.CTR, cfb: CryptoJS.mode.CFB,
  ofb: CryptoJS.mode.OFB,
};

function algorithmOf(name) {
  if (name.startsWith('aes')) return CryptoJS.AES;
  if (name.startsWith('des-ede')) return CryptoJS.TripleDES;
  return CryptoJS.DES;
}

function sm4(what, padding, key, iv, data) {
  const [, mode] = what.cipher.split('-');
  const options = { mode, padding: padding === 'pkcs7' ? 'pkcs#7' : 'none', output: 'array' };
  if (mode === 'cbc') options.iv = bytes(iv);
  const run = what.encrypt ? smCrypto.sm4.encrypt : smCrypto.sm4.decrypt;
  return Buffer.from(run(bytes(data), bytes(key), options)).toString('hex') || '-';
}

function cipher(encrypt, name, padding, key, iv, data) {
  if (name.startsWith('sm4')) return sm4({ cipher: name, encrypt }, padding, key, iv, data);
  const mode = name.slice(name.lastIndexOf('-') + 1);
  const stream = !['ecb', 'cbc'].includes(mode);
  const options = { mode: MODES[mode], padding: stream ? CryptoJS.pad.NoPadding : PADDINGS[padding] };
  if (mode !== 'ecb') options.iv = words(iv);
  const algorithm = algorithmOf(name);
  if (encrypt) return out(algorithm.encrypt(words(data), words(key), options).ciphertext);
  const params = CryptoJS.lib.CipherParams.create({ ciphertext: words(data) });
  return out(algorithm.decrypt(params, words(key), options));
}

const HASHES = {
  md5: 'MD5', sha1: 'SHA1', sha224: 'SHA224', sha256: 'SHA256', sha384: 'SHA384', sha512: 'SHA512',
};

function answer(fields) {
  const [what] = fields;
  if (what === 'encrypt' || what === 'decrypt') {
    const [, name, padding, key, iv, , data] = fields;
    return cipher(what === 'encrypt', name, padding, key, iv, data);
  }
  if (what === 'digest') {
    const [, name, data] = fields;
    if (name === 'sm3') return smCrypto.sm3(bytes(data));
    return out(CryptoJS[HASHES[name]](words(data)));
  }
  if (what === 'hmac') {
    const [, name, key, data] = fields;
    if (name === 'sm3') return smCrypto.sm3(bytes(data), { key: bytes(key) });
    return out(CryptoJS[`Hmac${HASHES[name]}`](words(data), words(key)));
  }
  const passphrase = Buffer.from(fields[3] === '-' ? '' : fields[3], 'hex').toString('utf8');
  if (what === 'salted-encrypt') {
    const [, , , , salt, data] = fields;
    const derived = CryptoJS.kdf.OpenSSL.execute(passphrase, 256 / 32, 128 / 32, words(salt));
    const sealed = CryptoJS.AES.encrypt(words(data), derived.key, { iv: derived.iv });
    return 'Salted__'.split('').map((c) => c.charCodeAt(0).toString(16)).join('') + salt + out(sealed.ciphertext);
  }
  if (what === 'salted-decrypt') {
    const base64 = Buffer.from(fields[4], 'hex').toString('base64');
    return out(CryptoJS.AES.decrypt(base64, passphrase));
  }
  throw new Error(`unknown request ${what}`);
}

const lines = [];
readline.createInterface({ input: process.stdin })
  .on('line', (line) => lines.push(answer(line.trim().split(/\s+/))))
  .on('close', () => process.stdout.write(lines.map((l) => `${l}\n`).join('')));
