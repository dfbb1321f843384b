#pragma once

#include <QString>

#include <cstdint>

namespace classroom {

// The folder the program was started in, which holds the score file by its
// bare name. Start-up remembers its full path and its device and inode once.
void remember_working_folder();

// The remembered full path; empty until start-up remembered it.
const QString& working_folder();

// Where a save found the folder start-up used.
enum class FolderFound : std::uint8_t {
    as_started,  // the process works in that folder (its device and inode)
    put_back,    // that folder was removed (a stick pulled out); another
                 // stands at its path now (the stick put back), and the
                 // process works there from now on
};

// The save's first step: back to the folder start-up used. A process still
// working there stays; one working elsewhere goes back to the remembered
// path. Nothing changes before start-up remembered a folder. Throws
// ScoreError naming the score file there, with the errno of the failed
// chdir, where nothing stands at that path (the stick is still out).
FolderFound return_to_working_folder();

} // namespace classroom
