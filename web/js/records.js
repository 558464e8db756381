// The records web/bindings.cpp writes into its output buffer, each layout spelled here once, as
// its fields in order: the rest of the page reads a record by these names, never by a number.
// A drawing record starts with its kind; the others are read where a call has just written them.

function layout(kind, ...fields) {
  const first = kind ? 1 : 0;
  const record = { kind, size: first + fields.length };
  fields.forEach((name, i) => { record[name] = first + i; });
  return Object.freeze(record);
}

// Drawing records, from sw_fixed and sw_frame: twips for places, pixels for widths and boxes.
export const LINE = layout(1, 'x1', 'y1', 'x2', 'y2', 'width', 'rgb');
export const SPRITE = layout(2, 'left', 'top', 'width', 'height', 'art');
export const LABEL = layout(3, 'left', 'top', 'width', 'height', 'fore', 'back', 'font', 'points',
                            'bold', 'align', 'textAt', 'textLength');
export const BOX = layout(4, 'x', 'y', 'width', 'height');

// sw_buttons: Start, Quit and New game, one after the other; the caption marks its access key '&'.
export const BUTTON = layout(0, 'visible', 'left', 'top', 'width', 'height', 'face', 'textAt',
                             'textLength');
// sw_button_changes: the buttons the last event changed, in the order to apply them.
export const BUTTON_CHANGE = layout(0, 'which', 'visible', 'captionChanged', 'textAt', 'textLength');
export const KEY_TARGET = layout(0, 'left', 'top', 'width', 'height');
// sw_state, for the page's tests.
export const STATE = layout(0, 'score', 'lives', 'paused', 'now', 'dropped');
// sw_cue_out: one triple a cue.
export const CUE = layout(0, 'sound', 'group', 'silenceFirst');
// sw_speech: the figures, then the countdown, the pause and game over as messages.
export const SPEECH = layout(0, 'score', 'lives', 'hiscore');
export const MESSAGE = layout(0, 'visible', 'textAt', 'textLength');

// The game's client area in pixels and its twips a pixel, known before the game file has loaded
// so that the page is laid out before its first frame; the game's own figures are checked
// against these at start.
export const CLIENT = Object.freeze({ width: 1224, height: 632, twips: 15 });
