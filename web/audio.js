// The page's sound: the game's effects through Web Audio and its songs through
// FluidSynth compiled to WebAssembly (the js-synthesizer package), with the game's
// own soundfont.
//
// Effects play on one channel, as on the desktop: a new sound cuts the one
// playing, and an empty call only stops it. A file that is no sound we can play
// sounds a short chime instead.
//
// Songs run as numbered runs chosen by the game: playSong(run) starts the open
// song, or resumes it where stopSong() left it, or starts it again once it has
// ended by itself. onSongEnd(run) is called exactly once for every run that
// reaches the end of its song by itself, and never for one that was stopped,
// closed or replaced. A song's end is the moment its last event has played: a
// note left sounding does not keep it going.
//
// Browsers refuse sound until the visitor clicks or presses a key. Until then
// sounds are dropped, a song asked for waits and starts when sound is allowed,
// and a small note on the page says how to turn the sound on. The synthesiser
// and the soundfont load only once a song is wanted or sound is allowed (or
// when prefetch() is called), so they never delay the first screens.
//
// The synthesiser runs in an AudioWorklet where the page is a secure context
// (https or localhost); elsewhere it runs on the page's own thread behind a
// ScriptProcessorNode. FluidSynth's script declares a global `Module`, as the
// game's own does, so on the page's thread it is evaluated in a scope of its own.
'use strict';

