/*
 * Packs and unpacks whole buffers in the zlib format and computes the CRC-32 that PNG chunks
 * carry. Packing checks the room with compressBound, copies the source into length-prefixed blocks
 * and closes with an Adler-32 of it. Unpacking goes to FreeType with a malloc-backed allocator
 * record, so no FT_Library has to be set up.
 */
#include "zlib.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GZIP_H

#include <stdlib.h>
#include <string.h>

/* The largest stored block deflate allows. */
#define STORED_BLOCK 65535u

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
    static unsigned long table[256];
    static int ready = 0;
    if (!ready) {
        for (unsigned long n = 0; n < 256; ++n) {
            unsigned long c = n;
            /* Eight steps per entry: 128 is down to 1 after seven and becomes 0xEDB88320 at the
               eighth. */
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320ul ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = 1;
    }
    if (buf == NULL) return 0;
    /* Undoes the final XOR of an earlier call, so its result can be passed in to continue over
       more bytes; start with 0. */
    unsigned long c = crc ^ 0xFFFFFFFFul;
    for (uInt i = 0; i < len; ++i) c = table[(c ^ buf[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFul;
}

static unsigned long adler32Of(const Bytef* buf, uLong len) {
    unsigned long a = 1, b = 0;
    for (uLong i = 0; i < len; ++i) {
        a = (a + buf[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return b << 16 | a;
}

/* Exact multiples get one block to spare: 65535 bytes give 65551, of which compress2 fills 65546. */
uLong compressBound(uLong sourceLen) {
    /* The stream's header and checksum, and five bytes before every block. */
    return sourceLen + 5 * (sourceLen / STORED_BLOCK + 1) + 6;
}

int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level) {
    (void)level;
    if (*destLen < compressBound(sourceLen)) return Z_BUF_ERROR;
    Bytef* out = dest;
    *out++ = 0x78; /* deflate, 32 KB window */
    *out++ = 0x01; /* no dictionary, header check */
    uLong done = 0;
    /* Runs at least once, so an empty source still gets the last block a deflate stream must end
       with. */
    do {
        const unsigned n = sourceLen - done > STORED_BLOCK ? STORED_BLOCK : (unsigned)(sourceLen - done);
        *out++ = done + n == sourceLen ? 1 : 0; /* the last block, or not; stored */
        *out++ = (Bytef)(n & 0xFF);
        *out++ = (Bytef)(n >> 8);
        *out++ = (Bytef)(~n & 0xFF);
        *out++ = (Bytef)((~n >> 8) & 0xFF);
        memcpy(out, source + done, n);
        out += n;
        done += n;
    } while (done < sourceLen);
    const unsigned long check = adler32Of(source, sourceLen);
    *out++ = (Bytef)(check >> 24);
    *out++ = (Bytef)(check >> 16);
    *out++ = (Bytef)(check >> 8);
    *out++ = (Bytef)check;
    *destLen = (uLongf)(out - dest);
    return Z_OK;
}

static void* allocBlock(FT_Memory memory, long size) {
    (void)memory;
    return malloc((size_t)size);
}

static void freeBlock(FT_Memory memory, void* block) {
    (void)memory;
    free(block);
}

static void* reallocBlock(FT_Memory memory, long curSize, long newSize, void* block) {
    (void)memory;
    (void)curSize;
    return realloc(block, (size_t)newSize);
}

int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen) {
    static struct FT_MemoryRec_ memory = {NULL, allocBlock, freeBlock, reallocBlock};
    FT_ULong size = *destLen;
    const FT_Error error = FT_Gzip_Uncompress(&memory, dest, &size, source, sourceLen);
    /* Every FreeType failure becomes this one code, and *destLen keeps the caller's value. */
    if (error != 0) return Z_DATA_ERROR;
    *destLen = size;
    return Z_OK;
}
