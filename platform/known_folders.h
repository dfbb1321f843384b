#pragma once

// The user's own folders as Windows names them (SHGetKnownFolderPath), in
// UTF-8 with "/" between folders; empty where the system gives none. Only
// the Windows build has them.

#include <string>

namespace platform {

std::string documents_folder();        // FOLDERID_Documents
std::string start_menu_programs();     // FOLDERID_Programs, the user's own Start menu
std::string local_application_data();  // FOLDERID_LocalAppData
std::string program_folder();          // the folder of this program's .exe

} // namespace platform
