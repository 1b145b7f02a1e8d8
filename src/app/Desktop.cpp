/*
 * A replaceable opener, held in a function-local static, decides where URLs go; without one,
 * QDesktopServices opens them.
 */
#include "app/Desktop.h"

#include <QDesktopServices>

namespace hoshi {

static std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> o;
    return o;
}

std::function<bool(const QUrl &)> setUrlOpener(std::function<bool(const QUrl &)> o)
{
    // The previous opener is handed back, so a test can restore it afterwards.
    auto old = std::move(opener());
    opener() = std::move(o);
    return old;
}

void openHomePage()
{
    openUrl(QUrl(contact::HomePage));
}

bool openUrl(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace hoshi
