# The environment every script of ours runs Wine's programs in. Sourced, not
# run: `source <root>/tests/wine/wine_env.sh` once WINEPREFIX is set.
export WINEDEBUG=-all
# The prefix decides its own Windows (32 or 64 bits): a WINEARCH of the caller's
# would make Wine refuse a prefix of the other kind (make_prefix.sh gives it
# once, to wineboot, when it makes one).
unset WINEARCH
# Keep Wine from offering to download Mono and Gecko, and from writing menu entries.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
