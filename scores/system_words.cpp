/*
 * Turns an errno into plain Chinese words for the teacher, and lists the errnos that have words of
 * their own. A lost medium is checked as one cause before any specific code.
 */
#include "system_words.h"

#include "error_numbers.h"

#include <array>
#include <cerrno>

namespace scores {

namespace {

// Each errno here gets its own words from system_words, either in its switch or through
// disconnected, so none of them reaches the numbered default.
constexpr std::array known = {
    ENOENT, EACCES, EPERM,  ENOTDIR,   EISDIR,       ENOSPC,    EDQUOT,  EROFS,  EIO,    ENAMETOOLONG,
    ELOOP,  EEXIST, ENOTEMPTY, EBUSY,  ETXTBSY,      EWOULDBLOCK, EMFILE, ENFILE, ENOMEM, EFBIG,
    EXDEV,  EINVAL, EILSEQ, ENXIO,     ENODEV,       ENOTCONN,  ESTALE,  EHOSTDOWN, EHOSTUNREACH, ETIMEDOUT,
    EINTR,  EOVERFLOW,
};

} // namespace

bool disconnected(int error)
{
    // These codes are checked before the switch in system_words, so ESTALE or ETIMEDOUT reads as a
    // lost medium rather than as a generic failure.
    return error == ENOTCONN || error == ESTALE || error == ENODEV || error == ENXIO || error == EHOSTDOWN ||
           error == EHOSTUNREACH || error == ETIMEDOUT;
}

QString system_words(int error)
{
    if (disconnected(error))
        return QStringLiteral("连不上文件所在的 U 盘或网络文件夹，可能是 U 盘被拔掉或网络断了");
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
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满");
    case EROFS:
        return QStringLiteral("磁盘是只读的，不能写入");
    case EIO:
        // A network folder says no more than this when it is full or cut
        // off: its protocol has no word for a full disk.
        return QStringLiteral("磁盘读写出错，可能是 U 盘或硬盘有问题；在网络文件夹里时，也可能是那里已经满了或者网络断了");
    case ENAMETOOLONG:
        return QStringLiteral("路径或文件名太长");
    case ELOOP:
        return QStringLiteral("路径中的链接绕成了圈");
    case EEXIST:
        return QStringLiteral("这里已有同名的文件");
    case ENOTEMPTY:
        return QStringLiteral("文件夹里还有别的文件");
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return QStringLiteral("文件正被别的程序使用");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("电脑的资源不够了，请关掉一些程序再试");
    case EFBIG:
    case EOVERFLOW:
        return QStringLiteral("文件太大，这个磁盘放不下这么大的文件");
    case EXDEV:
        return QStringLiteral("文件不能在两个磁盘之间直接移动");
    case EINVAL:
    case EILSEQ:
        return QStringLiteral("这个磁盘不接受这样的文件名或操作（例如名字里有 ? : * 这类符号）");
    case EINTR:
        return QStringLiteral("操作被打断了");
    // Any other errno shows only its number, through %1.
    default:
        return QStringLiteral("系统出错（错误号 %1）").arg(error);
    }
}

std::span<const int> known_system_errors()
{
    // A span over the static array, valid for the whole run.
    return known;
}

} // namespace scores
