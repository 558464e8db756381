// The game file's module (spookwick.wasm through spookwick.js) and views of its memory, which
// has a fixed size: the views stay valid for the page's life.

import { describeRecords } from './records.js';

export const wasm = { M: null, i32: null, i16: null, u8: null };
const last = { out: 0, count: 0, text: 0 };  // where the last call's records are

const decoder = new TextDecoder();

export function attach(module) {
  wasm.M = module;
  wasm.i32 = module.HEAP32;
  wasm.i16 = module.HEAP16;
  wasm.u8 = module.HEAPU8;
  describeRecords(cString(module._sw_records()), cString(module._sw_key_codes()),
                  cString(module._sw_answer_codes()));
}

// Takes what a call of the bindings returned (where its records are) and returns where they
// begin, as an index into wasm.i32; read(...).count values follow.
export function read(where) {
  const w = where >> 2, a = wasm.i32;
  last.out = a[w] >> 2;
  last.count = a[w + 1];
  last.text = a[w + 2];
  return last.out;
}

// Where the records of the last call begin, and how many values they hold.
export const out = () => last.out;
export const count = () => last.count;

// A caption of the last call's text buffer.
export function text(at, length) {
  return decoder.decode(wasm.u8.subarray(last.text + at, last.text + at + length));
}

// A zero-terminated string at `address`.
export function cString(address) {
  return decoder.decode(wasm.u8.subarray(address, wasm.u8.indexOf(0, address)));
}

export function hex(rgb) {
  return '#' + (rgb | 0x1000000).toString(16).slice(1);
}
