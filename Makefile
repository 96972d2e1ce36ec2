# The two commands of README.md: `make demo` and `make test`.
# Both install any missing Debian packages first.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20

.PHONY: all deps build test demo bench fuzz fuzz-smoke format clean

all: build

deps:
	@tools/install-deps.sh build

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

test: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)
	@ctest --preset dev -j $(JOBS)

demo: build
	@build/bin/sumora demo

bench: build
	@for b in build/bin/bench_*; do echo "== $$b"; $$b || exit 1; done

fuzz:
	@tools/install-deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

fuzz-smoke: fuzz
	@for f in build-fuzz/bin/fuzz_*; do \
	  what=$${f##*/fuzz_}; echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  mkdir -p build-fuzz/corpus/$$what; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 \
	      build-fuzz/corpus/$$what fuzz/corpus/$$what || exit 1; \
	done

format:
	@find base platform addin regtool cli tests bench fuzz -name '*.h' -o -name '*.cpp' \
	  | xargs clang-format -i

clean:
	rm -rf build build-dev build-fuzz
