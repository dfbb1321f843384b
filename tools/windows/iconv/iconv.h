/* The few conversions the .xls reader asks for, to UTF-8 from a Windows
 * code page ("CP936", "ASCII", ...) or from UTF-16LE, carried out by
 * Windows itself: mingw-w64 has no iconv of its own. */
#ifndef CHENGZHANG_ICONV_H
#define CHENGZHANG_ICONV_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct chengzhang_iconv *iconv_t;

iconv_t iconv_open(const char *to, const char *from);
size_t iconv(iconv_t cd, char **in, size_t *in_left, char **out, size_t *out_left);
int iconv_close(iconv_t cd);

#ifdef __cplusplus
}
#endif

#endif
