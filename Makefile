# ZOBRIX — the commands a newcomer types. See README.md.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: run test build installer app host test-host test-host-asan test-app test-e2e lint tidy format clean bench

# The window when a display is available, otherwise browser mode (it prints the address to open).
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./build/zobrix; else ./build/zobrix --navigateur; fi

# Every layer runs even when an earlier one fails (-k); the exit status still reports any failure.
test: build
	$(MAKE) -k lint test-host test-host-asan test-app test-e2e

build: installer app host

installer:
	./scripts/installer.sh

# One build at a time: several shells may share this checkout.
VERROU := flock /tmp/zobrix-build.lock

app:
	$(VERROU) npm run build:app

host:
	$(VERROU) cmake -S host -B build -DCMAKE_BUILD_TYPE=Release -DZOBRIX_WERROR=ON -DZOBRIX_DIST=$(CURDIR)/dist >/dev/null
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

# Static analysis of the host (not part of make test: slow on two cores).
tidy: host
	find host/src host/tools -name '*.cpp' | xargs clang-tidy -p build --quiet

format:
	npm run format
	find host -name '*.cpp' -o -name '*.hpp' | grep -v '/generated/' | xargs clang-format -i

bench: build
	./bench/run.sh

clean:
	rm -rf build build-asan dist
