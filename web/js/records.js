// The records web/bindings.cpp writes into its output buffer. Their layouts are described once,
// in the bindings (kRecords), and read from the game file at start (describeRecords): the rest of
// the page reads a record by these names, never by a number. A drawing record starts with its
// kind; the others are read where a call has just written them.

export const LINE = {}, SPRITE = {}, LABEL = {}, BOX = {}, BUTTON = {}, KEY_TARGET = {},
             ANSWER = {}, ORDER = {}, BUTTON_CHANGE = {}, TEXT = {}, STATE = {}, CONTROL = {};
const RECORDS = { LINE, SPRITE, LABEL, BOX, BUTTON, KEY_TARGET, ANSWER, ORDER, BUTTON_CHANGE,
                  TEXT, STATE, CONTROL };

// The game's codes of keys, and of the answers' action bits, phases and controls' actions
// (CODE.action.openHelp, CODE.phase.play, CODE.control.mute), read from the game file too.
export const KEY = {};
export const CODE = {};

function lines(description) {
  return description.split('\n').filter((l) => l).map((l) => l.split(' '));
}

// `records`: the game file's "NAME kind field ..." lines; `keys` and `codes`: "name value" lines.
// A layout the page expects that the game file lacks (a page and game file of different builds)
// is an error.
export function describeRecords(records, keys, codes) {
  for (const [name, kind, ...fields] of lines(records)) {
    const record = RECORDS[name];
    if (!record) continue;
    const first = Number(kind) ? 1 : 0;
    Object.assign(record, { kind: Number(kind), size: first + fields.length });
    fields.forEach((field, i) => { record[field] = first + i; });
    Object.freeze(record);
  }
  const missing = Object.keys(RECORDS).filter((n) => !Object.isFrozen(RECORDS[n]));
  if (missing.length) throw new Error(`the game file lacks the records ${missing.join(', ')}`);
  for (const [name, code] of lines(keys)) KEY[name] = Number(code);
  for (const [name, code] of lines(codes)) {
    const [group, member] = name.split('.');
    (CODE[group] ||= {})[member] = Number(code);
  }
  Object.freeze(KEY);
  for (const group of Object.values(CODE)) Object.freeze(group);
  Object.freeze(CODE);
}

// The game's client area in pixels and its twips a pixel, known before the game file has loaded
// so that the page is laid out before its first frame; the game's own figures are checked
// against these at start.
export const CLIENT = Object.freeze({ width: 1224, height: 632, twips: 15 });
