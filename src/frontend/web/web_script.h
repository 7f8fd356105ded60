// The headless script language inside the browser build: a test (or a curious
// player at the console) hands the page a script and the game plays it on the
// virtual clock, exactly as `kirimiya --headless --script` would, with the same
// commands. It plays on an application of its own, so the game on the canvas is
// left as it was, and on a data folder of its own (links to the page's data files,
// an empty save folder), so a script's saves never touch the player's.
#pragma once

extern "C" {

// Runs the script `text` (the lines of a script file) against the game's data in
// the folder `dataDir` and returns one JSON object:
// {"status":N,"output":"...","errors":"..."}, where status is the exit status of a
// headless run (0 every line ran, 1 a line failed, 2 the run could not start) and
// output and errors what it wrote to standard output and standard error. The text
// stays valid until the next call. Called from JavaScript as
// Module.ccall('kiri_run_script', 'string', ['string', 'string'], [text, dataDir]).
const char* kiri_run_script(const char* text, const char* dataDir);
}
