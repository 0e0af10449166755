/*
 * Declares the rows of the operation table, so that code can refer to one directly instead of
 * looking it up by name. A const object at namespace scope has internal linkage in C++ unless it
 * was declared extern before, so a source file that defines a row must include this header for
 * other files to link to it. A new row must also be entered in AllOperations, or FindOperation
 * returns null for its name.
 */
#pragma once

#include "operations/Operation.h"

// Every operation of the toolbox by name, for the window's handlers; the
// command line finds them through AllOperations().
namespace marvessa::operations {

// Ciphers
extern const Operation kDesEncrypt;
extern const Operation kDesDecrypt;
extern const Operation kAesEncrypt;
extern const Operation kAesDecrypt;
// Text
extern const Operation kReverse;
extern const Operation kLowerCase;
extern const Operation kUpperCase;
// Digests
extern const Operation kMd5;
extern const Operation kMd4;
extern const Operation kSha1;
// Encodings
extern const Operation kBase64Encode;
extern const Operation kBase64Decode;
extern const Operation kUrlEncode;
extern const Operation kUrlDecode;
extern const Operation kEscape;
extern const Operation kUnescape;
extern const Operation kUnicodeEscape;
extern const Operation kUnicodeUnescape;
extern const Operation kUtf8Escape;
extern const Operation kUtf8Unescape;
// Chinese
extern const Operation kToTraditional;
extern const Operation kToSimplified;
extern const Operation kPinyinInitials;
extern const Operation kPinyinInitialsLower;
extern const Operation kFullPinyin;
extern const Operation kAreaPositionCodes;
extern const Operation kAreaPositionCharacter;
extern const Operation kPhraseConversion;
extern const Operation kToHalfwidth;
extern const Operation kToFullwidth;
extern const Operation kAmountInWords;
extern const Operation kAmountInFigures;
extern const Operation kPinyin;
// Repair
extern const Operation kFixMojibake;
// Standard cryptography
extern const Operation kStandardEncrypt;
extern const Operation kStandardDecrypt;
extern const Operation kStandardHash;
extern const Operation kStandardHmac;
// Public-key cryptography
extern const Operation kKeygen;
// pk-encrypt and verify work with the public key, pk-decrypt and sign with the private one; keygen
// takes neither as input.
extern const Operation kPkEncrypt;
extern const Operation kPkDecrypt;
extern const Operation kSign;
extern const Operation kVerify;
// Files
extern const Operation kDetectEncoding;
extern const Operation kToUtf8;

}  // namespace marvessa::operations
