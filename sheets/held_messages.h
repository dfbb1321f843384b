#pragma once

namespace classroom {

// While one lives, what the process writes to its standard error goes into
// a pipe of its own and is dropped: the workbook library prints its failures
// there in English, beside the one line in Chinese that the export prints.
// The pipe never blocks a writer; what does not fit is lost. Standard error
// comes back as it was on every path.
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

private:
    int saved_ = -1;   // the standard error before; -1 where nothing was held
    int reader_ = -1;  // the pipe's reading end
};

} // namespace classroom
