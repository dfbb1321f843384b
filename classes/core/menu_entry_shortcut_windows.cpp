/*
 * Writes a class's menu entry as a Windows shell shortcut. COM is started for the call, and a
 * ShellLink object gets the program, the --class argument, the scores folder as its working
 * folder, the program's own icon and a description. The link is then saved through its
 * IPersistFile interface. Every COM result passes through check, so the first failure throws
 * ClassError with the path and the HRESULT in hexadecimal. Released frees each interface as the
 * function leaves, before ComUse ends COM, because the ComUse object is declared first.
 */
#include "menu_entry.h"

#include "class_error.h"
#include "class_place.h"
#include "user_files.h"

#include <QDir>
#include <QFileInfo>

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

namespace classes {

namespace {

std::wstring wide(const QString& text)
{
    return QDir::toNativeSeparators(text).toStdWString();
}

// COM for this thread while the shortcut is written; a thread where it
// runs already keeps it.
class ComUse {
public:
    ComUse() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComUse()
    {
        // Only a successful CoInitializeEx (S_OK, or S_FALSE when COM was already running here) is
        // paired with CoUninitialize; a failed call leaves COM as it was.
        if (SUCCEEDED(result_))
            CoUninitialize();
    }
    ComUse(const ComUse&) = delete;
    ComUse& operator=(const ComUse&) = delete;

private:
    HRESULT result_;
};

template <typename T>
struct Released {
    T* p = nullptr;
    ~Released()
    {
        if (p)
            p->Release();
    }
};

void check(HRESULT result, const QString& path)
{
    if (FAILED(result))
        throw ClassError(ClassError::Kind::system, path,
                         QStringLiteral("无法建立快捷方式（Windows 错误 0x%1）")
                             .arg(quint32(result), 8, 16, QLatin1Char('0')));
}

} // namespace

void write_menu_entry(const ClassRecord& record, const QString& program)
{
    const QString path = menu_entry_path(record.id);
    make_folders(QFileInfo(path).path());
    const ComUse com;
    Released<IShellLinkW> link;
    check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                           reinterpret_cast<void**>(&link.p)),
          path);
    check(link.p->SetPath(wide(program).c_str()), path);
    check(link.p->SetArguments((L"--class " + record.id.toStdWString()).c_str()), path);
    check(link.p->SetWorkingDirectory(wide(record.scores_folder).c_str()), path);
    check(link.p->SetIconLocation(wide(program).c_str(), 0), path);
    check(link.p->SetDescription(
              QStringLiteral("幸运星抽签、记录奖励分值、查看成长图表；成绩保存在 %1").arg(record.scores_folder).toStdWString().c_str()),
          path);
    Released<IPersistFile> file;
    check(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p)), path);
    check(file.p->Save(wide(path).c_str(), TRUE), path);
}

} // namespace classes
