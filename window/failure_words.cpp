/*
 * Turns the program's exceptions into the Chinese sentences the teacher reads: what went wrong,
 * where, and what to do next. action_failure_words and start_up_failure_words test the exception's
 * type in a fixed order and hand it to one writer per kind, with other_words as the fallback. The
 * score-file writers choose their sentence by the error number and the failed step, and build
 * paths through full_path and folder. Retry picks the closing advice, so an action's failure says
 * to try again and a start-up's says to start again. shortened_text keeps a quoted entry short and
 * printable.
 */
#include "failure_words.h"

#include "class_error.h"
#include "error.h"
#include "failures.h"
#include "fault_lines.h"
#include "listing.h"
#include "name_text.h"
#include "system_words.h"
#include "unicode.h"
#include "working_folder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <new>

namespace classroom {

namespace {

using scores::ScoreError;
using scores::Step;

QString from_std(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The score file and its folder as full paths, as the teacher would look
// them up in the file manager: a bare name stands in the folder the program
// started in, which may be gone by now.
QString full_path(const ScoreError& e)
{
    // A ScoreError without a file name is taken as zsm1.pkl. The base is the recorded working
    // folder, or the current folder when none is recorded.
    const QString file = from_std(e.file().empty() ? "zsm1.pkl" : e.file());
    const QString base = working_folder().isEmpty() ? QDir::currentPath() : working_folder();
    return QDir::cleanPath(QDir(base).absoluteFilePath(file));
}

QString folder(const ScoreError& e)
{
    return QFileInfo(full_path(e)).absolutePath();
}

bool refused(int errnum)
{
    // Both kinds of access refusal are read as a lack of permission.
    return errnum == EACCES || errnum == EPERM;
}

bool known_error(int errnum)
{
    return std::ranges::find(scores::known_system_errors(), errnum) != scores::known_system_errors().end();
}

// The teacher tries again with a press when an action failed, with a new
// start when the start-up did.
enum class Retry { press, start_up };

QString again_words(Retry retry)
{
    return retry == Retry::press ? QStringLiteral("再试一次") : QStringLiteral("再启动成长记录");
}

// Why "关闭" could not save, in the teacher's words.
QString save_cause(const ScoreError& e)
{
    const int n = e.error_number();
    // The error number is checked before the step. A looping link, a link through a file, a folder
    // named zsm1.pkl, a missing folder or a busy file each get their own sentence, whatever the
    // step.
    switch (n) {
    case ELOOP:
        return QStringLiteral("zsm1.pkl 是一个绕回自己的链接，找不到真正的文件（%1）").arg(full_path(e));
    case ENOTDIR:
        return QStringLiteral("zsm1.pkl 是一个指错了地方的链接，它指向的文件夹其实是一个文件（%1）").arg(full_path(e));
    case EISDIR:
        return QStringLiteral("文件夹 %1 里有一个名叫 zsm1.pkl 的文件夹，成绩文件不能用这个名字").arg(folder(e));
    case ENOENT:
        return QStringLiteral("这个文件夹已经不存在了（%1），可能是 U 盘被拔掉或文件夹被删除了；"
                              "插回 U 盘或重新建立这个文件夹")
            .arg(folder(e));
    case EWOULDBLOCK:
        return QStringLiteral("另一个程序正在使用 zsm1.pkl（可能是同时打开的另一个成长记录），请稍等一会儿（%1）")
            .arg(full_path(e));
    default:
        break;
    }
    // foreign_link is tested before refusal, so a foreign link that also refused still reads as a
    // foreign link.
    if (e.step() == Step::foreign_link)
        return QStringLiteral("zsm1.pkl 是别的用户放在共用文件夹里的链接，为了安全不跟着它保存（%1）；请把这个链接删掉或改名")
            .arg(full_path(e));
    // Refusal is split by step. At check_target or write_in_place the file itself is read-only; at
    // any other step the folder refuses writes.
    if (refused(n) && (e.step() == Step::check_target || e.step() == Step::write_in_place))
        return QStringLiteral("zsm1.pkl 是只读的（%1）").arg(full_path(e));
    if (refused(n))
        return QStringLiteral("没有权限在这个文件夹里写文件（%1）").arg(folder(e));
    if (e.step() == Step::not_a_file)
        return QStringLiteral("zsm1.pkl 不是普通文件（%1）").arg(full_path(e));
    if (e.step() == Step::content)
        return QStringLiteral("另一个成长记录窗口保存过的 zsm1.pkl 读不出来，不能把这节课的分数加上去（%1）；"
                              "请把它移到别处或改个名字")
            .arg(full_path(e));
    if (scores::disconnected(n))
        return QStringLiteral("连不上成绩文件所在的 U 盘或网络文件夹（%1），可能是 U 盘被拔掉或网络断了；"
                              "插回 U 盘或连好网络")
            .arg(folder(e));
    // A known error gets the system's own words with the folder. Anything left gets the full path
    // and a request to press 关闭 again.
    if (known_error(n))
        return QStringLiteral("%1（%2）").arg(scores::system_words(n), folder(e));
    return QStringLiteral("出了一个意外的错误（%1）；如果再按几次“关闭”还是这样，请找管理电脑的人帮忙")
        .arg(full_path(e));
}

QString save_words(const ScoreError& e)
{
    // Every cause is followed by the same reminder: the scores are still held, and closing the
    // window directly loses them.
    return QStringLiteral("没有保存：%1。分数都还在，解决后再按“关闭”。"
                          "不要直接关窗口，否则这节课的分数会丢失。")
        .arg(save_cause(e));
}

bool all_white_space(const QString& text)
{
    // White space is judged by the scores library's rule, and an empty entry counts as blank.
    for (const QChar c : text)
        if (!scores::is_white_space(c.unicode()))
            return false;
    return true;
}

QString rejected_words(const RejectedText& e)
{
    // Blank input asks for a value. Anything else is quoted through shortened_text, so a long
    // entry or one with control characters stays readable.
    if (all_white_space(e.typed()))
        return QStringLiteral("请先填写奖励分值。");
    return QStringLiteral("“%1”不是整数分值。请只写数字，可以在前面加半角的 + 或 -，例如 5 或 -3。")
        .arg(shortened_text(e.typed()));
}

QString module_words(const ModuleUnavailable& e)
{
    // Any module other than sheets is reported as the chart module.
    if (e.module() == Module::sheets)
        return QStringLiteral("表格导不出来。表格组件 %1 不见了或者坏了，请重新安装成长记录，或者请管理电脑的人帮忙。"
                              "成绩文件不受影响。")
            .arg(e.path());
    return QStringLiteral("成长图表打不开。图表组件 %1 不见了或者坏了，请重新安装成长记录，或者请管理电脑的人帮忙。"
                          "分数不受影响，照常可以记录和保存。")
        .arg(e.path());
}

QString file_words(const FileFailure& e, Retry retry)
{
    const QString again = again_words(retry);
    // Qt's file error kinds are grouped by what the teacher can do: open or permission, read, the
    // write side (write, resize, resource), and rename, remove or copy. Any other kind gets the
    // general sentence.
    switch (e.kind()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return QStringLiteral("打不开文件 %1，可能是没有权限，或者它所在的文件夹已经不在了（例如 U 盘被拔掉）。"
                              "请排除后%2。")
            .arg(e.path(), again);
    case QFileDevice::ReadError:
        return QStringLiteral("读取文件 %1 时出错，可能是 U 盘或硬盘有问题。请检查后%2。").arg(e.path(), again);
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
    case QFileDevice::ResourceError:
        return QStringLiteral("没能写完文件 %1，可能是磁盘满了或者 U 盘被拔掉了。请腾出空间或插回 U 盘后%2。")
            .arg(e.path(), again);
    case QFileDevice::RenameError:
    case QFileDevice::RemoveError:
    case QFileDevice::CopyError:
        return QStringLiteral("没能改名、删除或复制文件 %1，可能是没有权限，或者它正被别的程序使用。"
                              "请关掉别的程序后%2。")
            .arg(e.path(), again);
    default:
        return QStringLiteral("使用文件 %1 时出错。请%2；如果还是不行，请找管理电脑的人帮忙。").arg(e.path(), again);
    }
}

// Failures of no kind of their own: what happened in plain words, what to
// do, and never the report's English, which stays on standard error and in
// the start-up box's technical line.
QString other_words(const std::exception& e, Retry retry)
{
    if (const auto* file = dynamic_cast<const FileFailure*>(&e))
        return file_words(*file, retry);
    // Running out of memory is told apart so that the teacher is asked to close other programs.
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return retry == Retry::press
                   ? QStringLiteral("电脑的内存不够用了，这一步没有做完。请关掉一些别的程序，再试一次；分数都还在。")
                   : QStringLiteral("电脑的内存不够用，成长记录打不开。请关掉一些别的程序，再启动成长记录。");
    return retry == Retry::press
               ? QStringLiteral("出了一个意外的问题，这一步没有做完；已经记下的分数都还在。"
                                "请再试一次；如果还是不行，请找管理电脑的人帮忙。")
               : QStringLiteral("出了一个意外的问题。请再启动一次成长记录；如果还是这样，"
                                "请把下面的技术信息给管理电脑的人看。");
}

// Why the score file could not be read at start-up, and what to do.
QString read_words(const ScoreError& e)
{
    const QString again = QStringLiteral("，再启动成长记录。");
    // The failed step decides first, then the error number. A damaged file's offset is shown plus
    // one: offset 0 reads as byte 1, and a missing offset also reads as byte 1.
    switch (e.step()) {
    case Step::content:
        return QStringLiteral("成绩文件已经损坏：从第 %1 个字节起读不下去。\n"
                              "请把 %2 移到别处或改个名字%3程序会开始一份新的记录；"
                              "请保留好原来的文件，也许还能找人修复。")
            .arg(e.offset().value_or(0) + 1)
            .arg(full_path(e), again);
    case Step::not_a_file:
        return QStringLiteral("%1 不是普通的成绩文件（它是管道或设备一类的特殊文件）。\n请把它移走或改名%2")
            .arg(full_path(e), again);
    case Step::foreign_link:
        return QStringLiteral("%1 是别的用户放在共用文件夹里的链接，为了安全不使用它。\n请把这个链接删掉或改名%2")
            .arg(full_path(e), again);
    default:
        break;
    }
    if (e.error_number() == EISDIR)
        return QStringLiteral("%1 里有一个名叫 zsm1.pkl 的文件夹，成绩文件不能用这个名字。\n"
                              "请把这个文件夹移走或改名%2")
            .arg(folder(e), again);
    if (refused(e.error_number()))
        return QStringLiteral("没有权限读取成绩文件 %1。\n请让管理电脑的人把它设为可读%2").arg(full_path(e), again);
    if (e.error_number() == ELOOP)
        return QStringLiteral("zsm1.pkl 是一个绕回自己的链接，找不到真正的成绩文件（%1）。\n请把这个链接删掉或改好%2")
            .arg(full_path(e), again);
    if (e.error_number() == ENOTDIR)
        return QStringLiteral("zsm1.pkl 是一个指错了地方的链接，它指向的文件夹其实是一个文件（%1）。\n"
                              "请把这个链接删掉或改好%2")
            .arg(full_path(e), again);
    // EIO is tested before disconnected and known_error. It asks for a copy of the file to be
    // kept, not for a restart.
    if (e.error_number() == EIO)
        return QStringLiteral("读取成绩文件 %1 时出错：%2。\n"
                              "请先把这个文件复制到别处留好，再请管理电脑的人检查 U 盘或硬盘。")
            .arg(full_path(e), scores::system_words(EIO));
    if (scores::disconnected(e.error_number()))
        return QStringLiteral("连不上成绩文件 %1 所在的 U 盘或网络文件夹。\n请插回 U 盘或连好网络%2")
            .arg(full_path(e), again);
    // again begins with a Chinese comma. again.mid(1) drops it because this sentence already ends
    // in 后, giving 请排除后再启动成长记录。
    if (known_error(e.error_number()))
        return QStringLiteral("读取成绩文件 %1 时出错：%2。\n请排除后%3")
            .arg(full_path(e), scores::system_words(e.error_number()), again.mid(1));
    return QStringLiteral("读取成绩文件 %1 时出错。\n请看看 U 盘或网络文件夹是否连好%2"
                          "如果还是这样，请找管理电脑的人帮忙。")
        .arg(full_path(e), again);
}

// Why a class made in the class window cannot start: which file, and that
// the class window mends it.
QString class_words(const classes::ClassError& e)
{
    using Kind = classes::ClassError::Kind;
    const QString mend = QStringLiteral("请在菜单“教育”中打开“成长记录 · 班级”：");
    // Settings that cannot be read cannot take new names: the class is
    // removed and made again under its name, which finds its scores.
    const QFileInfo file(e.path());
    // This test runs before the kind is looked at. Only a non-system failure on a file named
    // class.json whose folder still exists takes this path, and the folder's own name is given as
    // the class to select.
    if (e.kind() != Kind::system && file.fileName() == QLatin1String("class.json") && file.dir().exists())
        return QStringLiteral("这个班级的设置文件 %1 已经损坏或不见了（可能被手工改过）：\n%2\n\n%3选中“%4”，"
                              "按“删除班级”，再按“新建班级…”用原来的班级名称再建一次，原来的成绩会接着使用。")
            .arg(e.path(), e.cause(), mend, file.dir().dirName());
    switch (e.kind()) {
    case Kind::damaged:
        return QStringLiteral("这个班级的文件 %1 已经损坏（可能被手工改过）：\n%2\n\n%3选中这个班级，"
                              "按“更新名单…”选择班级的名单文件。成绩没有改变。")
            .arg(e.path(), classes::fault_lines(e.cause().split(u'\n'), e.path()).join(u'\n'), mend);
    case Kind::missing:
        // An empty path is the case where enter_class was given no valid id, and there the cause
        // already says what is missing.
        if (e.path().isEmpty())
            return QStringLiteral("%1。\n\n%2看看有哪些班级，按“打开”启动班级的程序。").arg(e.cause(), mend);
        return QStringLiteral("找不到这个班级的文件 %1（%2）。\n\n%3如果班级还在列表里，按“更新名单…”选择班级的名单文件；"
                              "如果不在了，按“新建班级…”用同样的班级名称再建一次，原来的成绩会接着使用。")
            .arg(e.path(), e.cause(), mend);
    // Every other kind, system included, is blamed on the folder.
    default:
        return QStringLiteral("班级的文件夹 %1 无法使用：%2。\n\n请检查这个文件夹（例如 U 盘是否插好），再启动一次。")
            .arg(e.path(), e.cause());
    }
}

// Why the scores folder cannot be entered at start-up. The program never
// makes one that is gone: the teacher puts it back or, to begin afresh,
// makes an empty one herself.
QString folder_words(const UnusableFolder& e)
{
    const QString again = QStringLiteral("再启动成长记录。");
    // Only ENOENT means the folder is gone; every other error is shown with its system cause.
    if (e.error_number() != ENOENT)
        return QStringLiteral("无法进入成绩文件夹 %1：%2。\n\n请检查这个文件夹（例如 U 盘是否插好、有没有权限打开它），%3")
            .arg(e.folder(), classes::system_cause(e.error_number()), again);
    return QStringLiteral("成绩文件夹 %1 不见了：它可能被改了名字、移到了别处或者删掉了，也可能在没有插上的 U 盘上"
                          "或没有连上的网络文件夹里。程序没有新建这个文件夹，免得从 0 分重新开始。\n\n"
                          "请插好 U 盘，或者把文件夹改回原来的名字、移回原处，%2"
                          "想从头开始一份新的记录，就自己新建一个空的文件夹 %1，%2")
        .arg(e.folder(), again);
}

} // namespace

QString shortened_text(const QString& typed, int shown)
{
    // Only the head is converted: a text of a million characters stays cheap.
    const scores::Name head = to_name(typed.left(2 * (shown + 1)));
    QString text;
    for (std::size_t i = 0; i < head.size() && i < std::size_t(shown); ++i) {
        const char32_t c = head[i];
        // An unprintable character is written as its code point, U+ with at least four upper-case
        // hex digits: a tab shows as [U+0009].
        if (scores::is_printable(c))
            text += to_qstring(std::u32string_view(&c, 1));
        else
            text += QStringLiteral("[U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0') + u']';
    }
    // The ellipsis is added only when characters beyond shown were converted.
    if (head.size() > std::size_t(shown))
        text += QStringLiteral("…");
    return text;
}

QString action_failure_words(const std::exception& failure)
{
    // The first matching type wins. Anything unmatched falls to other_words with the advice to try
    // again.
    if (const auto* e = dynamic_cast<const RejectedText*>(&failure))
        return rejected_words(*e);
    if (const auto* e = dynamic_cast<const ScoreError*>(&failure))
        return save_words(*e);
    if (const auto* e = dynamic_cast<const ModuleUnavailable*>(&failure))
        return module_words(*e);
    return other_words(failure, Retry::press);
}

QString start_up_failure_words(const std::exception& failure)
{
    // The first matching type wins. Anything unmatched falls to other_words with the advice to
    // start the program again.
    if (const auto* e = dynamic_cast<const UnusableFolder*>(&failure))
        return folder_words(*e);
    if (const auto* e = dynamic_cast<const ScoreError*>(&failure))
        return read_words(*e);
    if (const auto* e = dynamic_cast<const classes::ClassError*>(&failure))
        return class_words(*e);
    return other_words(failure, Retry::start_up);
}

} // namespace classroom
