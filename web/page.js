// The page's front-end: draws the game's display model on a canvas, keeps three HTML buttons in step
// with the model's, hands keys, clicks and the wall clock to the model (spookwick.wasm, through
// the functions of web/bindings.cpp) and holds no rule of the game.
//
// Like the desktop window it sleeps between the ticks that can change the screen: after every
// event it arms one timeout for the next such tick, and draws only the boxes that changed. On the
// title, paused and game-over screens no tick is pending and the page does nothing at all.
//
// Sound is the desktop's: the model names the cues after every event, the samples are made by the
// same synthesiser, once, at the player's first key or click (browsers start a page's sound only
// then), and Web Audio mixes them the way the desktop mixer does. Silent for a while, the audio
// context is suspended, so the still screens stay still for the sound as well.
'use strict';

(function () {
  const board = document.getElementById('board');
  const buttonBar = document.getElementById('buttons');
  const help = document.getElementById('help');
  const buttons = ['Cmdstart', 'Cmdquit', 'Cmdnew'].map((id) => document.getElementById(id));
  const accessKeys = { s: 0, q: 1, n: 2 };
  const F12 = 123;

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.Instance !== 'function') {
    document.getElementById('unsupported').hidden = false;
    return;
  }

  let M;            // the module
  let heap32, heap16, heapU8;
  let W, H, twip;   // the client area in logical pixels; twips per pixel
  let ctx, cache, cacheCtx;
  let kx = 1, ky = 1;  // device pixels per logical pixel
  const art = [];
  const fonts = { heights: new Map() };
  let origin = 0;   // performance.now() at the game's time 0
  let wake = 0;     // the pending timeout, 0 when none
  let resizeQueued = false;
  const decoder = new TextDecoder();
  const stats = { wakes: 0, frames: 0, drawn: 0, firstFrame: 0, wakeMs: 0, wakeMaxMs: 0 };

  const now = () => performance.now() - origin;

  function hex(rgb) {
    return '#' + (rgb | 0x1000000).toString(16).slice(1);
  }

  function text(at, length) {
    const base = M._sw_text();
    return decoder.decode(heapU8.subarray(base + at, base + at + length));
  }

  // --- Pictures: 25 x 25 pixel art, drawn without smoothing -----------------------------------

  function makeArt() {
    const size = M._sw_art_size();
    for (let i = 0; i < M._sw_art_count(); ++i) {
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = size;
      const c = canvas.getContext('2d');
      const image = c.createImageData(size, size);
      const pixels = M._sw_art(i) >> 2;
      for (let p = 0; p < size * size; ++p) {
        const argb = heap32[pixels + p];
        image.data[4 * p] = (argb >> 16) & 255;
        image.data[4 * p + 1] = (argb >> 8) & 255;
        image.data[4 * p + 2] = argb & 255;
        image.data[4 * p + 3] = 255;
      }
      c.putImageData(image, 0, 0);
      art.push(canvas);
    }
  }

  // --- Drawing the records of bindings.cpp ------------------------------------------------------

  // Label sizes are in points, fixed at 96 dots per inch as on the desktop. "Arial" is drawn in
  // Liberation Sans, "Arial Black" in DejaVu Sans Bold: what the desktop gets from fontconfig.
  function fontOf(heavy, points, bold) {
    const px = Math.round(points * 96 / 72);
    return heavy ? `bold ${px}px "Spookwick Heavy"` : `${bold ? 'bold ' : ''}${px}px "Spookwick Sans"`;
  }

  // The ascent and descent in whole pixels, as the desktop's font metrics give them; the line they
  // make is centred in the label's box.
  function lineMetrics(c, font) {
    let m = fonts.heights.get(font);
    if (!m) {
      c.font = font;
      const t = c.measureText('Hg');
      m = { ascent: Math.round(t.fontBoundingBoxAscent), descent: Math.round(t.fontBoundingBoxDescent) };
      fonts.heights.set(font, m);
    }
    return m;
  }

  // Draws records from `i` to `end` of the output buffer on `c` (set up in logical pixels).
  function drawRecords(c, i, end) {
    const a = heap32;
    while (i < end) {
      switch (a[i]) {
        case 1: {  // line
          const width = a[i + 5];
          const shift = width % 2 ? 0.5 : 0;
          c.strokeStyle = hex(a[i + 6]);
          c.lineWidth = width;
          c.lineCap = 'square';
          c.beginPath();
          c.moveTo(a[i + 1] / twip + shift, a[i + 2] / twip + shift);
          c.lineTo(a[i + 3] / twip + shift, a[i + 4] / twip + shift);
          c.stroke();
          i += 7;
          break;
        }
        case 2:  // sprite
          c.drawImage(art[a[i + 5]], a[i + 1] / twip, a[i + 2] / twip, a[i + 3] / twip, a[i + 4] / twip);
          i += 6;
          break;
        case 3: {  // label
          const x = a[i + 1] / twip, y = a[i + 2] / twip, w = a[i + 3] / twip, h = a[i + 4] / twip;
          c.fillStyle = hex(a[i + 6]);
          c.fillRect(x, y, w, h);
          const caption = text(a[i + 11], a[i + 12]);
          if (caption.length) {
            const font = fontOf(a[i + 7] === 1, a[i + 8] / 100, a[i + 9] === 1);
            const m = lineMetrics(c, font);
            c.save();
            c.beginPath();
            c.rect(x, y, w, h);
            c.clip();
            c.font = font;
            c.fillStyle = hex(a[i + 5]);
            const align = a[i + 10];
            c.textAlign = align === 1 ? 'center' : align === 2 ? 'right' : 'left';
            const tx = align === 1 ? x + w / 2 : align === 2 ? x + w : x;
            const baseline = y + Math.floor((h - (m.ascent + m.descent)) / 2) + m.ascent;
            c.fillText(caption, tx, baseline);
            c.restore();
          }
          i += 13;
          break;
        }
        default:
          throw new Error('unknown display record ' + a[i]);
      }
    }
  }

  // The picture of what never changes, at the canvas's own resolution.
  function buildCache() {
    cache.width = board.width;
    cache.height = board.height;
    const c = cacheCtx;
    c.setTransform(kx, 0, 0, ky, 0, 0);
    c.imageSmoothingEnabled = false;
    const n = M._sw_fixed();
    const base = M._sw_out() >> 2;
    c.fillStyle = hex(heap32[base]);
    c.fillRect(0, 0, W, H);
    drawRecords(c, base + 1, base + n);
    M._sw_key_target();  // the key target: a black square above the board
    const k = M._sw_out() >> 2;
    c.fillStyle = '#000';
    c.fillRect(heap32[k] / twip, heap32[k + 1] / twip, heap32[k + 2] / twip, heap32[k + 3] / twip);
  }

  // Draws what changed since the last frame (everything when `all`): each changed box is restored
  // from the cache in whole device pixels, then the changing objects that touch a box are drawn,
  // clipped to the boxes.
  function paint(all) {
    const n = M._sw_frame(all ? 1 : 0);
    const base = M._sw_out() >> 2;
    const a = heap32;
    if (a[base]) buildCache();
    let i = base + 1;
    const end = base + n;
    if (i >= end) return;
    ++stats.frames;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.save();
    ctx.beginPath();
    while (i < end && a[i] === 4) {
      const x0 = Math.max(0, Math.floor(a[i + 1] * kx)), y0 = Math.max(0, Math.floor(a[i + 2] * ky));
      const x1 = Math.min(board.width, Math.ceil((a[i + 1] + a[i + 3]) * kx));
      const y1 = Math.min(board.height, Math.ceil((a[i + 2] + a[i + 4]) * ky));
      if (x1 > x0 && y1 > y0) {
        ctx.drawImage(cache, x0, y0, x1 - x0, y1 - y0, x0, y0, x1 - x0, y1 - y0);
        ctx.rect(x0, y0, x1 - x0, y1 - y0);
      }
      i += 5;
    }
    ctx.clip();
    ctx.setTransform(kx, 0, 0, ky, 0, 0);
    ctx.imageSmoothingEnabled = false;
    stats.drawn += end - i;
    drawRecords(ctx, i, end);
    ctx.restore();
  }

  // --- Layout: the board scaled to the window, keeping its shape, centred -------------------------

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const room = { w: window.innerWidth, h: Math.max(1, window.innerHeight - help.offsetHeight) };
    const scale = Math.max(0.05, Math.min(room.w / W, room.h / H));
    board.width = Math.max(1, Math.round(W * scale * ratio));
    board.height = Math.max(1, Math.round(H * scale * ratio));
    kx = board.width / W;
    ky = board.height / H;
    const cssW = board.width / ratio, cssH = board.height / ratio;
    const left = Math.round((room.w - cssW) / 2 * ratio) / ratio;
    const top = Math.round((room.h - cssH) / 2 * ratio) / ratio;
    board.style.width = cssW + 'px';
    board.style.height = cssH + 'px';
    board.style.left = left + 'px';
    board.style.top = top + 'px';
    help.style.top = Math.min(room.h, top + cssH) + 'px';  // right under the board
    buttonBar.style.transform = `translate(${left}px, ${top}px) scale(${cssW / W}, ${cssH / H})`;
    buildCache();
    paint(true);
  }

  function onResize() {
    if (resizeQueued) return;
    resizeQueued = true;
    requestAnimationFrame(() => {  // once per burst of resize events, not a loop
      resizeQueued = false;
      layout();
    });
  }

  // A change of pixel ratio alone (zoom, another screen) need not come with a resize event.
  function watchRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      onResize();
      watchRatio();
    }, { once: true });
  }

  // --- Buttons ------------------------------------------------------------------------------

  // The model's caption marks the access key with '&': it is underlined.
  function setCaption(button, caption) {
    if (button.dataset.caption === caption) return;
    button.dataset.caption = caption;
    button.textContent = '';
    const amp = caption.indexOf('&');
    if (amp < 0 || amp + 1 >= caption.length) {
      button.textContent = caption.replace('&', '');
      return;
    }
    button.append(caption.slice(0, amp));
    const u = document.createElement('u');
    u.textContent = caption[amp + 1];
    button.append(u, caption.slice(amp + 2));
  }

  function placeButtons() {
    M._sw_buttons();
    const o = M._sw_out() >> 2;
    for (let b = 0; b < 3; ++b) {
      const r = o + 8 * b;
      const el = buttons[b];
      // Whole pixels, as the desktop places its widgets.
      const x0 = Math.floor(heap32[r + 1] / twip), y0 = Math.floor(heap32[r + 2] / twip);
      const x1 = Math.ceil((heap32[r + 1] + heap32[r + 3]) / twip);
      const y1 = Math.ceil((heap32[r + 2] + heap32[r + 4]) / twip);
      el.style.left = x0 + 'px';
      el.style.top = y0 + 'px';
      el.style.width = (x1 - x0) + 'px';
      el.style.height = (y1 - y0) + 'px';
      el.style.backgroundColor = hex(heap32[r + 5]);
    }
  }

  // The buttons the event changed, in the session's order: shown before hidden, so that a focused
  // button that hides hands the focus to one the same event has just shown.
  function syncButtons() {
    const n = M._sw_button_changes();
    const o = M._sw_out() >> 2;
    const focused = buttons.indexOf(document.activeElement);
    for (let r = o; r < o + n; r += 5) {
      const b = heap32[r], visible = heap32[r + 1] === 1;
      if (heap32[r + 2]) setCaption(buttons[b], text(heap32[r + 3], heap32[r + 4]));
      if (buttons[b].hidden === visible) buttons[b].hidden = !visible;
    }
    const shown = buttons.findIndex((el) => !el.hidden);
    if (focused >= 0 && buttons[focused].hidden && shown >= 0) buttons[shown].focus();
  }

  // --- Sound ---------------------------------------------------------------------------------

  const QUIET_MS = 300;  // silent so long off play, the context is suspended (the desktop corks)
  const sound = {
    ctx: null, failed: false, muted: false, awake: false,
    buffers: [], names: [], input: null,
    playing: [], serial: 0, idle: 0,
    voices: 8, fade: 0.004,
    log: [], starts: 0, callbacks: 0, setupMs: 0,  // for the page's tests
  };

  // The limiter of the desktop mixer as a wave shaper: the sum is halved on its way in and the
  // curve doubles it back, so that sums up to twice full scale bend as the desktop's do.
  function limiterCurve() {
    const n = 4097;
    const curve = new Float32Array(n);
    for (let k = 0; k < n; ++k) curve[k] = M._sw_soft_limit(2 * (2 * k / (n - 1) - 1));
    return curve;
  }

  // Called on every key and click; the first one that lets a page make sound (not every key does:
  // Escape does not) makes the audio context and the sounds.
  function startSound() {
    if (sound.failed) return;
    if (sound.ctx) {
      // A context the browser kept suspended although it is wanted awake: ask again now.
      if (sound.awake && sound.ctx.state === 'suspended') sound.ctx.resume().catch(() => {});
      return;
    }
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    try {
      // The desktop's rate, so that the samples are the desktop's; the browser resamples for the
      // device. An older browser that cannot be asked takes its own rate, and the synthesiser too.
      try {
        sound.ctx = new Context({ sampleRate: 44100, latencyHint: 'interactive' });
      } catch (e) {
        sound.ctx = new Context();
      }
    } catch (e) {
      sound.failed = true;  // no Web Audio: the game plays silently
      return;
    }
    const begun = performance.now();
    const c = sound.ctx;
    const rate = c.sampleRate;
    sound.voices = M._sw_mixer_voices();
    sound.fade = M._sw_fade_seconds();
    for (let i = 0; i < M._sw_sound_count(); ++i) {
      const n = M._sw_sound(i, rate);
      const buffer = c.createBuffer(1, Math.max(1, n), rate);
      const data = buffer.getChannelData(0);
      const at = M._sw_samples() >> 1;
      for (let k = 0; k < n; ++k) data[k] = heap16[at + k] / 32767;
      sound.buffers.push(buffer);
      const name = M._sw_sound_name(i);
      sound.names.push(decoder.decode(heapU8.subarray(name, heapU8.indexOf(0, name))));
    }
    const half = c.createGain();
    half.gain.value = 0.5;
    const limiter = c.createWaveShaper();
    limiter.curve = limiterCurve();
    half.connect(limiter).connect(c.destination);
    sound.input = half;
    sound.setupMs = performance.now() - begun;
    sound.awake = c.state === 'running';
    if (!sound.awake) wakeSound();
    M._sw_sound_output();  // the session picks sounds from now on
  }

  function wakeSound() {
    sound.awake = true;
    sound.ctx.resume().catch(() => {});
  }

  function fadeOut(p, seconds) {
    if (p.fading) return;
    p.fading = true;
    const t = sound.ctx.currentTime;
    p.gain.gain.setValueAtTime(1, t);
    p.gain.gain.linearRampToValueAtTime(0, t + seconds);
    p.source.stop(t + seconds);
  }

  function stopAll() {
    for (const p of sound.playing) fadeOut(p, sound.fade);
  }

  function ended(p) {
    ++sound.callbacks;
    const i = sound.playing.indexOf(p);
    if (i >= 0) sound.playing.splice(i, 1);
    p.source.disconnect();
    p.gain.disconnect();
    if (!sound.playing.length && !sound.idle) sound.idle = setTimeout(sleepSound, QUIET_MS);
  }

  // During play the context stays awake between sounds: waking it costs the browser a restart of
  // its audio output, which would make the next blip late. Off play it goes to sleep.
  function sleepSound() {
    ++sound.callbacks;
    sound.idle = 0;
    if (sound.playing.length || !sound.awake) return;
    if (M._sw_playing() && !sound.muted) {
      sound.idle = setTimeout(sleepSound, QUIET_MS);
      return;
    }
    sound.awake = false;
    sound.ctx.suspend().catch(() => {});
  }

  // One sound on a gain of its own; a sound of the same group fades out, and with every voice
  // busy the oldest fades and the newcomer is dropped, as in the desktop mixer.
  function play(index, group) {
    if (group) for (const p of sound.playing) if (p.group === group) fadeOut(p, sound.fade);
    if (sound.playing.length >= sound.voices) {
      let oldest = null;
      for (const p of sound.playing) {
        if (!p.fading && (!oldest || p.serial < oldest.serial)) oldest = p;
      }
      if (oldest) fadeOut(oldest, sound.fade / 4);
      return;
    }
    const c = sound.ctx;
    if (sound.idle) clearTimeout(sound.idle);
    sound.idle = 0;
    if (!sound.awake) wakeSound();
    const source = c.createBufferSource();
    const buffer = sound.buffers[index];
    source.buffer = buffer;
    const gain = c.createGain();
    source.connect(gain).connect(sound.input);
    const p = { source, gain, group, fading: false, serial: ++sound.serial };
    source.onended = () => ended(p);
    sound.playing.push(p);
    source.start();
    ++sound.starts;
    sound.log.push({ name: sound.names[index], at: performance.now(), length: buffer.length });
    if (sound.log.length > 64) sound.log.shift();
  }

  // The sounds the session picked for the event just handled (none while there is no sound or it
  // is muted).
  function playCues() {
    const n = M._sw_cues();
    if (!n) return;
    const at = M._sw_cue_out() >> 2;
    for (let i = 0; i < n; ++i) {
      const r = at + 3 * i;
      if (heap32[r + 2]) stopAll();  // a pause: silent but for its click
      play(heap32[r], heap32[r + 1]);
    }
  }

  // M: the game never sees it.
  function toggleMute() {
    sound.muted = M._sw_toggle_mute() === 1;
    if (sound.muted && sound.ctx) stopAll();
    document.title = sound.muted ? 'Spookwick (muted)' : 'Spookwick';
  }

  // --- Events -------------------------------------------------------------------------------

  function afterEvent() {
    playCues();
    paint(false);
    syncButtons();
    if (wake) clearTimeout(wake);
    wake = 0;
    const delay = M._sw_wake_delay(now());
    if (delay >= 0) wake = setTimeout(onWake, delay);
  }

  function onWake() {
    const begun = performance.now();
    wake = 0;
    ++stats.wakes;
    M._sw_wake(now());
    afterEvent();
    const spent = performance.now() - begun;
    stats.wakeMs += spent;
    if (spent > stats.wakeMaxMs) stats.wakeMaxMs = spent;
  }

  function click(b) {
    startSound();
    if (buttons[b].hidden) return;  // the model ignores it too; a hidden button is not clickable
    M._sw_click(b, now());
    afterEvent();
  }

  function shiftState(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
  }

  // The game's key code: the legacy key codes are the game's own (arrows 37..40, F12 123,
  // letters 65..90). P and Pause pause as F12 does, since a desktop browser keeps F12 for itself.
  function gameCode(e) {
    if (e.key === 'Pause' || e.key === 'F12') return F12;
    if ((e.key === 'p' || e.key === 'P') && !e.ctrlKey) return F12;  // Ctrl+P stays the browser's
    const code = e.keyCode | 0;
    return code >= 1 && code <= 255 ? code : 255;
  }

  function onKeyDown(e) {
    startSound();
    if (e.isComposing) return;
    if (e.altKey && !e.ctrlKey && !e.metaKey) {
      // Access keys: Alt+S, Alt+Q, Alt+N press the button when it is shown.
      const b = accessKeys[e.key.toLowerCase()];
      if (b !== undefined) {
        e.preventDefault();
        click(b);
      }
      return;  // Alt with anything else is the browser's, as on the desktop it is the window's
    }
    if (e.metaKey) return;
    if ((e.code === 'KeyM' || e.key === 'm' || e.key === 'M') && !e.ctrlKey) {
      if (!e.repeat) toggleMute();
      return;
    }
    if (e.key === 'Tab') return;  // moves the focus between the buttons
    const onButton = buttons.indexOf(document.activeElement) >= 0;
    if (onButton && (e.key === ' ' || e.key === 'Enter')) return;  // presses the focused button
    const code = gameCode(e);
    if (code === F12 && e.repeat) {  // a held pause key pauses once
      e.preventDefault();
      return;
    }
    if (code === F12 || (code >= 37 && code <= 40) || code === 32) e.preventDefault();  // no scroll
    M._sw_key(code, shiftState(e), now());
    afterEvent();
  }

  // Out of sight or out of focus, a game in play pauses as F12 pauses it; F12 or P resumes it.
  function onAway() {
    M._sw_away(now());
    afterEvent();
  }

  // --- Start --------------------------------------------------------------------------------

  function seedWords() {
    const words = new Uint32Array(2);
    if (window.crypto && crypto.getRandomValues) crypto.getRandomValues(words);
    else words[0] = Date.now() >>> 0, words[1] = (Math.random() * 4294967296) >>> 0;
    return words;
  }

  function start(module) {
    M = module;
    heap32 = M.HEAP32;
    heap16 = M.HEAP16;
    heapU8 = M.HEAPU8;
    W = M._sw_client_width();
    H = M._sw_client_height();
    twip = M._sw_twips_per_pixel();
    ctx = board.getContext('2d', { alpha: false });
    cache = document.createElement('canvas');
    cacheCtx = cache.getContext('2d', { alpha: false });
    makeArt();
    const seed = seedWords();
    M._sw_init(seed[0], seed[1]);
    origin = performance.now();
    help.hidden = false;
    placeButtons();
    syncButtons();
    layout();
    afterEvent();
    stats.firstFrame = performance.now();  // ms since the page began to load
    if (!buttons[0].hidden) buttons[0].focus();

    buttons.forEach((el, b) => el.addEventListener('click', () => click(b)));
    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('resize', onResize);
    if (window.matchMedia) watchRatio();
    window.addEventListener('blur', onAway);
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) onAway();
    });
    board.addEventListener('mousedown', (e) => e.preventDefault());
    window.addEventListener('pointerdown', startSound, true);  // keeps the focus where it is

    // For the page's tests: what the game shows and how hard the page works.
    window.spookwick = {
      state() {
        M._sw_state();
        const s = M._sw_out() >> 2;
        return {
          score: heap32[s], lives: heap32[s + 1], paused: heap32[s + 2] === 1,
          now: heap32[s + 3], dropped: heap32[s + 4], realNow: Math.floor(now()),
          playing: M._sw_playing() === 1, wakes: stats.wakes, frames: stats.frames,
          pending: wake !== 0, firstFrame: stats.firstFrame, wakeMs: stats.wakeMs,
          wakeMaxMs: stats.wakeMaxMs,
        };
      },
      sound() {
        return {
          state: sound.ctx ? sound.ctx.state : 'none', muted: sound.muted,
          rate: sound.ctx ? sound.ctx.sampleRate : 0,
          playing: sound.playing.length, starts: sound.starts, callbacks: sound.callbacks,
          setupMs: sound.setupMs, log: sound.log.slice(),
        };
      },
    };
    document.documentElement.dataset.ready = '1';
  }

  function fail(why) {
    const p = document.getElementById('unsupported');
    p.textContent = 'Spookwick could not start in this browser: ' + why;
    p.hidden = false;
    board.hidden = true;
    buttonBar.hidden = true;
    help.hidden = true;
  }

  // The fonts first, so that the first frame's labels are drawn in them.
  const fontsReady = document.fonts
    ? Promise.all(['12px "Spookwick Sans"', 'bold 12px "Spookwick Sans"', 'bold 12px "Spookwick Heavy"']
        .map((f) => document.fonts.load(f))).catch(() => null)
    : Promise.resolve();
  const loader = document.createElement('script');
  loader.src = 'spookwick.js';
  loader.onerror = () => fail('spookwick.js did not load.');
  loader.onload = () => {
    Promise.all([SpookwickModule({ printErr: () => {} }), fontsReady])
      .then(([module]) => start(module))
      .catch((e) => fail(String(e && e.message || e)));
  };
  document.head.appendChild(loader);
})();
