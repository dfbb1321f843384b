/* The system's own character set, as the .xls reader's library expects to
 * find it beside iconv. */
#ifndef CHENGZHANG_LOCALCHARSET_H
#define CHENGZHANG_LOCALCHARSET_H

#ifdef __cplusplus
extern "C" {
#endif

const char *locale_charset(void);

#ifdef __cplusplus
}
#endif

#endif
