/*
 * Provides DES-ECB enciphering of short texts written as hex digits, using libgcrypt.
 * DecryptHexString and EncryptToHexString turn the key text into an 8-byte key with foldDesKey,
 * pad the bytes to whole 8-byte blocks and pass them to desEcb. desEcb calls
 * ensureCryptoInitialised before it opens a cipher, so callers need no setup of their own.
 */
#include "content/DESCrypt.h"

#include <gcrypt.h>

#include <mutex>
#include <stdexcept>

namespace hoshi {

void ensureCryptoInitialised()
{
    // call_once makes concurrent first callers wait until one of them has run the setup.
    static std::once_flag once;
    std::call_once(once, [] {
        // If another part of the program has already finished initialising libgcrypt, that setup
        // is left untouched.
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            gcry_check_version(GCRYPT_VERSION);
            // Secure memory is switched off before initialisation is marked finished, because
            // later calls would be too late.
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
    });
}

QByteArray foldDesKey(const QByteArray &keyText)
{
    QByteArray key(8, '\0');
    // Worked example for key text "ABCDEFGHI": bytes 1 to 7 land in slots 1 to 7, byte 8 ('H')
    // lands in slot 0, and byte 9 ('I', 73) is added to slot 1, giving 65+73=138. An empty key
    // text gives eight zero bytes.
    for (int i = 1; i <= keyText.size(); ++i) {
        const int slot = i % 8;
        key[slot] = char((uchar(key[slot]) + uchar(keyText[i - 1])) & 0xFF);
    }
    return key;
}

QByteArray desEcb(const QByteArray &key8, const QByteArray &data, bool encrypt)
{
    // Argument errors are rejected before any cipher handle exists, so nothing has to be closed on
    // this path.
    if (key8.size() != 8 || data.size() % 8 != 0)
        throw std::invalid_argument("desEcb: key of 8 bytes and whole blocks required");
    ensureCryptoInitialised();
    gcry_cipher_hd_t h = nullptr;
    if (gcry_cipher_open(&h, GCRY_CIPHER_DES, GCRY_CIPHER_MODE_ECB, 0))
        throw std::runtime_error("DES unavailable");
    // Keys folded from text may be weak DES keys; they must still work.
    gcry_cipher_ctl(h, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
    // setkey may still report a weak key after weak keys are allowed. That code is tolerated; any
    // other error closes the handle before throwing.
    const gcry_error_t keyErr = gcry_cipher_setkey(h, key8.constData(), 8);
    if (keyErr && gcry_err_code(keyErr) != GPG_ERR_WEAK_KEY) {
        gcry_cipher_close(h);
        throw std::runtime_error("DES key rejected");
    }
    QByteArray out(data.size(), '\0');
    const gcry_error_t err =
        encrypt
            ? gcry_cipher_encrypt(h, out.data(), size_t(out.size()), data.constData(), size_t(data.size()))
            : gcry_cipher_decrypt(h, out.data(), size_t(out.size()), data.constData(), size_t(data.size()));
    // The handle is closed before the result is checked, so it is released on both the success and
    // the failure path.
    gcry_cipher_close(h);
    if (err)
        throw std::runtime_error("DES failed");
    return out;
}

// Returns the digit value, or -1 for anything that is not a hex digit.
static int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray DecryptHexString(const QByteArray &hexText, const QByteArray &keyText)
{
    // An empty text or an odd digit count (e.g. "0A1") gives an empty result, before any decoding.
    if (hexText.isEmpty() || hexText.size() % 2 != 0)
        return {};
    QByteArray bytes(hexText.size() / 2, '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        const int hi = hexValue(hexText[2 * i]);
        const int lo = hexValue(hexText[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return {};
        bytes[i] = char(hi * 16 + lo);
    }
    // Example: 12 hex digits give 6 bytes, and 2 zero bytes are added to make one 8-byte block.
    if (bytes.size() % 8 != 0)
        bytes.append(8 - bytes.size() % 8, '\0');
    try {
        QByteArray plain = desEcb(foldDesKey(keyText), bytes, false);
        const int zero = plain.indexOf('\0');
        if (zero >= 0)
            plain.truncate(zero);
        return plain;
    } catch (const std::exception &) {
        return {};
    }
}

QByteArray EncryptToHexString(const QByteArray &plain, const QByteArray &keyText)
{
    if (plain.isEmpty())
        return {};
    QByteArray padded = plain;
    // Example: 10 bytes are padded with 6 zero bytes to 16, giving 32 upper-case hex digits.
    if (padded.size() % 8 != 0)
        padded.append(8 - padded.size() % 8, '\0');
    return desEcb(foldDesKey(keyText), padded, true).toHex().toUpper();
}

} // namespace hoshi
