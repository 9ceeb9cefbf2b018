// The C runtime's stdio, as the DOS program links it: FILE streams over MS-DOS handles
// (int 21h 3Ch/3Dh/3Eh/3Fh/40h/42h), buffered, in text mode ("t", the default: CR LF reads as
// '\n', '\n' writes as CR LF, Ctrl-Z ends the input) or binary mode ("b"); printf and friends
// write to handle 1, the MS-DOS console.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace crt {

struct FILE;

// EOF, SEEK_SET and the rest are macros of the host's C library, so ours have names of their own.
inline constexpr int kEof = -1;
inline constexpr int kSeekSet = 0;
inline constexpr int kSeekCur = 1;
inline constexpr int kSeekEnd = 2;

extern FILE* const stdin;
extern FILE* const stdout;
extern FILE* const stderr;

FILE* fopen(const char* path, const char* mode);
int fclose(FILE* stream);
int fflush(FILE* stream);
char* fgets(char* buffer, int size, FILE* stream);
int fgetc(FILE* stream);
int fputc(int c, FILE* stream);
int fputs(const char* text, FILE* stream);
int puts(const char* text);
size_t fread(void* buffer, size_t size, size_t count, FILE* stream);
size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream);
int fseek(FILE* stream, long offset, int whence);
long ftell(FILE* stream);
int feof(FILE* stream);
int ferror(FILE* stream);

// The formatter: d i u x X o c s % p; flags - + blank 0 #; width and precision, also *; length
// modifiers hh h l ll z j t. %d takes the host's int. The program's values are 16-bit (int16_t,
// uint16_t) and reach it promoted to int, so they print as on the real machine, where int has
// 16 bits. Bytes pass through unchanged (Shift-JIS). On a console stream (stdout, stderr) every
// call is written out before it returns.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int vprintf(const char* format, va_list args);
int fprintf(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
int vfprintf(FILE* stream, const char* format, va_list args);
int sprintf(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
int snprintf(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int vsnprintf(char* buffer, size_t size, const char* format, va_list args);

}  // namespace crt
