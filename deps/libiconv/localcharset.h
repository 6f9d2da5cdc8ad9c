/* Name of the locale's narrow character set, as libiconv names encodings. */
#ifdef __cplusplus
extern "C" {
#endif
extern const char *locale_charset(void);
#ifdef __cplusplus
}
#endif
