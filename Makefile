# Two commands do all the set-up on a fresh machine:
#   make run DAY=23   installs what the day programs need, builds that day's
#                     program and opens its reading (ARGS=/s passes a switch)
#   make test         installs what is missing, builds host and DOS, runs every test
BUILD ?= build
# cmake --build runs make below this one: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
DAY ?= $(shell d=$$(date +%d); m=$$(date +%m); if [ "$$m" = 12 ]; then echo $$d; else echo 1; fi)
DAY2 = $(shell printf %02d "$$(expr "$(DAY)" + 0 2>/dev/null)")
ARGS ?=

.PHONY: all deps configure build run test readings-check bench fuzz clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQOR_BUILD_TESTS=ON -DQOR_BUILD_DOS=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The day first, then only what its program needs: the host packages, a
# build folder set up for the day programs alone where there is none yet
# (one that make test set up stays as it is), and the one program, built
# quietly; its log is shown only when the build fails.
run:
	@case "$(DAY2)" in 0[1-9]|[12][0-9]|3[01]) ;; *) \
	  echo "make run: DAY=$(DAY) is not a day from 1 to 31" >&2; exit 2 ;; esac
	@tools/install-deps.sh host
	@[ -f $(BUILD)/Makefile ] || cmake -S . -B $(BUILD) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_DOS=OFF >/dev/null
	@cmake --build $(BUILD) --target qor$(DAY2) -j $(JOBS) > $(BUILD)/make-run.log 2>&1 || \
	  { cat $(BUILD)/make-run.log >&2; exit 1; }
	@$(BUILD)/host/qor$(DAY2)$(if $(ARGS), $(ARGS))

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

readings-check: configure
	@cmake --build $(BUILD) --target readings-check

clean:
	rm -rf $(BUILD)

# Figures of size, idle CPU, terminal bytes and run times (needs make build).
bench: build
	@bench/figures.sh $(BUILD)

# The coverage-guided fuzz target for the viewer's input, in its own clang
# build folder, run for FUZZ_SECONDS (not part of make test). The corpus
# grows in $(FUZZ_BUILD)/corpus; a crash leaves its input in $(FUZZ_BUILD).
FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= $(BUILD)/fuzz
fuzz: deps
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/corpus
	@cd $(FUZZ_BUILD) && ./key_stream_fuzzer -max_total_time=$(FUZZ_SECONDS) \
	  -timeout=10 -print_final_stats=1 corpus $(CURDIR)/fuzz/seeds
