#include "known_folders.h"

#include "wide_text.h"

#include <shlobj.h>
#include <windows.h>

namespace platform {

namespace {

std::string known_folder(REFKNOWNFOLDERID which)
{
    wchar_t* path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(which, KF_FLAG_DEFAULT, nullptr, &path)) && path) {
        folder = utf8_text(path);
        for (char& c : folder)
            if (c == '\\')
                c = '/';
    }
    CoTaskMemFree(path);
    return folder;
}

} // namespace

std::string documents_folder()
{
    return known_folder(FOLDERID_Documents);
}

std::string start_menu_programs()
{
    return known_folder(FOLDERID_Programs);
}

std::string local_application_data()
{
    return known_folder(FOLDERID_LocalAppData);
}

std::string program_folder()
{
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    path.resize(length);
    std::string folder = utf8_text(path.substr(0, path.find_last_of(L"\\/")));
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    return folder;
}

} // namespace platform
