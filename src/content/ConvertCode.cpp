#include "content/ConvertCode.h"

#include "content/DESCrypt.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <string>

namespace hoshi {

namespace {

const char *charsetOf(int codePage)
{
    switch (codePage) {
    case 932:
        return "CP932"; // not SHIFT_JIS: that one rejects the NEC and IBM extensions
    case 936:
        return "CP936";
    default:
        return nullptr;
    }
}

// One kept iconv converter per direction and thread: opening one costs far more than a
// conversion. Its shift state is reset before each use.
iconv_t converter(const char *to, const char *from)
{
    struct Kept
    {
        iconv_t cd = iconv_t(-1);
        ~Kept()
        {
            if (cd != iconv_t(-1))
                iconv_close(cd);
        }
    };
    thread_local std::map<std::pair<std::string, std::string>, Kept> kept;
    Kept &k = kept[{to, from}];
    if (k.cd == iconv_t(-1))
        k.cd = iconv_open(to, from);
    else
        iconv(k.cd, nullptr, nullptr, nullptr, nullptr);
    return k.cd;
}

// Converts with glibc iconv. With `strict` an unconvertible sequence fails the whole call;
// otherwise it becomes `replacement` and conversion goes on after one byte.
std::optional<QByteArray> convert(const char *to, const char *from, const QByteArray &in, bool strict,
                                  const QByteArray &replacement)
{
    iconv_t cd = converter(to, from);
    if (cd == iconv_t(-1))
        return std::nullopt;
    QByteArray out;
    out.reserve(in.size() * 2 + 16);
    char buffer[1024];
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    std::optional<QByteArray> result;
    for (;;) {
        char *dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(cd, srcLeft ? &src : nullptr, srcLeft ? &srcLeft : nullptr, &dst, &dstLeft);
        out.append(buffer, int(dst - buffer));
        if (rc != size_t(-1)) {
            if (srcLeft == 0) {
                result = out;
                break;
            }
            continue;
        }
        if (errno == E2BIG)
            continue;
        if (strict)
            break;
        out.append(replacement);
        if (errno == EINVAL || srcLeft <= 1) { // incomplete sequence at the end
            result = out;
            break;
        }
        ++src;
        --srcLeft;
    }
    return result;
}

QString decodeField(const QString &value, const QString &key, int codePage)
{
    return CodePageToUnicode(DecryptHexString(value.toLatin1(), key.toLatin1()), codePage);
}

std::optional<QString> encodeField(const QString &text, const QString &key, int codePage)
{
    const std::optional<QByteArray> bytes = UnicodeToCodePage(text, codePage);
    if (!bytes || bytes->contains('\0'))
        return std::nullopt;
    return QString::fromLatin1(EncryptToHexString(*bytes, key.toLatin1()));
}

} // namespace

QString CodePageToUnicode(const QByteArray &bytes, int codePage)
{
    const int zero = bytes.indexOf('\0');
    const QByteArray in = zero >= 0 ? bytes.left(zero) : bytes;
    const char *charset = charsetOf(codePage);
    if (in.isEmpty() || !charset)
        return {};
    const std::optional<QByteArray> utf8 = convert("UTF-8", charset, in, false, QByteArray("\xEF\xBF\xBD"));
    return utf8 ? QString::fromUtf8(*utf8) : QString();
}

std::optional<QByteArray> UnicodeToCodePage(const QString &text, int codePage)
{
    const char *charset = charsetOf(codePage);
    if (!charset)
        return std::nullopt;
    if (text.isEmpty())
        return QByteArray();
    const std::optional<QByteArray> bytes = convert(charset, "UTF-8", text.toUtf8(), true, {});
    // Some characters map one way only (U+00A5 becomes 0x5C in code page 932, which reads back
    // as a backslash; U+301C becomes 0x8160, which reads back as U+FF5E): they count as unmappable.
    if (!bytes || CodePageToUnicode(*bytes, codePage) != text)
        return std::nullopt;
    return bytes;
}

QString DecodeJapaneseField(const QString &value, const QString &key)
{
    return decodeField(value, key, 932);
}

QString DecodeChineseField(const QString &value, const QString &key)
{
    return decodeField(value, key, 936);
}

std::optional<QString> EncodeJapaneseField(const QString &text, const QString &key)
{
    return encodeField(text, key, 932);
}

std::optional<QString> EncodeChineseField(const QString &text, const QString &key)
{
    return encodeField(text, key, 936);
}

} // namespace hoshi
