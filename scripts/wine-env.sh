# The Wine environment of every run of the project's Windows programs, sourced
# by the scripts that start Wine: a 32-bit prefix, no debug channels unless
# the caller asks for some, and neither the Mono and Gecko installers nor
# menu entries in a new prefix. The caller names the prefix (WINEPREFIX).
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
