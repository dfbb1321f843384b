#pragma once

// The user's own folders as Windows names them (SHGetKnownFolderPath), in
// UTF-8 with "/" between folders; empty where the system gives none. Only
// the Windows build has them; program_file is on both systems.

#include <string>

namespace platform {

// The full path of the program that runs, its links followed; empty where
// the system does not say.
std::string program_file();

std::string documents_folder();        // FOLDERID_Documents
std::string start_menu_programs();     // FOLDERID_Programs, the user's own Start menu
std::string local_application_data();  // FOLDERID_LocalAppData

} // namespace platform
