# The one entry point: make setup | make | make run | make test | make bench | make format
#                       make install [PREFIX=... DESTDIR=...] | make uninstall | make deb
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all setup configure build run test bench format clean install uninstall deb

all: build

setup:
	@tools/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: setup build
	@tools/run.sh $(BUILD)/panthel

test: setup build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: setup configure
	cmake --build $(BUILD) -j $(JOBS) --target bench

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

deb: setup build
	cd $(BUILD) && cpack -G DEB

uninstall:
	cmake -DMANIFEST=$(BUILD)/install_manifest.txt -DDESTDIR="$(DESTDIR)" -P cmake/uninstall.cmake

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
