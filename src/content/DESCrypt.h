#pragma once
// DES (ECB) enciphering of short texts stored as hexadecimal digits. The key text is folded
// into an 8-byte DES key: byte i (1-based) of the text is added modulo 256 to key byte i mod 8.

#include <QByteArray>

namespace hoshi {

// Hex digits -> DES-deciphered bytes, a last incomplete block zero-filled, cut at the first
// zero byte. Any malformed input (odd length, a non-hex digit) gives an empty result.
QByteArray DecryptHexString(const QByteArray &hexText, const QByteArray &keyText);

// Inverse for the course builder: bytes zero-padded to whole blocks, enciphered, as upper-case
// hex. Bytes must not contain a zero byte (it would cut the deciphered text).
QByteArray EncryptToHexString(const QByteArray &plain, const QByteArray &keyText);

// The folded 8-byte key of a key text.
QByteArray foldDesKey(const QByteArray &keyText);

// Initialises libgcrypt once (safe to call from anywhere, any number of times).
void ensureCryptoInitialised();

// Raw single-key DES ECB over whole 8-byte blocks (size must be a multiple of 8).
QByteArray desEcb(const QByteArray &key8, const QByteArray &data, bool encrypt);

} // namespace hoshi
