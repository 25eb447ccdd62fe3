# Two commands do all the set-up on a fresh machine:
#   make run DAY=23   installs what is missing, builds, opens that day's reading
#   make test         installs what is missing, builds host and DOS, runs every test
BUILD ?= build
JOBS ?= $(shell nproc)
DAY ?= $(shell d=$$(date +%d); m=$$(date +%m); if [ "$$m" = 12 ]; then echo $$d; else echo 1; fi)
DAY2 = $(shell printf %02d $$((10#$(DAY))))

.PHONY: all deps configure build run test readings-check bench fuzz clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/host/qor$(DAY2)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

readings-check: configure
	@cmake --build $(BUILD) --target readings-check

clean:
	rm -rf $(BUILD)
