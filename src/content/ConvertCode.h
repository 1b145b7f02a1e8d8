#pragma once
// Code-page conversion (932 Japanese, 936 Chinese) and the decoding of enciphered text fields:
// a field holds hex text of DES-enciphered bytes in the field's code page.

#include <QByteArray>
#include <QString>

#include <optional>

namespace hoshi {

// Bytes in code page 932 or 936 -> text, up to the first zero byte. Empty bytes give an
// empty text; an invalid byte sequence becomes U+FFFD and conversion goes on.
QString CodePageToUnicode(const QByteArray &bytes, int codePage);

// Text -> bytes in code page 932 or 936; nullopt when a character has no mapping that reads
// back as the same character (or the text holds U+0000).
std::optional<QByteArray> UnicodeToCodePage(const QString &text, int codePage);

QString DecodeJapaneseField(const QString &value, const QString &key); // code page 932
QString DecodeChineseField(const QString &value, const QString &key);  // code page 936

// Inverses for the course builder; nullopt when the text cannot be represented.
std::optional<QString> EncodeJapaneseField(const QString &text, const QString &key);
std::optional<QString> EncodeChineseField(const QString &text, const QString &key);

} // namespace hoshi
