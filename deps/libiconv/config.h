/* libiconv configuration for i686-w64-mingw32 (Windows, little-endian,
   16-bit wchar_t holding UTF-16). */
#define WORDS_LITTLEENDIAN 1
#define ICONV_CONST const
#define ENABLE_EXTRA 1
#define HAVE_WCHAR_T 1
#define USE_MBSTATE_T 0
