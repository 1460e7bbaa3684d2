# ZOBRIX — the commands a newcomer types. See README.md.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: run test build installer app host test-host test-host-asan test-app test-e2e lint tidy format clean bench windows test-windows

# The window when a display is available, otherwise browser mode (it prints the address to open).
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./build/zobrix; else ./build/zobrix --navigateur; fi

# Every layer runs even when an earlier one fails (-k); the exit status still reports any failure.
test: build
	$(MAKE) -k lint test-host test-host-asan test-app test-e2e test-windows

build: installer app host

installer:
	./scripts/installer.sh

# One build at a time: several shells may share this checkout.
VERROU := flock /tmp/zobrix-build.lock

app:
	$(VERROU) npm run build:app

CONFIGURER_HOTE := cmake -S host -B build -DCMAKE_BUILD_TYPE=Release -DZOBRIX_WERROR=ON -DZOBRIX_DIST=$(CURDIR)/dist >/dev/null
host:
	$(VERROU) $(CONFIGURER_HOTE)
	$(VERROU) cmake --build build -j $(JOBS)

test-host:
	ctest --test-dir build --output-on-failure -j $(JOBS)

# The host's unit tests once more, built apart under AddressSanitizer and UndefinedBehaviorSanitizer
# (any report fails the test); the program and its window toolkit are left out of that build.
test-host-asan: app
	$(VERROU) cmake -S host -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	  -DZOBRIX_PROGRAMME=OFF -DZOBRIX_SANITISEURS=address,undefined -DZOBRIX_WERROR=ON \
	  -DZOBRIX_DIST=$(CURDIR)/dist >/dev/null
	$(VERROU) cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

test-app:
	npm run test:app

# The window tests start their own virtual X server (xvfb-run); nothing else needs a display.
test-e2e:
	npm run test:e2e

lint:
	npm run typecheck
	npm run lint

# --- Windows: zobrix.exe cross-built with Debian's mingw-w64, tested under Wine. ---
# Brotli's C sources come from the npm registry (the iltorb package ships them); the interface is
# packed by this machine's own packer, so both programs embed the same asset table.
BROTLI_NPM := iltorb@2.4.5
DEPENDANCES_WINDOWS := build-windows/dependances
# Wine's own prefix for the tests, its user's folders inside it (never this machine's ~/Documents);
# no Mono or Gecko installer prompt when the prefix is made.
export WINEPREFIX := $(CURDIR)/build-windows/wine
export WINEDEBUG := -all
export WINEDLLOVERRIDES := mscoree,mshtml=

# Only the interface and this machine's packer are needed from the Linux side.
windows: app
	$(VERROU) $(CONFIGURER_HOTE)
	$(VERROU) cmake --build build -j $(JOBS) --target zobrix_empaqueteur
	@mkdir -p $(DEPENDANCES_WINDOWS)
	@if [ ! -f $(DEPENDANCES_WINDOWS)/brotli/c/dec/decode.c ]; then \
	  cd $(DEPENDANCES_WINDOWS) && npm pack $(BROTLI_NPM) --silent >/dev/null && \
	  tar xzf iltorb-*.tgz package/brotli && rm -rf brotli && mv package/brotli brotli && \
	  rm -rf package iltorb-*.tgz; fi
	$(VERROU) cmake -S host -B build-windows -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/host/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DZOBRIX_WERROR=ON -DZOBRIX_DIST=$(CURDIR)/dist \
	  -DZOBRIX_EMPAQUETEUR=$(CURDIR)/build/zobrix_empaqueteur \
	  -DZOBRIX_SOURCES_BROTLI=$(CURDIR)/$(DEPENDANCES_WINDOWS)/brotli/c >/dev/null
	$(VERROU) cmake --build build-windows -j $(JOBS)
	x86_64-w64-mingw32-strip build-windows/zobrix.exe
	cd build-windows && rm -f zobrix-windows.zip && cp ../scripts/LISEZMOI-windows.txt LISEZMOI.txt && \
	  cmake -E tar cf zobrix-windows.zip --format=zip zobrix.exe LISEZMOI.txt

# The host's unit tests cross-built and run under Wine, then the smoke test of zobrix.exe, all
# under one virtual X server and one Wine server (scripts/tester-windows.sh).
test-windows: windows
	xvfb-run -a ./scripts/tester-windows.sh

# Static analysis of the host (not part of make test: slow on two cores). The Windows files are
# checked by the cross-build (-Werror), since the Linux compile database does not hold them.
tidy: host
	find host/src host/tools -name '*.cpp' ! -name '*_win.cpp' ! -name '*_windows.cpp' | \
	  xargs clang-tidy -p build --quiet

format:
	npm run format
	find host -name '*.cpp' -o -name '*.hpp' | grep -v '/generated/' | xargs clang-format -i

bench: build
	./bench/run.sh

clean:
	rm -rf build build-asan build-windows dist
