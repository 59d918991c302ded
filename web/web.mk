# The web face (included by the top Makefile): build/web/ is a folder of
# static files, the page with the program's C++ compiled to WebAssembly.
#   make web         builds it        make web-serve   serves it on localhost
#   make test-web    the page's tests in headless Chromium
#   make bench-web   the page's speed and size, measured (never a test)
WEB := $(BUILD)/web
WEB_OBJ := $(BUILD)/web-obj
WEB_PORT ?= 8039
# Debian's emscripten runs its tools with the system node, which does not
# look in Debian's module folder by itself.
EMXX := NODE_PATH=/usr/share/nodejs em++
WEB_CXXFLAGS := -std=c++20 -O2 -fexceptions -Wall -Wextra -I. -I$(WEB_OBJ)/include -MMD -MP
WEB_SOURCES := numtext/numtext.cpp numtext/exactdigits.cpp numtext/runtimeerror.cpp \
  form/design.cpp form/steps.cpp calc/calculation.cpp catalogue/catalogue.cpp catalogue/exchange.cpp \
  print/stampascala.cpp work/job.cpp web/facade.cpp
WEB_OBJECTS := $(patsubst %.cpp,$(WEB_OBJ)/%.o,$(WEB_SOURCES))
WEB_PAGE := $(wildcard web/page/*)
WEB_FONTS := $(WEB)/fonts/LiberationSans-Regular.woff2 $(WEB)/fonts/LiberationSans-Bold.woff2 \
  $(WEB)/fonts/Carlito-Regular.woff2 $(WEB)/fonts/Carlito-Bold.woff2
WEB_MANUAL := $(patsubst help/manuale/%,$(WEB)/help/manuale/%,$(shell find help/manuale -type f))

.PHONY: web web-bootstrap web-serve test-web bench-web

web-bootstrap: bootstrap
	@scripts/bootstrap.sh web/packages.txt

web: web-bootstrap
	@$(MAKE) --no-print-directory web-files

WEB_ICONS := $(WEB)/icone/rotamet.svg $(WEB)/icone/rotamet-64.png
WEB_FILES := $(WEB)/rotamet-core.js $(patsubst web/page/%,$(WEB)/%,$(WEB_PAGE)) $(WEB_FONTS) $(WEB_MANUAL) $(WEB_ICONS)

.PHONY: web-files
web-files: $(WEB)/sw.js

# The service worker names every other file and a digest of them all.
$(WEB)/sw.js: web/sw.js web/precache.py $(WEB_FILES)
	@web/precache.py web/sw.js $(WEB)

$(WEB)/icone/%: packaging/icons/%
	@mkdir -p $(dir $@)
	@cp $< $@

# fast_float is header-only; the WebAssembly compiler sees only its own
# system headers, so it gets this one folder.
$(WEB_OBJ)/include/fast_float:
	@mkdir -p $(WEB_OBJ)/include
	@ln -sfn /usr/include/fast_float $@

$(WEB_OBJ)/%.o: %.cpp | $(WEB_OBJ)/include/fast_float
	@mkdir -p $(dir $@)
	@echo "em++ $<"
	@$(EMXX) $(WEB_CXXFLAGS) -c $< -o $@

$(WEB)/rotamet-core.js: $(WEB_OBJECTS) web/web.mk
	@mkdir -p $(WEB)
	@echo "em++ -o $@"
	@$(EMXX) -O2 -fexceptions --bind -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createCore \
	  -sENVIRONMENT=web -sFILESYSTEM=0 -sDYNAMIC_EXECUTION=0 -sALLOW_MEMORY_GROWTH=1 -o $@ $(WEB_OBJECTS)

$(WEB)/%: web/page/%
	@mkdir -p $(dir $@)
	@cp $< $@

$(WEB)/help/manuale/%: help/manuale/%
	@mkdir -p $(dir $@)
	@cp $< $@

# The metric twins of the design's faces (Arial: Liberation Sans; Calibri:
# Carlito), cut to the Latin letters and signs the program writes.
WEB_GLYPHS := U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2026,U+20AC
$(WEB)/fonts/LiberationSans-%.woff2: /usr/share/fonts/truetype/liberation2/LiberationSans-%.ttf
	@mkdir -p $(dir $@)
	@/usr/bin/python3 -m fontTools.subset $< --unicodes=$(WEB_GLYPHS) --flavor=woff2 --layout-features='kern' --drop-tables+=FFTM --output-file=$@
$(WEB)/fonts/Carlito-%.woff2: /usr/share/fonts/truetype/crosextra/Carlito-%.ttf
	@mkdir -p $(dir $@)
	@/usr/bin/python3 -m fontTools.subset $< --unicodes=$(WEB_GLYPHS) --flavor=woff2 --layout-features='kern' --drop-tables+=FFTM --output-file=$@

web-serve: web
	@echo "Rotamet: http://localhost:$(WEB_PORT)/"
	@python3 -m http.server --bind 127.0.0.1 --directory $(WEB) $(WEB_PORT)

# The page in headless chromium against the desktop window's figures
# (tests/web/webfigures, built with the program).
test-web: web configure
	@cmake --build $(BUILD) --target webfigures
	@web/tests/bootstrap.sh
	@node web/tests/test-web.mjs $(WEB) $(BUILD)/tests/web/webfigures

# The page's size and speed against its goals, measured (web/tests/bench-web.mjs).
bench-web: web
	@web/tests/bootstrap.sh
	@node web/tests/bench-web.mjs $(WEB) $(or $(RUNS),15)

-include $(WEB_OBJECTS:.o=.d)