(function () {
    const scriptUrl = document.currentScript ? document.currentScript.src : document.baseURI;

    // Where things are served; configure() changes them. FluidSynth and
    // js-synthesizer sit beside this script unless said otherwise.
    const settings = {
        fluidsynth: new URL('libfluidsynth-2.4.6.js', scriptUrl).href,
        synthWorklet: new URL('js-synthesizer.worklet.min.js', scriptUrl).href,
        synthPage: new URL('js-synthesizer.min.js', scriptUrl).href,
        // The soundfont's address; empty when the page hands it over itself
        // (setSoundfont).
        soundfont: new URL('data/music.sf2', document.baseURI).href,
        // 'worklet', 'script', or '' to choose by what the page allows.
        mode: '',
    };

    // Frames per block on the page's thread: about 90 ms, long enough that the
    // game's own work between blocks does not break the music up.
    const kScriptBlockFrames = 4096;
    // How long after the last sound the audio device is let go, so that a quiet
    // page costs no processor time; long enough for the reverb to die away.
    const kIdleSuspendMs = 3000;
    const kNoteText = '♪ 音はクリックかキー入力で鳴り始めます';

    // ---------------------------------------------------------------------------
    // Voices let go once they can no longer be heard, as the desktop does it: the
    // synthesiser keeps a voice until its volume envelope has run to its very end,
    // and a harp note rings on, far below hearing, for nine seconds. After each
    // block every voice's level is estimated from its envelope's generators and
    // from when it was first seen started and let go (never below its real level);
    // one 40 dB below its peak, released or decaying to silence, is faded out over
    // the synthesiser's shortest release. Like the engine, it refers to nothing
    // outside itself.
    function makeFadedVoices(fluid, raw, sampleRate, polyphony) {
        const kFadeDb = 40;
        const kEnvelopeDb = 96; // the span a decay or a release runs through in its time
        const kShortestRelease = -7200; // timecents, about 16 ms
        const kGen = {
            tremolo: 13, delay: 33, attack: 34, hold: 35, decay: 36, sustain: 37,
            release: 38, keyToHold: 39, keyToDecay: 40,
        };
        const list = fluid._malloc((polyphony + 1) * 4);
        let known = new Map(); // voice -> what we know of the note it plays
        let next = new Map();
        let frames = 0;

        const gen = (voice, which) => fluid._fluid_voice_gen_get(voice, which);
        const seconds = (value, lowest, highest) =>
            Math.pow(2, Math.min(highest, Math.max(lowest, value)) / 1200);

        function envelopeOf(voice) {
            const fromMiddleC = 60 - fluid._fluid_voice_get_actual_key(voice);
            return {
                beforeDecay: seconds(gen(voice, kGen.delay), -12000, 5000) +
                    seconds(gen(voice, kGen.attack), -12000, 8000) +
                    seconds(gen(voice, kGen.hold) + gen(voice, kGen.keyToHold) * fromMiddleC,
                        -12000, 5000),
                decay: seconds(gen(voice, kGen.decay) + gen(voice, kGen.keyToDecay) * fromMiddleC,
                    -12000, 8000),
                // The synthesiser reads the sustain's 0 to 1000 as the whole 96 dB.
                sustainDepth: kEnvelopeDb * Math.min(1000, Math.max(0, gen(voice, kGen.sustain))) /
                    1000,
                release: seconds(gen(voice, kGen.release), kShortestRelease, 8000),
                tremolo: Math.abs(gen(voice, kGen.tremolo)) / 10,
            };
        }

        function depthBelowPeak(note) {
            const e = note.envelope;
            let depth = note.depthAtRelease;
            if (note.released) {
                depth += kEnvelopeDb * ((frames - note.release) / sampleRate) / e.release;
            } else {
                const decaying = (frames - note.start) / sampleRate - e.beforeDecay;
                if (decaying > 0) depth = Math.min(e.sustainDepth, kEnvelopeDb * decaying / e.decay);
            }
            return depth - e.tremolo;
        }

        return function afterBlock(count) {
            frames += count;
            const at = list >> 2;
            fluid.HEAP32.fill(0, at, at + polyphony + 1);
            fluid._fluid_synth_get_voicelist(raw, list, polyphony, -1);
            next.clear();
            for (let i = 0; i < polyphony; ++i) {
                const voice = fluid.HEAP32[at + i];
                if (!voice) break;
                if (!fluid._fluid_voice_is_playing(voice)) continue;
                // A voice is used again for later notes: the note's id tells them apart.
                const id = fluid._fluid_voice_get_id(voice) >>> 0;
                let note = known.get(voice);
                if (!note || note.id !== id) {
                    note = {
                        id, start: frames, envelope: envelopeOf(voice),
                        released: false, release: 0, depthAtRelease: 0, fading: false,
                    };
                }
                if (!note.fading) {
                    const letGo = !fluid._fluid_voice_is_on(voice) &&
                        !fluid._fluid_voice_is_sustained(voice) &&
                        !fluid._fluid_voice_is_sostenuto(voice);
                    if (letGo && !note.released) {
                        note.depthAtRelease = depthBelowPeak(note);
                        note.released = true;
                        note.release = frames;
                    }
                    // A held note that holds a level, however low, is left alone.
                    const fadesAway = note.released || note.envelope.sustainDepth >= kEnvelopeDb;
                    if (fadesAway && depthBelowPeak(note) >= kFadeDb) {
                        const stage = note.released ? kGen.release : kGen.decay;
                        fluid._fluid_voice_gen_set(voice, stage, kShortestRelease);
                        fluid._fluid_voice_update_param(voice, stage);
                        note.fading = true;
                    }
                }
                next.set(voice, note);
            }
            [known, next] = [next, known];
        };
    }

    // ---------------------------------------------------------------------------
    // The song engine: FluidSynth's synthesiser and player, driven by messages.
    // It runs in the worklet or on the page, so it refers to nothing outside
    // itself but makeFadedVoices: their source is handed to the worklet as text.
    function makeSongEngine(Synthesizer, fluid, sampleRate, reportEnd) {
        const kPlayerDone = 3; // FLUID_PLAYER_DONE
        const kPolyphony = 96;
        const synth = new Synthesizer();
        // FluidSynth's own default gain, as the desktop plays it beside the effects;
        // our songs are a few parts of a few notes.
        synth.init(sampleRate, { polyphony: kPolyphony, initialGain: 0.2 });
        const raw = synth.getRawSynthesizer();
        const fadeVoices = makeFadedVoices(fluid, raw, sampleRate, kPolyphony);
        // The player keeps time by the samples rendered, so the end of a song is
        // seen in the block that plays it.
        fluid.cwrap('fluid_settings_setstr', 'number', ['number', 'string', 'string'])(
            fluid._fluid_synth_get_settings(raw), 'player.timing-source', 'sample');

        let fontDone = false; // the soundfont has loaded, or it never will
        let song = null; // the open song's bytes
        let player = 0;
        let playerAtEnd = false; // the player played its song to the end
        let songTicks = 0; // the song's length, once the player has read it
        let state = 'idle'; // 'idle', 'starting' (waits for the soundfont) or 'playing'
        let run = 0;

        function deletePlayer() {
            if (player) fluid._delete_fluid_player(player);
            player = 0;
        }

        function startPlayer() {
            deletePlayer();
            playerAtEnd = false;
            songTicks = 0;
            player = fluid._new_fluid_player(raw);
            let ok = player !== 0;
            if (ok) {
                const mem = fluid._malloc(song.length);
                fluid.HEAPU8.set(song, mem);
                ok = fluid._fluid_player_add_mem(player, mem, song.length) === 0;
                fluid._free(mem);
            }
            if (ok) ok = fluid._fluid_player_play(player) === 0;
            if (!ok) {
                // The game checks a song before it plays it, so this is a song the
                // synthesiser refuses for reasons of its own: it ends at once rather
                // than leave the game waiting for an end that never comes.
                deletePlayer();
                state = 'idle';
                reportEnd(run);
                return;
            }
            state = 'playing';
        }

        function stop() {
            if (state === 'playing') {
                fluid._fluid_player_stop(player);
                fluid._fluid_synth_all_sounds_off(raw, -1);
            }
            state = 'idle';
        }

        function handle(message) {
            switch (message.op) {
                case 'font':
                    if (message.data) {
                        synth.loadSFont(message.data).catch(() => {});
                    }
                    fontDone = true;
                    if (state === 'starting') startPlayer();
                    break;
                case 'open':
                    stop();
                    deletePlayer();
                    song = message.data;
                    break;
                case 'close':
                    stop();
                    deletePlayer();
                    song = null;
                    break;
                case 'play':
                    if (state !== 'idle' || !song) break;
                    run = message.run;
                    if (player && !playerAtEnd) {
                        // Stopped on the way: go on from there.
                        fluid._fluid_player_play(player);
                        state = 'playing';
                    } else {
                        state = 'starting';
                        if (fontDone) startPlayer();
                    }
                    break;
                case 'stop':
                    stop();
                    break;
            }
        }

        // Fills the block (an AudioBuffer or the worklet's channel arrays).
        function render(output) {
            synth.render(output);
            fadeVoices(output.getChannelData ? output.length : output[0].length);
            if (state !== 'playing') return;
            // The player calls a song done only once every voice has died away: the
            // song is over when the player's position has passed its last event. The
            // player walks every event of the song to tell its length, so that is
            // asked only until it has read the song.
            if (songTicks === 0) songTicks = fluid._fluid_player_get_total_ticks(player);
            const over = fluid._fluid_player_get_status(player) === kPlayerDone ||
                fluid._fluid_player_get_current_tick(player) >= songTicks;
            if (!over) return;
            fluid._fluid_player_stop(player);
            fluid._fluid_synth_all_notes_off(raw, -1);
            playerAtEnd = true;
            state = 'idle';
            reportEnd(run);
        }

        return { handle, render };
    }

    // The worklet's side: a processor that runs the engine once FluidSynth is ready.
    function workletMain() {
        const scope = AudioWorkletGlobalScope;
        const kChunkFrames = 1024;
        class KiriMusicProcessor extends AudioWorkletProcessor {
            constructor() {
                super();
                this.engine = null;
                this.queue = [];
                this.port.onmessage = (event) => {
                    if (this.engine) this.engine.handle(event.data);
                    else this.queue.push(event.data);
                };
                scope.JSSynth.Synthesizer.waitForWasmInitialized().then(() => {
                    // Our own messages say what matters; FluidSynth's (a preset
                    // missing on a channel our songs never sound) would clutter the
                    // console.
                    scope.JSSynth.disableLogging();
                    this.engine = makeSongEngine(scope.JSSynth.Synthesizer, scope.wasmModule,
                        sampleRate, (run) => this.port.postMessage({ op: 'ended', run }));
                    for (const message of this.queue) this.engine.handle(message);
                    this.queue = null;
                });
            }

            // The synthesiser renders a chunk of several blocks at a time, handed
            // out a block at a time: calling it for every block costs more.
            process(inputs, outputs) {
                if (!this.engine) return true;
                const [left, right] = outputs[0];
                if (!this.chunk) {
                    this.chunk = [new Float32Array(kChunkFrames), new Float32Array(kChunkFrames)];
                    this.at = kChunkFrames;
                }
                if (this.at + left.length > kChunkFrames) {
                    this.engine.render(this.chunk);
                    this.at = 0;
                }
                left.set(this.chunk[0].subarray(this.at, this.at + left.length));
                right.set(this.chunk[1].subarray(this.at, this.at + left.length));
                this.at += left.length;
                return true;
            }
        }
        registerProcessor('kiri-music', KiriMusicProcessor);
    }

    // ---------------------------------------------------------------------------
    // The audio device and its unlocking.

    let context = null;
    let noDevice = false;
    let unlocked = false;
    let note = null;
    let idleTimer = 0;
    let suspendedByUs = false;

    const kGestures = ['pointerdown', 'mousedown', 'keydown', 'touchend'];

    function onGesture() {
        ensureContext();
        if (context && context.state !== 'running') context.resume().then(checkUnlocked, () => {});
    }

    function listenForGesture(on) {
        for (const type of kGestures) {
            if (on) window.addEventListener(type, onGesture, { capture: true, passive: true });
            else window.removeEventListener(type, onGesture, { capture: true });
        }
    }

    function ensureContext() {
        if (context || noDevice) return;
        try {
            context = new AudioContext();
        } catch (error) {
            // No sound at all here: the game goes on silent.
            console.warn('kirimiya: no audio device, the game is silent:', error.message);
            noDevice = true;
            listenForGesture(false);
            return;
        }
        context.addEventListener('statechange', checkUnlocked);
        checkUnlocked();
    }

    // Sound is wanted: where the browser still refuses it, the note says so.
    function askForSound() {
        ensureContext();
        if (context && !unlocked) showNote(true);
    }

    function checkUnlocked() {
        if (unlocked || !context || context.state !== 'running') return;
        unlocked = true;
        listenForGesture(false);
        showNote(false);
        startMusic();
        scheduleIdleCheck();
    }

    function showNote(visible) {
        if (!note) {
            note = document.getElementById('audio-note');
            if (!note) {
                if (!visible) return;
                note = document.createElement('div');
                note.id = 'audio-note';
                note.textContent = kNoteText;
                // A page with a place for it gives an element of this id; by
                // default it sits in the top right corner, over nothing the game
                // draws on a page wider than the game.
                note.style.cssText = 'position:fixed;right:10px;top:6px;z-index:10;' +
                    'font:12px sans-serif;color:rgba(255,255,255,0.55);pointer-events:none;' +
                    'user-select:none;';
                document.body.appendChild(note);
            }
        }
        note.hidden = !visible;
    }

    // Lets the device go when nothing has sounded for a while, and takes it back
    // before the next sound.
    function scheduleIdleCheck() {
        clearTimeout(idleTimer);
        idleTimer = setTimeout(() => {
            if (!unlocked || soundPlaying() || music.active) return;
            suspendedByUs = true;
            context.suspend();
        }, kIdleSuspendMs);
    }

    function wake() {
        clearTimeout(idleTimer);
        if (suspendedByUs) {
            suspendedByUs = false;
            context.resume();
        }
    }

    // ---------------------------------------------------------------------------
    // Effects.

    let effectsOutput = null; // the node the effects leave through
    // The player's volumes, 0 to 1: the gains of the effects and of the songs.
    const volumes = { song: 1, sound: 1 };
    const gainOf = (percent) => Math.min(Math.max(Number(percent) || 0, 0), 100) / 100;
    let current = null; // { source } of the sound playing
    let pendingDecode = 0; // the request a slow decode still belongs to
    let chimeBuffer = null;

    function soundPlaying() {
        return current !== null;
    }

    function stopSound() {
        ++pendingDecode;
        if (!current) return;
        const { source } = current;
        current = null;
        source.onended = null;
        source.stop();
        source.disconnect();
    }

    function startBuffer(buffer) {
        wake();
        const source = context.createBufferSource();
        source.buffer = buffer;
        if (!effectsOutput) {
            effectsOutput = context.createGain();
            effectsOutput.gain.value = volumes.sound;
            effectsOutput.connect(context.destination);
        }
        source.connect(effectsOutput);
        const playing = { source };
        source.onended = () => {
            if (current !== playing) return;
            current = null;
            source.disconnect();
            scheduleIdleCheck();
        };
        current = playing;
        source.start();
    }

    // The sound of a file that cannot be played: a short falling two-note chime.
    function chime() {
        if (chimeBuffer && chimeBuffer.sampleRate === context.sampleRate) return chimeBuffer;
        const seconds = 0.18;
        const rate = context.sampleRate;
        const frames = Math.floor(seconds * rate);
        chimeBuffer = context.createBuffer(1, frames, rate);
        const data = chimeBuffer.getChannelData(0);
        for (let i = 0; i < frames; ++i) {
            const t = i / rate;
            const pitch = t < seconds / 3 ? 1318.5 : 987.8; // E6 then B5
            const envelope = Math.exp(-t * 18) * Math.min(1, t * 400);
            data[i] = (9000 / 32768) * envelope * Math.sin(2 * Math.PI * pitch * t);
        }
        return chimeBuffer;
    }

    // Reads a RIFF WAVE file of integer or float PCM into an AudioBuffer, at once,
    // so the sound starts with the call. Null for anything else.
    function parseWav(bytes) {
        const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        const tag = (at) => String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
        if (bytes.length < 12 || tag(0) !== 'RIFF' || tag(8) !== 'WAVE') return null;
        let format = null;
        let data = null;
        for (let at = 12; at + 8 <= bytes.length;) {
            const size = view.getUint32(at + 4, true);
            const body = at + 8;
            const end = Math.min(body + size, bytes.length);
            if (tag(at) === 'fmt ' && end - body >= 16) {
                let code = view.getUint16(body, true);
                if (code === 0xFFFE && end - body >= 26) code = view.getUint16(body + 24, true);
                format = {
                    code,
                    channels: view.getUint16(body + 2, true),
                    rate: view.getUint32(body + 4, true),
                    bits: view.getUint16(body + 14, true),
                };
            } else if (tag(at) === 'data') {
                data = { at: body, end };
            }
            at = body + size + (size & 1);
        }
        if (!format || !data) return null;
        const { code, channels, rate, bits } = format;
        const readers = {
            '1/8': (at) => (view.getUint8(at) - 128) / 128,
            '1/16': (at) => view.getInt16(at, true) / 32768,
            '1/24': (at) => ((view.getUint8(at) | view.getUint8(at + 1) << 8 |
                view.getInt8(at + 2) << 16)) / 8388608,
            '1/32': (at) => view.getInt32(at, true) / 2147483648,
            '3/32': (at) => view.getFloat32(at, true),
        };
        const read = readers[`${code}/${bits}`];
        if (!read || channels < 1 || channels > 8 || rate < 3000 || rate > 384000) return null;
        const step = bits / 8;
        const frames = Math.floor((data.end - data.at) / (step * channels));
        if (frames === 0) return null;
        const buffer = context.createBuffer(channels, frames, rate);
        for (let c = 0; c < channels; ++c) {
            const out = buffer.getChannelData(c);
            for (let i = 0, at = data.at + c * step; i < frames; ++i, at += step * channels)
                out[i] = read(at);
        }
        return buffer;
    }

    // Plays a WAV file's bytes; null sounds the chime.
    function playSound(bytes) {
        stopSound();
        askForSound();
        if (!unlocked) return; // the browser would not let it sound: it is dropped
        let buffer = null;
        try {
            buffer = bytes ? parseWav(bytes) : null;
        } catch (e) {
            buffer = null;
        }
        if (buffer || !bytes) {
            startBuffer(buffer || chime());
            return;
        }
        // A kind of file of its own: the browser decodes it, a little later.
        const request = pendingDecode;
        const copy = bytes.slice().buffer;
        context.decodeAudioData(copy).then(
            (decoded) => { if (request === pendingDecode) startBuffer(decoded); },
            () => { if (request === pendingDecode) startBuffer(chime()); });
    }

    // ---------------------------------------------------------------------------
    // Songs.

    const music = {
        song: null, // the open song's bytes, kept to hand to the engine once it exists
        run: 0, // the run asked to play, 0 for none
        active: false, // a run plays or waits to
        engine: null, // { post(message, transfer) } once the synthesiser runs
        starting: false,
        mode: '',
        fontRequest: null,
        fontLoaded: false,
        output: null, // the node the music leaves through
    };

    let handFont = null; // resolves the soundfont the page hands over

    function fetchFont() {
        if (!music.fontRequest && !settings.soundfont) {
            music.fontRequest = new Promise((resolve) => { handFont = resolve; });
        }
        if (!music.fontRequest) {
            music.fontRequest = fetch(settings.soundfont, { priority: 'low' })
                .then((response) => {
                    if (!response.ok) throw new Error(`${response.status} ${settings.soundfont}`);
                    return response.arrayBuffer();
                })
                .catch((error) => {
                    // The songs still play, silent, and end on time.
                    console.warn('kirimiya: no soundfont, the music is silent:', error.message);
                    return null;
                });
        }
        return music.fontRequest;
    }

    function fetchText(url) {
        return fetch(url).then((response) => {
            if (!response.ok) throw new Error(`${response.status} ${url}`);
            return response.text();
        });
    }

    function chooseMode() {
        if (settings.mode) return settings.mode;
        return window.isSecureContext && context.audioWorklet ? 'worklet' : 'script';
    }

    function startWorklet() {
        const source = `${makeFadedVoices.toString()}\n${makeSongEngine.toString()}\n` +
            `(${workletMain.toString()})();\n`;
        const blobUrl = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
        const worklet = context.audioWorklet;
        return worklet.addModule(settings.fluidsynth)
            .then(() => worklet.addModule(settings.synthWorklet))
            .then(() => worklet.addModule(blobUrl))
            .then(() => {
                URL.revokeObjectURL(blobUrl);
                const node = new AudioWorkletNode(context, 'kiri-music',
                    { numberOfInputs: 0, outputChannelCount: [2] });
                node.port.onmessage = (event) => {
                    if (event.data.op === 'ended') songEnded(event.data.run);
                };
                return {
                    node,
                    post: (message, transfer) => node.port.postMessage(message, transfer || []),
                };
            });
    }

    function startOnPage() {
        return Promise.all([fetchText(settings.fluidsynth), fetchText(settings.synthPage)]).then(([fluidText, synthText]) => {
            // Both scripts in scopes of their own: no globals reach the page.
            const fluid = new Function('Module', `${fluidText}\nreturn Module;`)({});
            const synthModule = { exports: {} };
            new Function('module', 'exports', synthText)(synthModule, synthModule.exports);
            const JSSynth = synthModule.exports;
            JSSynth.Synthesizer.initializeWithFluidSynthModule(fluid);
            return JSSynth.Synthesizer.waitForWasmInitialized().then(() => {
                JSSynth.disableLogging();
                const engine = makeSongEngine(JSSynth.Synthesizer, fluid, context.sampleRate,
                    (run) => setTimeout(() => songEnded(run)));
                const node = context.createScriptProcessor(kScriptBlockFrames, 0, 2);
                node.onaudioprocess = (event) => engine.render(event.outputBuffer);
                return { node, post: (message) => engine.handle(message) };
            });
        });
    }

    // Starts the synthesiser once sound is allowed: the engine gets the open song
    // and the run asked for, then the soundfont when it has arrived.
    function startMusic() {
        if (music.engine || music.starting || (!music.song && !music.fontRequest)) return;
        music.starting = true;
        music.mode = chooseMode();
        fetchFont();
        (music.mode === 'worklet' ? startWorklet() : startOnPage()).then((engine) => {
            music.output = context.createGain();
            music.output.gain.value = volumes.song;
            engine.node.connect(music.output);
            music.output.connect(context.destination);
            music.engine = engine;
            if (music.song) engine.post({ op: 'open', data: music.song.slice() });
            if (music.run) engine.post({ op: 'play', run: music.run });
            fetchFont().then((font) => {
                music.fontLoaded = font !== null;
                engine.post({ op: 'font', data: font }, font ? [font] : []);
            });
        }, (error) => {
            console.warn('kirimiya: the synthesiser could not start, the music is silent:', error);
            music.starting = false;
            music.mode = 'failed';
        });
    }

    function post(message) {
        if (music.engine) music.engine.post(message);
    }

    function songEnded(run) {
        if (run !== music.run) return;
        music.run = 0;
        music.active = false;
        scheduleIdleCheck();
        if (api.onSongEnd) api.onSongEnd(run);
    }

    // Opens a song from the bytes of its MIDI file (copied), closing the one open.
    function openSong(bytes) {
        closeSong();
        music.song = new Uint8Array(bytes);
        fetchFont();
        if (unlocked) startMusic();
        post({ op: 'open', data: music.song.slice() });
    }

    function closeSong() {
        stopSong();
        music.song = null;
        post({ op: 'close' });
    }

    function playSong(run) {
        if (music.active || !music.song) return;
        music.run = run;
        music.active = true;
        askForSound();
        if (unlocked) {
            wake();
            startMusic();
        }
        post({ op: 'play', run });
    }

    function stopSong() {
        if (!music.active) return;
        music.run = 0;
        music.active = false;
        post({ op: 'stop' });
        scheduleIdleCheck();
    }

    // ---------------------------------------------------------------------------

    const api = {
        // Overrides the settings above: { fluidsynth, synthWorklet, synthPage,
        // soundfont, mode }.
        configure(options) {
            Object.assign(settings, options);
        },
        // Starts loading the soundfont, at a moment the page chooses.
        prefetch() {
            fetchFont();
        },
        // The soundfont's bytes, from a page that loads it itself (the setting
        // soundfont empty); null when it has none.
        setSoundfont(bytes) {
            fetchFont();
            if (!handFont) return;
            handFont(bytes ? new Uint8Array(bytes).slice().buffer : null);
            handFont = null;
        },
        get unlocked() {
            return unlocked;
        },
        // Whether a sound would sound now; where the browser still refuses it, the
        // note says so.
        soundAllowed() {
            askForSound();
            return unlocked;
        },
        // Plays a WAV file from its bytes, cutting off the sound playing; null (a
        // file that could not be read) sounds the chime.
        playSound,
        stopSound,
        openSong,
        closeSong,
        playSong,
        stopSong,
        // The volumes, in percent; they hold for what plays now and later.
        setSongVolume(percent) {
            volumes.song = gainOf(percent);
            if (music.output) music.output.gain.value = volumes.song;
        },
        setSoundVolume(percent) {
            volumes.sound = gainOf(percent);
            if (effectsOutput) effectsOutput.gain.value = volumes.sound;
        },
        // Called with the run that reached its end by itself.
        onSongEnd: null,
        // What the tests look at.
        debug() {
            return {
                context,
                mode: music.mode,
                fontLoaded: music.fontLoaded,
                musicOutput: music.output,
                effectsOutput,
                volumes: { ...volumes },
                songActive: music.active,
                soundPlaying: soundPlaying(),
            };
        },
    };

    listenForGesture(true);
    window.KiriAudio = api;
})();
