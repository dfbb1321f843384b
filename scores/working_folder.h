#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace classroom {

// The scores folder the program was to start in cannot be entered. A
// folder that holds scores is made once (a class's when the class is made,
// the program's own on its first start) and must be found from then on:
// one that is gone was moved, renamed or removed, or is on a stick that is
// not plugged in, and a new empty one in its place would start every name
// at 0 and hide the scores.
class UnusableFolder : public std::runtime_error {
public:
    UnusableFolder(QString folder, int error);
    const QString& folder() const { return folder_; }
    int error_number() const { return error_; }

private:
    QString folder_;
    int error_;
};

// Makes `folder`, which must exist, the working folder; makes nothing.
// Throws UnusableFolder with the errno of the chdir that failed (ENOENT: it
// is gone).
void enter_working_folder(const QString& folder);

// The folder the program was started in, which holds the score file by its
// bare name. Start-up remembers its full path, its device and inode and the
// medium it is on (the disk, or the stick mounted above it), and the medium
// of the score file's link target, once.
void remember_working_folder();

// The remembered full path; empty until start-up remembered it.
const QString& working_folder();

// The save's first step: back to the folder start-up used. A process still
// working there, which is still the folder at the remembered path, stays;
// otherwise it goes back to that path (a stick put back: the process works
// in the new folder there from now on), but only onto the medium start-up
// saw: the same device, or a stick of the same kind mounted at the same
// place. A pulled-out stick leaves the computer's own folder where it was
// mounted, and nothing is ever saved there. A link's target is checked the
// same way. Nothing changes before start-up remembered a folder. Throws
// ScoreError naming the score file there (the link's target): ENODEV where
// the stick is out and the computer's own folder stands at its place, the
// errno of the stat or chdir that failed where nothing stands at the path.
void return_to_working_folder();

} // namespace classroom
