// The game's sound in Web Audio: the model names the cues after every event, the samples are
// made by the same synthesiser as the desktop's, once, at the player's first key, click or touch
// (browsers start a page's sound only then), and they are mixed the way the desktop mixer mixes
// them. Silent for a while off play, the audio context is suspended, so that the still screens
// stay still for the sound as well.

import { CUE } from './records.js';
import { cString, wasm } from './wasm.js';

const QUIET_MS = 300;  // silent so long off play, the context is suspended (the desktop corks)
const sound = {
  ctx: null, failed: false, muted: false, awake: false,
  buffers: [], names: [], input: null,
  playing: [], serial: 0, idle: 0,
  voices: 8, fade: 0.004,
  log: [], starts: 0, callbacks: 0, setupMs: 0,  // for the page's tests
};

export const muted = () => sound.muted;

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
    if (sound.awake && sound.ctx.state === 'suspended') sound.ctx.resume().catch(() => {});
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
  sound.voices = M._sw_mixer_voices();
  sound.fade = M._sw_fade_seconds();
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
  if (wasm.M._sw_playing() && !sound.muted) {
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
export function playCues() {
  const n = wasm.M._sw_cues();
  if (!n) return;
  const at = wasm.M._sw_cue_out() >> 2;
  const a = wasm.i32;
  for (let i = 0; i < n; ++i) {
    const r = at + CUE.size * i;
    if (a[r + CUE.silenceFirst]) stopAll();  // a pause: silent but for its click
    play(a[r + CUE.sound], a[r + CUE.group]);
  }
}

// M, or the sound button: the game never sees it. Returns whether the sound is now off.
export function toggleMute() {
  sound.muted = wasm.M._sw_toggle_mute() === 1;
  if (sound.muted && sound.ctx) stopAll();
  document.title = sound.muted ? 'Spookwick (muted)' : 'Spookwick';
  return sound.muted;
}

// For the page's tests.
export function soundInfo() {
  return {
    state: sound.ctx ? sound.ctx.state : 'none', muted: sound.muted,
    rate: sound.ctx ? sound.ctx.sampleRate : 0,
    playing: sound.playing.length, starts: sound.starts, callbacks: sound.callbacks,
    setupMs: sound.setupMs, log: sound.log.slice(),
  };
}
