// Node's crypto, crypto-js and sm-crypto answering one request a line, fields
// in hex and "-" for none (the cipher names are openssl's):
//   LIBRARY enc|dec CIPHER PADDING KEY IV AAD TAGBYTES DATA   LIBRARY: crypto, cryptojs, sm-crypto
//   LIBRARY digest NAME DATA      LIBRARY hmac NAME KEY DATA
//   cryptojs pass-enc|pass-dec CIPHER PASSPHRASE DATA   CryptoJS.AES (TripleDES, DES).encrypt(data, passphrase)
// The answer is hex ("-" when empty), or "ERR" and the message.
const crypto = require('crypto');
const readline = require('readline');

const buf = (hex) => Buffer.from(hex === '-' ? '' : hex, 'hex');
const hex = (b) => Buffer.from(b).toString('hex') || '-';
let CryptoJS;
let smCrypto;

function nodeCipher(encrypt, name, padding, key, iv, aad, tagBytes, data) {
  const aead = /gcm|ccm|poly1305/.test(name);
  const options = aead ? { authTagLength: Number(tagBytes) } : undefined;
  const ivBuf = name.endsWith('ecb') || name === 'des-ede3' ? null : buf(iv);
  let input = buf(data);
  const c = (encrypt ? crypto.createCipheriv : crypto.createDecipheriv)(name, buf(key), ivBuf, options);
  if (!aead) c.setAutoPadding(padding === 'pkcs7');
  if (aead && !encrypt) {
    const tag = input.subarray(input.length - Number(tagBytes));
    input = input.subarray(0, input.length - Number(tagBytes));
    c.setAuthTag(tag);
  }
  if (aead) c.setAAD(buf(aad), { plaintextLength: input.length });
  const out = Buffer.concat([c.update(input), c.final()]);
  return hex(encrypt && aead ? Buffer.concat([out, c.getAuthTag()]) : out);
}

const words = (h) => CryptoJS.enc.Hex.parse(h === '-' ? '' : h);
const wordsHex = (w) => w.toString(CryptoJS.enc.Hex) || '-';

const cryptoJsAlgorithm = (name) => (name.startsWith('aes') ? CryptoJS.AES : name.startsWith('des-ede') ? CryptoJS.TripleDES : CryptoJS.DES);
const cryptoJsMode = (name) => CryptoJS.mode[name.slice(name.lastIndexOf('-') + 1).toUpperCase()];

function cryptoJsCipher(encrypt, name, padding, key, iv, data) {
  const pads = { pkcs7: 'Pkcs7', zero: 'ZeroPadding', x923: 'AnsiX923', iso7816: 'Iso97971', iso10126: 'Iso10126', none: 'NoPadding' };
  const options = { mode: cryptoJsMode(name), padding: CryptoJS.pad[pads[padding]] };
  if (!name.endsWith('ecb')) options.iv = words(iv);
  const algorithm = cryptoJsAlgorithm(name);
  if (encrypt) return wordsHex(algorithm.encrypt(words(data), words(key), options).ciphertext);
  return wordsHex(algorithm.decrypt(CryptoJS.lib.CipherParams.create({ ciphertext: words(data) }), words(key), options));
}

function smCipher(encrypt, name, padding, key, iv, data) {
  const mode = name.split('-')[1];
  const options = { mode, padding: padding === 'pkcs7' ? 'pkcs#7' : 'none', output: 'array' };
  if (mode === 'cbc') options.iv = Array.from(buf(iv));
  const run = encrypt ? smCrypto.sm4.encrypt : smCrypto.sm4.decrypt;
  return hex(run(Array.from(buf(data)), Array.from(buf(key)), options));
}

const JS_HASHES = { md5: 'MD5', sha1: 'SHA1', sha224: 'SHA224', sha256: 'SHA256', sha384: 'SHA384', sha512: 'SHA512' };

function answer([library, what, ...f]) {
  if (library === 'cryptojs') CryptoJS = CryptoJS || require('crypto-js');
  if (library === 'sm-crypto') smCrypto = smCrypto || require('sm-crypto');
  if (what === 'enc' || what === 'dec') {
    const run = { crypto: nodeCipher, cryptojs: cryptoJsCipher, 'sm-crypto': smCipher }[library];
    if (library === 'crypto') return run(what === 'enc', ...f);
    const [name, padding, key, iv, , , data] = f;
    return run(what === 'enc', name, padding, key, iv, data);
  }
  if (what === 'digest' || what === 'hmac') {
    const [name, key, data] = what === 'digest' ? [f[0], null, f[1]] : f;
    if (library === 'crypto') {
      const h = key === null ? crypto.createHash(name) : crypto.createHmac(name, buf(key));
      return hex(h.update(buf(data)).digest());
    }
    if (library === 'sm-crypto') return smCrypto.sm3(Array.from(buf(data)), key === null ? undefined : { key: Array.from(buf(key)) });
    if (key === null) return wordsHex(CryptoJS[JS_HASHES[name]](words(data)));
    return wordsHex(CryptoJS[`Hmac${JS_HASHES[name]}`](words(data), words(key)));
  }
  // A passphrase as a CryptoJS user gives it: the mode named, the padding
  // left to CryptoJS unless the mode is a stream mode (it pads those too).
  const [name, pass, data] = f;
  const passphrase = buf(pass).toString('utf8');
  const options = { mode: cryptoJsMode(name) };
  if (!/-(ecb|cbc)$/.test(name)) options.padding = CryptoJS.pad.NoPadding;
  const algorithm = cryptoJsAlgorithm(name);
  if (what === 'pass-enc') return hex(Buffer.from(algorithm.encrypt(words(data), passphrase, options).toString(), 'base64'));
  if (what === 'pass-dec') return wordsHex(algorithm.decrypt(buf(data).toString('base64'), passphrase, options));
  throw new Error(`unknown request ${what}`);
}

const lines = [];
readline.createInterface({ input: process.stdin })
  .on('line', (line) => {
    try {
      lines.push(answer(line.trim().split(' ')));
    } catch (e) {
      lines.push(`ERR ${String(e.message || e).replace(/\n/g, ' ')}`);
    }
  })
  .on('close', () => process.stdout.write(lines.map((l) => `${l}\n`).join('')));
