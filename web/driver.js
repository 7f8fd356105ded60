// The page's side of the web driver (src/frontend/web/web_page.h): the game's
// windows as canvases on the stage, the hidden text field, the pointer's picture
// and full screen. Linked into kirimiya.js as an emscripten library; it calls
// back into the game through the functions the driver exports (kiri_web_*).
mergeInto(LibraryManager.library, {
  $kiriPage: {
    windows: {},
    pointers: {},
    stage: function () { return document.getElementById('kiri-stage'); },
    textField: null,
    // The hidden text field: what it takes goes to the game as typed text, what
    // an input method composes in it shows in the game's edit box.
    openTextField: function () {
      var field = document.getElementById('kiri-text');
      var composing = false;
      var send = function (name, text) { Module.ccall(name, null, ['string'], [text]); };
      field.addEventListener('compositionstart', function () { composing = true; });
      field.addEventListener('compositionupdate', function (e) { send('kiri_web_compose', e.data || ''); });
      field.addEventListener('compositionend', function (e) {
        composing = false;
        send('kiri_web_compose', '');
        if (field.value) send('kiri_web_text', field.value);
        field.value = '';
      });
      field.addEventListener('input', function (e) {
        if (composing || e.isComposing) return;
        if (field.value) send('kiri_web_text', field.value);
        field.value = '';
      });
      kiriPage.textField = field;
      return field;
    },
  },

  kiri_canvas_open__deps: ['$kiriPage'],
  kiri_canvas_open: function (id) {
    var box = document.createElement('div');
    box.className = 'kiri-window';
    box.hidden = true;
    var bar = document.createElement('div');
    bar.className = 'kiri-caption';
    var title = document.createElement('span');
    var close = document.createElement('button');
    close.type = 'button';
    close.className = 'kiri-close';
    close.setAttribute('aria-label', '閉じる');
    close.textContent = '\u00d7';
    close.addEventListener('click', function () { Module.ccall('kiri_web_close', null, ['number'], [id]); });
    bar.appendChild(title);
    bar.appendChild(close);
    var canvas = document.createElement('canvas');
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    box.appendChild(bar);
    box.appendChild(canvas);
    kiriPage.stage().appendChild(box);
    kiriPage.windows[id] = { box: box, bar: bar, title: title, canvas: canvas, context: null, framed: false };
  },

  kiri_canvas_close__deps: ['$kiriPage'],
  kiri_canvas_close: function (id) {
    var w = kiriPage.windows[id];
    if (!w) return;
    w.box.remove();
    delete kiriPage.windows[id];
  },

  kiri_canvas_place__deps: ['$kiriPage'],
  kiri_canvas_place: function (id, frameWidth, frameHeight, left, top, width, height, layer, framed) {
    var w = kiriPage.windows[id];
    if (!w) return;
    if (w.canvas.width !== frameWidth || w.canvas.height !== frameHeight) {
      // A canvas that changes size loses its pixels: the driver sends them again.
      w.canvas.width = frameWidth;
      w.canvas.height = frameHeight;
      w.context = null;
    }
    w.framed = !!framed;
    w.box.classList.toggle('kiri-box', w.framed);
    w.canvas.style.left = left + 'px';
    w.canvas.style.top = top + 'px';
    w.canvas.style.width = width + 'px';
    w.canvas.style.height = height + 'px';
    w.bar.style.left = left + 'px';
    w.bar.style.width = width + 'px';
    w.bar.style.top = 'calc(' + top + 'px - var(--kiri-caption))';
    w.box.style.zIndex = layer;
    w.box.hidden = false;
  },

  kiri_canvas_caption__deps: ['$kiriPage'],
  kiri_canvas_caption: function (id, caption) {
    var w = kiriPage.windows[id];
    if (!w) return;
    var text = UTF8ToString(caption);
    w.title.textContent = text;
    if (!w.framed && text) document.title = text;
  },

  kiri_canvas_paint__deps: ['$kiriPage'],
  kiri_canvas_paint: function (id, rgba, x, y, w, h) {
    var win = kiriPage.windows[id];
    if (!win) return;
    if (!win.context) win.context = win.canvas.getContext('2d', { alpha: false });
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
    win.context.putImageData(new ImageData(pixels, w, h), x, y);
  },

  kiri_stage_size__deps: ['$kiriPage'],
  kiri_stage_size: function (width, height, ratio) {
    var r = kiriPage.stage().getBoundingClientRect();
    HEAPF64[width >> 3] = r.width;
    HEAPF64[height >> 3] = r.height;
    HEAPF64[ratio >> 3] = window.devicePixelRatio || 1;
  },

  kiri_screen_size: function (width, height) {
    var ratio = window.devicePixelRatio || 1;
    HEAP32[width >> 2] = Math.round(screen.width * ratio);
    HEAP32[height >> 2] = Math.round(screen.height * ratio);
  },

  kiri_pointer_picture__deps: ['$kiriPage'],
  kiri_pointer_picture: function (key, rgba, w, h, hotX, hotY) {
    var stage = kiriPage.stage();
    if (key === 0) {
      stage.style.cursor = 'none';
      return;
    }
    if (!(key in kiriPage.pointers)) {
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
      c.getContext('2d').putImageData(new ImageData(pixels.slice(), w, h), 0, 0);
      kiriPage.pointers[key] = 'url(' + c.toDataURL('image/png') + ') ' + hotX + ' ' + hotY + ', default';
    }
    stage.style.cursor = kiriPage.pointers[key];
  },

  kiri_text_focus__deps: ['$kiriPage'],
  kiri_text_focus: function (left, top, width, height) {
    var field = kiriPage.textField || kiriPage.openTextField();
    field.style.left = left + 'px';
    field.style.top = top + 'px';
    field.style.width = width + 'px';
    field.style.height = height + 'px';
    if (document.activeElement !== field) field.focus({ preventScroll: true });
  },

  kiri_text_release__deps: ['$kiriPage'],
  kiri_text_release: function () {
    var field = kiriPage.textField;
    if (field && document.activeElement === field) field.blur();
  },

  kiri_full_screen__deps: ['$kiriPage'],
  kiri_full_screen: function (on) {
    var changed = function () { Module.ccall('kiri_web_stage_changed', null, [], []); };
    if (on) {
      if (document.fullscreenElement) return;
      var stage = kiriPage.stage();
      // Refused (no click to answer, or not allowed here): the game goes back to
      // its window.
      if (!stage.requestFullscreen) { setTimeout(changed); return; }
      stage.requestFullscreen({ navigationUI: 'hide' }).catch(changed);
    } else if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    }
  },

  kiri_full_screen_now: function () {
    return document.fullscreenElement ? 1 : 0;
  },

  kiri_first_frame: function () {
    if (Module.onFirstFrame) Module.onFirstFrame();
  },

  // A file the game hands the player (a screenshot): the browser downloads it.
  kiri_download: function (name, data, size) {
    var blob = new Blob([HEAPU8.slice(data, data + size)], { type: 'application/octet-stream' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // Long enough for the browser to have read it.
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  },
});
