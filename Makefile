# Two commands for a fresh machine: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Where scripts/build-sdl keeps our static SDL2 and SDL2_ttf (make setup
# builds them); a machine-wide path lets clones and CI runs share one build.
export KINDRED_SDL_DEPS ?= $(CURDIR)/build-deps/sdl

.PHONY: all setup configure build play test test-asan bench install deb clean web serve-web test-web

all: build

setup:
	bash scripts/setup

configure:
	cmake -S . -B $(BUILD) -DKINDRED_SDL_DEPS=$(KINDRED_SDL_DEPS) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: setup build
	./$(BUILD)/kindred

test: setup build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# Built with clang so that the same build also holds the fuzzers (scripts/fuzz SECONDS build-asan).
test-asan:
	CC=clang CXX=clang++ $(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DKINDRED_SANITIZE=ON -DKINDRED_FUZZ=ON -DKINDRED_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)"

bench: setup build
	bash scripts/bench $(BUILD)

# The browser build in build-web/ (scripts/setup-web prepares the toolchain
# and the libraries once, in build-web/deps or $$KINDRED_WEB_DEPS); the
# content comes from the native build's staged assets.
BUILD_WEB ?= build-web
PORT ?= 8080
web: setup build
	JOBS=$(JOBS) bash scripts/setup-web
	JOBS=$(JOBS) BUILD_WEB=$(BUILD_WEB) NATIVE_BUILD=$(BUILD) bash scripts/web/build

serve-web:
	python3 tests/web/serve.py $(BUILD_WEB) $(PORT)

test-web: web
	python3 tests/web/web_test.py $(BUILD_WEB)

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package build/kindred_<version>_<arch>.deb, by CPack's DEB
# generator from the install rules (cmake/Package.cmake).
deb: setup build
	cd $(BUILD) && cpack -G DEB

# The SDL cache in build-deps/ stays: it outlives builds, as the browser
# build's libraries do.
clean:
	rm -rf build build-asan
