// The game's sound in Web Audio: the samples are made by the same synthesiser as the desktop's,
// once, at the player's first key, click or touch (browsers start a page's sound only then), and
// the game session plans their mixing by the desktop mixer's rules: after every event the page
// carries out its orders (start this sound on a voice of its own, fade that voice out over so
// many samples), and its nodes decide nothing. Silent for a while off play, the audio context is
// suspended, so that the still screens stay still for the sound as well.

import { ORDER } from './records.js';
import { cString, wasm } from './wasm.js';

const QUIET_MS = 300;  // silent so long off play, the context is suspended (the desktop corks)
const START = 1, FADE = 2;  // the orders' kinds
const sound = {
  ctx: null, failed: false, muted: false, awake: false, inPlay: false,
  buffers: [], names: [], input: null,
  playing: new Map(), idle: 0,  // voice id -> { source, gain, fading }
  log: [], starts: 0, fades: 0, callbacks: 0, setupMs: 0,  // for the page's tests
};

export const muted = () => sound.muted;
// What the session answered last: whether play runs, and whether the sound is off.
export function follow(inPlay, isMuted) {
  sound.inPlay = inPlay;
  if (isMuted !== sound.muted) {
    sound.muted = isMuted;
    document.title = isMuted ? 'Spookwick (muted)' : 'Spookwick';
  }
}

// A context the browser holds (suspended, or interrupted by a call or an alarm on a phone).
const held = (c) => c.state === 'suspended' || c.state === 'interrupted';

// The limiter of the desktop mixer as a wave shaper: the sum is halved on its way in and the
// curve doubles it back, so that sums up to twice full scale bend as the desktop's do.
function limiterCurve() {
  const n = 4097;
  const curve = new Float32Array(n);
  for (let k = 0; k < n; ++k) curve[k] = wasm.M._sw_soft_limit(2 * (2 * k / (n - 1) - 1));
  return curve;
}

// Called on every key, click and touch; the first one that lets a page make sound (not every
// key does: Escape does not) makes the audio context and the sounds.
export function startSound() {
  if (sound.failed || !wasm.M) return;
  if (sound.ctx) {
    // A context the browser kept suspended although it is wanted awake: ask again now.
    if (sound.awake && held(sound.ctx)) sound.ctx.resume().catch(() => {});
    return;
  }
  if (navigator.userActivation && !navigator.userActivation.isActive) return;
  const M = wasm.M;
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
  for (let i = 0; i < M._sw_sound_count(); ++i) {
    const n = M._sw_sound(i, rate);
    const buffer = c.createBuffer(1, Math.max(1, n), rate);
    const data = buffer.getChannelData(0);
    const at = M._sw_samples() >> 1;
    for (let k = 0; k < n; ++k) data[k] = wasm.i16[at + k] / 32767;
    sound.buffers.push(buffer);
    sound.names.push(cString(M._sw_sound_name(i)));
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
  // A phone's call or alarm interrupts the context; it is asked again when that ends.
  c.addEventListener('statechange', () => {
    if (sound.awake && held(c)) c.resume().catch(() => {});
  });
  M._sw_sound_output();  // the session plans the sounds from now on
}

function wakeSound() {
  sound.awake = true;
  sound.ctx.resume().catch(() => {});
}

function fadeOut(p, frames) {
  if (p.fading) return;
  p.fading = true;
  ++sound.fades;
  const t = sound.ctx.currentTime, seconds = frames / sound.ctx.sampleRate;
  p.gain.gain.setValueAtTime(1, t);
  p.gain.gain.linearRampToValueAtTime(0, t + seconds);
  p.source.stop(t + seconds);
}

function ended(id, p) {
  ++sound.callbacks;
  if (sound.playing.get(id) === p) sound.playing.delete(id);
  p.source.disconnect();
  p.gain.disconnect();
  if (!sound.playing.size && !sound.idle) sound.idle = setTimeout(sleepSound, QUIET_MS);
}

// During play the context stays awake between sounds: waking it costs the browser a restart of
// its audio output, which would make the next blip late. Off play it goes to sleep.
function sleepSound() {
  ++sound.callbacks;
  sound.idle = 0;
  if (sound.playing.size || !sound.awake) return;
  if (sound.inPlay && !sound.muted) {
    sound.idle = setTimeout(sleepSound, QUIET_MS);
    return;
  }
  sound.awake = false;
  sound.ctx.suspend().catch(() => {});
}

function start(id, index) {
  const c = sound.ctx;
  if (sound.idle) clearTimeout(sound.idle);
  sound.idle = 0;
  if (!sound.awake) wakeSound();
  const source = c.createBufferSource();
  const buffer = sound.buffers[index];
  source.buffer = buffer;
  const gain = c.createGain();
  source.connect(gain).connect(sound.input);
  const p = { source, gain, fading: false };
  source.onended = () => ended(id, p);
  sound.playing.set(id, p);
  source.start();
  ++sound.starts;
  sound.log.push({ name: sound.names[index], at: performance.now(), length: buffer.length });
  if (sound.log.length > 64) sound.log.shift();
}

// The session's sound orders of the event just handled, from record `first` on (none while there
// is no sound or it is off).
export function playOrders(first, n) {
  if (!n || !sound.ctx) return;
  const a = wasm.i32;
  for (let r = first; r < first + n * ORDER.size; r += ORDER.size) {
    const id = a[r + ORDER.voice];
    if (a[r + ORDER.kind] === START) {
      start(id, a[r + ORDER.sound]);
    } else if (a[r + ORDER.kind] === FADE) {
      const p = sound.playing.get(id);
      if (p) fadeOut(p, a[r + ORDER.frames]);
    }
  }
}

// For the page's tests.
export function soundInfo() {
  return {
    state: sound.ctx ? sound.ctx.state : 'none', muted: sound.muted,
    rate: sound.ctx ? sound.ctx.sampleRate : 0,
    playing: sound.playing.size, starts: sound.starts, fades: sound.fades,
    callbacks: sound.callbacks,
    setupMs: sound.setupMs, log: sound.log.slice(),
  };
}
