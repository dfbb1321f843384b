/* Each call converts its whole input at once, as the .xls reader uses it;
 * a character the code page does not define is EILSEQ, a full output E2BIG. */
#include "iconv.h"
#include "localcharset.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* Negative, so it cannot collide with any page code_page_of returns, all of which are positive; 0
   means an unknown name. */
enum { FROM_UTF16LE = -1 };

struct chengzhang_iconv {
    int code_page;
};

/* Maps a charset name to a Windows code page. For example, "CP936" gives 936 when Windows has that
   page, while "CP0936" or "CP936x" gives 0. */
static int code_page_of(const char *name)
{
    if (strcmp(name, "UTF-16LE") == 0)
        return FROM_UTF16LE;
    if (strcmp(name, "ASCII") == 0)
        return 20127;
    if (strcmp(name, "UTF-8") == 0)
        return CP_UTF8;
    if (strncmp(name, "CP", 2) == 0 && name[2] >= '1' && name[2] <= '9') {
        char *end = NULL;
        const long page = strtol(name + 2, &end, 10);
        if (*end == '\0' && page > 0 && page < 65536 && IsValidCodePage((UINT)page))
            return (int)page;
    }
    return 0;
}

iconv_t iconv_open(const char *to, const char *from)
{
    const int page = code_page_of(from);
    /* Only conversion to UTF-8 is set up; any other pair fails with EINVAL. */
    if (strcmp(to, "UTF-8") != 0 || page == 0) {
        errno = EINVAL;
        return (iconv_t)-1;
    }
    iconv_t cd = malloc(sizeof *cd);
    if (!cd) {
        errno = ENOMEM;
        return (iconv_t)-1;
    }
    cd->code_page = page;
    return cd;
}

static size_t fail(int code)
{
    errno = code;
    return (size_t)-1;
}

size_t iconv(iconv_t cd, char **in, size_t *in_left, char **out, size_t *out_left)
{
    /* Null or empty input converts nothing and returns 0. */
    if (!in || !*in || *in_left == 0)
        return 0;
    /* The Windows calls take int lengths; at most INT_MAX/2 input bytes also keeps the wide copy's
       byte size within int. */
    if (*in_left > INT_MAX / 2 || *out_left > INT_MAX)
        return fail(E2BIG);
    wchar_t *wide = NULL;
    int wide_length = 0;
    if (cd->code_page == FROM_UTF16LE) {
        if (*in_left % 2 != 0)
            return fail(EINVAL);
        wide_length = (int)(*in_left / 2);
        /* UTF-16LE is already Windows' wide form, so it is copied unchanged; an odd byte count
           cannot be made of whole units. */
        wide = malloc(*in_left);
        if (!wide)
            return fail(ENOMEM);
        memcpy(wide, *in, *in_left);
    } else {
        const UINT page = (UINT)cd->code_page;
        /* The first call only measures. MB_ERR_INVALID_CHARS turns a sequence the page does not
           define into a zero length, which is returned as EILSEQ. */
        wide_length = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, *in, (int)*in_left, NULL, 0);
        if (wide_length <= 0)
            return fail(EILSEQ);
        wide = malloc((size_t)wide_length * sizeof *wide);
        if (!wide)
            return fail(ENOMEM);
        MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, *in, (int)*in_left, wide, wide_length);
    }
    const int needed = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, wide_length, NULL, 0, NULL, NULL);
    if (needed <= 0) {
        free(wide);
        return fail(EILSEQ);
    }
    /* The whole output must fit. When it does not, nothing is written and no pointer moves. */
    if ((size_t)needed > *out_left) {
        free(wide);
        return fail(E2BIG);
    }
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, wide_length, *out, needed, NULL, NULL);
    free(wide);
    *in += *in_left;
    *in_left = 0;
    *out += needed;
    *out_left -= (size_t)needed;
    /* Both sides have been advanced past everything in one step, and the count of irreversible
       conversions is 0. */
    return 0;
}

int iconv_close(iconv_t cd)
{
    free(cd);
    return 0;
}

const char *locale_charset(void)
{
    /* Each call rewrites this static buffer, so the same pointer is always returned, holding for
       example "CP936" for code page 936. */
    static char name[16];
    snprintf(name, sizeof name, "CP%u", GetACP());
    return name;
}
