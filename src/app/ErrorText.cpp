/*
 * Maps an exception to the error box's text and detail. Only a DbError that names a file gets a
 * cause-specific message with the native file path; its own message then becomes the detail.
 */
#include "app/ErrorText.h"

#include "app/MessageBox.h"
#include "content/Sql.h"

#include <QDir>

namespace hoshi {

ErrorText errorText(const std::exception &error)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    // Other exceptions, and database errors without a file, show what() with no detail.
    if (!db || db->file().isEmpty())
        return {QString::fromUtf8(error.what()), {}};
    const QString file = QDir::toNativeSeparators(db->file());
    const QString reinstall = QStringLiteral("请重新安装课程数据。");
    QString text;
    switch (db->cause()) {
    case DbError::Cause::Damaged:
        text = QStringLiteral("数据文件 %1 已损坏，无法读取。\n").arg(file) + reinstall;
        break;
    case DbError::Cause::Incomplete:
        text = QStringLiteral("数据文件 %1 缺少程序需要的内容（文件不完整或版本不符）。\n").arg(file)
               + reinstall;
        break;
    case DbError::Cause::DiskIo:
        text = QStringLiteral("读写数据文件 %1 时出错。\n请检查磁盘空间是否已满、该文件能否读写；"
                              "如果问题仍然存在，请重新安装课程数据。")
                   .arg(file);
        break;
    case DbError::Cause::Missing:
        text = QStringLiteral("找不到数据文件 %1。\n").arg(file) + reinstall;
        break;
    // An unclassified database error shows its own message as the text, so a detail would only
    // repeat it.
    case DbError::Cause::Other:
        return {db->message(), {}};
    }
    return {text, db->message()};
}

void showException(const std::exception &error, QWidget *parent)
{
    const ErrorText shown = errorText(error);
    showError(shown.text, shown.detail, parent);
}

} // namespace hoshi
