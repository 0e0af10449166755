// sm-crypto (npm) and Node's own crypto as peers of the public-key commands:
// one operation per run, fields as arguments (hex for bytes), the answer on
// standard output.
//
//   sm2-keypair                                   PRIVATE PUBLIC (hex, 04‖x‖y)
//   sm2-sign PRIVATE MESSAGE der|raw USERID       signature hex
//   sm2-verify PUBLIC MESSAGE SIGNATURE der|raw USERID   true|false
//   sm2-encrypt PUBLIC MESSAGE 1|0                C1C3C2 (1) or C1C2C3 (0), C1 without 04
//   sm2-decrypt PRIVATE CIPHERTEXT 1|0            plaintext hex
//   rsa-keypair FILE-PREFIX                        writes PREFIX.pkcs8.pem, .spki.pem, .pkcs1.pem, .pkcs1.pub.pem
//   rsa-sign KEYFILE HASH pkcs1|pss MESSAGE       signature hex
//   rsa-verify KEYFILE HASH pkcs1|pss MESSAGE SIGNATURE   true|false
//   rsa-encrypt KEYFILE pkcs1|oaep|oaep-sha256 MESSAGE    ciphertext hex
//   rsa-decrypt KEYFILE pkcs1|oaep|oaep-sha256 CIPHERTEXT plaintext hex
const crypto = require('crypto');
const fs = require('fs');
const { sm2 } = require('sm-crypto');

const [what, ...args] = process.argv.slice(2);
const bytes = (hex) => Array.from(Buffer.from(hex, 'hex'));
const key = (file) => fs.readFileSync(file, 'utf8');

function rsaPadding(name) {
  if (name === 'pkcs1') return { padding: crypto.constants.RSA_PKCS1_PADDING };
  return { padding: crypto.constants.RSA_PKCS1_OAEP_PADDING, oaepHash: name === 'oaep' ? 'sha1' : 'sha256' };
}
function signaturePadding(name) {
  if (name === 'pkcs1') return { padding: crypto.constants.RSA_PKCS1_PADDING };
  return { padding: crypto.constants.RSA_PKCS1_PSS_PADDING, saltLength: crypto.constants.RSA_PSS_SALTLEN_DIGEST };
}

const operations = {
  'sm2-keypair': () => {
    const pair = sm2.generateKeyPairHex();
    return `${pair.privateKey} ${pair.publicKey}`;
  },
  'sm2-sign': ([privateKey, message, form, userId]) =>
    sm2.doSignature(bytes(message), privateKey, { hash: true, der: form === 'der', userId }),
  'sm2-verify': ([publicKey, message, signature, form, userId]) =>
    String(sm2.doVerifySignature(bytes(message), signature, publicKey, { hash: true, der: form === 'der', userId })),
  'sm2-encrypt': ([publicKey, message, mode]) => sm2.doEncrypt(bytes(message), publicKey, Number(mode)),
  'sm2-decrypt': ([privateKey, ciphertext, mode]) =>
    Buffer.from(sm2.doDecrypt(ciphertext, privateKey, Number(mode), { output: 'array' })).toString('hex'),
  'rsa-keypair': ([prefix]) => {
    const { privateKey, publicKey } = crypto.generateKeyPairSync('rsa', { modulusLength: 2048 });
    fs.writeFileSync(`${prefix}.pkcs8.pem`, privateKey.export({ type: 'pkcs8', format: 'pem' }));
    fs.writeFileSync(`${prefix}.pkcs1.pem`, privateKey.export({ type: 'pkcs1', format: 'pem' }));
    fs.writeFileSync(`${prefix}.spki.pem`, publicKey.export({ type: 'spki', format: 'pem' }));
    fs.writeFileSync(`${prefix}.pkcs1.pub.pem`, publicKey.export({ type: 'pkcs1', format: 'pem' }));
    return 'ok';
  },
  'rsa-sign': ([file, hash, padding, message]) =>
    crypto.sign(hash, Buffer.from(message, 'hex'), { key: key(file), ...signaturePadding(padding) }).toString('hex'),
  'rsa-verify': ([file, hash, padding, message, signature]) =>
    String(crypto.verify(hash, Buffer.from(message, 'hex'), { key: key(file), ...signaturePadding(padding) },
                         Buffer.from(signature, 'hex'))),
  'rsa-encrypt': ([file, padding, message]) =>
    crypto.publicEncrypt({ key: key(file), ...rsaPadding(padding) }, Buffer.from(message, 'hex')).toString('hex'),
  'rsa-decrypt': ([file, padding, ciphertext]) =>
    crypto.privateDecrypt({ key: key(file), ...rsaPadding(padding) }, Buffer.from(ciphertext, 'hex')).toString('hex'),
};

process.stdout.write(`${operations[what](args)}\n`);
