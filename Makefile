# ZOBRIX — the commands a newcomer types. See README.md.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: run test build installer app host test-host test-app test-e2e lint format clean bench

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./build/zobrix; else ./build/zobrix --navigateur; fi

test: build
	$(MAKE) lint test-host test-app test-e2e

build: installer app host

installer:
	./scripts/installer.sh

# One build at a time: several shells may share this checkout.
VERROU := flock /tmp/zobrix-build.lock

app:
	$(VERROU) npm run build:app

host:
	$(VERROU) cmake -S host -B build -DCMAKE_BUILD_TYPE=Release -DZOBRIX_DIST=$(CURDIR)/dist >/dev/null
	$(VERROU) cmake --build build -j $(JOBS)

test-host:
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-app:
	npm run test:app

test-e2e:
	npm run test:e2e

lint:
	npm run typecheck
	npm run lint

format:
	npm run format
	find host -name '*.cpp' -o -name '*.hpp' | grep -v '/generated/' | xargs clang-format -i

bench: build
	./bench/run.sh

clean:
	rm -rf build dist
