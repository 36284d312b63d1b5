# The folders of src/, lowest first, each with the folders its files may include. A folder may
# name only folders declared above it, so the layers cannot form a cycle. The build reads this
# file to make one library per folder, pq_<folder> ("/" becomes "_"), linked to the libraries
# of the folders it names; cmake/CheckLayers.cmake reads it to fail on any include it does not
# allow. Forward declarations of a higher folder's classes are fine; includes are not.
#
# To add a folder: one line here, its name on the lines of the folders that use it, and any
# outside library in src/CMakeLists.txt. Its tests go in tests/<folder>/. DESKTOP before the
# folders it uses marks a folder that is built only off the web (it needs SDL, SQLite, hiredis
# or threads), WEB one built only for the browser.

picquiz_layer(engine)
picquiz_layer(platform/null   engine)
picquiz_layer(platform/sdl    DESKTOP engine)
picquiz_layer(platform/sqlite DESKTOP engine)
picquiz_layer(platform/web    WEB engine)
picquiz_layer(data            engine)
picquiz_layer(model           data engine)
picquiz_layer(localization    model engine)
picquiz_layer(widgets         localization model engine)
picquiz_layer(services        widgets localization model engine)
picquiz_layer(services/redis  DESKTOP services engine)
# The protected progress is reached through its owner in model/ (model/Progress.h). app/ and
# dialogs/ name data/ for the plain settings alone: the sound and music switches and the rate
# flag go through PrefsHelper.
picquiz_layer(app             services widgets localization model data engine)
picquiz_layer(dialogs         app services widgets localization model data engine)
picquiz_layer(game            dialogs app services widgets localization model engine)
# OBJECT: each kind of dialog registers its template.
picquiz_layer(scenes OBJECT   game dialogs app services widgets localization model engine)
# The runner starts the game over a host's platform (services, scenes, dump fields) and drives
# its frames; it knows no platform, so every host (desktop, browser) builds on it. OBJECT: its
# script commands register themselves.
picquiz_layer(runner OBJECT   scenes game dialogs app services widgets localization model data engine)
# The desktop host: its command line, its platform (SDL, SQLite, Redis) and its window loop.
picquiz_layer(runner/desktop  DESKTOP runner scenes game dialogs app services services/redis widgets
                              localization model data platform/sdl platform/sqlite engine)
# The browser host: the web platform under the runner, driven by the browser's frames.
picquiz_layer(runner/web      WEB runner scenes game dialogs app services widgets localization
                              model data platform/web engine)
# OBJECT: the commands register themselves from static objects nothing refers to, which a
# static library would leave out of the link.
picquiz_layer(tool OBJECT DESKTOP localization model data platform/sdl platform/sqlite engine)

# The programs: a main file and the library it runs. It may include what that library may.
picquiz_program(picquiz      main.cpp      runner/desktop)
picquiz_program(picquiz-tool tool/main.cpp tool)
picquiz_program(picquiz-web  runner/web/main.cpp runner/web)

# Outside headers that only the named folders may include.
picquiz_outside_headers(SDL2/      platform/sdl)
picquiz_outside_headers(X11/       platform/sdl)
picquiz_outside_headers(png.h      platform/sdl)
picquiz_outside_headers(turbojpeg.h platform/sdl)
picquiz_outside_headers(ogg/       platform/sdl)
picquiz_outside_headers(sqlite3.h  platform/sqlite)
picquiz_outside_headers(hiredis/   services/redis)
picquiz_outside_headers(emscripten platform/web runner/web)
picquiz_outside_headers(stb_image.h platform/web)
