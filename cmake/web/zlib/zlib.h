/* The few calls of zlib that the PNG screenshots and reference frames make, for
 * the browser build, where there is no zlib to link: the one emscripten offers
 * is downloaded at build time. Inflating goes through the copy of zlib's inflate
 * that FreeType carries; deflating writes stored blocks, which every reader takes
 * and which cost nothing to make. Screenshots made in the browser are therefore
 * larger than the desktop's, pixel for pixel the same. */
#ifndef KIRIMIYA_WEB_ZLIB_H
#define KIRIMIYA_WEB_ZLIB_H

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Bytef;
typedef unsigned int uInt;
typedef unsigned long uLong;
typedef uLong uLongf;

#define Z_OK 0
#define Z_MEM_ERROR (-4)
#define Z_BUF_ERROR (-5)
#define Z_DATA_ERROR (-3)
#define Z_DEFAULT_COMPRESSION (-1)
#define Z_BEST_COMPRESSION 9

uLong crc32(uLong crc, const Bytef* buf, uInt len);
uLong compressBound(uLong sourceLen);
/* `level` is taken and ignored: the blocks are always stored. */
int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level);
int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);

#ifdef __cplusplus
}
#endif

#endif
