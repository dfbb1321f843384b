/*
 * Answers the known-folder questions through the Windows shell and the program path through the
 * module name, each turned into UTF-8 with "/" by utf8_path.
 */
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
    if (SUCCEEDED(SHGetKnownFolderPath(which, KF_FLAG_DEFAULT, nullptr, &path)) && path)
        folder = utf8_path(path);
    // Freed on every path, failure included, since the shell may hand back memory even when it
    // reports failure; a null pointer frees nothing.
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

// The module of the process itself, asked with room enough for any path.
std::string program_file()
{
    // A path that does not fit comes back cut to exactly `room` characters, so only a shorter
    // answer is whole: a 300-character path fails at 260 and fits at 520.
    for (DWORD room = MAX_PATH;; room *= 2) {
        std::wstring path(room, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), room);
        if (length == 0)
            return {};
        if (length < room)
            return utf8_path(path.substr(0, length));
    }
}

} // namespace platform
