// The page around the game: it loads the game's files with a progress bar, keeps
// the saves and the player's settings in the browser's storage (IndexedDB) and lets the player download a
// save file or load one from disk, so saves move between the desktop and the
// browser. The game itself is kirimiya.js and kirimiya.wasm; web/driver.js is
// its side of the page.
//
// The files come as a few gzip'ed packs (data/packs.json lists them, see
// tools/web/pack_data.py), unpacked here with the browser's DecompressionStream.
// The game starts once the wasm and the first pack are in; the other packs arrive
// while the logo and the opening play, and the game's input waits for them.
'use strict';

var Module = (function () {
  var DATA_DIR = '/data';
  var SAVE_DIR = DATA_DIR + '/save';
  // The player's settings and read pages (settings.ini, read-pages.dat), kept
  // in IndexedDB as the saves are.
  var CONFIG_DIR = '/config';
  var FONT_DIR = '/fonts';
  var SAVE_NAMES = /^(save[1-3]|savesys)\.cnt$/;

  var $ = function (id) { return document.getElementById(id); };
  var times = { navigation: 0 };
  var started = performance.now();

  // ---- fetching, with the bytes counted as they arrive

  var counted = { start: 0, startTotal: 1, rest: 0, restTotal: 0 };

  function showProgress() {
    var fraction = Math.min(counted.start / counted.startTotal, 1);
    $('kiri-progress').style.width = (fraction * 100).toFixed(1) + '%';
    $('kiri-status').textContent = '読み込み中… ' + (counted.start / 1048576).toFixed(1) +
      ' / ' + (counted.startTotal / 1048576).toFixed(1) + ' MB';
    if (counted.restTotal > 0) {
      $('kiri-files').textContent = counted.rest < counted.restTotal
        ? 'データを読み込み中… ' + Math.floor(100 * counted.rest / counted.restTotal) + '%'
        : '';
    }
  }

  // The bytes of a gzip'ed file, unpacked; `into` is 'start' or 'rest'.
  function fetchPacked(url, into) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      var counter = new TransformStream({
        transform: function (chunk, controller) {
          counted[into] += chunk.byteLength;
          showProgress();
          controller.enqueue(chunk);
        },
      });
      var unpacked = response.body.pipeThrough(counter).pipeThrough(new DecompressionStream('gzip'));
      return new Response(unpacked).arrayBuffer();
    }).then(function (buffer) { return new Uint8Array(buffer); });
  }

  // A pack's files: [[name, bytes], ...].
  function unpack(bytes) {
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var headerLength = view.getUint32(0, true);
    var list = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + headerLength)));
    var at = 4 + headerLength;
    return list.map(function (entry) {
      var file = [entry[0], bytes.subarray(at, at + entry[1])];
      at += entry[1];
      return file;
    });
  }

  function fail(error) {
    console.error(error);
    $('kiri-loading').hidden = false;
    $('kiri-status').textContent = 'ゲームを始められませんでした: ' + (error && error.message || error);
  }

  var manifest = fetch('data/packs.json').then(function (r) {
    if (!r.ok) throw new Error('data/packs.json: ' + r.status);
    return r.json();
  });
  // Everything is asked for at once: the browser fetches in parallel, the start
  // first in the page's order.
  var wasmBytes = manifest.then(function (m) {
    counted.startTotal = m.wasm.size + m.packs.filter(function (p) { return p.start; })
      .reduce(function (sum, p) { return sum + p.size; }, 0);
    counted.restTotal = m.packs.filter(function (p) { return !p.start; })
      .reduce(function (sum, p) { return sum + p.size; }, 0);
    if (typeof DecompressionStream === 'undefined') {
      return fetch('kirimiya.wasm').then(function (r) { return r.arrayBuffer(); });
    }
    return fetchPacked(m.wasm.url, 'start');
  });
  // The first picture is on the screen: the rest of the files may come.
  var firstFrameShown;
  var firstFrame = new Promise(function (resolve) { firstFrameShown = resolve; });

  var packs = manifest.then(function (m) {
    var load = function (p) { return fetchPacked(p.url, p.start ? 'start' : 'rest').then(unpack); };
    var list = m.packs.filter(function (p) { return p.start; })
      .map(function (p) { return { info: p, files: load(p) }; });
    // The others one after the other once the game shows its first picture: before,
    // they would only slow the start down, and the scenes are needed before the
    // music.
    var before = firstFrame;
    m.packs.filter(function (p) { return !p.start; }).forEach(function (p) {
      var files = before.then(function () { return load(p); });
      list.push({ info: p, files: files });
      before = files;
    });
    return list;
  });

  function writeFiles(files) {
    files.forEach(function (file) {
      var path = '/' + file[0];
      var folder = path.substring(0, path.lastIndexOf('/'));
      FS.mkdirTree(folder);
      FS.writeFile(path, file[1], { canOwn: true });
      // The page's sound (web/audio.js, configured to wait for it) takes the
      // soundfont from here rather than fetching it again.
      if (path === DATA_DIR + '/music.sf2' && window.KiriAudio && KiriAudio.setSoundfont) {
        KiriAudio.setSoundfont(file[1]);
      }
    });
  }

  // ---- saves in IndexedDB

  var syncing = false;
  var syncAgain = false;

  // The saves and the settings go to IndexedDB as soon as the game has written
  // them, in one transaction per round.
  function syncSaves() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('saves could not be stored', error);
      if (syncAgain) {
        syncAgain = false;
        syncSaves();
      }
    });
  }

  // The game writes a save or its settings in full beside the old file, then
  // renames it into place: every change to the two folders ends in a rename, an
  // unlink or the close of a file written there.
  function watchSaveFolder() {
    var inSaves = function (path) {
      return typeof path === 'string' &&
        (path.indexOf(SAVE_DIR + '/') === 0 || path.indexOf(CONFIG_DIR + '/') === 0);
    };
    var later = null;
    var touched = function (path) {
      if (!inSaves(path) || later) return;
      later = setTimeout(function () { later = null; syncSaves(); });
    };
    var rename = FS.rename;
    FS.rename = function (from, to) { var r = rename.apply(FS, arguments); touched(to); return r; };
    var unlink = FS.unlink;
    FS.unlink = function (path) { var r = unlink.apply(FS, arguments); touched(path); return r; };
    var close = FS.close;
    FS.close = function (stream) {
      var path = stream && stream.path;
      var written = stream && (stream.flags & 3) !== 0;
      var r = close.apply(FS, arguments);
      if (written) touched(path);
      return r;
    };
  }

  function saveFiles() {
    try {
      return FS.readdir(SAVE_DIR).filter(function (name) { return SAVE_NAMES.test(name); }).sort();
    } catch (e) {
      return [];
    }
  }

  function showSavePanel() {
    var panel = $('kiri-save-panel');
    if (!panel.hidden) {
      panel.hidden = true;
      return;
    }
    panel.textContent = '';
    var names = saveFiles();
    var note = document.createElement('p');
    note.textContent = names.length
      ? 'ダウンロード（デスクトップ版の save フォルダと同じ形式です）:'
      : 'セーブファイルはまだありません。';
    panel.appendChild(note);
    names.forEach(function (name) {
      var bytes = FS.readFile(SAVE_DIR + '/' + name);
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = name;
      link.textContent = name;
      panel.appendChild(link);
    });
    panel.hidden = false;
  }

  function loadSaveFiles(list) {
    var taken = [];
    var refused = [];
    var reads = Array.prototype.map.call(list, function (file) {
      if (!SAVE_NAMES.test(file.name)) {
        refused.push(file.name);
        return Promise.resolve();
      }
      return file.arrayBuffer().then(function (buffer) {
        FS.mkdirTree(SAVE_DIR);
        FS.writeFile(SAVE_DIR + '/' + file.name, new Uint8Array(buffer));
        taken.push(file.name);
      });
    });
    Promise.all(reads).then(function () {
      if (taken.length) syncSaves();
      var panel = $('kiri-save-panel');
      panel.textContent = '';
      var note = document.createElement('p');
      note.textContent = (taken.length ? '読み込みました: ' + taken.join(', ') + '。' : '') +
        (refused.length ? ' 読み込めないファイル名: ' + refused.join(', ') +
          '（save1.cnt〜save3.cnt と savesys.cnt だけです）' : '');
      panel.appendChild(note);
      panel.hidden = false;
    });
  }

  $('kiri-save-list').addEventListener('click', showSavePanel);
  $('kiri-save-load').addEventListener('click', function () { $('kiri-save-pick').click(); });
  $('kiri-save-pick').addEventListener('change', function (e) {
    loadSaveFiles(e.target.files);
    e.target.value = '';
  });

  // ---- the game

  var filesReady;
  var module = {
    // The measurements of the start, in milliseconds since the navigation.
    times: times,
    // Resolves when all of the game's files are in its file system.
    filesReady: new Promise(function (resolve) { filesReady = resolve; }),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: fail,
    instantiateWasm: function (imports, receive) {
      wasmBytes.then(function (bytes) {
        times.wasm = performance.now();
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (result) {
        receive(result.instance, result.module);
      }).catch(fail);
      return {};
    },
    preRun: [function () {
      addRunDependency('kiri-files');
      FS.mkdirTree(SAVE_DIR);
      FS.mkdirTree(FONT_DIR);
      FS.mkdirTree(CONFIG_DIR);
      FS.mount(IDBFS, {}, SAVE_DIR);
      FS.mount(IDBFS, {}, CONFIG_DIR);
      var saves = new Promise(function (resolve) {
        FS.syncfs(true, function (error) {
          if (error) console.error('the saves or the settings could not be read', error);
          resolve();
        });
      });
      packs.then(function (list) {
        var start = list.filter(function (p) { return p.info.start; });
        var rest = list.filter(function (p) { return !p.info.start; });
        var game = rest.filter(function (p) { return p.info.game; });
        Promise.all(start.map(function (p) { return p.files; }).concat([saves])).then(function (all) {
          all.slice(0, start.length).forEach(writeFiles);
          watchSaveFolder();
          times.files = performance.now();
          removeRunDependency('kiri-files');
        }).catch(fail);
        rest.forEach(function (p) { p.files.then(writeFiles).catch(fail); });
        Promise.all(game.map(function (p) { return p.files; })).then(function () {
          times.allFiles = performance.now();
          filesReady();
        });
      }).catch(fail);
    }],
    postRun: [function () {
      module.filesReady.then(function () { module._kiri_web_files_complete(); });
    }],
    onFirstFrame: function () {
      times.firstFrame = performance.now();
      $('kiri-loading').hidden = true;
      firstFrameShown();
    },
  };
  times.script = started;
  return module;
})();
