#pragma once

// The errno values the program words that Windows' C library lacks, given
// numbers of their own there so that one table of words serves both
// systems.

#include <cerrno>

#ifdef _WIN32
#ifndef EDQUOT
#define EDQUOT 1001
#endif
#ifndef ESTALE
#define ESTALE 1002
#endif
#ifndef EHOSTDOWN
#define EHOSTDOWN 1003
#endif
#ifndef ENOTCONN
#define ENOTCONN 1004
#endif
#ifndef ETXTBSY
#define ETXTBSY 1005
#endif
#ifndef EHOSTUNREACH
#define EHOSTUNREACH 1006
#endif
#ifndef ETIMEDOUT
#define ETIMEDOUT 1007
#endif
#ifndef EOVERFLOW
#define EOVERFLOW 1008
#endif
#ifndef ENODATA
#define ENODATA 1009
#endif
#ifndef EOPNOTSUPP
#define EOPNOTSUPP 1010
#endif
#ifndef ENOLCK
#define ENOLCK 1011
#endif
#ifndef EWOULDBLOCK
#define EWOULDBLOCK EAGAIN
#endif
#endif
