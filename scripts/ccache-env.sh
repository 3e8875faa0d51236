# Sourced by the build scripts from the clone's top folder: the compiler cache
# lives in the user's cache folder (or CCACHE_DIR when set) and takes paths
# relative to the clone, so that every clone on the machine shares its objects.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
export CCACHE_BASEDIR=$PWD
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
