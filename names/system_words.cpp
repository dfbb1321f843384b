/*
 * Maps errno values to plain Chinese causes for the teacher, with codes that need the same
 * response sharing one text; an unknown code keeps its number.
 */
#include "system_words.h"

#include <cerrno>

namespace names {

QString system_words(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限（这个文件或文件夹不许这个用户读写）");
    case ENOTDIR:
        return QStringLiteral("路径中有一段是文件，不是文件夹");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是文件");
    // A full quota looks to the teacher the same as a full disk.
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满");
    case EROFS:
        return QStringLiteral("磁盘是只读的，不能写入");
    case EIO:
        return QStringLiteral("磁盘读写出错，可能是 U 盘或硬盘有问题");
    case ENAMETOOLONG:
        return QStringLiteral("路径太长");
    case ELOOP:
        return QStringLiteral("路径中的链接绕成了圈");
    case EEXIST:
        return QStringLiteral("这里已有同名的文件");
    case ENOTEMPTY:
        return QStringLiteral("文件夹里还有别的文件");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被别的程序使用");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("电脑的资源不够了，请关掉一些程序再试");
    // A device or network share that has gone away, as when a USB stick is pulled out.
    case ENXIO:
    case ENODEV:
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
        return QStringLiteral("连不上文件所在的 U 盘或网络文件夹");
    // Any other code is shown by its number, so it can still be looked up.
    default:
        return QStringLiteral("系统出错（错误号 %1）").arg(error);
    }
}

} // namespace names
