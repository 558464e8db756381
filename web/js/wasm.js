// The game file's module (spookwick.wasm through spookwick.js) and views of its memory, which
// has a fixed size: the views stay valid for the page's life.

export const wasm = { M: null, i32: null, i16: null, u8: null };

const decoder = new TextDecoder();

export function attach(module) {
  wasm.M = module;
  wasm.i32 = module.HEAP32;
  wasm.i16 = module.HEAP16;
  wasm.u8 = module.HEAPU8;
}

// Where the records the last call wrote begin, as an index into wasm.i32.
export function out() {
  return wasm.M._sw_out() >> 2;
}

// A caption of the last call's text buffer.
export function text(at, length) {
  const base = wasm.M._sw_text();
  return decoder.decode(wasm.u8.subarray(base + at, base + at + length));
}

// A zero-terminated string at `address`.
export function cString(address) {
  return decoder.decode(wasm.u8.subarray(address, wasm.u8.indexOf(0, address)));
}

export function hex(rgb) {
  return '#' + (rgb | 0x1000000).toString(16).slice(1);
}
