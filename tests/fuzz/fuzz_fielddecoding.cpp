// Enciphered fields and code pages: hex deciphering, code-page conversion both ways and the
// field decoders. Input: a key line, then the field text; the key line's first byte picks
// the code page.
#include "FuzzInput.h"

#include "content/ConvertCode.h"
#include "content/DESCrypt.h"

using namespace hoshi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray rest = fuzz::bytesOf(data, size);
    const QByteArray key = fuzz::takePart(&rest, '\n');
    const QByteArray &field = rest;
    const bool japanese = key.isEmpty() || (key[0] & 1);
    const int codePage = japanese ? 932 : 936;

    // Deciphering never fails loudly: malformed hex gives nothing, anything else some bytes
    // without a zero byte.
    const QByteArray plain = DecryptHexString(field, key);
    if (plain.contains('\0'))
        fuzz::propertyFailed("deciphered bytes hold a zero byte");
    // A last incomplete block is zero-filled: at most whole blocks of the hex text's bytes.
    if (plain.size() > (field.size() / 2 + 7) / 8 * 8)
        fuzz::propertyFailed("deciphered bytes longer than the blocks of the hex text");

    const QString keyText = QString::fromUtf8(key);
    const QString decoded = japanese ? DecodeJapaneseField(QString::fromLatin1(field), keyText)
                                     : DecodeChineseField(QString::fromLatin1(field), keyText);
    (void)decoded;

    // Raw bytes in the code page: conversion stops at a zero byte and never fails.
    const QString text = CodePageToUnicode(field, codePage);
    if (text.contains(QChar(0)))
        fuzz::propertyFailed("converted text holds a zero character");

    // What the course builder enciphers, the program reads back unchanged.
    const QString source = QString::fromUtf8(field).remove(QChar(0));
    const std::optional<QString> stored =
        japanese ? EncodeJapaneseField(source, keyText) : EncodeChineseField(source, keyText);
    if (stored) {
        const QString back =
            japanese ? DecodeJapaneseField(*stored, keyText) : DecodeChineseField(*stored, keyText);
        if (back != source)
            fuzz::propertyFailed("an enciphered field does not decode to its text");
    }
    return 0;
}
