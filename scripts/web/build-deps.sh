#!/bin/sh
# Builds the browser build's libraries as static WebAssembly archives, from
# Debian's source packages unpacked in $SRC, into $PREFIX. Runs inside the
# toolchain's chroot (scripts/setup-web). Only the libraries and the parts of
# them that the game links are built: no tests, programs, docs or examples.
# Each library leaves a stamp, so a second run only builds what is missing.
set -eu
SRC=$1
PREFIX=$2
JOBS=${3:-2}
OBJ=$PREFIX/obj
mkdir -p "$PREFIX/include" "$PREFIX/lib/pkgconfig" "$OBJ"
# Their warnings are theirs: only errors show.
OPT="-O2 -w"
export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"

src() { for d in "$SRC"/$1-[0-9]*; do [ -d "$d" ] && echo "$d" && return; done; echo "build-deps: no source of $1 in $SRC" >&2; exit 1; }
done_() { [ -f "$PREFIX/.built-$1" ]; }
stamp() { touch "$PREFIX/.built-$1"; echo "build-deps: $1 built"; }

# A static archive from a list of C files compiled with the same flags, in parallel.
archive() {
    name=$1 flags=$2
    shift 2
    mkdir -p "$OBJ/$name"
    for f in "$@"; do echo "$f"; done | xargs -P "$JOBS" -I{} sh -c \
        'o="$0/$(basename "$1" | sed "s/\.[a-z]*$/.o/")"; emcc '"$OPT $flags"' -c "$1" -o "$o"' "$OBJ/$name" {}
    rm -f "$PREFIX/lib/lib$name.a"
    emar rcs "$PREFIX/lib/lib$name.a" "$OBJ/$name"/*.o
}

pc() {
    cat > "$PREFIX/lib/pkgconfig/$1.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 for the browser build
Version: $2
Requires: $3
Libs: -L\${libdir} $4
Cflags: -I\${includedir} $5
PC
}

zlib() {
    d=$(src zlib)
    # No gz* file functions: nothing here reads .gz files.
    archive z "" $(for f in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do echo "$d/$f.c"; done)
    cp "$d/zlib.h" "$d/zconf.h" "$PREFIX/include/"
    pc zlib 1.2.13 "" "-lz" ""
}

bzip2() {
    d=$(src bzip2)
    archive bz2 "-D_FILE_OFFSET_BITS=64" $(for f in blocksort huffman crctable randtable compress decompress bzlib; do echo "$d/$f.c"; done)
    cp "$d/bzlib.h" "$PREFIX/include/"
    pc bzip2 1.0.8 "" "-lbz2" ""
}

libdeflate() {
    d=$(src libdeflate)
    archive deflate "-I$d" $(ls "$d"/lib/*.c)
    cp "$d/libdeflate.h" "$PREFIX/include/"
    pc libdeflate 1.14 "" "-ldeflate" ""
}

libpng() {
    d=$(src libpng1.6)
    cp "$d/scripts/pnglibconf.h.prebuilt" "$d/pnglibconf.h"
    archive png16 "-I$d -I$PREFIX/include -DPNG_ARM_NEON_OPT=0" $(for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil; do echo "$d/$f.c"; done)
    mkdir -p "$PREFIX/include/libpng16"
    cp "$d/png.h" "$d/pngconf.h" "$d/pnglibconf.h" "$PREFIX/include/"
    cp "$d/png.h" "$d/pngconf.h" "$d/pnglibconf.h" "$PREFIX/include/libpng16/"
    pc libpng 1.6.39 "zlib" "-lpng16" ""
    cp "$PREFIX/lib/pkgconfig/libpng.pc" "$PREFIX/lib/pkgconfig/libpng16.pc"
}

freetype() {
    d=$(src freetype)
    rm -rf "$OBJ/freetype" && mkdir -p "$OBJ/freetype"
    emcmake cmake -S "$d" -B "$OBJ/freetype" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" \
        -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" >"$OBJ/freetype.log" 2>&1
    cmake --build "$OBJ/freetype" -j "$JOBS" >>"$OBJ/freetype.log" 2>&1
    cmake --install "$OBJ/freetype" >>"$OBJ/freetype.log" 2>&1
}

harfbuzz() {
    d=$(src harfbuzz)
    mkdir -p "$OBJ/harfbuzz" "$PREFIX/include/harfbuzz"
    em++ $OPT -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT -I"$PREFIX/include/freetype2" \
        -c "$d/src/harfbuzz.cc" -o "$OBJ/harfbuzz/harfbuzz.o"
    rm -f "$PREFIX/lib/libharfbuzz.a"
    emar rcs "$PREFIX/lib/libharfbuzz.a" "$OBJ/harfbuzz/harfbuzz.o"
    cp "$d"/src/hb.h "$d"/src/hb-*.h "$PREFIX/include/harfbuzz/"
    pc harfbuzz 6.0.0 "freetype2" "-lharfbuzz" "-I\${includedir}/harfbuzz"
}

# SDL2 from its own fixed configuration for this target (SDL_config.h picks
# SDL_config_emscripten.h): no configure step, which would cost minutes of
# compiler probes. Every driver file outside the chosen folders is guarded by
# its configuration macro and compiles to nothing, so the folders are enough.
sdl2() {
    d=$(src libsdl2)
    s=$d/src
    archive SDL2 "-I$d/include -Wno-deprecated-declarations" $(ls "$s"/*.c \
        "$s"/atomic/*.c "$s"/audio/*.c "$s"/audio/disk/*.c "$s"/audio/dummy/*.c "$s"/audio/emscripten/*.c \
        "$s"/cpuinfo/*.c "$s"/dynapi/*.c "$s"/events/*.c "$s"/file/*.c "$s"/filesystem/emscripten/*.c \
        "$s"/haptic/*.c "$s"/haptic/dummy/*.c "$s"/joystick/*.c "$s"/joystick/emscripten/*.c \
        "$s"/joystick/virtual/*.c "$s"/libm/*.c "$s"/loadso/dlopen/*.c "$s"/locale/*.c \
        "$s"/locale/emscripten/*.c "$s"/misc/*.c "$s"/misc/emscripten/*.c "$s"/power/*.c \
        "$s"/power/emscripten/*.c "$s"/render/*.c "$s"/render/opengles2/*.c "$s"/render/software/*.c \
        "$s"/sensor/*.c "$s"/sensor/dummy/*.c "$s"/stdlib/*.c "$s"/thread/*.c "$s"/thread/generic/*.c \
        "$s"/timer/*.c "$s"/timer/unix/*.c "$s"/video/*.c "$s"/video/emscripten/*.c "$s"/video/yuv2rgb/*.c)
    mkdir -p "$PREFIX/include/SDL2"
    cp "$d"/include/*.h "$PREFIX/include/SDL2/"
    pc sdl2 2.26.5 "" "-lSDL2" "-I\${includedir}/SDL2"
}

sdl2_ttf() {
    d=$(src libsdl2-ttf)
    archive SDL2_ttf "-DTTF_USE_HARFBUZZ=1 -I$PREFIX/include/SDL2 -I$PREFIX/include/freetype2 -I$PREFIX/include/harfbuzz" "$d/SDL_ttf.c"
    cp "$d/SDL_ttf.h" "$PREFIX/include/SDL2/"
    pc SDL2_ttf 2.20.1 "sdl2 freetype2 harfbuzz libpng zlib" "-lSDL2_ttf" "-I\${includedir}/SDL2"
}

# The music's decoder: Ogg's framing, the Vorbis codec and the file reader
# over both. libogg's configure would write config_types.h; its types are
# fixed here.
libogg() {
    d=$(src libogg)
    mkdir -p "$PREFIX/include/ogg"
    cat > "$PREFIX/include/ogg/config_types.h" <<'H'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
H
    cp "$d/include/ogg/ogg.h" "$d/include/ogg/os_types.h" "$PREFIX/include/ogg/"
    archive ogg "-I$PREFIX/include" "$d/src/framing.c" "$d/src/bitwise.c"
    pc ogg 1.3.5 "" "-logg" ""
}

libvorbis() {
    d=$(src libvorbis)
    archive vorbis "-I$d/include -I$d/lib -I$PREFIX/include" $(for f in mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 floor0 res0 mapping0 registry codebook sharedbook lookup bitrate; do echo "$d/lib/$f.c"; done)
    archive vorbisfile "-I$d/include -I$PREFIX/include" "$d/lib/vorbisfile.c"
    mkdir -p "$PREFIX/include/vorbis"
    cp "$d/include/vorbis/codec.h" "$d/include/vorbis/vorbisfile.h" "$PREFIX/include/vorbis/"
    pc vorbis 1.3.7 "ogg" "-lvorbis" ""
    pc vorbisfile 1.3.7 "vorbis ogg" "-lvorbisfile" ""
}

# The JSON reader is headers only; the chroot's copy serves both toolchains.
nlohmann_json() {
    rm -rf "$PREFIX/include/nlohmann"
    cp -r /usr/include/nlohmann "$PREFIX/include/"
}

for lib in nlohmann_json zlib bzip2 libdeflate libpng freetype harfbuzz sdl2 sdl2_ttf libogg libvorbis; do
    if done_ $lib; then continue; fi
    $lib
    stamp $lib
done
echo "build-deps: every library is in $PREFIX"
