# Orvalen: the two commands a user needs are `make run` and `make check`.
BUILD     ?= build
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
ARGS      ?=

.PHONY: all deps check run run-folder install deb asan tsan bench fuzz format translations clean

all: $(BUILD)/.configured
	cmake --build $(BUILD) -j$(JOBS)

deps:
	./scripts/install-deps.sh

$(BUILD)/.configured: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	touch $@

check: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j$(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The window runs from a folder that holds the default compass picture.
run-folder: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j$(JOBS) --target orvalen
	mkdir -p $(BUILD)/run
	cp resources/mobile.emf resources/mobile_w.emf $(BUILD)/run/
	cp -r $(BUILD)/share/orvalen/translations $(BUILD)/run/

run: run-folder
	cd $(BUILD)/run && ../app/orvalen $(ARGS)

# Installs the programs, the compass card, the menu entry, the icons, the
# metainfo and the manual pages under PREFIX.
PREFIX ?= /usr/local
install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package for this machine's release: orvalen_<version>_<arch>.deb here.
deb:
	./scripts/install-deps.sh --deb
	cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DORVALEN_TESTS=OFF $(CMAKE_ARGS)
	cmake --build build-deb -j$(JOBS)
	cd build-deb && cpack -G DEB
	cp build-deb/orvalen_*.deb .

asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DORVALEN_SANITIZE=address,undefined $(CMAKE_ARGS)
	cmake --build build-asan -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j$(JOBS)

tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DORVALEN_SANITIZE=thread -DORVALEN_WITH_QT=OFF $(CMAKE_ARGS)
	cmake --build build-tsan -j$(JOBS)
	TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j$(JOBS) -L threads

bench:
	./scripts/install-deps.sh --bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DORVALEN_BENCH=ON $(CMAKE_ARGS)
	cmake --build build-bench -j$(JOBS)
	for b in build-bench/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done
	/usr/bin/python3 bench/cli/nmea_throughput.py build-bench/cli/orvalen-cli
	/usr/bin/python3 bench/orbit/catalogue_propagation.py build-bench/bench/orbit/orbit_catalogue

# FUZZ_SECONDS per target; CI runs a short pass.
FUZZ_SECONDS ?= 60
fuzz:
	./scripts/install-deps.sh --fuzz
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DORVALEN_FUZZ=ON -DORVALEN_WITH_QT=OFF $(CMAKE_ARGS)
	cmake --build build-fuzz -j$(JOBS) --target \
	  $$(cmake --build build-fuzz --target help | grep -o 'fuzz_[a-z_]*' | sort -u)
	for f in build-fuzz/fuzz/*/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  c=build-fuzz/corpus/$$(basename $$f); mkdir -p $$c; \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) -timeout=5 -rss_limit_mb=1024 $$c $$(dirname $$f)/seeds || exit 1; \
	done

# Every marked text of the code into resources/translations/*.ts: new texts
# come in unfinished, for Linguist (`linguist resources/translations/orvalen_en.ts`).
translations: $(BUILD)/.configured
	cmake --build $(BUILD) --target translations

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails on the first file that `make format` would change.
format-check:
	./scripts/install-deps.sh --lint
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# clang-tidy with .clang-tidy over every source file the build compiles, the
# benchmarks included (in a build of its own, so that `make check` does not
# start building them); any finding fails. The build runs first: some headers
# are generated.
TIDY_BUILD = build-tidy
TIDY_FILES = '^$(CURDIR)/(?!build)[^/]+/.*\.cpp$$'
tidy: deps
	./scripts/install-deps.sh --lint
	cmake -S . -B $(TIDY_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALEN_BENCH=ON $(CMAKE_ARGS)
	cmake --build $(TIDY_BUILD) -j$(JOBS)
	run-clang-tidy -p $(TIDY_BUILD) -j$(JOBS) -quiet $(TIDY_FILES) > $(TIDY_BUILD)/tidy.log 2>&1 \
	  || { grep -E 'warning:|error:' $(TIDY_BUILD)/tidy.log | sort -u; exit 1; }
	@echo "clang-tidy: no findings"

# Line coverage of the libraries and programs by `make check`'s tests;
# the report is build-coverage/coverage.html, the summary is printed.
coverage: deps
	./scripts/install-deps.sh --coverage
	cmake -S . -B build-coverage -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=--coverage \
	  -DCMAKE_EXE_LINKER_FLAGS=--coverage $(CMAKE_ARGS)
	cmake --build build-coverage -j$(JOBS)
	find build-coverage -name '*.gcda' -delete
	QT_QPA_PLATFORM=offscreen ctest --test-dir build-coverage --output-on-failure -j$(JOBS)
	gcovr -r . --object-directory build-coverage -j $(JOBS) \
	  -e '(build|tests|bench|fuzz|tools)/' --exclude-directories '.*CompilerId.*' \
	  --html-details build-coverage/coverage.html --print-summary

clean:
	rm -rf $(BUILD) build-asan build-tsan build-bench build-fuzz build-coverage build-deb build-tidy
